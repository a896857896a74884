/*
 * Builds the JSON the phone pages show of orders. listOf walks today's board rows and keeps those
 * with status 1 to 3 that a filter accepts. It rereads each of those orders, sorts them by order
 * time and turns each into OrderJson. OrderJson reads the customer and combines board fields,
 * delivery-note amounts and the order lines. SaleStamp hashes an order's stored bytes, so a
 * phone's later step can be checked against the order it saw.
 */
#include "shopnet/orderviews.h"

#include "board/boardrows.h"
#include "platform/clock.h"
#include "printing/deliverynote.h"
#include "store/helpers.h"
#include "store/oledate.h"
#include "store/recordstore.h"
#include "store/settingtables.h"

#include <QCryptographicHash>
#include <QRegularExpression>

#include <algorithm>

namespace
{

// "（なし）" stands for nothing chosen: the customer's own address, a line without options.
QString unlessNone(const QString &field)
{
    // A field holding only the marker becomes empty, so the page can test for absence instead of
    // comparing with the marker.
    const QString text = TrimField(field);
    return text == QStringLiteral("（なし）") ? QString() : text;
}

QJsonArray lines(const SalesRecord &sale, int lineCount)
{
    QJsonArray out;
    // Lines are numbered from 1, and lineCount comes from WorkOutNote, so the phone lists as many
    // lines as the delivery note.
    for (int i = 1; i <= lineCount; ++i) {
        out.append(QJsonObject{{QStringLiteral("name"), TrimField(sale.ItemName[size_t(i)])},
                               {QStringLiteral("qty"), sale.ItemQty[size_t(i)]},
                               {QStringLiteral("option"), unlessNone(sale.ItemOption[size_t(i)])},
                               {QStringLiteral("price"), FormatYen(CurrencyToYen(sale.ItemPrice[size_t(i)]))}});
    }
    return out;
}

// Orders of the board in progress, oldest first, that `keep` accepts.
template <typename Keep>
QJsonArray listOf(RecordStore &records, const SettingTables &settings, const QDate &today, Keep keep)
{
    std::vector<std::pair<SalesRecord, int>> picked;
    for (const BoardRow &row : BuildBoardRows(records, today)) {
        // Only rows with status 1, 2 or 3 are kept; all other rows are skipped.
        if (row.Status < 1 || row.Status > 3)
            continue;
        // A board row gives only a position, so the full order is read again; an order that can no
        // longer be read is left out.
        std::optional<SalesRecord> sale = records.ReadSale(row.SalePos);
        if (sale && keep(*sale))
            picked.emplace_back(std::move(*sale), row.SalePos);
    }
    // stable_sort keeps the board's order among orders with the same order time.
    std::stable_sort(picked.begin(), picked.end(),
                     [](const auto &a, const auto &b) { return a.first.OrderTime < b.first.OrderTime; });
    QJsonArray out;
    for (const auto &[sale, pos] : picked)
        out.append(OrderJson(records, settings, sale, pos));
    return out;
}

} // namespace

QString SaleStamp(const SalesRecord &sale)
{
    // Keeps the first 16 hex digits (64 bits) of the SHA-256. A change to any stored byte gives a
    // different stamp with near certainty.
    return QString::fromLatin1(QCryptographicHash::hash(sale.toBytes(), QCryptographicHash::Sha256).toHex().left(16));
}

QJsonObject OrderJson(RecordStore &records, const SettingTables &settings, const SalesRecord &sale, int salePos)
{
    // Positions start at 1. When no customer is found, customer stays empty and every customer
    // field below is blank.
    const int customerPos = records.FindCustomerPos(sale.CustomerId);
    std::optional<CustomerRecord> customer;
    if (customerPos >= 1)
        customer = records.ReadCustomer(customerPos);
    const BoardRow row =
        MakeBoardRow(sale, salePos, customer ? std::optional<QString>(customer->NameKana) : std::nullopt);
    // Without a customer, the note is worked out against a default-constructed CustomerRecord.
    const NoteFacts facts = WorkOutNote(sale, customer.value_or(CustomerRecord{}), settings.Shop, Clock::Now());

    const QString address = customer ? TrimField(customer->City) + TrimField(customer->Banchi) : QString();
    const QString place = unlessNone(sale.DeliverTo);
    const QString tel = customer ? TrimField(customer->Tel) : QString();
    QString dial = tel;
    // dial keeps only digits and '+', e.g. "03-1234-5678" becomes "0312345678".
    dial.remove(QRegularExpression(QStringLiteral("[^0-9+]")));
    return QJsonObject{
        {QStringLiteral("key"), row.Key},
        {QStringLiteral("no"), sale.OrderNo},
        {QStringLiteral("stamp"), SaleStamp(sale)},
        {QStringLiteral("status"), row.Status},
        {QStringLiteral("statusText"), row.StatusText},
        {QStringLiteral("color"), row.Color.name()},
        {QStringLiteral("orderTime"), row.OrderTime},
        {QStringLiteral("designated"), sale.DesignatedTime != kUnsetTime ? row.Designated : QString()},
        {QStringLiteral("depart"), row.Depart},
        {QStringLiteral("done"), row.Done},
        {QStringLiteral("name"), TrimField(row.CustomerName)},
        {QStringLiteral("address"), address},
        {QStringLiteral("building"), customer ? TrimField(customer->Building) : QString()},
        {QStringLiteral("place"), place},
        {QStringLiteral("mapQuery"), place.isEmpty() ? address : place},
        {QStringLiteral("tel"), tel},
        {QStringLiteral("dial"), dial},
        {QStringLiteral("remarks"), customer ? TrimField(customer->Remarks) : QString()},
        {QStringLiteral("lines"), lines(sale, facts.LineCount)},
        {QStringLiteral("billed"), FormatYen(facts.Billed)},
        {QStringLiteral("change"), facts.ChangeLine.trimmed()},
        {QStringLiteral("orderStaff"), TrimField(sale.OrderStaff)},
        {QStringLiteral("deliveryStaff"), TrimField(sale.DeliveryStaff)},
    };
}

QJsonArray DeliveryList(RecordStore &records, const SettingTables &settings, const QString &staff, const QDate &today)
{
    // Status 1 orders are listed for every staff member. Any other kept order is listed only when
    // its trimmed delivery staff equals `staff` exactly.
    return listOf(records, settings, today,
                  [&](const SalesRecord &sale) { return sale.Status == 1 || TrimField(sale.DeliveryStaff) == staff; });
}

QJsonArray KitchenList(RecordStore &records, const SettingTables &settings, const QDate &today)
{
    // Only status 1 orders, for all staff alike.
    return listOf(records, settings, today, [](const SalesRecord &sale) { return sale.Status == 1; });
}
