/*
 * Reads the head office's period figures from the per-day summary tables. One query sums
 * day_totals into the counts and amounts of SalesTotals, and another sums day_items per item. The
 * staff collection is built shop by shop from day_staff and the staff table. Every query shares
 * the kPeriod filter, with its three parameters in the order periodParams gives them, and any
 * failure leaves the connection's message in *error and returns nothing.
 */
#include "chain/chainreport.h"

#include "chain/pgconnection.h"
#include "chain/recordrows.h"
#include "store/money.h"

namespace
{

// Days compare as text in the C collation, as the shop compares them.
const char *const kPeriod = "order_date COLLATE \"C\" BETWEEN $1 AND $2 AND ($3 = '' OR shop_code = $3)";

// The order must match $1, $2 and $3 of kPeriod: first day, last day, shop code. An empty shop
// makes the shop condition true for every row.
std::vector<QByteArray> periodParams(const ChainPeriod &p)
{
    return {RecordRows::Param(p.from), RecordRows::Param(p.to), RecordRows::Param(p.shop)};
}

// toLongLong gives 0 for text it cannot read as a number.
qint64 at(const PgResult &r, int row, int column)
{
    return r.value(row, column).toLongLong();
}

} // namespace

std::optional<SalesTotals> QueryChainTotals(PgConnection &db, const ChainPeriod &period, QString *error)
{
    const PgResult sums =
        db.exec(QStringLiteral(
                    "SELECT coalesce(sum(take_out_count), 0), coalesce(sum(delivery_count), 0), "
                    "coalesce(sum(take_out_qty), 0), coalesce(sum(delivery_qty), 0), coalesce(sum(take_out_sales), 0), "
                    "coalesce(sum(delivery_sales), 0), coalesce(sum(take_out_tax), 0), coalesce(sum(delivery_tax), 0), "
                    "coalesce(sum(discount_count), 0), coalesce(sum(discount_total), 0) FROM day_totals WHERE ") +
                    QLatin1String(kPeriod),
                periodParams(period));
    // Items in the order they first appear in the sales list (by order time, then file order),
    // each with that first line's unit price: the earliest of the days' first lines.
    const PgResult items = db.exec(
        QStringLiteral("WITH d AS (SELECT * FROM day_items WHERE ") + QLatin1String(kPeriod) +
            QStringLiteral("), f AS (SELECT DISTINCT ON (item_name) item_name, first_price, first_time, shop_code, "
                           "first_file_order, first_line_no FROM d ORDER BY item_name, first_time COLLATE \"C\", "
                           "shop_code COLLATE \"C\", first_file_order, first_line_no) "
                           "SELECT item_name, s.qty, f.first_price, s.amount FROM (SELECT item_name, sum(qty) AS qty, "
                           "sum(amount) AS amount FROM d GROUP BY item_name) s JOIN f USING (item_name) "
                           "ORDER BY f.first_time COLLATE \"C\", f.shop_code COLLATE \"C\", f.first_file_order, "
                           "f.first_line_no"),
        periodParams(period));
    // Both queries run before either is checked. An aggregate without GROUP BY always yields one
    // row, and coalesce turns an empty period's sums into 0, so any other row count is a failure.
    if (!sums.ok() || sums.rows() != 1 || !items.ok()) {
        *error = db.error();
        return std::nullopt;
    }
    SalesTotals t;
    t.TakeOutCount = at(sums, 0, 0);
    t.DeliveryCount = at(sums, 0, 1);
    t.TakeOutQty = at(sums, 0, 2);
    t.DeliveryQty = at(sums, 0, 3);
    t.TakeOutSales = ClampYen(at(sums, 0, 4));
    t.DeliverySales = ClampYen(at(sums, 0, 5));
    t.TakeOutTax = ClampYen(at(sums, 0, 6));
    t.DeliveryTax = ClampYen(at(sums, 0, 7));
    t.DiscountCount = at(sums, 0, 8);
    t.DiscountTotal = at(sums, 0, 9);
    // Rows arrive in order of each item's first appearance, and that is the order
    // ExchangeSortByAmount receives.
    for (int row = 0; row < items.rows(); ++row)
        t.Items.push_back({items.value(row, 0), at(items, row, 1), at(items, row, 2), ClampYen(at(items, row, 3))});
    ExchangeSortByAmount(t.Items);
    return t;
}

std::optional<std::vector<ShopStaffCollection>> QueryStaffCollections(PgConnection &db, const ChainPeriod &period,
                                                                      QString *error)
{
    // Every matching row of shops gets an entry, in C-collation order of code, whether or not it
    // has orders in the period.
    const PgResult shops = db.exec(
        QStringLiteral("SELECT shop_code FROM shops WHERE $1 = '' OR shop_code = $1 ORDER BY shop_code COLLATE \"C\""),
        {RecordRows::Param(period.shop)});
    if (!shops.ok()) {
        *error = db.error();
        return std::nullopt;
    }
    std::vector<ShopStaffCollection> out;
    for (int s = 0; s < shops.rows(); ++s) {
        // The period is narrowed to this one shop, so that $3 of kPeriod and of the staff join
        // both name it.
        ChainPeriod one = period;
        one.shop = shops.value(s, 0);
        const PgResult staff = db.exec(QStringLiteral("SELECT name FROM staff WHERE shop_code = $1 ORDER BY position"),
                                       {RecordRows::Param(one.shop)});
        // Each delivering staff member's name placed in the shop's staff list as it is now.
        const PgResult sums = db.exec(
            QStringLiteral("SELECT coalesce(p.position, 0), sum(orders), sum(with_tax), sum(discount) FROM day_staff "
                           "LEFT JOIN (SELECT name, min(position) AS position FROM staff WHERE shop_code = $3 GROUP BY "
                           "name) p ON delivery_staff <> '' AND p.name = delivery_staff WHERE ") +
                QLatin1String(kPeriod) + QStringLiteral(" GROUP BY 1"),
            periodParams(one));
        if (!staff.ok() || !sums.ok()) {
            *error = db.error();
            return std::nullopt;
        }
        StaffCollection c;
        // Index 0 collects orders whose delivering name is empty or not on the list: the LEFT JOIN
        // gives them no position and coalesce makes it 0.
        c.Staff.push_back({QStringLiteral("未記入")});
        for (int row = 0; row < staff.rows(); ++row)
            c.Staff.push_back({staff.value(row, 0)});
        // GROUP BY 1 merges every name that shares a position. Position p adds to Staff[p], the
        // p-th name read after the placeholder: with names at positions 1 and 2, a row of position
        // 2 lands on the second name. Positions beyond the list are skipped and reach neither a
        // staff member nor the total.
        for (int row = 0; row < sums.rows(); ++row) {
            const int position = int(at(sums, row, 0));
            if (position < 0 || size_t(position) >= c.Staff.size())
                continue;
            // Each kept row adds to its staff member and to the shop's total alike. The money goes
            // through SaturatingAdd, while the order count is added directly.
            for (StaffTotal *t : {&c.Staff[size_t(position)], &c.Total}) {
                t->Count += at(sums, row, 1);
                t->WithTax = SaturatingAdd(t->WithTax, at(sums, row, 2));
                t->Discount = SaturatingAdd(t->Discount, at(sums, row, 3));
            }
        }
        out.push_back({one.shop, std::move(c)});
    }
    return out;
}
