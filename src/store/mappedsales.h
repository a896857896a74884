#pragma once
// Reading many sales records for a scan (the sales search, the totals, the staff collection)
// straight out of the file cache through a read-only mapping of the sales file, instead of one
// read call and one copy per record.
#include "store/records.h"

#include <QFile>

#include <vector>

class RecordStore;

class SaleBytesReader
{
  public:
    enum class Mode {
        Mapped,    // through the mapping, falling back per record where it cannot serve
        PerRecord, // one read per record, as RecordStore::ReadSaleBytes does
    };
    explicit SaleBytesReader(RecordStore &records, Mode mode = Mode::Mapped);
    ~SaleBytesReader();
    SaleBytesReader(const SaleBytesReader &) = delete;
    SaleBytesReader &operator=(const SaleBytesReader &) = delete;

    // Tells which SalesIndex positions are about to be read, so that the pages holding them are
    // brought in in one go rather than one page fault at a time.
    void Expect(const std::vector<int> &positions);
    // The stored bytes (kSalesRecordLength of them) of the sale at SalesIndex position `pos`,
    // valid until the next call; nullptr after the same error box as RecordStore::ReadSaleBytes.
    const char *Bytes(int pos);

  private:
    RecordStore &m_records;
    QFile m_file;
    const char *m_map = nullptr;
    qint64 m_mappedRecords = 0;
    char m_buffer[kSalesRecordLength];
};
