/*
 * Converts and checks telephone-directory rows for the phone book. Name, zip and number go through
 * the customer import's clean-up, while the address is kept exactly as in its cell. CheckRows
 * seeds the known numbers from the phone-book index and then delegates to ImportFields::CheckRows.
 */
#include "customers/phonebookimport.h"

#include "customers/importfields.h"
#include "store/importsource.h"
#include "store/recordstore.h"

#include <QSet>

namespace PhoneBookImport
{

namespace
{
// Phone-book numbers may hold at most 11 digits; a longer one is refused, not cut.
constexpr int kTelWidth = 11;
} // namespace

QStringList TargetCaptions()
{
    return {QStringLiteral("ﾅﾏｴ"), QStringLiteral("郵便番号"), QStringLiteral("電話番号"), QStringLiteral("住所")};
}

PhoneBookRecord ConvertRow(const QStringList &row, const Mapping &mapping)
{
    using ImportSource::Cell;
    PhoneBookRecord p;
    p.Name = ImportFields::Name(Cell(row, mapping[NameTarget]));
    p.Zip = ImportFields::Zip(Cell(row, mapping[ZipTarget]));
    p.Tel = ImportFields::Tel(Cell(row, mapping[TelTarget]));
    p.Address = Cell(row, mapping[AddressTarget]);
    return p;
}

Checked CheckRows(const CsvTable &rows, const Mapping &mapping, const RecordStore &store,
                  const std::function<bool(int)> &progress)
{
    QSet<QString> known;
    // Room is reserved for every stored number plus one per row, the most the set can reach if
    // every row is accepted.
    known.reserve(store.PhoneBookCount() + qsizetype(rows.size()));
    for (int pos = 1; pos <= store.PhoneBookCount(); ++pos)
        known.insert(store.PhoneBookIndex[size_t(pos)].Tel);

    return ImportFields::CheckRows<PhoneBookRecord>(
        rows, std::move(known), [&](const QStringList &row) { return ConvertRow(row, mapping); },
        [](const PhoneBookRecord &p, const QSet<QString> &numbers) {
            if (!ImportFields::IsPhoneNumber(p.Tel, kTelWidth))
                return QStringLiteral("電話番号が不正：");
            return numbers.contains(p.Tel) ? QStringLiteral("電話番号の重複：") : QString();
        },
        progress);
}

} // namespace PhoneBookImport
