/*
 * Encodes, parses and rewrites the outbox file, locks its folder, and appends entries for the
 * record store. Header and EncodeEntry build the bytes that Parse reads back, and Read and Trim
 * both go through Parse. Trim writes what remains through replaceFile's temporary file and rename.
 * OutboxWriter opens the file lazily on the first append or noteLength of an undo group and learns
 * its length and next sequence number. Each entry is written only after the journal has noted the
 * old length. On close the writer remembers the file's inode, size and modification time, so the
 * next group's open can skip the parse when nothing changed.
 */
#include "store/outbox.h"

#include "store/checksum.h"
#include "store/fdio.h"
#include "store/recordjournal.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// Only its eight characters are copied or compared, so the terminating zero never reaches the
// file.
constexpr char kMagic[] = "SNWOBX01";
// 26 bytes in all; the key bytes start at this offset, right after the 2-byte key length.
constexpr qint64 kFixedPart = 2 + 4 + 8 + 1 + 1 + 4 + 4 + 2; // before the key bytes
constexpr int kChecksumBytes = 8;
// No write of the store comes near this; a larger length can only be damage.
constexpr qint64 kLargestEntry = qint64(1) << 30;

} // namespace

namespace Outbox
{

// 24 bytes: the magic, baseSeq, and a checksum over those first 16, which Parse checks at offset
// 16.
QByteArray Header(quint64 baseSeq)
{
    QByteArray h(kMagic, 8);
    PutLE(h, baseSeq, 8);
    PutLE(h, Fnv1a64(h.constData(), h.size()), kChecksumBytes);
    return h;
}

QByteArray EncodeEntry(const OutboxEntry &entry)
{
    QByteArray e;
    // Example: a 6-byte key and one 100-byte record give 26 + 6 + 100 + 8 = 140, the value stored
    // in the length field.
    const qint64 length = kFixedPart + entry.keyBefore.size() + entry.records.size() + kChecksumBytes;
    e.reserve(qsizetype(length));
    e.append("OB", 2);
    PutLE(e, quint64(length), 4);
    PutLE(e, entry.seq, 8);
    e.append(entry.kind).append(char(entry.file));
    // Record number and count are stored as their 32-bit patterns; Parse turns them back into
    // qint32.
    PutLE(e, quint64(quint32(entry.firstRecordNo)), 4);
    PutLE(e, quint64(quint32(entry.count)), 4);
    PutLE(e, quint64(entry.keyBefore.size()), 2);
    e += entry.keyBefore;
    e += entry.records;
    // The checksum covers the marker and everything up to here, so each entry can be checked on
    // its own.
    PutLE(e, Fnv1a64(e.constData(), e.size()), kChecksumBytes);
    return e;
}

OutboxContents Parse(const QByteArray &bytes)
{
    OutboxContents c;
    // Empty bytes give the defaults: no entries, base 1, nothing torn.
    if (bytes.isEmpty())
        return c;
    const char *data = bytes.constData();
    if (bytes.size() < kHeaderLength || std::memcmp(data, kMagic, 8) != 0 ||
        GetLE(data + 16, kChecksumBytes) != Fnv1a64(data, 16)) {
        // A short or damaged header makes every byte torn with wholeLength 0, so
        // OutboxWriter::open cuts the file to nothing and the next append writes a fresh header.
        c.tornBytes = bytes.size();
        return c;
    }
    c.baseSeq = GetLE(data + 8, 8);
    qint64 at = kHeaderLength;
    // At least 34 bytes (fixed part plus checksum) must remain before the length field is read.
    while (at + kFixedPart + kChecksumBytes <= bytes.size()) {
        const char *p = data + at;
        const qint64 length = qint64(GetLE(p + 2, 4));
        // The first entry that fails any check ends the loop; everything from it on counts as
        // torn, even if later bytes would pass.
        if (p[0] != 'O' || p[1] != 'B' || length < kFixedPart + kChecksumBytes || length > kLargestEntry ||
            at + length > bytes.size() ||
            GetLE(p + length - kChecksumBytes, kChecksumBytes) != Fnv1a64(p, length - kChecksumBytes))
            break;
        OutboxEntry e;
        // The fields lie where EncodeEntry put them: sequence at 6, kind 14, file 15, first record
        // 16, count 20, key length 24.
        e.seq = GetLE(p + 6, 8);
        e.kind = p[14];
        e.file = quint8(p[15]);
        e.firstRecordNo = qint32(GetLE(p + 16, 4));
        e.count = qint32(GetLE(p + 20, 4));
        const qint64 keyLength = qint64(GetLE(p + 24, 2));
        const qint64 recordBytes = length - kFixedPart - keyLength - kChecksumBytes;
        // Numbers run on without a gap: anything else is not an entry this file's writer made.
        if (recordBytes < 0 || e.seq != c.nextSeq())
            break;
        e.keyBefore = QByteArray(p + kFixedPart, qsizetype(keyLength));
        e.records = QByteArray(p + kFixedPart + keyLength, qsizetype(recordBytes));
        c.entries.push_back(std::move(e));
        at += length;
    }
    c.wholeLength = at;
    c.tornBytes = bytes.size() - at;
    return c;
}

OutboxContents Read(const QString &path)
{
    QFile file(path);
    // A missing file is an empty, readable outbox; only a file that exists but will not open
    // reports readable false.
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly)) {
        OutboxContents c;
        c.readable = false;
        return c;
    }
    return Parse(file.readAll());
}

namespace
{

// Replaces the file at `path` with `bytes` in one step, on disk before the rename.
bool replaceFile(const QString &path, const QByteArray &bytes)
{
    const QString temp = path + QStringLiteral(".tmp");
    const int fd = ::open(QFile::encodeName(temp).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    bool ok = WriteFully(fd, bytes.constData(), bytes.size()) && ::fsync(fd) == 0;
    // close comes first in the && so it runs even after a failed write or sync.
    ok = ::close(fd) == 0 && ok;
    // The rename follows the fsync, so a stop leaves either the old outbox or the complete new
    // one.
    ok = ok && std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(path).constData()) == 0;
    if (ok)
        SyncFolder(QFileInfo(path).absolutePath());
    else
        QFile::remove(temp);
    return ok;
}

} // namespace

bool Create(const QString &path)
{
    // An existing file is left as it is, whatever it holds.
    return QFile::exists(path) || replaceFile(path, Header(1));
}

bool Trim(const QString &path, quint64 confirmedSeq)
{
    const OutboxContents now = Read(path);
    if (!now.readable)
        return false;
    // Example: base 5 with entries 5..9 (next 10). Confirming 7 gives base 8, keeping 8 and 9.
    // Confirming 20 gives base 10 with no entries, so numbering goes on at 10. Confirming 2 keeps
    // base 5.
    const quint64 base = std::max(now.baseSeq, std::min(confirmedSeq + 1, now.nextSeq()));
    QByteArray kept = Header(base);
    // Only whole entries are encoded again, so torn bytes do not survive a trim.
    for (const OutboxEntry &e : now.entries) {
        if (e.seq >= base)
            kept += EncodeEntry(e);
    }
    return replaceFile(path, kept);
}

} // namespace Outbox

// ---- OutboxLock

bool OutboxLock::acquire()
{
    // Already held: the lock is not taken a second time.
    if (m_fd >= 0)
        return true;
    m_fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_fd < 0)
        return false;
    // An interrupted wait is retried; any other error gives up and leaves nothing held.
    while (::flock(m_fd, LOCK_EX) != 0) {
        if (errno != EINTR) {
            release();
            return false;
        }
    }
    return true;
}

void OutboxLock::release()
{
    if (m_fd >= 0)
        ::close(m_fd); // closing the last descriptor of the open folder releases the lock
    m_fd = -1;
}

// ---- OutboxWriter

bool OutboxWriter::open()
{
    m_fd = ::open(QFile::encodeName(m_path).constData(), O_RDWR | O_CLOEXEC);
    // No outbox: the group writes nothing, yet each call succeeds.
    if (m_fd < 0 && errno == ENOENT) {
        m_absent = true;
        return true;
    }
    struct stat info {
    };
    if (m_fd < 0 || ::fstat(m_fd, &info) != 0) {
        close();
        return false;
    }
    m_length = info.st_size;
    // Same inode, size and nanosecond modification time as at the last close: m_nextSeq from then
    // still holds. m_knownLength starts at -1, so the first open always parses.
    if (quint64(info.st_ino) == m_knownInode && info.st_size == m_knownLength &&
        qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec == m_knownTime)
        return true;
    QFile file;
    if (!file.open(m_fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) {
        close();
        return false;
    }
    // The fresh descriptor is read from offset 0; DontCloseHandle keeps it open for the appends.
    const OutboxContents c = Outbox::Parse(file.readAll());
    file.close();
    m_nextSeq = c.nextSeq();
    if (c.tornBytes > 0) {
        // Bytes no whole entry owns (the disk lost part of a write): later entries must follow
        // the last whole one, or no reader could reach them.
        qWarning("outbox: %lld damaged bytes after the last whole entry are cut off", c.tornBytes);
        m_length = c.wholeLength;
        if (::ftruncate(m_fd, m_length) != 0) {
            close();
            return false;
        }
    }
    return true;
}

bool OutboxWriter::append(RecordJournal &journal, OutboxEntry entry, qint64 *lengthBefore)
{
    if (m_fd < 0 && !m_absent && !open())
        return false;
    if (m_absent)
        return true;
    if (lengthBefore)
        *lengthBefore = m_length;
    QByteArray bytes;
    // An empty file, new or cut to nothing, gets its header first, with the next number as base.
    if (m_length == 0)
        bytes = Outbox::Header(m_nextSeq);
    entry.seq = m_nextSeq;
    bytes += Outbox::EncodeEntry(entry);
    // The bytes go at the old end, past the length the journal notes, so the journal keeps just
    // that length and an undo cuts them off.
    if (!journal.saveBefore(Outbox::kJournalFileId, m_fd, m_length, bytes.size()) ||
        !WriteFully(m_fd, bytes.constData(), bytes.size(), m_length)) {
        // m_length and m_nextSeq are still the old values, so the same sequence number is given to
        // the next try.
        cutBack(m_length);
        return false;
    }
    // Example: header only (24 bytes), next 1: the entry gets seq 1 at offset 24, then m_length is
    // 24 plus its size and next is 2.
    m_length += bytes.size();
    ++m_nextSeq;
    return true;
}

bool OutboxWriter::noteLength(RecordJournal &journal)
{
    if (m_fd < 0 && !m_absent && !open())
        return false;
    return m_absent || journal.noteLength(Outbox::kJournalFileId, m_fd);
}

void OutboxWriter::cutBack(qint64 length)
{
    // Nothing changes when the file is not open, the length is negative or the truncate fails.
    if (m_fd < 0 || length < 0 || ::ftruncate(m_fd, length) != 0)
        return;
    if (length < m_length) {
        // The sequence numbers of the entries cut off are given again.
        const OutboxContents c = Outbox::Read(m_path);
        // Example: after entries 1 to 3, cutting back to the length before entry 3 leaves entries
        // 1 and 2, so next is 3 again.
        m_nextSeq = c.nextSeq();
    }
    m_length = length;
}

void OutboxWriter::close()
{
    m_absent = false; // looked for again by the next group: a first load may have made it
    if (m_fd < 0)
        return;
    struct stat info {
    };
    if (::fstat(m_fd, &info) == 0) {
        // Remembered for open's shortcut; a failed fstat sets length -1, which no file has,
        // forcing a parse.
        m_knownInode = quint64(info.st_ino);
        m_knownLength = info.st_size;
        m_knownTime = qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    } else {
        m_knownLength = -1;
    }
    ::close(m_fd);
    m_fd = -1;
}
