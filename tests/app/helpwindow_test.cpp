// Help opens on a desktop without a program for HTML pages: in the program's own help window,
// on the page asked for, with back, forward, contents and a search in the page.
#include <gtest/gtest.h>

#include "app/frmExit.h"
#include "app/frmMain.h"
#include "mock/testfolder.h"
#include "mock/testprompt.h"
#include "platform/shell.h"
#include "platform/ui/frmHelp.h"
#include "store/appdata.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>

namespace
{

// A desktop whose open request finds no program for the page.
class NoLauncherShell final : public ShellService
{
  public:
    // Installs itself as the shell service for as long as it lives and removes itself on
    // destruction, so nothing later calls into a destroyed object.
    NoLauncherShell() { SetShellService(this); }
    ~NoLauncherShell() override { SetShellService(nullptr); }
    // Records every request and reports failure, so each open through the desktop falls through to
    // what comes next; asked shows whether the desktop was tried and with which address.
    bool openUrl(const QUrl &url) override
    {
        asked << url;
        return false;
    }
    QList<QUrl> asked;
};

// Returns the first visible help window among the top-level widgets, or nullptr; a help window
// that was closed but not deleted counts as none.
frmHelp *openHelpWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *help = qobject_cast<frmHelp *>(w); help && help->isVisible())
            return help;
    return nullptr;
}

// Builds a local file address in the help folder beside the program, e.g. "index.html" gives
// <program dir>/help/index.html, the form the window reports as its current page.
QUrl shippedPage(const QString &name)
{
    return QUrl::fromLocalFile(QFileInfo(QStringLiteral(SORANOWA_PROGRAM_PATH)).absolutePath() +
                               QStringLiteral("/help/") + name);
}

class HelpWindow : public ::testing::Test
{
  protected:
    // Members are constructed before SetUp runs, so the failing shell is already in place when the
    // help window is installed as viewer.
    void SetUp() override { InstallHelpWindow(); }
    // Closes any help window still showing and lets the close be processed before the viewer is
    // reset to empty, so the next test starts without a window or a viewer.
    void TearDown() override
    {
        if (frmHelp *help = openHelpWindow())
            help->close();
        QApplication::processEvents();
        SetHelpViewer({});
    }
    NoLauncherShell shell;
    TestDataFolder folder;
    TestPrompt prompt;
};

} // namespace

TEST_F(HelpWindow, ContentsOpenInTheHelpWindowWhenTheDesktopCannotOpenThem)
{
    AppData data{folder.path()};
    frmMain frame(data);
    frame.mnuHelpContents->trigger();
    ASSERT_EQ(shell.asked.size(), 1) << "the desktop is asked first";
    frmHelp *help = openHelpWindow();
    ASSERT_NE(help, nullptr) << "a dead click";
    EXPECT_EQ(help->CurrentPage(), HelpTopicUrl(0));

    // The end-of-work dialog's help opens its own topic in the same window.
    frmExit exit(QStringLiteral("/backup/月"), QStringLiteral("Soranowa_bak_24_05_10_18.snb"));
    // The exit dialog's help button reuses the window already open and moves it to topic 335
    // instead of opening a second one.
    QTest::mouseClick(exit.findChild<QPushButton *>(QStringLiteral("cmdHelp")), Qt::LeftButton);
    EXPECT_EQ(openHelpWindow(), help);
    EXPECT_EQ(help->CurrentPage(), HelpTopicUrl(335));
}

TEST_F(HelpWindow, WithoutAnyViewerHelpReportsThatNothingOpened)
{
    // An empty viewer means no viewer at all: OpenHelp then reports false and shows no window.
    SetHelpViewer({});
    EXPECT_FALSE(OpenHelp(0));
    EXPECT_EQ(openHelpWindow(), nullptr);
}

TEST_F(HelpWindow, BackForwardAndContentsFollowTheLinksTaken)
{
    ASSERT_TRUE(ShowHelpWindow(shippedPage(QStringLiteral("index.html"))));
    frmHelp *help = openHelpWindow();
    ASSERT_NE(help, nullptr);
    ASSERT_TRUE(help->txtPage->toPlainText().contains(QStringLiteral("目次")));
    // The first page has no history yet, so back starts disabled.
    EXPECT_FALSE(help->cmdBack->isEnabled());

    // Emitting anchorClicked acts as a click on a relative link; the window resolves it against
    // the current page's folder.
    emit help->txtPage->anchorClicked(QUrl(QStringLiteral("custnew.html")));
    EXPECT_EQ(help->CurrentPage(), shippedPage(QStringLiteral("custnew.html")));
    EXPECT_TRUE(help->windowTitle().endsWith(QStringLiteral("顧客の新規登録")));
    ASSERT_TRUE(help->cmdBack->isEnabled());

    QTest::mouseClick(help->cmdBack, Qt::LeftButton);
    EXPECT_EQ(help->CurrentPage(), shippedPage(QStringLiteral("index.html")));
    ASSERT_TRUE(help->cmdForward->isEnabled());
    QTest::mouseClick(help->cmdForward, Qt::LeftButton);
    EXPECT_EQ(help->CurrentPage(), shippedPage(QStringLiteral("custnew.html")));
    QTest::mouseClick(help->cmdContents, Qt::LeftButton);
    EXPECT_EQ(help->CurrentPage(), shippedPage(QStringLiteral("index.html")));

    // A web address goes to the desktop, the window stays on its page.
    emit help->txtPage->anchorClicked(QUrl(QStringLiteral("https://soranowa.example.jp/")));
    // The failing shell records the address unchanged, and the failure does not move the window.
    EXPECT_EQ(shell.asked.last(), QUrl(QStringLiteral("https://soranowa.example.jp/")));
    EXPECT_EQ(help->CurrentPage(), shippedPage(QStringLiteral("index.html")));
}

TEST_F(HelpWindow, FindSelectsEachOccurrenceInTurnAndSaysWhenThereIsNone)
{
    ShowHelpWindow(shippedPage(QStringLiteral("index.html")));
    frmHelp *help = openHelpWindow();
    ASSERT_NE(help, nullptr);
    const QString text = help->txtPage->toPlainText();
    const int count = text.count(QStringLiteral("注文状況"));
    // At least two occurrences are needed to check stepping from one to the next.
    ASSERT_GE(count, 2);

    help->txtFind->setText(QStringLiteral("注文状況"));
    QList<int> found;
    for (int i = 0; i < count; ++i) {
        // Each Return in the find box selects the next occurrence after the current selection.
        QTest::keyClick(help->txtFind, Qt::Key_Return);
        EXPECT_EQ(help->txtPage->textCursor().selectedText(), QStringLiteral("注文状況"));
        found << help->txtPage->textCursor().selectionStart();
    }
    // Each occurrence once, in the order of the page, then the first one again.
    for (int i = 1; i < found.size(); ++i)
        EXPECT_GT(found[i], found[i - 1]);
    // Past the last occurrence the search wraps to the first and still reports success, with no
    // message.
    EXPECT_TRUE(help->FindNext());
    EXPECT_EQ(help->txtPage->textCursor().selectionStart(), found.first());
    EXPECT_TRUE(help->lblFind->text().isEmpty());

    help->txtFind->setText(QStringLiteral("存在しない言葉"));
    EXPECT_FALSE(help->FindNext());
    EXPECT_EQ(help->lblFind->text(), QStringLiteral("見つかりません。"));
}
