/*
 * Handles the customer side of the order window. LookUpCaller searches the customers by phone
 * number, then the phone book, and loads a known customer through LoadOrderCustomer, which also
 * expires lapsed points in memory. Registering and changing both follow the same path: a Check
 * function, then BuildOrderCustomer, then AddCustomer or UpdateCustomer, and finally the caller's
 * held OrderCustomer is replaced with what was written. The take-out customer is found by a fixed
 * phone number, and is created with the take-out fields when absent.
 */
#include "orders/ordercustomer.h"

#include "orders/pricing.h"
#include "platform/clock.h"
#include "platform/prompt.h"
#include "store/appdata.h"
#include "store/helpers.h"
#include "store/oledate.h"

namespace
{

// The lookup in UseTakeOutCustomer and the fields in TakeOutFields share this number, so a
// take-out customer created once is found on every later use.
const QString kTakeOutTel = QStringLiteral("000");

} // namespace

OrderCustomerFields FieldsOf(const CustomerRecord &c)
{
    return FieldsOfCustomer(c);
}

// A hyphen is rejected before the numeric test, so "03-1234" fails even if IsNumericInput would
// accept it.
bool AcceptCallerTel(const QString &tel)
{
    // An empty text is not a number either: there is nothing to look up.
    if (!tel.isEmpty() && !tel.contains(QLatin1Char('-')) && IsNumericInput(tel))
        return true;
    ShowNotNumericWarning();
    return false;
}

std::optional<OrderCustomer> LoadOrderCustomer(AppData &data, int pos)
{
    std::optional<CustomerRecord> record = data.records.ReadCustomer(pos);
    if (!record)
        return std::nullopt;
    // Expiry changes only the copy returned; nothing is written back to the file.
    ExpirePoints(*record, PointRules::FromShop(data.settings.Shop), Clock::Today());
    return OrderCustomer{*record, pos};
}

std::optional<OrderCustomer> ReloadOrderCustomer(AppData &data, const CustomerRecord &held)
{
    const int pos = data.records.FindCustomerPos(held.CustomerId);
    // A held customer without a positive id is treated as not on file, even when a position was
    // found.
    if (pos < 1 || held.CustomerId <= 0)
        return std::nullopt;
    return LoadOrderCustomer(data, pos);
}

CallerLookup LookUpCaller(AppData &data, const QString &tel)
{
    RecordStore &r = data.records;
    CallerLookup result;
    result.Fields.Tel = tel;
    const int pos = r.FindCustomerPosByTel(tel);
    // A customer match ends the lookup. If that record cannot be read, the result is Unknown with
    // only Tel, and the phone book is not consulted.
    if (pos > 0) {
        if (std::optional<OrderCustomer> customer = LoadOrderCustomer(data, pos)) {
            result.Kind = CallerKind::Known;
            result.Customer = *customer;
            result.Fields = FieldsOf(customer->Record);
        }
        return result;
    }
    const int bookPos = r.FindPhoneBookPosByTel(tel);
    if (bookPos > 0) {
        // A phone-book hit that cannot be read also leaves the result Unknown.
        if (const std::optional<PhoneBookRecord> entry = r.ReadPhoneBookEntry(bookPos)) {
            result.Kind = CallerKind::PhoneBook;
            result.Fields.NameKana = TrimField(entry->Name);
            result.Fields.Zip = TrimField(entry->Zip);
            result.Fields.City = TrimField(entry->Address);
        }
    }
    return result;
}

CustomerRecord BuildOrderCustomer(const RecordStore &records, CustomerBuild mode, const OrderCustomerFields &f,
                                  const CustomerRecord &base)
{
    CustomerRecord c = base;
    // New starts from a default record with the next customer id and ignores `base`. Change keeps
    // every field of `base` not overwritten below.
    if (mode == CustomerBuild::New) {
        c = CustomerRecord();
        c.CustomerId = records.NextCustomerId();
    }
    StoreCustomerTexts(c, f, CustomerWindow::Order);
    // Any negative motive position is stored as -1: for example, -5 becomes -1.
    c.Motive = qint16(f.Motive < 0 ? -1 : f.Motive);
    c.LastEditDate = ToOleDate(Clock::Now());
    return c;
}

CustomerRefusal CheckNewOrderCustomer(const RecordStore &records, const OrderCustomerFields &f)
{
    if (f.NameKana.isEmpty())
        return CustomerRefusal::NameMissing;
    if (f.Tel.isEmpty())
        return CustomerRefusal::TelMissing;
    // Own position 0 is passed, so any existing customer with this number counts as a duplicate.
    if (TelTakenByOther(records, f.Tel, 0))
        return CustomerRefusal::DuplicateOnNew;
    return CustomerRefusal::None;
}

CustomerRefusal CheckChangedOrderCustomer(const RecordStore &records, const OrderCustomerFields &f, int ownPos)
{
    // A change checks no name, only the number and duplicates.
    if (f.Tel.isEmpty())
        return CustomerRefusal::TelMissing;
    if (TelTakenByOther(records, f.Tel, ownPos))
        return CustomerRefusal::DuplicateOnChange;
    return CustomerRefusal::None;
}

CustomerSave RegisterOrderCustomer(AppData &data, const OrderCustomerFields &fields, OrderCustomer &held)
{
    const CustomerRefusal refusal = CheckNewOrderCustomer(data.records, fields);
    if (refusal != CustomerRefusal::None) {
        ShowCustomerRefusal(refusal, CustomerWindow::Order);
        return CustomerSave::Refused;
    }
    const CustomerRecord added = BuildOrderCustomer(data.records, CustomerBuild::New, fields);
    if (!data.records.AddCustomer(added))
        return CustomerSave::Failed;
    // The new customer's position is taken to be CustomerCount after the add, that is, the last
    // position.
    held = OrderCustomer{added, data.records.CustomerCount()};
    ShowInformation(QStringLiteral("登録完了"), QStringLiteral("顧客登録が完了しました。"));
    return CustomerSave::Saved;
}

CustomerSave ChangeOrderCustomer(AppData &data, const OrderCustomerFields &fields, OrderCustomer &held)
{
    // The fields go onto the record as it is on file now, so points or counts another window
    // changed meanwhile are kept.
    const std::optional<OrderCustomer> current = ReloadOrderCustomer(data, held.Record);
    // Falls back to the held position when the reload fails. The refusal checks run before the
    // missing-customer error, so a refusal warning takes precedence.
    const CustomerRefusal refusal = CheckChangedOrderCustomer(data.records, fields, current ? current->Pos : held.Pos);
    if (refusal != CustomerRefusal::None) {
        ShowCustomerRefusal(refusal, CustomerWindow::Order);
        return CustomerSave::Refused;
    }
    // The customer is no longer on file or cannot be read, so nothing is written.
    if (!current) {
        ShowErrorBox(11, QStringLiteral("顧客データの更新エラー"));
        return CustomerSave::Failed;
    }
    const CustomerRecord changed = BuildOrderCustomer(data.records, CustomerBuild::Change, fields, current->Record);
    if (!data.records.UpdateCustomer(current->Pos, changed))
        return CustomerSave::Failed;
    held = OrderCustomer{changed, current->Pos};
    ShowInformation(QStringLiteral("変更完了"), QStringLiteral("登録内容の変更が完了しました。"));
    return CustomerSave::Saved;
}

OrderCustomerFields TakeOutFields()
{
    OrderCustomerFields f;
    f.Tel = kTakeOutTel;
    f.NameKana = QStringLiteral("ｵﾓﾁｶｴﾘ");
    f.Zip = QStringLiteral("0000000");
    f.City = QStringLiteral("店頭お持帰り");
    return f;
}

// An existing take-out customer is loaded like any other customer, points expiry included.
// Otherwise one is built as New from TakeOutFields.
std::optional<OrderCustomer> UseTakeOutCustomer(AppData &data)
{
    RecordStore &r = data.records;
    const int pos = r.FindCustomerPosByTel(kTakeOutTel);
    if (pos > 0)
        return LoadOrderCustomer(data, pos);
    CustomerRecord added = BuildOrderCustomer(r, CustomerBuild::New, TakeOutFields());
    added.DmFlag = 1; // no mailings to the shop counter
    if (!r.AddCustomer(added))
        return std::nullopt;
    return OrderCustomer{added, r.CustomerCount()};
}
