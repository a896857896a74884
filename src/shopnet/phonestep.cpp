/*
 * Carries out one delivery step from a phone against the stored order. It finds the order by key
 * and refuses the step when the stamp, step or status disagree, or when the delivery belongs to
 * another staff member. Otherwise it applies and saves the step through the shared progress code,
 * then reads the order back. Every outcome sets the message the phone shows.
 */
#include "shopnet/phonestep.h"

#include "board/progress.h"
#include "shopnet/orderviews.h"
#include "store/helpers.h"
#include "store/recordstore.h"

namespace
{

const QString kChanged = QStringLiteral("カウンターで変更されています。今の状況を表示します。");
const QString kNotFound = QStringLiteral("この注文は見つかりません。");
const QString kNotYours = QStringLiteral("ほかの担当者の配達です。");
const QString kWriteFailed = QStringLiteral("保存できませんでした。カウンターに連絡してください。");

QString doneMessage(int step)
{
    switch (step) {
    case 1:
        return QStringLiteral("出発を記録しました。");
    case 2:
        return QStringLiteral("配達完了を記録しました。");
    default:
        return QStringLiteral("容器回収を記録しました。");
    }
}

} // namespace

PhoneStepResult RunPhoneStep(RecordStore &records, const QString &orderKey, int step, const QString &stamp,
                             const QString &staff, ProgressMode mode, double now)
{
    PhoneStepResult r;
    r.salePos = records.FindSalePosByKey(orderKey);
    // Positions start at 1; a key that is not found leaves sale empty, which gives NotFound.
    if (r.salePos >= 1)
        r.sale = records.ReadSale(r.salePos);
    if (!r.sale) {
        r.outcome = PhoneStepResult::Outcome::NotFound;
        r.message = kNotFound;
        return r;
    }
    // The phone's button is the step of the status it showed; the stored status decides.
    if (SaleStamp(*r.sale) != stamp || step < 1 || step > 3 || r.sale->Status != step) {
        r.outcome = PhoneStepResult::Outcome::Changed;
        r.message = kChanged;
        return r;
    }
    // Departing (step 1) is open to anyone; delivering and collecting only to the staff member
    // already recorded as delivering.
    if (step > 1 && TrimField(r.sale->DeliveryStaff) != staff) {
        r.outcome = PhoneStepResult::Outcome::NotYours;
        r.message = kNotYours;
        return r;
    }
    SalesRecord edited = *r.sale;
    // The person on the phone leaves, delivers and collects; the order taker stays as recorded.
    ApplyProgressStep(edited, step, ProgressStaff{staff, staff, TrimField(edited.OrderStaff)}, mode, now);
    if (!SaveProgress(records, r.salePos, edited, now)) {
        r.outcome = PhoneStepResult::Outcome::WriteFailed;
        r.message = kWriteFailed;
        return r;
    }
    // The order is looked up and read again, so the result holds what the save actually put on
    // file.
    r.salePos = records.FindSalePosByKey(orderKey);
    r.sale = r.salePos >= 1 ? records.ReadSale(r.salePos) : std::nullopt;
    r.outcome = PhoneStepResult::Outcome::Done;
    r.message = doneMessage(step);
    return r;
}
