// The order-line dialog, driven offscreen by objectName against a stand-in order window.
#include <gtest/gtest.h>

#include "mock/waitfor.h"
#include "fakehost.h"
#include "mock/modal.h"
#include "mock/testfolder.h"
#include "mock/testprompt.h"
#include "orders/ui/frmMenuIn.h"
#include "store/prefs.h"
#include "store/records.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace
{

// Each test gets a fresh data folder, its own prompt service, empty tables and a fake order
// window. Each open() replaces dlg, so only the dialog opened last can be inspected.
class MenuInDialog : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The reset choice is static on frmMenuIn and lasts the whole run, so it is cleared here;
        // otherwise a box ticked in an earlier test would come back ticked.
        frmMenuIn::SetResetCandidatesChoice(false);
        // The empty entries at positions 0 and 2 are not offered: the sub-item box lists （なし）, 大盛り
        // and ネギ抜き, three items in all.
        tables.MenuOptionList = QStringList{QString(), QStringLiteral("大盛り"), QString(), QStringLiteral("ネギ抜き")};
        // The fake host offers 天丼 at 950 as the picked candidate, and Add mode takes its name and
        // price from it.
        host.hasPick = true;
        host.pickName = QStringLiteral("天丼");
        host.pickPrice = 950;
    }

    frmMenuIn &open(frmMenuIn::Mode mode)
    {
        // The earlier dialog, if any, is destroyed when this new one takes its place in dlg.
        dlg = std::make_unique<frmMenuIn>(tables, host, mode);
        dlg->show();
        // Offscreen, a shown window is not made active on its own; the focus checks on cboNum need
        // it to be active.
        QApplication::setActiveWindow(dlg.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
        return *dlg;
    }
    // Returns null when no child has that objectName, and callers use the result without checking.
    template <class T> T *field(const char *name) { return dlg->findChild<T *>(QLatin1String(name)); }
    // setEditText puts the text in the editable combo without choosing a list item, as typing
    // does.
    void setQty(const QString &text) { field<QComboBox>("cboNum")->setEditText(text); }
    void setSub(const QString &text) { field<QComboBox>("cboSub")->setEditText(text); }
    void clickOk() { QTest::mouseClick(field<QPushButton>("cmdOk"), Qt::LeftButton); }

    // One whole pass through the dialog in Add mode.
    void add(const QString &qty, const QString &sub = QStringLiteral("（なし）"))
    {
        open(frmMenuIn::Mode::Add);
        setQty(qty);
        setSub(sub);
        clickOk();
        // An accepted dialog hides itself; a refused one stays visible, which is what
        // expectRefused checks.
        EXPECT_FALSE(dlg->isVisible());
    }

    // The refusal box, and the dialog still open with the offending field's text selected.
    void expectRefused(const char *fieldName, const QString &text)
    {
        // Exactly one box for each refused OK; the clear() at the end resets the count for the
        // next attempt.
        ASSERT_EQ(prompt.count(), 1);
        EXPECT_EQ(prompt.last().title, "不正な入力");
        EXPECT_EQ(prompt.last().text, text);
        EXPECT_EQ(prompt.last().icon, PromptIcon::Warning);
        EXPECT_TRUE(dlg->isVisible());
        // result() stays 0 while the dialog has been neither accepted nor rejected.
        EXPECT_EQ(dlg->result(), 0);
        QWidget *w = field<QWidget>(fieldName);
        EXPECT_TRUE(w->hasFocus()) << fieldName;
        QLineEdit *edit = qobject_cast<QLineEdit *>(w);
        // A combo box has no selection of its own; its line edit holds the text and the selection.
        if (!edit)
            edit = qobject_cast<QComboBox *>(w)->lineEdit();
        // The whole text is selected, so the next keystroke replaces the bad value.
        EXPECT_EQ(edit->selectedText(), edit->text());
        // A refusal adds no line to the host and sends it no change notice.
        EXPECT_EQ(host.lines.topLevelItemCount(), 0);
        EXPECT_EQ(host.linesChanged, 0);
        // Only the record of asked boxes is cleared; queued answers are left as they are.
        prompt.clear();
    }

    TestDataFolder folder;
    TestPrompt prompt;
    SettingTables tables;
    FakeOrderWindow host;
    std::unique_ptr<frmMenuIn> dlg;
};

} // namespace

TEST_F(MenuInDialog, AddModeOpensWithThePickedCandidate)
{
    open(frmMenuIn::Mode::Add);
    EXPECT_EQ(dlg->windowTitle(), "注文品目の追加");
    EXPECT_EQ(field<QLineEdit>("txtName")->text(), "天丼");
    EXPECT_EQ(field<QLineEdit>("txtMoney")->text(), "950");
    auto *num = field<QComboBox>("cboNum");
    EXPECT_EQ(num->currentText(), "1");
    EXPECT_TRUE(num->isEditable());
    // Ten preset quantities, 1 to 10; the field is editable, so larger ones up to 99 can be typed.
    ASSERT_EQ(num->count(), 10);
    EXPECT_EQ(num->itemText(0), "1");
    EXPECT_EQ(num->itemText(9), "10");
    auto *sub = field<QComboBox>("cboSub");
    EXPECT_TRUE(sub->isEditable());
    EXPECT_EQ(sub->currentText(), "（なし）");
    ASSERT_EQ(sub->count(), 3);
    EXPECT_EQ(sub->itemText(1), "大盛り");
    EXPECT_EQ(sub->itemText(2), "ネギ抜き");
    EXPECT_EQ(field<QPushButton>("cmdOk")->text(), "OK");
    EXPECT_EQ(field<QPushButton>("cmdCancel")->text(), "ｷｬﾝｾﾙ");
    EXPECT_EQ(field<QCheckBox>("chkReset")->text(), "メニュー候補をリセット");
    // The quantity is ready to be typed over.
    WAIT_UNTIL(num->hasFocus());
    EXPECT_EQ(num->lineEdit()->selectedText(), "1");
}

TEST_F(MenuInDialog, AddModeOnTheBoardTakesTheBoardCell)
{
    // Search mode 2 is the board: the dialog takes its name and price from the cell numbered
    // host.boardCellNo rather than from the picked candidate, and hides the reset box.
    SavePref("SET", "SEARCH", "2");
    tables.MenuBoard[7] = {QStringLiteral("特上カツ丼セット"), YenToCurrency(1480), QStringLiteral("特上カ")};
    host.boardCellNo = 7;
    open(frmMenuIn::Mode::Add);
    EXPECT_EQ(field<QLineEdit>("txtName")->text(), "特上カツ丼セット");
    EXPECT_EQ(field<QLineEdit>("txtMoney")->text(), "1480");
    EXPECT_TRUE(field<QCheckBox>("chkReset")->isHidden());
    clickOk();
    ASSERT_EQ(host.lines.topLevelItemCount(), 1);
    EXPECT_EQ(host.lines.topLevelItem(0)->text(0), "特上カツ丼セット");
    EXPECT_EQ(host.lines.topLevelItem(0)->text(2), "¥1,480");
}

TEST_F(MenuInDialog, SameItemMergesAndAnotherSubItemMakesASecondLine)
{
    // Same name and same sub-item as an existing line: the quantities add up, 2 + 3 = 5, on a
    // single line.
    add("2");
    add("3");
    ASSERT_EQ(host.lines.topLevelItemCount(), 1);
    EXPECT_EQ(host.lines.topLevelItem(0)->text(1), "5");
    EXPECT_EQ(host.line(0).Qty, 5);
    // The merge takes the price entered last.
    host.pickPrice = 1000;
    add("1");
    EXPECT_EQ(host.lines.topLevelItem(0)->text(1), "6");
    EXPECT_EQ(host.lines.topLevelItem(0)->text(2), "¥1,000");

    // A different sub-item never merges: it makes a second line whose name carries the sub-item in
    // brackets.
    add("1", QStringLiteral("大盛り"));
    ASSERT_EQ(host.lines.topLevelItemCount(), 2);
    QTreeWidgetItem *second = host.lines.topLevelItem(1);
    EXPECT_EQ(second->text(0), "天丼（大盛り）");
    // The line's hidden data holds name, sub-item, unit price and quantity, separated by tabs.
    EXPECT_EQ(second->data(0, Qt::UserRole).toString(), "天丼\t大盛り\t1000\t1");
    EXPECT_TRUE(second->isSelected());
    // Four accepted OKs give four change notices, whether or not they merged.
    EXPECT_EQ(host.linesChanged, 4);
    EXPECT_EQ(prompt.count(), 0);
    EXPECT_EQ(tables.MenuOptionList.size(), 4); // nothing new to remember
}

TEST_F(MenuInDialog, QuantityOutsideOneToNinetyNineIsRefused)
{
    open(frmMenuIn::Mode::Add);
    setQty("0");
    clickOk();
    // 0, 100, -3 and 1.5 draw the range message; letters and an empty field draw the not-numeric
    // message.
    expectRefused("cboNum", "1～99の範囲で入力して下さい。");
    setQty("100");
    clickOk();
    expectRefused("cboNum", "1～99の範囲で入力して下さい。");
    setQty("-3");
    clickOk();
    expectRefused("cboNum", "1～99の範囲で入力して下さい。");
    setQty("abc");
    clickOk();
    expectRefused("cboNum", "数字以外は入力できません。");
    setQty("");
    clickOk();
    expectRefused("cboNum", "数字以外は入力できません。");
    // Lines hold whole quantities; a fraction is not rounded into the order.
    setQty("1.5");
    clickOk();
    // 1.5 gets past the number check and fails on the whole-number range.
    expectRefused("cboNum", "1～99の範囲で入力して下さい。");
}

TEST_F(MenuInDialog, PriceMustBeAWholeNumber)
{
    open(frmMenuIn::Mode::Add);
    field<QLineEdit>("txtMoney")->setText("九百");
    clickOk();
    expectRefused("txtMoney", "数字以外は入力できません。");
    field<QLineEdit>("txtMoney")->setText("");
    clickOk();
    expectRefused("txtMoney", "数字以外は入力できません。");
    field<QLineEdit>("txtMoney")->setText("950.5");
    clickOk();
    // In the price, unlike the quantity, a fraction counts as not numeric.
    expectRefused("txtMoney", "数字以外は入力できません。");
    // The quantity is checked first.
    setQty("x");
    clickOk();
    expectRefused("cboNum", "数字以外は入力できません。");
    setQty("2");
    // A thousands separator is accepted: 1,200 is stored as 1200.
    field<QLineEdit>("txtMoney")->setText("1,200");
    clickOk();
    EXPECT_EQ(prompt.count(), 0);
    ASSERT_EQ(host.lines.topLevelItemCount(), 1);
    EXPECT_EQ(host.line(0).UnitPrice, 1200);
    EXPECT_EQ(host.line(0).Qty, 2);
}

TEST_F(MenuInDialog, NinetyNineIsAcceptedAndMergesPassIt)
{
    // Each entry is within 1 to 99; the merged total of 198 is not checked against that range.
    add("99");
    add("99");
    ASSERT_EQ(host.lines.topLevelItemCount(), 1);
    EXPECT_EQ(host.lines.topLevelItem(0)->text(1), "198");
    EXPECT_EQ(host.line(0).Qty, 198);
    EXPECT_EQ(prompt.count(), 0);
}

TEST_F(MenuInDialog, NewSubItemIsRememberedAndOfferedNextTime)
{
    // A sub-item not yet in the list is appended to MenuOptionList, growing it from 4 to 5
    // entries.
    add("1", QStringLiteral("わさび抜き"));
    ASSERT_EQ(host.lines.topLevelItemCount(), 1);
    EXPECT_EQ(host.lines.topLevelItem(0)->text(0), "天丼（わさび抜き）");
    EXPECT_EQ(host.line(0).Option, "わさび抜き");
    ASSERT_EQ(tables.MenuOptionList.size(), 5);
    EXPECT_EQ(tables.MenuOptionList.last(), "わさび抜き");

    open(frmMenuIn::Mode::Add);
    auto *sub = field<QComboBox>("cboSub");
    // Four choices now: the three from before and the one just remembered.
    ASSERT_EQ(sub->count(), 4);
    EXPECT_EQ(sub->itemText(3), "わさび抜き");
    sub->setCurrentIndex(3);
    // Choosing the remembered sub-item matches the first line, so it merges to a quantity of 2.
    clickOk();
    EXPECT_EQ(host.line(0).Qty, 2);
    EXPECT_EQ(tables.MenuOptionList.size(), 5); // not remembered twice

    // A cleared sub-item means none, and nothing empty is remembered.
    add("1", QString());
    ASSERT_EQ(host.lines.topLevelItemCount(), 2);
    EXPECT_EQ(host.lines.topLevelItem(1)->text(0), "天丼");
    EXPECT_EQ(host.line(1).Option, "（なし）");
    EXPECT_EQ(tables.MenuOptionList.size(), 5);
}

TEST_F(MenuInDialog, ChangeModeRewritesTheSelectedLineWithoutMerging)
{
    // Lines are appended straight to the host's list, bypassing the dialog, so linesChanged still
    // starts at 0.
    OrderLineList::Append(&host.lines, {QStringLiteral("天丼"), QStringLiteral("大盛り"), 1000, 1});
    OrderLineList::Append(&host.lines, {QStringLiteral("天丼"), QStringLiteral("（なし）"), 950, 2});
    host.selectLine(1);
    // Without a pick, the Change mode fields can only come from the selected line.
    host.hasPick = false;

    open(frmMenuIn::Mode::Change);
    EXPECT_EQ(dlg->windowTitle(), "注文品目の変更");
    EXPECT_EQ(field<QLineEdit>("txtName")->text(), "天丼");
    EXPECT_EQ(field<QComboBox>("cboNum")->currentText(), "2");
    EXPECT_EQ(field<QComboBox>("cboSub")->currentText(), "（なし）");
    EXPECT_EQ(field<QLineEdit>("txtMoney")->text(), "950");

    // The new text equals the first line's, yet the two stay apart.
    setSub(QStringLiteral("大盛り"));
    setQty("4");
    field<QLineEdit>("txtMoney")->setText("1050");
    clickOk();
    // Still two lines: Change rewrites the selected line alone, even when it now equals the other
    // one.
    ASSERT_EQ(host.lines.topLevelItemCount(), 2);
    EXPECT_EQ(host.lines.topLevelItem(0)->text(1), "1");
    QTreeWidgetItem *changed = host.lines.topLevelItem(1);
    EXPECT_EQ(changed->text(0), "天丼（大盛り）");
    EXPECT_EQ(changed->text(1), "4");
    EXPECT_EQ(changed->text(2), "¥1,050");
    EXPECT_EQ(changed->data(0, Qt::UserRole).toString(), "天丼\t大盛り\t1050\t4");
    EXPECT_TRUE(changed->isSelected());
    // One notice for the single change.
    EXPECT_EQ(host.linesChanged, 1);

    // Change mode also accepts a free sub-item.
    host.selectLine(0);
    open(frmMenuIn::Mode::Change);
    EXPECT_EQ(field<QComboBox>("cboSub")->currentText(), "大盛り");
    setSub(QStringLiteral("特盛"));
    clickOk();
    EXPECT_EQ(host.lines.topLevelItem(0)->text(0), "天丼（特盛）");
    // A new sub-item typed in Change mode is remembered as well.
    EXPECT_EQ(tables.MenuOptionList.last(), "特盛");
}

TEST_F(MenuInDialog, CancelChangesNothing)
{
    OrderLineList::Append(&host.lines, {QStringLiteral("天丼"), QStringLiteral("（なし）"), 950, 2});
    host.selectLine(0);
    open(frmMenuIn::Mode::Change);
    setQty("7");
    setSub(QStringLiteral("新しい項目"));
    // Cancel drops the typed quantity and sub-item: the line, the notice count and the sub-item
    // list are untouched.
    QTest::mouseClick(field<QPushButton>("cmdCancel"), Qt::LeftButton);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(host.line(0).Qty, 2);
    EXPECT_EQ(host.linesChanged, 0);
    EXPECT_EQ(tables.MenuOptionList.size(), 4);
}

TEST_F(MenuInDialog, ResetChoiceShowsOnlyWithKanaSearchAndLastsTheRun)
{
    // SEARCH 1 is the group search, where the reset box stays hidden; it shows under 0 and under
    // an unset value.
    SavePref("SET", "SEARCH", "1");
    open(frmMenuIn::Mode::Add);
    EXPECT_TRUE(field<QCheckBox>("chkReset")->isHidden());

    SavePref("SET", "SEARCH", "0");
    open(frmMenuIn::Mode::Add);
    auto *reset = field<QCheckBox>("chkReset");
    EXPECT_FALSE(reset->isHidden());
    EXPECT_FALSE(reset->isChecked());
    reset->click();
    clickOk();
    // Ticked at OK, the box clears the host's reading once.
    EXPECT_EQ(host.readingCleared, 1);

    // The next dialog comes back ticked, even after a cancel.
    open(frmMenuIn::Mode::Add);
    EXPECT_TRUE(field<QCheckBox>("chkReset")->isChecked());
    QTest::mouseClick(field<QPushButton>("cmdCancel"), Qt::LeftButton);
    // Cancel neither clears the reading nor unticks the choice.
    EXPECT_EQ(host.readingCleared, 1);
    open(frmMenuIn::Mode::Add);
    EXPECT_TRUE(field<QCheckBox>("chkReset")->isChecked());
    field<QCheckBox>("chkReset")->click();
    clickOk();
    // Unticked at OK: nothing is cleared, and the next dialog opens unticked.
    EXPECT_EQ(host.readingCleared, 1);
    open(frmMenuIn::Mode::Add);
    EXPECT_FALSE(field<QCheckBox>("chkReset")->isChecked());

    // An unset preference is the kana search as well.
    SavePref("SET", "SEARCH", "");
    open(frmMenuIn::Mode::Add);
    EXPECT_FALSE(field<QCheckBox>("chkReset")->isHidden());
}

TEST_F(MenuInDialog, RunsModallyAndRefusesBeforeClosing)
{
    // Built on the stack and run with exec(), so the refusal is tested inside a real modal loop.
    frmMenuIn modal(tables, host, frmMenuIn::Mode::Add);
    int step = 0;
    QTimer timer;
    // First a refused quantity, then a good one.
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget *w = QApplication::activeModalWidget();
        if (!w)
            return;
        if (step == 0) {
            w->findChild<QComboBox *>("cboNum")->setEditText("0");
            QTest::mouseClick(w->findChild<QPushButton *>("cmdOk"), Qt::LeftButton);
            step = 1;
        } else if (step == 1) {
            // The test prompt answers the refusal box without blocking, so at this tick the dialog
            // is still open and exactly one box has been asked.
            EXPECT_EQ(prompt.count(), 1);
            w->findChild<QComboBox *>("cboNum")->setEditText("3");
            QTest::mouseClick(w->findChild<QPushButton *>("cmdOk"), Qt::LeftButton);
            step = 2;
            // Stopped here so that no later tick touches the dialog once it has been accepted.
            timer.stop();
        }
    });
    timer.start(10);
    EXPECT_EQ(modal.exec(), QDialog::Accepted);
    EXPECT_EQ(step, 2);
    EXPECT_EQ(prompt.asked.at(0).text, "1～99の範囲で入力して下さい。");
    ASSERT_EQ(host.lines.topLevelItemCount(), 1);
    EXPECT_EQ(host.line(0).Qty, 3);
    EXPECT_EQ(host.line(0).MenuName, "天丼");
}

TEST_F(MenuInDialog, OneEnterAcceptsThePreselectedQuantityAndEnterOnCancelCancels)
{
    open(frmMenuIn::Mode::Add);
    auto *num = field<QComboBox>("cboNum");
    WAIT_UNTIL(num->hasFocus());
    // cboNum's text is selected on opening, so a single Enter accepts quantity 1 through the
    // dialog's default button.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(dlg->isVisible());
    ASSERT_EQ(host.lines.topLevelItemCount(), 1);
    EXPECT_EQ(host.lines.topLevelItem(0)->text(1), "1");

    // A quantity typed over the selection, then one Enter.
    open(frmMenuIn::Mode::Add);
    WAIT_UNTIL(field<QComboBox>("cboNum")->hasFocus());
    // Typing 3 replaces the selected 1; the line merges with the first, 1 + 3 = 4.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_3);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(host.lines.topLevelItem(0)->text(1), "4");

    // Enter on a focused ｷｬﾝｾﾙ presses ｷｬﾝｾﾙ.
    open(frmMenuIn::Mode::Add);
    field<QPushButton>("cmdCancel")->setFocus();
    // Enter on a focused ｷｬﾝｾﾙ cancels instead of reaching the default button, so the quantity
    // stays at 4.
    QTest::keyClick(field<QPushButton>("cmdCancel"), Qt::Key_Return);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(host.lines.topLevelItem(0)->text(1), "4");
}
