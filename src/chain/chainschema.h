#pragma once
// The head office's database: made by `soranowa-admin chain init`, brought up to date by
// `chain upgrade`. Every table's key starts with the shop's code, so ten shops share one
// database; orders are found by day through an index on (order_date, shop_code), and the reports
// read per-day summaries that the server keeps up to date itself (from version 2; a first load
// works its shop's out once at its end, from version 3).
#include <QString>

class PgConnection;

namespace ChainSchema
{
constexpr int kVersion = 4;
// The version the server holds; 0 when it has no schema yet, -1 when it cannot be read.
int ServerVersion(PgConnection &db);
// Makes the schema on an empty database (false when one is already there, with `error` saying so),
// or brings an older one up to kVersion. Each step runs in one transaction. `version` makes the
// schema of an older program instead (to try an upgrade on).
bool Init(PgConnection &db, QString *error, int version = kVersion);
bool Upgrade(PgConnection &db, QString *error);
} // namespace ChainSchema
