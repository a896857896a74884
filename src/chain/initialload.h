#pragma once
// A shop's first load: its whole customer and sales files sent to the head office with COPY, in
// chunks that each commit with the position reached, so a stopped load goes on where it stopped.
// The load notes the outbox's last entry when it starts: entries up to there are already in the
// files it sends and are skipped afterwards; later ones are sent by the next sync as usual (a
// record read after it changed is simply written again with the same bytes).
#include "chain/outboxsender.h"

#include <QString>

#include <functional>

class PgConnection;

struct InitialLoadReport {
    bool ok = false;
    bool resumed = false; // a stopped load was taken up again
    qint64 customers = 0; // customer records sent in this run
    qint64 sales = 0;     // sales records sent in this run
    QString error;
};

// `progress` gets (records done, records in both files).
InitialLoadReport SendWholeFiles(const QString &folder, PgConnection &db, const QString &shopCode,
                                 const ShopProfile &profile,
                                 const std::function<void(qint64 done, qint64 total)> &progress = {});
