#pragma once
// The head office's server for the chain benchmarks: started as the tests start theirs, with the
// schema made at the version the benchmark asks for.
#include "../tests/chain/pgserver.h"
#include "chain/chainschema.h"
#include "chain/pgconnection.h"

#include <QStringList>

#include <cstdio>

// The number after `--orders`, or `fallback`.
inline int OrdersArgument(const QStringList &args, int fallback)
{
    const int at = int(args.indexOf(QStringLiteral("--orders")));
    return at > 0 && at + 1 < args.size() ? args.at(at + 1).toInt() : fallback;
}

// The server set as the README advises a head office that takes in first loads of whole shops:
// shared buffers of about a sixth of this machine's memory, and checkpoints far enough apart that
// a load of a million orders is not cut by them (the defaults are 128 MB and 1 GB of WAL).
inline const QString kHeadOfficeSettings =
    QStringLiteral("-c shared_buffers=4GB -c max_wal_size=16GB -c checkpoint_timeout=30min");

// Starts `server` and opens `db` on it with the schema at `version`; says why not.
inline bool StartBenchServer(TestPgServer &server, PgConnection &db, int version = ChainSchema::kVersion)
{
    server.setSettings(kHeadOfficeSettings);
    std::printf("server settings: %s\n", qPrintable(kHeadOfficeSettings));
    if (!server.start()) {
        std::fprintf(stderr, "no PostgreSQL server: %s\n", qPrintable(server.error()));
        return false;
    }
    QString error;
    if (!db.open(server.url()) || !ChainSchema::Init(db, &error, version)) {
        std::fprintf(stderr, "schema: %s %s\n", qPrintable(db.error()), qPrintable(error));
        return false;
    }
    return true;
}
