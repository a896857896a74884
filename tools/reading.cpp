// reading: the readings the menu catalogue fills in for menu names, so a shop can check a whole
// menu before importing it.
#include "admin.h"

#include "settings/menuimport.h"
#include "settings/menureading.h"

namespace
{

int usageError(const QString &message)
{
    PrintErr(message);
    PrintErr(QStringLiteral("try 'soranowa-admin --help'"));
    return kExitUsage;
}

// "NAME<TAB>READING", with a third column 要確認 where the reading needs a look.
QString readingLine(MenuReader &reader, const QString &name)
{
    const MenuReadingResult result = reader.read(name);
    QString line = name + QLatin1Char('\t') + result.kana;
    if (result.needsLook)
        line += QStringLiteral("\t要確認");
    return line;
}

} // namespace

int RunReading(const QStringList &args)
{
    QString error;
    const auto parsed = ParseArgs(args, {QStringLiteral("--file"), QStringLiteral("--column")}, {}, &error);
    if (!parsed)
        return usageError(error);
    const bool fromFile = parsed->values.contains(QStringLiteral("--file"));
    if (fromFile == !parsed->positional.isEmpty() || (!fromFile && parsed->values.contains(QStringLiteral("--column"))))
        return usageError(QStringLiteral("reading takes NAME... or --file MENU.csv [--column N]"));
    const std::optional<qint64> column = ParseNumber(parsed->values.value(QStringLiteral("--column"), "2"), 1, 99999);
    if (!column)
        return usageError(QStringLiteral("--column takes a column number from 1"));

    MenuReader &reader = ProgramMenuReader();
    // Without the dictionaries every name with kanji would come out empty: say so once instead.
    if (!reader.load()) {
        PrintErr(QStringLiteral("the reading dictionaries cannot be loaded"));
        return kExitFailure;
    }
    if (!fromFile) {
        for (const QString &name : parsed->positional)
            PrintOut(readingLine(reader, name));
        return kExitOk;
    }
    const QString file = parsed->values.value(QStringLiteral("--file"));
    CsvTable rows;
    if (const auto status = MenuImport::ReadSource(file, rows); status != MenuImport::ReadStatus::Ok) {
        PrintErr(ImportReadProblem(status, file));
        return kExitFailure;
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        const QString name = ImportSource::Cell(rows[i], int(*column));
        // A row without a name is refused by the import; it has nothing to read.
        if (!name.isEmpty())
            PrintOut(QString::number(i + 1) + QLatin1Char('\t') + readingLine(reader, name));
    }
    return kExitOk;
}
