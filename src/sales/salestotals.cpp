/*
 * Computes two summaries over a list of order positions and formats them as display rows: sales
 * split into take-out and delivery with per-item totals, and the money collected per delivering
 * staff member. Each computation builds a CustomerKinds table once. A SaleBytesReader then scans
 * the orders, calling a pick function that copies the needed bytes of each record into a small
 * struct, and a callback that adds that struct to the totals. FieldIds gives each stored name a
 * number in order of first appearance, so a repeated name reuses its number. The row and text
 * methods only format the computed fields.
 */
#include "sales/salestotals.h"

#include "store/money.h"
#include "store/cp932.h"
#include "store/helpers.h"
#include "store/fieldload.h"
#include "store/recordstore.h"
#include "store/saleamounts.h"
#include "sales/fieldids.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{

// A customer whose stored Tel equals this text is the take-out customer; every other live customer
// counts as delivery.
const QString kTakeOutTel = QStringLiteral("000");

// Average per order to whole yen, as the display format rounds it; "¥0" without orders.
QString average(qint64 sum, qint64 count)
{
    if (count == 0)
        return FormatYen(0);
    // llround rounds halves away from zero: 1001 yen over 2 orders is 500.5, shown as ¥501, and
    // 1000 over 3 is ¥333.
    return FormatYen(std::llround(double(sum) / double(count)));
}

// Byte widths of one item name slot and of the delivery staff field in a sale record.
constexpr int kNameWidth = 30;
constexpr int kStaffWidth = 20;

// A stored text as every reader of a record takes it: decoded, then NULs and trailing blanks cut.
QString trimmedText(const char *field, int width)
{
    return TrimField(FromCp932(field, width));
}

// Reads order slot i, counted from 1, with 2 bytes of quantity and 8 bytes of price per slot, so
// slot 0 of either array is never read. The price comes back through CurrencyToYen and the
// quantity through qty.
qint64 lineYen(const char *rec, int i, qint16 *qty)
{
    *qty = LoadField<qint16>(rec + SalesOffsets::ItemQty + 2 * i);
    return CurrencyToYen(LoadField<qint64>(rec + SalesOffsets::ItemPrice + 8 * i));
}

qint64 discountOf(qint16 service, qint32 point)
{
    // Only negative values count as discounts and positive ones are ignored: service -100 with
    // point 50 gives -100, and service -100 with point -50 gives -150.
    return (service < 0 ? qint64(service) : 0) + (point < 0 ? qint64(point) : 0);
}

// What each customer number names: no live customer, a delivery customer or the take-out one.
class CustomerKinds
{
  public:
    enum Kind : qint8 { Missing, Delivery, TakeOut };

    // Position 0 is never filled, so its entry stays value-initialized to Missing.
    explicit CustomerKinds(const RecordStore &records) : m_positions(records), m_kinds(records.CustomerIndex.size())
    {
        for (size_t p = 1; p < m_kinds.size(); ++p)
            m_kinds[p] = records.CustomerIndex[p].Tel == kTakeOutTel ? TakeOut : Delivery;
    }
    Kind of(qint32 id) const
    {
        const int p = m_positions.of(id);
        // A position below 1, as for an id with no live customer, gives Missing.
        return p < 1 ? Missing : m_kinds[size_t(p)];
    }

  private:
    CustomerPositions m_positions;
    std::vector<Kind> m_kinds;
};

// What the totals take of one order: the counted lines with their stored names.
struct TotalsFields {
    qint32 customerId;
    qint32 pointDiscount;
    qint16 serviceDiscount;
    int lines;
    qint16 qty[kMaxOrderLines];
    qint64 price[kMaxOrderLines];
    char name[kMaxOrderLines][kNameWidth];

    // These are cache hints for the bytes pick reads; they change no result.
    static void prefetch(const char *rec)
    {
        __builtin_prefetch(rec + SalesOffsets::CustomerId);
        __builtin_prefetch(rec + SalesOffsets::ItemName + kNameWidth);
        __builtin_prefetch(rec + SalesOffsets::ItemName + 3 * kNameWidth);
        __builtin_prefetch(rec + SalesOffsets::ItemQty);
        __builtin_prefetch(rec + SalesOffsets::ItemPrice + 8);
        __builtin_prefetch(rec + SalesOffsets::PointDiscount);
    }
    static void pick(const char *rec, TotalsFields &f)
    {
        f.customerId = LoadField<qint32>(rec + SalesOffsets::CustomerId);
        f.pointDiscount = LoadField<qint32>(rec + SalesOffsets::PointDiscount);
        f.serviceDiscount = LoadField<qint16>(rec + SalesOffsets::ServiceDiscount);
        f.lines = 0;
        // Lines end at the first slot whose quantity is below 1, so a slot after an empty or
        // negative one is not counted here, unlike in StaffFields.
        for (int i = 1; i <= kMaxOrderLines; ++i) {
            qint16 qty;
            const qint64 price = lineYen(rec, i, &qty);
            if (qty < 1)
                break;
            f.qty[f.lines] = qty;
            f.price[f.lines] = price;
            // The raw stored bytes are copied; FieldIds turns them into an item number in the scan
            // callback.
            std::memcpy(f.name[f.lines], rec + SalesOffsets::ItemName + kNameWidth * i, kNameWidth);
            ++f.lines;
        }
    }
};

// What the staff collection takes of one order: every slot counts, including those after an
// empty one.
struct StaffFields {
    static constexpr bool kReadInRuns = true;
    qint32 customerId;
    qint64 amount;
    qint64 discount;
    char staff[kStaffWidth];

    static void prefetch(const char *rec)
    {
        __builtin_prefetch(rec + SalesOffsets::CustomerId);
        __builtin_prefetch(rec + SalesOffsets::ItemQty);
        for (int line = 0; line < 3; ++line)
            __builtin_prefetch(rec + SalesOffsets::ItemPrice + 8 + 64 * line);
        __builtin_prefetch(rec + SalesOffsets::PointDiscount);
        __builtin_prefetch(rec + SalesOffsets::DeliveryStaff);
    }
    static void pick(const char *rec, StaffFields &f)
    {
        f.customerId = LoadField<qint32>(rec + SalesOffsets::CustomerId);
        f.amount = 0;
        // Every slot with a nonzero quantity adds, so a negative quantity lowers the amount.
        for (int i = 1; i <= kMaxOrderLines; ++i) {
            // A slot without a quantity adds nothing, whatever its price: most slots are empty.
            if (LoadField<qint16>(rec + SalesOffsets::ItemQty + 2 * i) == 0)
                continue;
            qint16 qty;
            const qint64 price = lineYen(rec, i, &qty);
            f.amount = SaturatingAdd(f.amount, SaturatingMul(qty, price));
        }
        f.discount = discountOf(LoadField<qint16>(rec + SalesOffsets::ServiceDiscount),
                                LoadField<qint32>(rec + SalesOffsets::PointDiscount));
        std::memcpy(f.staff, rec + SalesOffsets::DeliveryStaff, kStaffWidth);
    }
};

} // namespace

// Tax is computed and clamped per order before it is added, so the total tax is a sum of per-order
// taxes rather than the tax of the summed sales.
SalesTotals ComputeSalesTotals(RecordStore &records, const QString &taxRate, const std::vector<int> &positions,
                               SaleBytesReader::Mode reading)
{
    SalesTotals t;
    const double rate = AmountNumber(taxRate);
    const CustomerKinds customers(records);
    // Item numbers follow the first appearance of each name, as the items do.
    std::vector<QString> names;
    FieldIds<kNameWidth> nameIds(names, trimmedText);
    SaleBytesReader reader(records, reading);
    reader.Scan<TotalsFields>(positions, TotalsFields::pick, [&](int, const TotalsFields &sale) {
        const CustomerKinds::Kind kind = customers.of(sale.customerId);
        const bool takeOut = kind == CustomerKinds::TakeOut;
        // An order whose customer is no longer live is counted in neither order count.
        if (kind != CustomerKinds::Missing)
            ++(takeOut ? t.TakeOutCount : t.DeliveryCount);
        qint64 amount = 0;
        for (int i = 0; i < sale.lines; ++i) {
            const qint64 line = SaturatingMul(sale.qty[i], sale.price[i]);
            amount = SaturatingAdd(amount, line);
            (takeOut ? t.TakeOutQty : t.DeliveryQty) += sale.qty[i];
            const quint32 id = nameIds.idOf(sale.name[i]);
            // An id equal to the current item count marks a name seen for the first time; its
            // entry keeps this line's unit price as the item's price.
            if (id == t.Items.size())
                t.Items.push_back({names[id], 0, sale.price[i], 0});
            ItemTotal &item = t.Items[id];
            item.Qty += sale.qty[i];
            item.Amount = SaturatingAdd(item.Amount, line);
        }
        qint64 &sales = takeOut ? t.TakeOutSales : t.DeliverySales;
        sales = SaturatingAdd(sales, amount);
        qint64 &tax = takeOut ? t.TakeOutTax : t.DeliveryTax;
        tax = SaturatingAdd(tax, ClampYen(ComputeTaxAtRate(amount, rate)));
        // Each negative discount field counts once, so an order with service -100 and point -50
        // adds 2 to DiscountCount and -150 to DiscountTotal.
        for (qint64 discount : {qint64(sale.serviceDiscount), qint64(sale.pointDiscount)}) {
            if (discount < 0) {
                t.DiscountTotal = SaturatingAdd(t.DiscountTotal, discount);
                ++t.DiscountCount;
            }
        }
    });
    // Sorting waits until the scan ends because the numbers from nameIds index Items while the
    // scan runs.
    ExchangeSortByAmount(t.Items);
    return t;
}

std::vector<QStringList> SalesTotals::ItemRows() const
{
    std::vector<QStringList> rows;
    // Two spare places for the blank row and the discount row.
    rows.reserve(Items.size() + 2);
    for (const ItemTotal &item : Items)
        rows.push_back({item.Name, QString::number(item.Qty), FormatYen(item.Price), FormatYen(item.Amount)});
    if (DiscountCount > 0) {
        rows.push_back({QString(), QString(), QString(), QString()});
        rows.push_back({QStringLiteral("割引"), QString::number(DiscountCount), QString(), FormatYen(DiscountTotal)});
    }
    return rows;
}

std::vector<QStringList> SalesTotals::SummaryRows() const
{
    const QString ken = QStringLiteral("件");
    const qint64 count = TakeOutCount + DeliveryCount;
    const qint64 sales = SaturatingAdd(TakeOutSales, DeliverySales);
    const qint64 tax = SaturatingAdd(TakeOutTax, DeliveryTax);
    // Only the last row uses withTax, adding DiscountTotal, which is zero or negative: ¥11,000
    // with -500 of discounts gives ¥10,500.
    const qint64 withTax = SaturatingAdd(sales, tax);
    auto row = [&](const QString &label, qint64 n, qint64 qty, qint64 s, qint64 x) {
        // Each row's averages divide by that row's own order count, so a kind with no orders shows
        // ¥0.
        const qint64 inc = SaturatingAdd(s, x);
        return QStringList{label,        QString::number(n) + ken, QString::number(qty), FormatYen(s),
                           FormatYen(x), FormatYen(inc),           average(s, n),        average(inc, n)};
    };
    const QString none;
    return {
        row(QStringLiteral("お持帰り"), TakeOutCount, TakeOutQty, TakeOutSales, TakeOutTax),
        row(QStringLiteral("配達"), DeliveryCount, DeliveryQty, DeliverySales, DeliveryTax),
        QStringList{none, none, none, none, none, none, none, none},
        row(QStringLiteral("合計"), count, TakeOutQty + DeliveryQty, sales, tax),
        QStringList{QStringLiteral("割引"), QString::number(DiscountCount) + ken, none, none, none,
                    FormatYen(DiscountTotal), none, none},
        QStringList{QStringLiteral("割引後合計"), none, none, none, none,
                    FormatYen(SaturatingAdd(withTax, DiscountTotal)), none, none},
    };
}

StaffCollection ComputeStaffCollection(RecordStore &records, const QString &taxRate, const QStringList &staffList,
                                       const std::vector<int> &positions, SaleBytesReader::Mode reading)
{
    StaffCollection c;
    const double rate = AmountNumber(taxRate);
    const CustomerKinds customers(records);
    // Row 0 collects orders whose staff name is blank or not in the list. Staff from index 1
    // follow in order, so indexes into Staff match indexes into staffList.
    c.Staff.push_back({QStringLiteral("未記入")});
    QHash<QString, int> staffAt;
    for (int i = 1; i < staffList.size(); ++i) {
        c.Staff.push_back({staffList[i]});
        // When a name is listed twice, its orders go to its first row.
        if (!staffAt.contains(staffList[i]))
            staffAt.insert(staffList[i], i);
    }
    // Each distinct stored name is looked up in the staff list once.
    std::vector<QString> names;
    FieldIds<kStaffWidth> nameIds(names, trimmedText);
    std::vector<int> rowOfName;
    SaleBytesReader reader(records, reading);
    reader.Scan<StaffFields>(positions, StaffFields::pick, [&](int, const StaffFields &sale) {
        // Only take-out orders are left out; orders whose customer is missing still count.
        if (customers.of(sale.customerId) == CustomerKinds::TakeOut)
            return;
        const qint64 withTax = SaturatingAdd(sale.amount, ClampYen(ComputeTaxAtRate(sale.amount, rate)));
        const quint32 id = nameIds.idOf(sale.staff);
        if (id == rowOfName.size())
            rowOfName.push_back(names[id].isEmpty() ? 0 : staffAt.value(names[id], 0));
        // Each order adds alike to its staff row and to the grand total, so Total matches the sum
        // of the rows.
        for (StaffTotal *s : {&c.Staff[size_t(rowOfName[id])], &c.Total}) {
            ++s->Count;
            s->WithTax = SaturatingAdd(s->WithTax, withTax);
            s->Discount = SaturatingAdd(s->Discount, sale.discount);
        }
    });
    return c;
}

std::vector<QStringList> StaffCollection::Rows() const
{
    std::vector<QStringList> rows;
    // The collected money is WithTax plus Discount, which is zero or negative.
    for (const StaffTotal &s : Staff)
        rows.push_back({s.Name, QString::number(s.Count), FormatYen(s.WithTax), FormatYen(s.Discount),
                        FormatYen(SaturatingAdd(s.WithTax, s.Discount))});
    return rows;
}

QString StaffCollection::CountText() const
{
    return QString::number(Total.Count) + QStringLiteral("件");
}
QString StaffCollection::WithTaxText() const
{
    return FormatYen(Total.WithTax);
}
QString StaffCollection::DiscountText() const
{
    return FormatYen(Total.Discount);
}
QString StaffCollection::MoneyText() const
{
    return FormatYen(SaturatingAdd(Total.WithTax, Total.Discount));
}

QString TotalsCaption(const QString &prefix, const SearchCriteria &c)
{
    // Dates are stored as yyyyMMdd and times as HHmm: 20040105 becomes 2004/01/05 and 0930 becomes
    // 09:30.
    auto date = [](const QString &d) { return d.left(4) + u'/' + d.mid(4, 2) + u'/' + d.mid(6, 2); };
    auto time = [](const QString &t) { return t.left(2) + u':' + t.mid(2, 2); };
    const QString times = time(c.TimeStart) + u'-' + time(c.TimeEnd) + QStringLiteral(" ]");
    // A range of one day shows its date only once.
    if (c.Start != c.End)
        return prefix + date(c.Start) + QStringLiteral(" ～ ") + date(c.End) + u' ' + times;
    return prefix + date(c.Start) + u' ' + times;
}
