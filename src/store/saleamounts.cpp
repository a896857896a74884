/*
 * Computes an order's amounts and the customer's point balance from a stored sale and the shop's
 * settings. AmountsFromSale is the shared core: the point functions call it with a tax rate of
 * "0", since PointsBase excludes tax, and turn PointsBase into points with the PointRules built by
 * FromShop. Every double is brought back through RoundHalfEven or a clamp, so a result past the
 * qint32 or qint64 range stops at that range's end.
 */
#include "store/saleamounts.h"

#include "store/numbertext.h"
#include "store/oledate.h"

#include <cfenv>
#include <cmath>
#include <limits>
#include <optional>

namespace
{

qint32 clampPoints(double value)
{
    if (value > 2147483647.0)
        return 2147483647;
    if (value < -2147483648.0)
        return -2147483647 - 1;
    return qint32(RoundHalfEven(value));
}

bool active(const PointRules &rules, const CustomerRecord &customer)
{
    return rules.usable && customer.Points >= 0;
}

// The whole number nearest below or at `value`, kept within qint64 (0 for NaN).
qint64 clampToInt64(double value)
{
    if (std::isnan(value))
        return 0;
    // 2^63 is exactly representable; every double below it converts without overflow.
    if (value >= 9223372036854775808.0)
        return std::numeric_limits<qint64>::max();
    if (value < -9223372036854775808.0)
        return std::numeric_limits<qint64>::min();
    return qint64(value);
}

} // namespace

// Every comma is removed wherever it sits, so "1,200" reads as 1200. A text that parses to
// infinity or NaN is refused, just like one that does not parse.
double AmountNumber(const QString &text, bool *ok)
{
    QString t = text.trimmed();
    t.remove(QLatin1Char(','));
    bool good = false;
    const double v = t.toDouble(&good);
    if (ok)
        *ok = good && std::isfinite(v);
    return good && std::isfinite(v) ? v : 0.0;
}

// nearbyint follows the current rounding mode, so nearest-even is set for this one call and the
// caller's mode is put back afterwards.
qint64 RoundHalfEven(double value)
{
    const int previous = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(value);
    std::fesetround(previous);
    return clampToInt64(r);
}

PointRules PointRules::FromShop(const ShopSettings &shop)
{
    PointRules r;
    // Points are counted in whole blocks: a parameter that is not a whole number of at least 1
    // (such as 0.5) would divide by zero or give points away, so the service is then off.
    bool usable = shop.PointService == QLatin1String("1");
    // All five parameters are read even after one of them fails, so each field still holds its
    // number (0 when it is not whole) while usable stays false.
    const auto parameter = [&usable](const QString &text) {
        const std::optional<qint64> n = WholeNumberOf(text);
        usable = usable && n && *n >= 1 && *n <= std::numeric_limits<int>::max();
        return n ? double(*n) : 0.0;
    };
    r.YenUnit = parameter(shop.PointYenUnit);
    r.PerUnit = parameter(shop.PointsPerUnit);
    r.Step = parameter(shop.PointStep);
    r.StepYen = parameter(shop.PointStepYen);
    r.ValidMonths = int(parameter(shop.PointValidMonths));
    r.usable = usable;
    return r;
}

qint64 ComputeTax(qint64 subtotal, const QString &taxRate)
{
    return ComputeTaxAtRate(subtotal, AmountNumber(taxRate));
}

qint64 ComputeTaxAtRate(qint64 subtotal, double rate)
{
    return ClampYen(clampToInt64(std::floor(double(subtotal) * rate / 100.0)));
}

OrderTotals ComputeTotals(const std::vector<OrderLine> &lines, const QString &taxRate)
{
    OrderTotals t;
    for (const OrderLine &line : lines) {
        t.Subtotal = SaturatingAdd(t.Subtotal, line.Amount());
        t.QtyCount = SaturatingAdd(t.QtyCount, line.Qty);
    }
    t.Tax = ComputeTax(t.Subtotal, taxRate);
    t.Total = SaturatingAdd(t.Subtotal, t.Tax);
    return t;
}

std::vector<OrderLine> LinesFromSale(const SalesRecord &sale)
{
    std::vector<OrderLine> lines;
    const int n = sale.LineCount();
    for (int i = 1; i <= n; ++i)
        lines.push_back({sale.ItemName[i], sale.ItemOption[i], CurrencyToYen(sale.ItemPrice[i]), sale.ItemQty[i]});
    return lines;
}

SaleAmounts AmountsFromSale(const SalesRecord &sale, const QString &taxRate)
{
    SaleAmounts a;
    // Empty slots hold 0, so every slot can be summed.
    for (int i = 1; i <= kMaxOrderLines; ++i)
        a.Subtotal = SaturatingAdd(a.Subtotal, SaturatingMul(sale.ItemQty[i], CurrencyToYen(sale.ItemPrice[i])));
    a.Tax = ComputeTax(a.Subtotal, taxRate);
    a.Total = SaturatingAdd(a.Subtotal, a.Tax);
    // Example: items of 3000 at tax rate 10, with ServiceDiscount -200 and PointDiscount -100,
    // give Tax 300, Total 3300, Discount -300, Billed 3000 and PointsBase 2700.
    a.Discount = qint64(sale.ServiceDiscount) + qint64(sale.PointDiscount);
    a.Billed = a.Discount < 0 ? SaturatingAdd(a.Total, a.Discount) : a.Total;
    a.PointsBase = SaturatingAdd(a.Subtotal, a.Discount);
    return a;
}

void ExpirePoints(CustomerRecord &customer, const PointRules &rules, const QDate &today)
{
    if (!active(rules, customer))
        return;
    // Without a readable last-use date there is nothing to count the validity from, so the balance
    // is dropped.
    if (customer.LastUseDate == kUnsetTime) {
        customer.Points = 0;
        return;
    }
    const QDateTime last = FromOleDate(customer.LastUseDate);
    if (!last.isValid()) {
        customer.Points = 0;
        return;
    }
    // addMonths moves a day past the end of a shorter month to that month's last day: a last use
    // on the 31st with one valid month expires on the last day of the next month.
    const QDate expiry = last.date().addMonths(rules.ValidMonths);
    // Points stay valid through the expiry day itself.
    if (today.daysTo(expiry) < 0)
        customer.Points = 0;
}

qint64 PointsEarnedByOrder(const SalesRecord &sale, const PointRules &rules)
{
    if (!rules.usable)
        return 0;
    const SaleAmounts a = AmountsFromSale(sale, QStringLiteral("0"));
    if (a.PointsBase <= 0)
        return 0;
    // Only whole blocks count: with YenUnit 100 and PerUnit 2, a base of 2750 gives 27 blocks and
    // 54 points.
    return RoundHalfEven(rules.PerUnit * std::floor(double(a.PointsBase) / rules.YenUnit));
}

void CommitPoints(const SalesRecord &sale, CustomerRecord &customer, const PointRules &rules)
{
    if (!active(rules, customer))
        return;
    const SaleAmounts a = AmountsFromSale(sale, QStringLiteral("0"));
    // Earning comes first, and spending is applied only while the balance is not negative. With
    // Step 1 and StepYen 10, a PointDiscount of -300 takes 30 points.
    if (a.PointsBase > 0)
        customer.Points =
            clampPoints(rules.PerUnit * std::floor(double(a.PointsBase) / rules.YenUnit) + double(customer.Points));
    if (customer.Points >= 0)
        customer.Points =
            clampPoints(double(customer.Points) + rules.Step * (double(sale.PointDiscount) / rules.StepYen));
}

void ReverseEarnedPoints(const SalesRecord &sale, CustomerRecord &customer, const PointRules &rules)
{
    if (!active(rules, customer))
        return;
    const SaleAmounts a = AmountsFromSale(sale, QStringLiteral("0"));
    // A base of zero or less earned nothing, so nothing is taken back.
    const double earned = a.PointsBase > 0 ? rules.PerUnit * std::floor(double(a.PointsBase) / rules.YenUnit) : 0.0;
    // The balance is floored at 0, so taking back points that were already spent leaves an empty
    // balance rather than a debt.
    const qint32 result = clampPoints(double(customer.Points) - earned);
    customer.Points = result < 0 ? 0 : result;
}

void ReverseSpentPoints(const SalesRecord &sale, CustomerRecord &customer, const PointRules &rules)
{
    if (!active(rules, customer))
        return;
    // There is no floor at 0 here; a negative PointDiscount makes this subtraction return the
    // spent points.
    customer.Points = clampPoints(double(customer.Points) - rules.Step * (double(sale.PointDiscount) / rules.StepYen));
}
