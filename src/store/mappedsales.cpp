#include "store/mappedsales.h"

#include "store/fdio.h"
#include "store/helpers.h"
#include "store/recordstore.h"

#include <csetjmp>
#include <csignal>

#include <sys/mman.h>
#include <sys/stat.h>

namespace
{

// The guarded read under way on this thread, if any.
thread_local sigjmp_buf *t_guard = nullptr;

void onBusError(int signal)
{
    if (t_guard)
        siglongjmp(*t_guard, 1);
    // Not a read under guard: the error ends the program as it would have without us.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

} // namespace

bool ReadMappedGuarded(void (*read)(void *), void *context)
{
    struct sigaction guard {
    }, before{};
    guard.sa_handler = onBusError;
    sigemptyset(&guard.sa_mask);
    // Left by a jump, the handler must not leave the signal blocked for the next read.
    guard.sa_flags = SA_NODEFER;
    ::sigaction(SIGBUS, &guard, &before);
    sigjmp_buf jump;
    sigjmp_buf *const outer = t_guard;
    bool ok = false;
    if (sigsetjmp(jump, 0) == 0) {
        t_guard = &jump;
        read(context);
        ok = true;
    }
    t_guard = outer;
    ::sigaction(SIGBUS, &before, nullptr);
    return ok;
}

SalesFileMapping::SalesFileMapping(const QString &path, bool map) : m_file(path)
{
    if (!m_file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return;
    m_fd = m_file.handle();
    m_records = m_file.size() / kSalesRecordLength;
    // Only whole records are mapped; the store's own writes reach the mapping through the
    // shared file cache, and records added later are read the plain way.
    if (map && m_records > 0)
        m_map = reinterpret_cast<const char *>(m_file.map(0, m_records * kSalesRecordLength));
}

SalesFileMapping::~SalesFileMapping()
{
    unmap();
}

void SalesFileMapping::populate(qint64 firstRecordNo, qint64 lastRecordNo) const
{
    firstRecordNo = std::max<qint64>(firstRecordNo, 1);
    lastRecordNo = std::min(lastRecordNo, m_records);
    if (!m_map || firstRecordNo > lastRecordNo)
        return;
    const qint64 page = 4096;
    const qint64 from = (firstRecordNo - 1) * kSalesRecordLength / page * page;
    const qint64 to = lastRecordNo * kSalesRecordLength;
    // Where the kernel cannot fill them at once, the pages are faulted in as they are read. A
    // file cut short meanwhile only makes this fail; the reads themselves are guarded.
#ifdef MADV_POPULATE_READ
    ::madvise(const_cast<char *>(m_map) + from, size_t(to - from), MADV_POPULATE_READ);
#else
    ::madvise(const_cast<char *>(m_map) + from, size_t(to - from), MADV_WILLNEED);
#endif
}

bool SalesFileMapping::stillHolds(qint64 recordNo) const
{
    struct stat info {
    };
    return ::fstat(m_file.handle(), &info) == 0 && info.st_size >= recordNo * kSalesRecordLength;
}

void SalesFileMapping::unmap()
{
    if (m_map)
        m_file.unmap(reinterpret_cast<uchar *>(const_cast<char *>(m_map)));
    m_map = nullptr;
}

bool SalesFileMapping::readPlain(qint64 recordNo, char *out)
{
    return m_file.isOpen() && recordNo >= 1 &&
           ReadFullyAt(int(m_file.handle()), out, kSalesRecordLength, (recordNo - 1) * kSalesRecordLength);
}

bool SalesFileMapping::readRun(qint64 firstRecordNo, qint64 lastRecordNo, std::vector<char> &out) const
{
    if (m_fd < 0 || firstRecordNo < 1 || lastRecordNo > m_records || firstRecordNo > lastRecordNo)
        return false;
    const qint64 bytes = (lastRecordNo - firstRecordNo + 1) * kSalesRecordLength;
    out.resize(size_t(bytes));
    return ReadFullyAt(m_fd, out.data(), bytes, (firstRecordNo - 1) * kSalesRecordLength);
}

RunsReadAhead::RunsReadAhead(const SalesFileMapping &file, std::vector<Run> runs)
    : m_file(file), m_runs(std::move(runs)), m_thread([this] { work(); })
{
}

RunsReadAhead::~RunsReadAhead()
{
    m_stop = true;
    // A count past every chunk wakes the reader wherever it waits.
    m_handedBack.store(unsigned(m_runs.size() + kBuffers), std::memory_order_release);
    m_handedBack.notify_one();
    m_thread.join();
}

namespace
{

// Waits until `count` passes `done(count)`: a few microseconds of spinning first, about what the
// other side usually needs, then asleep on the count (a longer spin, with both threads on one
// core or the other one stalled, keeps the other side from the work waited for).
template <typename Done> void waitFor(std::atomic<unsigned> &count, Done done)
{
    for (int spins = 0; spins < 256; ++spins) {
        if (done(count.load(std::memory_order_acquire)))
            return;
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
    }
    for (unsigned seen = count.load(std::memory_order_acquire); !done(seen);
         seen = count.load(std::memory_order_acquire))
        count.wait(seen, std::memory_order_acquire);
}

} // namespace

void RunsReadAhead::work()
{
    for (unsigned k = 0; k < m_runs.size(); ++k) {
        // The buffer of chunk k - kBuffers must have been handed back.
        waitFor(m_handedBack, [k](unsigned back) { return k < back + kBuffers; });
        if (m_stop)
            return;
        const Run &run = m_runs[k];
        m_whole[k % kBuffers] = run.first >= 1 && m_file.readRun(run.first, run.last, m_buffers[k % kBuffers]);
        m_ready.store(k + 1, std::memory_order_release);
        m_ready.notify_one();
    }
}

const std::vector<char> *RunsReadAhead::take(size_t k)
{
    m_handedBack.store(unsigned(k), std::memory_order_release);
    m_handedBack.notify_one();
    if (k >= m_runs.size())
        return nullptr;
    waitFor(m_ready, [k](unsigned ready) { return ready > k; });
    return m_whole[k % kBuffers] ? &m_buffers[k % kBuffers] : nullptr;
}

SaleBytesReader::SaleBytesReader(RecordStore &records, Mode mode)
    : m_records(records), m_file(records.filePath(RecordStore::kSalesFile), mode == Mode::Mapped)
{
}

qint64 SaleBytesReader::recordNo(int pos) const
{
    return pos >= 1 && pos <= m_records.SalesCount() ? m_records.SalesIndex[size_t(pos)].RecordNo : 0;
}

void SaleBytesReader::populate(const std::vector<int> &positions, bool inRuns)
{
    if (!m_file.isMapped() || positions.empty())
        return;
    qint64 first = m_file.records() + 1, last = 0;
    for (int pos : positions) {
        if (pos < 1 || pos > m_records.SalesCount())
            continue;
        const qint64 recordNo = m_records.SalesIndex[size_t(pos)].RecordNo;
        first = std::min(first, recordNo);
        last = std::max(last, recordNo);
    }
    if (!inRuns || !SalesFileMapping::denseEnough(last - first + 1, positions.size()))
        m_file.populate(first, last);
}

const char *SaleBytesReader::readPlain(qint64 recordNo)
{
    if (m_file.readPlain(recordNo, m_buffer))
        return m_buffer;
    // One box for the whole scan: a file cut short must not bring one per missing order.
    if (!m_reported)
        ShowErrorBox(10, QStringLiteral("売上データの読み込みエラー"));
    m_reported = true;
    return nullptr;
}
