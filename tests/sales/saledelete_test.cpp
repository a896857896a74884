/*
 * Checks deleting one sale from the history. Declining the warning leaves the sales unchanged.
 * Accepting returns the points spent, takes back the points earned, recounts uses and first/last
 * dates from the customer's remaining orders, and sets the stored record's status to −1. An order
 * whose customer number has no record is deleted without touching the customer file.
 */
#include "salestest.h"

#include "sales/saledelete.h"
#include "store/records.h"

namespace
{

CustomerRecord storedCustomer(const TestDataFolder &folder, int recordNo)
{
    // Reads the raw customer file; record numbers start at 1, so record 3 starts at 2 ×
    // kCustomerRecordLength.
    const QByteArray bytes = folder.read("Customer.snw");
    return CustomerRecord::fromBytes(bytes.constData() + (recordNo - 1) * kCustomerRecordLength);
}

} // namespace

TEST_F(SalesTest, Delete_GivesPointsBackRecountsUsageAndMarksTheRecord)
{
    data.settings.Shop.PointService = "1";
    data.settings.Shop.PointYenUnit = "100";
    data.settings.Shop.PointsPerUnit = "1";
    data.settings.Shop.PointStep = "10";
    data.settings.Shop.PointStepYen = "100";
    data.settings.Shop.PointValidMonths = "12";
    addCustomer(20, "ﾎﾟｲﾝﾄ ｷｬｸ", "0311112222", 50);
    // The customer just added is the last record, so its number is the count.
    const int customerRecord = data.records.CustomerCount();
    addSale("20240501", 1, 20, {{"ラーメン", 1, 600}});
    // Earned 30 points on 3,100 - 100 yen and spent 10 points for a 100-yen discount.
    addSale("20240510", 1, 20, {{"特上寿司", 1, 3100}}, QTime(12, 0), "佐藤",
            [](SalesRecord &s) { s.PointDiscount = -100; });

    prompt.answerNext(PromptAnswer::No);
    EXPECT_FALSE(DeleteSaleFromHistory(data, 2, "ﾎﾟｲﾝﾄ ｷｬｸ"));
    EXPECT_EQ(prompt.last().title, "削除確認");
    // The text shows the order time, 11:00, not the 12:00 delivery.
    EXPECT_EQ(prompt.last().text, "2024/05/10 11:00 「ﾎﾟｲﾝﾄ ｷｬｸ」 様の売上履歴を削除しますか？");
    EXPECT_EQ(prompt.last().defaultAnswer, PromptAnswer::No);
    EXPECT_EQ(prompt.last().icon, PromptIcon::Warning);
    EXPECT_EQ(data.records.SalesCount(), 2);

    EXPECT_TRUE(DeleteSaleFromHistory(data, 2, "ﾎﾟｲﾝﾄ ｷｬｸ"));
    EXPECT_EQ(data.records.SalesCount(), 1);
    const CustomerRecord c = storedCustomer(folder, customerRecord);
    EXPECT_EQ(c.Points, 30); // 50 + 10 - 30
    EXPECT_EQ(c.UseCount, 1);
    // With the May 10 order gone, the May 1 order is both the first and the last use.
    EXPECT_DOUBLE_EQ(c.FirstUseDate, at(QDate(2024, 5, 1), QTime(11, 0)));
    EXPECT_DOUBLE_EQ(c.LastUseDate, at(QDate(2024, 5, 1), QTime(11, 0)));
    const QByteArray sales = folder.read("Sales.snw");
    // Record 2 starts one record length into the file and is still there, marked −1, though the
    // sales count has fallen to 1.
    EXPECT_EQ(RecordBytes::GetInt16(sales.constData() + kSalesRecordLength + SalesOffsets::Status), -1);
}

TEST_F(SalesTest, Delete_OrderOfDeletedCustomerChangesNoCustomer)
{
    data.settings.Shop.PointService = "1";
    addSale("20240510", 1, 99, {{"ラーメン", 1, 600}});
    const QByteArray before = folder.read("Customer.snw");
    EXPECT_TRUE(DeleteSaleFromHistory(data, 1, "削除"));
    EXPECT_EQ(data.records.SalesCount(), 0);
    // The customer file is unchanged byte for byte.
    EXPECT_EQ(folder.read("Customer.snw"), before);
}
