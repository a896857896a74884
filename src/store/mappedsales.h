#pragma once
// Reading many sales records for a scan (the sales search, the totals, the staff collection, the
// charts' copy) straight out of the file cache through a read-only mapping of the sales file,
// instead of one read call and one copy per record.
//
// A mapped file that another program cuts short would end the program with a bus error at the
// first touch of a page past its new end. Every read of the mapping therefore runs under a guard
// that turns that error into a failed read; the scan then goes on the plain way, which finds the
// missing records missing and reports them like any read error.
#include "store/records.h"

#include <QFile>
#include <QString>

#include <algorithm>
#include <array>
#include <atomic>
#include <memory>
#include <optional>
#include <thread>
#include <type_traits>
#include <vector>

class RecordStore;

// Runs `read(context)`; a bus error inside it ends `read` and makes this return false instead of
// ending the program. `read` must leave no object with a destructor alive while it touches the
// mapping (what is alive when the error strikes is never destroyed): it copies bytes into plain
// values that its caller owns.
bool ReadMappedGuarded(void (*read)(void *), void *context);

// A read-only mapping of the whole records of the sales file as they were when it was made.
class SalesFileMapping
{
  public:
    // `map` false: opened for plain reads only.
    explicit SalesFileMapping(const QString &path, bool map = true);
    ~SalesFileMapping();
    SalesFileMapping(const SalesFileMapping &) = delete;
    SalesFileMapping &operator=(const SalesFileMapping &) = delete;

    bool isOpen() const { return m_file.isOpen(); }
    bool isMapped() const { return m_map != nullptr; }
    // Whole records in the file when it was opened.
    qint64 records() const { return m_records; }
    // The mapped bytes of record `recordNo` (from 1); nullptr when it lies outside the mapping.
    const char *record(qint64 recordNo) const
    {
        return m_map && recordNo >= 1 && recordNo <= m_records ? m_map + (recordNo - 1) * kSalesRecordLength : nullptr;
    }
    // Fills the page tables of records first..last in one call instead of a fault every page.
    void populate(qint64 firstRecordNo, qint64 lastRecordNo) const;
    // Whether the file still holds record `recordNo` whole.
    bool stillHolds(qint64 recordNo) const;
    // Gives the mapping up: what is read afterwards is read the plain way.
    void unmap();
    // Reads record `recordNo` with a plain read; false when the file does not hold it whole.
    bool readPlain(qint64 recordNo, char *out);
    // Reads records first..last with one plain read into `out`; false unless they lay within the
    // mapping as made and the file still holds them all whole. Safe beside the other calls on
    // another thread: it touches neither the mapping nor anything unmap() changes.
    bool readRun(qint64 firstRecordNo, qint64 lastRecordNo, std::vector<char> &out) const;
    // Whether `records` records spread over `span` are close enough together to be read in runs.
    static bool denseEnough(qint64 span, size_t records) { return span <= 2 * qint64(records); }

  private:
    QFile m_file;
    int m_fd = -1; // the open file's descriptor, which readRun() uses on other threads too
    const char *m_map = nullptr;
    qint64 m_records = 0;
};

// Runs of records read on a thread of its own, a few ahead of the scan that asks for them: a scan
// hands it every other chunk's run, so that the copying out of the file cache, most of such a
// scan's time, is shared by both cores.
class RunsReadAhead
{
  public:
    struct Run {
        qint64 first = 0, last = 0; // first 0: the chunk has no run
    };
    RunsReadAhead(const SalesFileMapping &file, std::vector<Run> runs);
    ~RunsReadAhead();
    RunsReadAhead(const RunsReadAhead &) = delete;
    RunsReadAhead &operator=(const RunsReadAhead &) = delete;

    // The bytes of run `k` once read; nullptr when it has none or it was not read whole. Asked
    // for in order, k = 0, 1, ...: asking hands the runs before `k` back.
    const std::vector<char> *take(size_t k);

  private:
    static constexpr size_t kBuffers = 3;
    void work();

    const SalesFileMapping &m_file;
    std::vector<Run> m_runs;
    std::array<std::vector<char>, kBuffers> m_buffers;
    std::array<bool, kBuffers> m_whole{};
    // Chunks read, and chunks the scan is done with (4 bytes: their waits sleep on a futex).
    std::atomic<unsigned> m_ready{0}, m_handedBack{0};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

namespace MappedScanDetail
{
constexpr size_t kChunk = 256;
constexpr size_t kAhead = 6;
constexpr size_t kChunksWorthAThread = 8;

// Scans that take fields from all over each record (a static `kReadInRuns` true) read records
// lying close together, as a period's orders do, with one plain read per chunk: touching many
// cache lines of every page in place costs a walk of the page tables per page, which on a
// virtual machine made the staff collection's year three times the time of reading its bytes.
// A scan that takes one field per record stays with the mapping, which copies nothing.
template <typename Fields> constexpr bool ReadsInRuns()
{
    if constexpr (requires { Fields::kReadInRuns; })
        return Fields::kReadInRuns;
    return false;
}

template <typename Fields, typename Pick> struct Chunk {
    const SalesFileMapping *mapping;
    const qint64 *recordNos;
    Fields *out;
    bool *mapped;
    size_t n;
    Pick *pick;
    static void read(void *context)
    {
        auto &c = *static_cast<Chunk *>(context);
        for (size_t i = 0; i < c.n; ++i) {
            // Records lie pages apart, beyond what the processor foresees: the fields of one a
            // few ahead are asked for while this one is read.
            if constexpr (requires(const char *p) { Fields::prefetch(p); }) {
                if (i + kAhead < c.n) {
                    if (const char *ahead = c.mapping->record(c.recordNos[i + kAhead]))
                        Fields::prefetch(ahead);
                }
            }
            const char *rec = c.mapping->record(c.recordNos[i]);
            c.mapped[i] = rec != nullptr;
            if (rec)
                (*c.pick)(rec, c.out[i]);
        }
    }
};
} // namespace MappedScanDetail

// Visits `count` records of `file` in turn, the i-th being record `recordNoAt(i)`: `pick(bytes,
// fields)` copies what is needed of the stored record into `fields`, a plain value, and `use(i,
// fields)` works with it. `pick` may run where the guard above stands: it only reads and
// computes; a static `Fields::prefetch(bytes)`, when there is one, asks for the cache lines
// `pick` will read. What the mapping cannot serve (records added since it was made, or all of them once
// the file was found cut short) comes from `readPlain(recordNo)`, which gives the record's bytes
// or nullptr to leave it out.
template <typename Fields, typename RecordNoAt, typename Pick, typename Use, typename ReadPlain>
void ScanSalesRecords(SalesFileMapping &file, size_t count, RecordNoAt recordNoAt, Pick pick, Use use,
                      ReadPlain readPlain)
{
    static_assert(std::is_trivially_copyable_v<Fields> && std::is_trivially_destructible_v<Fields>,
                  "a bus error may leave Fields half written");
    using namespace MappedScanDetail;
    std::vector<Fields> fields(std::min(kChunk, count));
    std::array<qint64, kChunk> recordNos;
    std::array<bool, kChunk> mapped;
    std::vector<char> run;
    // The run of each chunk, for a scan that reads in runs: its records' first and last, when
    // they lie close enough together to be read at once (Run{} when not).
    std::vector<RunsReadAhead::Run> runs;
    if (ReadsInRuns<Fields>() && file.isMapped()) {
        for (size_t start = 0; start < count; start += kChunk) {
            const size_t n = std::min(kChunk, count - start);
            qint64 low = file.records() + 1, high = 0;
            for (size_t i = start; i < start + n; ++i) {
                low = std::min<qint64>(low, recordNoAt(i));
                high = std::max<qint64>(high, recordNoAt(i));
            }
            const bool dense = low >= 1 && SalesFileMapping::denseEnough(high - low + 1, n);
            runs.push_back(dense ? RunsReadAhead::Run{low, high} : RunsReadAhead::Run{});
        }
    }
    // A long scan shares the reading of its runs with a second thread, which reads every other
    // chunk's run ahead of the scan while the scan reads the chunks in between itself and picks
    // the fields of all: copying out of the file cache is most of such a scan's time. A short
    // scan is not worth a thread.
    std::optional<RunsReadAhead> ahead;
    if (runs.size() >= kChunksWorthAThread) {
        std::vector<RunsReadAhead::Run> everyOther;
        for (size_t k = 1; k < runs.size(); k += 2)
            everyOther.push_back(runs[k]);
        ahead.emplace(file, std::move(everyOther));
    }
    for (size_t start = 0; start < count; start += kChunk) {
        const size_t n = std::min(kChunk, count - start), k = start / kChunk;
        for (size_t i = 0; i < n; ++i)
            recordNos[i] = recordNoAt(start + i);
        mapped.fill(false);
        const RunsReadAhead::Run span = k < runs.size() ? runs[k] : RunsReadAhead::Run{};
        // A run cut short (the file shortened meanwhile) is read through the guarded mapping
        // below, which finds out what is missing.
        const std::vector<char> *bytes = nullptr;
        if (ahead && k % 2 == 1)
            bytes = ahead->take(k / 2);
        else if (span.first >= 1 && file.isMapped() && file.readRun(span.first, span.last, run))
            bytes = &run;
        if (bytes && file.isMapped()) {
            for (size_t i = 0; i < n; ++i) {
                pick(bytes->data() + (recordNos[i] - span.first) * kSalesRecordLength, fields[i]);
                mapped[i] = true;
            }
        } else if (file.isMapped()) {
            Chunk<Fields, Pick> chunk{&file, recordNos.data(), fields.data(), mapped.data(), n, &pick};
            const bool read = ReadMappedGuarded(&Chunk<Fields, Pick>::read, &chunk);
            // A bus error, or a cut within the last page (which reads as zeros past the new
            // end): the file was cut short under the mapping, and this block and the rest are
            // read the plain way.
            const qint64 last = *std::max_element(recordNos.begin(), recordNos.begin() + ptrdiff_t(n));
            if (!read || !file.stillHolds(std::min(last, file.records()))) {
                file.unmap();
                mapped.fill(false);
            }
        }
        for (size_t i = 0; i < n; ++i) {
            if (!mapped[i]) {
                const char *rec = readPlain(recordNos[i]);
                if (!rec)
                    continue;
                pick(rec, fields[i]);
            }
            use(start + i, static_cast<const Fields &>(fields[i]));
        }
    }
}

class SaleBytesReader
{
  public:
    enum class Mode {
        Mapped,    // through the mapping, falling back per record where it cannot serve
        PerRecord, // one read per record
    };
    explicit SaleBytesReader(RecordStore &records, Mode mode = Mode::Mapped);

    // Visits the sales at SalesIndex `positions` in order. `pick(bytes, fields)` copies what the
    // scan needs of one stored record into `fields`, a plain value; `use(pos, fields)` then works
    // with it. `pick` may run where the guard above stands: it only reads and computes. A sale
    // that cannot be read is left out; the read error box is shown once for the whole scan.
    template <typename Fields, typename Pick, typename Use>
    void Scan(const std::vector<int> &positions, Pick pick, Use use);

  private:
    // The record number of a position; 0 for a position outside the index.
    qint64 recordNo(int pos) const;
    // `inRuns`: the scan reads records close together in runs, whose pages need no filling.
    void populate(const std::vector<int> &positions, bool inRuns);
    // Plain read of one record into the buffer; nullptr (after the box, once) when it fails.
    const char *readPlain(qint64 recordNo);

    RecordStore &m_records;
    SalesFileMapping m_file;
    bool m_reported = false;
    char m_buffer[kSalesRecordLength];
};

template <typename Fields, typename Pick, typename Use>
void SaleBytesReader::Scan(const std::vector<int> &positions, Pick pick, Use use)
{
    populate(positions, MappedScanDetail::ReadsInRuns<Fields>());
    ScanSalesRecords<Fields>(
        m_file, positions.size(), [&](size_t i) { return recordNo(positions[i]); }, pick,
        [&](size_t i, const Fields &fields) { use(positions[i], fields); },
        [this](qint64 recordNo) { return readPlain(recordNo); });
}
