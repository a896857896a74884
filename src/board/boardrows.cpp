/*
 * Builds the order board's rows from the sales index. It picks the orders to list by their raw
 * index bytes, then finds each listed order's customer in one pass over the customer index, then
 * reads each listed sale and formats it into a BoardRow. The status helpers map the stored numbers
 * 0 to 3 to a row's label, colour and icon. Status 0 is shown as the fourth, finished step.
 */
#include "board/boardrows.h"

#include "store/recordstore.h"

#include <QHash>

#include <cstring>

QString BoardStatusText(int status)
{
    switch (status) {
    case 1:
        return QStringLiteral("1:注文受付");
    case 2:
        return QStringLiteral("2:出前出発");
    case 3:
        return QStringLiteral("3:容器未回収");
    // The finished state is stored as 0 but labelled as step 4, after steps 1 to 3.
    case 0:
        return QStringLiteral("4:完了!");
    default:
        return QString();
    }
}

QColor BoardStatusColor(int status)
{
    switch (status) {
    case 1:
        return QColor(255, 0, 0);
    case 2:
        return QColor(255, 255, 0);
    case 3:
        return QColor(0, 255, 0);
    // Status 0, the finished state, falls through to white along with any unknown value.
    default:
        return QColor(255, 255, 255);
    }
}

StatusIcon BoardStatusIcon(int status)
{
    switch (status) {
    case 0:
        return StatusIcon::Complete;
    case 1:
        return StatusIcon::Received;
    case 2:
        return StatusIcon::Departed;
    case 3:
        return StatusIcon::ContainersOut;
    default:
        return StatusIcon::None;
    }
}

QString BoardRow::column(int index) const
{
    switch (index) {
    case 0:
        return StatusText;
    case 1:
        return CustomerName;
    case 2:
        return OrderTime;
    case 3:
        return Designated;
    case 4:
        return Depart;
    case 5:
        return Done;
    case 6:
        return Collect;
    default:
        return QString();
    }
}

BoardRow MakeBoardRow(const SalesRecord &sale, int salePos, const std::optional<QString> &customerName)
{
    BoardRow row;
    // The key is the order's date and number joined, as stored in the row's hidden tag.
    row.Key = sale.OrderKey();
    row.SalePos = salePos;
    row.Status = sale.Status;
    row.StatusText = BoardStatusText(sale.Status);
    row.Color = BoardStatusColor(sale.Status);
    row.Icon = BoardStatusIcon(sale.Status);
    row.CustomerExists = customerName.has_value();
    // Without a customer the row shows the deleted-customer text, and CustomerExists stays false.
    row.CustomerName = customerName.value_or(kDeletedCustomerName);
    row.OrderTime = FormatDayTime(sale.OrderTime);
    row.Designated = FormatDayTime(sale.DesignatedTime);
    row.Depart = FormatTime(sale.DepartTime);
    row.Done = FormatTime(sale.DoneTime);
    row.Collect = FormatTime(sale.CollectTime);
    row.OrderStaff = sale.OrderStaff;
    return row;
}

std::vector<BoardRow> BuildBoardRows(RecordStore &records, const QDate &today)
{
    // The day becomes eight ASCII digits, yyyyMMdd, so it can be compared byte for byte with the
    // index's date field.
    const QByteArray day = today.toString(QStringLiteral("yyyyMMdd")).toLatin1();
    std::vector<BoardRow> rows;

    // The whole index is scanned on every refresh: compare the raw key bytes, no text is built
    // for orders that are not listed.
    const std::vector<SalesIndexEntry> &index = records.SalesIndex;
    std::vector<int> listed;
    // Position 0 is skipped because sales positions count from 1; the customer loop below does the
    // same.
    for (size_t pos = 1; pos < index.size(); ++pos) {
        const SalesIndexEntry &e = index[pos];
        // An order is listed if its status is 1 or more, whatever its date, or if it is dated
        // today, including finished orders with status 0.
        if (e.Status >= 1 || std::memcmp(e.OrderDateBytes.data(), day.constData(), 8) == 0)
            listed.push_back(int(pos));
    }

    // Customer positions of the listed orders in one pass over the customer index; the first
    // entry with an id wins, as in a lookup by id.
    QHash<qint32, int> customerPos;
    for (int pos : listed)
        customerPos.insert(index[size_t(pos)].CustomerId, -1);
    const std::vector<CustomerIndexEntry> &customers = records.CustomerIndex;
    for (size_t i = 1; i < customers.size(); ++i) {
        auto it = customerPos.find(customers[i].CustomerId);
        // Only an entry still at -1 is filled in, so the first customer index entry carrying an id
        // wins over any later duplicates.
        if (it != customerPos.end() && it.value() == -1)
            it.value() = int(i);
    }

    rows.reserve(listed.size());
    for (int pos : listed) {
        // A sale that cannot be read is dropped, so there can be fewer rows than listed positions.
        const std::optional<SalesRecord> read = records.ReadSale(pos);
        if (!read)
            continue;
        // The lookup uses the CustomerId from the read record. An id that is missing from the
        // hash, or left at -1, gives the deleted-customer text.
        const int c = customerPos.value(read->CustomerId, -1);
        BoardRow row =
            MakeBoardRow(*read, pos, c != -1 ? std::optional<QString>(customers[size_t(c)].NameKana) : std::nullopt);
        rows.push_back(std::move(row));
    }
    return rows;
}
