#pragma once
// A shop for the head-office tests: its own data folder and record store, and the counter's
// record work (customers, orders, changes, cancellations) through the store's public operations.
#include "store/recordstore.h"

#include <QTemporaryDir>

#include <random>

class ChainShop
{
  public:
    // With `sampleOrders`, the folder starts as a demonstration shop (settings, staff, customers
    // and orders written by soranowa-admin sample-data, so not in the outbox).
    explicit ChainShop(quint32 seed, int sampleCustomers = 0, int sampleOrders = 0);
    QString folder() const { return m_dir.path(); }
    RecordStore &records() { return m_records; }

    // A take-out customer (telephone "000") and `count` delivery customers.
    void addCustomers(int count);
    // An order of 1-4 random lines for a random customer, numbered after the day's last one.
    void takeOrder(const QString &day);
    // A random order's first line gets another quantity; another order is deleted.
    void changeSomeOrder();
    void cancelSomeOrder();
    // A day of counter work: orders, a few changed and cancelled.
    void workADay(const QString &day, int orders);

    // Sums over the live orders on file, as the totals read them.
    struct Sums {
        qint64 orders = 0, takeOutSales = 0, deliverySales = 0, qty = 0;
    };
    Sums sums();

  private:
    QTemporaryDir m_dir;
    RecordStore m_records;
    std::mt19937 m_random;
};
