/*
 * Implements the shop settings form's rules apart from its widgets: field checks run as a value is
 * left, and ConfirmShopInput runs the checks OK and apply need before saving. A field check
 * returns a FieldCheck that ReportFieldCheck turns into the matching warning. MissingFieldsText
 * builds the single message for empty required fields, and IsShopSetUp reuses it as its test. Both
 * point checks read the five values through PointValues in list order, so an index they return
 * matches the index PointListValues takes.
 */
#include "settings/shopform.h"

#include "platform/prompt.h"
#include "store/helpers.h"
#include "store/numbertext.h"

namespace ShopForm
{

const QStringList &PointListValues(int field)
{
    // One suggestion list per point field, in the order PointValues returns the values.
    static const std::array<QStringList, kPointFieldCount> lists = {
        QStringList{"100", "200", "300", "500", "1000", "2000", "3000", "5000", "10000"},
        QStringList{"1", "2", "3", "5", "10", "20", "30", "50", "100", "200", "300", "500", "1000", "2000"},
        QStringList{"10", "20", "30", "50", "100", "200", "300", "500", "1000", "2000", "3000", "5000"},
        QStringList{"10", "20", "30", "50", "100", "200", "300", "500", "1000", "2000", "3000", "5000"},
        QStringList{"1", "2", "3", "6", "12"},
    };
    static const QStringList none;
    // A field outside 0..kPointFieldCount-1 gets the empty list instead of an out-of-range read.
    return field >= 0 && field < kPointFieldCount ? lists[field] : none;
}

std::array<QString, kPointFieldCount> PointValues(const ShopSettings &values)
{
    return {values.PointYenUnit, values.PointsPerUnit, values.PointStep, values.PointStepYen, values.PointValidMonths};
}

bool IsNumberText(const QString &text)
{
    return ::IsNumberText(text);
}

// Drops blanks and thousands separators, so " 1,500 " reads as 1500; only called after
// IsNumericInput has passed the text.
static double NumberValue(const QString &text)
{
    QString plain = text.trimmed();
    plain.remove(QLatin1Char(','));
    return plain.toDouble();
}

FieldCheck CheckDigitsField(const QString &text)
{
    // The rule of every phone box: a number, and no "-".
    return IsPhoneInput(text) ? FieldCheck::Accepted : FieldCheck::NotNumeric;
}

FieldCheck CheckPointField(const QString &text)
{
    // An empty point box is let through here; FirstIncompletePointField refuses it later, on OK.
    if (text.isEmpty())
        return FieldCheck::Accepted;
    if (!IsNumericInput(text))
        return FieldCheck::NotNumeric;
    const double value = NumberValue(text);
    // Example: "0" and "-5" are out of range, "30,001" gives 30001 > kPointMaximum and is refused,
    // and "30,000" passes. A decimal such as "0.5" passes here and is only refused by
    // FirstUnusablePointField on OK.
    if (value <= 0 || value > kPointMaximum)
        return FieldCheck::OutOfRange;
    return FieldCheck::Accepted;
}

bool ReportFieldCheck(FieldCheck result)
{
    switch (result) {
    case FieldCheck::Accepted:
        return true;
    case FieldCheck::NotNumeric:
        ShowWarning(kNotNumericTitle, kNotNumericText);
        return false;
    case FieldCheck::OutOfRange:
        ShowWarning(kOutOfRangeTitle, kOutOfRangeText);
        return false;
    }
    // Reached only for a value outside the three enumerators.
    return false;
}

QString MissingFieldsText(const ShopSettings &values)
{
    QString lines;
    // Adds one caption line per empty field, in the fixed order of the calls below.
    const auto require = [&lines](bool missing, const char *caption) {
        if (missing)
            lines += QString::fromUtf8(caption) + kLineBreak;
    };
    require(values.ShopName.isEmpty(), "・店舗名");
    require(values.ShopZip.isEmpty(), "・郵便番号");
    require(values.ShopAddress.isEmpty(), "・住所");
    // All three telephone parts must be filled; any empty part gives a single line.
    require(values.ShopTel[0].isEmpty() || values.ShopTel[1].isEmpty() || values.ShopTel[2].isEmpty(), "・電話番号");
    require(values.TaxRate.isEmpty(), "・消費税");
    // Example: with the name and tax empty the text is "・店舗名\r\n・消費税\r\nを入力して下さい。".
    return lines.isEmpty() ? QString() : lines + kMissingSuffix;
}

bool IsShopSetUp(const ShopSettings &values)
{
    return MissingFieldsText(values).isEmpty();
}

int FirstIncompletePointField(const ShopSettings &values)
{
    // Point values count only when PointService is exactly "1"; any other value, the empty one
    // included, skips the check.
    if (values.PointService != QLatin1String("1"))
        return -1;
    const auto points = PointValues(values);
    for (int i = 0; i < kPointFieldCount; ++i) {
        if (points[i].isEmpty() || points[i] == QLatin1String("0"))
            return i;
    }
    return -1;
}

int FirstUnusablePointField(const ShopSettings &values)
{
    if (values.PointService != QLatin1String("1"))
        return -1;
    const auto points = PointValues(values);
    for (int i = 0; i < kPointFieldCount; ++i) {
        // Refused when WholeNumberOf yields nothing for the text, or the number is below 1 or
        // above kPointMaximum.
        const std::optional<qint64> n = WholeNumberOf(points[i]);
        if (!n || *n < 1 || *n > kPointMaximum)
            return i;
    }
    return -1;
}

// The checks run in a fixed order and only the first failure is shown. Incomplete comes before
// unusable, so an empty or "0" value gets the not-entered message rather than the range one.
bool ConfirmShopInput(const ShopSettings &values)
{
    const QString missing = MissingFieldsText(values);
    if (!missing.isEmpty()) {
        ShowWarning(kInputErrorTitle, missing);
        return false;
    }
    if (FirstIncompletePointField(values) >= 0) {
        ShowWarning(kPointIncompleteTitle, kPointIncompleteText);
        return false;
    }
    if (FirstUnusablePointField(values) >= 0) {
        ShowWarning(kOutOfRangeTitle, kOutOfRangeText);
        return false;
    }
    return true;
}

} // namespace ShopForm
