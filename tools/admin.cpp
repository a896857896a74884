/*
 * Gives every admin command the same console plumbing: lines written to standard output or
 * standard error, the usage text, the message for an import file that could not be read, and the
 * splitting and checking of command-line words. A command first passes its words to ParseArgs,
 * which sorts them into positional words, valued options and flags. It then checks the values it
 * needs, such as counts, with ParseNumber and reports any problem through PrintErr. Output goes
 * through the C stdio streams as UTF-8, one whole line per call.
 */
#include "admin.h"

#include <cstdio>

// The newline is appended before converting, so text and line end go out in a single fputs call;
// the temporary QByteArray lives until the end of the full expression, so constData stays valid
// during the call.
void PrintOut(const QString &text)
{
    std::fputs((text + QLatin1Char('\n')).toUtf8().constData(), stdout);
}

// Same as PrintOut but on stderr, with the tool's name in front so messages stand apart from
// command output when both streams reach one terminal.
void PrintErr(const QString &text)
{
    std::fputs((QStringLiteral("soranowa-admin: ") + text + QLatin1Char('\n')).toUtf8().constData(), stderr);
}

// One literal joined from adjacent pieces; descriptions start at a fixed column so they line up,
// and the exit statuses listed at the end are kExitOk, kExitFailure and kExitUsage of admin.h.
QString Usage()
{
    return QStringLiteral("Usage: soranowa-admin COMMAND DATA_DIR [OPTIONS]\n"
                          "\n"
                          "Commands:\n"
                          "  stats DATA_DIR         show what the index tables hold after start-up\n"
                          "  compact DATA_DIR       drop deleted customers and orders, as the exit compaction does\n"
                          "  sample-data DATA_DIR --customers N --orders N [--days N] [--seed N] [--force]\n"
                          "                         write a demonstration shop: setting files, customers and the\n"
                          "                         orders of the last N days (default 30) ending today; the same\n"
                          "                         seed (default 1) gives the same files; --force replaces\n"
                          "                         customers and orders already in DATA_DIR\n"
                          "  render DATA_DIR --kind Nohin|Nohin2 --order yyyymmddN --out FILE.pdf\n"
                          "                         the delivery note of one order as a PDF file (Nohin: A5\n"
                          "                         portrait; Nohin2: A5 landscape, three copies)\n"
                          "  render DATA_DIR --kind SK|SS --from yyyymmdd --to yyyymmdd --out FILE.pdf\n"
                          "                         the sales totals sheet (SK) or the staff collection sheet\n"
                          "                         (SS) of the orders a sales search of that period lists\n"
                          "  totals DATA_DIR --from yyyymmdd --to yyyymmdd [--csv FILE]\n"
                          "                         the six summary rows and the per-item table of the sales\n"
                          "                         totals of that period (TAB-separated); --csv also writes the\n"
                          "                         per-item table as the totals window exports it\n"
                          "  render DATA_DIR --kind DM --customers all|ID,ID,... --out FILE.pdf\n"
                          "                         address labels on A4 label sheets, in the order given (all:\n"
                          "                         every customer in file order), at the label-paper settings\n"
                          "  import customers|phonebook DATA_DIR FILE --map FIELD=COLUMN,... [--log PATH]\n"
                          "                         add the rows of a CP932 CSV file (comma, CR LF) as customers\n"
                          "                         (fields tel,name,zip,city,banchi,building) or phone-book\n"
                          "                         entries (fields name,zip,tel,address), columns from 1, with\n"
                          "                         the checks of the import windows; refused rows are listed\n"
                          "                         in importErr.txt beside FILE, or in PATH\n"
                          "  zipdb build OUT [SOURCES...]\n"
                          "                         build the postal-code database (ZipDB.IDX) from SKK postal-code\n"
                          "                         dictionaries and Japan Post KEN_ALL.CSV files; without SOURCES\n"
                          "                         from Debian's skkdic-extra dictionaries\n"
                          "  zip DATA_DIR KEY       the matches of a postal code or an address in DATA_DIR/ZipDB.IDX\n"
                          "                         (or the one installed with the program),\n"
                          "                         as the postal-code lookup window lists them\n"
                          "  backup DATA_DIR ARCHIVE\n"
                          "                         pack every *.snw file of DATA_DIR into the LZH archive ARCHIVE\n"
                          "                         (replaced only once the new one has been read back and checked)\n"
                          "  restore DATA_DIR ARCHIVE\n"
                          "                         put the *.snw files of ARCHIVE into DATA_DIR; nothing changes\n"
                          "                         unless the whole archive reads without error\n"
                          "  sync DATA_DIR --server URL --shop CODE\n"
                          "                         send the outbox of DATA_DIR to the head office's PostgreSQL\n"
                          "                         server (a libpq URL) as shop CODE; safe to run again after any\n"
                          "                         stop, an entry is taken in once\n"
                          "  chain init|upgrade --server URL\n"
                          "                         make the head office's schema in an empty database, or bring\n"
                          "                         an older one up to date\n"
                          "  chain report --server URL --from yyyymmdd --to yyyymmdd [--shop CODE] [--csv FILE]\n"
                          "                         the sales totals of one shop (as its totals window gives them)\n"
                          "                         or of every shop together, and each shop's staff collection,\n"
                          "                         worked out by the server; --csv writes the per-item table\n"
                          "  reading NAME...        the reading (half-width katakana) the menu catalogue fills in\n"
                          "                         for each menu name; 要確認 marks a reading pieced together\n"
                          "                         from the characters of a word the dictionaries do not know\n"
                          "  reading --file MENU.csv [--column N]\n"
                          "                         the same for every row of a CP932 menu import file, with the\n"
                          "                         row number; N is the menu-name column (from 1, default 2)\n"
                          "  serve DATA_DIR [--port N] [--address ADDR]\n"
                          "                         run the shop-network server for phones without the windows,\n"
                          "                         on the machine's private addresses (or ADDR), port N (8080)\n"
                          "  pair DATA_DIR --staff NAME\n"
                          "                         print a one-time pairing code (5 minutes) for a phone of the\n"
                          "                         staff member NAME\n"
                          "\n"
                          "Options:\n"
                          "  --help                 show this text\n"
                          "\n"
                          "Exit status: 0 done, 1 failed, 2 wrong command line.");
}

// Ok falls out of the switch and gets the empty string, so callers can use isEmpty to tell a
// readable file from a problem; listing each enumerator without a default lets compilers that
// check switch coverage warn about a status left out.
QString ImportReadProblem(ImportSource::ReadStatus status, const QString &file)
{
    switch (status) {
    case ImportSource::ReadStatus::Missing:
        return QStringLiteral("%1: no such file").arg(file);
    case ImportSource::ReadStatus::Empty:
        return QStringLiteral("%1: the file is empty").arg(file);
    case ImportSource::ReadStatus::Unreadable:
        return QStringLiteral("%1: not a CP932 CSV file").arg(file);
    case ImportSource::ReadStatus::Ok:
        break;
    }
    // Reached for Ok, and for any value outside the listed enumerators.
    return {};
}

// Walks the words once, left to right. For example {"dir", "--days=7", "--seed", "3", "--force"}
// with --days and --seed valued and --force a flag gives positional {"dir"}, values {--days: 7,
// --seed: 3} and flags {--force}.
std::optional<ParsedArgs> ParseArgs(const QStringList &args, const QStringList &valued, const QStringList &flags,
                                    QString *error)
{
    ParsedArgs out;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        // A bare "--" is kept as a positional word; it does not end option parsing, so later "--"
        // words are still read as options.
        if (!arg.startsWith(QLatin1String("--")) || arg == QLatin1String("--")) {
            out.positional << arg;
            continue;
        }
        QString name = arg;
        std::optional<QString> value;
        // Only the first "=" splits, so "--map=tel=1,name=2" gives the name "--map" and the value
        // "tel=1,name=2", as the FIELD=COLUMN lists of import need.
        const qsizetype eq = arg.indexOf(QLatin1Char('='));
        if (eq > 0) {
            name = arg.left(eq);
            value = arg.mid(eq + 1);
        }
        // A flag written with "=value" is not taken as a flag, and unless the same name is also
        // valued it ends in the unknown-option error. A repeated flag is recorded once, while a
        // repeated valued option is refused below.
        if (flags.contains(name) && !value) {
            if (!out.flags.contains(name))
                out.flags << name;
        } else if (valued.contains(name)) {
            if (!value) {
                // A valued option as the last word has nothing left to take.
                if (i + 1 >= args.size()) {
                    *error = QStringLiteral("%1 needs a value").arg(name);
                    return std::nullopt;
                }
                // The next word is consumed whatever it looks like, so "--out --force" sets --out
                // to "--force".
                value = args[++i];
            }
            // Repeats are refused rather than the last one winning, whether written as "--from A
            // --from B" or "--from=A --from B".
            if (out.values.contains(name)) {
                *error = QStringLiteral("%1 given twice").arg(name);
                return std::nullopt;
            }
            out.values.insert(name, *value);
        } else {
            *error = QStringLiteral("unknown option %1").arg(arg);
            return std::nullopt;
        }
    }
    return out;
}

// Only ASCII digits pass, so "+5", "-5" and " 5" give nullopt even when min would allow them. A
// string of digits beyond the qint64 range makes toLongLong fail, and that is caught through ok.
// For example ("030", 1, 365) gives 30, and ("400", 1, 365) gives nullopt.
std::optional<qint64> ParseNumber(const QString &text, qint64 min, qint64 max)
{
    if (text.isEmpty())
        return std::nullopt;
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    }
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    if (!ok || value < min || value > max)
        return std::nullopt;
    return value;
}
