/*
 * A lazily opened postal-code database with a lazily run search. The setters only record keys and
 * mark the search stale; each result accessor calls ensureSearched, which opens the database
 * through ensureOpen. m_count holds the number of hits or a negative code: -1 when there is no
 * database, -2 when there is no usable key, -3 when memory ran out. A failed open is remembered
 * together with the file's size and time, and the file is retried only once these change.
 */
#include "customers/zipnofinder.h"

#include "customers/zipkey.h"
#include "platform/datafolder.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <new>

// Setting the same path keeps the open database and any remembered failure. A new path drops both.
void ZipNoFinder::setDatabaseFile(const QString &path)
{
    if (path == m_path)
        return;
    m_path = path;
    m_db.reset();
    m_failed.reset();
    m_searched = false;
}

void ZipNoFinder::setZipKey(const QString &key)
{
    m_zipKey = key;
    m_searched = false;
}

void ZipNoFinder::setAddressKey(const QString &key)
{
    m_addressKey = key;
    m_searched = false;
}

// Clears the keys and results but keeps the database and the failure record.
void ZipNoFinder::Reset()
{
    m_zipKey.clear();
    m_addressKey.clear();
    m_hits.clear();
    m_searched = false;
    m_count = 0;
    m_truncated = false;
}

QString ZipNoFinder::resolvedPath() const
{
    // An installed program ships a read-only database; a copy in the data folder still wins, so a
    // shop can keep a newer one.
    return QDir::isAbsolutePath(m_path) ? m_path : DataOrProgramFileIn(QDir::currentPath(), ProgramFolder(), m_path);
}

// A relative path yields the copy in the current folder first, then the shipped copy, or one entry
// when both resolve to the same file. An empty path yields none.
QStringList ZipNoFinder::Places() const
{
    if (m_path.isEmpty())
        return {};
    if (QDir::isAbsolutePath(m_path))
        return {m_path};
    const QString own = QDir::current().absoluteFilePath(m_path);
    const QString shipped = QDir::cleanPath(ProgramFileIn(ProgramFolder(), m_path));
    return own == shipped ? QStringList{own} : QStringList{own, shipped};
}

ZipNoFinder::FailedFile ZipNoFinder::describe(const QString &path)
{
    const QFileInfo info(path);
    FailedFile f;
    f.path = path;
    f.exists = info.exists();
    // Size and modification time are read only for a file that exists.
    if (f.exists) {
        f.size = info.size();
        f.modified = info.lastModified().toMSecsSinceEpoch();
    }
    return f;
}

void ZipNoFinder::ensureOpen()
{
    if (m_db || m_path.isEmpty())
        return;
    // A file that failed as it stands would fail again (and a damaged one would be read whole
    // again for its checksum): only a new or changed file is worth another attempt.
    const QString path = resolvedPath();
    FailedFile now = describe(path);
    if (m_failed && *m_failed == now)
        return;
    m_db = ZipDatabase::open(path);
    if (m_db)
        m_failed.reset();
    else
        m_failed = std::move(now);
}

bool ZipNoFinder::IsOpen()
{
    ensureOpen();
    return m_db != nullptr;
}

void ZipNoFinder::ensureSearched()
{
    if (m_searched)
        return;
    // The flag is set first, so each early return still counts as searched until a setter or Reset
    // clears it.
    m_searched = true;
    m_hits.clear();
    m_truncated = false;
    ensureOpen();
    if (!m_db) {
        m_count = -1;
        return;
    }
    const QString zip = NormaliseZipKey(m_zipKey);
    const QString address = NormaliseAddressKey(m_addressKey);
    if (zip.isEmpty() && address.isEmpty()) {
        m_count = -2;
        return;
    }
    try {
        if (!zip.isEmpty()) {
            if (!IsZipSearchKey(zip)) {
                // One or two digits would list a tenth of the country: no usable key yet.
                // Letters are no code at all.
                bool digitsOnly = true;
                for (QChar c : zip)
                    digitsOnly = digitsOnly && c.isDigit() && c.unicode() < 128;
                // "12" gives -2, meaning keep typing, while "1a" gives 0, meaning no match.
                m_count = digitsOnly && zip.size() < 3 ? -2 : 0;
                return;
            }
            // The scale pads the key out to seven digits. "123" gives a scale of 10000, so lo is
            // 1230000 and the range is 1230000 to 1239999. A full seven-digit key gives a scale of
            // 1 and one exact code.
            quint32 scale = 1;
            for (qsizetype i = zip.size(); i < 7; ++i)
                scale *= 10;
            const quint32 lo = zip.toUInt() * scale;
            const auto [first, last] = m_db->codeRange(lo, lo + scale - 1);
            // Entries from first up to but not including last are scanned. Any address key filters
            // them, and the scan stops at kResultLimit with the truncated flag set.
            for (quint32 i = first; i < last; ++i) {
                if (!address.isEmpty() && !m_db->key(i).contains(address))
                    continue;
                if (m_hits.size() >= std::size_t(kResultLimit)) {
                    m_truncated = true;
                    break;
                }
                m_hits.push_back(i);
            }
        } else {
            // With only an address, a search that finds nothing is retried on TownPart, provided
            // that part is non-empty and differs from the key.
            m_hits = m_db->findAddress(address, kResultLimit, &m_truncated);
            const QString town = TownPart(address);
            if (m_hits.empty() && !town.isEmpty() && town != address)
                m_hits = m_db->findAddress(town, kResultLimit, &m_truncated);
        }
    } catch (const std::bad_alloc &) {
        // Running out of memory discards any partial hits instead of returning them.
        m_hits.clear();
        m_truncated = false;
        m_count = -3;
        return;
    }
    m_count = int(m_hits.size());
}

int ZipNoFinder::ResultCount()
{
    ensureSearched();
    return m_count;
}

bool ZipNoFinder::IsTruncated()
{
    ensureSearched();
    return m_truncated;
}

// Office entries are marked with a trailing '*'. An index out of range returns an empty string.
QString ZipNoFinder::ResultZip(int i)
{
    ensureSearched();
    if (i < 0 || std::size_t(i) >= m_hits.size())
        return {};
    const quint32 entry = m_hits[std::size_t(i)];
    QString text = FormatZipCode(m_db->code(entry));
    if (m_db->office(entry))
        text += QLatin1Char('*');
    return text;
}

QString ZipNoFinder::ResultAddress(int i)
{
    ensureSearched();
    if (i < 0 || std::size_t(i) >= m_hits.size())
        return {};
    return m_db->display(m_hits[std::size_t(i)]);
}

// 1230004 gives "123-0004", and 45 gives "000-0045".
QString FormatZipCode(quint32 code)
{
    const QString digits = QStringLiteral("%1").arg(code, 7, 10, QLatin1Char('0'));
    return digits.left(3) + QLatin1Char('-') + digits.mid(3);
}
