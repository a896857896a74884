// The order board and the progress dialog from the keyboard: Enter on a row opens the progress
// dialog, the cancel question defaults to keeping the order.
#include "boardtest.h"

#include "board/ui/frmJokyo.h"

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QTreeWidget>

TEST_F(BoardTest, EnterOnARowOpensItsProgressAndCancellingDefaultsToNo)
{
    addCustomer(1, "ﾔﾏﾀﾞ");
    addCustomer(2, "ｽｽﾞｷ");
    addSale(today, 1, 1, 1);
    addSale(today, 2, 2, 1);
    frmJokyo w(data);
    w.resize(1100, 650);
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QString opened;
    w.openProgress = [&](const StoredOrder &order) { opened = order.Sale.OrderKey(); };
    QTreeWidget *list = w.lsvMain;
    ASSERT_EQ(list->topLevelItemCount(), 2);
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(w.SelectedOrderKey(), "202405102");
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(opened, "202405102");
    opened.clear();
    QTest::keyClick(list, Qt::Key_Up);
    QTest::keyClick(list, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(opened, "202405101");

    // A reflex Enter on the cancel question keeps the order.
    prompt.answerNext(PromptAnswer::No);
    w.mnuTorikeshi->trigger();
    ASSERT_EQ(prompt.count(), 1);
    EXPECT_EQ(prompt.last().buttons, PromptButtons::YesNo);
    EXPECT_EQ(prompt.last().defaultAnswer, PromptAnswer::No);
    EXPECT_EQ(list->topLevelItemCount(), 2);
}
