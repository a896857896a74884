#include "chain/initialload.h"

#include "chain/chainschema.h"
#include "chain/pgconnection.h"
#include "chain/recordrows.h"
#include "store/outbox.h"
#include "store/recordstore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <future>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

namespace
{

// Records per transaction: a chunk of sales is about 60 MB of COPY text.
constexpr qint64 kChunk = 20000;

// Each chunk's transaction: the days it touches are not noted (the load works out its shop's
// summaries once, as it ends), and its commit need not wait for the disk: a chunk lost with the
// server is sent again from the position the server kept.
const char *const kBeginChunk = "BEGIN; SET LOCAL soranowa.summaries_later = on; SET LOCAL synchronous_commit = off; ";

const char *const kTempTables = R"SQL(
CREATE TEMP TABLE IF NOT EXISTS load_customers (LIKE customers, record_no bigint);
CREATE TEMP TABLE IF NOT EXISTS load_sales (LIKE sales, record_no bigint);
CREATE TEMP TABLE IF NOT EXISTS load_lines (LIKE sale_lines, record_no bigint);
CREATE TEMP TABLE IF NOT EXISTS load_chosen (record_no bigint PRIMARY KEY);
)SQL";

// A customer number given twice in the file: the first record wins, as the shop's lookups find it.
const char *const kTakeCustomers = R"SQL(
INSERT INTO customers SELECT DISTINCT ON (customer_id) shop_code, customer_id, tel, name_kana, zip, city, banchi,
    building, points, first_use, last_use, use_count, motive, last_edit, remarks, dm_flag, deleted, raw
FROM load_customers ORDER BY customer_id, record_no
ON CONFLICT (shop_code, customer_id) DO UPDATE SET tel = EXCLUDED.tel, name_kana = EXCLUDED.name_kana,
    zip = EXCLUDED.zip, city = EXCLUDED.city, banchi = EXCLUDED.banchi, building = EXCLUDED.building,
    points = EXCLUDED.points, first_use = EXCLUDED.first_use, last_use = EXCLUDED.last_use,
    use_count = EXCLUDED.use_count, motive = EXCLUDED.motive, last_edit = EXCLUDED.last_edit,
    remarks = EXCLUDED.remarks, dm_flag = EXCLUDED.dm_flag, deleted = false, raw = EXCLUDED.raw
)SQL";

// An order key held by several records (a deleted order and a later one): a live record wins over
// a deleted one, then the later record.
const char *const kTakeSales = R"SQL(
TRUNCATE load_chosen;
INSERT INTO load_chosen SELECT record_no FROM (
    SELECT DISTINCT ON (order_date, order_no) l.record_no, l.status, l.order_date, l.order_no, l.shop_code
    FROM load_sales l ORDER BY order_date, order_no, (status >= 0) DESC, record_no DESC) c
WHERE c.status >= 0 OR NOT EXISTS (SELECT 1 FROM sales s WHERE s.shop_code = c.shop_code
    AND s.order_date = c.order_date AND s.order_no = c.order_no AND s.status >= 0);
DELETE FROM sale_lines d USING load_sales l JOIN load_chosen USING (record_no)
WHERE d.shop_code = l.shop_code AND d.order_date = l.order_date AND d.order_no = l.order_no;
INSERT INTO sales (shop_code, order_date, order_no, customer_id, order_time, order_staff, deliver_to,
    point_discount, service_discount, designated_time, depart_time, delivery_staff, done_time, collect_time,
    collect_staff, status, lines_yen, lines_qty, slots_yen, time_text, done_key, file_order, raw)
SELECT l.shop_code, l.order_date, l.order_no, l.customer_id, l.order_time, l.order_staff,
    l.deliver_to, l.point_discount, l.service_discount, l.designated_time, l.depart_time, l.delivery_staff,
    l.done_time, l.collect_time, l.collect_staff, l.status, l.lines_yen, l.lines_qty, l.slots_yen, l.time_text,
    l.done_key, l.file_order, l.raw
FROM load_sales l JOIN load_chosen USING (record_no)
ON CONFLICT (shop_code, order_date, order_no) DO UPDATE SET customer_id = EXCLUDED.customer_id,
    order_time = EXCLUDED.order_time, order_staff = EXCLUDED.order_staff, deliver_to = EXCLUDED.deliver_to,
    point_discount = EXCLUDED.point_discount, service_discount = EXCLUDED.service_discount,
    designated_time = EXCLUDED.designated_time, depart_time = EXCLUDED.depart_time,
    delivery_staff = EXCLUDED.delivery_staff, done_time = EXCLUDED.done_time, collect_time = EXCLUDED.collect_time,
    collect_staff = EXCLUDED.collect_staff, status = EXCLUDED.status, lines_yen = EXCLUDED.lines_yen,
    lines_qty = EXCLUDED.lines_qty, slots_yen = EXCLUDED.slots_yen, time_text = EXCLUDED.time_text,
    done_key = EXCLUDED.done_key, file_order = EXCLUDED.file_order, raw = EXCLUDED.raw;
INSERT INTO sale_lines SELECT l.shop_code, l.order_date, l.order_no, l.line_no, l.item_name, l.qty, l.price_yen,
    l.item_option FROM load_lines l JOIN load_chosen USING (record_no);
)SQL";

struct LoadState {
    bool running = false;
    quint64 startSeq = 0;
    qint64 customersDone = 0, salesDone = 0;
    QByteArray customersLast, salesLast; // the last record sent of each file
};

std::optional<LoadState> readState(PgConnection &db, const QByteArray &shop)
{
    const PgResult r =
        db.exec(QStringLiteral("SELECT initial_seq, initial_customers, initial_sales, last_seq, "
                               "encode(initial_customers_last, 'hex'), encode(initial_sales_last, 'hex') FROM "
                               "shops WHERE shop_code = $1"),
                {shop});
    if (!r.ok() || r.rows() != 1)
        return std::nullopt;
    LoadState s;
    s.running = !r.isNull(0, 0);
    s.startSeq = s.running ? r.value(0, 0).toULongLong() : r.value(0, 3).toULongLong();
    s.customersDone = r.value(0, 1).toLongLong();
    s.salesDone = r.value(0, 2).toLongLong();
    s.customersLast = QByteArray::fromHex(r.value(0, 4).toLatin1());
    s.salesLast = QByteArray::fromHex(r.value(0, 5).toLatin1());
    return s;
}

// The outbox under its lock (a stopped writer's group undone first, as a sync does it).
std::optional<OutboxContents> outboxNow(const QString &folder, QString *error)
{
    // The shop joins here: from now on every change also goes to the outbox.
    OutboxLock lock(folder);
    if (!lock.acquire() || !Outbox::Create(QDir(folder).filePath(Outbox::kFileName)) ||
        !RecordJournal::RollBack(
            QDir(folder).filePath(RecordJournal::kFileName),
            {QDir(folder).filePath(RecordStore::kCustomerFile), QDir(folder).filePath(RecordStore::kSalesFile),
             QDir(folder).filePath(RecordStore::kPhoneBookFile), QDir(folder).filePath(Outbox::kFileName)})) {
        *error = QStringLiteral("cannot make or lock the outbox, or undo an unfinished change, in %1").arg(folder);
        return std::nullopt;
    }
    OutboxContents c = Outbox::Read(QDir(folder).filePath(Outbox::kFileName));
    if (!c.readable) {
        *error = QStringLiteral("cannot read the outbox in %1").arg(folder);
        return std::nullopt;
    }
    return c;
}

// Whether the record a stopped load sent last is still where it was.
bool stillInPlace(const QString &path, int length, qint64 done, const QByteArray &last)
{
    if (done == 0)
        return true;
    QFile f(path);
    return f.open(QIODevice::ReadOnly) && f.seek((done - 1) * length) && f.read(length) == last;
}

// Texts as one text[] parameter.
QByteArray textArray(const std::set<QByteArray> &items)
{
    QByteArray out("{");
    for (const QByteArray &item : items) {
        if (out.size() > 1)
            out += ',';
        out += '"';
        for (char ch : item) {
            if (ch == '"' || ch == '\\')
                out += '\\';
            out += ch;
        }
        out += '"';
    }
    return out + '}';
}

// Works out the per-day summaries of the days each committed chunk touched, on a connection of
// its own and a batch at a time, while the next chunks are sent: the server does it beside the
// COPY, and the load's end only moves the staged days into place. A day a later chunk touches
// again is staged again after that chunk.
class DayStager
{
  public:
    DayStager(const QString &conninfo, const QByteArray &shop) : m_shop(shop)
    {
        if (m_db.open(conninfo))
            m_thread = std::thread([this] { run(); });
        else
            m_failed = true;
    }
    ~DayStager()
    {
        {
            const std::lock_guard<std::mutex> hold(m_lock);
            m_abandoned = true;
        }
        m_db.cancel();
        finish();
    }
    DayStager(const DayStager &) = delete;
    DayStager &operator=(const DayStager &) = delete;

    // The days of a chunk just committed.
    void add(const std::set<QByteArray> &days)
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        m_days.insert(days.begin(), days.end());
        m_wake.notify_one();
    }
    // Waits until every day given is staged; false when one could not be (the staged days are
    // then not to be trusted).
    bool finish()
    {
        {
            const std::lock_guard<std::mutex> hold(m_lock);
            m_closing = true;
        }
        m_wake.notify_one();
        if (m_thread.joinable())
            m_thread.join();
        return !m_failed;
    }

  private:
    void run()
    {
        // A stopped run's staging connection may still be finishing a statement on the server: it
        // holds this lock until it is gone, and only then are its days cleared away.
        if (!m_db.exec(QStringLiteral("SELECT pg_advisory_lock(hashtext('soranowa first load ' || $1))"), {m_shop})
                 .ok() ||
            !m_db.exec(QStringLiteral("SELECT chain_clear_staged($1)"), {m_shop}).ok())
            m_failed = true;
        for (;;) {
            std::set<QByteArray> days;
            {
                std::unique_lock<std::mutex> hold(m_lock);
                m_wake.wait(hold, [this] { return !m_days.empty() || m_closing; });
                if (m_abandoned || m_days.empty())
                    return;
                days.swap(m_days);
            }
            if (!m_failed &&
                !m_db.exec(QStringLiteral("SELECT chain_stage_days($1, $2::text[])"), {m_shop, textArray(days)}).ok())
                m_failed = true;
        }
    }

    PgConnection m_db;
    QByteArray m_shop;
    std::thread m_thread;
    std::mutex m_lock;
    std::condition_variable m_wake;
    std::set<QByteArray> m_days;
    bool m_closing = false, m_abandoned = false;
    std::atomic<bool> m_failed{false};
};

// The load marked finished, in one transaction with its shop's per-day summaries: from version 4
// the days staged during the load moved into place and the rest worked out (all of them when the
// staging failed); in version 3 all worked out here. The chunks noted no days, and the reports
// are whole from that commit on.
bool finishLoad(PgConnection &db, const QByteArray &shop, int version, bool staged)
{
    const auto run = [&](const char *sql) { return db.exec(QString::fromLatin1(sql), {shop}).ok(); };
    return version > 0 && db.execScript(QStringLiteral("BEGIN")) &&
           (version < 4 ||
            ((staged || run("SELECT chain_clear_staged($1)")) && run("SELECT chain_finish_summaries($1)"))) &&
           (version != 3 || run("SELECT chain_refresh_days($1, NULL)")) &&
           db.exec(QStringLiteral("UPDATE shops SET last_seq = greatest(last_seq, initial_seq), initial_seq = NULL "
                                  "WHERE shop_code = $1"),
                   {shop})
               .ok() &&
           db.execScript(QStringLiteral("COMMIT"));
}

class FileLoader
{
  public:
    FileLoader(PgConnection &db, const QByteArray &shop, InitialLoadReport &report, DayStager *stager)
        : m_db(db), m_shop(shop), m_report(report), m_stager(stager)
    {
    }

    // Sends records `from`.. of the file in chunks, each committed with its end position. The next
    // chunk is read and put into rows on a second thread while the server takes in this one.
    bool load(const QString &path, int file, qint64 from, const std::function<void(qint64)> &progress)
    {
        const int length = file == 0 ? kCustomerRecordLength : kSalesRecordLength;
        const qint64 total = QFileInfo(path).size() / length;
        const std::optional<bool> direct = holdsNoMoreThan(file, from);
        if (!direct) {
            m_report.error = m_db.error();
            return false;
        }
        const auto encode = [this, path, file, length, total, direct](qint64 at) {
            return encodeChunk(path, file, length, at, std::min(kChunk, total - at), *direct);
        };
        std::future<Chunk> next;
        if (from < total)
            next = std::async(std::launch::async, encode, from);
        for (qint64 at = from; at < total; at += kChunk) {
            Chunk chunk = next.get();
            if (at + kChunk < total)
                next = std::async(std::launch::async, encode, at + kChunk);
            if (!chunk.read) {
                m_report.error = QStringLiteral("cannot read %1").arg(path);
                return false;
            }
            if (chunk.direct && !copyStraight(file, chunk)) {
                // A record whose key is already on the server (an earlier record of the file, or
                // a row from before the load): this chunk is merged instead.
                chunk = encodeChunk(path, file, length, at, chunk.count, false);
                if (!chunk.read) {
                    m_report.error = QStringLiteral("cannot read %1").arg(path);
                    return false;
                }
            }
            if (!chunk.direct && !sendChunk(file, chunk))
                return false;
            if (m_stager && file == 1)
                m_stager->add(chunk.days);
            (file == 0 ? m_report.customers : m_report.sales) += chunk.count;
            if (progress)
                progress(at + chunk.count);
        }
        return true;
    }

  private:
    struct Chunk {
        bool read = false;
        bool direct = false; // rows for the tables themselves, without the record numbers
        qint64 first = 0, count = 0;
        CopyBinaryRows rows, lines;
        QByteArray last;           // the chunk's last record
        std::set<QByteArray> days; // the order dates of a chunk of sales
    };

    Chunk encodeChunk(const QString &path, int file, int length, qint64 first, qint64 n, bool direct) const
    {
        Chunk c;
        c.direct = direct;
        c.first = first;
        c.count = n;
        QFile f(path);
        const QByteArray bytes =
            f.open(QIODevice::ReadOnly) && f.seek(first * length) ? f.read(n * length) : QByteArray();
        c.read = bytes.size() == n * length;
        for (qint64 i = 0; c.read && i < n; ++i) {
            const char *record = bytes.constData() + i * length;
            if (file == 0)
                RecordRows::AppendCustomerBinaryRow(c.rows, m_shop, record, first + i + 1, !direct);
            else {
                QByteArray day;
                RecordRows::AppendSaleBinaryRows(c.rows, c.lines, m_shop, record, first + i + 1, !direct, &day);
                c.days.insert(day);
            }
        }
        if (c.read)
            c.last = bytes.right(length);
        return c;
    }

    // Whether the server holds no more of the shop's rows of this kind than the records already
    // sent: then the rows still to come are new, and go straight into the tables (a key given
    // twice in the file is caught by the table's own key, and that chunk merged instead).
    std::optional<bool> holdsNoMoreThan(int file, qint64 done)
    {
        const PgResult r = m_db.exec(QStringLiteral("SELECT count(*) <= $2 FROM (SELECT 1 FROM %1 WHERE shop_code = "
                                                    "$1 LIMIT $2 + 1) held")
                                         .arg(file == 0 ? QStringLiteral("customers") : QStringLiteral("sales")),
                                     {m_shop, QByteArray::number(done)});
        if (!r.ok() || r.rows() != 1)
            return std::nullopt;
        return r.value(0, 0) == QLatin1String("t");
    }

    static QString tableColumns(const char *copyColumns)
    {
        QString columns = QString::fromLatin1(copyColumns);
        columns.chop(int(std::strlen(", record_no")));
        return columns;
    }

    // The chunk's rows copied into the tables themselves; false (and nothing kept) on any refusal.
    bool copyStraight(int file, Chunk &chunk)
    {
        const auto copy = [this](const char *table, const char *columns, CopyBinaryRows &rows) {
            return m_db.copyIn(QStringLiteral("COPY %1 (%2) FROM STDIN (FORMAT binary)")
                                   .arg(QLatin1String(table), tableColumns(columns)),
                               rows.finish());
        };
        const bool ok = m_db.execScript(QString::fromLatin1(kBeginChunk)) &&
                        (file == 0 ? copy("customers", RecordRows::kCustomerCopyColumns, chunk.rows)
                                   : copy("sales", RecordRows::kSaleCopyColumns, chunk.rows) &&
                                         copy("sale_lines", RecordRows::kLineCopyColumns, chunk.lines)) &&
                        commitPosition(file, chunk);
        if (!ok)
            m_db.execScript(QStringLiteral("ROLLBACK"));
        return ok;
    }

    // The chunk merged with what the server holds through the load tables.
    bool sendChunk(int file, Chunk &chunk)
    {
        const QString table = file == 0 ? QStringLiteral("load_customers") : QStringLiteral("load_sales");
        const QString columns =
            QString::fromLatin1(file == 0 ? RecordRows::kCustomerCopyColumns : RecordRows::kSaleCopyColumns);
        bool ok = m_db.execScript(QString::fromLatin1(kBeginChunk) +
                                  QStringLiteral("TRUNCATE load_customers, load_sales, load_lines")) &&
                  m_db.copyIn(QStringLiteral("COPY %1 (%2) FROM STDIN (FORMAT binary)").arg(table, columns),
                              chunk.rows.finish());
        if (ok && file == 1)
            ok = m_db.copyIn(QStringLiteral("COPY load_lines (%1) FROM STDIN (FORMAT binary)")
                                 .arg(QString::fromLatin1(RecordRows::kLineCopyColumns)),
                             chunk.lines.finish());
        ok = ok && m_db.execScript(QString::fromLatin1(file == 0 ? kTakeCustomers : kTakeSales)) &&
             commitPosition(file, chunk);
        if (!ok) {
            m_report.error = m_db.error();
            m_db.execScript(QStringLiteral("ROLLBACK"));
        }
        return ok;
    }

    // The position reached, committed with the chunk's rows.
    bool commitPosition(int file, const Chunk &chunk)
    {
        const QString done = file == 0 ? QStringLiteral("initial_customers") : QStringLiteral("initial_sales");
        return m_db.exec(QStringLiteral("UPDATE shops SET %1 = $2, %1_last = $3::bytea WHERE shop_code = $1").arg(done),
                         {m_shop, QByteArray::number(chunk.first + chunk.count),
                          QByteArrayLiteral("\\x") + chunk.last.toHex()})
                   .ok() &&
               m_db.execScript(QStringLiteral("COMMIT"));
    }

    PgConnection &m_db;
    QByteArray m_shop;
    InitialLoadReport &m_report;
    DayStager *m_stager;
};

} // namespace

InitialLoadReport SendWholeFiles(const QString &folder, PgConnection &db, const QString &shopCode,
                                 const ShopProfile &profile, const std::function<void(qint64, qint64)> &progress)
{
    InitialLoadReport report;
    const QByteArray shop = RecordRows::Param(shopCode);
    if (!SendShopProfile(db, shop, profile, &report.error) || !db.execScript(QString::fromLatin1(kTempTables))) {
        if (report.error.isEmpty())
            report.error = db.error();
        return report;
    }
    std::optional<LoadState> state = readState(db, shop);
    const std::optional<OutboxContents> outbox = outboxNow(folder, &report.error);
    if (!state || !outbox) {
        if (report.error.isEmpty())
            report.error = db.error();
        return report;
    }
    report.resumed = state->running;
    if (!state->running) {
        // Everything the outbox holds now is in the files about to be read.
        state->startSeq = std::max<quint64>(state->startSeq, outbox->nextSeq() - 1);
        state->customersDone = state->salesDone = 0;
        if (!db.exec(QStringLiteral("UPDATE shops SET initial_seq = $2, initial_customers = 0, initial_sales = 0 "
                                    "WHERE shop_code = $1"),
                     {shop, QByteArray::number(state->startSeq)})
                 .ok()) {
            report.error = db.error();
            return report;
        }
    }
    const QString customers = QDir(folder).filePath(RecordStore::kCustomerFile);
    const QString sales = QDir(folder).filePath(RecordStore::kSalesFile);
    // A compaction since the stopped load moved the records: that file starts again.
    if (!stillInPlace(customers, kCustomerRecordLength, state->customersDone, state->customersLast))
        state->customersDone = 0;
    if (!stillInPlace(sales, kSalesRecordLength, state->salesDone, state->salesLast))
        state->salesDone = 0;
    const qint64 customerRecords = QFileInfo(customers).size() / kCustomerRecordLength;
    const qint64 total = customerRecords + QFileInfo(sales).size() / kSalesRecordLength;
    // Days staged by a stopped run are cleared by the stager and worked out again at the end:
    // the customers may have changed since.
    const int version = ChainSchema::ServerVersion(db);
    std::optional<DayStager> stager;
    if (version >= 4)
        stager.emplace(db.conninfo(), shop);
    FileLoader loader(db, shop, report, stager ? &*stager : nullptr);
    const bool loaded = loader.load(customers, 0, state->customersDone, [&](qint64 done) {
        if (progress)
            progress(done, total);
    }) && loader.load(sales, 1, state->salesDone, [&](qint64 done) {
        if (progress)
            progress(customerRecords + done, total);
    });
    if (!loaded)
        return report;
    const bool staged = stager && stager->finish();
    if (!finishLoad(db, shop, version, staged)) {
        report.error = db.error();
        db.execScript(QStringLiteral("ROLLBACK"));
        return report;
    }
    OutboxLock lock(folder);
    if (!lock.acquire() || !Outbox::Trim(QDir(folder).filePath(Outbox::kFileName), state->startSeq)) {
        report.error = QStringLiteral("the files were sent, but the outbox in %1 could not be trimmed").arg(folder);
        return report;
    }
    report.ok = true;
    return report;
}
