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

// Starts `server` and opens `db` on it with the schema at `version`; says why not.
inline bool StartBenchServer(TestPgServer &server, PgConnection &db, int version = ChainSchema::kVersion)
{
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
