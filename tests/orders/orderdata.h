#pragma once
// A temporary data folder with the record files opened on it, the scripted prompt service and
// a pinned clock: what the order-entry tests share.
#include <gtest/gtest.h>

#include "mock/testfolder.h"
#include "mock/testprompt.h"
#include "platform/clock.h"
#include "store/appdata.h"
#include "store/oledate.h"
#include "store/saleamounts.h"

#include <memory>

// Adds a customer in 新宿区 with motive 3; returns its index position.
inline int AddTestCustomer(RecordStore &r, const QString &tel, const QString &name, qint32 points = 0,
                           double lastUse = 0, qint16 useCount = 0, const QString &building = QString(),
                           const QString &remarks = QString())
{
    CustomerRecord c;
    c.CustomerId = r.MaxCustomerId() + 1;
    c.Tel = tel;
    c.NameKana = name;
    c.Zip = QStringLiteral("1600023");
    c.City = QStringLiteral("新宿区");
    c.Banchi = QStringLiteral("西新宿2-8-1");
    c.Building = building;
    c.Remarks = remarks;
    c.Points = points;
    c.LastUseDate = lastUse;
    c.FirstUseDate = lastUse;
    c.UseCount = useCount;
    c.Motive = 3;
    EXPECT_TRUE(r.AddCustomer(c));
    return r.CustomerCount();
}

// Adds a one-line order of `item` at ¥800; the step times follow the status: taken 10 minutes
// before `departed`, on its way at `departed` (status 2 and after), delivered 20 minutes later
// (status 3 and 0), containers collected with the delivery (status 0).
inline void AddTestSale(RecordStore &r, const char *date, qint16 no, qint32 customer, qint16 status,
                        const QString &item, qint16 qty = 1, const QTime &departed = QTime(12, 0),
                        const QString &staff = QString())
{
    SalesRecord s;
    s.OrderDate = QString::fromLatin1(date);
    s.OrderNo = no;
    s.CustomerId = customer;
    s.Status = status;
    const QDateTime at(QDate::fromString(s.OrderDate, QStringLiteral("yyyyMMdd")), departed);
    s.OrderTime = ToOleDate(at.addSecs(-10 * 60));
    s.DepartTime = s.DoneTime = s.CollectTime = s.DesignatedTime = kUnsetTime;
    if (status != 1)
        s.DepartTime = ToOleDate(at);
    if (status == 3 || status == 0)
        s.DoneTime = ToOleDate(at.addSecs(20 * 60));
    if (status == 0)
        s.CollectTime = s.DoneTime;
    s.DeliveryStaff = staff;
    s.ItemName[1] = item;
    s.ItemOption[1] = kNoOption;
    s.ItemPrice[1] = YenToCurrency(800);
    s.ItemQty[1] = qty;
    EXPECT_TRUE(r.AddSale(s));
}

class OrderDataTest : public ::testing::Test
{
  protected:
    static inline const QDateTime kNow{QDate(2024, 5, 10), QTime(18, 45)};

    void SetUp() override
    {
        Clock::Pin(kNow);
        data = std::make_unique<AppData>(folder.path());
        ASSERT_TRUE(data->records.OpenRecordFiles());
        ASSERT_TRUE(data->records.BuildIndexes());
    }
    void TearDown() override
    {
        data.reset();
        Clock::Unpin();
    }

    RecordStore &records() { return data->records; }

    // A customer on file; returns its index position.
    int addCustomer(const QString &tel, const QString &name, qint32 points = 0, double lastUse = 0, qint16 useCount = 0)
    {
        return AddTestCustomer(records(), tel, name, points, lastUse, useCount);
    }

    // The point service of the examples: 1 point per 100 yen, 100 points worth 100 yen, 6 months.
    void pointServiceOn()
    {
        ShopSettings &s = data->settings.Shop;
        s.PointService = "1";
        s.PointYenUnit = "100";
        s.PointsPerUnit = "1";
        s.PointStep = "100";
        s.PointStepYen = "100";
        s.PointValidMonths = "6";
    }

    // What another program start would read: a second store on the same files.
    std::unique_ptr<RecordStore> reopened()
    {
        auto r = std::make_unique<RecordStore>(folder.path());
        EXPECT_TRUE(r->OpenRecordFiles());
        EXPECT_TRUE(r->BuildIndexes());
        return r;
    }

    TestDataFolder folder;
    TestPrompt prompt;
    std::unique_ptr<AppData> data;
};
