// Every window the program opens, on the screens shops use (1366x768 and 1024x768) under a real
// window manager: each command of the main window and every dialog of the program lies whole on
// the screen's available area, dialogs are wide enough for their titles, and the main window's
// title names the program once. With SORANOWA_SHOTS=FOLDER each window leaves a screenshot.
#include "desktop/desktopfixture.h"
#include "desktop/screencheck.h"
#include "desktop/xsession.h"

#include "app/commandtable.h"
#include "mock/onedishsale.h"
#include "mock/modal.h"
#include "mock/programwindows.h"
#include "orders/ui/frmOrder.h"
#include "orders/ui/menuboardpanel.h"
#include "platform/ui/messageboxprompt.h"
#include "platform/ui/screenfit.h"
#include "store/prefs.h"
#include "store/windowplacement.h"

#include <QComboBox>
#include <QDialog>
#include <QScreen>
#include <QScrollBar>
#include <QStackedWidget>

namespace
{

using DesktopWindows = DesktopTest;

// `w` (a window of its own) lies whole on the available area, frame included, and a dialog has
// the room its title needs. Gives the window with its frame.
QRect expectFits(QWidget *w, const QString &name)
{
    EXPECT_TRUE(QTest::qWaitForWindowExposed(w)) << name.toStdString();
    // The window manager frames and places the window; the program then fits it once more.
    const QRect outer = frameOnScreen(w);
    const QRect available = w->screen()->availableGeometry();
    EXPECT_TRUE(available.contains(outer)) << name.toStdString() << ": " << describe(outer).toStdString() << " outside "
                                           << describe(available).toStdString();
    if (qobject_cast<QDialog *>(w))
        EXPECT_GE(w->width(), TitleBarWidth(w->windowTitle()))
            << name.toStdString() << ": title \"" << w->windowTitle().toStdString() << "\" cut";
    report(QStringLiteral("%1 %2").arg(name, describe(outer)));
    shoot(name);
    return outer;
}

// A child window lies whole inside the frame's working area.
void expectInside(QWidget *child, QWidget *area, const QString &name)
{
    QTest::qWait(150);
    const QRect sub = globalRect(child->parentWidget() ? child->parentWidget() : child);
    EXPECT_TRUE(globalRect(area).contains(sub)) << name.toStdString() << ": " << describe(sub).toStdString()
                                                << " outside " << describe(globalRect(area)).toStdString();
    report(QStringLiteral("%1 %2").arg(name, describe(sub)));
    shoot(name);
}

} // namespace

TEST(EveryWindowOnScreens, At1366x768)
{
    RunBodyOnScreen(QSize(1366, 768), QStringLiteral("DesktopWindows.EveryWindowFitsTheScreen"), 240000);
}

TEST(EveryWindowOnScreens, At1024x768)
{
    RunBodyOnScreen(QSize(1024, 768), QStringLiteral("DesktopWindows.EveryWindowFitsTheScreen"), 240000);
}

TEST_F(DesktopWindows, EveryWindowFitsTheScreen)
{
    if (!InsideXSession())
        GTEST_SKIP() << "runs inside the X sessions EveryWindowOnScreens starts";
    InstallScreenFit();
    // Customers and a sale, so that the analysis and mailing commands open their windows.
    addCustomer("0311112222", QStringLiteral("ｻﾄｳ"));
    addCustomer("0322223333", QStringLiteral("ｽｽﾞｷ"));
    SalesRecord sale = OneDishSale(QStringLiteral("20240510"), 1, QStringLiteral("カツ丼"), 800);
    sale.CustomerId = 1;
    ASSERT_TRUE(records().AddSale(sale));

    SaveWindowPlacement({false, QRect(0, 0, 1280, 800)});
    frame = std::make_unique<frmMain>(*data);
    frame->ShowPlaced();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    QTest::qWait(200);
    // The program's name once, also with the board maximized inside the frame.
    mdi()->activeSubWindow()->showMaximized();
    QTest::qWait(100);
    const QString title = windowProperty(frame.get(), QStringLiteral("_NET_WM_NAME"));
    EXPECT_EQ(title.count(QStringLiteral("ソラノワ")), 1) << title.toStdString();
    report(QStringLiteral("main title %1").arg(title.trimmed()));
    shoot(QStringLiteral("main"));
    mdi()->activeSubWindow()->showNormal();
    const QRect frameOuter = frameOnScreen(frame.get());

    for (const CommandRow &row : CommandTable()) {
        const CommandHandler *handler = FindCommand(row.command);
        if (!handler)
            continue;
        if (handler->runDialog) {
            bool seen = false;
            ModalHandler dialog([&](QWidget *w) {
                seen = true;
                const QRect outer = expectFits(w, row.objectName);
                // Over the middle of the frame, where the clerk is looking, when it has room.
                if (outer.height() < w->screen()->availableGeometry().height() - 100)
                    EXPECT_LT((outer.center() - frameOuter.center()).manhattanLength(), 80)
                        << row.objectName.toStdString() << " at " << describe(outer).toStdString();
                w->close();
            });
            frame->RunCommand(row.command);
            EXPECT_TRUE(seen) << row.objectName.toStdString();
        } else {
            frame->RunCommand(row.command);
            QMdiSubWindow *sub = mdi()->activeSubWindow();
            ASSERT_NE(sub, nullptr) << row.objectName.toStdString();
            expectInside(sub->widget(), mdi()->viewport(), row.objectName);
            if (row.command != Command::Jokyo)
                sub->close();
        }
        QApplication::processEvents();
    }

    // The order window opened straight into board mode: the board fills the panel it is shown in.
    SavePref("SET", "SEARCH", "2");
    auto *order = openChild<frmOrder>(Command::Uketsuke);
    ASSERT_NE(order, nullptr);
    QTest::qWait(300);
    ASSERT_EQ(order->stkPanels->currentWidget(), order->picFrame);
    MenuBoardPanel *board = order->picFrame;
    const int bar = board->vsbMain->isVisible() ? board->vsbMain->width() : 0;
    EXPECT_EQ(board->size(), order->stkPanels->size());
    EXPECT_GE(board->picDraw->width() + bar + 8, board->width())
        << "surface " << board->picDraw->width() << " of " << board->width();
    report(QStringLiteral("board at open %1").arg(describe(globalRect(board))));
    shoot(QStringLiteral("order_board_at_open"));
    // As tall as the board chosen later from the mode list.
    const int atOpen = board->height();
    for (int mode : {0, 2}) {
        order->cbo5g->setCurrentIndex(mode);
        emit order->cbo5g->activated(mode);
    }
    QTest::qWait(200);
    EXPECT_EQ(atOpen, board->height());
    report(QStringLiteral("board at open %1, surface %2")
               .arg(describe(globalRect(board)), describe(globalRect(board->picDraw))));
    shoot(QStringLiteral("order_board_at_open"));
    mdi()->activeSubWindow()->close();

    // The program's message boxes: short texts under titles as long as theirs.
    {
        MessageBoxPrompt boxes;
        for (const auto &[title, text] :
             {std::pair{QStringLiteral("登録完了"), QStringLiteral("顧客登録が完了しました。")},
              std::pair{QStringLiteral("バックアップファイルの復元"), QStringLiteral("復元しました。")}}) {
            bool seen = false;
            ModalHandler box([&](QWidget *w) {
                seen = true;
                expectFits(w, QStringLiteral("box_") + title);
                w->close();
            });
            boxes.ask({PromptIcon::Information, title, text, PromptButtons::Ok});
            EXPECT_TRUE(seen) << title.toStdString();
        }
    }

    // Every dialog and window of the program, each as a window of its own.
    int windows = 0;
    ForEachProgramWindow(*data, [&](const char *name, QWidget *w) {
        ++windows;
        expectFits(w, QString::fromLatin1(name));
    });
    EXPECT_GE(windows, 45);
    // The one box a window may show here: the printer dialog on a machine without printers.
    for (const PromptRequest &box : prompt.asked)
        EXPECT_EQ(box.text, QStringLiteral("プリンターが設定されていません。"));
}
