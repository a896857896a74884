// Shops send their outboxes to a real PostgreSQL server started for the tests: what arrives is
// each shop's records and totals to the yen, after stops of the server, of the sender, and with a
// damaged outbox tail.
#include "../admin/adminsupport.h"
#include "app/chainwiring.h"
#include "backup/passwordstore.h"
#include "chain/chainpassword.h"
#include "chain/chainreport.h"
#include "chain/chainservice.h"
#include "chain/ui/chainpage.h"
#include "chain/chainschema.h"
#include "chain/pgconnection.h"
#include "chainshop.h"
#include "mock/testprompt.h"
#include "pgserver.h"
#include "sales/salessearch.h"
#include "store/appdata.h"
#include "store/prefs.h"
#include "store/outbox.h"
#include "store/settingfiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSet>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QTemporaryDir>
#include <QThread>

#include <libpq-fe.h>

#include <map>
#include <random>
#include <set>

using ::testing::HasSubstr;

namespace
{

// One PostgreSQL server serves the whole suite and is set up once with chain init. If it cannot
// start or init fails, skipReason is set and every test of the fixture is skipped in SetUp instead
// of failing.
class ChainSyncTest : public ::testing::Test
{
  protected:
    static void SetUpTestSuite()
    {
        // Created even when start fails, so TearDownTestSuite can always delete it.
        server = new TestPgServer;
        if (!server->start()) {
            skipReason = server->error();
            return;
        }
        const AdminRun init =
            RunAdmin({QStringLiteral("chain"), QStringLiteral("init"), QStringLiteral("--server"), server->url()});
        if (init.exitCode != 0)
            skipReason = QStringLiteral("chain init failed: ") + init.err;
    }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }
    void SetUp() override
    {
        if (!skipReason.isEmpty())
            GTEST_SKIP() << skipReason.toStdString();
    }

    // Each call runs the admin tool's sync for the shop's folder as a separate process, so outbox
    // and server state carry over between calls only through files and the database.
    static AdminRun sync(ChainShop &shop, const QString &code)
    {
        return RunAdmin({QStringLiteral("sync"), shop.folder(), QStringLiteral("--server"), server->url(),
                         QStringLiteral("--shop"), code});
    }
    static QString outboxPath(ChainShop &shop) { return shop.folder() + QLatin1Char('/') + Outbox::kFileName; }

    // The server's figures for a shop, in the shape of ChainShop::Sums.
    static QString serverSums(const QString &code)
    {
        // Counts the shop's live orders (status >= 0) and sums their lines by whether the order's
        // customer is a live one with telephone '000'. The LEFT JOIN leaves take_out NULL for a
        // missing or deleted customer, and IS NOT TRUE counts those as delivery. The result is
        // "orders takeOut delivery qty", the same shape localSums prints, so one string comparison
        // shows both sides on failure.
        return server->query(
            QStringLiteral(
                "WITH o AS (SELECT s.order_date, s.order_no, c.tel = '000' AS take_out FROM sales s LEFT JOIN "
                "customers c "
                "ON c.shop_code = s.shop_code AND c.customer_id = s.customer_id AND NOT c.deleted "
                "WHERE s.shop_code = '%1' AND s.status >= 0) "
                "SELECT (SELECT count(*) FROM o) || ' ' || coalesce(sum(l.qty * l.price_yen) FILTER (WHERE "
                "o.take_out), 0) "
                "|| ' ' || coalesce(sum(l.qty * l.price_yen) FILTER (WHERE o.take_out IS NOT TRUE), 0) || ' ' || "
                "coalesce(sum(l.qty), 0) FROM o JOIN sale_lines l ON l.shop_code = '%1' AND l.order_date = "
                "o.order_date "
                "AND l.order_no = o.order_no")
                .arg(code));
    }
    static QString localSums(ChainShop &shop)
    {
        const ChainShop::Sums s = shop.sums();
        return QStringLiteral("%1 %2 %3 %4").arg(s.orders).arg(s.takeOutSales).arg(s.deliverySales).arg(s.qty);
    }
    // Every live order on the server is the shop's record of that order, byte for byte, none is
    // missing or there twice, and the live customers are the shop's. (A cancelled order's number
    // may be given again, so deleted records are not compared one by one.)
    static void expectSameRecords(ChainShop &shop, const QString &code)
    {
        // Cuts the sales file into fixed-length records and keeps the hex of each live one. The
        // server's raw column is hex-encoded the same way, so the comparison is byte for byte.
        const QByteArray sales = ReadBytes(shop.folder() + QStringLiteral("/Sales.snw"));
        QStringList expected;
        for (qsizetype at = 0; at + kSalesRecordLength <= sales.size(); at += kSalesRecordLength) {
            const SalesRecord s = SalesRecord::fromBytes(sales.constData() + at);
            if (s.Status >= 0)
                expected << QString::fromLatin1(sales.mid(at, kSalesRecordLength).toHex());
        }
        const QStringList onServer =
            server
                ->query(QStringLiteral("SELECT encode(raw, 'hex') FROM sales WHERE shop_code = '%1' AND status >= 0")
                            .arg(code))
                .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Sets drop duplicates, so the size check on the next line is what catches an order that
        // arrived twice.
        const QSet<QString> want(expected.begin(), expected.end()), have(onServer.begin(), onServer.end());
        EXPECT_EQ(onServer.size(), expected.size()) << "live orders on the server and in the shop";
        EXPECT_EQ(QSet<QString>(want).subtract(have).size(), 0) << "orders missing on the server";
        EXPECT_EQ(QSet<QString>(have).subtract(want).size(), 0) << "orders on the server the shop does not hold";
        // Customers are compared only by count of live ones against CustomerCount.
        EXPECT_EQ(
            server->query(
                QStringLiteral("SELECT count(*) FROM customers WHERE shop_code = '%1' AND NOT deleted").arg(code)),
            QString::number(shop.records().CustomerCount()));
    }
    // The highest outbox sequence number the server has taken for the shop; the tests compare it
    // with the outbox's own numbering.
    static QString lastSeq(const QString &code)
    {
        return server->query(QStringLiteral("SELECT last_seq FROM shops WHERE shop_code = '%1'").arg(code));
    }

    // Static so it outlives each test; every test shares its databases, which is why shop codes
    // and order days differ between tests.
    static inline TestPgServer *server = nullptr;
    static inline QString skipReason;
    TestPrompt prompt;
};

} // namespace

TEST_F(ChainSyncTest, TwoShopsSendTheirDaysAndTheServerHoldsEachShopsRecordsAndTotalsToTheYen)
{
    ChainShop east(1), west(2);
    east.addCustomers(20);
    west.addCustomers(12);
    east.workADay(QStringLiteral("20100401"), 60);
    west.workADay(QStringLiteral("20100401"), 45);

    const AdminRun first = sync(east, QStringLiteral("EAST"));
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    ASSERT_EQ(sync(west, QStringLiteral("WEST")).exitCode, 0);
    // The first sync must confirm and then trim everything it sent.
    EXPECT_TRUE(Outbox::Read(outboxPath(east)).entries.empty()) << "confirmed entries are cut off";

    // A second day, sent again: only the new entries travel.
    east.workADay(QStringLiteral("20100402"), 30);
    // Counted before the sync, because a successful sync trims the entries it sent.
    const quint64 pending = Outbox::Read(outboxPath(east)).entries.size();
    const AdminRun second = sync(east, QStringLiteral("EAST"));
    ASSERT_EQ(second.exitCode, 0) << second.err.toStdString();
    EXPECT_EQ(second.out.trimmed(), QStringLiteral("sent %1, already on the server 0").arg(pending));
    // WEST did nothing since its first sync, so it sends nothing.
    ASSERT_EQ(sync(west, QStringLiteral("WEST")).out.trimmed(), QStringLiteral("sent 0, already on the server 0"));

    EXPECT_EQ(serverSums(QStringLiteral("EAST")), localSums(east));
    EXPECT_EQ(serverSums(QStringLiteral("WEST")), localSums(west));
    expectSameRecords(east, QStringLiteral("EAST"));
    expectSameRecords(west, QStringLiteral("WEST"));
    // The server's last sequence equals the last number the outbox handed out, which is one below
    // the next it would give.
    EXPECT_EQ(lastSeq(QStringLiteral("EAST")), QString::number(Outbox::Read(outboxPath(east)).nextSeq() - 1));
}

TEST_F(ChainSyncTest, WithTheServerStoppedForADayTheOrdersWaitAndThenArriveInOrder)
{
    ChainShop shop(3);
    shop.addCustomers(10);
    shop.workADay(QStringLiteral("20100410"), 20);
    ASSERT_EQ(sync(shop, QStringLiteral("DOWN")).exitCode, 0);

    // The shop keeps working while the server is stopped; its changes can only collect in the
    // outbox.
    ASSERT_TRUE(server->stop());
    shop.workADay(QStringLiteral("20100411"), 50);
    const quint64 waiting = Outbox::Read(outboxPath(shop)).entries.size();
    const AdminRun refused = sync(shop, QStringLiteral("DOWN"));
    // Restarted before any ASSERT can end the test early, so a failure here does not leave the
    // server stopped for the tests after it.
    const bool restarted = server->restart();
    ASSERT_TRUE(restarted) << server->error().toStdString();
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("cannot connect to the head office's server")))
        << refused.err.toStdString();
    // A refused sync must leave every entry in place for the next attempt.
    EXPECT_EQ(Outbox::Read(outboxPath(shop)).entries.size(), waiting) << "nothing is cut off unsent";

    const AdminRun later = sync(shop, QStringLiteral("DOWN"));
    ASSERT_EQ(later.exitCode, 0) << later.err.toStdString();
    // Exactly the waiting entries arrive, none of them already on the server.
    EXPECT_EQ(later.out.trimmed(), QStringLiteral("sent %1, already on the server 0").arg(waiting));
    EXPECT_EQ(serverSums(QStringLiteral("DOWN")), localSums(shop));
    expectSameRecords(shop, QStringLiteral("DOWN"));
}

TEST_F(ChainSyncTest, ADamagedOutboxTailIsSentUpToItsLastWholeEntryAndReported)
{
    ChainShop shop(4);
    shop.addCustomers(5);
    shop.workADay(QStringLiteral("20100420"), 10);
    const OutboxContents whole = Outbox::Read(outboxPath(shop));
    QFile file(outboxPath(shop));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Cutting 100 bytes damages the last entry and leaves the earlier ones whole.
    ASSERT_TRUE(file.resize(file.size() - 100)); // the last entry's tail lost

    const AdminRun run = sync(shop, QStringLiteral("TORN"));
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QRegularExpression(
        QStringLiteral("the outbox ends in \\d+ damaged bytes after its last whole entry; they are not sent"))))
        << run.err.toStdString();
    // Only whole entries are sent: if the torn entry had sequence 11, the server stops at 10.
    EXPECT_EQ(lastSeq(QStringLiteral("TORN")), QString::number(whole.entries.back().seq - 1));
    const OutboxContents after = Outbox::Read(outboxPath(shop));
    EXPECT_EQ(after.tornBytes, 0);
    EXPECT_TRUE(after.entries.empty());
    // The torn entry's sequence number is handed out again, so the next entry continues right
    // after what the server holds.
    EXPECT_EQ(after.nextSeq(), whole.entries.back().seq);
}

TEST_F(ChainSyncTest, ASenderKilledAtRandomMomentsAndRunAgainLeavesNoOrderMissingOrTwice)
{
    ChainShop shop(5);
    shop.addCustomers(30);
    shop.workADay(QStringLiteral("20100501"), 400);
    shop.workADay(QStringLiteral("20100502"), 400);
    // The total number of entries ever written; after all the kills, the server must have reached
    // exactly this.
    const quint64 total = Outbox::Read(outboxPath(shop)).nextSeq() - 1;

    // Stopped at random moments: while connecting, inside a transaction, between the commit and
    // the trim, or while trimming.
    std::mt19937 random(27);
    int kills = 0;
    // Stops early once a run happens to finish and empty the outbox, and makes at most 40
    // attempts.
    for (int round = 0; round < 40 && !Outbox::Read(outboxPath(shop)).entries.empty(); ++round) {
        QProcess p;
        p.start(QStringLiteral(SORANOWA_ADMIN_PATH), {QStringLiteral("sync"), shop.folder(), QStringLiteral("--server"),
                                                      server->url(), QStringLiteral("--shop"), QStringLiteral("KILL")});
        ASSERT_TRUE(p.waitForStarted());
        // Sleeps 0 to 149 ms, so kills land at different stages of a sync; a process that has
        // already exited is not counted.
        QThread::usleep(random() % 150000);
        if (p.state() == QProcess::Running) {
            p.kill();
            ++kills;
        }
        p.waitForFinished();
    }
    const AdminRun last = sync(shop, QStringLiteral("KILL"));
    ASSERT_EQ(last.exitCode, 0) << last.err.toStdString();
    // Makes sure the loop really interrupted syncs rather than letting them all finish.
    EXPECT_GT(kills, 5);
    EXPECT_EQ(lastSeq(QStringLiteral("KILL")), QString::number(total));
    EXPECT_EQ(serverSums(QStringLiteral("KILL")), localSums(shop));
    expectSameRecords(shop, QStringLiteral("KILL"));
}

namespace
{

// A shop's own totals window figures for every order on file, as the totals command reads them.
struct LocalTotals {
    SalesTotals sales;
    StaffCollection staff;
};

// Rows as text, so that a difference shows as the rows themselves.
std::string text(const std::vector<QStringList> &rows)
{
    QStringList lines;
    for (const QStringList &row : rows)
        lines << row.join(QLatin1Char('\t'));
    return lines.join(QLatin1Char('\n')).toStdString();
}

LocalTotals localTotals(const QString &folder, const QString &from, const QString &to)
{
    // Opens the shop's records and settings the way the program does. The settings loaders are
    // called with the folder as the current directory, and the previous directory is restored
    // before the search.
    AppData data(folder);
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder);
    EXPECT_TRUE(data.records.OpenRecordFiles() && data.records.BuildIndexes());
    LoadShopSettings(data.settings);
    LoadStaffList(data.settings);
    QDir::setCurrent(previous);
    SearchCriteria criteria;
    criteria.Start = from;
    criteria.End = to;
    // Searches the period and sorts on the first column, ascending, so the totals are computed
    // over the same set and order of positions as the totals command.
    FoundSales found = SearchSales(data.records, criteria);
    SortSalesRows(found.Rows, 0, SortOrder::Ascending);
    const std::vector<int> positions = RowPositions(found.Rows);
    return {ComputeSalesTotals(data.records, data.settings.Shop.TaxRate, positions),
            ComputeStaffCollection(data.records, data.settings.Shop.TaxRate, data.settings.StaffList, positions)};
}

// The server's report for one shop shows the figures of the shop's own totals window and staff
// collection; gives the shop's figures.
LocalTotals expectShopsOwnReport(PgConnection &db, const QString &folder, const QString &code, const QString &from,
                                 const QString &to)
{
    QString error;
    const LocalTotals local = localTotals(folder, from, to);
    const std::optional<SalesTotals> remote = QueryChainTotals(db, {from, to, code}, &error);
    EXPECT_TRUE(remote) << error.toStdString();
    const auto staff = QueryStaffCollections(db, {from, to, code}, &error);
    EXPECT_TRUE(staff && staff->size() == 1) << error.toStdString();
    if (!remote || !staff || staff->size() != 1)
        return local;
    EXPECT_EQ(text(remote->SummaryRows()), text(local.sales.SummaryRows())) << code.toStdString();
    EXPECT_EQ(text(remote->ItemRows()), text(local.sales.ItemRows())) << code.toStdString();
    EXPECT_EQ(text(staff->front().collection.Rows()), text(local.staff.Rows()));
    EXPECT_EQ(staff->front().collection.MoneyText(), local.staff.MoneyText());
    return local;
}

} // namespace

TEST_F(ChainSyncTest, AFirstLoadThenADaysWorkGiveTheShopsOwnTotalsAndTheirSumsAcrossShops)
{
    // Both shops start from sample data: north with 300 customers and 2000 orders, south with 200
    // and 1500.
    ChainShop north(11, 300, 2000), south(12, 200, 1500);
    // An order cancelled and its number taken again: the file holds the key twice, and the load
    // keeps the live order.
    std::optional<SalesRecord> reused = north.records().ReadSale(5);
    // Order 5 is deleted and added again with the same date and number but one more of its first
    // item, so the file holds one deleted and one live record under the same key.
    ASSERT_TRUE(reused && reused->Status >= 0 && north.records().DeleteSale(5));
    reused->ItemQty[1] = qint16(reused->ItemQty[1] + 1);
    ASSERT_TRUE(north.records().AddSale(*reused));
    for (ChainShop *shop : {&north, &south}) {
        const AdminRun load =
            RunAdmin({QStringLiteral("sync"), shop->folder(), QStringLiteral("--server"), server->url(),
                      QStringLiteral("--shop"), shop == &north ? QStringLiteral("NORTH") : QStringLiteral("SOUTH"),
                      QStringLiteral("--initial")});
        ASSERT_EQ(load.exitCode, 0) << load.err.toStdString();
        // The admin tool writes its progress to the error stream; a finished load must reach 100%.
        EXPECT_TRUE(load.err.contains(QStringLiteral("first load: 100%"))) << "progress is shown";
    }
    north.workADay(QStringLiteral("20991231"), 40);
    south.workADay(QStringLiteral("20991231"), 30);
    ASSERT_EQ(sync(north, QStringLiteral("NORTH")).exitCode, 0);
    ASSERT_EQ(sync(south, QStringLiteral("SOUTH")).exitCode, 0);

    PgConnection db;
    ASSERT_TRUE(db.open(server->url())) << db.error().toStdString();
    // The other tests' shops work days of 2010: the period holds these two shops' orders only.
    const QString from = QStringLiteral("20200101"), to = QStringLiteral("20991231");
    QString error;
    SalesTotals sum;
    for (ChainShop *shop : {&north, &south}) {
        const QString code = shop == &north ? QStringLiteral("NORTH") : QStringLiteral("SOUTH");
        const LocalTotals local = expectShopsOwnReport(db, shop->folder(), code, from, to);
        // Adds each money figure of the shop to the running sum through pointers, so the five
        // fields share one loop; the counts and quantities follow one by one.
        for (auto [to_, from_] : {std::pair{&sum.TakeOutSales, local.sales.TakeOutSales},
                                  {&sum.DeliverySales, local.sales.DeliverySales},
                                  {&sum.TakeOutTax, local.sales.TakeOutTax},
                                  {&sum.DeliveryTax, local.sales.DeliveryTax},
                                  {&sum.DiscountTotal, local.sales.DiscountTotal}})
            *to_ += from_;
        sum.TakeOutCount += local.sales.TakeOutCount;
        sum.DeliveryCount += local.sales.DeliveryCount;
        sum.TakeOutQty += local.sales.TakeOutQty;
        sum.DeliveryQty += local.sales.DeliveryQty;
        sum.DiscountCount += local.sales.DiscountCount;
    }
    // An empty shop code asks the server for every shop, which in this period means these two.
    const std::optional<SalesTotals> chain = QueryChainTotals(db, {from, to, QString()}, &error);
    ASSERT_TRUE(chain) << error.toStdString();
    EXPECT_EQ(text(chain->SummaryRows()), text(sum.SummaryRows()));

    // The command prints the same rows.
    const AdminRun report = RunAdmin({QStringLiteral("chain"), QStringLiteral("report"), QStringLiteral("--server"),
                                      server->url(), QStringLiteral("--from"), from, QStringLiteral("--to"), to,
                                      QStringLiteral("--shop"), QStringLiteral("NORTH")});
    ASSERT_EQ(report.exitCode, 0) << report.err.toStdString();
    const AdminRun totals = RunAdmin(
        {QStringLiteral("totals"), north.folder(), QStringLiteral("--from"), from, QStringLiteral("--to"), to});
    const QStringList reportLines = report.outLines(), totalsLines = totals.outLines();
    ASSERT_GT(reportLines.size(), 6);
    // Compares the report's lines after its first with the totals command's lines after its first,
    // over as many lines as the totals command printed.
    EXPECT_EQ(reportLines.mid(1, totalsLines.size() - 1).join(QLatin1Char('\n')).toStdString(),
              totalsLines.mid(1).join(QLatin1Char('\n')).toStdString());
}

TEST_F(ChainSyncTest, AFirstLoadStoppedHalfwayGoesOnWhereItStoppedAndASyncWaitsForIt)
{
    // 500 customers and 45000 orders, so the first load sends its orders in several chunks.
    ChainShop shop(21, 500, 45000); // three chunks of orders
    // An order of the first day stored last: that day is in the first chunk and the last.
    std::optional<SalesRecord> late = shop.records().ReadSale(1);
    ASSERT_TRUE(late);
    late->OrderNo = 9999;
    // Adds a copy of the first order under number 9999 at the end of the file, so its day is both
    // in the first chunk and in the last.
    ASSERT_TRUE(shop.records().AddSale(*late));
    const QStringList load = {
        QStringLiteral("sync"),   shop.folder(),          QStringLiteral("--server"), server->url(),
        QStringLiteral("--shop"), QStringLiteral("HALF"), QStringLiteral("--initial")};
    QProcess first;
    first.start(QStringLiteral(SORANOWA_ADMIN_PATH), load);
    ASSERT_TRUE(first.waitForStarted());
    // Stopped once the first chunk of orders is on the server.
    QElapsedTimer waited;
    waited.start();
    // Polls every 20 ms until the server has counted initial orders, the process has ended, or 60
    // s have passed.
    while (server->query(QStringLiteral("SELECT initial_sales FROM shops WHERE shop_code = 'HALF'")).toInt() == 0 &&
           first.state() == QProcess::Running && waited.elapsed() < 60000)
        QThread::msleep(20);
    first.kill();
    first.waitForFinished();
    const int reached =
        server->query(QStringLiteral("SELECT initial_sales FROM shops WHERE shop_code = 'HALF'")).toInt();
    // Catching the load between chunks depends on timing; when it is missed, the test is skipped
    // rather than failed.
    if (reached == 0 || reached >= 45000)
        GTEST_SKIP() << "the first load was not caught between two chunks (" << reached << " orders)";

    // A plain sync must refuse while a first load is unfinished.
    const AdminRun refused = sync(shop, QStringLiteral("HALF"));
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(
        refused.err.contains(QStringLiteral("a first load of shop HALF was stopped; run sync --initial to finish it")))
        << refused.err.toStdString();

    const AdminRun resumed = RunAdmin(load);
    ASSERT_EQ(resumed.exitCode, 0) << resumed.err.toStdString();
    EXPECT_TRUE(resumed.out.contains(QStringLiteral("(taken up where it stopped)"))) << resumed.out.toStdString();
    // 45000 sample orders plus the added one make 45001; after stopping at 15000, for example, the
    // resumed load sends 30001.
    EXPECT_TRUE(resumed.out.contains(QStringLiteral("orders %1").arg(45001 - reached))) << resumed.out.toStdString();
    EXPECT_EQ(serverSums(QStringLiteral("HALF")), localSums(shop));
    expectSameRecords(shop, QStringLiteral("HALF"));
    // The days summed beside the load and those of the stopped run agree with the shop's windows.
    PgConnection db;
    ASSERT_TRUE(db.open(server->url())) << db.error().toStdString();
    expectShopsOwnReport(db, shop.folder(), QStringLiteral("HALF"), QStringLiteral("20000101"),
                         QStringLiteral("20991231"));
    // The per-day table the load fills must be empty once the load has finished.
    EXPECT_EQ(db.exec(QStringLiteral("SELECT count(*) FROM load_days")).value(0, 0), QStringLiteral("0"));
}

namespace
{

// The program's preferences in a file of the test's own, not the user's.
struct ScratchPreferences {
    QTemporaryDir dir;
    // Points the program's preferences at a file in the test's temporary folder, and an empty path
    // on destruction resets the setting.
    ScratchPreferences() { SetPrefFile(dir.filePath(QStringLiteral("prefs.ini"))); }
    ~ScratchPreferences() { SetPrefFile(QString()); }
};

// The program's settings for the test server: its socket, no TLS (a Unix socket has none).
ChainSettings testServerSettings(const TestPgServer &server, const QString &shop)
{
    ChainSettings s;
    // The host is the server's socket directory, so libpq connects through a Unix socket.
    s.host = server.socketDir();
    s.database = QStringLiteral("chain");
    s.user = QStringLiteral("chain");
    s.shopCode = shop;
    s.verifyServer = false;
    return s;
}

} // namespace

TEST_F(ChainSyncTest, TheProgramSendsOnItsTimerAndTellsOfAStoppedServerOnceUntilItIsBack)
{
    ScratchPreferences prefs;
    // Passwords go to an in-memory store, so the test does not touch the system's store.
    SetChainPasswordStore(std::make_unique<MemoryPasswordStore>());
    ChainShop shop(31);
    shop.addCustomers(10);
    testServerSettings(*server, QStringLiteral("TIMER")).Save();
    ChainService sender(shop.folder(), nullptr);
    QSignalSpy failures(&sender, &ChainService::failureReported);
    QSignalSpy states(&sender, &ChainService::statusChanged);
    QSignalSpy tested(&sender, &ChainService::connectionTested);
    // Runs the staff's connection test and waits up to 15 s for its signal. It returns the message
    // in the signal's second argument, or an empty string on timeout.
    const auto testConnection = [&] {
        tested.clear();
        sender.TestConnection(testServerSettings(*server, QStringLiteral("TIMER")), QString());
        EXPECT_TRUE(tested.wait(15000));
        return tested.isEmpty() ? QString() : tested.front().at(1).toString();
    };
    EXPECT_EQ(testConnection(), QStringLiteral("本部のサーバーに接続できました。"));
    sender.Apply();
    // A 150 ms interval lets many sends be attempted within the waits below.
    sender.setInterval(std::chrono::milliseconds(150));

    shop.workADay(QStringLiteral("20110301"), 30);
    // Both conditions are needed: the figures must match and no send may still be running.
    const auto arrived = [&] { return serverSums(QStringLiteral("TIMER")) == localSums(shop) && !sender.busy(); };
    ASSERT_TRUE(QTest::qWaitFor(arrived, 30000)) << serverSums(QStringLiteral("TIMER")).toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return sender.status().waiting == 0; }, 5000)) << sender.status().waiting;
    EXPECT_TRUE(sender.status().error.isEmpty());
    EXPECT_TRUE(sender.status().lastSent.isValid());
    EXPECT_TRUE(sender.StatusLine().startsWith(QStringLiteral("本部連携：最終送信 ")))
        << sender.StatusLine().toStdString();
    EXPECT_EQ(failures.count(), 0);

    // The server stops: many sends fail, the staff hear of it once.
    ASSERT_TRUE(server->stop());
    shop.workADay(QStringLiteral("20110302"), 10);
    const int before = states.count();
    // Two seconds at a 150 ms interval leaves room for several failed attempts, each changing the
    // status.
    QTest::qWait(2000);
    EXPECT_GE(states.count() - before, 3) << "the timer kept trying";
    // However many attempts fail, the staff are told only once while the server stays down.
    ASSERT_EQ(failures.count(), 1);
    const QString down =
        QStringLiteral("本部のサーバーにつながりません。回線と、サーバーが動いているかを確かめて下さい。");
    EXPECT_EQ(failures.front().front().toString(), down);
    EXPECT_EQ(sender.status().error, down);
    EXPECT_GT(sender.status().waiting, 0);
    EXPECT_EQ(sender.StatusLine(), QStringLiteral("本部連携：") + down);
    // A connection test gives its answer through its own signal and does not count as another
    // failure report.
    EXPECT_EQ(testConnection(), down);
    EXPECT_EQ(failures.count(), 1) << "a test the staff asked for is answered in its own box";

    // Back again: what waited arrives in order, and the next stop is told again.
    ASSERT_TRUE(server->restart());
    ASSERT_TRUE(QTest::qWaitFor(arrived, 30000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return sender.status().error.isEmpty(); }, 5000));
    expectSameRecords(shop, QStringLiteral("TIMER"));
    ASSERT_TRUE(server->stop());
    shop.takeOrder(QStringLiteral("20110303"));
    // Once sends have succeeded again, the next outage is reported anew, making the second
    // failure.
    EXPECT_TRUE(QTest::qWaitFor([&] { return failures.count() == 2; }, 10000)) << failures.count();
    ASSERT_TRUE(server->restart());
    // Stops the service and waits for its work to end before the service and the shop are
    // destroyed, with the server running again for the later tests.
    sender.Cancel();
    sender.WaitIdle(std::chrono::seconds(10));
}

TEST_F(ChainSyncTest, AShopJoinsFromTheProgramAndAStoppedJoiningGoesOnWhereItStopped)
{
    ScratchPreferences prefs;
    ChainShop shop(41, 400, 45000); // three chunks of orders
    const ChainSettings settings = testServerSettings(*server, QStringLiteral("JOIN"));
    settings.Save();
    ChainService sender(shop.folder(), nullptr);
    QSignalSpy finished(&sender, &ChainService::joinFinished);
    // Stopped at the first progress after the customers, in the orders' first chunk or later.
    QObject::connect(&sender, &ChainService::joinProgress, &sender, [&](qint64 done, qint64) {
        if (done > 400 && finished.isEmpty())
            sender.Cancel();
    });
    ASSERT_TRUE(sender.Join(settings, QString()));
    // A second Join while one is running must be turned away.
    EXPECT_FALSE(sender.Join(settings, QString())) << "one joining at a time";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !finished.isEmpty(); }, 120000));
    // The first argument tells success; a join that finished before the cancel took effect cannot
    // test resuming.
    if (finished.front().at(0).toBool())
        GTEST_SKIP() << "the joining ended before it could be stopped";
    EXPECT_EQ(finished.front().at(1).toString(),
              QStringLiteral("本部への参加を中断しました。\nもう一度「本部に参加」を押すと、続きから送ります。"));
    const int reached =
        server->query(QStringLiteral("SELECT initial_sales FROM shops WHERE shop_code = 'JOIN'")).toInt();
    EXPECT_GT(reached, 0);
    EXPECT_LT(reached, 45000);
    // The outbox is on from the start of the joining: the counter's orders meanwhile are kept.
    EXPECT_TRUE(QFile::exists(shop.folder() + QLatin1Char('/') + Outbox::kFileName));
    // An order taken while the joining is stopped goes to the outbox that already exists.
    shop.takeOrder(QStringLiteral("20240101"));

    ASSERT_TRUE(sender.Join(settings, QString()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.count() == 2; }, 120000));
    EXPECT_TRUE(finished.back().at(0).toBool()) << finished.back().at(1).toString().toStdString();
    // The rest of the file, with the order taken meanwhile at its end.
    EXPECT_TRUE(finished.back().at(1).toString().contains(QStringLiteral("注文 %1件").arg(45000 + 1 - reached)))
        << finished.back().at(1).toString().toStdString();
    EXPECT_EQ(sender.status().waiting, 0);
    EXPECT_EQ(serverSums(QStringLiteral("JOIN")), localSums(shop));
    expectSameRecords(shop, QStringLiteral("JOIN"));
}

TEST(ChainConnectionString, EverySettingReachesLibpqAsEnteredWithTheServerCheckedByTheCa)
{
    ChainSettings s;
    s.host = QStringLiteral("hq.example.jp");
    s.port = 6543;
    s.database = QStringLiteral("chain db");
    s.user = QStringLiteral("shop'01");
    s.caFile = QStringLiteral("/etc/ssl/head office's\\ca.pem");
    // Reads the connection string back through libpq's own parser, so each value is checked as
    // libpq will see it, blanks, quotes and backslashes included.
    const auto parsed = [](const QString &conninfo) {
        std::map<std::string, std::string> values;
        char *error = nullptr;
        PQconninfoOption *options = PQconninfoParse(conninfo.toUtf8().constData(), &error);
        EXPECT_NE(options, nullptr) << (error ? error : "");
        PQfreemem(error);
        for (PQconninfoOption *o = options; o && o->keyword; ++o)
            if (o->val)
                values[o->keyword] = o->val;
        PQconninfoFree(options);
        return values;
    };
    auto v = parsed(s.ConnectionString(QStringLiteral("p w'\\x")));
    EXPECT_EQ(v["host"], "hq.example.jp");
    EXPECT_EQ(v["port"], "6543");
    EXPECT_EQ(v["dbname"], "chain db");
    EXPECT_EQ(v["user"], "shop'01");
    EXPECT_EQ(v["password"], "p w'\\x");
    // With verifyServer left as constructed, the server's certificate and host name are checked
    // against the CA file.
    EXPECT_EQ(v["sslmode"], "verify-full");
    EXPECT_EQ(v["sslrootcert"], "/etc/ssl/head office's\\ca.pem");
    EXPECT_EQ(v["connect_timeout"], "10");

    // Unchecked: no CA, no verification, and no password where none was given (libpq's own
    // PGPASSWORD and ~/.pgpass then apply).
    s.verifyServer = false;
    // Called without a password argument.
    v = parsed(s.ConnectionString());
    EXPECT_EQ(v["sslmode"], "prefer");
    EXPECT_EQ(v.count("sslrootcert"), 0u);
    EXPECT_EQ(v.count("password"), 0u);
}

TEST(ChainErrorText, LibpqsFailuresAreToldTheStaffByWhatTheyCanDoAboutThem)
{
    // Maps a raw libpq message to the staff's text.
    const auto said = [](const char *libpq) { return ChainErrorText(QString::fromUtf8(libpq)); };
    EXPECT_EQ(said("connection to server at \"10.0.0.5\", port 5432 failed: FATAL:  password authentication failed "
                   "for user \"shop01\""),
              QStringLiteral("ユーザー名かパスワードが違います。"));
    EXPECT_EQ(said("connection to server at \"hq.example.jp\" (10.0.0.5), port 5432 failed: server certificate for "
                   "\"db.example.jp\" does not match host name \"hq.example.jp\""),
              QStringLiteral("サーバーの証明書を確認できません。サーバーの名前とCAファイルを確かめて下さい。"));
    // A line cut inside TLS is a cut line, not a certificate to check.
    const QString down =
        QStringLiteral("本部のサーバーにつながりません。回線と、サーバーが動いているかを確かめて下さい。");
    EXPECT_EQ(said("SSL SYSCALL error: EOF detected"), down);
    EXPECT_EQ(said("connection to server at \"10.0.0.5\", port 5432 failed: Connection refused\n\tIs the server "
                   "running on that host and accepting TCP/IP connections?"),
              down);
    EXPECT_EQ(said("could not translate host name \"hq.example.jp\" to address: Name or service not known"),
              QStringLiteral("サーバーが見つかりません。サーバーの名前を確かめて下さい。"));
    // Anything else keeps the server's first line for whoever supports the shop.
    EXPECT_EQ(said("ERROR:  out of shared memory\nHINT:  more"),
              QStringLiteral("本部への送信に失敗しました。（ERROR:  out of shared memory）"));
}

// Joining from the head office tab: the progress dialog follows the load chunk by chunk and
// closes with the result, told in a box.
TEST_F(ChainSyncTest, TheHeadOfficeTabJoinsAShopWithAProgressDialogThatFollowsTheLoad)
{
    ScratchPreferences prefs;
    SetChainPasswordStore(std::make_unique<MemoryPasswordStore>());
    // Counts the message boxes shown during the test; the first asks for confirmation and the
    // second gives the result.
    TestPrompt prompt;
    ChainShop shop(43, 300, 45000); // three chunks of orders
    ChainService sender(shop.folder(), nullptr);
    ChainPage page(&sender);
    page.show();
    const ChainSettings settings = testServerSettings(*server, QStringLiteral("TAB"));
    page.txtChainHost->setText(settings.host);
    page.txtChainDatabase->setText(settings.database);
    page.txtChainShop->setText(settings.shopCode);
    page.txtChainUser->setText(settings.user);
    page.chkChainTls->setChecked(false);

    QTest::mouseClick(page.cmdChainJoin, Qt::LeftButton);
    ASSERT_EQ(prompt.count(), 1) << "the staff are asked first";
    // A QPointer, because the dialog may be deleted when it closes while the loop below still
    // looks at it.
    const QPointer<QProgressDialog> dialog = page.findChild<QProgressDialog *>(QStringLiteral("dlgChainJoin"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    const int whole = dialog->maximum();
    std::set<int> shown;
    // Records every progress value seen until the result box appears, for up to 120 s.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            if (dialog)
                shown.insert(dialog->value());
            return prompt.count() == 2;
        },
        120000));
    EXPECT_TRUE(prompt.last().text.contains(QStringLiteral("注文 45000件"))) << prompt.last().text.toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog || !dialog->isVisible(); }, 5000)) << "closed with the result";
    // Between nothing and the whole, as the chunks went in.
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [&](int v) { return v > 0 && v < whole; })) << shown.size();
    EXPECT_EQ(ChainSettings::Load().shopCode, QStringLiteral("TAB")) << "what was shown is stored";
    EXPECT_EQ(serverSums(QStringLiteral("TAB")), localSums(shop));
}

// Work ends: what the day left in the outbox goes to the head office before the program ends;
// with the server down the program still ends, told once, the day's changes kept for the next
// start.
TEST_F(ChainSyncTest, AtTheEndOfWorkTheDaysChangesAreSentAndADownServerDoesNotHoldTheEndUp)
{
    ScratchPreferences prefs;
    SetChainPasswordStore(std::make_unique<MemoryPasswordStore>());
    TestPrompt prompt;
    ChainShop shop(37);
    shop.addCustomers(10);
    testServerSettings(*server, QStringLiteral("ENDDAY")).Save();
    // Uses the program's own data and status label, the same objects the application wires the
    // chain service to.
    AppData data(shop.folder());
    QLabel status;
    ChainWiring wiring(data, &status);

    shop.workADay(QStringLiteral("20110401"), 20);
    // With the server up, the call returns only after the day's entries are on the server.
    wiring.SendAtEndOfWork(nullptr);
    EXPECT_EQ(serverSums(QStringLiteral("ENDDAY")), localSums(shop));
    EXPECT_EQ(ChainJobs::WaitingEntries(shop.folder()), 0);
    EXPECT_EQ(prompt.count(), 0);

    ASSERT_TRUE(server->stop());
    shop.workADay(QStringLiteral("20110402"), 5);
    const qint64 waiting = ChainJobs::WaitingEntries(shop.folder());
    EXPECT_GT(waiting, 0);
    QElapsedTimer ending;
    ending.start();
    wiring.SendAtEndOfWork(nullptr);
    // A generous bound: a socket that is gone fails at once, a cut cable within the timeout.
    EXPECT_LT(ending.elapsed(), 30000);
    // Nothing is trimmed when sending fails; the entries stay for the next start.
    EXPECT_EQ(ChainJobs::WaitingEntries(shop.folder()), waiting);
    ASSERT_EQ(prompt.count(), 1);
    EXPECT_TRUE(prompt.last().text.startsWith(
        QStringLiteral("本部のサーバーにつながりません。回線と、サーバーが動いているかを確かめて下さい。")))
        << prompt.last().text.toStdString();
    ASSERT_TRUE(server->restart());
}

// A shop's own login, whose password the server checks: the connection test tells the staff a
// wrong password in their words, and lets the right one in, with its blank, quote and backslash
// reaching the server as entered.
TEST_F(ChainSyncTest, TheConnectionTestTellsAWrongPasswordAndLetsTheRightOneIn)
{
    // The SQL literal 'p w''\x' is the password p w'\x: the doubled quote is one quote, and the
    // backslash stays as written.
    server->query(QStringLiteral("CREATE ROLE shop_login LOGIN PASSWORD 'p w''\\x'; "
                                 "GRANT SELECT ON shops TO shop_login"));
    // Makes the server check passwords, so a wrong one is refused.
    ASSERT_TRUE(server->checkPasswords());
    ChainSettings settings = testServerSettings(*server, QStringLiteral("LOGIN"));
    settings.user = QStringLiteral("shop_login");
    QTemporaryDir folder;
    // Runs the connection test directly as a job with a fresh connection, without a service or
    // saved settings.
    const auto test = [&](const QString &password) {
        ChainJob job;
        job.conninfo = settings.ConnectionString(password);
        job.folder = folder.path();
        job.shopCode = settings.shopCode;
        job.db = std::make_shared<PgConnection>();
        return ChainJobs::TestConnection(job);
    };
    // Differs from the right password only by the missing backslash, so a lost backslash in
    // quoting would let this one in.
    const ChainOutcome wrong = test(QStringLiteral("p w'x"));
    EXPECT_FALSE(wrong.ok);
    EXPECT_EQ(ChainErrorText(wrong.error), QStringLiteral("ユーザー名かパスワードが違います。"))
        << wrong.error.toStdString();
    const ChainOutcome right = test(QStringLiteral("p w'\\x"));
    EXPECT_TRUE(right.ok) << right.error.toStdString();
}

TEST_F(ChainSyncTest, ADatabaseOfTheFirstSchemaUpgradedReportsItsShopsTotalsAndKeepsThemAsChangesArrive)
{
    // A head office that made its database with the first version and loaded a shop into it.
    server->query(QStringLiteral("CREATE DATABASE chain_old"));
    // Same server and options, but pointing at the new database.
    const QString url = server->url().replace(QStringLiteral("///chain?"), QStringLiteral("///chain_old?"));
    PgConnection db;
    ASSERT_TRUE(db.open(url)) << db.error().toStdString();
    QString error;
    // Creates the tables of schema version 1, so the upgrade below starts from the first schema.
    ASSERT_TRUE(ChainSchema::Init(db, &error, 1)) << error.toStdString();
    ASSERT_EQ(ChainSchema::ServerVersion(db), 1);
    ChainShop shop(31, 200, 1500);
    const AdminRun load = RunAdmin({QStringLiteral("sync"), shop.folder(), QStringLiteral("--server"), url,
                                    QStringLiteral("--shop"), QStringLiteral("OLD"), QStringLiteral("--initial")});
    ASSERT_EQ(load.exitCode, 0) << load.err.toStdString();

    const AdminRun upgrade =
        RunAdmin({QStringLiteral("chain"), QStringLiteral("upgrade"), QStringLiteral("--server"), url});
    ASSERT_EQ(upgrade.exitCode, 0) << upgrade.err.toStdString();
    EXPECT_EQ(ChainSchema::ServerVersion(db), ChainSchema::kVersion);
    const QString from = QStringLiteral("20000101"), to = QStringLiteral("20991231");
    expectShopsOwnReport(db, shop.folder(), QStringLiteral("OLD"), from, to);

    // Orders taken, changed and cancelled, and a customer with orders deleted, reach the report.
    shop.workADay(QStringLiteral("20991231"), 30);
    // Deletes customer position 2, which the sample data has given orders.
    ASSERT_TRUE(shop.records().DeleteCustomer(2));
    ASSERT_EQ(RunAdmin({QStringLiteral("sync"), shop.folder(), QStringLiteral("--server"), url,
                        QStringLiteral("--shop"), QStringLiteral("OLD")})
                  .exitCode,
              0);
    expectShopsOwnReport(db, shop.folder(), QStringLiteral("OLD"), from, to);

    // A new tax rate and a staff member renamed in the shop's settings.
    AppData data(shop.folder());
    const QString previous = QDir::currentPath();
    QDir::setCurrent(shop.folder());
    ASSERT_TRUE(LoadShopSettings(data.settings) && LoadStaffList(data.settings));
    ASSERT_GT(data.settings.StaffList.size(), 2);
    data.settings.Shop.TaxRate = QStringLiteral("8");
    // Renames the second staff member, one that the sample orders refer to.
    data.settings.StaffList[1] = QStringLiteral("新人");
    ASSERT_TRUE(SaveShopSettings(data.settings) && SaveStaffList(data.settings));
    QDir::setCurrent(previous);
    ASSERT_EQ(RunAdmin({QStringLiteral("sync"), shop.folder(), QStringLiteral("--server"), url,
                        QStringLiteral("--shop"), QStringLiteral("OLD")})
                  .exitCode,
              0);
    expectShopsOwnReport(db, shop.folder(), QStringLiteral("OLD"), from, to);
    // After the syncs, no day may be left waiting for its totals to be recomputed.
    EXPECT_EQ(db.exec(QStringLiteral("SELECT count(*) FROM days_to_refresh")).value(0, 0), QStringLiteral("0"));
}

TEST_F(ChainSyncTest, TheServerKeepsEveryLineWithItsOrderAndEveryOrderWithItsShop)
{
    PgConnection db;
    ASSERT_TRUE(db.open(server->url())) << db.error().toStdString();
    const auto run = [&db](const char *sql) { return db.exec(QString::fromLatin1(sql)); };
    // The server's reason when it refuses `sql`, "" when it takes it.
    const auto refused = [&](const QString &sql) {
        // Returns an empty string when the statement runs, so the matchers below can show the
        // server's reason.
        return db.exec(sql).ok() ? std::string() : db.error().toStdString();
    };
    ASSERT_TRUE(run("INSERT INTO shops (shop_code) VALUES ('KEYS')").ok()) << db.error().toStdString();
    // One order for each of two days, with the shop code filled in by arg; the same text is used
    // again for a shop that does not exist.
    const char *order = "INSERT INTO sales SELECT '%1', d, 1, 0, NULL, '', '', 0, 0, NULL, NULL, '', NULL, NULL, '', "
                        "0, 650, 1, 650, '', '350000', 0, ''::bytea FROM unnest(ARRAY['20990101', '20990102']) d";
    ASSERT_TRUE(db.exec(QString::fromLatin1(order).arg(QStringLiteral("KEYS"))).ok()) << db.error().toStdString();
    ASSERT_TRUE(run("INSERT INTO sale_lines VALUES ('KEYS', '20990101', 1, 1, 'ラーメン', 1, 650, ''), "
                    "('KEYS', '20990102', 1, 1, 'ラーメン', 1, 650, '')")
                    .ok())
        << db.error().toStdString();

    // A line of an order that is not there, among lines that are right, is refused with them all.
    EXPECT_THAT(refused(QStringLiteral("INSERT INTO sale_lines VALUES ('KEYS', '20990101', 1, 2, '餃子', 1, 300, ''), "
                                       "('KEYS', '20990103', 1, 1, '餃子', 1, 300, '')")),
                HasSubstr("not in \"sales\""));
    EXPECT_THAT(refused(QStringLiteral(
                    "UPDATE sale_lines SET order_no = 2 WHERE shop_code = 'KEYS' AND order_date = '20990101'")),
                HasSubstr("not in \"sales\""));
    // So is an order of a shop that is not there, an order's key changed, and a shop with orders gone.
    EXPECT_THAT(refused(QString::fromLatin1(order).arg(QStringLiteral("NOSHOP"))), HasSubstr("not in \"shops\""));
    EXPECT_THAT(refused(QStringLiteral("UPDATE sales SET order_no = 2 WHERE shop_code = 'KEYS'")),
                HasSubstr("does not change"));
    EXPECT_THAT(refused(QStringLiteral("DELETE FROM shops WHERE shop_code = 'KEYS'")), HasSubstr("still has orders"));
    // Still only the two first lines, after all the refusals.
    EXPECT_EQ(run("SELECT count(*) FROM sale_lines WHERE shop_code = 'KEYS'").value(0, 0), QStringLiteral("2"));

    // An order deleted takes its lines with it and leaves the other order's.
    ASSERT_TRUE(run("DELETE FROM sales WHERE shop_code = 'KEYS' AND order_date = '20990101'").ok());
    EXPECT_EQ(run("SELECT string_agg(order_date, ',') FROM sale_lines WHERE shop_code = 'KEYS'").value(0, 0),
              QStringLiteral("20990102"));
    ASSERT_TRUE(run("DELETE FROM sales WHERE shop_code = 'KEYS'").ok());
    // With its orders gone, the shop may now be deleted.
    EXPECT_TRUE(run("DELETE FROM shops WHERE shop_code = 'KEYS'").ok()) << db.error().toStdString();
}
