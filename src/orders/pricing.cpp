/*
 * Checks and computes the order window's discounts. A typed service discount is checked by
 * CheckServiceDiscount. The point discount is derived by PointsToRedeem and PointDiscountYen as a
 * positive yen amount, which the confirm-time code negates. At confirmation,
 * ReportPointDiscountChange warns when the points changed elsewhere, and CheckDiscountsAtConfirm
 * refuses a blank service discount or a total below zero.
 */
#include "orders/pricing.h"

#include "platform/prompt.h"
#include "store/helpers.h"

#include <QLocale>

#include <cmath>

// An empty text and zero both pass. A positive value is refused; a magnitude above 30000 is too
// large. For example, "-30000" is Ok, "-30001" is TooLarge and "50" is NotNegative.
ServiceDiscountCheck CheckServiceDiscount(const QString &text)
{
    if (text.isEmpty())
        return ServiceDiscountCheck::Ok;
    if (!IsNumericInput(text))
        return ServiceDiscountCheck::NotNumeric;
    const double v = AmountNumber(text);
    if (v > 0)
        return ServiceDiscountCheck::NotNegative;
    if (std::fabs(v) > 30000)
        return ServiceDiscountCheck::TooLarge;
    return ServiceDiscountCheck::Ok;
}

void ShowServiceDiscountWarning(ServiceDiscountCheck result)
{
    switch (result) {
    case ServiceDiscountCheck::Ok:
        break;
    case ServiceDiscountCheck::NotNumeric:
        ShowNotNumericWarning();
        break;
    case ServiceDiscountCheck::NotNegative:
        ShowWarning(QStringLiteral("マイナスで入力して下さい"), QStringLiteral("マイナスを付けて入力して下さい。"));
        break;
    case ServiceDiscountCheck::TooLarge:
        ShowWarning(QStringLiteral("不正な値"), QStringLiteral("割引額を確認して下さい。"));
        break;
    }
}

QStringList ServiceDiscountChoices()
{
    return {QStringLiteral("-50"),  QStringLiteral("-60"),  QStringLiteral("-80"),  QStringLiteral("-100"),
            QStringLiteral("-150"), QStringLiteral("-200"), QStringLiteral("-250"), QStringLiteral("-300"),
            QStringLiteral("-350"), QStringLiteral("-400"), QStringLiteral("-450"), QStringLiteral("-500")};
}

bool PointDiscountAvailable(int lineCount, const PointRules &rules, qint32 points)
{
    // Requires at least one line, usable rules and a balance of at least one Step.
    return lineCount > 0 && rules.usable && points >= 0 && double(points) >= rules.Step;
}

qint64 PointsToRedeem(const std::vector<OrderLine> &lines, qint32 points, const PointRules &rules)
{
    if (!rules.usable || points < 0)
        return 0;
    // Whole blocks of Step points, with Step truncated to an integer. For example, 350 points with
    // Step 100 make 3 blocks.
    const qint64 blocks = qint64(points) / qint64(rules.Step);
    qint64 amount = 0;
    for (const OrderLine &line : lines)
        amount += line.Amount();
    if (blocks <= 0)
        return 0;
    // If the order amount exceeds the yen value of all blocks, every block is redeemed. Otherwise
    // only the blocks the amount fully covers are. With StepYen 100 and 3 blocks, an amount of
    // 1000 redeems 300 points, while 250 covers 2 blocks and redeems 200.
    if (double(amount) > rules.StepYen * double(blocks))
        return RoundHalfEven(rules.Step * double(blocks));
    const qint64 coveredBlocks = amount / qint64(rules.StepYen);
    return RoundHalfEven(rules.Step * double(std::max<qint64>(0, coveredBlocks)));
}

qint64 PointDiscountYen(const std::vector<OrderLine> &lines, qint32 points, const PointRules &rules)
{
    if (!rules.usable)
        return 0;
    const qint64 redeem = PointsToRedeem(lines, points, rules);
    // Converts the redeemed points back to yen at StepYen per Step. With Step and StepYen both
    // 100, 200 points give 200 yen.
    return RoundHalfEven(rules.StepYen * (double(redeem) / rules.Step));
}

void ShowNoPointsWarning(qint32 points)
{
    ShowWarning(QStringLiteral("割引できません"),
                QStringLiteral("ポイントが貯まっていません。\r\n\r\n現在のポイント：") + QString::number(points));
}

// Returns true and warns only when the amounts differ. Amounts are shown negated, so 200 appears
// as "-200円". A current amount of 0 says the discount can no longer be used.
bool ReportPointDiscountChange(qint64 shownYen, qint64 currentYen)
{
    if (shownYen == currentYen)
        return false;
    const QString shown = QString::number(-shownYen) + QStringLiteral("円");
    const QString change = currentYen == 0
                               ? QStringLiteral("ポイント割引（") + shown + QStringLiteral("）は使えなくなりました。")
                               : QStringLiteral("ポイント割引を ") + shown + QStringLiteral(" から ") +
                                     QString::number(-currentYen) + QStringLiteral("円 に変更しました。");
    ShowWarning(QStringLiteral("ポイント割引の変更"),
                QStringLiteral("お客様のポイントが他の画面で変更されたため、") + change +
                    QStringLiteral("\r\n\r\n金額を確認してから、もう一度注文を確定して下さい。"));
    return true;
}

DiscountConfirmCheck CheckDiscountsAtConfirm(bool serviceTicked, const QString &serviceText, bool pointOn,
                                             qint64 pointDiscountYen, qint64 subtotal)
{
    // A ticked service discount with a blank text is refused before any sum is formed.
    if (serviceTicked && serviceText.trimmed().isEmpty())
        return DiscountConfirmCheck::ServiceMissing;
    const qint64 service = serviceTicked ? qint64(AmountNumber(serviceText)) : 0;
    const qint64 point = pointOn ? -pointDiscountYen : 0;
    // The point discount is subtracted as a positive amount. A total of exactly zero passes:
    // subtotal 500, service -300 and points 300 give -100, which is TooLarge.
    if (subtotal + service + point < 0)
        return DiscountConfirmCheck::TooLarge;
    return DiscountConfirmCheck::Ok;
}

void ShowDiscountConfirmWarning(DiscountConfirmCheck result)
{
    // Ok shows nothing.
    if (result == DiscountConfirmCheck::ServiceMissing)
        ShowWarning(QStringLiteral("割引額が未入力"), QStringLiteral("割引額を入力して下さい。"));
    else if (result == DiscountConfirmCheck::TooLarge)
        ShowWarning(QStringLiteral("割引額が不適切です"),
                    QStringLiteral("割引額が注文代金より大きいため、登録できません。\r\n割引額を減らして下さい。"));
}
