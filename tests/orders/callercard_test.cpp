// The caller card on the record files: orders on their way first with their step, time and
// delivery staff, then the last completed ones; cancelled orders never show, and "前回と同じ"
// takes the order taken last among the rest.
#include "orderdata.h"

#include "orders/callercard.h"

namespace
{

class CallerCard : public OrderDataTest
{
  protected:
    void addSale(const char *date, qint16 no, qint32 customer, qint16 status, const QString &item,
                 const QTime &departed = QTime(12, 0), const QString &staff = QString())
    {
        AddTestSale(records(), date, no, customer, status, item, 1, departed, staff);
    }
    static QStringList rowsOf(const std::vector<CardOrder> &rows)
    {
        QStringList out;
        for (const CardOrder &r : rows)
            out << (r.InProgress ? r.Step + "|" + r.Staff : r.Date) + "|" + r.Items;
        return out;
    }
    std::vector<CardOrder> card(qint32 customer) { return CallerCardOrders(records(), customer, "8", kNow.date()); }
};

} // namespace

TEST_F(CallerCard, OrdersOnTheirWayComeFirstWithTheirStepTimeAndStaff)
{
    addSale("20240420", 1, 1, 0, QStringLiteral("天丼"));
    addSale("20240501", 1, 1, 0, QStringLiteral("ざるそば"));
    addSale("20240502", 1, 1, 0, QStringLiteral("親子丼"));
    addSale("20240503", 1, 1, 0, QStringLiteral("カツ丼"));
    addSale("20240509", 7, 1, 3, QStringLiteral("うな重"), QTime(19, 5), QStringLiteral("佐藤"));
    addSale("20240510", 1, 2, 2, QStringLiteral("ラーメン"), QTime(11, 0), QStringLiteral("鈴木")); // someone else
    addSale("20240510", 2, 1, 2, QStringLiteral("カレーライス"), QTime(12, 5), QStringLiteral("山田"));
    addSale("20240510", 3, 1, -1, QStringLiteral("取消した品")); // cancelled
    addSale("20240510", 4, 1, 1, QStringLiteral("餃子"), QTime(18, 40));

    const std::vector<CardOrder> rows = card(1);
    EXPECT_EQ(rowsOf(rows), (QStringList{
                                QStringLiteral("受付 18:30||餃子"),
                                QStringLiteral("出発 12:05|山田|カレーライス"),
                                // another day's step keeps its date
                                QStringLiteral("配達済 05/09 19:25|佐藤|うな重"),
                                QStringLiteral("2024/05/03|カツ丼"),
                                QStringLiteral("2024/05/02|親子丼"),
                                QStringLiteral("2024/05/01|ざるそば"),
                            }));
    EXPECT_EQ(rows[1].Billed, 864); // ¥800 and 8 % tax
    // "前回と同じ": the order taken last, the cancelled one after it not counted.
    ASSERT_EQ(RepeatRow(rows), 0);
    EXPECT_EQ(rows[0].Sale.ItemName[1], QStringLiteral("餃子"));
}

TEST_F(CallerCard, WithNothingOnItsWayTheLatestCompletedIsRepeated)
{
    addSale("20240501", 1, 1, 0, QStringLiteral("ざるそば"));
    addSale("20240502", 1, 1, 0, QStringLiteral("親子丼"));
    addSale("20240503", 1, 1, -1, QStringLiteral("取消した品"));
    const std::vector<CardOrder> rows = card(1);
    EXPECT_EQ(rowsOf(rows), (QStringList{QStringLiteral("2024/05/02|親子丼"), QStringLiteral("2024/05/01|ざるそば")}));
    ASSERT_EQ(RepeatRow(rows), 0);

    // Only cancelled orders, or none at all: an empty card and nothing to repeat.
    addSale("20240504", 1, 3, -1, QStringLiteral("取消した品"));
    EXPECT_TRUE(card(3).empty());
    EXPECT_TRUE(card(4).empty());
    EXPECT_EQ(RepeatRow(card(3)), -1);
}

TEST_F(CallerCard, AnOrderLeftUnfinishedAtTheStartOfTheFileIsStillFound)
{
    addSale("20240101", 1, 1, 1, QStringLiteral("年越しそば"), QTime(23, 10));
    for (int i = 0; i < 50; ++i)
        addSale("20240301", qint16(i + 1), 1, 0, QStringLiteral("ざるそば"));
    const CallerCardPositions found = CallerCardSalePositions(records(), 1);
    EXPECT_EQ(found.InProgress, std::vector<int>{1});
    EXPECT_EQ(found.Completed, (std::vector<int>{51, 50, 49}));
    EXPECT_EQ(CardStepText(records().ReadSale(1).value(), kNow.date()), QStringLiteral("受付 01/01 23:00"));
}
