#pragma once
// The customer's text fields, described once: the caption each window gives a field, the record
// field it is stored in and that field's width in bytes, the kind of text the input layer lets
// in, and how the text is cleaned up on its way to the record. The order window, the
// new-customer and detail windows and the customer import all work from this table; where one
// of them keeps a rule of its own, the table says so in that window's column.
#include "store/inputtext.h"
#include "store/records.h"

#include <QString>

#include <array>

// The fields as typed or shown. Points, Motive and DmFlag are not text fields of the table:
// Points is the detail window's only, Motive a list position (-1 = nothing chosen), DmFlag
// 0 "する", 1 "しない".
struct CustomerFields {
    QString Tel;
    QString NameKana;
    QString Zip;
    QString City;
    QString Banchi;
    QString Building;
    QString Remarks;
    QString Points;
    int Motive = -1;
    qint16 DmFlag = 0;
};

// Where a field is used; the columns of the table that differ between them.
enum class CustomerWindow { Order, NewCustomer, Detail, Import, Count };

// What a clean-up removes or converts, combined as flags.
enum CustomerCleanup : unsigned {
    KeepAsTyped = 0,
    HalfWidthFirst = 1, // full-width letters, digits and kana made half-width before the rest
    NoBlanks = 2,       // half-width blanks
    NoWideBlanks = 4,   // full-width blanks "　"
    NoTabs = 8,
    NoHyphens = 16,
};

struct CustomerFieldRow {
    const char *control;             // the field's name in every window
    QString CustomerFields::*text;   // the typed text
    QString CustomerRecord::*stored; // the record field
    int storedBytes;                 // its width in the record
    InputKind kind;                  // what the input layer lets in
    int customerWindowBytes;         // the customer windows' limit of a typed value: the
                                     // stored width but for the phone number (12)
    std::array<const char *, size_t(CustomerWindow::Count)> caption; // per window, nullptr: none
    std::array<unsigned, size_t(CustomerWindow::Count)> cleanup;     // per window, CustomerCleanup flags
};

constexpr int kCustomerTextFields = 7;
// Tel, NameKana, Zip, City, Banchi, Building, Remarks, in the order the windows show them.
const std::array<CustomerFieldRow, kCustomerTextFields> &CustomerFieldTable();
// The row of a field by its control name ("txtBanchi"); nullptr for a name not in the table.
const CustomerFieldRow *CustomerFieldNamed(const char *control);

QString CustomerFieldCaption(const CustomerFieldRow &row, CustomerWindow window);
QString CustomerFieldCaption(const char *control, CustomerWindow window);
// The bytes a typed value may take in `window`.
int CustomerFieldLimit(const CustomerFieldRow &row, CustomerWindow window);
// The text as `window` stores it.
QString CleanedCustomerText(const CustomerFieldRow &row, const QString &text, CustomerWindow window);
QString CleanedText(const QString &text, unsigned cleanup);

// The fields of a stored customer (texts trimmed as read).
CustomerFields FieldsOfCustomer(const CustomerRecord &customer);
// Every text field onto the record, cleaned up as `window` stores it.
void StoreCustomerTexts(CustomerRecord &customer, const CustomerFields &fields, CustomerWindow window);
