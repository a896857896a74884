/*
 * Checks the sales totals and the per-staff collection against figures worked out by hand from a
 * small fixed book of four sales. It then checks the item CSV bytes and export boxes, the window
 * captions, a run of the separate admin command on the same book, and a delivery in the last
 * second of a day through search, totals and the sales chart. Each fixture test adds sales with
 * addSale and passes record positions to the compute functions, so the positions decide which
 * sales count. The exchange sort is compared with a local pairwise loop, because the item order
 * must match that loop even among equal amounts.
 */
#include "salestest.h"

#include "store/money.h"
#include "sales/salesexport.h"
#include "sales/saleschart.h"
#include "sales/salescopy.h"
#include "sales/salestotals.h"
#include "store/helpers.h"

#include <QProcess>

#include <random>

namespace
{

// The sort as the shop's totals have always been ordered, pair by pair.
void literalExchangeSort(std::vector<ItemTotal> &items)
{
    // Each pass moves the largest remaining amount to position i by swapping whenever a later item
    // is strictly larger, so equal amounts can change order: amounts 1a, 1b, 3 end as 3, 1b, 1a.
    // The fast sort must give exactly this permutation.
    for (size_t i = 0; i < items.size(); ++i)
        for (size_t j = i + 1; j < items.size(); ++j)
            if (items[j].Amount > items[i].Amount)
                std::swap(items[i], items[j]);
}

} // namespace

struct SalesTotalsTest : SalesTest {
    // Puts four sales on one day at positions 1 to 4; the first test and the command-line test
    // both check figures computed from this book.
    void addBook()
    {
        // A: take-out. B: delivery with both discounts. C: deleted customer; its second line has
        // quantity 0, so the totals stop there while the collection counts every slot.
        // D: a negative quantity on its second line, delivered by someone no longer on the staff.
        addSale("20240510", 1, 1, {{"ラーメン", 2, 500}, {"餃子", 1, 300}});
        // The lambda edits the record after it is built; these two discount fields on one sale
        // give the count of 2 in the 割引 rows and sum to -150.
        addSale("20240510", 2, 2, {{"ラーメン", 1, 600}, {"ビール", 3, 400}}, QTime(12, 0), "佐藤", [](SalesRecord &s) {
            s.ServiceDiscount = -50;
            s.PointDiscount = -100;
        });
        addSale("20240510", 3, 99, {{"餃子", 2, 300}, {"おまけ", 0, 100}, {"ライス", 1, 200}}, QTime(12, 0), "");
        addSale("20240510", 4, 12, {{"ライス", 1, 200}, {"ラーメン", -1, 500}}, QTime(12, 0), "退職者");
    }
};

TEST_F(SalesTotalsTest, Totals_EveryFigureAsComputedByHand)
{
    addBook();
    // Tax rate "5" is 5 percent: take-out sales of 1,300 give 65 tax and 1,365 with tax.
    const SalesTotals t = ComputeSalesTotals(data.records, "5", allPositions());
    const std::vector<QStringList> items = t.ItemRows();
    // Item amounts leave out C's lines from the zero quantity on and D's negative line: ラーメン is
    // 1,000 + 600 = 1,600 over 3, 餃子 is 300 + 600 = 900, and ライス is D's 200 only. Rows come
    // largest amount first, then a blank row and the discount row.
    const std::vector<QStringList> wantItems = {
        {"ラーメン", "3", "¥500", "¥1,600"}, // 2 x 500 + 1 x 600, first price kept
        {"ビール", "3", "¥400", "¥1,200"},   {"餃子", "3", "¥300", "¥900"},
        {"ライス", "1", "¥200", "¥200"},     {"", "", "", ""},
        {"割引", "2", "", "-¥150"},
    };
    EXPECT_EQ(items, wantItems);
    // Delivery sums B, C and D for quantities and sales (4 + 2 + 1 = 7, 1,800 + 600 + 200 = 2,600)
    // but counts only B and D, so the averages are 2,600 / 2 = 1,300 and 2,730 / 2 = 1,365. After
    // discount: 4,095 - 150 = 3,945.
    const std::vector<QStringList> wantSummary = {
        {"お持帰り", "1件", "3", "¥1,300", "¥65", "¥1,365", "¥1,300", "¥1,365"},
        {"配達", "2件", "7", "¥2,600", "¥130", "¥2,730", "¥1,300", "¥1,365"},
        {"", "", "", "", "", "", "", ""},
        {"合計", "3件", "10", "¥3,900", "¥195", "¥4,095", "¥1,300", "¥1,365"},
        {"割引", "2件", "", "", "", "-¥150", "", ""},
        {"割引後合計", "", "", "", "", "¥3,945", "", ""},
    };
    EXPECT_EQ(t.SummaryRows(), wantSummary);

    // Take-out orders are not collected; unknown and empty staff names go to "未記入".
    const StaffCollection c = ComputeStaffCollection(data.records, "5", data.settings.StaffList, allPositions());
    // The collection total is 525 + 1,890 = 2,415, and 2,265 after the 150 discount; 鈴木 has no
    // sales yet still gets a row of zeros.
    const std::vector<QStringList> wantStaff = {
        {"未記入", "2", "¥525", "¥0", "¥525"}, // 800 -> 840, -300 -> -315
        {"佐藤", "1", "¥1,890", "-¥150", "¥1,740"},
        {"鈴木", "0", "¥0", "¥0", "¥0"},
    };
    EXPECT_EQ(c.Rows(), wantStaff);
    EXPECT_EQ(c.CountText(), "3件");
    EXPECT_EQ(c.WithTaxText(), "¥2,415");
    EXPECT_EQ(c.DiscountText(), "-¥150");
    EXPECT_EQ(c.MoneyText(), "¥2,265");
}

TEST_F(SalesTotalsTest, Totals_TaxRoundsDownAndEmptyOrOrphanListsShowZero)
{
    addSale("20240510", 1, 2, {{"弁当", 1, 1234}});
    addSale("20240510", 2, 99, {{"弁当", 1, 1000}});
    // At 8 percent, 1,234 gives 98.72 tax, which is cut to 98.
    SalesTotals t = ComputeSalesTotals(data.records, "8", {1});
    EXPECT_EQ(t.DeliveryTax, 98);

    // Only a deleted customer's order: counted in neither count, averages "¥0", no "割引" item row.
    t = ComputeSalesTotals(data.records, "8", {2});
    // With a count of zero the averages show ¥0 although sales are 1,000 and 1,080 with tax.
    EXPECT_EQ(t.SummaryRows()[1], QStringList({"配達", "0件", "1", "¥1,000", "¥80", "¥1,080", "¥0", "¥0"}));
    EXPECT_EQ(t.SummaryRows()[4], QStringList({"割引", "0件", "", "", "", "¥0", "", ""}));
    // The single row is 弁当: with no discount counted, the blank and 割引 rows are left off.
    EXPECT_EQ(t.ItemRows().size(), 1u);

    t = ComputeSalesTotals(data.records, "8", {});
    EXPECT_TRUE(t.ItemRows().empty());
    // With no positions every column of the total row is zero, averages included.
    EXPECT_EQ(t.SummaryRows()[3], QStringList({"合計", "0件", "0", "¥0", "¥0", "¥0", "¥0", "¥0"}));

    // Prices at the currency limit stop at the limit instead of wrapping round.
    addSale("20240510", 3, 2, {{"特注", 2, kMaxYen}, {"特注", 3, kMaxYen}});
    t = ComputeSalesTotals(data.records, "5", {3});
    // Five times kMaxYen over two lines still totals kMaxYen, both in the delivery sales and in
    // the item amount.
    EXPECT_EQ(t.DeliverySales, kMaxYen);
    EXPECT_EQ(t.Items.at(0).Amount, kMaxYen);
    EXPECT_GT(t.DeliveryTax, 0);
}

TEST(SalesExchangeSort, SameOrderAsThePairwiseLoopOnRandomTables)
{
    // A fixed seed makes every round reproducible, so the round and position printed on failure
    // can be rerun.
    std::mt19937 random(20240510);
    for (int round = 0; round < 2000; ++round) {
        const int n = int(random() % 80);
        // Amounts run from -2 up to spread - 3, so negatives, zeros and repeats all occur; n can
        // be 0, which covers the empty table.
        const int spread = 1 + int(random() % 12); // few distinct amounts: many ties
        std::vector<ItemTotal> items;
        for (int i = 0; i < n; ++i)
            items.push_back({QString::number(i), 0, 0, qint64(random() % spread) - 2});
        std::vector<ItemTotal> fast = items, literal = items;
        ExchangeSortByAmount(fast);
        literalExchangeSort(literal);
        ASSERT_EQ(fast.size(), literal.size());
        // Names are the original indices, so equal names at every position mean both sorts gave
        // the same permutation, ties included.
        for (size_t i = 0; i < fast.size(); ++i)
            ASSERT_EQ(fast[i].Name, literal[i].Name) << "round " << round << " position " << i;
    }
}

TEST_F(SalesTotalsTest, Export_BytesQuotedCp932CrLf)
{
    const std::vector<QStringList> rows = {
        {"ラーメン", "3", "¥500", "¥1,500"}, {"", "", "", ""}, {"割引", "2", "", "-¥150"}};
    // Every field is in double quotes, the yen sign is dropped from money while thousands
    // separators stay, text is CP932, and each row, the blank one too, ends in CRLF.
    const QByteArray want("\"\x83\x89\x81[\x83\x81\x83\x93\",\"3\",\"500\",\"1,500\"\r\n"
                          "\"\",\"\",\"\",\"\"\r\n"
                          "\"\x8a\x84\x88\xf8\",\"2\",\"\",\"-150\"\r\n");
    EXPECT_EQ(ItemCsvBytes(rows), want);

    // fileNext answers the next save dialog with this path.
    prompt.fileNext(folder.file("out.csv"));
    EXPECT_TRUE(ExportItemCsv(rows));
    EXPECT_EQ(folder.read("out.csv"), want);
    EXPECT_EQ(prompt.fileDialogTitles.last(), "売上データのエクスポート");
    EXPECT_EQ(prompt.last().title, "完了");
    EXPECT_EQ(prompt.last().text, "エクスポートが完了しました。");

    prompt.clear();
    // An empty answer to the file dialog makes the export return false without showing any box.
    prompt.fileNext(QString());
    EXPECT_FALSE(ExportItemCsv(rows));
    EXPECT_EQ(prompt.count(), 0);

    // Writing into a folder that does not exist fails with exactly one error box, code 5.
    prompt.fileNext(folder.file("no/such/folder/out.csv"));
    EXPECT_FALSE(ExportItemCsv(rows));
    ASSERT_EQ(prompt.count(), 1);
    EXPECT_EQ(prompt.last().text, ErrorBoxText(5, "エクスポートファイル書き込みエラー"));
}

TEST(SalesCaption, PeriodAndTimes)
{
    SearchCriteria c;
    c.Start = "20240501";
    c.End = "20240531";
    c.TimeStart = "110000";
    c.TimeEnd = "140000";
    // Dates are shown with slashes and times cut to hours and minutes; when End equals Start only
    // one date is shown.
    EXPECT_EQ(TotalsCaption(kTotalsCaptionPrefix, c), "売上集計 [ 2024/05/01 ～ 2024/05/31 11:00-14:00 ]");
    c.End = c.Start;
    EXPECT_EQ(TotalsCaption(kStaffCaptionPrefix, c), "スタッフ別集金集計 [ 2024/05/01 11:00-14:00 ]");
}

TEST_F(SalesTotalsTest, AdminTotals_PrintsWhatTheWindowComputes)
{
    addBook();
    // The record files are closed before another process reads the same folder.
    data.records.CloseRecordFiles();
    QProcess admin;
    admin.start(SORANOWA_ADMIN_PATH,
                {"totals", folder.path(), "--from", "20240510", "--to", "20240510", "--csv", folder.file("t.csv")});
    // Waits at most 30 seconds; on timeout the test stops instead of reading partial output.
    ASSERT_TRUE(admin.waitForFinished(30000));
    EXPECT_EQ(admin.exitCode(), 0) << admin.readAllStandardError().toStdString();
    const QStringList lines = QString::fromUtf8(admin.readAllStandardOutput()).split('\n');
    // Index 8 is read below, so at least nine lines are required first.
    ASSERT_GE(lines.size(), 9);
    EXPECT_EQ(lines[0], "売上集計 [ 2024/05/10 00:00-23:59 ]");
    // The tool reads the folder's own tax rate: none set, so prices include tax.
    EXPECT_EQ(lines[4], "合計\t3件\t10\t¥3,900\t¥0\t¥3,900\t¥1,300\t¥1,300");
    EXPECT_EQ(lines[8], "ラーメン\t3\t¥500\t¥1,600");
    // The CSV starts with the same ラーメン row as the window's first item row, quantity 3 and amount
    // 1,600.
    EXPECT_TRUE(folder.read("t.csv").startsWith("\"\x83\x89\x81[\x83\x81\x83\x93\",\"3\",\"500\",\"1,600\"\r\n"));
}

TEST_F(SalesTotalsTest, ADeliveryInTheLastSecondBeforeMidnightCountsEverywhere)
{
    // Completed at 23:59:59.6 and at 23:59:59.9996: cut to 23:59:59, never rounded up to the
    // midnight that reads as "not delivered".
    addSale("20240510", 1, 2, {{"ラーメン", 2, 500}}, QTime(23, 59, 59, 600));
    // DoneTime counts days, with the fraction as the time of day; this fraction is 86,399.9996
    // seconds, which must still read as 23:59:59.
    addSale("20240510", 2, 12, {{"餃子", 1, 300}}, QTime(12, 0), "鈴木",
            [](SalesRecord &s) { s.DoneTime = at(QDate(2024, 5, 10), QTime(0, 0)) + 0.99999999537; });
    for (int pos = 1; pos <= 2; ++pos)
        EXPECT_EQ(DoneTimeKey(data.records.SalesIndex[size_t(pos)].DoneTime), QStringLiteral("235959")) << pos;

    SearchCriteria day;
    day.Start = day.End = QStringLiteral("20240510");
    // Both sales must be found by a search over that day, and the totals are computed from the
    // positions it returns.
    const std::vector<int> positions = RowPositions(SearchSales(data.records, day).Rows);
    ASSERT_EQ(positions.size(), 2u);
    const SalesTotals t = ComputeSalesTotals(data.records, "5", positions);
    EXPECT_EQ(t.DeliveryCount, 2);
    // 1,000 + 300 = 1,300: both sales count as delivered.
    EXPECT_EQ(t.DeliverySales, 1300);
    const StaffCollection c = ComputeStaffCollection(data.records, "5", data.settings.StaffList, positions);
    EXPECT_EQ(c.CountText(), "2件");

    // The sales chart reads the same time of day from its copy of the file.
    const SalesCopy copy = LoadSalesCopy(folder.file(QStringLiteral("Sales.snw")));
    ASSERT_EQ(copy.Sales.size(), 2u);
    EXPECT_EQ(copy.Sales[0].DoneKey, 235959);
    EXPECT_EQ(copy.Sales[1].DoneKey, 235959);
    const SalesChartCriteria all{ChartRangePeriods(QDate(2024, 5, 10), QDate(2024, 5, 10)), ChartAllDay()};
    const ChartDrawing items = DrawSalesChart(copy, SalesChartKind::Item, all);
    ASSERT_FALSE(items.Table.Values.empty());
    double charted = 0;
    // Adds the first column of every item row; the sum must equal the 1,300 the totals found.
    for (const std::vector<double> &item : items.Table.Values)
        charted += item.at(0);
    EXPECT_EQ(charted, 1300.0);
}
