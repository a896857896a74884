// The sales search, the totals and the staff collection read the orders through a mapping of
// the sales file; whatever the period, they must list and count exactly what reading the orders
// one by one gives, down to the yen.
#include "salestest.h"

#include "sales/salessearch.h"
#include "sales/salescopy.h"
#include "sales/salestotals.h"
#include "store/helpers.h"

#include <QFile>

#include "mock/testfolder.h"

#include <random>

namespace
{

using Mode = SaleBytesReader::Mode;

void expectSameRows(const std::vector<SalesRow> &a, const std::vector<SalesRow> &b)
{
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].Pos, b[i].Pos);
        EXPECT_EQ(a[i].OrderTime(), b[i].OrderTime());
        EXPECT_EQ(a[i].Name(), b[i].Name());
        EXPECT_EQ(a[i].Tel(), b[i].Tel());
    }
}

QString dayText(const QDate &d)
{
    return d.toString("yyyyMMdd");
}

} // namespace

struct SalesReadingTest : SalesTest {
    std::mt19937 random{2024};

    int pick(int n) { return int(random() % unsigned(n)); }

    // Two years of orders: take-out, known and deleted customers, lines with zero and negative
    // quantities, discounts, staff on and off the list, orders not yet delivered; some orders
    // deleted afterwards so that list positions and record numbers part.
    void addTwoYears(int orders)
    {
        const QStringList items = {"ラーメン", "餃子", "ビール", "ライス", "チャーハン", "天津飯", "杏仁豆腐"};
        const QStringList staff = {"佐藤", "鈴木", "", "退職者"};
        const QList<qint32> customers = {1, 2, 12, 99};
        const QDate first(2023, 1, 1);
        for (int i = 0; i < orders; ++i) {
            const QDate day = first.addDays(i * 730 / orders);
            std::vector<Line> lines;
            for (int n = 1 + pick(5); n > 0; --n)
                lines.push_back({items[pick(items.size())], qint16(pick(6) - 1), 100 * (1 + pick(30))});
            const std::optional<QTime> done =
                pick(10) == 0 ? std::nullopt : std::optional<QTime>(QTime(10 + pick(13), pick(60), pick(60)));
            addSale(dayText(day), qint16(1 + i % 300), customers[pick(customers.size())], lines, done,
                    staff[pick(staff.size())], [&](SalesRecord &s) {
                        s.ServiceDiscount = pick(5) == 0 ? qint16(-50 * (1 + pick(3))) : 0;
                        s.PointDiscount = pick(7) == 0 ? -100 * (1 + pick(5)) : 0;
                    });
        }
        for (int n = 0; n < orders / 20; ++n)
            ASSERT_TRUE(data.records.DeleteSale(1 + pick(data.records.SalesCount())));
    }

    SearchCriteria randomPeriod()
    {
        SearchCriteria c;
        const QDate from = QDate(2022, 12, 1).addDays(pick(800));
        c.Start = dayText(from);
        c.End = dayText(from.addDays(pick(400)));
        if (pick(3) == 0) {
            c.TimeStart = QString("%1%200").arg(10 + pick(6), 2, 10, QChar('0')).arg(pick(60), 2, 10, QChar('0'));
            c.TimeEnd = QString("%1%200").arg(16 + pick(8), 2, 10, QChar('0')).arg(pick(60), 2, 10, QChar('0'));
        }
        if (pick(4) == 0)
            c.CustomerId = QString::number(QList<int>{1, 2, 12, 99, 5}[pick(5)]);
        return c;
    }
};

TEST_F(SalesReadingTest, MappedReadingListsAndCountsExactlyAsReadingOneByOne)
{
    // Enough orders that the whole two years, the first round, read their runs ahead on a
    // second thread.
    addTwoYears(2600);
    ASSERT_EQ(prompt.count(), 0);
    for (int round = 0; round < 25; ++round) {
        SearchCriteria c = randomPeriod();
        if (round == 0) {
            c = SearchCriteria();
            c.Start = "20230101";
            c.End = "20241231";
        }
        SCOPED_TRACE(
            QString("%1-%2 %3-%4 customer %5").arg(c.Start, c.End, c.TimeStart, c.TimeEnd, c.CustomerId).toStdString());
        const FoundSales mappedFound = SearchSales(data.records, c, Mode::Mapped);
        const FoundSales plainFound = SearchSales(data.records, c, Mode::PerRecord);
        const std::vector<SalesRow> &mapped = mappedFound.Rows, &plain = plainFound.Rows;
        expectSameRows(mapped, plain);
        // The index filter against the rules read as text: dates, delivery times of day, number.
        std::vector<int> expected;
        for (int pos = 1; pos <= data.records.SalesCount(); ++pos) {
            const SalesIndexEntry &e = data.records.SalesIndex[size_t(pos)];
            const QString date = e.OrderDate(), time = DoneTimeKey(e.DoneTime);
            if (date >= c.Start && date <= c.End && time >= c.TimeStart && time <= c.TimeEnd &&
                (c.CustomerId.isEmpty() || QString::number(e.CustomerId) == c.CustomerId))
                expected.push_back(pos);
        }
        EXPECT_EQ(RowPositions(mapped), expected);
        // By order time either way, equal times in list order, as a plain stable sort of the texts.
        const std::vector<SalesRow> reversed(mapped.rbegin(), mapped.rend());
        for (const auto &[from, order] :
             {std::pair{&mapped, SortOrder::Ascending}, std::pair{&mapped, SortOrder::Descending},
              std::pair{&reversed, SortOrder::Ascending}}) {
            std::vector<SalesRow> byTime = *from, reference = *from;
            SortSalesRows(byTime, 0, order);
            std::stable_sort(reference.begin(), reference.end(), [order = order](const SalesRow &a, const SalesRow &b) {
                return order == SortOrder::Ascending ? a.OrderTime() < b.OrderTime() : a.OrderTime() > b.OrderTime();
            });
            EXPECT_EQ(RowPositions(byTime), RowPositions(reference));
        }

        // Totals in a list order other than the file's, as after sorting by name.
        std::vector<SalesRow> sorted = mapped;
        SortSalesRows(sorted, 1, SortOrder::Descending);
        const std::vector<int> positions = RowPositions(sorted);
        const SalesTotals t = ComputeSalesTotals(data.records, "8", positions, Mode::Mapped);
        const SalesTotals u = ComputeSalesTotals(data.records, "8", positions, Mode::PerRecord);
        EXPECT_EQ(t.ItemRows(), u.ItemRows());
        EXPECT_EQ(t.SummaryRows(), u.SummaryRows());

        // The yen of every line, summed from the decoded orders, reach the item list in full.
        qint64 lineYen = 0, itemYen = 0;
        for (int pos : positions) {
            const std::optional<SalesRecord> sale = data.records.ReadSale(pos);
            ASSERT_TRUE(sale.has_value());
            for (int i = 1; i <= kMaxOrderLines && sale->ItemQty[i] >= 1; ++i)
                lineYen += sale->ItemQty[i] * CurrencyToYen(sale->ItemPrice[i]);
        }
        for (const ItemTotal &item : t.Items)
            itemYen += item.Amount;
        EXPECT_EQ(itemYen, lineYen);
        EXPECT_EQ(t.TakeOutSales + t.DeliverySales, lineYen);

        // In the list's order too, where a period's records lie close together and are read in
        // runs.
        for (const std::vector<int> &order : {positions, RowPositions(mapped)}) {
            const StaffCollection m =
                ComputeStaffCollection(data.records, "8", data.settings.StaffList, order, Mode::Mapped);
            const StaffCollection p =
                ComputeStaffCollection(data.records, "8", data.settings.StaffList, order, Mode::PerRecord);
            EXPECT_EQ(m.Rows(), p.Rows());
            EXPECT_EQ(m.MoneyText(), p.MoneyText());
        }
    }
    EXPECT_EQ(prompt.count(), 0);
}

TEST_F(SalesReadingTest, AnOrderStoredSinceTheLastSearchIsListedAndCounted)
{
    addTwoYears(200);
    SearchCriteria all;
    all.Start = "20230101";
    all.End = "20241231";
    const int before = int(SearchSales(data.records, all).Rows.size());
    // An order stored now lies past what an earlier reading saw of the file.
    addSale("20241231", 7, 2, {{"ラーメン", 3, 700}}, QTime(20, 0), "鈴木");
    const FoundSales found = SearchSales(data.records, all);
    const std::vector<SalesRow> &rows = found.Rows;
    ASSERT_EQ(int(rows.size()), before + 1);
    EXPECT_EQ(rows.back().OrderTime(), "2024/12/31 11:00");
    const SalesTotals t = ComputeSalesTotals(data.records, "10", {rows.back().Pos});
    EXPECT_EQ(t.DeliverySales, 2100);
    EXPECT_EQ(t.DeliveryTax, 210);
}

TEST_F(SalesReadingTest, AnOrderCutOffTheEndOfTheFileIsReportedOnceAsWhenReadOneByOne)
{
    addTwoYears(60);
    addSale("20241231", 7, 2, {{"ラーメン", 3, 700}}, QTime(20, 0), "鈴木"); // the file's last record
    SearchCriteria all;
    all.Start = "20230101";
    all.End = "20241231";
    const std::vector<int> positions = RowPositions(SearchSales(data.records, all).Rows);
    // The file loses the second half of its last record behind the program's back.
    const QString path = data.records.filePath(RecordStore::kSalesFile);
    QFile file(path);
    ASSERT_TRUE(file.resize(file.size() - kSalesRecordLength / 2));

    const SalesTotals mapped = ComputeSalesTotals(data.records, "10", positions, Mode::Mapped);
    ASSERT_EQ(prompt.count(), 1);
    EXPECT_EQ(prompt.last().text, ErrorBoxText(10, "売上データの読み込みエラー"));
    prompt.clear();
    const SalesTotals plain = ComputeSalesTotals(data.records, "10", positions, Mode::PerRecord);
    EXPECT_EQ(prompt.count(), 1);
    EXPECT_EQ(mapped.SummaryRows(), plain.SummaryRows());
    EXPECT_EQ(mapped.ItemRows(), plain.ItemRows());

    // The staff collection reads close records in runs; the run holding the cut record falls back.
    prompt.clear();
    const StaffCollection inRuns = ComputeStaffCollection(data.records, "10", {"", "鈴木"}, positions, Mode::Mapped);
    EXPECT_EQ(prompt.count(), 1);
    const StaffCollection oneByOne =
        ComputeStaffCollection(data.records, "10", {"", "鈴木"}, positions, Mode::PerRecord);
    EXPECT_EQ(inRuns.Rows(), oneByOne.Rows());
    EXPECT_EQ(inRuns.MoneyText(), oneByOne.MoneyText());
}

namespace
{
struct PriceInPlace {
    qint64 yen;
};
struct PriceInRuns {
    static constexpr bool kReadInRuns = true;
    qint64 yen;
};
} // namespace

// Another program cuts the sales file short while a scan reads it through the mapping: the
// program must not die of the bus error, must list only whole records as it read them, and tell
// the loss once.
TEST_F(SalesReadingTest, AFileCutShortDuringAMappedScanIsReportedOnceAndTheRestReadAsStored)
{
    // Enough records for a long scan to read its runs ahead on a second thread.
    constexpr int kRecords = 2100;
    for (int i = 0; i < kRecords; ++i)
        addSale(dayText(QDate(2024, 1, 1).addDays(i / 10)), qint16(1 + i % 10), 2, {{"ラーメン", 1, 100 + i}},
                QTime(12, 0), "佐藤");
    const QString path = data.records.filePath(RecordStore::kSalesFile);
    const qint64 keptRecords = 300; // part of the second block of records read at once
    // Just before the cut, the same file read one record at a time: what must come out after it.
    const auto yenUpTo = [](qint64 records) { return records * 100 + records * (records - 1) / 2; };

    // Read in place through the mapping, in runs of plain reads, and in runs read ahead by a
    // second thread (the file cut again, with the same records back, each time). The first two
    // scan fewer records than a thread is worth.
    enum class Way { InPlace, InRuns, InRunsReadAhead };
    const QByteArray whole = ReadBytes(path);
    for (Way way : {Way::InPlace, Way::InRuns, Way::InRunsReadAhead}) {
        SCOPED_TRACE(int(way));
        QFile restore(path);
        ASSERT_TRUE(restore.open(QIODevice::WriteOnly) && restore.write(whole) == whole.size());
        restore.close();
        prompt.clear();
        std::vector<int> positions;
        for (int pos = 1; pos <= (way == Way::InRunsReadAhead ? kRecords : 1000); ++pos)
            positions.push_back(pos);
        SaleBytesReader reader(data.records, Mode::Mapped);
        std::vector<int> visited;
        qint64 yen = 0;
        const auto pick = [](const char *rec, auto &price) {
            price.yen = CurrencyToYen(RecordBytes::GetInt64(rec + SalesOffsets::ItemPrice + 8));
        };
        const auto use = [&](int pos, const auto &price) {
            if (visited.empty()) {
                QFile file(path); // the cut falls between the mapping and the reading of the rest
                ASSERT_TRUE(file.resize(keptRecords * kSalesRecordLength + 100));
            }
            visited.push_back(pos);
            yen += price.yen;
        };
        if (way == Way::InPlace)
            reader.Scan<PriceInPlace>(positions, pick, use);
        else
            reader.Scan<PriceInRuns>(positions, pick, use);
        // Records read ahead before the cut are listed as they were then read; every record is
        // listed whole or not at all, in order, and the loss is told once.
        const int listed = int(visited.size());
        if (way == Way::InRunsReadAhead) {
            EXPECT_GE(listed, keptRecords);
            EXPECT_LT(listed, kRecords);
        } else {
            EXPECT_EQ(listed, keptRecords);
        }
        ASSERT_FALSE(visited.empty());
        EXPECT_EQ(visited.back(), listed);
        EXPECT_EQ(yen, yenUpTo(listed));
        ASSERT_EQ(prompt.count(), 1);
        EXPECT_EQ(prompt.last().text, ErrorBoxText(10, "売上データの読み込みエラー"));
    }

    // A later scan maps the shortened file afresh and is told of the same loss, once.
    prompt.clear();
    SearchCriteria all;
    all.Start = "20240101";
    all.End = "20241231";
    const FoundSales found = SearchSales(data.records, all);
    const std::vector<SalesRow> &rows = found.Rows;
    EXPECT_EQ(int(rows.size()), keptRecords);
    EXPECT_EQ(prompt.count(), 1);
}

namespace
{

// Sums one byte of every mapped record; the pages of a file cut short are gone from under it.
struct Touch {
    const SalesFileMapping *mapping;
    qint64 upTo;
    qint64 sum = 0;
    static void read(void *context)
    {
        auto &t = *static_cast<Touch *>(context);
        for (qint64 n = 1; n <= t.upTo; ++n)
            t.sum += t.mapping->record(n)[SalesOffsets::ItemQty + 2];
    }
};

} // namespace

TEST_F(SalesReadingTest, AGuardedReadOfPagesCutFromUnderTheMappingFailsInsteadOfEndingTheProgram)
{
    for (int i = 0; i < 600; ++i)
        addSale(dayText(QDate(2024, 1, 1).addDays(i / 10)), qint16(1 + i % 10), 2, {{"餃子", 2, 300}});
    const QString path = data.records.filePath(RecordStore::kSalesFile);
    SalesFileMapping mapping(path);
    ASSERT_TRUE(mapping.isMapped());
    ASSERT_EQ(mapping.records(), 600);
    EXPECT_TRUE(mapping.stillHolds(600));
    QFile file(path);
    ASSERT_TRUE(file.resize(qint64(kSalesRecordLength) * 100 + 10));
    EXPECT_TRUE(mapping.stillHolds(100));
    EXPECT_FALSE(mapping.stillHolds(101));

    Touch all{&mapping, 600};
    EXPECT_FALSE(ReadMappedGuarded(&Touch::read, &all));
    // The guard stands again for the next read: a second bus error is caught as well.
    EXPECT_FALSE(ReadMappedGuarded(&Touch::read, &all));
    Touch inside{&mapping, 100};
    EXPECT_TRUE(ReadMappedGuarded(&Touch::read, &inside));
    EXPECT_EQ(inside.sum, 200);
}

TEST(SalesCopyReading, AFileCutShortWhileTheChartsCopyIsReadEndsTheCopyAndSaysSo)
{
    TestDataFolder folder;
    const QString path = folder.file(QStringLiteral("Sales.snw"));
    SalesRecord s;
    s.OrderDate = "20240105";
    s.OrderNo = 1;
    s.CustomerId = 2;
    s.ItemName[1] = "餃子";
    s.ItemQty[1] = 2;
    s.ItemPrice[1] = YenToCurrency(300);
    s.DoneTime = s.OrderTime = 45296.5;
    const QByteArray record = s.toBytes();
    const int records = 12000; // more than one step of the progress bar
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        for (int i = 0; i < records; ++i)
            ASSERT_EQ(f.write(record), record.size());
    }
    bool cut = false;
    bool ok = true;
    const SalesCopy copy = LoadSalesCopy(
        path,
        [&](qint64 kept, qint64 total) {
            EXPECT_EQ(total, records);
            if (!cut && kept > 0) {
                cut = true; // another program cuts the file to a third meanwhile
                QFile f(path);
                ASSERT_TRUE(f.resize(qint64(kSalesRecordLength) * records / 3));
            }
        },
        &ok);
    ASSERT_TRUE(cut);
    EXPECT_FALSE(ok);
    EXPECT_LT(copy.Sales.size(), size_t(records));
    for (const ChartSale &sale : copy.Sales)
        ASSERT_EQ(sale.Amount, 600);
}

TEST_F(SalesReadingTest, CustomerNumbersFarAboveTheRestAreClassedAsTheIndexHoldsThem)
{
    addCustomer(5000000, "", "000");           // a second take-out customer, far up
    addCustomer(5000001, "ﾀﾅｶ", "0311112222"); // a delivery customer, far up
    addSale("20240510", 1, 5000000, {{"ラーメン", 1, 700}});
    addSale("20240510", 2, 5000001, {{"餃子", 2, 300}}, QTime(12, 0), "鈴木");
    addSale("20240510", 3, 5000002, {{"ライス", 1, 200}}); // no such customer
    SearchCriteria day;
    day.Start = day.End = "20240510";
    const FoundSales found = SearchSales(data.records, day);
    const std::vector<SalesRow> &rows = found.Rows;
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1].Name(), "ﾀﾅｶ");
    EXPECT_EQ(rows[2].Name(), "削除");
    const SalesTotals t = ComputeSalesTotals(data.records, "10", RowPositions(rows));
    EXPECT_EQ(t.TakeOutCount, 1);
    EXPECT_EQ(t.TakeOutSales, 700);
    EXPECT_EQ(t.DeliveryCount, 1);
    EXPECT_EQ(t.DeliverySales, 800); // the missing customer's order is added in, uncounted
    const StaffCollection c = ComputeStaffCollection(data.records, "10", data.settings.StaffList, RowPositions(rows));
    EXPECT_EQ(c.Total.Count, 2); // the take-out order is left out
    EXPECT_EQ(c.Staff[2].Count, 1);
    EXPECT_EQ(c.Staff[2].WithTax, 660);
}
