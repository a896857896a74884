/*
 * Holds the operations the kill driver runs on an open data folder. Each one takes the AppData, a
 * seed and the archive path, and returns whether the core call succeeded. Random choices come from
 * an mt19937_64 seeded with the given seed, so the same folder and seed pick the same customer,
 * order, menu lines and options. KillOps is the table of name, a flag and function, and FindKillOp
 * looks an entry up by name. PrepareFolder cancels orders and deletes a customer before a run.
 */
#include "killops.h"

#include "backup/backupdata.h"
#include "board/boardcommands.h"
#include "board/progress.h"
#include "shopnet/orderviews.h"
#include "shopnet/phonestep.h"
#include "store/helpers.h"
#include "customers/customerform.h"
#include "customers/customerimport.h"
#include "orders/orderchange.h"
#include "orders/ordercommit.h"
#include "platform/clock.h"
#include "store/appdata.h"
#include "store/oledate.h"
#include "store/settingfiles.h"
#include "store/storedorder.h"

#include <random>

namespace
{

// Makes 1 to 4 lines, each with quantity 1 to 3 and the menu's price in yen. The menu is drawn
// from table positions 1 to size-1, so entry 0 is never used: a table of 5 gives menus 4 and picks
// 1 + rng%4, in 1..4. A table with one entry or none gives no lines.
std::vector<OrderLine> someLines(const SettingTables &t, std::mt19937_64 &rng)
{
    std::vector<OrderLine> lines;
    const int menus = int(t.MenuTable.size()) - 1;
    const int count = 1 + int(rng() % 4);
    for (int i = 0; i < count && menus > 0; ++i) {
        const MenuEntry &m = t.MenuTable[size_t(1 + rng() % size_t(menus))];
        lines.push_back({m.MenuName, kNoOption, CurrencyToYen(m.Price), qint64(1 + rng() % 3)});
    }
    return lines;
}

// The index position of an order whose status passes `want`, -1 when there is none.
int pickSale(const AppData &data, std::mt19937_64 &rng, const std::function<bool(qint16)> &want)
{
    // Sales positions run from 1 to count.
    const int count = data.records.SalesCount();
    if (count < 1)
        return -1;
    // The walk starts at a random position and wraps round once: with count 5 and start 4 it
    // visits 4, 5, 1, 2, 3. An order only qualifies when its customer is still found.
    const int start = 1 + int(rng() % size_t(count));
    for (int i = 0; i < count; ++i) {
        const int pos = 1 + (start - 1 + i) % count;
        const SalesIndexEntry &e = data.records.SalesIndex[size_t(pos)];
        if (want(e.Status) && data.records.FindCustomerPos(e.CustomerId) > 0)
            return pos;
    }
    return -1;
}

// Picks a customer position from 1 to count and uses staff entry 1. It takes a 10-yen point
// discount only when the customer holds 10 or more points.
bool confirmOrder(AppData &data, quint64 seed, const QString &)
{
    std::mt19937_64 rng(seed);
    const int count = data.records.CustomerCount();
    if (count < 1)
        return false;
    const auto customer = data.records.ReadCustomer(1 + int(rng() % size_t(count)));
    if (!customer)
        return false;
    OrderCommitInput in;
    in.Lines = someLines(data.settings, rng);
    in.Staff = data.settings.StaffList.value(1);
    in.DeliverTo = kNoOption;
    in.PointDiscountYen = customer->Points >= 10 ? 10 : 0;
    // About one order in four completes at confirmation.
    in.ProgressMode = rng() % 4 == 0 ? ProgressMode::CompleteAtConfirm : ProgressMode::Normal;
    return CommitOrder(data, in, *customer).has_value();
}

bool driveProgress(AppData &data, quint64 seed, const QString &)
{
    std::mt19937_64 rng(seed);
    // Any order with status 1 or above qualifies. kStepAll is applied with the same staff in all
    // three roles, and one `now` is used for both the step and the save.
    const int pos = pickSale(data, rng, [](qint16 s) { return s >= 1; });
    const auto sale = pos > 0 ? data.records.ReadSale(pos) : std::nullopt;
    if (!sale)
        return false;
    SalesRecord edited = *sale;
    const ProgressStaff staff{data.settings.StaffList.value(1), data.settings.StaffList.value(1),
                              data.settings.StaffList.value(1)};
    const double now = ToOleDate(Clock::Now());
    ApplyProgressStep(edited, kStepAll, staff, ProgressMode::Normal, now);
    return SaveProgress(data.records, pos, edited, now);
}

// A step pressed on a phone: the delivery done without containers completes the order and counts
// the customer's use, two records in one group.
bool phoneStep(AppData &data, quint64 seed, const QString &)
{
    std::mt19937_64 rng(seed);
    // Only orders with status 1 or 2 qualify. At status 1 the first staff entry acts; otherwise
    // the order's own delivery staff acts.
    const int pos = pickSale(data, rng, [](qint16 s) { return s == 1 || s == 2; });
    const auto sale = pos > 0 ? data.records.ReadSale(pos) : std::nullopt;
    if (!sale)
        return false;
    const QString staff = sale->Status == 1 ? data.settings.StaffList.value(1) : TrimField(sale->DeliveryStaff);
    // Any outcome other than Done counts as a failure.
    return RunPhoneStep(data.records, sale->OrderKey(), sale->Status, SaleStamp(*sale), staff,
                        ProgressMode::NoCollection, ToOleDate(Clock::Now()))
               .outcome == PhoneStepResult::Outcome::Done;
}

bool changeOrder(AppData &data, quint64 seed, const QString &)
{
    std::mt19937_64 rng(seed);
    // The new lines are applied to a copy, so StoreOrderChange receives both the stored sale and
    // the changed one.
    const int pos = pickSale(data, rng, [](qint16 s) { return s >= 0; });
    const auto order = pos > 0 ? ReadStoredOrder(data.records, pos) : std::nullopt;
    if (!order)
        return false;
    OrderChangeInput in;
    in.Lines = someLines(data.settings, rng);
    in.Staff = data.settings.StaffList.value(1);
    in.DeliverTo = kNoOption;
    SalesRecord changed = order->Sale;
    ApplyOrderChange(changed, in);
    return StoreOrderChange(data, pos, order->Sale, changed);
}

bool cancelOrder(AppData &data, quint64 seed, const QString &)
{
    std::mt19937_64 rng(seed);
    // Any order with status 0 or above can be cancelled; its key is read from the sales index.
    const int pos = pickSale(data, rng, [](qint16 s) { return s >= 0; });
    if (pos < 1)
        return false;
    // The driver's prompt service answers the question Yes.
    return CancelOrder(data, data.records.SalesIndex[size_t(pos)].OrderKey(), QStringLiteral("客"));
}

QString newTel(quint64 seed, int i)
{
    // Gives "09" plus 9 zero-padded digits: seed 1 with i 0 gives 7919, so "09000007919". Within
    // one seed, each i below 10^9 gives a different number.
    return QStringLiteral("09%1").arg(qulonglong((seed * 7919 + quint64(i)) % 1000000000ULL), 9, 10, QLatin1Char('0'));
}

bool registerCustomer(AppData &data, quint64 seed, const QString &)
{
    // Only Tel depends on the seed. It uses i 0, which the import rows (i+1) never use for the
    // same seed.
    CustomerFormFields f;
    f.Tel = newTel(seed, 0);
    f.NameKana = QStringLiteral("ｷﾙ ﾃｽﾄ");
    f.Zip = QStringLiteral("1000001");
    f.City = QStringLiteral("東京都千代田区");
    f.Banchi = QStringLiteral("1-1");
    int pos = 0;
    return RegisterCustomer(data.records, f, pos) == CustomerSaveResult::Saved;
}

bool importCustomers(AppData &data, quint64 seed, const QString &)
{
    // More lines than one write takes, so a stop can fall between the writes of one batch.
    CsvTable lines;
    // Each row has tel, name, zip, city, banchi and building in columns 1 to 6, with an empty
    // building.
    for (int i = 0; i < 9000; ++i)
        lines.push_back({newTel(seed, i + 1), QStringLiteral("ｲﾝﾎﾟｰﾄ %1").arg(i), QStringLiteral("1500001"),
                         QStringLiteral("東京都渋谷区"), QString::number(i), QString()});
    // Maps the six customer targets to columns 1 to 6, in the row's order.
    const CustomerImport::Mapping map{1, 2, 3, 4, 5, 6};
    const auto checked = CustomerImport::CheckLines(lines, map, data.records, ToOleDate(Clock::Now()));
    // Returns false when every row was refused or the store failed.
    return !checked.batch.empty() && data.records.RecordAddAll(checked.batch);
}

bool saveSettings(AppData &data, quint64 seed, const QString &)
{
    SettingTables &t = data.settings;
    // seed % 3 picks the file that changes: 0 the shop notice, 1 the staff list, 2 the menu table.
    // Prepare uses seed 2, so it changes the menu.
    switch (seed % 3) {
    case 0:
        t.Shop.NoticeLine = QStringLiteral("本日のおすすめ %1").arg(seed);
        return SaveShopSettings(t);
    case 1:
        t.StaffList << QStringLiteral("配達%1").arg(seed % 100);
        return SaveStaffList(t);
    default:
        // The group is copied from entry 1 when the table has more than one entry. The price is
        // 500 to 560 yen in steps of 10: seed 2 gives 520.
        t.MenuTable.push_back({t.MenuTable.size() > 1 ? t.MenuTable[1].Group : QStringLiteral("麺類"),
                               QStringLiteral("季節の品%1").arg(seed % 100), YenToCurrency(500 + qint64(seed % 7) * 10),
                               QStringLiteral("ｷｾﾂﾉｼﾅ")});
        return SaveMenuTable(t);
    }
}

bool compact(AppData &data, quint64, const QString &)
{
    // The sales are not compacted when compacting the customers fails.
    return data.records.CompactCustomers() && data.records.CompactSales();
}

bool backup(AppData &, quint64, const QString &archive)
{
    return PackData(archive, PackMode::Replace);
}

bool restore(AppData &data, quint64, const QString &archive)
{
    // The program closes the record files around a restore.
    data.records.CloseRecordFiles();
    return UnpackData(archive);
}

} // namespace

const std::vector<KillOp> &KillOps()
{
    // The table is built once, on the first call, so the pointers FindKillOp returns stay valid
    // while the program runs. Only compact has the second field false.
    static const std::vector<KillOp> ops{
        {QStringLiteral("confirm"), true, confirmOrder},   {QStringLiteral("progress"), true, driveProgress},
        {QStringLiteral("phonestep"), true, phoneStep},    {QStringLiteral("change"), true, changeOrder},
        {QStringLiteral("cancel"), true, cancelOrder},     {QStringLiteral("register"), true, registerCustomer},
        {QStringLiteral("import"), true, importCustomers}, {QStringLiteral("settings"), true, saveSettings},
        {QStringLiteral("compact"), false, compact},       {QStringLiteral("backup"), true, backup},
        {QStringLiteral("restore"), true, restore},
    };
    return ops;
}

const KillOp *FindKillOp(const QString &name)
{
    for (const KillOp &op : KillOps()) {
        if (op.name == name)
            return &op;
    }
    return nullptr;
}

bool PrepareFolder(AppData &data, const QString &archive)
{
    // Cancels with seeds 101, 202 and 303. The call comes before `&& ok`, so every cancellation
    // runs even after one fails.
    bool ok = true;
    for (quint64 seed = 1; seed <= 3; ++seed)
        ok = cancelOrder(data, seed * 101, archive) && ok;
    // Deletes the customer at the last position; this fails when there are no customers.
    const int pos = data.records.CustomerCount();
    ok = pos > 0 && data.records.DeleteCustomer(pos) && ok;
    return ok;
}
