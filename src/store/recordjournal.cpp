#include "store/recordjournal.h"

#include "store/checksum.h"
#include "store/fdio.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

constexpr char kLengthEntry = 'L';
constexpr char kBytesEntry = 'B';
constexpr int kChecksumBytes = 8;

quint64 checksum(const char *data, qsizetype size)
{
    return Fnv1a64(data, size);
}

void putInt(QByteArray &out, quint64 value, int bytes)
{
    PutLE(out, value, bytes);
}

quint64 getInt(const char *p, int bytes)
{
    return GetLE(p, bytes);
}

void seal(QByteArray &entry)
{
    putInt(entry, checksum(entry.constData(), entry.size()), kChecksumBytes);
}

struct Entry {
    char kind = 0;
    int fileId = 0;
    qint64 offset = 0; // the old length for kLengthEntry
    QByteArray bytes;
};

// The complete entries of a journal, in the order they were written.
std::vector<Entry> parse(const QByteArray &data)
{
    std::vector<Entry> entries;
    qsizetype at = 0;
    while (at < data.size()) {
        const char *p = data.constData() + at;
        const qsizetype left = data.size() - at;
        if (left < 2 + 8 + kChecksumBytes)
            break;
        Entry e;
        e.kind = p[0];
        e.fileId = quint8(p[1]);
        e.offset = qint64(getInt(p + 2, 8));
        qsizetype size = 2 + 8;
        if (e.kind == kBytesEntry) {
            if (left < size + 4)
                break;
            const qint64 count = qint64(getInt(p + size, 4));
            size += 4;
            if (count < 0 || left < size + count + kChecksumBytes)
                break;
            e.bytes = QByteArray(p + size, qsizetype(count));
            size += qsizetype(count);
        } else if (e.kind != kLengthEntry) {
            break;
        }
        if (e.fileId >= RecordJournal::kFiles || e.offset < 0 || getInt(p + size, kChecksumBytes) != checksum(p, size))
            break;
        entries.push_back(std::move(e));
        at += size + kChecksumBytes;
    }
    return entries;
}

// Syncs the files side by side: the file system then writes their changes out in one commit of
// its own journal, where one after another each would wait for a commit (and a disk flush) of
// its own.
bool syncTogether(const std::vector<int> &fds)
{
    std::vector<std::thread> others;
    std::vector<char> failed(fds.size(), 0);
    for (size_t i = 1; i < fds.size(); ++i)
        others.emplace_back([&, i] { failed[i] = ::fdatasync(fds[i]) != 0; });
    if (!fds.empty())
        failed[0] = ::fdatasync(fds[0]) != 0;
    for (std::thread &t : others)
        t.join();
    return std::find(failed.begin(), failed.end(), 1) == failed.end();
}

} // namespace

RecordJournal::~RecordJournal()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void RecordJournal::begin(const QString &journalPath)
{
    m_path = journalPath;
    m_active = true;
    m_lengthBefore.fill(-1);
    m_saved.clear();
    m_pending.clear();
}

bool RecordJournal::append(const QByteArray &entry)
{
    if (m_fd < 0) {
        m_fd = ::open(QFile::encodeName(m_path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0666);
        if (m_fd < 0)
            return false;
        SyncFolder(QFileInfo(m_path).absolutePath());
    }
    const off_t end = ::lseek(m_fd, 0, SEEK_END);
    if (WriteFully(m_fd, entry.constData(), entry.size()))
        return true;
    // A part written would end the entries the undo reads: the next write starts over from here.
    if (end >= 0 && ::ftruncate(m_fd, end) != 0)
        qWarning("journal: a torn entry could not be cut off");
    return false;
}

bool RecordJournal::addLengthEntry(int fileId, int fd)
{
    if (m_lengthBefore[size_t(fileId)] >= 0)
        return true;
    struct stat info {
    };
    if (::fstat(fd, &info) != 0)
        return false;
    QByteArray e;
    e.append(kLengthEntry).append(char(fileId));
    putInt(e, quint64(info.st_size), 8);
    seal(e);
    m_pending += e;
    m_lengthBefore[size_t(fileId)] = info.st_size;
    return true;
}

bool RecordJournal::noteLength(int fileId, int fd)
{
    if (!m_active)
        return true;
    return fileId >= 0 && fileId < kFiles && fd >= 0 && addLengthEntry(fileId, fd);
}

bool RecordJournal::saveBefore(int fileId, int fd, qint64 offset, qint64 length)
{
    if (!m_active)
        return true;
    if (fileId < 0 || fileId >= kFiles || fd < 0 || !addLengthEntry(fileId, fd))
        return false;
    // Bytes beyond the old length need no copy: cutting the file back removes them.
    const qint64 oldLength = m_lengthBefore[size_t(fileId)];
    const qint64 end = std::min(offset + length, oldLength);
    if (offset < end && m_saved.insert({fileId, offset}).second) {
        QByteArray old(qsizetype(end - offset), '\0');
        if (!ReadFullyAt(fd, old.data(), old.size(), offset)) {
            m_saved.erase({fileId, offset});
            return false;
        }
        QByteArray e;
        e.append(kBytesEntry).append(char(fileId));
        putInt(e, quint64(offset), 8);
        putInt(e, quint64(old.size()), 4);
        e += old;
        seal(e);
        m_pending += e;
    }
    if (m_pending.isEmpty())
        return true;
    // A failed write leaves the entries pending (append cut off any part of them), so the next
    // write retries them before anything they protect is written; an entry written twice undoes
    // the same.
    if (!append(m_pending) || ::fdatasync(m_fd) != 0)
        return false;
    m_pending.clear();
    return true;
}

bool RecordJournal::commit(const std::array<int, kFiles> &fds)
{
    m_active = false;
    if (m_fd < 0)
        return true;
    std::vector<int> written;
    for (int i = 0; i < kFiles; ++i) {
        if (m_lengthBefore[size_t(i)] >= 0 && fds[size_t(i)] >= 0)
            written.push_back(fds[size_t(i)]);
    }
    bool ok = syncTogether(written);
    ::close(m_fd);
    m_fd = -1;
    // The journal goes even when a sync failed: every write of the group succeeded, and a journal
    // left behind would silently undo at the next start an operation the user saw complete.
    ok = ::unlink(QFile::encodeName(m_path).constData()) == 0 && ok;
    return ok;
}

bool RecordJournal::RollBack(const QString &journalPath, const std::array<QString, kFiles> &paths)
{
    QFile journal(journalPath);
    if (!journal.exists())
        return true;
    if (!journal.open(QIODevice::ReadOnly))
        return false;
    const std::vector<Entry> entries = parse(journal.readAll());
    journal.close();

    std::array<int, kFiles> fds{-1, -1, -1, -1};
    std::array<qint64, kFiles> lengths{-1, -1, -1, -1};
    bool ok = true;
    for (const Entry &e : entries) {
        if (e.kind == kLengthEntry && lengths[size_t(e.fileId)] < 0)
            lengths[size_t(e.fileId)] = e.offset;
    }
    for (int i = 0; i < kFiles && ok; ++i) {
        if (lengths[size_t(i)] < 0)
            continue;
        fds[size_t(i)] = ::open(QFile::encodeName(paths[size_t(i)]).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        ok = fds[size_t(i)] >= 0;
    }
    // Newest first, so a record saved twice ends with its oldest bytes.
    for (auto it = entries.rbegin(); ok && it != entries.rend(); ++it) {
        if (it->kind == kBytesEntry && fds[size_t(it->fileId)] >= 0)
            ok = WriteFully(fds[size_t(it->fileId)], it->bytes.constData(), it->bytes.size(), it->offset);
    }
    for (int i = 0; i < kFiles; ++i) {
        if (fds[size_t(i)] < 0)
            continue;
        if (ok)
            ok = ::ftruncate(fds[size_t(i)], lengths[size_t(i)]) == 0 && ::fsync(fds[size_t(i)]) == 0;
        ::close(fds[size_t(i)]);
    }
    return ok && QFile::remove(journalPath);
}
