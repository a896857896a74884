/*
 * Runs start-up behind a splash: the single-instance lock, then the data folder and its ownership
 * lock, then the first-start shop setup, then the loading of every table. Both locks live in the
 * returned result, so they stay held as long as the caller keeps it. proceed turns true only after
 * the tables have loaded, and each refusal closes the splash and warns first.
 */
#include "app/startup.h"

#include "app/firststart.h"
#include "app/frmSplash.h"
#include "app/singleinstance.h"
#include "platform/datafolder.h"
#include "platform/prompt.h"
#include "settings/ui/frmShop.h"
#include "store/appdata.h"
#include "store/folderowner.h"
#include "store/settingfiles.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QScreen>

void InstallFontSubstitutions()
{
    // Forms that ask for these font names get the installed Japanese fonts instead.
    QFont::insertSubstitution(QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"));
    QFont::insertSubstitution(QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAGothic"));
    QFont::insertSubstitution(QStringLiteral("ＭＳ 明朝"), QStringLiteral("IPAMincho"));
    QFont::insertSubstitution(QStringLiteral("ＭＳ Ｐ明朝"), QStringLiteral("IPAPMincho"));
}

StartupResult::StartupResult() = default;
StartupResult::~StartupResult() = default;
StartupResult::StartupResult(StartupResult &&) noexcept = default;
StartupResult &StartupResult::operator=(StartupResult &&) noexcept = default;

StartupResult RunStartup(AppData &data)
{
    StartupResult result;
    frmSplash splash;
    if (QScreen *screen = QGuiApplication::primaryScreen())
        splash.move(screen->geometry().center() - splash.rect().center());
    splash.show();
    // Processes events so the splash is painted before the slower steps keep the event loop busy.
    QApplication::processEvents();

    result.guard = std::make_unique<SingleInstanceGuard>();
    if (!result.guard->acquire()) {
        splash.close();
        ShowWarning(kDuplicateStartTitle, DuplicateStartText(QStringLiteral("ソラノワ")));
        return result;
    }

    // A data folder that cannot be entered leaves the program in the current directory.
    EnterDataFolder();
    // The owner lock is taken on whatever folder is current: the data folder or, if it could not
    // be entered, the starting directory.
    result.folderOwner = std::make_unique<DataFolderOwner>(QDir::currentPath());
    if (!result.folderOwner->acquire()) {
        splash.close();
        ShowWarning(kDuplicateStartTitle, FolderHeldText(result.folderOwner->holder()));
        return result;
    }

    if (IsFirstStart()) {
        SaveLabelPaperDefaults();
        // The splash hides so it does not cover the notice and the shop dialog, and it comes back
        // after them.
        splash.hide();
        ShowInformation(kFirstStartTitle, FirstStartNoticeText());
        // A data folder brought from another machine has its shop settings already: the window
        // shows them, so confirming it can never replace them with blanks or defaults.
        const bool shopFileExists = QFileInfo::exists(SettingFiles::kShop);
        if (shopFileExists)
            LoadShopSettings(data.settings);
        frmShop shop(data.settings);
        if (!shopFileExists)
            shop.PrefillFirstStart();
        shop.exec();
        MarkFirstStartDone();
        splash.show();
        QApplication::processEvents();
    }

    data.LoadAll();
    data.StartupDone = true;
    splash.close();
    result.proceed = true;
    return result;
}
