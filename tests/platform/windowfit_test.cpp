// Windows lie whole on the screen's available area and are wide enough for their titles.
#include <gtest/gtest.h>

#include "platform/ui/screenfit.h"
#include "platform/windowfit.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>

namespace
{

const QRect kScreen(0, 0, 1366, 768);
const QMargins kFrame(4, 28, 4, 4);

QRect outer(const QRect &client)
{
    return client.marginsAdded(kFrame);
}

} // namespace

TEST(WindowFit, ATallWindowIsShortenedAndMovedUpOntoTheScreen)
{
    // The print preview as it was laid out: 820x760 at y=40 ran under the screen's edge.
    const WindowFit fit = FitWindow(QRect(273, 40, 820, 760), kFrame, kScreen, 200);
    EXPECT_TRUE(fit.changed);
    EXPECT_TRUE(kScreen.contains(outer(fit.geometry))) << fit.geometry.height();
    EXPECT_EQ(fit.geometry.height(), 768 - 28 - 4);
    EXPECT_EQ(fit.geometry.width(), 820);
}

TEST(WindowFit, AWindowAlreadyOnTheScreenStaysWhereItIs)
{
    const QRect where(100, 100, 400, 300);
    const WindowFit fit = FitWindow(where, kFrame, kScreen, 300);
    EXPECT_FALSE(fit.changed);
    EXPECT_EQ(fit.geometry, where);
}

TEST(WindowFit, ANarrowDialogWidensForItsTitleAndStaysOnTheScreen)
{
    const WindowFit fit = FitWindow(QRect(1200, 300, 150, 80), kFrame, kScreen, 420);
    EXPECT_EQ(fit.geometry.width(), 420);
    EXPECT_TRUE(kScreen.contains(outer(fit.geometry)));
    // Never wider than the screen, whatever the title.
    const WindowFit huge = FitWindow(QRect(0, 0, 150, 80), kFrame, kScreen, 5000);
    EXPECT_EQ(outer(huge.geometry).width(), kScreen.width());
}

TEST(WindowFit, AWindowThatCannotShrinkKeepsItsTitleBarOnTheScreen)
{
    const QRect panelled(0, 30, 1024, 738); // a panel at the top of the screen
    const WindowFit fit = FitWindow(QRect(50, 10, 900, 900), kFrame, panelled, 100, QSize(900, 900));
    EXPECT_EQ(fit.geometry.size(), QSize(900, 900));
    EXPECT_EQ(outer(fit.geometry).top(), panelled.top());
    EXPECT_GE(outer(fit.geometry).left(), panelled.left());
}

TEST(ScreenFit, DialogsShownAreFittedToTheScreenAndTheirTitle)
{
    InstallScreenFit();
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();

    // A fixed-size dialog whose layout is smaller than its title.
    QDialog small;
    small.setWindowTitle(QStringLiteral("スタッフの設定とスタッフ名の登録"));
    auto *layout = new QVBoxLayout(&small);
    layout->addWidget(new QLabel(QStringLiteral("OK")));
    layout->setSizeConstraint(QLayout::SetFixedSize);
    small.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&small));
    QTest::qWait(20);
    EXPECT_GE(small.width(), TitleBarWidth(small.windowTitle()));
    EXPECT_TRUE(available.contains(small.geometry()));

    // A window larger than the screen.
    QWidget big;
    big.setWindowTitle(QStringLiteral("[プレビュー]"));
    big.resize(available.width() + 300, available.height() + 200);
    big.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&big));
    EXPECT_TRUE(available.contains(big.geometry())) << big.geometry().width() << "x" << big.geometry().height();
}
