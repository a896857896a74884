/*
 * Drives a test shop's records through the same store operations the counter uses. Every random
 * choice comes from one generator seeded in the constructor, so the same seed and calls give the
 * same work. The constructor either fills the folder with the admin tool's sample-data command or
 * creates an empty outbox, then opens and indexes the record files, which every later call needs.
 * On an empty shop, addCustomers must run before takeOrder, because each order picks an existing
 * customer. workADay mixes orders with changes and cancellations, and sums reads back what is on
 * file so the server's figures can be compared.
 */
#include "chainshop.h"

#include "../admin/adminsupport.h"
#include "store/outbox.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Names and yen prices are paired by index, and takeOrder draws one index for both, so the two
// arrays must keep the same length: five, as the modulo there assumes.
const char *const kItems[] = {"ラーメン", "餃子", "チャーハン", "天津飯", "ビール"};
const qint64 kPrices[] = {650, 380, 720, 800, 500};
} // namespace

ChainShop::ChainShop(quint32 seed, int sampleCustomers, int sampleOrders) : m_records(m_dir.path()), m_random(seed)
{
    // A positive sampleOrders makes the admin tool write the data with --force, passing the same
    // seed, so those records bypass the outbox.
    if (sampleOrders > 0) {
        const AdminRun made =
            RunAdmin({QStringLiteral("sample-data"), m_dir.path(), QStringLiteral("--customers"),
                      QString::number(sampleCustomers), QStringLiteral("--orders"), QString::number(sampleOrders),
                      QStringLiteral("--seed"), QString::number(seed), QStringLiteral("--force")});
        EXPECT_EQ(made.exitCode, 0) << made.err.toStdString();
    } else {
        // A new shop of the chain: everything it does goes to the outbox.
        EXPECT_TRUE(Outbox::Create(m_dir.path() + QLatin1Char('/') + Outbox::kFileName));
    }
    EXPECT_TRUE(m_records.OpenRecordFiles());
    EXPECT_TRUE(m_records.BuildIndexes());
}

void ChainShop::addCustomers(int count)
{
    // Runs count + 1 times: i == 0 is the take-out customer with telephone "000", and the rest get
    // delivery numbers; for example, i = 7 gives "0310000007".
    for (int i = 0; i <= count; ++i) {
        CustomerRecord c;
        c.CustomerId = m_records.NextCustomerId();
        c.Tel = i == 0 ? QStringLiteral("000") : QStringLiteral("03%1").arg(10000000 + i);
        c.NameKana = QStringLiteral("ｺｷｬｸ%1").arg(i);
        ASSERT_TRUE(m_records.AddCustomer(c));
    }
}

void ChainShop::takeOrder(const QString &day)
{
    SalesRecord s;
    s.OrderDate = day;
    qint16 last = 0;
    // Scans every sale position for the day's highest order number, so with orders 1, 2 and 4 on
    // file the new order is 5; a day's first order gets 1.
    for (int pos = 1; pos <= m_records.SalesCount(); ++pos) {
        if (m_records.SalesIndex[size_t(pos)].OrderDate() == day)
            last = std::max(last, m_records.SalesIndex[size_t(pos)].OrderNo);
    }
    s.OrderNo = qint16(last + 1);
    // Picks a position from 1 to CustomerCount; the modulo needs at least one customer on file.
    const int customerPos = int(m_random() % quint32(m_records.CustomerCount())) + 1;
    s.CustomerId = m_records.CustomerIndex[size_t(customerPos)].CustomerId;
    s.OrderTime = 45000 + m_random() % 1000;
    const int lines = 1 + int(m_random() % 4);
    for (int i = 1; i <= lines; ++i) {
        const int item = int(m_random() % 5);
        s.ItemName[size_t(i)] = QString::fromUtf8(kItems[item]);
        s.ItemQty[size_t(i)] = qint16(1 + m_random() % 3);
        s.ItemPrice[size_t(i)] = YenToCurrency(kPrices[item]);
    }
    if (m_random() % 5 == 0)
        s.ServiceDiscount = -100;
    s.Status = qint16(m_random() % 2);
    // Most are delivered (the sales search lists only those), some at the stroke of midnight.
    if (m_random() % 4 != 0)
        s.DoneTime = std::floor(s.OrderTime) + double(m_random() % 1440) / 1440.0;
    // The order and its customer's points, as the order window stores them.
    const RecordStore::Group group(m_records);
    ASSERT_TRUE(m_records.AddSale(s));
    std::optional<CustomerRecord> c = m_records.ReadCustomer(customerPos);
    ASSERT_TRUE(c);
    c->Points += 10;
    ASSERT_TRUE(m_records.UpdateCustomer(customerPos, *c));
}

void ChainShop::changeSomeOrder()
{
    if (m_records.SalesCount() == 0)
        return;
    const int pos = int(m_random() % quint32(m_records.SalesCount())) + 1;
    std::optional<SalesRecord> s = m_records.ReadSale(pos);
    ASSERT_TRUE(s);
    // Cycles the first line's quantity through 1 to 5: 3 becomes 4 and 5 becomes 1.
    s->ItemQty[1] = qint16(s->ItemQty[1] % 5 + 1);
    s->Status = 0;
    ASSERT_TRUE(m_records.UpdateSale(pos, *s));
}

void ChainShop::cancelSomeOrder()
{
    if (m_records.SalesCount() > 0)
        ASSERT_TRUE(m_records.DeleteSale(int(m_random() % quint32(m_records.SalesCount())) + 1));
}

void ChainShop::workADay(const QString &day, int orders)
{
    // With 60 orders, changes follow orders 3, 10, …, 59 (nine of them) and cancellations follow
    // orders 5, 16, 27, 38 and 49 (five).
    for (int i = 0; i < orders; ++i) {
        takeOrder(day);
        if (i % 7 == 3)
            changeSomeOrder();
        if (i % 11 == 5)
            cancelSomeOrder();
    }
}

ChainShop::Sums ChainShop::sums()
{
    Sums sums;
    for (int pos = 1; pos <= m_records.SalesCount(); ++pos) {
        const std::optional<SalesRecord> s = m_records.ReadSale(pos);
        const int cp = m_records.FindCustomerPos(s->CustomerId);
        // A customer that is not found (cp 0) counts as delivery, as the server's left join in
        // serverSums treats it.
        const bool takeOut = cp > 0 && m_records.CustomerIndex[size_t(cp)].Tel == QLatin1String("000");
        ++sums.orders;
        // Lines end at the first one with a quantity below 1, or at kMaxOrderLines, whichever
        // comes first.
        for (int i = 1; i <= kMaxOrderLines && s->ItemQty[size_t(i)] >= 1; ++i) {
            (takeOut ? sums.takeOutSales : sums.deliverySales) +=
                s->ItemQty[size_t(i)] * CurrencyToYen(s->ItemPrice[size_t(i)]);
            sums.qty += s->ItemQty[size_t(i)];
        }
    }
    return sums;
}
