/*
 * Creates and upgrades the PostgreSQL schema that the head office's reports read: shops,
 * customers, orders and their lines, staff, views that turn orders into the totals' figures, and
 * per-day summary tables that triggers keep current. The schema is a chain of SQL scripts, version
 * 1 followed by one step per later version, and chain_schema records which version a database
 * holds. ServerVersion reads that number, Init builds an empty database up to a chosen version,
 * and Upgrade carries an existing one forward from where it stands. Every script runs in its own
 * transaction through run, so a database always sits at one whole version.
 */
#include "chain/chainschema.h"

#include "chain/pgconnection.h"

#include <algorithm>
#include <iterator>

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

// Version 2: per-day summaries, so a report over years of several shops adds up a few rows per
// day instead of every order. Statement triggers note the days a change touches (a sale or its
// lines; a customer becoming known, gone or take-out; a shop's tax rate), and at the commit each
// noted day is worked out again from the views above, so the summaries always agree with the
// orders in the same transaction. The staff collection is kept per delivering staff member's
// name; the report places the names in the shop's staff list as it is then.
const char *const kVersion2 = R"SQL(
CREATE INDEX sales_by_customer ON sales (shop_code, customer_id);
CREATE TABLE day_totals (
    shop_code text NOT NULL, order_date text NOT NULL,
    take_out_count bigint NOT NULL, delivery_count bigint NOT NULL,
    take_out_qty bigint NOT NULL, delivery_qty bigint NOT NULL,
    take_out_sales bigint NOT NULL, delivery_sales bigint NOT NULL,
    take_out_tax bigint NOT NULL, delivery_tax bigint NOT NULL,
    discount_count bigint NOT NULL, discount_total bigint NOT NULL,
    PRIMARY KEY (shop_code, order_date)
);
-- Each item's first line of the day in the sales list's order, for the report's order of items.
CREATE TABLE day_items (
    shop_code text NOT NULL, order_date text NOT NULL, item_name text NOT NULL,
    qty bigint NOT NULL, amount bigint NOT NULL,
    first_time text NOT NULL, first_file_order bigint NOT NULL, first_line_no smallint NOT NULL,
    first_price bigint NOT NULL,
    PRIMARY KEY (shop_code, order_date, item_name)
);
CREATE TABLE day_staff (
    shop_code text NOT NULL, order_date text NOT NULL, delivery_staff text NOT NULL,
    orders bigint NOT NULL, with_tax bigint NOT NULL, discount bigint NOT NULL,
    PRIMARY KEY (shop_code, order_date, delivery_staff)
);
CREATE TABLE days_to_refresh (shop_code text NOT NULL, order_date text NOT NULL, PRIMARY KEY (shop_code, order_date));

-- Works the summaries out again for one shop's `days` (NULL: all of them). Each statement is
-- planned for the values given, so a day's refresh reads that day's orders only. The orders a
-- first load has just added are not yet in the planner's statistics, which then expect next to
-- none of them: nested loops over such a guess would read the orders once per order.
CREATE FUNCTION chain_refresh_days(shop text, days text[]) RETURNS void LANGUAGE plpgsql
SET enable_nestloop = off AS $$
DECLARE
    cond text := ' %1$s.shop_code = $1 AND ($2 IS NULL OR %1$s.order_date = ANY ($2))';
BEGIN
    EXECUTE 'DELETE FROM day_totals t WHERE' || format(cond, 't') USING shop, days;
    EXECUTE 'DELETE FROM day_items t WHERE' || format(cond, 't') USING shop, days;
    EXECUTE 'DELETE FROM day_staff t WHERE' || format(cond, 't') USING shop, days;
    EXECUTE 'INSERT INTO day_totals SELECT * FROM daily_totals t WHERE' || format(cond, 't') USING shop, days;
    EXECUTE 'INSERT INTO day_items SELECT DISTINCT ON (o.order_date, l.item_name) o.shop_code, o.order_date, '
        'l.item_name, sum(l.qty) OVER w, sum(l.qty * l.price_yen) OVER w, o.time_text, o.file_order, l.line_no, '
        'l.price_yen FROM sale_lines l JOIN order_amounts o USING (shop_code, order_date, order_no) WHERE'
        || format(cond, 'l') || ' AND' || format(cond, 'o') ||
        ' WINDOW w AS (PARTITION BY o.order_date, l.item_name) '
        'ORDER BY o.order_date, l.item_name, o.time_text COLLATE "C", o.file_order, l.line_no' USING shop, days;
    EXECUTE 'INSERT INTO day_staff SELECT o.shop_code, o.order_date, s.delivery_staff, count(*), '
        'sum(o.slots_with_tax), sum(o.discount_yen) FROM order_amounts o JOIN sales s '
        'USING (shop_code, order_date, order_no) WHERE NOT o.take_out AND' || format(cond, 'o') || ' AND'
        || format(cond, 's') || ' GROUP BY 1, 2, 3' USING shop, days;
END $$;

-- The first noted day's trigger works out every day noted so far, shop by shop in one pass; the
-- triggers of the others then find nothing left.
CREATE FUNCTION chain_refresh_noted_days() RETURNS trigger LANGUAGE plpgsql AS $$
DECLARE
    noted record;
BEGIN
    FOR noted IN WITH gone AS (DELETE FROM days_to_refresh RETURNING shop_code, order_date)
                 SELECT shop_code, array_agg(order_date) AS days FROM gone GROUP BY shop_code LOOP
        PERFORM chain_refresh_days(noted.shop_code, noted.days);
    END LOOP;
    RETURN NULL;
END $$;
CREATE CONSTRAINT TRIGGER days_refreshed AFTER INSERT ON days_to_refresh DEFERRABLE INITIALLY DEFERRED
    FOR EACH ROW EXECUTE FUNCTION chain_refresh_noted_days();

CREATE FUNCTION chain_note_order_days() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    IF TG_OP <> 'DELETE' THEN
        INSERT INTO days_to_refresh SELECT DISTINCT shop_code, order_date FROM new_rows ON CONFLICT DO NOTHING;
    END IF;
    IF TG_OP <> 'INSERT' THEN
        INSERT INTO days_to_refresh SELECT DISTINCT shop_code, order_date FROM old_rows ON CONFLICT DO NOTHING;
    END IF;
    RETURN NULL;
END $$;

-- A customer counts for the totals by being there (not deleted) and by being take-out (telephone
-- 000). The days of the customers that changed so are found shop by shop through the index on
-- (shop_code, customer_id), planned for the numbers at hand: a shop's first load brings its
-- customers before any order and must not read every shop's orders for them.
CREATE FUNCTION chain_note_customer_days() RETURNS trigger LANGUAGE plpgsql AS $$
DECLARE
    changed text := CASE TG_OP
        WHEN 'INSERT' THEN 'SELECT shop_code, customer_id FROM new_rows'
        WHEN 'DELETE' THEN 'SELECT shop_code, customer_id FROM old_rows'
        ELSE 'SELECT n.shop_code, n.customer_id FROM new_rows n JOIN old_rows o USING (shop_code, customer_id) '
             'WHERE n.deleted <> o.deleted OR (n.tel = ''000'') <> (o.tel = ''000'')' END;
    shop record;
BEGIN
    FOR shop IN EXECUTE 'SELECT shop_code, array_agg(customer_id) AS ids FROM (' || changed || ') c GROUP BY 1' LOOP
        EXECUTE 'INSERT INTO days_to_refresh SELECT DISTINCT shop_code, order_date FROM sales '
            'WHERE shop_code = $1 AND customer_id = ANY ($2) ON CONFLICT DO NOTHING' USING shop.shop_code, shop.ids;
    END LOOP;
    RETURN NULL;
END $$;

CREATE FUNCTION chain_note_rate_days() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    -- Every sync sets the rate; only a new one touches the days.
    IF EXISTS (SELECT 1 FROM new_rows n JOIN old_rows o USING (shop_code) WHERE n.tax_rate <> o.tax_rate) THEN
        INSERT INTO days_to_refresh SELECT DISTINCT s.shop_code, s.order_date FROM sales s
            JOIN new_rows n USING (shop_code) JOIN old_rows o USING (shop_code)
            WHERE n.tax_rate <> o.tax_rate ON CONFLICT DO NOTHING;
    END IF;
    RETURN NULL;
END $$;

CREATE TRIGGER sales_inserted AFTER INSERT ON sales REFERENCING NEW TABLE AS new_rows
    FOR EACH STATEMENT EXECUTE FUNCTION chain_note_order_days();
CREATE TRIGGER sales_updated AFTER UPDATE ON sales REFERENCING OLD TABLE AS old_rows NEW TABLE AS new_rows
    FOR EACH STATEMENT EXECUTE FUNCTION chain_note_order_days();
CREATE TRIGGER sales_deleted AFTER DELETE ON sales REFERENCING OLD TABLE AS old_rows
    FOR EACH STATEMENT EXECUTE FUNCTION chain_note_order_days();
CREATE TRIGGER lines_inserted AFTER INSERT ON sale_lines REFERENCING NEW TABLE AS new_rows
    FOR EACH STATEMENT EXECUTE FUNCTION chain_note_order_days();
CREATE TRIGGER lines_updated AFTER UPDATE ON sale_lines REFERENCING OLD TABLE AS old_rows NEW TABLE AS new_rows
    FOR EACH STATEMENT EXECUTE FUNCTION chain_note_order_days();
CREATE TRIGGER lines_deleted AFTER DELETE ON sale_lines REFERENCING OLD TABLE AS old_rows
    FOR EACH STATEMENT EXECUTE FUNCTION chain_note_order_days();
CREATE TRIGGER customers_inserted AFTER INSERT ON customers REFERENCING NEW TABLE AS new_rows
    FOR EACH STATEMENT EXECUTE FUNCTION chain_note_customer_days();
CREATE TRIGGER customers_updated AFTER UPDATE ON customers REFERENCING OLD TABLE AS old_rows NEW TABLE AS new_rows
    FOR EACH STATEMENT EXECUTE FUNCTION chain_note_customer_days();
CREATE TRIGGER customers_deleted AFTER DELETE ON customers REFERENCING OLD TABLE AS old_rows
    FOR EACH STATEMENT EXECUTE FUNCTION chain_note_customer_days();
CREATE TRIGGER shops_rate_changed AFTER UPDATE ON shops REFERENCING OLD TABLE AS old_rows NEW TABLE AS new_rows
    FOR EACH STATEMENT EXECUTE FUNCTION chain_note_rate_days();

-- The orders already there, in one pass.
SELECT chain_refresh_days(shop_code, NULL) FROM shops;
UPDATE chain_schema SET version = 2;
)SQL";

// Version 3: a shop's first load notes no days. It sets soranowa.summaries_later in its own
// transactions only, and works out every day of its shop at once in the transaction that ends
// it; other sessions, and other shops syncing meanwhile, go on noting their days as before.
const char *const kVersion3 = R"SQL(
-- The noting functions of version 2 as they are, each made to return first when the flag is set.
DO $$
DECLARE
    f regproc;
BEGIN
    FOREACH f IN ARRAY ARRAY['chain_note_order_days'::regproc, 'chain_note_customer_days'::regproc] LOOP
        EXECUTE regexp_replace(pg_get_functiondef(f), 'BEGIN', 'BEGIN
    IF current_setting(''soranowa.summaries_later'', true) = ''on'' THEN
        RETURN NULL;
    END IF;');
    END LOOP;
END $$;
-- Turning nested loops off makes every plan look dear enough to be compiled, which costs more
-- than a day's refresh itself; a whole shop's orders sort in memory.
ALTER FUNCTION chain_refresh_days(text, text[]) SET jit = off SET work_mem = '64MB';
UPDATE chain_schema SET version = 3;
)SQL";

// Version 4: an order's lines belong to an order and an order to a shop as before, but each
// statement checks all its rows at once. As foreign keys, the checks ran row by row, each locking
// the order or shop its row named, and took half of a shop's first load. Writers of a shop's
// orders hold its shop's row locked to the end of their transaction (every sync locks it first;
// these checks lock it too), so nothing can take an order away between a check and the commit.
// The summaries' refresh reads each shop's orders once per table and sums the items by hashing
// instead of sorting every line.
const char *const kVersion4 = R"SQL(
DO $$
DECLARE
    c record;
BEGIN
    FOR c IN SELECT conrelid::regclass AS t, conname FROM pg_constraint
             WHERE contype = 'f' AND conrelid IN ('sales'::regclass, 'sale_lines'::regclass) LOOP
        EXECUTE format('ALTER TABLE %s DROP CONSTRAINT %I', c.t, c.conname);
    END LOOP;
END $$;

CREATE FUNCTION chain_check_orders() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    PERFORM 1 FROM shops WHERE shop_code IN (SELECT DISTINCT shop_code FROM new_rows) FOR UPDATE;
    IF EXISTS (SELECT 1 FROM (SELECT DISTINCT shop_code FROM new_rows) n
               WHERE NOT EXISTS (SELECT 1 FROM shops s WHERE s.shop_code = n.shop_code)) THEN
        RAISE EXCEPTION 'an order of a shop that is not in "shops"' USING ERRCODE = 'foreign_key_violation';
    END IF;
    RETURN NULL;
END $$;
CREATE FUNCTION chain_check_lines() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    PERFORM 1 FROM shops WHERE shop_code IN (SELECT DISTINCT shop_code FROM new_rows) FOR UPDATE;
    IF EXISTS (SELECT 1 FROM (SELECT DISTINCT shop_code, order_date, order_no FROM new_rows) n
               WHERE NOT EXISTS (SELECT 1 FROM sales s WHERE s.shop_code = n.shop_code
                                 AND s.order_date = n.order_date AND s.order_no = n.order_no)) THEN
        RAISE EXCEPTION 'a line of an order that is not in "sales"' USING ERRCODE = 'foreign_key_violation';
    END IF;
    RETURN NULL;
END $$;
-- An order deleted takes its lines with it.
CREATE FUNCTION chain_delete_lines() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    PERFORM 1 FROM shops WHERE shop_code IN (SELECT DISTINCT shop_code FROM old_rows) FOR UPDATE;
    DELETE FROM sale_lines l USING old_rows o
    WHERE l.shop_code = o.shop_code AND l.order_date = o.order_date AND l.order_no = o.order_no;
    RETURN NULL;
END $$;
CREATE FUNCTION chain_refuse_key_change() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    RAISE EXCEPTION 'the key of an order in "sales" does not change' USING ERRCODE = 'foreign_key_violation';
END $$;
CREATE FUNCTION chain_refuse_shop_with_orders() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    IF EXISTS (SELECT 1 FROM sales WHERE shop_code = OLD.shop_code) THEN
        RAISE EXCEPTION 'shop % still has orders', OLD.shop_code USING ERRCODE = 'foreign_key_violation';
    END IF;
    RETURN CASE TG_OP WHEN 'DELETE' THEN OLD ELSE NEW END;
END $$;
CREATE TRIGGER sales_checked AFTER INSERT ON sales REFERENCING NEW TABLE AS new_rows
    FOR EACH STATEMENT EXECUTE FUNCTION chain_check_orders();
CREATE TRIGGER sales_deleted_lines AFTER DELETE ON sales REFERENCING OLD TABLE AS old_rows
    FOR EACH STATEMENT EXECUTE FUNCTION chain_delete_lines();
CREATE TRIGGER sales_key_kept BEFORE UPDATE OF shop_code, order_date, order_no ON sales FOR EACH ROW
    WHEN ((OLD.shop_code, OLD.order_date, OLD.order_no) IS DISTINCT FROM (NEW.shop_code, NEW.order_date, NEW.order_no))
    EXECUTE FUNCTION chain_refuse_key_change();
CREATE TRIGGER lines_checked AFTER INSERT ON sale_lines REFERENCING NEW TABLE AS new_rows
    FOR EACH STATEMENT EXECUTE FUNCTION chain_check_lines();
CREATE TRIGGER lines_checked_updated AFTER UPDATE ON sale_lines REFERENCING NEW TABLE AS new_rows
    FOR EACH STATEMENT EXECUTE FUNCTION chain_check_lines();
CREATE TRIGGER shops_with_orders_kept BEFORE DELETE OR UPDATE OF shop_code ON shops FOR EACH ROW
    EXECUTE FUNCTION chain_refuse_shop_with_orders();

-- The delivering staff member's name beside each order, for the staff summary.
CREATE OR REPLACE VIEW order_amounts AS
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
           AS staff_position,
       s.delivery_staff
FROM sales s
JOIN shops sh ON sh.shop_code = s.shop_code
LEFT JOIN customers c ON c.shop_code = s.shop_code AND c.customer_id = s.customer_id AND NOT c.deleted
WHERE s.status >= 0 AND s.order_no <> 0 AND s.done_key COLLATE "C" BETWEEN '000000' AND '235959';

-- A first load works out the summaries of the days each chunk touched while the next chunks go
-- in, on a connection of its own, into tables of its own (load_day_*; load_days says which days
-- are there). The transaction that ends the load moves them into place and works out the days
-- not staged, so the reports still never see a shop half summed.
CREATE TABLE load_day_totals (LIKE day_totals INCLUDING ALL);
CREATE TABLE load_day_items (LIKE day_items INCLUDING ALL);
CREATE TABLE load_day_staff (LIKE day_staff INCLUDING ALL);
CREATE TABLE load_days (shop_code text NOT NULL, order_date text NOT NULL, PRIMARY KEY (shop_code, order_date));

-- An item's first line of the day is the least of one text made of the list's order (the order
-- time, where the order stands in the file, the line) followed by the line's price: the order
-- time is "" or "yyyy/MM/dd hh:mm", padded to a fixed width with spaces, which sort before its
-- digits, and the numbers are zero-padded, so the text orders as the three do.
DROP FUNCTION chain_refresh_days(text, text[]);
CREATE FUNCTION chain_refresh_days(shop text, days text[], summaries text DEFAULT 'day') RETURNS void
LANGUAGE plpgsql SET enable_nestloop = off SET enable_mergejoin = off SET jit = off SET work_mem = '64MB' AS $$
DECLARE
    cond text := ' %1$s.shop_code = $1 AND ($2 IS NULL OR %1$s.order_date = ANY ($2))';
    totals text := quote_ident(summaries || '_totals');
    items text := quote_ident(summaries || '_items');
    staff text := quote_ident(summaries || '_staff');
BEGIN
    EXECUTE 'DELETE FROM ' || totals || ' t WHERE' || format(cond, 't') USING shop, days;
    EXECUTE 'DELETE FROM ' || items || ' t WHERE' || format(cond, 't') USING shop, days;
    EXECUTE 'DELETE FROM ' || staff || ' t WHERE' || format(cond, 't') USING shop, days;
    EXECUTE 'INSERT INTO ' || totals || ' SELECT * FROM daily_totals t WHERE' || format(cond, 't') USING shop, days;
    EXECUTE 'INSERT INTO ' || items || ' SELECT shop_code, order_date, item_name, qty, amount, '
        'rtrim(substr(k, 1, 32)), substr(k, 33, 19)::bigint, substr(k, 52, 5)::smallint, substr(k, 57)::bigint '
        'FROM (SELECT l.shop_code, l.order_date, l.item_name, sum(l.qty) AS qty, sum(l.qty * l.price_yen) AS amount, '
        'min((rpad(o.time_text, 32) || lpad(o.file_order::text, 19, ''0'') || lpad(l.line_no::text, 5, ''0'') '
        '|| l.price_yen::text) COLLATE "C") AS k '
        'FROM sale_lines l JOIN order_amounts o USING (shop_code, order_date, order_no) WHERE'
        || format(cond, 'l') || ' AND' || format(cond, 'o') || ' GROUP BY 1, 2, 3) g' USING shop, days;
    EXECUTE 'INSERT INTO ' || staff || ' SELECT o.shop_code, o.order_date, o.delivery_staff, count(*), '
        'sum(o.slots_with_tax), sum(o.discount_yen) FROM order_amounts o WHERE NOT o.take_out AND'
        || format(cond, 'o') || ' GROUP BY 1, 2, 3' USING shop, days;
END $$;

CREATE FUNCTION chain_stage_days(shop text, days text[]) RETURNS void LANGUAGE sql AS $$
    SELECT chain_refresh_days(shop, days, 'load_day');
    INSERT INTO load_days SELECT shop, d FROM unnest(days) d ON CONFLICT DO NOTHING;
$$;
CREATE FUNCTION chain_clear_staged(shop text) RETURNS void LANGUAGE sql AS $$
    DELETE FROM load_day_totals WHERE shop_code = shop;
    DELETE FROM load_day_items WHERE shop_code = shop;
    DELETE FROM load_day_staff WHERE shop_code = shop;
    DELETE FROM load_days WHERE shop_code = shop;
$$;
-- The shop's summaries as the load leaves them: the staged days as they are, the others (days
-- staged by an earlier, stopped run, or orders the server held before) worked out now.
CREATE FUNCTION chain_finish_summaries(shop text) RETURNS void LANGUAGE plpgsql AS $$
BEGIN
    DELETE FROM day_totals WHERE shop_code = shop;
    DELETE FROM day_items WHERE shop_code = shop;
    DELETE FROM day_staff WHERE shop_code = shop;
    INSERT INTO day_totals SELECT * FROM load_day_totals WHERE shop_code = shop;
    INSERT INTO day_items SELECT * FROM load_day_items WHERE shop_code = shop;
    INSERT INTO day_staff SELECT * FROM load_day_staff WHERE shop_code = shop;
    PERFORM chain_refresh_days(shop, ARRAY(SELECT DISTINCT order_date FROM sales WHERE shop_code = shop
                                           EXCEPT SELECT order_date FROM load_days WHERE shop_code = shop));
    PERFORM chain_clear_staged(shop);
END $$;
UPDATE chain_schema SET version = 4;
)SQL";

// The steps from each version to the next: kSteps[v - 1] takes version v to v + 1.
const char *const kSteps[] = {kVersion2, kVersion3, kVersion4};
static_assert(std::size(kSteps) == ChainSchema::kVersion - 1);

// Runs one script as a single transaction and reports whether it committed. On failure, the
// server's message is left in *error and the transaction is rolled back, so nothing of a half-run
// script remains.
bool run(PgConnection &db, const QString &script, QString *error)
{
    // The semicolon before COMMIT ends the script's last statement even when the script has none
    // of its own. A doubled semicolon is only an empty statement, which the server accepts.
    if (db.execScript(QStringLiteral("BEGIN;") + script + QStringLiteral(";COMMIT;")))
        return true;
    *error = db.error();
    // The error is read before this ROLLBACK, so the rollback's own outcome cannot replace the
    // message. After a failed statement the server refuses everything but ending the transaction,
    // and ROLLBACK ends it so the connection can take the next command.
    db.execScript(QStringLiteral("ROLLBACK"));
    // The ROLLBACK's result is not checked: the first error is the one reported.
    return false;
}

} // namespace

namespace ChainSchema
{

// Returns the version a database holds, 0 when it holds no chain schema, and -1 when either query
// fails; callers then take the message from db.error().
int ServerVersion(PgConnection &db)
{
    // to_regclass yields NULL instead of raising an error when no relation of that name is on the
    // search path. This lets one probe work both on an empty database and on one that already
    // holds the schema.
    const PgResult exists = db.exec(QStringLiteral("SELECT to_regclass('chain_schema') IS NOT NULL"));
    if (!exists.ok() || exists.rows() != 1)
        return -1;
    // PostgreSQL sends a boolean as the text t or f, so anything but t means chain_schema is
    // absent and the database counts as holding no schema.
    if (exists.value(0, 0) != QLatin1String("t"))
        return 0;
    // Version 1 inserts a single row, and each step updates that row rather than adding one, so
    // max reads the current version.
    const PgResult v = db.exec(QStringLiteral("SELECT max(version) FROM chain_schema"));
    return v.ok() && v.rows() == 1 ? v.value(0, 0).toInt() : -1;
}

// Builds the schema in an empty database: version 1, then the steps up to the asked version,
// capped at kVersion. A database already holding any version, older ones included, is refused
// without being touched.
bool Init(PgConnection &db, QString *error, int version)
{
    // One probe decides among three cases: a failed query, an existing schema of any version, or
    // none.
    const int now = ServerVersion(db);
    if (now < 0) {
        *error = db.error();
        return false;
    }
    if (now > 0) {
        *error = QStringLiteral("the database already holds a chain schema (version %1)").arg(now);
        return false;
    }
    // Version 1 creates the tables and the views order_amounts, daily_totals, daily_items and
    // daily_staff. order_amounts keeps only live orders (status not negative, order number not 0)
    // whose done_key lies between 000000 and 235959, which leaves out the 350000 of orders not yet
    // delivered. Tax is floored per order: 1234 yen at a rate of 8 gives floor(98.72) = 98. A
    // discount counts when it is negative, so a service discount of -100 with points 0 gives one
    // discount of -100 yen.
    if (!run(db, QString::fromUtf8(kVersion1), error))
        return false;
    // The loop runs from version 1 to one below the target. Asking for version 3 runs kSteps[0]
    // and kSteps[1] and leaves version 3. Asking for 1 or less runs no step, and asking beyond
    // kVersion stops at kVersion.
    for (int v = 1; v < std::min(version, kVersion); ++v) {
        // Version 2 adds day_totals, day_items and day_staff. Statement triggers on sales,
        // sale_lines, customers and shops note each touched day in days_to_refresh, where ON
        // CONFLICT drops duplicates. A deferred constraint trigger on that table fires at commit:
        // the first firing deletes every noted row and refreshes those days shop by shop, so later
        // firings find nothing. The step ends by summing every shop's existing orders within its
        // own transaction.
        if (!run(db, QString::fromUtf8(kSteps[v - 1]), error))
            return false;
    }
    // Reached only when version 1 and every step asked for have committed.
    return true;
}

// Brings an existing database to kVersion, or builds it through Init when it holds no schema. A
// database newer than this program is refused with both version numbers in the message and is left
// untouched.
bool Upgrade(PgConnection &db, QString *error)
{
    const int version = ServerVersion(db);
    if (version < 0) {
        *error = db.error();
        return false;
    }
    // A database without chain_schema is built from version 1 by Init, with Init's declared
    // default target.
    if (version == 0)
        return Init(db, error);
    // There is no step down, so a newer schema can only be refused.
    if (version > kVersion) {
        *error = QStringLiteral("the database's schema (version %1) is newer than this program's (%2)")
                     .arg(version)
                     .arg(kVersion);
        return false;
    }
    // One transaction per step: a step cut short leaves the version before it, whole.
    for (int v = version; v < kVersion; ++v) {
        // From version 2 the loop runs kSteps[1], then kSteps[2]. Version 3 rewrites the two
        // noting functions in place, inserting a return when soranowa.summaries_later is on just
        // after the first BEGIN of each definition; regexp_replace without the g flag changes only
        // that first match. current_setting with true as its second argument gives NULL instead of
        // an error when the setting was never made, so sessions that never set it keep noting
        // days.
        if (!run(db, QString::fromUtf8(kSteps[v - 1]), error))
            return false;
    }
    // Also reached when the database is already at kVersion, since the loop then runs no step.
    // Version 4 replaces the foreign keys of sales and sale_lines with statement triggers that
    // lock the named shops' rows and check all new rows in one query. It refuses changes to an
    // order's key and deletes an order's lines with it. A first load stages summaries in the
    // load_day tables through chain_stage_days, and chain_finish_summaries moves a shop's staged
    // days into place and works out the others in one transaction.
    return true;
}

} // namespace ChainSchema
