#pragma once
// The customer windows' rules without a screen: what the fields hold, how they are cleaned up
// before they reach the record, the checks of registering and saving, and the displays of the
// detail window.
#include "customers/customerfields.h"
#include "store/records.h"

#include <QDateTime>
#include <QString>

#include <optional>

struct AppData;
class RecordStore;

// The editable fields as typed. Points is used by the detail window only.
using CustomerFormFields = CustomerFields;

// Every half-width blank removed, as numbers are stored.
QString NormalisedTel(const QString &tel);
qint32 PointsOfText(const QString &points); // its number, 0 when empty or not one

// The fields onto `customer`; LastEditDate becomes `now`. Points are taken only when asked,
// since the new-customer window has no points field.
void ApplyCustomerFields(CustomerRecord &customer, const CustomerFormFields &fields, bool withPoints,
                         const QDateTime &now);
// Only the fields the staff changed from what was loaded go onto `customer` (with LastEditDate);
// the others keep their stored text byte for byte, however long. False, and `customer`
// untouched, when nothing was changed.
bool ApplyEditedCustomerFields(CustomerRecord &customer, const CustomerFormFields &loaded,
                               const CustomerFormFields &edited, const QDateTime &now);

// Why registering or changing a customer refuses the fields.
enum class CustomerRefusal { None, TelMissing, NameMissing, DuplicateOnNew, DuplicateOnChange };
// The customer windows' check of registering: the number, the name, then a duplicate number.
CustomerRefusal CheckNewCustomer(const RecordStore &records, const CustomerFormFields &fields);
// The warning of a refusal (nothing for None), in the words of `window`: the order window names
// a missing number its own way.
void ShowCustomerRefusal(CustomerRefusal refusal, CustomerWindow window);
// The all-zero record with the next customer number and the fields; LastEditDate = now.
CustomerRecord BuildNewCustomer(const RecordStore &records, const CustomerFormFields &fields, const QDateTime &now);

enum class CustomerSaveResult { Saved, Refused, Failed };
// Check, build, AddCustomer, then "顧客登録が完了しました。". On success `pos` is the new customer's
// index position. A refusal shows its warning; a file failure has shown its error box.
CustomerSaveResult RegisterCustomer(RecordStore &records, const CustomerFormFields &fields, int &pos);

// The detail window's duplicate rule: another customer has the typed number, and it is not the
// number the window was opened with (customers already sharing that one do not block a save).
// The customer's own entry at `ownPos` never counts against it.
bool TelTakenOnChange(const RecordStore &records, const QString &typedTel, const QString &loadedTel, int ownPos);
// Another customer than the one at `ownPos` has the number as it would be stored.
bool TelTakenByOther(const RecordStore &records, const QString &typedTel, int ownPos);
void ShowTelTakenOnChange();

// The customer as the detail window opens it: read at `pos`, lapsed points expired when the
// point service is on. nullopt after the read error box.
std::optional<CustomerRecord> LoadCustomerForDetail(AppData &data, int pos);

// Displays of the detail window.
QString LastEditText(double value); // "yyyy/mm/dd AM h:mm " (12-hour clock, trailing blank)
QString UseDateText(double value);  // "yyyy/mm/dd", "------------" before 1950
QString DetailCaption(const QString &name);
