#pragma once
// What the program's sender does on its worker thread, each a plain function of a connection
// string and the data folder: a connection test, a send of the outbox, and a shop's joining (the
// first load, then the outbox). None of them touches the preferences or a window.
#include "chain/outboxsender.h"

#include <QString>

#include <functional>
#include <memory>

class PgConnection;

struct ChainOutcome {
    bool ok = false;
    bool joined = false;  // the data folder has an outbox (after the job)
    qint64 waiting = -1;  // entries left in the outbox; -1 when it could not be read
    qint64 sent = 0;      // outbox entries the server took in
    qint64 customers = 0; // records of a first load sent in this run
    qint64 sales = 0;
    bool resumed = false;   // a stopped first load was taken up again
    bool cancelled = false; // stopped on request (PgConnection::cancel)
    QString error;          // libpq's or the sender's words
};

struct ChainJob {
    QString conninfo;
    QString folder;
    QString shopCode;
    ShopProfile profile;
    // The job's connection, so that another thread can cancel what it runs.
    std::shared_ptr<PgConnection> db;
};

namespace ChainJobs
{
// Connects and checks that the head office's tables are there.
ChainOutcome TestConnection(const ChainJob &job);
// Sends the outbox; a folder without one (the shop has not joined) is left alone, unconnected.
ChainOutcome Send(const ChainJob &job);
// The first load (resumed where a stopped one ended), then the outbox. `progress` gets (records
// done, records in both files).
ChainOutcome Join(const ChainJob &job, const std::function<void(qint64, qint64)> &progress);
// The entries waiting in the folder's outbox; -1 when there is none or it cannot be read.
qint64 WaitingEntries(const QString &folder);
} // namespace ChainJobs
