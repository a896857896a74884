#include "chain/outboxsender.h"

#include "chain/pgconnection.h"
#include "chain/recordrows.h"
#include "store/helpers.h"
#include "store/outbox.h"
#include "store/recordjournal.h"
#include "store/recordstore.h"
#include "store/saleamounts.h"
#include "store/settingfiles.h"

#include <QDir>
#include <QFile>

#include <optional>

namespace
{

// Entries per transaction: few enough that a cut line loses little work, many enough that the
// commits' waits on the server's disk do not dominate.
constexpr size_t kEntriesPerTransaction = 200;
// A first load numbers orders by record number, below this.
constexpr qint64 kOutboxFileOrder = qint64(1) << 40;

QString inFolder(const QString &folder, const QString &name)
{
    return QDir(folder).filePath(name);
}

// The outbox as it stands, read under the lock. A journal found then was left by a writer that
// stopped inside a group (a running one holds the lock for its whole group): its changes and
// their entries are undone first, as the program's next start would.
std::optional<OutboxContents> readOutbox(const QString &folder, QString *error)
{
    OutboxLock lock(folder);
    if (!lock.acquire()) {
        *error = QStringLiteral("cannot lock the outbox in %1").arg(folder);
        return std::nullopt;
    }
    if (!RecordJournal::RollBack(
            inFolder(folder, RecordJournal::kFileName),
            {inFolder(folder, RecordStore::kCustomerFile), inFolder(folder, RecordStore::kSalesFile),
             inFolder(folder, RecordStore::kPhoneBookFile), inFolder(folder, Outbox::kFileName)})) {
        *error = QStringLiteral("cannot undo the unfinished change the undo journal of %1 holds").arg(folder);
        return std::nullopt;
    }
    if (!QFile::exists(inFolder(folder, Outbox::kFileName))) {
        *error = QStringLiteral("%1 has no outbox: a shop joins the chain with sync --initial").arg(folder);
        return std::nullopt;
    }
    OutboxContents c = Outbox::Read(inFolder(folder, Outbox::kFileName));
    if (!c.readable) {
        *error = QStringLiteral("cannot read the outbox in %1").arg(folder);
        return std::nullopt;
    }
    return c;
}

QString firstLoadStopped(const QString &shop)
{
    return QStringLiteral("a first load of shop %1 was stopped; run sync --initial to finish it").arg(shop);
}

bool applyEntry(PgConnection &db, const QByteArray &shop, const OutboxEntry &e)
{
    if (e.kind != OutboxEntry::kRecords)
        return true; // the head office keeps what a compaction drops at the shop
    const int length = e.file == 0 ? kCustomerRecordLength : kSalesRecordLength;
    if (e.file > 1 || e.records.size() != qsizetype(e.count) * length)
        return true;
    for (qint32 i = 0; i < e.count; ++i) {
        const char *record = e.records.constData() + qsizetype(i) * length;
        const QByteArray key = e.count == 1 ? e.keyBefore : QByteArray();
        // Orders first taken in from the outbox stand after every order of a first load.
        const qint64 fileOrder = kOutboxFileOrder + qint64(e.seq);
        if (!(e.file == 0 ? RecordRows::ApplyCustomer(db, shop, record, key)
                          : RecordRows::ApplySale(db, shop, record, key, fileOrder)))
            return false;
    }
    return true;
}

// One transaction: the entries after the server's last number, and the new last number.
// Returns the server's last number after it, or nullopt when the transaction did not commit.
std::optional<quint64> sendBatch(PgConnection &db, const QByteArray &shop, const std::vector<OutboxEntry> &entries,
                                 size_t from, size_t to, SyncReport &report)
{
    auto fail = [&]() -> std::optional<quint64> {
        report.error = db.error();
        db.execScript(QStringLiteral("ROLLBACK"));
        return std::nullopt;
    };
    if (!db.execScript(QStringLiteral("BEGIN")) ||
        !db.exec(QStringLiteral("INSERT INTO shops (shop_code) VALUES ($1) ON CONFLICT DO NOTHING"), {shop}).ok())
        return fail();
    const PgResult last = db.exec(
        QStringLiteral("SELECT last_seq, initial_seq IS NOT NULL FROM shops WHERE shop_code = $1 FOR UPDATE"), {shop});
    if (!last.ok() || last.rows() != 1)
        return fail();
    const quint64 lastSeq = last.value(0, 0).toULongLong();
    if (last.value(0, 1) == QLatin1String("t")) {
        // The entries a stopped first load will skip are not yet known to be in what it sent.
        db.execScript(QStringLiteral("ROLLBACK"));
        report.error = firstLoadStopped(QString::fromUtf8(shop));
        return std::nullopt;
    }
    if (to == entries.size() && entries[to - 1].seq < lastSeq) {
        // Numbers only grow and leave the outbox only once taken in: this outbox was replaced by
        // an older or a new one, and what it holds would be skipped as already sent.
        db.execScript(QStringLiteral("ROLLBACK"));
        report.error = QStringLiteral("the outbox ends at entry %1 but the server already took in %2 from shop %3")
                           .arg(entries[to - 1].seq)
                           .arg(lastSeq)
                           .arg(QString::fromUtf8(shop));
        return std::nullopt;
    }
    quint64 newLast = lastSeq;
    qint64 sent = 0, skipped = 0;
    for (size_t i = from; i < to; ++i) {
        const OutboxEntry &e = entries[i];
        if (e.seq <= lastSeq) {
            ++skipped;
            continue;
        }
        if (e.seq != newLast + 1) {
            db.execScript(QStringLiteral("ROLLBACK"));
            report.error = QStringLiteral("the outbox holds entry %1 but the server expects %2: entries are missing")
                               .arg(e.seq)
                               .arg(newLast + 1);
            return std::nullopt;
        }
        if (!applyEntry(db, shop, e))
            return fail();
        newLast = e.seq;
        ++sent;
    }
    if (!db.exec(QStringLiteral("UPDATE shops SET last_seq = $2, synced_at = now() WHERE shop_code = $1"),
                 {shop, QByteArray::number(newLast)})
             .ok() ||
        !db.execScript(QStringLiteral("COMMIT")))
        return fail();
    report.sent += sent;
    report.skipped += skipped;
    return newLast;
}

} // namespace

ShopProfile ReadShopProfile(const QString &folder)
{
    // The setting files are read from the current folder, as the program reads them.
    SettingTables settings;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder);
    LoadShopSettings(settings);
    LoadStaffList(settings);
    QDir::setCurrent(previous);
    return {AmountNumber(settings.Shop.TaxRate), settings.StaffList};
}

bool SendShopProfile(PgConnection &db, const QByteArray &shop, const ShopProfile &profile, QString *error)
{
    bool ok =
        db.execScript(QStringLiteral("BEGIN")) &&
        db.exec(QStringLiteral("INSERT INTO shops (shop_code) VALUES ($1) ON CONFLICT DO NOTHING"), {shop}).ok() &&
        db.exec(QStringLiteral("UPDATE shops SET tax_rate = $2 WHERE shop_code = $1"),
                {shop, QByteArray::number(profile.taxRate, 'g', 17)})
            .ok() &&
        db.exec(QStringLiteral("DELETE FROM staff WHERE shop_code = $1"), {shop}).ok();
    for (int i = 1; ok && i < profile.staffList.size(); ++i)
        ok = db.exec(QStringLiteral("INSERT INTO staff (shop_code, position, name) VALUES ($1, $2, $3)"),
                     {shop, QByteArray::number(i), RecordRows::Param(profile.staffList[i])})
                 .ok();
    ok = ok && db.execScript(QStringLiteral("COMMIT"));
    if (!ok) {
        *error = db.error();
        db.execScript(QStringLiteral("ROLLBACK"));
    }
    return ok;
}

SyncReport SendOutbox(const QString &folder, PgConnection &db, const QString &shopCode, const ShopProfile &profile,
                      const std::function<void(qint64, qint64)> &progress)
{
    SyncReport report;
    if (!SendShopProfile(db, RecordRows::Param(shopCode), profile, &report.error))
        return report;
    // Checked again under the shop's row lock by each transaction; here so that a stopped first
    // load is reported even with nothing to send.
    const PgResult loading = db.exec(QStringLiteral("SELECT initial_seq IS NOT NULL FROM shops WHERE shop_code = $1"),
                                     {RecordRows::Param(shopCode)});
    if (!loading.ok() || loading.rows() != 1 || loading.value(0, 0) == QLatin1String("t")) {
        report.error = loading.ok() ? firstLoadStopped(shopCode) : db.error();
        return report;
    }
    const std::optional<OutboxContents> outbox = readOutbox(folder, &report.error);
    if (!outbox)
        return report;
    report.tornBytes = outbox->tornBytes;
    const QByteArray shop = RecordRows::Param(shopCode);
    const std::vector<OutboxEntry> &entries = outbox->entries;
    const QString path = inFolder(folder, Outbox::kFileName);
    for (size_t from = 0; from < entries.size(); from += kEntriesPerTransaction) {
        const size_t to = std::min(entries.size(), from + kEntriesPerTransaction);
        const std::optional<quint64> confirmed = sendBatch(db, shop, entries, from, to, report);
        if (!confirmed)
            return report;
        // Cut off only what the server has confirmed; a stop before this just sends them again,
        // and the server skips them by their numbers.
        OutboxLock lock(folder);
        if (!lock.acquire() || !Outbox::Trim(path, *confirmed)) {
            report.error =
                QStringLiteral("the server took the entries in, but the outbox in %1 could not be trimmed").arg(folder);
            return report;
        }
        if (progress)
            progress(qint64(to), qint64(entries.size()));
    }
    report.ok = true;
    return report;
}
