/*
 * Builds the caller card for the order window. CallerCardSalePositions walks the SalesIndex once,
 * from its end, to collect the positions of orders in progress and the latest completed ones.
 * CallerCardOrders reads each of those sales and turns it through cardRow into a CardOrder with
 * its date, item text, billed amount and, for orders in progress, the step and staff. RepeatRow
 * picks the most recently taken row, and RepeatLinesFrom reprices that sale's lines against the
 * current menu table.
 */
#include "orders/callercard.h"

#include "platform/clock.h"
#include "store/oledate.h"
#include "store/recordstore.h"

#include <QHash>

namespace
{

const QString kDeliveryFee = QStringLiteral("配達料");

// Only an 8-character text is cut into yyyy/mm/dd. Any other length, empty included, is returned
// unchanged.
QString slashDate(const QString &yyyymmdd)
{
    if (yyyymmdd.size() != 8)
        return yyyymmdd;
    return yyyymmdd.left(4) + QLatin1Char('/') + yyyymmdd.mid(4, 2) + QLatin1Char('/') + yyyymmdd.mid(6, 2);
}

// The option is shown only when set and not kNoOption, and the quantity only when it is not 1. For
// example, name A, option B, quantity 2 gives "A（B）×2". Lines are joined with "、".
QString itemsText(const SalesRecord &sale)
{
    QStringList parts;
    for (const OrderLine &line : LinesFromSale(sale)) {
        QString text = line.MenuName;
        if (!line.Option.isEmpty() && line.Option != kNoOption)
            text += QStringLiteral("（") + line.Option + QStringLiteral("）");
        if (line.Qty != 1)
            text += QStringLiteral("×") + QString::number(line.Qty);
        parts << text;
    }
    return parts.join(QStringLiteral("、"));
}

// Statuses 1 to 3 count as in progress. cardRow and CallerCardSalePositions share this test, so
// the card and the scan agree on which orders it covers.
bool isInProgress(qint16 status)
{
    return status >= 1 && status <= 3;
}

CardOrder cardRow(const SalesRecord &sale, int pos, const QString &taxRate, const QDate &today)
{
    CardOrder row{slashDate(sale.OrderDate), itemsText(sale), AmountsFromSale(sale, taxRate).Billed, sale, pos};
    row.InProgress = isInProgress(sale.Status);
    if (row.InProgress) {
        row.Step = CardStepText(sale, today);
        row.Staff = sale.DeliveryStaff.trimmed();
    }
    return row;
}

} // namespace

CallerCardPositions CallerCardSalePositions(const RecordStore &records, qint32 customerId, int completed)
{
    CallerCardPositions found;
    if (customerId <= 0)
        return found;
    const auto &index = records.SalesIndex;
    // Position 0 is never examined. The walk cannot stop early, because an order in progress may
    // lie anywhere. With completed = 3 and five completed orders, only the three nearest the end
    // are kept.
    for (int pos = int(index.size()) - 1; pos >= 1; --pos) {
        const SalesIndexEntry &e = index[pos];
        if (e.CustomerId != customerId)
            continue;
        if (e.Status == 0) {
            if (int(found.Completed.size()) < completed)
                found.Completed.push_back(pos);
        } else if (isInProgress(e.Status)) {
            found.InProgress.push_back(pos);
        }
    }
    return found;
}

QString CardStepText(const SalesRecord &sale, const QDate &today)
{
    QString step;
    double time = kUnsetTime;
    switch (sale.Status) {
    case 1:
        step = QStringLiteral("受付");
        time = sale.OrderTime;
        break;
    case 2:
        step = QStringLiteral("出発");
        time = sale.DepartTime;
        break;
    case 3:
        step = QStringLiteral("配達済");
        time = sale.DoneTime;
        break;
    default:
        return QString();
    }
    // An unset time never counts as the same day, so it goes through FormatDayTime.
    const bool sameDay = time != kUnsetTime && FromOleDate(time).date() == today;
    return step + QLatin1Char(' ') + (sameDay ? FormatTime(time) : FormatDayTime(time));
}

std::vector<CardOrder> CallerCardOrders(RecordStore &records, qint32 customerId, const QString &taxRate,
                                        const QDate &today)
{
    // An invalid date falls back to the clock's today, so callers may omit it.
    const QDate day = today.isValid() ? today : Clock::Now().date();
    const CallerCardPositions positions = CallerCardSalePositions(records, customerId);
    std::vector<CardOrder> rows;
    // Orders in progress come before completed ones, and each part keeps its newest-first order
    // from the scan.
    for (const std::vector<int> *part : {&positions.InProgress, &positions.Completed}) {
        for (int pos : *part) {
            const std::optional<SalesRecord> sale = records.ReadSale(pos);
            if (sale)
                rows.push_back(cardRow(*sale, pos, taxRate, day));
        }
    }
    return rows;
}

// Picks the largest SalesIndex position; on a tie the first row wins. For rows with Pos 40, 55 and
// 12 the result is 1.
int RepeatRow(const std::vector<CardOrder> &rows)
{
    int best = -1;
    for (int i = 0; i < int(rows.size()); ++i) {
        if (best < 0 || rows[size_t(i)].Pos > rows[size_t(best)].Pos)
            best = i;
    }
    return best;
}

std::vector<RepeatLine> RepeatLinesFrom(const SalesRecord &sale, const std::vector<MenuEntry> &menuTable)
{
    // The first entry of a name is the one the order windows offer.
    QHash<QString, qint64> prices;
    // Slot 0 of the menu table is skipped, and entries with empty names are ignored.
    for (std::size_t i = 1; i < menuTable.size(); ++i) {
        const MenuEntry &e = menuTable[i];
        if (!e.MenuName.isEmpty() && !prices.contains(e.MenuName))
            prices.insert(e.MenuName, CurrencyToYen(e.Price));
    }
    std::vector<RepeatLine> lines;
    for (const OrderLine &old : LinesFromSale(sale)) {
        RepeatLine r{old, false};
        const auto it = prices.constFind(old.MenuName);
        // A found name only replaces the unit price; quantity and option stay as ordered. A line
        // not found keeps its old price.
        if (it != prices.constEnd())
            r.Line.UnitPrice = *it;
        else if (old.MenuName != kDeliveryFee)
            r.Gone = true; // the delivery fee is no menu item: it keeps its amount, unmarked
        lines.push_back(r);
    }
    return lines;
}
