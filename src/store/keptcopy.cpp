#include "store/keptcopy.h"

#include "store/fdio.h"
#include "store/mappedsales.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

namespace
{

// Records are judged a block at a time, and the kept runs of a block written in one call
// straight from where they lie (the mapping of the file cache, or the buffer they were read
// into): one copy of the bytes, as cp makes, and one system call per block.
constexpr qint64 kBlock = 1024 * 1024;

struct Run {
    qint64 from, bytes; // offsets within the block
};

// One block judged: the runs of kept records. Run under the mapping's guard, it only reads the
// block and fills what its caller owns (`runs` has room for a run per record, so it never
// allocates here).
struct BlockJudging {
    const char *block;
    qint64 count;
    int length;
    const KeepFn *keep;
    std::vector<Run> *runs;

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
    }
};

// Writes the runs of `block` to the end of `target`, going on after a partial write. A mapped
// page the file no longer holds makes the call fail (EFAULT), not the program.
bool writeRuns(int target, const char *block, const std::vector<Run> &runs, std::vector<iovec> &parts)
{
    parts.clear();
    for (const Run &r : runs)
        parts.push_back({const_cast<char *>(block + r.from), size_t(r.bytes)});
    size_t first = 0;
    while (first < parts.size()) {
        const int n = int(std::min<size_t>(parts.size() - first, IOV_MAX));
        const ssize_t written = ::writev(target, parts.data() + first, n);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        for (size_t left = size_t(written); left > 0;) {
            iovec &part = parts[first];
            const size_t step = std::min(left, part.iov_len);
            part.iov_base = static_cast<char *>(part.iov_base) + step;
            part.iov_len -= step;
            left -= step;
            if (part.iov_len == 0)
                ++first;
        }
    }
    return true;
}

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
    std::vector<iovec> parts;
    parts.reserve(size_t(perBlock));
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
        BlockJudging judging{block, count, length, &keep, &runs};
        // Another program may cut the file short under the mapping: the copy then fails instead
        // of ending the program with a bus error.
        ok = ok && ReadMappedGuarded(&BlockJudging::judge, &judging) && writeRuns(target, block, runs, parts);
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
