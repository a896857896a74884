#pragma once
// The outbox: an append-only file in the data folder (Outbox.snq) that holds every change of the
// customer and sales files, in the order they were made, for a head office's database. A
// compaction leaves no entry: it only drops deleted records and orders outside the date window,
// which the head office keeps, and renumbers records, which the head office does not use. Only a
// shop that belongs to a chain has one (its first load makes it): without the file nothing is
// written, so a single shop's folder does not grow with a log nobody reads. The
// record store appends an entry for each write inside the same undo group as the write itself,
// so a stop at any moment leaves the change and its entry both on file or neither. A sender
// reads the entries, and once the server has confirmed them cuts them off (TrimOutbox).
//
// File layout (integers little-endian, checksums FNV-1a 64 over the bytes before them):
//   header, 24 bytes: "SNWOBX01", u64 base sequence number (the number the first entry has, or
//                     the next one when the file holds none), u64 checksum
//   entries, one after another:
//     "OB"                 marker
//     u32 length           of the whole entry, marker and checksum included
//     u64 sequence         one more than the entry before (the first: the header's base)
//     u8  kind             'R' records written (the only kind so far)
//     u8  file             0 Customer.snw, 1 Sales.snw
//     u32 first record     record number (from 1) of the first record written
//     u32 count            records written one after another from there
//     u16 n, n bytes       the first bytes of the record as it was before the write (its key:
//                          the customer number, or the order date and number); none for an
//                          appended record
//     count x record length  the records exactly as written
//     u64 checksum
// A stop can only cut the file inside an entry that its undo group then removes; a torn tail
// found anyway (a damaged disk) is read up to the last whole entry and reported.
#include <QByteArray>
#include <QString>

#include <vector>

class RecordJournal;

struct OutboxEntry {
    static constexpr char kRecords = 'R';
    quint64 seq = 0;
    char kind = kRecords;
    int file = 0;
    qint32 firstRecordNo = 0;
    qint32 count = 0;
    QByteArray keyBefore;
    QByteArray records;
};

struct OutboxContents {
    bool readable = true;   // false when the file exists but could not be read
    quint64 baseSeq = 1;    // the first entry's number, or the next one when there is none
    qint64 wholeLength = 0; // bytes up to the end of the last whole entry
    qint64 tornBytes = 0;   // bytes after it that do not form a whole entry
    std::vector<OutboxEntry> entries;
    quint64 nextSeq() const { return entries.empty() ? baseSeq : entries.back().seq + 1; }
};

namespace Outbox
{
inline const QString kFileName = QStringLiteral("Outbox.snq");
constexpr int kJournalFileId = 3; // the outbox's place among the files of the undo journal
constexpr qint64 kHeaderLength = 24;

QByteArray Header(quint64 baseSeq);
QByteArray EncodeEntry(const OutboxEntry &entry);
// Every whole entry of the file's bytes; a missing or empty file is an empty outbox.
OutboxContents Parse(const QByteArray &bytes);
OutboxContents Read(const QString &path);
// Makes an empty outbox when there is none (the shop joins a chain); true when one is there after.
bool Create(const QString &path);
// Cuts off the entries numbered up to `confirmedSeq`: the rest go to a new file that replaces the
// outbox in one step. Call it holding the outbox lock. False when the file could not be replaced.
bool Trim(const QString &path, quint64 confirmedSeq);
} // namespace Outbox

// The lock every writer of the record files holds for a whole undo group, and a sender holds while
// it reads or trims the outbox: the outbox is then never replaced under a group that appends to it.
// It is a lock on the data folder itself (flock), so it leaves no file behind.
class OutboxLock
{
  public:
    explicit OutboxLock(const QString &folder) : m_path(folder.isEmpty() ? QStringLiteral(".") : folder) {}
    ~OutboxLock() { release(); }
    OutboxLock(const OutboxLock &) = delete;
    OutboxLock &operator=(const OutboxLock &) = delete;
    bool acquire(); // waits for the lock; false when the folder cannot be opened
    void release();
    bool held() const { return m_fd >= 0; }

  private:
    QString m_path;
    int m_fd = -1;
};

// The record store's side: appends entries within the current undo group.
class OutboxWriter
{
  public:
    explicit OutboxWriter(const QString &path) : m_path(path) {}
    ~OutboxWriter() { close(); }
    OutboxWriter(const OutboxWriter &) = delete;
    OutboxWriter &operator=(const OutboxWriter &) = delete;

    // Appends one entry (its sequence number is given here). The journal learns the outbox's
    // length first, so undoing the group removes the entry. False when it could not be written;
    // true, writing nothing, when the folder has no outbox.
    // `lengthBefore` receives the outbox's length before the entry, for cutBack.
    bool append(RecordJournal &journal, OutboxEntry entry, qint64 *lengthBefore = nullptr);
    // Has the journal note the outbox's length ahead, so that it reaches the disk with the
    // journal's next entry instead of costing a sync of its own. Call it before that entry is
    // saved and append after. True, noting nothing, when the folder has no outbox.
    bool noteLength(RecordJournal &journal);
    // Cuts the outbox back to a length `append` gave, after the write the entry stood for failed.
    void cutBack(qint64 length);
    // The descriptor the group's commit syncs; -1 when nothing was appended.
    int fd() const { return m_fd; }
    // After the group's commit: the file is closed, so a trim may replace it before the next group.
    void close();

  private:
    bool open();

    QString m_path;
    int m_fd = -1;
    bool m_absent = false; // the folder has no outbox (this group)
    qint64 m_length = 0;
    quint64 m_nextSeq = 1;
    // What the file was when this writer last closed it: unchanged on reopening, the next
    // sequence number is known without reading the file again.
    quint64 m_knownInode = 0;
    qint64 m_knownLength = -1;
    qint64 m_knownTime = 0;
};
