// soranowa-admin: headless maintenance of a Soranowa data folder.
#include "admin.h"

#include "printing/printfonts.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <memory>

int main(int argc, char **argv)
{
    // Drawing pages needs fonts, hence a GUI application; it never opens a window.
    const bool drawing = argc > 1 && qstrcmp(argv[1], "render") == 0;
    std::unique_ptr<QCoreApplication> app;
    if (drawing) {
        // A QT_QPA_PLATFORM that is already set is kept; otherwise offscreen lets rendering run
        // without a display.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
        // Installed after the GUI application exists, since the font database needs it.
        InstallPrintFontSubstitutes();
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    // Drops the program name.
    QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty()) {
        PrintErr(QStringLiteral("no command given"));
        std::fputs((Usage() + QLatin1Char('\n')).toUtf8().constData(), stderr);
        return kExitUsage;
    }
    // --help or -h anywhere in the arguments wins over any command, so "import --help" prints the
    // usage and exits 0.
    if (args.contains(QLatin1String("--help")) || args.contains(QLatin1String("-h"))) {
        PrintOut(Usage());
        return kExitOk;
    }
    // The command is removed from args, so each Run function sees only its own arguments.
    const QString command = args.takeFirst();
    if (command == QLatin1String("stats"))
        return RunStats(args);
    if (command == QLatin1String("compact"))
        return RunCompact(args);
    if (command == QLatin1String("sample-data"))
        return RunSampleData(args);
    if (command == QLatin1String("render"))
        return RunRender(args);
    if (command == QLatin1String("totals"))
        return RunTotals(args);
    if (command == QLatin1String("import"))
        return RunImport(args);
    if (command == QLatin1String("zipdb"))
        return RunZipDb(args);
    if (command == QLatin1String("zip"))
        return RunZip(args);
    if (command == QLatin1String("backup"))
        return RunBackupCommand(args);
    if (command == QLatin1String("restore"))
        return RunRestoreCommand(args);
    if (command == QLatin1String("reading"))
        return RunReading(args);
    if (command == QLatin1String("serve"))
        return RunServe(args);
    if (command == QLatin1String("pair"))
        return RunPair(args);
    if (command == QLatin1String("sync"))
        return RunSync(args);
    if (command == QLatin1String("chain"))
        return RunChain(args);
    // An unknown command exits with the usage code, like a missing one.
    PrintErr(QStringLiteral("unknown command '%1'").arg(command));
    PrintErr(QStringLiteral("try 'soranowa-admin --help'"));
    return kExitUsage;
}
