#pragma once
// The sales search: which delivered orders of a period (and of a time of day, and of one
// customer) are listed, and what the list, the line list and the progress list show of them.
#include "store/mappedsales.h"
#include "store/records.h"
#include "store/sortkind.h"

#include <QDate>
#include <QHash>
#include <QTime>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <vector>

class RecordStore;

// What the last search looked for. Dates "yyyymmdd", times "hhnnss"; compared as text.
struct SearchCriteria {
    QString Start;
    QString End;
    QString TimeStart = QStringLiteral("000000");
    QString TimeEnd = QStringLiteral("235959");
    QString CustomerId; // empty: every customer
    int Tab = 0;        // the criteria tab used: 0 months, 1 period, 2 one day
};

// Month tab: from the first ticked month to the end of the run of ticked months that follows it
// (January when none is ticked). `ticked[0]` is January.
void MonthPeriod(int year, const std::array<bool, 12> &ticked, QString *start, QString *end);
// The slot's start and end of a time picker as "hhnn00".
QString SlotTimeText(const QTime &time);

// The delivery time of day "hhnnss" of a DoneTime; a time of day of midnight, which the unset
// value 1.0 has, reads "350000" so that it lies after every searched slot.
QString DoneTimeKey(double doneTime);

// The name and phone number of each customer a search listed, as the customer index held them
// then; the rows of one search share them.
struct ListedCustomers {
    std::vector<QString> Names, Tels;
    ListedCustomers() = default;
    ListedCustomers(const ListedCustomers &) = delete;
    ListedCustomers &operator=(const ListedCustomers &) = delete;
    ~ListedCustomers(); // lets the texts go with their counts fetched ahead
};

// One row of the order list. A year can list a hundred thousand orders: the row keeps its order
// time as a number and its customer as a slot of the search's shared list, and makes the shown
// texts only when asked. The list it points to is kept by the search's FoundSales (a count per
// row would cost every row a shared count taken and given back).
struct SalesRow {
    int Pos = 0;         // SalesIndex position
    int Customer = -1;   // slot in Customers; -1 when the customer was deleted
    qint64 TimeKey = -1; // the shown order time as the number yyyymmddhhnn; -1 when it shows none
    const ListedCustomers *Customers = nullptr;

    QString OrderTime() const; // "yyyy/mm/dd hh:nn", or "" when the stored time is no date
    QString Name() const;      // NameKana, or "削除"
    QString Tel() const;       // or "------------"
    QString Column(int column) const { return column == 0 ? OrderTime() : (column == 1 ? Name() : Tel()); }
};

// The rows a search listed, with the customers' texts they share: rows copied out of it are
// good as long as it lives.
struct FoundSales {
    std::vector<SalesRow> Rows;
    std::shared_ptr<const ListedCustomers> Customers;
};

// "yyyy/mm/dd hh:nn" of a stored date; "" when it is not a date.
QString SalesRowTimeText(double value);
// The same moment as the number yyyymmddhhnn, which orders as the text does; -1 for "".
qint64 SalesRowTimeKey(double value);

// The first CustomerIndex position of each customer number, as FindCustomerPos finds it. Asked
// for every listed order, so answered mostly from a plain table by number (customer numbers are
// small and dense) rather than by hashing.
class CustomerPositions
{
  public:
    explicit CustomerPositions(const RecordStore &records);
    int of(qint32 id) const // -1 when no live customer has the number
    {
        if (id >= 0 && size_t(id) < m_table.size())
            return m_table[size_t(id)];
        return m_rest.value(id, -1);
    }

  private:
    std::vector<int> m_table;
    QHash<qint32, int> m_rest;
};

// Every SalesIndex entry matching the criteria, in index order, each order read from the file
// (through its mapping unless `reading` says otherwise; the result is the same).
FoundSales SearchSales(RecordStore &records, const SearchCriteria &criteria,
                       SaleBytesReader::Mode reading = SaleBytesReader::Mode::Mapped);
// Stable sort by one column's text (0 order time, 1 name, 2 phone).
void SortSalesRows(std::vector<SalesRow> &rows, int column, SortOrder order);
// The SalesIndex positions of the rows, in list order.
std::vector<int> RowPositions(const std::vector<SalesRow> &rows);

// What the line list and the progress list show of one order.
struct SaleDetailView {
    std::vector<QStringList> Lines;    // name (with option), quantity, unit price; discounts after
    std::vector<QStringList> Progress; // step, "mm/dd hh:nn" or "----------", staff
    qint64 LineTotal = 0;
    QString TotalText; // "合計：¥1,234"
};
SaleDetailView BuildSaleDetail(const SalesRecord &sale);

// The years offered by the month tab, newest first, as "2004年度", down to the oldest order's.
QStringList SearchYears(int currentYear, const QString &oldestSalesDate);
