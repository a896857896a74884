// The head office's side: a shop's first load (sync --initial) against psql's \copy of the same
// rows into tables of the same shape, and an order confirmed at the counter with and without the
// outbox. Starts its own PostgreSQL server (as the tests do) in a temporary folder.
//
//   bench_chain [--orders N]     (default 100,000 orders; the figure is for 1,000,000)
#include "benchpg.h"
#include "benchsupport.h"
#include "chain/chainschema.h"
#include "chain/initialload.h"
#include "chain/pgconnection.h"
#include "chain/recordrows.h"
#include "store/outbox.h"
#include "store/recordstore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace
{

bool makeShop(const QString &dir, int customers, int orders)
{
    return QProcess::execute(QStringLiteral(SORANOWA_ADMIN_PATH),
                             {QStringLiteral("sample-data"), dir, QStringLiteral("--customers"),
                              QString::number(customers), QStringLiteral("--orders"), QString::number(orders),
                              QStringLiteral("--days"), QStringLiteral("365"), QStringLiteral("--force")}) == 0;
}

// The rows a first load sends, as COPY text files for psql.
bool writeCopyFiles(const QString &data, const QString &out)
{
    QFile customers(data + QStringLiteral("/Customer.snw")), sales(data + QStringLiteral("/Sales.snw"));
    if (!customers.open(QIODevice::ReadOnly) || !sales.open(QIODevice::ReadOnly))
        return false;
    QByteArray c, s, l;
    const QByteArray cb = customers.readAll(), sb = sales.readAll();
    for (qsizetype i = 0; i + kCustomerRecordLength <= cb.size(); i += kCustomerRecordLength)
        RecordRows::AppendCustomerCopyRow(c, "BASE", cb.constData() + i, i / kCustomerRecordLength + 1);
    for (qsizetype i = 0; i + kSalesRecordLength <= sb.size(); i += kSalesRecordLength)
        RecordRows::AppendSaleCopyRows(s, l, "BASE", sb.constData() + i, i / kSalesRecordLength + 1);
    for (auto [name, bytes] : {std::pair{"customers.copy", &c}, {"sales.copy", &s}, {"lines.copy", &l}}) {
        QFile f(out + QLatin1Char('/') + QLatin1String(name));
        if (!f.open(QIODevice::WriteOnly) || f.write(*bytes) != bytes->size())
            return false;
    }
    return true;
}

// An order as the order window stores it: the sale and its customer's points in one group.
void confirmOrders(RecordStore &r, int count, int &next)
{
    for (int i = 0; i < count; ++i, ++next) {
        SalesRecord s;
        s.OrderDate = QStringLiteral("20991231");
        s.OrderNo = qint16(next % 30000 + 1);
        s.CustomerId = r.CustomerIndex[1].CustomerId;
        s.ItemName[1] = QStringLiteral("ラーメン");
        s.ItemQty[1] = 1;
        s.ItemPrice[1] = YenToCurrency(650);
        const RecordStore::Group group(r);
        r.AddSale(s);
        CustomerRecord c = *r.ReadCustomer(1);
        c.Points += 1;
        r.UpdateCustomer(1, c);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int orders = OrdersArgument(args, 100000);
    constexpr int kRuns = 5;

    TestPgServer server;
    PgConnection db;
    if (!StartBenchServer(server, db))
        return 1;
    QString error;
    QTemporaryDir work;
    const QString shop = work.path() + QStringLiteral("/shop");
    std::printf("making a shop of %d orders...\n", orders);
    if (!makeShop(shop, 20000, orders) || !writeCopyFiles(shop, work.path())) {
        std::fprintf(stderr, "cannot make the sample shop\n");
        return 1;
    }
    QFile::setPermissions(work.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                           QFileDevice::ReadOther | QFileDevice::ExeOther);
    db.execScript(QStringLiteral("INSERT INTO shops (shop_code) VALUES ('BASE');"
                                 "CREATE TABLE base_customers (LIKE customers INCLUDING ALL, record_no bigint);"
                                 "CREATE TABLE base_sales (LIKE sales INCLUDING ALL, record_no bigint);"
                                 "CREATE TABLE base_lines (LIKE sale_lines INCLUDING ALL, record_no bigint);"));

    // Side by side, run by run: the baseline, then a first load of the same files as a new shop.
    Timings copy, load;
    for (int run = 0; run < kRuns; ++run) {
        db.execScript(QStringLiteral("TRUNCATE base_customers, base_sales, base_lines; CHECKPOINT"));
        copy.ms.push_back(timeRuns(1, [&] {
                              server.query(QStringLiteral("\\copy base_customers (%1) FROM '%2/customers.copy'")
                                               .arg(QLatin1String(RecordRows::kCustomerCopyColumns), work.path()));
                              server.query(QStringLiteral("\\copy base_sales (%1) FROM '%2/sales.copy'")
                                               .arg(QLatin1String(RecordRows::kSaleCopyColumns), work.path()));
                              server.query(QStringLiteral("\\copy base_lines (%1) FROM '%2/lines.copy'")
                                               .arg(QLatin1String(RecordRows::kLineCopyColumns), work.path()));
                          }).ms.front());
        db.execScript(QStringLiteral("CHECKPOINT"));
        const QString code = QStringLiteral("RUN%1").arg(run);
        load.ms.push_back(timeRuns(1, [&] {
                              const InitialLoadReport r = SendWholeFiles(shop, db, code, {});
                              if (!r.ok)
                                  std::fprintf(stderr, "first load failed: %s\n", qPrintable(r.error));
                          }).ms.front());
    }
    std::printf("first load of %d orders (sync --initial)  %s  %.0f orders/s\n", orders, load.text().c_str(),
                orders / (load.median() / 1000));
    // Each run loads a new shop beside the earlier ones: the runs in order show what a fuller
    // database costs.
    std::printf("  the runs in order (ms):");
    for (double ms : load.ms)
        std::printf(" %.0f", ms);
    std::printf("\n");
    std::printf("psql \\copy of the same rows               %s  %.0f orders/s\n", copy.text().c_str(),
                orders / (copy.median() / 1000));
    std::printf("first load / \\copy                        %s\n", ratioText(load, copy).c_str());

    // The counter: 200 orders confirmed in a shop without an outbox and in one of a chain.
    const QString single = work.path() + QStringLiteral("/single"), chain = work.path() + QStringLiteral("/chain");
    if (!makeShop(single, 1000, 5000) || !makeShop(chain, 1000, 5000) ||
        !Outbox::Create(chain + QLatin1Char('/') + Outbox::kFileName)) {
        std::fprintf(stderr, "cannot make the counter shops\n");
        return 1;
    }
    RecordStore plain(single), withOutbox(chain);
    plain.OpenRecordFiles();
    plain.BuildIndexes();
    withOutbox.OpenRecordFiles();
    withOutbox.BuildIndexes();
    constexpr int kOrders = 200;
    int nextPlain = 0, nextChain = 0;
    Timings without, with;
    for (int run = 0; run < kRuns; ++run) {
        without.ms.push_back(timeRuns(1, [&] { confirmOrders(plain, kOrders, nextPlain); }).ms.front() / kOrders);
        with.ms.push_back(timeRuns(1, [&] { confirmOrders(withOutbox, kOrders, nextChain); }).ms.front() / kOrders);
    }
    std::printf("an order confirmed, no outbox        %s per order\n", without.text().c_str());
    std::printf("an order confirmed, with the outbox  %s per order\n", with.text().c_str());
    std::printf("with / without                       %s  (%.3f ms more)\n", ratioText(with, without).c_str(),
                with.median() - without.median());
    return 0;
}
