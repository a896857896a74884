#include "store/mappedsales.h"

#include "store/recordstore.h"

#include <algorithm>

#include <sys/mman.h>

SaleBytesReader::SaleBytesReader(RecordStore &records, Mode mode) : m_records(records)
{
    if (mode != Mode::Mapped || records.SalesCount() == 0)
        return;
    m_file.setFileName(records.filePath(RecordStore::kSalesFile));
    if (!m_file.open(QIODevice::ReadOnly))
        return;
    // Only whole records are served from the mapping; the store's own writes reach it through
    // the shared file cache, and anything past the mapped end is read the plain way.
    const qint64 whole = m_file.size() / kSalesRecordLength;
    if (whole > 0)
        m_map = reinterpret_cast<const char *>(m_file.map(0, whole * kSalesRecordLength));
    if (m_map)
        m_mappedRecords = whole;
}

SaleBytesReader::~SaleBytesReader()
{
    if (m_map)
        m_file.unmap(reinterpret_cast<uchar *>(const_cast<char *>(m_map)));
}

void SaleBytesReader::Expect(const std::vector<int> &positions)
{
    if (!m_map || positions.empty())
        return;
    qint64 first = m_mappedRecords + 1, last = 0;
    for (int pos : positions) {
        if (pos < 1 || pos > m_records.SalesCount())
            continue;
        const qint64 recordNo = m_records.SalesIndex[size_t(pos)].RecordNo;
        first = std::min(first, recordNo);
        last = std::max(last, recordNo);
    }
    last = std::min(last, m_mappedRecords);
    if (first > last)
        return;
    const qint64 page = 4096;
    const qint64 from = (first - 1) * kSalesRecordLength / page * page;
    const qint64 to = last * kSalesRecordLength;
#ifdef MADV_POPULATE_READ
    // Fills the page tables for the whole range at once; where the kernel cannot, the pages
    // are simply faulted in as they are read.
    ::madvise(const_cast<char *>(m_map) + from, size_t(to - from), MADV_POPULATE_READ);
#else
    ::madvise(const_cast<char *>(m_map) + from, size_t(to - from), MADV_WILLNEED);
#endif
}

const char *SaleBytesReader::Bytes(int pos)
{
    if (m_map && pos >= 1 && pos <= m_records.SalesCount()) {
        const qint64 recordNo = m_records.SalesIndex[size_t(pos)].RecordNo;
        if (recordNo >= 1 && recordNo <= m_mappedRecords)
            return m_map + (recordNo - 1) * kSalesRecordLength;
    }
    return m_records.ReadSaleBytes(pos, m_buffer) ? m_buffer : nullptr;
}
