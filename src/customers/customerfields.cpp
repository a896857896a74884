/*
 * Holds the single table of the seven customer text fields and the functions that read it: lookup
 * by control name, each window's caption and byte limit, and the clean-up that strips characters
 * before text reaches a record. FieldsOfCustomer and StoreCustomerTexts walk the table through its
 * member pointers, so a row added to the table is read and stored by both without further code.
 * The caption and cleanup arrays are indexed by CustomerWindow, so their column order must follow
 * that enum: order, new customer, detail, import.
 */
#include "customers/customerfields.h"

#include "store/helpers.h"
#include "store/recordwidths.h"

#include <cstring>

namespace
{

using W = CustomerWindow;
// The import's phone number is converted first, then loses blanks of both widths, tabs and
// hyphens: a cell "０３-1234 5678" becomes "0312345678".
constexpr unsigned kImportTel = HalfWidthFirst | NoBlanks | NoWideBlanks | NoTabs | NoHyphens;
// The import's name rule is the phone rule without NoHyphens, so a hyphen in a name survives.
constexpr unsigned kImportName = HalfWidthFirst | NoBlanks | NoWideBlanks | NoTabs;

// Columns per window: order, new customer, detail, import. The order window stores the name
// as typed; the import makes every cell half-width before it cleans it up. The import leaves
// the remarks alone: it has no column for them.
const std::array<CustomerFieldRow, kCustomerTextFields> kTable = {{
    {"txtTel",
     &CustomerFields::Tel,
     &CustomerRecord::Tel,
     CustomerFieldWidth::Tel,
     InputKind::InputMethodOff,
     12,
     {"注文者電話番号", "電話番号：", "電話番号：", "電話番号"},
     {NoBlanks, NoBlanks, NoBlanks, kImportTel}},
    {"txtNameKana",
     &CustomerFields::NameKana,
     &CustomerRecord::NameKana,
     CustomerFieldWidth::NameKana,
     InputKind::HalfWidthKana,
     CustomerFieldWidth::NameKana,
     {"ﾅﾏｴ：", "ﾅﾏｴ：", "ﾅﾏｴ：", "ﾅﾏｴ（半角ｶﾅ）"},
     {KeepAsTyped, NoBlanks | NoWideBlanks, NoBlanks | NoWideBlanks, kImportName}},
    {"txtZip",
     &CustomerFields::Zip,
     &CustomerRecord::Zip,
     CustomerFieldWidth::Zip,
     InputKind::InputMethodOff,
     CustomerFieldWidth::Zip,
     {"郵便番号：", "郵便番号：", "郵便番号：", "郵便番号"},
     {NoHyphens, NoHyphens, NoHyphens, HalfWidthFirst | NoHyphens}},
    {"txtShiku",
     &CustomerFields::City,
     &CustomerRecord::City,
     CustomerFieldWidth::City,
     InputKind::Japanese,
     CustomerFieldWidth::City,
     {"市区町村：", "市区町村：", "市区町村：", "市区町村"},
     {}},
    {"txtBanchi",
     &CustomerFields::Banchi,
     &CustomerRecord::Banchi,
     CustomerFieldWidth::Banchi,
     InputKind::Japanese,
     CustomerFieldWidth::Banchi,
     {"番地：", "番地：", "番地：", "番地"},
     {}},
    {"txtBuilding",
     &CustomerFields::Building,
     &CustomerRecord::Building,
     CustomerFieldWidth::Building,
     InputKind::Japanese,
     CustomerFieldWidth::Building,
     {"ﾏﾝｼｮﾝ名：", "ﾏﾝｼｮﾝ名等：", "マンション名：", "マンション名"},
     {}},
    {"txtEtc",
     &CustomerFields::Remarks,
     &CustomerRecord::Remarks,
     CustomerFieldWidth::Remarks,
     InputKind::Japanese,
     CustomerFieldWidth::Remarks,
     {"備考：", "備考：", "備考：", nullptr},
     {}},
}};

// True when c is a character one of the given flags removes; HalfWidthFirst plays no part here, so
// with that flag alone nothing is removed.
bool removed(QChar c, unsigned cleanup)
{
    return ((cleanup & NoBlanks) && c == QLatin1Char(' ')) || ((cleanup & NoWideBlanks) && c == QChar(0x3000)) ||
           ((cleanup & NoTabs) && c == QLatin1Char('\t')) || ((cleanup & NoHyphens) && c == QLatin1Char('-'));
}

} // namespace

const std::array<CustomerFieldRow, kCustomerTextFields> &CustomerFieldTable()
{
    return kTable;
}

const CustomerFieldRow *CustomerFieldNamed(const char *control)
{
    // A linear search over the seven rows; the first row whose control matches exactly, case
    // included, is returned.
    for (const CustomerFieldRow &row : kTable) {
        if (std::strcmp(row.control, control) == 0)
            return &row;
    }
    return nullptr;
}

QString CustomerFieldCaption(const CustomerFieldRow &row, CustomerWindow window)
{
    const char *caption = row.caption[size_t(window)];
    return caption ? QString::fromUtf8(caption) : QString();
}

QString CustomerFieldCaption(const char *control, CustomerWindow window)
{
    // The row lookup is dereferenced without a check, so control must be a name that is in the
    // table.
    return CustomerFieldCaption(*CustomerFieldNamed(control), window);
}

int CustomerFieldLimit(const CustomerFieldRow &row, CustomerWindow window)
{
    // The order window is held to the record's width and the other windows to customerWindowBytes;
    // only the phone row sets the latter to a literal 12 instead of its stored width.
    return window == CustomerWindow::Order ? row.storedBytes : row.customerWindowBytes;
}

QString CleanedText(const QString &text, unsigned cleanup)
{
    // KeepAsTyped returns the text without copying it character by character; in the table this is
    // the order window's rule for the name.
    if (cleanup == KeepAsTyped)
        return text;
    // Conversion comes before removal, so the removal pass works on the converted text.
    const QString source = (cleanup & HalfWidthFirst) ? ToHalfWidth(text) : text;
    QString out;
    out.reserve(source.size());
    for (QChar c : source) {
        if (!removed(c, cleanup))
            out += c;
    }
    return out;
}

QString CleanedCustomerText(const CustomerFieldRow &row, const QString &text, CustomerWindow window)
{
    return CleanedText(text, row.cleanup[size_t(window)]);
}

CustomerFields FieldsOfCustomer(const CustomerRecord &c)
{
    CustomerFields f;
    // Every stored text is trimmed on its way to the window, so the typed values compared later
    // start from trimmed text.
    for (const CustomerFieldRow &row : kTable)
        f.*row.text = TrimField(c.*row.stored);
    f.Points = QString::number(c.Points);
    f.Motive = c.Motive;
    // Any stored value other than 1 reads as 0, so an unexpected flag shows as the first choice.
    f.DmFlag = c.DmFlag == 1 ? 1 : 0;
    return f;
}

void StoreCustomerTexts(CustomerRecord &c, const CustomerFields &f, CustomerWindow window)
{
    // Every row is written, unchanged fields included; ApplyEditedCustomerFields later copies back
    // only the fields the staff changed.
    for (const CustomerFieldRow &row : kTable)
        c.*row.stored = CleanedCustomerText(row, f.*row.text, window);
}
