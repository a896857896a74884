#pragma once
// The head office's rows of one stored record: its fields as statement parameters (UTF-8 text,
// money in whole yen), read from the record's bytes exactly as the shop's windows read them.
#include <QByteArray>
#include <QString>

#include <vector>

class CopyBinaryRows;
class PgConnection;

namespace RecordRows
{
// Takes in customer records (`count` of them, as written) for the shop; `keyBefore` names the
// customer number the record held before the write, when it replaced one.
bool ApplyCustomer(PgConnection &db, const QByteArray &shop, const char *record, const QByteArray &keyBefore);
// `fileOrder` places a new order among the shop's others (an order already there keeps its place).
bool ApplySale(PgConnection &db, const QByteArray &shop, const char *record, const QByteArray &keyBefore,
               qint64 fileOrder);
// What the server keeps of a sale beside its fields: the amounts the totals add up and the time
// the sales list sorts by, worked out by the shop's own rules.
struct SaleFigures {
    qint64 linesYen = 0, linesQty = 0, slotsYen = 0;
    QString timeText;
    QString doneKey; // the delivery's time of day as the sales search compares it
};
SaleFigures FiguresOf(const char *record);

// Rows in COPY's text format for a first load: the columns of kCustomerCopyColumns (a customer
// record without a number gives none), of kSaleCopyColumns, and of the sale's lines
// (kLineCopyColumns); each row ends with the record number.
extern const char *const kCustomerCopyColumns;
extern const char *const kSaleCopyColumns;
extern const char *const kLineCopyColumns;
void AppendCustomerCopyRow(QByteArray &out, const QByteArray &shop, const char *record, qint64 recordNo);
void AppendSaleCopyRows(QByteArray &sales, QByteArray &lines, const QByteArray &shop, const char *record,
                        qint64 recordNo);
// The same rows in COPY's binary format (CopyBinaryRows), for a first load; without the record
// number (`withRecordNo` false) they fit the tables themselves.
void AppendCustomerBinaryRow(CopyBinaryRows &out, const QByteArray &shop, const char *record, qint64 recordNo,
                             bool withRecordNo = true);
// `orderDate`, when given, gets the order date as the row holds it.
void AppendSaleBinaryRows(CopyBinaryRows &sales, CopyBinaryRows &lines, const QByteArray &shop, const char *record,
                          qint64 recordNo, bool withRecordNo = true, QByteArray *orderDate = nullptr);
// A text field for a parameter: NUL characters dropped (no text column holds them).
QByteArray Param(const QString &text);
} // namespace RecordRows
