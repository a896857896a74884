#include "chain/chainschema.h"

#include "chain/pgconnection.h"

namespace
{

// Version 1. Texts are the record fields as read (trimmed), money in whole yen, times as the
// records' OLE day numbers; `raw` keeps each record exactly as the shop wrote it.
const char *const kVersion1 = R"SQL(
CREATE TABLE chain_schema (version integer NOT NULL);
INSERT INTO chain_schema VALUES (1);
CREATE TABLE shops (
    shop_code text PRIMARY KEY,
    last_seq bigint NOT NULL DEFAULT 0,      -- the last outbox entry taken in
    -- A first load under way: the outbox entry it started after, and the records done per file.
    initial_seq bigint,
    initial_customers bigint NOT NULL DEFAULT 0,
    initial_sales bigint NOT NULL DEFAULT 0,
    initial_customers_last bytea,            -- the last record sent of each file: a resumed load
    initial_sales_last bytea,                -- checks that the records have not moved since
    tax_rate double precision NOT NULL DEFAULT 0, -- per cent, from the shop's settings
    synced_at timestamptz
);
CREATE TABLE customers (
    shop_code text NOT NULL REFERENCES shops,
    customer_id integer NOT NULL,
    tel text NOT NULL, name_kana text NOT NULL, zip text NOT NULL, city text NOT NULL, banchi text NOT NULL,
    building text NOT NULL, points integer NOT NULL, first_use double precision, last_use double precision,
    use_count smallint NOT NULL, motive smallint NOT NULL, last_edit double precision, remarks text NOT NULL,
    dm_flag smallint NOT NULL,
    deleted boolean NOT NULL DEFAULT false,
    raw bytea NOT NULL,
    PRIMARY KEY (shop_code, customer_id)
);
CREATE INDEX customers_by_tel ON customers (shop_code, tel);
CREATE TABLE sales (
    shop_code text NOT NULL REFERENCES shops,
    order_date text NOT NULL,                -- yyyymmdd as stored
    order_no smallint NOT NULL,
    customer_id integer NOT NULL,
    order_time double precision, order_staff text NOT NULL, deliver_to text NOT NULL,
    point_discount integer NOT NULL, service_discount smallint NOT NULL,
    designated_time double precision, depart_time double precision, delivery_staff text NOT NULL,
    done_time double precision, collect_time double precision, collect_staff text NOT NULL,
    status smallint NOT NULL,                -- -1: deleted at the shop
    -- Worked out by the sender exactly as the shop's totals work them out:
    lines_yen bigint NOT NULL,               -- the lines up to the first without a quantity
    lines_qty bigint NOT NULL,
    slots_yen bigint NOT NULL,               -- every line slot (the staff collection)
    time_text text NOT NULL,                 -- yyyy/MM/dd hh:mm, the sales list's order
    done_key text NOT NULL,                  -- hhnnss delivered; 350000 while not delivered
    file_order bigint NOT NULL,              -- where the order stands in the shop's file
    raw bytea NOT NULL,
    PRIMARY KEY (shop_code, order_date, order_no)
);
CREATE INDEX sales_by_day ON sales (order_date, shop_code);
CREATE TABLE sale_lines (
    shop_code text NOT NULL,
    order_date text NOT NULL,
    order_no smallint NOT NULL,
    line_no smallint NOT NULL,
    item_name text NOT NULL,
    qty smallint NOT NULL,
    price_yen bigint NOT NULL,
    item_option text NOT NULL,
    PRIMARY KEY (shop_code, order_date, order_no, line_no),
    FOREIGN KEY (shop_code, order_date, order_no) REFERENCES sales ON DELETE CASCADE
);
CREATE TABLE staff (
    shop_code text NOT NULL REFERENCES shops,
    position smallint NOT NULL,
    name text NOT NULL,
    PRIMARY KEY (shop_code, position)
);
-- One row per delivered live order (the orders the sales search lists) with what the totals need: a customer on file or not, take-out (the
-- customer with telephone 000) or delivery, the tax at the shop's rate, the discounts, and the
-- delivering staff member's place in the shop's staff list (0: not entered or not listed).
CREATE VIEW order_amounts AS
SELECT s.shop_code, s.order_date, s.order_no, s.time_text, s.done_key, s.file_order,
       c.customer_id IS NOT NULL AS known,
       coalesce(c.tel = '000', false) AS take_out,
       s.lines_yen, s.lines_qty,
       floor(s.lines_yen * sh.tax_rate / 100)::bigint AS lines_tax,
       s.slots_yen + floor(s.slots_yen * sh.tax_rate / 100)::bigint AS slots_with_tax,
       (s.service_discount < 0)::int + (s.point_discount < 0)::int AS discounts,
       least(s.service_discount, 0)::bigint + least(s.point_discount, 0)::bigint AS discount_yen,
       coalesce((SELECT min(st.position) FROM staff st
                 WHERE st.shop_code = s.shop_code AND st.name = s.delivery_staff AND s.delivery_staff <> ''), 0)
           AS staff_position
FROM sales s
JOIN shops sh ON sh.shop_code = s.shop_code
LEFT JOIN customers c ON c.shop_code = s.shop_code AND c.customer_id = s.customer_id AND NOT c.deleted
WHERE s.status >= 0 AND s.order_no <> 0 AND s.done_key COLLATE "C" BETWEEN '000000' AND '235959';
-- The figures of the six totals rows per shop and day; a period's are the sums of its days.
CREATE VIEW daily_totals AS
SELECT shop_code, order_date,
       count(*) FILTER (WHERE known AND take_out) AS take_out_count,
       count(*) FILTER (WHERE known AND NOT take_out) AS delivery_count,
       coalesce(sum(lines_qty) FILTER (WHERE take_out), 0) AS take_out_qty,
       coalesce(sum(lines_qty) FILTER (WHERE NOT take_out), 0) AS delivery_qty,
       coalesce(sum(lines_yen) FILTER (WHERE take_out), 0) AS take_out_sales,
       coalesce(sum(lines_yen) FILTER (WHERE NOT take_out), 0) AS delivery_sales,
       coalesce(sum(lines_tax) FILTER (WHERE take_out), 0) AS take_out_tax,
       coalesce(sum(lines_tax) FILTER (WHERE NOT take_out), 0) AS delivery_tax,
       sum(discounts) AS discount_count,
       sum(discount_yen) AS discount_total
FROM order_amounts GROUP BY shop_code, order_date;
-- The per-item table's figures per shop and day.
CREATE VIEW daily_items AS
SELECT l.shop_code, l.order_date, l.item_name, sum(l.qty) AS qty, sum(l.qty * l.price_yen) AS amount
FROM sale_lines l JOIN order_amounts o USING (shop_code, order_date, order_no)
GROUP BY l.shop_code, l.order_date, l.item_name;
-- The staff collection per shop and day: delivered orders only (take-out orders are left out).
CREATE VIEW daily_staff AS
SELECT shop_code, order_date, staff_position, count(*) AS orders, sum(slots_with_tax) AS with_tax,
       sum(discount_yen) AS discount
FROM order_amounts WHERE NOT take_out GROUP BY shop_code, order_date, staff_position;
)SQL";

bool run(PgConnection &db, const QString &script, QString *error)
{
    if (db.execScript(QStringLiteral("BEGIN;") + script + QStringLiteral(";COMMIT;")))
        return true;
    *error = db.error();
    db.execScript(QStringLiteral("ROLLBACK"));
    return false;
}

} // namespace

namespace ChainSchema
{

int ServerVersion(PgConnection &db)
{
    const PgResult exists = db.exec(QStringLiteral("SELECT to_regclass('chain_schema') IS NOT NULL"));
    if (!exists.ok() || exists.rows() != 1)
        return -1;
    if (exists.value(0, 0) != QLatin1String("t"))
        return 0;
    const PgResult v = db.exec(QStringLiteral("SELECT max(version) FROM chain_schema"));
    return v.ok() && v.rows() == 1 ? v.value(0, 0).toInt() : -1;
}

bool Init(PgConnection &db, QString *error)
{
    const int version = ServerVersion(db);
    if (version < 0) {
        *error = db.error();
        return false;
    }
    if (version > 0) {
        *error = QStringLiteral("the database already holds a chain schema (version %1)").arg(version);
        return false;
    }
    return run(db, QString::fromUtf8(kVersion1), error);
}

bool Upgrade(PgConnection &db, QString *error)
{
    const int version = ServerVersion(db);
    if (version < 0) {
        *error = db.error();
        return false;
    }
    if (version == 0)
        return Init(db, error);
    if (version > kVersion) {
        *error = QStringLiteral("the database's schema (version %1) is newer than this program's (%2)")
                     .arg(version)
                     .arg(kVersion);
        return false;
    }
    // Later versions add their steps here, each from the version before.
    return true;
}

} // namespace ChainSchema
