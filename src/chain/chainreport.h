#pragma once
// The head office's totals, worked out by the server from the views of the chain schema: the six
// totals rows and the per-item table of one shop (the same figures as that shop's totals window
// for the period) or of every shop together, and each shop's staff collection.
#include "sales/salestotals.h"

#include <QString>

#include <optional>
#include <vector>

class PgConnection;

struct ChainPeriod {
    QString from, to; // yyyymmdd, both included
    QString shop;     // "": every shop
};

std::optional<SalesTotals> QueryChainTotals(PgConnection &db, const ChainPeriod &period, QString *error);

struct ShopStaffCollection {
    QString shop;
    StaffCollection collection;
};
// One per shop with orders in the period (or the one shop asked for), by shop code.
std::optional<std::vector<ShopStaffCollection>> QueryStaffCollections(PgConnection &db, const ChainPeriod &period,
                                                                      QString *error);
