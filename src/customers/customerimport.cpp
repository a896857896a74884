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

    Checked out;
    out.total = int(lines.size());
    for (int i = 0; i < out.total; ++i) {
        if (progress && !progress(i + 1))
            return {out.total, {}, {}};
        const QStringList &line = lines[size_t(i)];
        CustomerRecord c = ConvertLine(line, mapping, lastEdit);
        QString refusal;
        // The name as it will be stored: cut to its field, then trimmed as every reader does.
        if (TrimField(FromCp932(Cp932Field(c.NameKana, CustomerFieldWidth::NameKana))).isEmpty())
            refusal = QStringLiteral("名前が空白：");
        else if (!ImportFields::IsPhoneNumber(c.Tel, CustomerFieldWidth::Tel))
            refusal = QStringLiteral("電話番号が不正：");
        else if (registered.contains(c.Tel))
            refusal = QStringLiteral("電話番号の重複：");
        if (refusal.isEmpty()) {
            // A later line of the same file with this number would be a second customer with it,
            // and the caller lookup would only ever find the first.
            registered.insert(c.Tel);
            out.batch.push_back(std::move(c));
        } else
            out.failures << refusal + ImportSource::FirstColumns(lines, line);
    }
    return out;
}

} // namespace CustomerImport
