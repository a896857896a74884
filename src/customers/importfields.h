#pragma once
// What the customer and phone-book imports share: the conversions of a cell before it is
// stored, and the check of every row against the numbers known before and earlier in the file.
#include "store/helpers.h"
#include "store/importsource.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace ImportFields
{

// Half-width, then every blank (half-width or full-width) removed.
QString Name(const QString &cell);
// Half-width, then every "-" removed.
QString Zip(const QString &cell);
// Half-width, then every "-" and every blank removed.
QString Tel(const QString &cell);
// A converted phone number that may be stored: digits only, at least one, and short enough
// for a phone field of `width` bytes (a number cut to fit would ring somebody else).
bool IsPhoneNumber(const QString &tel, int width);

template <typename Record> struct Checked {
    int total = 0;
    std::vector<Record> batch; // accepted records, in row order
    QStringList failures;      // one text per refused row, in row order
};

// Checks every row: `convert` makes its record, `refusal` says why it is refused (the empty text
// to accept it) given the numbers known so far. An accepted number becomes known: one number
// never gives two records, and the caller lookup would only ever find the first. `progress` gets
// the number of rows done and may return false to abandon the import (nothing is kept then).
template <typename Record, typename Convert, typename Refusal>
Checked<Record> CheckRows(const CsvTable &rows, QSet<QString> known, Convert convert, Refusal refusal,
                          const std::function<bool(int)> &progress)
{
    Checked<Record> out;
    out.total = int(rows.size());
    for (int i = 0; i < out.total; ++i) {
        if (progress && !progress(i + 1))
            return {out.total, {}, {}};
        const QStringList &row = rows[size_t(i)];
        Record record = convert(row);
        const QString why = refusal(record, known);
        if (why.isEmpty()) {
            known.insert(record.Tel);
            out.batch.push_back(std::move(record));
        } else {
            out.failures << why + ImportSource::FirstColumns(rows, row);
        }
    }
    return out;
}

} // namespace ImportFields
