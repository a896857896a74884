#include "store/keptcopy.h"

#include "store/fdio.h"
#include "store/mappedsales.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// Records are judged a block at a time; a block with few runs of kept records is copied run by
// run inside the kernel, as cp copies, and one with many runs is gathered in a buffer of this
// size that stays in the processor cache and written in one call.
constexpr qint64 kBlock = 1024 * 1024;
constexpr int kMaxRunsPerBlock = 8;

struct Run {
    qint64 from, bytes; // offsets within the block
};

// One block judged, and its kept records gathered when they lie in many runs. Run under the
// mapping's guard, it only reads the block and fills what its caller owns (`runs` has room for
// a run per record, so it never allocates here).
struct BlockJudging {
    const char *block;
    qint64 count;
    int length;
    const KeepFn *keep;
    std::vector<Run> *runs;
    char *gathered;
    bool gatherAll; // false: only when the runs are many
    qint64 keptBytes = 0;

    static void judge(void *context)
    {
        auto &j = *static_cast<BlockJudging *>(context);
        std::vector<Run> &runs = *j.runs;
        runs.clear();
        for (qint64 i = 0; i < j.count; ++i) {
            if (!(*j.keep)(j.block + i * j.length))
                continue;
            if (!runs.empty() && runs.back().from + runs.back().bytes == i * j.length)
                runs.back().bytes += j.length;
            else
                runs.push_back({i * j.length, j.length});
        }
        if (!j.gatherAll && int(runs.size()) <= kMaxRunsPerBlock)
            return;
        // Many short runs: gathered first, so that the system calls stay one per block.
        for (const Run &r : runs) {
            std::memmove(j.gathered + j.keptBytes, j.block + r.from, size_t(r.bytes));
            j.keptBytes += r.bytes;
        }
    }
};

// The copy is left in the file cache for the caller's one flush, as cp followed by sync leaves
// it: handing it to the disk in steps while copying made the copy wait on the disk and the
// whole slower.
class KeptWriter
{
  public:
    KeptWriter(int source, int target) : m_source(source), m_target(target) {}

    // Copies `bytes` at `offset` of the source, whose content `data` already shows.
    bool copy(qint64 offset, const char *data, qint64 bytes)
    {
        qint64 done = 0;
        while (m_inKernel && done < bytes) {
            loff_t in = offset + done;
            const ssize_t n = ::copy_file_range(m_source, &in, m_target, nullptr, size_t(bytes - done), 0);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP))
                m_inKernel = false; // the rest is written from memory
            else if (n <= 0)
                return false;
            else
                done += n;
        }
        return WriteFully(m_target, data + done, bytes - done);
    }
    bool write(const char *data, qint64 bytes) { return WriteFully(m_target, data, bytes); }

  private:
    int m_source, m_target;
    bool m_inKernel = true;
};

} // namespace

bool CopyKeptRecords(int source, int target, qint64 total, int length, const KeepFn &keep,
                     const CopyProgressFn &progress)
{
    if (total <= 0)
        return true;
    // The records are judged where they lie in the file cache, through a mapping; without one
    // they are read into the buffer first.
    const size_t mappedBytes = size_t(total * length);
    void *mapping = ::mmap(nullptr, mappedBytes, PROT_READ, MAP_SHARED, source, 0);
    const char *mapped = mapping == MAP_FAILED ? nullptr : static_cast<const char *>(mapping);
    if (!mapped)
        ::posix_fadvise(source, 0, 0, POSIX_FADV_SEQUENTIAL);

    const qint64 perBlock = std::max<qint64>(1, std::min(total, kBlock / length));
    std::vector<char> buffer(size_t(perBlock * length));
    std::vector<Run> runs;
    runs.reserve(size_t(perBlock));
    KeptWriter out(source, target);
    bool ok = true;
    for (qint64 first = 0; ok && first < total; first += perBlock) {
        const qint64 count = std::min(perBlock, total - first);
        const qint64 offset = first * length;
        const char *block = mapped ? mapped + offset : buffer.data();
#ifdef MADV_POPULATE_READ
        // One call fills the page tables of the block, instead of a page fault every few pages.
        if (mapped) {
            const qint64 page = 4096, from = offset / page * page;
            ::madvise(const_cast<char *>(mapped) + from, size_t(offset + count * length - from), MADV_POPULATE_READ);
        }
#endif
        if (!mapped && !ReadFullyAt(source, buffer.data(), count * length, offset))
            ok = false;
        // A block read into the buffer is always compacted within it; a mapped one is gathered
        // only when its kept records lie in many runs.
        BlockJudging judging{block, count, length, &keep, &runs, buffer.data(), !mapped};
        // Another program may cut the file short under the mapping: the copy then fails instead
        // of ending the program with a bus error.
        ok = ok && ReadMappedGuarded(&BlockJudging::judge, &judging);
        if (ok && mapped && int(runs.size()) <= kMaxRunsPerBlock) {
            for (const Run &r : runs)
                ok = ok && out.copy(offset + r.from, block + r.from, r.bytes);
        } else if (ok) {
            ok = out.write(buffer.data(), judging.keptBytes);
        }
        if (progress)
            progress(first + count);
    }
    if (mapped)
        ::munmap(mapping, mappedBytes);
    // A cut within the last mapped page reads as zeros rather than failing: whatever way the
    // records were read, the copy counts only if the file still holds them all.
    struct stat info {
    };
    return ok && ::fstat(source, &info) == 0 && info.st_size >= total * length;
}
