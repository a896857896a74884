/*
 * Turns CSV lines into customer records for a batch import and checks each one before it is
 * stored. The six targets are the first six rows of the shared field table, so their captions and
 * clean-up come from its Import column. ConvertLine fills every other field as for a customer
 * never served, and CheckLines seeds the known numbers from the customer index before it hands
 * conversion and refusal to ImportFields::CheckRows.
 */
#include "customers/customerimport.h"

#include "customers/customerfields.h"
#include "customers/importfields.h"
#include "store/cp932.h"
#include "store/importsource.h"
#include "store/recordstore.h"
#include "store/recordwidths.h"

#include <QSet>

namespace CustomerImport
{

// The targets are the first rows of the customer field table, in its order.
QStringList TargetCaptions()
{
    QStringList captions;
    // This relies on the Target enum following the table's row order: TelTarget 0 is the table's
    // phone row, and BuildingTarget 5 its building row.
    for (int t = 0; t < TargetCount; ++t)
        captions << CustomerFieldCaption(CustomerFieldTable()[size_t(t)], CustomerWindow::Import);
    return captions;
}

CustomerRecord ConvertLine(const QStringList &line, const Mapping &mapping, double lastEdit)
{
    using ImportSource::Cell;
    CustomerRecord c;
    for (int t = 0; t < TargetCount; ++t) {
        const CustomerFieldRow &row = CustomerFieldTable()[size_t(t)];
        c.*row.stored = CleanedCustomerText(row, Cell(line, mapping[size_t(t)]), CustomerWindow::Import);
    }
    c.Points = 0;
    c.FirstUseDate = 0;
    c.LastUseDate = 0;
    c.UseCount = 0;
    c.Motive = -1;
    c.LastEditDate = lastEdit;
    c.DmFlag = 0;
    return c;
}

Checked CheckLines(const CsvTable &lines, const Mapping &mapping, const RecordStore &store, double lastEdit,
                   const std::function<bool(int)> &progress)
{
    QSet<QString> registered;
    registered.reserve(store.CustomerCount());
    for (int pos = 1; pos <= store.CustomerCount(); ++pos)
        registered.insert(store.CustomerIndex[size_t(pos)].Tel);
    return ImportFields::CheckRows<CustomerRecord>(
        lines, std::move(registered), [&](const QStringList &line) { return ConvertLine(line, mapping, lastEdit); },
        [](const CustomerRecord &c, const QSet<QString> &known) {
            // The name as it will be stored: cut to its field, then trimmed as every reader does.
            if (TrimField(FromCp932(Cp932Field(c.NameKana, CustomerFieldWidth::NameKana))).isEmpty())
                return QStringLiteral("名前が空白：");
            // A number longer than the record's phone width is refused instead of being cut to
            // fit.
            if (!ImportFields::IsPhoneNumber(c.Tel, CustomerFieldWidth::Tel))
                return QStringLiteral("電話番号が不正：");
            return known.contains(c.Tel) ? QStringLiteral("電話番号の重複：") : QString();
        },
        progress);
}

} // namespace CustomerImport
