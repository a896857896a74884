#pragma once
// Sends a shop's outbox to the head office: entries in order, a few hundred to a transaction that
// also moves the shop's last taken-in number, so an entry is taken in once however often a cut
// line, a server restart or a stop makes the sender start again. Entries are cut off the outbox
// only after the server confirmed the transaction that took them in.
#include <QString>
#include <QStringList>

#include <functional>

class PgConnection;

struct SyncReport {
    bool ok = false;
    qint64 sent = 0;      // entries taken in by the server in this run
    qint64 skipped = 0;   // entries the server already had (a run stopped after its commit)
    qint64 tornBytes = 0; // damaged bytes after the outbox's last whole entry, left unsent
    QString error;        // why the run stopped, when it did
};

// What the head office's totals need of the shop's settings.
struct ShopProfile {
    double taxRate = 0;    // per cent
    QStringList staffList; // 1-based as the shop keeps it (element 0 unused)
};
// The data folder's profile, read from its setting files.
ShopProfile ReadShopProfile(const QString &folder);
// Puts the shop's row and profile on the server (in one transaction).
bool SendShopProfile(PgConnection &db, const QByteArray &shop, const ShopProfile &profile, QString *error);

// `folder` is the data folder, `shopCode` the shop's code at the head office.
SyncReport SendOutbox(const QString &folder, PgConnection &db, const QString &shopCode, const ShopProfile &profile,
                      const std::function<void(qint64 done, qint64 total)> &progress = {});
