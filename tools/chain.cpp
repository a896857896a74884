// sync and chain: the shop's outbox to the head office's PostgreSQL server, and that server's schema.
#include "admin.h"

#include "chain/chainreport.h"
#include "chain/chainschema.h"
#include "chain/chainsettings.h"
#include "chain/initialload.h"
#include "chain/outboxsender.h"
#include "chain/pgconnection.h"
#include "sales/salesexport.h"
#include "store/datastats.h"

#include <QDate>
#include <QDir>

#include <cstdio>

namespace
{

// Prints the connection error itself, so each caller only has to return kExitFailure when this
// gives false.
bool connect(PgConnection &db, const QString &url)
{
    if (db.open(url))
        return true;
    PrintErr(QStringLiteral("cannot connect to the head office's server: %1").arg(db.error()));
    return false;
}

// The length test requires exactly eight characters, and the date test refuses days that do not
// exist, such as the 30th of February.
bool isDay(const QString &text)
{
    return text.size() == 8 && QDate::fromString(text, QStringLiteral("yyyyMMdd")).isValid();
}

// Only called once RunChain has checked --from and --to; an absent --shop leaves the shop empty,
// which asks for every shop together and is captioned 全店.
int report(PgConnection &db, const ParsedArgs &parsed)
{
    const ChainPeriod period{parsed.values.value(QStringLiteral("--from")), parsed.values.value(QStringLiteral("--to")),
                             parsed.values.value(QStringLiteral("--shop"))};
    QString error;
    const std::optional<SalesTotals> totals = QueryChainTotals(db, period, &error);
    // Staff collections are asked for only after the totals arrived; both queries share one error
    // string, so the message shows whichever of them failed.
    const auto staff = totals ? QueryStaffCollections(db, period, &error) : std::nullopt;
    if (!totals || !staff) {
        PrintErr(QStringLiteral("the head office's server could not give the totals: %1").arg(error));
        return kExitFailure;
    }
    // Only the period is filled in, because the criteria serve here just to build the captions.
    SearchCriteria criteria;
    criteria.Start = period.from;
    criteria.End = period.to;
    const QString who = period.shop.isEmpty() ? QStringLiteral("全店") : period.shop;
    PrintOut(TotalsCaption(kTotalsCaptionPrefix, criteria) + QLatin1Char(' ') + who);
    for (const QStringList &row : totals->SummaryRows())
        PrintOut(row.join(QLatin1Char('\t')));
    // The empty line separates the summary rows from the per-item table, as it does later before
    // each shop's staff block.
    PrintOut(QString());
    // Kept in a variable because the same rows are also written to the CSV file.
    const std::vector<QStringList> items = totals->ItemRows();
    for (const QStringList &row : items)
        PrintOut(row.join(QLatin1Char('\t')));
    for (const ShopStaffCollection &shop : *staff) {
        PrintOut(QString());
        PrintOut(TotalsCaption(kStaffCaptionPrefix, criteria) + QLatin1Char(' ') + shop.shop);
        for (const QStringList &row : shop.collection.Rows())
            PrintOut(row.join(QLatin1Char('\t')));
        // Each shop's closing row: 合計, then that shop's count, amount with tax, discount and
        // money, in the columns of its rows.
        PrintOut(QStringList{QStringLiteral("合計"), shop.collection.CountText(), shop.collection.WithTaxText(),
                             shop.collection.DiscountText(), shop.collection.MoneyText()}
                     .join(QLatin1Char('\t')));
    }
    // The CSV path is resolved against the current directory; if the write fails, everything above
    // has already been printed before the failure status is returned.
    if (parsed.values.contains(QStringLiteral("--csv")) &&
        !WriteItemCsv(QDir::current().absoluteFilePath(parsed.values.value(QStringLiteral("--csv"))), items))
        return kExitFailure;
    return kExitOk;
}

} // namespace

// Checks are made in a fixed order: the arguments, the stored settings, the shop code, the data
// folder, then the connection. Only after these does it send the optional first full load and then
// the outbox, both over the one connection.
int RunSync(const QStringList &args)
{
    const QString usage = QStringLiteral("sync takes DATA_DIR [--server URL] [--shop CODE] [--initial]; without "
                                         "--server, the head office's settings of the program's 詳細設定");
    QString error;
    const auto parsed =
        ParseArgs(args, {QStringLiteral("--server"), QStringLiteral("--shop")}, {QStringLiteral("--initial")}, &error);
    // An empty --shop is a usage error rather than a fall-back to the stored shop code.
    if (!parsed || parsed->positional.size() != 1 ||
        (parsed->values.contains(QStringLiteral("--shop")) &&
         parsed->values.value(QStringLiteral("--shop")).isEmpty())) {
        PrintErr(parsed ? usage : error);
        return kExitUsage;
    }
    // The program's own settings unless the command line names the server (the password then
    // comes from PGPASSWORD or ~/.pgpass, as libpq looks for it).
    const ChainSettings stored = ChainSettings::Load();
    const bool ownServer = parsed->values.contains(QStringLiteral("--server"));
    // Incomplete stored settings only matter when they are the ones used to connect.
    if (!ownServer && !stored.Problem().isEmpty()) {
        PrintErr(QStringLiteral("no --server given, and the program's head office settings are incomplete: %1")
                     .arg(stored.Problem()));
        return kExitUsage;
    }
    // Without --shop the stored shop code is used, even when --server names another server.
    const QString shop = parsed->values.value(QStringLiteral("--shop"), stored.shopCode);
    if (!IsValidShopCode(shop)) {
        PrintErr(QStringLiteral("the shop code must be 1 to 16 letters, digits, - or _"));
        return kExitUsage;
    }
    const QString folder = parsed->positional.front();
    // A bad data folder is a failure (1), not a command-line error (2).
    const QString problem = DataFolderProblem(folder);
    if (!problem.isEmpty()) {
        PrintErr(problem);
        return kExitFailure;
    }
    PgConnection db;
    if (!connect(db, ownServer ? parsed->values.value(QStringLiteral("--server")) : stored.ConnectionString()))
        return kExitFailure;
    const ShopProfile profile = ReadShopProfile(folder);
    if (parsed->flags.contains(QStringLiteral("--initial"))) {
        qint64 shown = -1;
        // Progress is rewritten in place with "\r" only when the whole percent changes, so records
        // 10 and 11 of 400 both show 2% and print once; shown starts at -1, so the first call
        // always prints, and a total of zero shows as 100%.
        const InitialLoadReport load = SendWholeFiles(folder, db, shop, profile, [&](qint64 done, qint64 total) {
            const qint64 percent = total > 0 ? done * 100 / total : 100;
            if (percent != shown)
                std::fprintf(stderr, "\rfirst load: %lld%% (%lld of %lld records)", qint64(percent), qint64(done),
                             qint64(total));
            shown = percent;
        });
        // shown is still -1 only when no progress was ever reported, and then there is no progress
        // line to end.
        if (shown >= 0)
            std::fputc('\n', stderr);
        // The counts are printed even when the load failed, before its error; a failed load
        // returns before the outbox is sent.
        PrintOut(QStringLiteral("first load: customers %1, orders %2%3")
                     .arg(load.customers)
                     .arg(load.sales)
                     .arg(load.resumed ? QStringLiteral(" (taken up where it stopped)") : QString()));
        if (!load.ok) {
            PrintErr(load.error);
            return kExitFailure;
        }
    }
    const SyncReport report = SendOutbox(folder, db, shop, profile);
    // Damaged trailing bytes are only reported; the exit status depends on report.ok alone.
    if (report.tornBytes > 0)
        PrintErr(QStringLiteral("the outbox ends in %1 damaged bytes after its last whole entry; they are not sent")
                     .arg(report.tornBytes));
    PrintOut(QStringLiteral("sent %1, already on the server %2").arg(report.sent).arg(report.skipped));
    if (!report.ok) {
        PrintErr(report.error);
        return kExitFailure;
    }
    return kExitOk;
}

// The verb must be the only positional word; --from, --to, --shop and --csv are accepted with init
// and upgrade too, but only report uses them, and only report requires a valid period.
int RunChain(const QStringList &args)
{
    const QString usage = QStringLiteral("chain takes init|upgrade --server URL, or report --server URL "
                                         "--from yyyymmdd --to yyyymmdd [--shop CODE] [--csv FILE]");
    QString error;
    const auto parsed = ParseArgs(args,
                                  {QStringLiteral("--server"), QStringLiteral("--from"), QStringLiteral("--to"),
                                   QStringLiteral("--shop"), QStringLiteral("--csv")},
                                  {}, &error);
    const QString verb = parsed && parsed->positional.size() == 1 ? parsed->positional.front() : QString();
    const bool isReport = verb == QLatin1String("report");
    const bool periodGiven = parsed && isDay(parsed->values.value(QStringLiteral("--from"))) &&
                             isDay(parsed->values.value(QStringLiteral("--to")));
    if (!parsed || (verb != QLatin1String("init") && verb != QLatin1String("upgrade") && !isReport) ||
        !parsed->values.contains(QStringLiteral("--server")) || (isReport && !periodGiven)) {
        PrintErr(parsed ? usage : error);
        return kExitUsage;
    }
    PgConnection db;
    if (!connect(db, parsed->values.value(QStringLiteral("--server"))))
        return kExitFailure;
    if (isReport)
        return report(db, *parsed);
    // On success the schema version this program knows is printed.
    const bool ok = verb == QLatin1String("init") ? ChainSchema::Init(db, &error) : ChainSchema::Upgrade(db, &error);
    if (!ok) {
        PrintErr(error);
        return kExitFailure;
    }
    PrintOut(QStringLiteral("schema version %1").arg(ChainSchema::kVersion));
    return kExitOk;
}
