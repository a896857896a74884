// import: customers or phone-book entries from a CSV file into a data folder, with the rules
// of the import windows, and the log of refused rows.
#include "admin.h"

#include "customers/customerimport.h"
#include "customers/phonebookimport.h"
#include "platform/clock.h"
#include "store/appdata.h"
#include "store/datastats.h"
#include "store/importsource.h"
#include "store/oledate.h"

#include <QDir>
#include <QFileInfo>

#include <array>

namespace
{

// "--map tel=1,name=2": the column of each named target; nullopt with the reason on a mistake.
template <size_t N>
std::optional<std::array<int, N>> parseMap(const QString &text, const QStringList &keys, QString *error)
{
    // Columns are 1-based, and a target the text never names stays 0 in the zero-initialised array
    // that is returned.
    std::array<int, N> mapping{};
    bool any = false;
    // Empty parts are skipped, so "tel=1,,name=2" and a trailing comma pass. A field named twice
    // keeps its last column: "tel=1,tel=3" maps tel to 3.
    for (const QString &part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList kv = part.split(QLatin1Char('='));
        // The target is the field name's position in keys, which is also its slot in the array:
        // with the customer keys, "zip=3" writes slot 2. A part with no '=' or with more than one
        // gives -1. keys must therefore hold no more names than N.
        const qsizetype target = kv.size() == 2 ? keys.indexOf(kv[0].trimmed()) : -1;
        // The column must parse as a number from 1 to 99999, or the part is refused as a whole.
        const std::optional<qint64> column = kv.size() == 2 ? ParseNumber(kv[1].trimmed(), 1, 99999) : std::nullopt;
        if (target < 0 || !column) {
            *error = QStringLiteral("--map: '%1' is not FIELD=COLUMN with FIELD one of %2 and COLUMN 1 or more")
                         .arg(part, keys.join(QLatin1Char(',')));
            return std::nullopt;
        }
        mapping[size_t(target)] = int(*column);
        any = true;
    }
    // A text of only commas, such as "--map ,", parses without a bad part but maps nothing, and it
    // is refused here.
    if (!any) {
        *error = QStringLiteral("--map sets no field");
        return std::nullopt;
    }
    return mapping;
}

} // namespace

int RunImport(const QStringList &args)
{
    QString error;
    // Only --map and --log take values. The three positionals are kind, data folder and file.
    const auto parsed = ParseArgs(args, {QStringLiteral("--map"), QStringLiteral("--log")}, {}, &error);
    if (!parsed || parsed->positional.size() != 3 || !parsed->values.contains(QStringLiteral("--map"))) {
        // The usage line is printed when the arguments parsed but have the wrong shape; a parse
        // failure prints the parser's own reason instead.
        PrintErr(parsed ? QStringLiteral("import takes customers|phonebook DATA_DIR FILE --map FIELD=COLUMN,... "
                                         "[--log PATH]")
                        : error);
        return kExitUsage;
    }
    const QString kind = parsed->positional.at(0);
    const bool customers = kind == QLatin1String("customers");
    if (!customers && kind != QLatin1String("phonebook")) {
        PrintErr(QStringLiteral("import: '%1' is neither customers nor phonebook").arg(kind));
        return kExitUsage;
    }
    const QString mapText = parsed->values.value(QStringLiteral("--map"));
    QString customerError, phoneError;
    // Both maps are parsed from the same text against both key lists, and only the chosen kind's
    // result decides. "tel=1,address=4" passes for phonebook but fails for customers, since
    // customers has no address field.
    const auto customerMap = parseMap<CustomerImport::TargetCount>(
        mapText, {"tel", "name", "zip", "city", "banchi", "building"}, &customerError);
    const auto phoneMap =
        parseMap<PhoneBookImport::TargetCount>(mapText, {"name", "zip", "tel", "address"}, &phoneError);
    if (customers ? !customerMap : !phoneMap) {
        PrintErr(customers ? customerError : phoneError);
        return kExitUsage;
    }

    const QString folder = parsed->positional.at(1);
    // The folder is checked before the CSV is read, so a wrong folder is reported first.
    if (const QString problem = DataFolderProblem(folder); !problem.isEmpty()) {
        PrintErr(problem);
        return kExitFailure;
    }
    // Relative paths are resolved against the current directory.
    const QString file = QDir::current().absoluteFilePath(parsed->positional.at(2));
    // The log goes beside the imported file unless --log names another place.
    const QString log = parsed->values.contains(QStringLiteral("--log"))
                            ? QDir::current().absoluteFilePath(parsed->values.value(QStringLiteral("--log")))
                            : QFileInfo(file).absoluteDir().filePath(ImportSource::kErrorLogName);

    CsvTable rows;
    // The whole file is read into memory before the record files are opened. A file that cannot be
    // read leaves the folder untouched.
    if (const auto status = ImportSource::ReadSource(file, rows); status != ImportSource::ReadStatus::Ok) {
        PrintErr(ImportReadProblem(status, file));
        return kExitFailure;
    }
    AppData data(QDir(folder).absolutePath());
    if (!data.records.OpenRecordFiles() || !data.records.BuildIndexes()) {
        PrintErr(QStringLiteral("cannot read the record files in %1").arg(folder));
        return kExitFailure;
    }

    int accepted = 0;
    bool stored = true;
    QStringList failures;
    // The checks get the open records. Refused rows come back as failure texts, and accepted rows
    // come back as one batch that is stored in a single call.
    if (customers) {
        auto checked = CustomerImport::CheckLines(rows, *customerMap, data.records, ToOleDate(Clock::Now()));
        failures = checked.failures;
        // An empty batch counts as stored. When the store fails, accepted reports 0 while the
        // refused count is still printed.
        stored = checked.batch.empty() || data.records.RecordAddAll(checked.batch);
        accepted = stored ? int(checked.batch.size()) : 0;
    } else {
        auto checked = PhoneBookImport::CheckRows(rows, *phoneMap, data.records);
        failures = checked.failures;
        stored = checked.batch.empty() || data.records.AppendPhoneBookEntries(checked.batch);
        accepted = stored ? int(checked.batch.size()) : 0;
    }
    data.records.CloseRecordFiles();
    PrintOut(QStringLiteral("accepted %1, refused %2").arg(accepted).arg(failures.size()));
    // The log is only written when some row was refused. A failed log write exits with failure
    // even when the batch was stored.
    if (!failures.isEmpty()) {
        if (!ImportSource::WriteErrorLog(failures, log)) {
            PrintErr(QStringLiteral("cannot write the log %1").arg(log));
            return kExitFailure;
        }
        PrintOut(QStringLiteral("refused rows: %1").arg(log));
    }
    // A failed store exits with failure even after the log was written.
    return stored ? kExitOk : kExitFailure;
}
