// The sales search, the totals and the staff collection read the orders through a mapping of
// the sales file; whatever the period, they must list and count exactly what reading the orders
// one by one gives, down to the yen.
#include "salestest.h"

#include "sales/salessearch.h"
#include "sales/salestotals.h"
#include "store/helpers.h"

#include <QFile>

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
        EXPECT_EQ(a[i].Name, b[i].Name);
        EXPECT_EQ(a[i].Tel, b[i].Tel);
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
    addTwoYears(1500);
    ASSERT_EQ(prompt.count(), 0);
    for (int round = 0; round < 25; ++round) {
        const SearchCriteria c = randomPeriod();
        SCOPED_TRACE(
            QString("%1-%2 %3-%4 customer %5").arg(c.Start, c.End, c.TimeStart, c.TimeEnd, c.CustomerId).toStdString());
        const std::vector<SalesRow> mapped = SearchSales(data.records, c, Mode::Mapped);
        const std::vector<SalesRow> plain = SearchSales(data.records, c, Mode::PerRecord);
        expectSameRows(mapped, plain);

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

        const StaffCollection m =
            ComputeStaffCollection(data.records, "8", data.settings.StaffList, positions, Mode::Mapped);
        const StaffCollection p =
            ComputeStaffCollection(data.records, "8", data.settings.StaffList, positions, Mode::PerRecord);
        EXPECT_EQ(m.Rows(), p.Rows());
        EXPECT_EQ(m.MoneyText(), p.MoneyText());
    }
    EXPECT_EQ(prompt.count(), 0);
}

TEST_F(SalesReadingTest, AnOrderStoredSinceTheLastSearchIsListedAndCounted)
{
    addTwoYears(200);
    SearchCriteria all;
    all.Start = "20230101";
    all.End = "20241231";
    const int before = int(SearchSales(data.records, all).size());
    // An order stored now lies past what an earlier reading saw of the file.
    addSale("20241231", 7, 2, {{"ラーメン", 3, 700}}, QTime(20, 0), "鈴木");
    const std::vector<SalesRow> rows = SearchSales(data.records, all);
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
    const std::vector<int> positions = RowPositions(SearchSales(data.records, all));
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
}
