/*
 * Carries the customer windows' rules without a screen: typed fields onto a record, the
 * duplicate-number checks, registering a new customer and the detail window's displays. Typed text
 * goes through StoreCustomerTexts with the new-customer column of the field table, and
 * ApplyEditedCustomerFields builds a full copy that way before it picks out only the fields the
 * staff changed. Duplicate checks compare the typed number, with its half-width blanks removed,
 * against the Tel of every index entry from 1 to CustomerCount. RegisterCustomer runs the check,
 * the build and AddCustomer in that order and shows its own boxes.
 */
#include "customers/customerform.h"

#include "platform/clock.h"
#include "platform/prompt.h"
#include "store/appdata.h"
#include "store/helpers.h"
#include "store/oledate.h"
#include "store/saleamounts.h"

#include <algorithm>
#include <cmath>
#include <limits>

QString NormalisedTel(const QString &tel)
{
    // Only half-width blanks go: "03 1234 5678" becomes "0312345678", while hyphens and full-width
    // blanks stay.
    return CleanedText(tel, NoBlanks);
}

qint32 PointsOfText(const QString &points)
{
    bool ok = false;
    const double value = AmountNumber(points, &ok);
    // Text that AmountNumber cannot read, or that gives infinity or NaN, becomes 0 points.
    if (!ok || !std::isfinite(value))
        return 0;
    // The field takes six characters; anything beyond an int32 cannot have been meant.
    const double limited =
        std::clamp(value, double(std::numeric_limits<qint32>::min()), double(std::numeric_limits<qint32>::max()));
    // Clamping before the cast keeps the conversion in range: "1e10" gives 2147483647.
    return qint32(RoundHalfEven(limited));
}

void ApplyCustomerFields(CustomerRecord &c, const CustomerFormFields &f, bool withPoints, const QDateTime &now)
{
    // Both customer windows clean up alike; the new-customer window's column serves them.
    StoreCustomerTexts(c, f, CustomerWindow::NewCustomer);
    // Only list positions 0 to 6 are kept; any other value, the unchosen -1 included, is stored as
    // -1.
    c.Motive = qint16(f.Motive >= 0 && f.Motive <= 6 ? f.Motive : -1);
    c.DmFlag = f.DmFlag == 1 ? 1 : 0;
    if (withPoints)
        c.Points = PointsOfText(f.Points);
    // This is set on every apply, so a new customer and an edited one both carry the moment passed
    // in.
    c.LastEditDate = ToOleDate(now);
}

bool ApplyEditedCustomerFields(CustomerRecord &c, const CustomerFormFields &loaded, const CustomerFormFields &edited,
                               const QDateTime &now)
{
    // A scratch copy gets every field cleaned and converted. The real record then takes only the
    // fields whose typed value differs from the loaded one, so an untouched field keeps its stored
    // bytes even where cleaning would have changed them.
    CustomerRecord all = c;
    ApplyCustomerFields(all, edited, true, now);
    bool changed = false;
    // The test is on the typed values, not the cleaned ones, so a field retyped to the same text
    // is left alone and does not count as a change.
    const auto take = [&changed](auto &field, const auto &fresh, bool edit) {
        if (edit) {
            field = fresh;
            changed = true;
        }
    };
    for (const CustomerFieldRow &row : CustomerFieldTable())
        take(c.*row.stored, all.*row.stored, edited.*row.text != loaded.*row.text);
    take(c.Points, all.Points, edited.Points != loaded.Points);
    take(c.Motive, all.Motive, edited.Motive != loaded.Motive);
    take(c.DmFlag, all.DmFlag, edited.DmFlag != loaded.DmFlag);
    // LastEditDate is copied only when a field was taken, so a save with no edits leaves the
    // record exactly as it was.
    if (changed)
        c.LastEditDate = all.LastEditDate;
    return changed;
}

namespace
{

// Stored numbers have their blanks removed, so a number typed with blanks is compared the way
// it would be stored; otherwise "03 1234 5678" would slip past a customer holding 0312345678.
int firstCustomerWithTel(const RecordStore &records, const QString &typed, const QString &skipTel = QString(),
                         bool skip = false, int ownPos = -1)
{
    const QString wanted = NormalisedTel(typed);
    // Index positions run from 1 to CustomerCount; entry 0 is never read.
    for (int i = 1; i <= records.CustomerCount(); ++i) {
        const QString &tel = records.CustomerIndex[size_t(i)].Tel;
        // skipTel is ignored unless skip is true, so TelTakenByOther skips only the customer's own
        // position.
        if (i == ownPos || (skip && tel == skipTel))
            continue;
        // Only the typed side is normalised here; the stored Tel is compared as it stands.
        if (tel == wanted)
            return i;
    }
    // -1 means no match; callers test for a position above 0.
    return -1;
}

} // namespace

CustomerRefusal CheckNewCustomer(const RecordStore &records, const CustomerFormFields &f)
{
    // The checks run in this order, so an empty number is reported before an empty name, and no
    // duplicate search runs while a field is missing.
    if (f.Tel.isEmpty())
        return CustomerRefusal::TelMissing;
    if (f.NameKana.isEmpty())
        return CustomerRefusal::NameMissing;
    if (firstCustomerWithTel(records, f.Tel) > 0)
        return CustomerRefusal::DuplicateOnNew;
    return CustomerRefusal::None;
}

void ShowCustomerRefusal(CustomerRefusal refusal, CustomerWindow window)
{
    const QString duplicate = QStringLiteral("電話番号の重複エラー");
    switch (refusal) {
    case CustomerRefusal::None:
        return;
    case CustomerRefusal::TelMissing:
        // Only this refusal's wording depends on the window: the order window gets its own title
        // and text.
        if (window == CustomerWindow::Order)
            ShowWarning(QStringLiteral("電話番号の未入力"), QStringLiteral("電話番号が入力されていません。"));
        else
            ShowWarning(QStringLiteral("電話番号が入力されていません"), QStringLiteral("電話番号を入力して下さい。"));
        return;
    case CustomerRefusal::NameMissing:
        ShowWarning(QStringLiteral("ﾅﾏｴが入力されていません"), QStringLiteral("ﾅﾏｴを入力して下さい。"));
        return;
    case CustomerRefusal::DuplicateOnNew:
        ShowWarning(duplicate, QStringLiteral("電話番号が重複しているため、新規登録できません。"));
        return;
    case CustomerRefusal::DuplicateOnChange:
        ShowWarning(duplicate, QStringLiteral("電話番号が重複しているため、変更できません。"));
        return;
    }
}

CustomerRecord BuildNewCustomer(const RecordStore &records, const CustomerFormFields &fields, const QDateTime &now)
{
    CustomerRecord c;
    c.CustomerId = records.NextCustomerId();
    // withPoints is false, so Points keep the value of the freshly built record.
    ApplyCustomerFields(c, fields, false, now);
    return c;
}

CustomerSaveResult RegisterCustomer(RecordStore &records, const CustomerFormFields &fields, int &pos)
{
    const CustomerRefusal refusal = CheckNewCustomer(records, fields);
    if (refusal != CustomerRefusal::None) {
        ShowCustomerRefusal(refusal, CustomerWindow::NewCustomer);
        return CustomerSaveResult::Refused;
    }
    // On failure pos is left as the caller passed it, and no completion message is shown.
    if (!records.AddCustomer(BuildNewCustomer(records, fields, Clock::Now())))
        return CustomerSaveResult::Failed;
    pos = records.CustomerCount();
    ShowInformation(QStringLiteral("登録完了"), QStringLiteral("顧客登録が完了しました。"));
    return CustomerSaveResult::Saved;
}

bool TelTakenOnChange(const RecordStore &records, const QString &typedTel, const QString &loadedTel, int ownPos)
{
    return firstCustomerWithTel(records, typedTel, loadedTel, true, ownPos) > 0;
}

bool TelTakenByOther(const RecordStore &records, const QString &typedTel, int ownPos)
{
    return firstCustomerWithTel(records, typedTel, QString(), false, ownPos) > 0;
}

void ShowTelTakenOnChange()
{
    ShowWarning(QStringLiteral("電話番号の重複エラー"),
                QStringLiteral("重複しているため、電話番号の変更はできません。"));
}

std::optional<CustomerRecord> LoadCustomerForDetail(AppData &data, int pos)
{
    std::optional<CustomerRecord> record = data.records.ReadCustomer(pos);
    if (record)
        ExpirePoints(*record, PointRules::FromShop(data.settings.Shop), Clock::Today());
    return record;
}

QString LastEditText(double value)
{
    const QDateTime moment = FromOleDate(value);
    // An invalid moment gives an empty text instead of a date.
    if (!moment.isValid())
        return {};
    const QTime t = moment.time();
    // Hours 0 and 12 both show as 12: 00:05 gives " AM 12:05 ", and 13:30 gives " PM 1:30 ".
    const int hour12 = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
    return moment.date().toString(QStringLiteral("yyyy/MM/dd")) +
           (t.hour() < 12 ? QStringLiteral(" AM ") : QStringLiteral(" PM ")) +
           QStringLiteral("%1:%2 ").arg(hour12).arg(t.minute(), 2, 10, QLatin1Char('0'));
}

QString UseDateText(double value)
{
    const QDateTime moment = FromOleDate(value);
    // Dates before 1950 count as never used, so a stored 0 (30 December 1899 as an OLE date) shows
    // as the dashes.
    if (!moment.isValid() || moment.date().year() < 1950)
        return QStringLiteral("------------");
    return moment.date().toString(QStringLiteral("yyyy/MM/dd"));
}

QString DetailCaption(const QString &name)
{
    return QStringLiteral("顧客情報 - [ ") + name + QStringLiteral(" 様]");
}
