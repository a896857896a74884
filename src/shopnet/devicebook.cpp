/*
 * Keeps a JSON file in the given folder. It records the devices paired to a staff member and the
 * one-time pairing codes still waiting to be used. Codes and session tokens are stored only as
 * SHA-256 hex hashes: IssueCode returns the plain code once, and Redeem returns the plain token
 * once. Every write goes through update, which takes a lock file, reloads the book, drops expired
 * codes and idle sessions, applies the change and rewrites the file through QSaveFile.
 * SessionFor's first look and Devices read without the lock.
 */
#include "shopnet/devicebook.h"

#include "platform/clock.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QRandomGenerator>
#include <QSaveFile>

#include <algorithm>
#include <array>

namespace
{

// A code waiting to be redeemed: the hash of the code, the staff member it pairs and its expiry.
struct PendingCode {
    QString hash;
    QString staff;
    QDateTime expires;
};

struct BookFile {
    std::vector<PairedDevice> devices;
    std::vector<PendingCode> codes;
};

// Times are stored as JSON numbers of milliseconds since the epoch; any other value reads as an
// invalid QDateTime.
QDateTime fromMs(const QJsonValue &v)
{
    return v.isDouble() ? QDateTime::fromMSecsSinceEpoch(qint64(v.toDouble())) : QDateTime();
}

double toMs(const QDateTime &t)
{
    // An invalid time is written as 0. That reads back as a valid time at the epoch, which
    // dropStale then removes as stale.
    return t.isValid() ? double(t.toMSecsSinceEpoch()) : 0.0;
}

// A damaged or missing file reads as an empty book: every phone pairs again, nobody gets in.
BookFile load(const QString &path)
{
    BookFile book;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return book;
    // At most 1 MiB (1 << 20 bytes) is read. A longer file is cut off, fails to parse and yields
    // an empty object, hence an empty book.
    const QJsonObject root = QJsonDocument::fromJson(f.read(1 << 20)).object();
    for (const QJsonValue &v : root.value(QStringLiteral("devices")).toArray()) {
        const QJsonObject o = v.toObject();
        PairedDevice d{
            o.value(QStringLiteral("id")).toString(),        o.value(QStringLiteral("staff")).toString(),
            o.value(QStringLiteral("tokenHash")).toString(), o.value(QStringLiteral("requestToken")).toString(),
            fromMs(o.value(QStringLiteral("pairedAt"))),     fromMs(o.value(QStringLiteral("lastUse")))};
        // A device is kept only with an id, a 64-character hash (the hex length of SHA-256) and a
        // request token; any other entry is dropped and vanishes at the next save.
        if (!d.id.isEmpty() && d.tokenHash.size() == 64 && !d.requestToken.isEmpty())
            book.devices.push_back(d);
    }
    for (const QJsonValue &v : root.value(QStringLiteral("codes")).toArray()) {
        const QJsonObject o = v.toObject();
        book.codes.push_back({o.value(QStringLiteral("hash")).toString(), o.value(QStringLiteral("staff")).toString(),
                              fromMs(o.value(QStringLiteral("expires")))});
    }
    return book;
}

bool save(const QString &path, const BookFile &book)
{
    QJsonArray devices;
    for (const PairedDevice &d : book.devices) {
        devices.append(QJsonObject{{QStringLiteral("id"), d.id},
                                   {QStringLiteral("staff"), d.staff},
                                   {QStringLiteral("tokenHash"), d.tokenHash},
                                   {QStringLiteral("requestToken"), d.requestToken},
                                   {QStringLiteral("pairedAt"), toMs(d.pairedAt)},
                                   {QStringLiteral("lastUse"), toMs(d.lastUse)}});
    }
    QJsonArray codes;
    for (const PendingCode &c : book.codes) {
        codes.append(QJsonObject{{QStringLiteral("hash"), c.hash},
                                 {QStringLiteral("staff"), c.staff},
                                 {QStringLiteral("expires"), toMs(c.expires)}});
    }
    // QSaveFile writes to a temporary file and replaces the old one only on commit; returning
    // early leaves the previous file untouched.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes =
        QJsonDocument(QJsonObject{{QStringLiteral("devices"), devices}, {QStringLiteral("codes"), codes}})
            .toJson(QJsonDocument::Indented);
    if (f.write(bytes) != bytes.size())
        return false;
    return f.commit();
}

// Drops codes past their time and sessions left unused too long.
void dropStale(BookFile &book, const QDateTime &now)
{
    // Codes with an invalid expiry are removed along with expired ones.
    std::erase_if(book.codes, [&](const PendingCode &c) { return !c.expires.isValid() || c.expires <= now; });
    const QDateTime oldest = now.addDays(-DeviceBook::kSessionDays);
    // For example, with kSessionDays at 30, a device last used 31 days ago is dropped, and so is
    // one whose last use is invalid.
    std::erase_if(book.devices, [&](const PairedDevice &d) { return !d.lastUse.isValid() || d.lastUse < oldest; });
}

// Runs `change` on the book read under the lock and writes the result when `change` says so.
// False when the lock could not be had or the file could not be written.
template <typename Change> bool update(const QString &path, Change change)
{
    QLockFile lock(path + QStringLiteral(".lock"));
    // Waits up to 3000 ms for another writer to finish before giving up.
    if (!lock.tryLock(3000))
        return false;
    BookFile book = load(path);
    const std::size_t before = book.devices.size() + book.codes.size();
    dropStale(book, Clock::Now());
    // Removing stale entries alone is reason to write, so the cleanup is saved even when `change`
    // reports no change.
    const bool dropped = book.devices.size() + book.codes.size() != before;
    const bool changed = change(book);
    if (!changed && !dropped)
        return true;
    return save(path, book);
}

} // namespace

// Four random 32-bit words make 16 bytes, which give 32 hex characters. SessionFor's length check
// relies on this size.
QString RandomToken()
{
    std::array<quint32, 4> words{};
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(words.data()), 16).toHex());
}

// Yields 64 lowercase hex characters, the length that load requires of a stored token hash.
QString TokenHash(const QString &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
}

DeviceBook::DeviceBook(const QString &folder) : m_path(QDir(folder).filePath(kFileName))
{
}

QString DeviceBook::IssueCode(const QString &staff)
{
    QString code;
    const bool ok = update(m_path, [&](BookFile &book) {
        // A code equal to one still pending would pair the wrong staff member.
        do {
            // bounded gives 0 to 99999999, zero-padded to eight digits, so 4217 becomes
            // "00004217".
            code = QStringLiteral("%1").arg(QRandomGenerator::system()->bounded(100000000u), 8, 10, QLatin1Char('0'));
        } while (std::any_of(book.codes.begin(), book.codes.end(),
                             [&](const PendingCode &c) { return c.hash == TokenHash(code); }));
        book.codes.push_back({TokenHash(code), staff, Clock::Now().addSecs(kCodeMinutes * 60)});
        return true;
    });
    // Empty when the lock could not be had or the file could not be written.
    return ok ? code : QString();
}

std::optional<NewSession> DeviceBook::Redeem(const QString &code)
{
    std::optional<NewSession> session;
    const QString hash = TokenHash(code.trimmed());
    const bool ok = update(m_path, [&](BookFile &book) {
        const auto it =
            std::find_if(book.codes.begin(), book.codes.end(), [&](const PendingCode &c) { return c.hash == hash; });
        // An unknown code, or one that dropStale has just removed as expired, pairs nothing and
        // adds no change.
        if (it == book.codes.end())
            return false;
        const QDateTime now = Clock::Now();
        NewSession s;
        s.token = RandomToken();
        // The device id is the first 8 hex characters of a second random token, and the request
        // token is a third. Only the session token's hash is stored; both times start at now.
        s.device = {RandomToken().left(8), it->staff, TokenHash(s.token), RandomToken(), now, now};
        // Erasing the code makes it usable once only.
        book.codes.erase(it);
        book.devices.push_back(s.device);
        session = s;
        return true;
    });
    // Also empty when the code was not found, since `session` was never set.
    if (!ok)
        return std::nullopt;
    return session;
}

std::optional<PairedDevice> DeviceBook::SessionFor(const QString &token)
{
    // Anything not shaped like RandomToken output is refused before any hashing or file access.
    if (token.size() != 32)
        return std::nullopt;
    const QString hash = TokenHash(token);
    const QDateTime now = Clock::Now();
    // Most requests only read: the file is written when the last use moved on by a minute.
    BookFile book = load(m_path);
    const auto it = std::find_if(book.devices.begin(), book.devices.end(),
                                 [&](const PairedDevice &d) { return d.tokenHash == hash; });
    // The age limit is checked here too, because this unlocked read skips dropStale.
    if (it == book.devices.end() || !it->lastUse.isValid() || it->lastUse < now.addDays(-kSessionDays))
        return std::nullopt;
    PairedDevice device = *it;
    // For example, with kLastUseStepSeconds at 60 and the last use 40 seconds ago, the device is
    // returned without any write.
    if (device.lastUse.secsTo(now) < kLastUseStepSeconds)
        return device;
    bool stillThere = false;
    // If the lock cannot be had in time, the lambda never runs, stillThere stays false and the
    // request is refused below.
    update(m_path, [&](BookFile &b) {
        for (PairedDevice &d : b.devices) {
            if (d.tokenHash == hash) {
                d.lastUse = now;
                stillThere = true;
            }
        }
        return stillThere;
    });
    // Revoked between the read and the update: the revocation wins.
    if (!stillThere)
        return std::nullopt;
    device.lastUse = now;
    return device;
}

bool DeviceBook::Revoke(const QString &deviceId)
{
    bool found = false;
    const bool ok = update(m_path, [&](BookFile &book) {
        // std::erase_if returns the number of elements removed, so `found` is true when at least
        // one device matched.
        found = std::erase_if(book.devices, [&](const PairedDevice &d) { return d.id == deviceId; }) > 0;
        return found;
    });
    // False both for an unknown id and when the file could not be locked or written.
    return ok && found;
}

std::vector<PairedDevice> DeviceBook::Devices() const
{
    BookFile book = load(m_path);
    // Stale entries are filtered from the returned list only; the file is not rewritten here.
    dropStale(book, Clock::Now());
    // The most recently used device comes first.
    std::sort(book.devices.begin(), book.devices.end(),
              [](const PairedDevice &a, const PairedDevice &b) { return a.lastUse > b.lastUse; });
    return book.devices;
}
