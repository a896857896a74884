#include "app/chainwiring.h"
#include "app/commands.h"
#include "app/frmMain.h"
#include "app/shopnetwiring.h"
#include "app/singleinstance.h"
#include "app/startup.h"
#include "backup/autobackup.h"
#include "platform/ui/composition.h"
#include "settings/menureading.h"
#include "platform/qttranslations.h"
#include "platform/ui/frmHelp.h"
#include "platform/ui/messageboxprompt.h"
#include "platform/ui/screenfit.h"
#include "platform/ui/programicon.h"
#include "store/appdata.h"
#include "store/ui/inputlayer.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("SoranowaApp"));
    // No display name: Qt would add it to every window title, after the program's name that the
    // frame's title already begins with. The desktop entry ties the windows to the program.
    QApplication::setDesktopFileName(QStringLiteral("soranowa"));
    InstallQtTranslations();
    InstallHelpWindow();
    InstallScreenFit();
    QApplication::setWindowIcon(ProgramIcon());
    InstallFontSubstitutions();
    QApplication::setFont(QFont(QStringLiteral("IPAPGothic"), 10));

    CompositionGuard::Install();
    MessageBoxPrompt prompt;
    SetPromptService(&prompt);
    RegisterProgramWindows();
    // A reading field given a word in kanji without the kana typed for it asks the analyser.
    InputLayer::SetWordReading(
        [](const QString &word) { return MenuNameReading(word, QString(), ProgramMenuReader()).value_or(QString()); });

    AppData data;
    StartupResult started = RunStartup(data);
    if (!started.proceed)
        return 0;

    frmMain window(data);
    window.automaticBackup = [](AppData &) { return RunAutomaticBackup(); };
    window.ShowPlaced();
    window.shopNet().Apply();
    window.chain().Apply();
    const int rc = app.exec();
    SetPromptService(nullptr);
    return rc;
}
