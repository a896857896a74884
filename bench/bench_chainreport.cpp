// The head office's report over three shops of 1,000,000 orders each in one year: `chain report`'s
// queries for every shop and for one shop, against the same figures worked out from every order
// through the views (as the schema's first version did), on the same rows in the same run. The rows
// are made on the server itself (generate_series), in a schema of the first version that is then
// upgraded, so the upgrade's pass over the orders is measured too.
//
//   bench_chainreport [--orders N]     (orders per shop; default 1,000,000)
#include "benchpg.h"
#include "benchsupport.h"
#include "chain/chainreport.h"
#include "chain/chainschema.h"
#include "chain/pgconnection.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

namespace
{

constexpr int kShops = 3;
constexpr int kPerDay = 2740; // a year of 1,000,000 orders

// One shop's staff, customers (every tenth take-out), orders over one year and three lines each.
QString shopRows(const QString &shop, int orders)
{
    return QStringLiteral(R"SQL(
INSERT INTO shops (shop_code, tax_rate) VALUES ('%1', 10);
INSERT INTO staff VALUES ('%1', 1, '山田'), ('%1', 2, '佐藤'), ('%1', 3, '鈴木');
INSERT INTO customers (shop_code, customer_id, tel, name_kana, zip, city, banchi, building, points, use_count,
    motive, remarks, dm_flag, raw)
SELECT '%1', g, CASE WHEN g % 10 = 0 THEN '000' ELSE '03' || lpad(g::text, 8, '0') END, 'ﾔﾏﾀﾞ', '', '', '', '', 0,
    0, 0, '', 0, '\x00' FROM generate_series(1, 20000) g;
INSERT INTO sales (shop_code, order_date, order_no, customer_id, order_time, order_staff, deliver_to,
    point_discount, service_discount, designated_time, depart_time, delivery_staff, done_time, collect_time,
    collect_staff, status, lines_yen, lines_qty, slots_yen, time_text, done_key, file_order, raw)
SELECT '%1', to_char(date '2025-01-01' + g / %3, 'YYYYMMDD'), g % %3 + 1, g % 20011 + 1, 0, '', '',
    CASE WHEN g % 7 = 0 THEN -100 ELSE 0 END, 0, 0, 0, (ARRAY['', '山田', '佐藤', '鈴木', '田中'])[g % 5 + 1], 0, 0, '',
    CASE WHEN g % 50 = 0 THEN -1 ELSE 0 END, 2400, 4, 2400,
    to_char(date '2025-01-01' + g / %3, 'YYYY/MM/DD') || ' ' || lpad((11 + g % 10)::text, 2, '0') || ':00',
    CASE WHEN g % 40 = 0 THEN '350000' ELSE lpad((11 + g % 10)::text, 2, '0') || '3000' END, g + 1, '\x00'
FROM generate_series(0, %2 - 1) g;
INSERT INTO sale_lines SELECT shop_code, order_date, order_no, l, '品' || ((order_no * 7 + l) % 40), 1 + l % 2,
    400 + 100 * ((order_no + l) % 5), '' FROM sales, generate_series(1, 3) l WHERE shop_code = '%1';
ANALYZE;
)SQL")
        .arg(shop)
        .arg(orders)
        .arg(kPerDay);
}

// The same figures from every order through the views.
void fromEveryOrder(PgConnection &db, const QString &shop)
{
    const QString where = QStringLiteral("order_date COLLATE \"C\" BETWEEN '20250101' AND '20251231'") +
                          (shop.isEmpty() ? QString() : QStringLiteral(" AND shop_code = '%1'").arg(shop));
    db.exec(QStringLiteral("SELECT sum(take_out_count), sum(delivery_count), sum(take_out_qty), sum(delivery_qty), "
                           "sum(take_out_sales), sum(delivery_sales), sum(take_out_tax), sum(delivery_tax), "
                           "sum(discount_count), sum(discount_total) FROM daily_totals WHERE ") +
            where);
    db.exec(
        QStringLiteral("WITH l AS (SELECT l.item_name, l.qty, l.price_yen, row_number() OVER (ORDER BY o.time_text "
                       "COLLATE \"C\", o.shop_code COLLATE \"C\", o.file_order, l.line_no) AS occ FROM sale_lines l "
                       "JOIN order_amounts o USING (shop_code, order_date, order_no) WHERE o.") +
        where +
        QStringLiteral(") SELECT item_name, sum(qty), (array_agg(price_yen ORDER BY occ))[1], "
                       "sum(qty * price_yen) FROM l GROUP BY item_name ORDER BY min(occ)"));
    db.exec(QStringLiteral("SELECT shop_code, staff_position, sum(orders), sum(with_tax), sum(discount) FROM "
                           "daily_staff WHERE ") +
            where + QStringLiteral(" GROUP BY 1, 2"));
}

void report(PgConnection &db, const QString &shop)
{
    QString error;
    const ChainPeriod period{QStringLiteral("20250101"), QStringLiteral("20251231"), shop};
    if (!QueryChainTotals(db, period, &error) || !QueryStaffCollections(db, period, &error))
        std::fprintf(stderr, "report failed: %s\n", qPrintable(error));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int orders = OrdersArgument(args, 1000000);
    constexpr int kRuns = 5;

    TestPgServer server;
    PgConnection db;
    if (!StartBenchServer(server, db, 1))
        return 1;
    QString error;
    std::printf("making %d shops of %d orders...\n", kShops, orders);
    for (int s = 1; s <= kShops; ++s) {
        if (!db.execScript(shopRows(QStringLiteral("SHOP%1").arg(s), orders))) {
            std::fprintf(stderr, "cannot make the rows: %s\n", qPrintable(db.error()));
            return 1;
        }
    }
    QElapsedTimer upgrade;
    upgrade.start();
    if (!ChainSchema::Upgrade(db, &error)) {
        std::fprintf(stderr, "upgrade: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("chain upgrade (per-day summaries of %d orders)  %.1f s\n", kShops * orders,
                upgrade.nsecsElapsed() / 1e9);
    db.execScript(QStringLiteral("ANALYZE"));

    for (const QString &shop : {QString(), QStringLiteral("SHOP2")}) {
        Timings every, summaries;
        // The pass over every order takes minutes at this size: it runs once as the baseline.
        every = timeRuns(1, [&] { fromEveryOrder(db, shop); });
        summaries = timeRuns(kRuns, [&] { report(db, shop); });
        const char *what = shop.isEmpty() ? "every shop" : "one shop  ";
        std::printf("chain report, %s, one year    %s\n", what, summaries.text().c_str());
        std::printf("the same from every order, %s  %s\n", what, every.text().c_str());
        std::printf("report / from every order            %.4f\n", summaries.median() / every.median());
    }
    return 0;
}
