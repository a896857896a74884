/*
 * Runs each chain job as a plain function over the job's shared connection: a connection test, a
 * send of the outbox, or a join made of the initial file load followed by the outbox. Every return
 * path goes through withOutbox, so each outcome reports whether the folder has an outbox, how many
 * entries wait in it, and whether a failure came from a cancel.
 */
#include "chain/chainjobs.h"

#include "chain/initialload.h"
#include "chain/pgconnection.h"
#include "store/outbox.h"

#include <QDir>
#include <QFile>

namespace
{

QString outboxPath(const QString &folder)
{
    return QDir(folder).filePath(Outbox::kFileName);
}

// The outbox's state after a job, whatever became of the job itself.
ChainOutcome &withOutbox(ChainOutcome &out, const ChainJob &job)
{
    const QString &folder = job.folder;
    // Only a failed job can count as cancelled; a job that succeeded reports false even if a
    // cancel came in.
    out.cancelled = !out.ok && job.db->cancelled();
    out.joined = QFile::exists(outboxPath(folder));
    // The entry count is read only when an outbox exists; otherwise `waiting` is -1.
    out.waiting = out.joined ? ChainJobs::WaitingEntries(folder) : -1;
    return out;
}

} // namespace

namespace ChainJobs
{

ChainOutcome TestConnection(const ChainJob &job)
{
    ChainOutcome out;
    PgConnection &db = *job.db;
    // A server without the chain's tables would take the login and fail every send.
    out.ok = db.open(job.conninfo) && db.exec(QStringLiteral("SELECT 1 FROM shops LIMIT 1")).ok();
    if (!out.ok)
        out.error = db.error();
    return withOutbox(out, job);
}

ChainOutcome Send(const ChainJob &job)
{
    ChainOutcome out;
    if (!QFile::exists(outboxPath(job.folder))) {
        out.ok = true; // nothing is sent before the shop joins
        return withOutbox(out, job);
    }
    PgConnection &db = *job.db;
    if (!db.open(job.conninfo)) {
        out.error = db.error();
        return withOutbox(out, job);
    }
    // Connection errors and send errors both end up in `out.error`.
    const SyncReport report = SendOutbox(job.folder, db, job.shopCode, job.profile);
    out.ok = report.ok;
    out.sent = report.sent;
    out.error = report.error;
    return withOutbox(out, job);
}

ChainOutcome Join(const ChainJob &job, const std::function<void(qint64, qint64)> &progress)
{
    ChainOutcome out;
    PgConnection &db = *job.db;
    if (!db.open(job.conninfo)) {
        out.error = db.error();
        return withOutbox(out, job);
    }
    const InitialLoadReport load = SendWholeFiles(job.folder, db, job.shopCode, job.profile, progress);
    out.customers = load.customers;
    out.sales = load.sales;
    out.resumed = load.resumed;
    // After a failed load the outbox is not sent; the load counts and `resumed` are still
    // reported.
    if (!load.ok) {
        out.error = load.error;
        return withOutbox(out, job);
    }
    // What the counter wrote while the files were on their way.
    const SyncReport report = SendOutbox(job.folder, db, job.shopCode, job.profile);
    out.ok = report.ok;
    out.sent = report.sent;
    out.error = report.error;
    return withOutbox(out, job);
}

qint64 WaitingEntries(const QString &folder)
{
    // The count is read while the outbox lock is held; a lock that cannot be taken gives -1.
    OutboxLock lock(folder);
    if (!lock.acquire() || !QFile::exists(outboxPath(folder)))
        return -1;
    const OutboxContents contents = Outbox::Read(outboxPath(folder));
    // An outbox that exists but cannot be read also gives -1.
    return contents.readable ? qint64(contents.entries.size()) : -1;
}

} // namespace ChainJobs
