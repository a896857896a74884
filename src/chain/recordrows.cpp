/*
 * Turns a shop's stored customer and sales records into the head office's rows. It can apply them
 * one at a time over a PgConnection, or append them as COPY rows for a first load. Before the
 * upsert, the Apply functions remove what the record held when its key has changed: an old
 * customer is flagged deleted and an old sale is deleted. A sale's lines are then deleted and
 * inserted again. The column order of each row is written once, in the templates saleFields,
 * customerFields and lineFields. These fill either TextFields (text for parameters and COPY text)
 * or CopyBinaryRows, so the k...CopyColumns lists and both INSERT statements must keep that same
 * order.
 */
#include "chain/recordrows.h"

#include "chain/pgconnection.h"
#include "sales/salessearch.h"
#include "store/money.h"
#include "store/records.h"

#include <QString>

namespace
{

// Plain decimal text, which serves both as a statement parameter and as a COPY text value.
QByteArray number(qint64 v)
{
    return QByteArray::number(v);
}

// Seventeen significant digits let the server read back exactly the same double; with 'g',
// trailing zeros are dropped, so 45000.5 gives "45000.5".
QByteArray day(double v)
{
    return QByteArray::number(v, 'g', 17);
}

// This is bytea's hex input form: "\x" followed by two lowercase hex digits per byte, so the bytes
// 0x01 0xAB give "\x01ab". fromRawData does not copy, but toHex builds a new array, so `record`
// only has to live for the call.
QByteArray rawParam(const char *record, int length)
{
    return QByteArrayLiteral("\\x") + QByteArray::fromRawData(record, length).toHex();
}

// Builds the first 8 bytes as Latin-1 text, trimmed, followed by the int16 at offset 8; for
// example "ABC     " and 7 give "ABC7". ApplySale compares this with SalesRecord::OrderKey(), and
// any difference makes it delete the sale stored under the old key.
QString saleKeyText(const QByteArray &key)
{
    return QString::fromLatin1(key.left(8)).trimmed() + QString::number(RecordBytes::GetInt16(key.constData() + 8));
}

} // namespace

namespace RecordRows
{

QByteArray Param(const QString &text)
{
    // A null QString gives a null array here, and the check below turns that into an empty value.
    QByteArray utf8 = text.toUtf8();
    // libpq takes each text parameter up to its first NUL, so a NUL left in would cut the value
    // short.
    utf8.replace('\0', QByteArray());
    // An empty text is an empty value, never SQL NULL.
    return utf8.isNull() ? QByteArrayLiteral("") : utf8;
}

bool ApplyCustomer(PgConnection &db, const QByteArray &shop, const char *record, const QByteArray &keyBefore)
{
    const CustomerRecord c = CustomerRecord::fromBytes(record);
    // The first 4 bytes of keyBefore are the customer number held before; a shorter key gives 0,
    // meaning no earlier customer.
    const qint32 oldId = keyBefore.size() >= 4 ? RecordBytes::GetInt32(keyBefore.constData()) : 0;
    // For example, keyBefore holds 12: if the record now holds 15, customer 12 is flagged deleted
    // and 15 is upserted; if it now holds 0, customer 12 is flagged and nothing is inserted.
    if (oldId > 0 && oldId != c.CustomerId) {
        // The record no longer holds that customer: deleted at the shop (or written over).
        const PgResult gone =
            db.exec(QStringLiteral("UPDATE customers SET deleted = true WHERE shop_code = $1 AND customer_id = $2"),
                    {shop, number(oldId)});
        if (!gone.ok())
            return false;
    }
    // A record without a customer number writes nothing further, and that still counts as success.
    if (c.CustomerId <= 0)
        return true;
    // On conflict the upsert also sets deleted back to false, so a customer number that was
    // flagged earlier comes back. The whole record is kept in raw.
    const PgResult r = db.exec(
        QStringLiteral(
            "INSERT INTO customers (shop_code, customer_id, tel, name_kana, zip, city, banchi, building, points, "
            "first_use, last_use, use_count, motive, last_edit, remarks, dm_flag, deleted, raw) VALUES ($1, $2, $3, "
            "$4, $5, $6, $7, $8, $9, $10, $11, $12, $13, $14, $15, $16, false, $17::bytea) "
            "ON CONFLICT (shop_code, customer_id) DO UPDATE SET tel = EXCLUDED.tel, name_kana = EXCLUDED.name_kana, "
            "zip = EXCLUDED.zip, city = EXCLUDED.city, banchi = EXCLUDED.banchi, building = EXCLUDED.building, "
            "points = EXCLUDED.points, first_use = EXCLUDED.first_use, last_use = EXCLUDED.last_use, "
            "use_count = EXCLUDED.use_count, motive = EXCLUDED.motive, last_edit = EXCLUDED.last_edit, "
            "remarks = EXCLUDED.remarks, dm_flag = EXCLUDED.dm_flag, deleted = false, raw = EXCLUDED.raw"),
        {shop, number(c.CustomerId), Param(c.Tel), Param(c.NameKana), Param(c.Zip), Param(c.City), Param(c.Banchi),
         Param(c.Building), number(c.Points), day(c.FirstUseDate), day(c.LastUseDate), number(c.UseCount),
         number(c.Motive), day(c.LastEditDate), Param(c.Remarks), number(c.DmFlag),
         rawParam(record, kCustomerRecordLength)});
    return r.ok();
}

SaleFigures FiguresOf(const char *record)
{
    using namespace RecordBytes;
    SaleFigures f;
    bool counted = true;
    // Slots are numbered from 1 to kMaxOrderLines; slot i is read at ItemQty + 2*i and ItemPrice +
    // 8*i.
    for (int i = 1; i <= kMaxOrderLines; ++i) {
        const qint16 qty = GetInt16(record + SalesOffsets::ItemQty + 2 * i);
        const qint64 amount = SaturatingMul(qty, CurrencyToYen(GetInt64(record + SalesOffsets::ItemPrice + 8 * i)));
        // Once one slot has a quantity below 1, counted stays false for every later slot. slotsYen
        // still adds every slot. For quantities 2, 1, 0, 3 at 100, 50, 80 and 20 yen, linesYen is
        // 250, linesQty is 3 and slotsYen is 310.
        counted = counted && qty >= 1;
        if (counted) {
            f.linesYen = SaturatingAdd(f.linesYen, amount);
            f.linesQty += qty;
        }
        f.slotsYen = SaturatingAdd(f.slotsYen, amount);
    }
    // Both values come from the sales search's own functions, so the server sorts and compares the
    // same way the shop does.
    f.timeText = SalesRowTimeText(GetDouble(record + SalesOffsets::OrderTime));
    f.doneKey = DoneTimeKey(GetDouble(record + SalesOffsets::DoneTime));
    return f;
}

namespace
{

// The fields of a row as statement parameters or COPY text: numbers in decimal, bytea in hex.
struct TextFields {
    std::vector<QByteArray> values;
    void text(const QByteArray &utf8) { values.push_back(utf8); }
    void int16(qint16 v) { values.push_back(number(v)); }
    void int32(qint32 v) { values.push_back(number(v)); }
    void int64(qint64 v) { values.push_back(number(v)); }
    void float8(double v) { values.push_back(day(v)); }
    // "t" and "f" are boolean input text the server accepts.
    void boolean(bool v) { values.push_back(v ? QByteArrayLiteral("t") : QByteArrayLiteral("f")); }
    void bytes(const char *data, int length) { values.push_back(rawParam(data, length)); }
};

// The columns of a sales row, in the order of the INSERT below and of kSaleCopyColumns.
template <class Fields>
void saleFields(Fields &out, const QByteArray &shop, const char *record, const SalesRecord &s, qint64 fileOrder)
{
    // Writes 23 fields. Callers that need record_no append it as the 24th. In the binary path,
    // each call's type must match the column's type.
    const SaleFigures f = FiguresOf(record);
    out.text(shop);
    out.text(Param(s.OrderDate));
    out.int16(s.OrderNo);
    out.int32(s.CustomerId);
    out.float8(s.OrderTime);
    out.text(Param(s.OrderStaff));
    out.text(Param(s.DeliverTo));
    out.int32(s.PointDiscount);
    out.int16(s.ServiceDiscount);
    out.float8(s.DesignatedTime);
    out.float8(s.DepartTime);
    out.text(Param(s.DeliveryStaff));
    out.float8(s.DoneTime);
    out.float8(s.CollectTime);
    out.text(Param(s.CollectStaff));
    out.int16(s.Status);
    // The whole record, kept as bytea.
    out.bytes(record, kSalesRecordLength);
    out.int64(f.linesYen);
    out.int64(f.linesQty);
    out.int64(f.slotsYen);
    out.text(Param(f.timeText));
    out.text(Param(f.doneKey));
    // Both COPY paths pass the record number here, so there file_order equals record_no.
    out.int64(fileOrder);
}

// The columns of kCustomerCopyColumns but the record number.
template <class Fields>
void customerFields(Fields &out, const QByteArray &shop, const char *record, const CustomerRecord &c)
{
    // Writes 18 fields; deleted is always false here, and callers may add the record number as a
    // 19th.
    out.text(shop);
    out.int32(c.CustomerId);
    for (const QString *t : {&c.Tel, &c.NameKana, &c.Zip, &c.City, &c.Banchi, &c.Building})
        out.text(Param(*t));
    out.int32(c.Points);
    out.float8(c.FirstUseDate);
    out.float8(c.LastUseDate);
    out.int16(c.UseCount);
    out.int16(c.Motive);
    out.float8(c.LastEditDate);
    out.text(Param(c.Remarks));
    out.int16(c.DmFlag);
    out.boolean(false);
    out.bytes(record, kCustomerRecordLength);
}

// The columns of kLineCopyColumns but the record number, for each line the totals count: from
// the first, up to the first without a quantity.
template <class Fields> void lineFields(Fields &out, const QByteArray &shop, const SalesRecord &s, int line)
{
    // Writes 8 fields. `line` indexes the record's item arrays from 1, as FiguresOf does.
    out.text(shop);
    out.text(Param(s.OrderDate));
    out.int16(s.OrderNo);
    out.int16(qint16(line));
    out.text(Param(s.ItemName[size_t(line)]));
    out.int16(s.ItemQty[size_t(line)]);
    out.int64(CurrencyToYen(s.ItemPrice[size_t(line)]));
    out.text(Param(s.ItemOption[size_t(line)]));
}

std::vector<QByteArray> saleValues(const QByteArray &shop, const char *record, const SalesRecord &s, qint64 fileOrder)
{
    // Builds the text parameters $1 to $23 for ApplySale's INSERT, in saleFields' order.
    TextFields out;
    saleFields(out, shop, record, s, fileOrder);
    return std::move(out.values);
}

} // namespace

bool ApplySale(PgConnection &db, const QByteArray &shop, const char *record, const QByteArray &keyBefore,
               qint64 fileOrder)
{
    const SalesRecord s = SalesRecord::fromBytes(record);
    const QByteArray date = Param(s.OrderDate);
    const QByteArray no = number(s.OrderNo);
    // keyBefore needs 10 bytes: 8 of date text and an int16 order number.
    if (keyBefore.size() >= 10 && saleKeyText(keyBefore) != s.OrderKey()) {
        // The record was written over by another order: the one it held is gone from the shop.
        const PgResult gone =
            db.exec(QStringLiteral("DELETE FROM sales WHERE shop_code = $1 AND order_date = $2 AND order_no = $3"),
                    {shop, Param(QString::fromLatin1(keyBefore.left(8)).trimmed()),
                     number(RecordBytes::GetInt16(keyBefore.constData() + 8))});
        if (!gone.ok())
            return false;
    }
    // file_order is missing from the update list, so an order that is already stored keeps its
    // place.
    const PgResult r = db.exec(
        QStringLiteral(
            "INSERT INTO sales (shop_code, order_date, order_no, customer_id, order_time, order_staff, deliver_to, "
            "point_discount, service_discount, designated_time, depart_time, delivery_staff, done_time, "
            "collect_time, collect_staff, status, raw, lines_yen, lines_qty, slots_yen, time_text, done_key, "
            "file_order) "
            "VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, $14, $15, $16, $17::bytea, $18, $19, "
            "$20, $21, $22, $23) ON CONFLICT (shop_code, order_date, order_no) DO UPDATE SET "
            "customer_id = EXCLUDED.customer_id, order_time = EXCLUDED.order_time, order_staff = "
            "EXCLUDED.order_staff, deliver_to = EXCLUDED.deliver_to, point_discount = EXCLUDED.point_discount, "
            "service_discount = EXCLUDED.service_discount, designated_time = EXCLUDED.designated_time, "
            "depart_time = EXCLUDED.depart_time, delivery_staff = EXCLUDED.delivery_staff, done_time = "
            "EXCLUDED.done_time, collect_time = EXCLUDED.collect_time, collect_staff = EXCLUDED.collect_staff, "
            "status = EXCLUDED.status, raw = EXCLUDED.raw, lines_yen = EXCLUDED.lines_yen, lines_qty = "
            "EXCLUDED.lines_qty, slots_yen = EXCLUDED.slots_yen, time_text = EXCLUDED.time_text, done_key = "
            "EXCLUDED.done_key"),
        saleValues(shop, record, s, fileOrder));
    if (!r.ok())
        return false;
    // Deleting all lines first means a sale that now has fewer lines leaves no stale ones behind.
    if (!db.exec(QStringLiteral("DELETE FROM sale_lines WHERE shop_code = $1 AND order_date = $2 AND order_no = $3"),
                 {shop, date, no})
             .ok())
        return false;
    // The lines the totals count: from the first, up to the first without a quantity.
    QString sql = QStringLiteral(
        "INSERT INTO sale_lines (shop_code, order_date, order_no, line_no, item_name, qty, price_yen, item_option) "
        "VALUES ");
    std::vector<QByteArray> params{shop, date, no};
    int lines = 0;
    // Stops at the first slot with a quantity below 1, the same rule as FiguresOf's counted and
    // countedLines.
    for (int i = 1; i <= kMaxOrderLines && s.ItemQty[size_t(i)] >= 1; ++i, ++lines) {
        // $1 to $3 are shared by every group, and each line adds five parameters. The first line
        // gives ($1, $2, $3, $4, $5, $6, $7, $8), and the second uses $9 to $13.
        const int at = int(params.size()) + 1;
        sql += QStringLiteral("%1($1, $2, $3, $%2, $%3, $%4, $%5, $%6)")
                   .arg(lines ? QStringLiteral(", ") : QString())
                   .arg(at)
                   .arg(at + 1)
                   .arg(at + 2)
                   .arg(at + 3)
                   .arg(at + 4);
        params.insert(params.end(), {number(i), Param(s.ItemName[size_t(i)]), number(s.ItemQty[size_t(i)]),
                                     number(CurrencyToYen(s.ItemPrice[size_t(i)])), Param(s.ItemOption[size_t(i)])});
    }
    // With no counted line there is no INSERT, since "VALUES " alone is not a statement; the lines
    // were still deleted above.
    return lines == 0 || db.exec(sql, params).ok();
}

// The 19 names follow customerFields' order, with record_no last.
const char *const kCustomerCopyColumns =
    "shop_code, customer_id, tel, name_kana, zip, city, banchi, building, points, first_use, last_use, use_count, "
    "motive, last_edit, remarks, dm_flag, deleted, raw, record_no";
const char *const kSaleCopyColumns =
    "shop_code, order_date, order_no, customer_id, order_time, order_staff, deliver_to, point_discount, "
    "service_discount, designated_time, depart_time, delivery_staff, done_time, collect_time, collect_staff, status, "
    "raw, lines_yen, lines_qty, slots_yen, time_text, done_key, file_order, record_no";
const char *const kLineCopyColumns =
    "shop_code, order_date, order_no, line_no, item_name, qty, price_yen, item_option, record_no";

namespace
{

// Builds one COPY text row: each value escaped by CopyText, tabs between values, and a newline at
// the end.
void appendRow(QByteArray &out, const std::vector<QByteArray> &fields)
{
    bool first = true;
    for (const QByteArray &f : fields) {
        if (!first)
            out += '\t';
        out += CopyText(f);
        first = false;
    }
    out += '\n';
}

// The number of lines the totals count: from the first, up to the first without a quantity.
int countedLines(const SalesRecord &s)
{
    int n = 0;
    // For quantities 2, 1, 0, 3 this gives 2, matching linesQty's stop.
    while (n < kMaxOrderLines && s.ItemQty[size_t(n + 1)] >= 1)
        ++n;
    return n;
}

} // namespace

void AppendCustomerCopyRow(QByteArray &out, const QByteArray &shop, const char *record, qint64 recordNo)
{
    const CustomerRecord c = CustomerRecord::fromBytes(record);
    // A customer record without a number gives no row, whereas a sale record always gives one.
    if (c.CustomerId <= 0)
        return;
    TextFields fields;
    customerFields(fields, shop, record, c);
    fields.int64(recordNo);
    appendRow(out, fields.values);
}

void AppendSaleCopyRows(QByteArray &sales, QByteArray &lines, const QByteArray &shop, const char *record,
                        qint64 recordNo)
{
    const SalesRecord s = SalesRecord::fromBytes(record);
    TextFields fields;
    saleFields(fields, shop, record, s, recordNo);
    fields.int64(recordNo);
    appendRow(sales, fields.values);
    // Writes one line row per counted line, each ending with the sale's record number.
    for (int i = 1; i <= countedLines(s); ++i) {
        TextFields line;
        lineFields(line, shop, s, i);
        line.int64(recordNo);
        appendRow(lines, line.values);
    }
}

void AppendCustomerBinaryRow(CopyBinaryRows &out, const QByteArray &shop, const char *record, qint64 recordNo,
                             bool withRecordNo)
{
    const CustomerRecord c = CustomerRecord::fromBytes(record);
    if (c.CustomerId <= 0)
        return;
    // The count must equal the fields written: 18 from customerFields, plus the record number when
    // asked for.
    out.beginRow(withRecordNo ? 19 : 18);
    customerFields(out, shop, record, c);
    if (withRecordNo)
        out.int64(recordNo);
}

void AppendSaleBinaryRows(CopyBinaryRows &sales, CopyBinaryRows &lines, const QByteArray &shop, const char *record,
                          qint64 recordNo, bool withRecordNo, QByteArray *orderDate)
{
    const SalesRecord s = SalesRecord::fromBytes(record);
    // Uses the same Param text that becomes the row's order_date.
    if (orderDate)
        *orderDate = Param(s.OrderDate);
    // 23 fields from saleFields, plus the record number when asked for.
    sales.beginRow(withRecordNo ? 24 : 23);
    saleFields(sales, shop, record, s, recordNo);
    if (withRecordNo)
        sales.int64(recordNo);
    for (int i = 1; i <= countedLines(s); ++i) {
        // 8 fields from lineFields, plus the record number when asked for.
        lines.beginRow(withRecordNo ? 9 : 8);
        lineFields(lines, shop, s, i);
        if (withRecordNo)
            lines.int64(recordNo);
    }
}

} // namespace RecordRows
