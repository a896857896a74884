// The staff settings window and its name dialog, driven offscreen by objectName; boxes
// answered by the test prompt, the stored file checked byte by byte.
#include <gtest/gtest.h>

#include "mock/testfolder.h"
#include "mock/testprompt.h"
#include "settings/ui/frmStaffName.h"
#include "settings/ui/frmStaffSet.h"
#include "store/settingfiles.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <functional>
#include <memory>

namespace
{

// CP932 bytes of the names used here.
const QByteArray kSuzuki = QByteArray::fromHex("82b782b882ab"); // すずき
const QByteArray kIto = QByteArray::fromHex("82a282c682a4");    // いとう
const QByteArray kAbe = QByteArray::fromHex("82a082d7");        // あべ
const QByteArray kKato = QByteArray::fromHex("82a982c682a4");   // かとう

// Exact warning text for a repeated name, compared whole with what the test prompt recorded, so
// the window's wording must match character for character.
const QString kDuplicate = QStringLiteral("同一名のスタッフが既に存在します。");
const QString kSaveQuestion = QStringLiteral("スタッフが変更されています。保存しますか？");

// Shortens UTF-8 literals to QString, so the window's texts can be compared with literals written
// in this source file.
QString S(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// Hiragana arrive from the input method as committed text, not as key presses.
void commitText(QLineEdit *edit, const QString &text)
{
    // An input method event carrying only a commit string hands the edit the whole text in one
    // event, the way a finished composition arrives, rather than character by character.
    QInputMethodEvent event;
    event.setCommitString(text);
    // sendEvent delivers synchronously, so the edit already holds the text when this returns.
    QApplication::sendEvent(edit, &event);
}

// gtest builds a fresh fixture for each test, so every test gets its own folder, recording prompt
// and tables; open() must come after the tables are filled because the window is built from them.
class StaffWindow : public ::testing::Test
{
  protected:
    void open()
    {
        // Replacing the pointer destroys any earlier window, so a second open() in one test starts
        // from whatever the tables hold at that moment.
        dlg = std::make_unique<frmStaffSet>(tables);
        dlg->show();
        QApplication::setActiveWindow(dlg.get());
        // ASSERT inside a void helper only returns from open(), not from the test, so the test
        // body carries on after a failure here.
        ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
        // Widgets are found by objectName, so renaming one in the window breaks these tests.
        tree = dlg->findChild<QTreeWidget *>("tvwStaff");
        ASSERT_NE(tree, nullptr);
    }
    QAction *action(const char *name)
    {
        // EXPECT rather than ASSERT, since gtest's fatal assertions cannot be used in a function
        // that returns a value.
        auto *a = dlg->findChild<QAction *>(QString::fromLatin1(name));
        EXPECT_NE(a, nullptr) << name;
        return a;
    }
    // Staff rows are children of the single top-level root; none are top-level themselves.
    QTreeWidgetItem *root() { return tree->topLevelItem(0); }
    QStringList shown()
    {
        QStringList names;
        for (int i = 0; i < root()->childCount(); ++i)
            names << root()->child(i)->text(0);
        return names;
    }
    // The last row with a matching name becomes current; if none matches, the current item is left
    // as it was and the ASSERT fails.
    void select(const QString &name)
    {
        for (int i = 0; i < root()->childCount(); ++i)
            if (root()->child(i)->text(0) == name)
                tree->setCurrentItem(root()->child(i));
        ASSERT_EQ(tree->currentItem()->text(0), name);
    }
    // Runs `act` on the name dialog once `start` has opened it; a dialog left open is cancelled.
    void withNameDialog(const std::function<void()> &start, const std::function<void(frmStaffName &)> &act)
    {
        bool ran = false;
        // start() blocks inside the modal dialog's own event loop, so the dialog can only be
        // reached from a timer that fires within that loop, here every 5 ms.
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            auto *d = qobject_cast<frmStaffName *>(QApplication::activeModalWidget());
            // Ticks before the dialog is up find no frmStaffName as the active modal widget and
            // return.
            if (!d || ran)
                return;
            // The flag is set and the timer stopped before act runs, so nested loops that act
            // starts, such as message boxes, cannot run it a second time.
            ran = true;
            timer.stop();
            act(*d);
            // Rejecting a dialog that act left open ends its loop, so start() returns instead of
            // waiting forever.
            if (d->isVisible())
                d->reject();
        });
        timer.start(5);
        start();
        // Fails when start never opened a name dialog at all.
        EXPECT_TRUE(ran);
    }
    // Select all plus a real Delete key empties the field before the commit, so an empty text
    // leaves it empty.
    static void typeName(frmStaffName &d, const QString &text)
    {
        d.txtStaff->setFocus();
        d.txtStaff->selectAll();
        QTest::keyClick(d.txtStaff, Qt::Key_Delete);
        commitText(d.txtStaff, text);
    }
    static void ok(frmStaffName &d) { QTest::mouseClick(d.cmdOK, Qt::LeftButton); }
    void clickSave() { QTest::mouseClick(dlg->findChild<QPushButton *>("cmdSave"), Qt::LeftButton); }
    void clickCancel() { QTest::mouseClick(dlg->findChild<QPushButton *>("cmdCancel"), Qt::LeftButton); }
    // True only when all seven actions match expected; the && stops looking actions up after the
    // first mismatch.
    bool staffActionsEnabled(bool expected)
    {
        bool same = true;
        for (const char *name : {"btnChange", "btnDel", "btnUp", "btnDown", "btn50", "mnuChange", "mnuDel"})
            same = same && action(name)->isEnabled() == expected;
        return same;
    }

    // Members are built in declaration order and destroyed in reverse, so dlg goes before tables
    // and folder.
    TestDataFolder folder;
    TestPrompt prompt;
    SettingTables tables;
    std::unique_ptr<frmStaffSet> dlg;
    QTreeWidget *tree = nullptr;
};

} // namespace

TEST_F(StaffWindow, AddRenameReorderDeleteSaveAndReopen)
{
    // The staff file is CP932 text, one name per line, each ending in CR LF.
    folder.write(SettingFiles::kStaff, kSuzuki + "\r\n" + kIto + "\r\n");
    ASSERT_TRUE(LoadStaffList(tables));
    open();
    EXPECT_EQ(dlg->windowTitle(), S("スタッフ設定"));
    EXPECT_EQ(root()->text(0), S("スタッフ一覧"));
    EXPECT_TRUE(root()->isExpanded());
    // The root starts current, which is why the per-staff actions start disabled.
    EXPECT_EQ(tree->currentItem(), root());
    EXPECT_EQ(shown(), (QStringList{S("すずき"), S("いとう")}));
    EXPECT_TRUE(action("btnSAdd")->isEnabled());
    EXPECT_TRUE(staffActionsEnabled(false));
    // The root stays open.
    tree->collapseItem(root());
    EXPECT_TRUE(root()->isExpanded());

    // Add: a name already in the list is refused and the dialog stays open.
    withNameDialog([&] { action("btnSAdd")->trigger(); },
                   [&](frmStaffName &d) {
                       EXPECT_EQ(d.windowTitle(), S("スタッフの追加"));
                       EXPECT_FALSE(d.cmdOK->isEnabled());
                       // Eleven characters do not fit: refused whole, with the reason, never cut.
                       prompt.clear();
                       typeName(d, S("あいうえおかきくけこさ"));
                       EXPECT_EQ(d.StaffName(), QString());
                       ASSERT_EQ(prompt.count(), 1);
                       EXPECT_EQ(prompt.last().title, S("入力できる長さを超えています"));
                       prompt.clear();
                       typeName(d, S("あいうえおかきくけこ"));
                       EXPECT_EQ(d.StaffName(), S("あいうえおかきくけこ"));
                       // At ten characters a further commit is dropped; the prompt it may raise is
                       // cleared next.
                       commitText(d.txtStaff, S("さ"));
                       EXPECT_EQ(d.StaffName(), S("あいうえおかきくけこ"));
                       prompt.clear();
                       EXPECT_TRUE(d.cmdOK->isEnabled());
                       // With the field emptied, OK is disabled again.
                       typeName(d, QString());
                       EXPECT_FALSE(d.cmdOK->isEnabled());
                       typeName(d, S("すずき"));
                       ok(d);
                       ASSERT_EQ(prompt.count(), 1);
                       EXPECT_EQ(prompt.last().title, S("スタッフ名の重複"));
                       EXPECT_EQ(prompt.last().text, kDuplicate);
                       EXPECT_EQ(prompt.last().icon, PromptIcon::Warning);
                       EXPECT_TRUE(d.isVisible());
                       typeName(d, S("あべ"));
                       ok(d);
                       EXPECT_FALSE(d.isVisible());
                   });
    // A new name goes to the end of the list, and its row becomes current, which enables the staff
    // actions.
    EXPECT_EQ(shown(), (QStringList{S("すずき"), S("いとう"), S("あべ")}));
    EXPECT_EQ(tree->currentItem()->text(0), S("あべ"));
    EXPECT_TRUE(staffActionsEnabled(true));
    EXPECT_TRUE(dlg->IsChanged());

    // Change, by a double click on the row: the unchanged name waits for an edit, and typed again it is a duplicate.
    select(S("いとう"));
    prompt.clear();
    withNameDialog(
        [&] {
            // The view's own signal for a double click on the row.
            emit tree->itemDoubleClicked(tree->currentItem(), 0);
        },
        [&](frmStaffName &d) {
            EXPECT_EQ(d.windowTitle(), S("スタッフ名の変更"));
            EXPECT_EQ(d.txtStaff->text(), S("いとう"));
            EXPECT_EQ(d.txtStaff->selectedText(), S("いとう"));
            EXPECT_FALSE(d.cmdOK->isEnabled());
            // Retyping the unchanged name enables OK, and the duplicate check then counts the
            // row's own name against it.
            typeName(d, S("いとう"));
            EXPECT_TRUE(d.cmdOK->isEnabled());
            ok(d);
            ASSERT_EQ(prompt.count(), 1);
            EXPECT_EQ(prompt.last().text, kDuplicate);
            typeName(d, S("かとう"));
            ok(d);
        });
    EXPECT_EQ(shown(), (QStringList{S("すずき"), S("かとう"), S("あべ")}));

    // Up and down move one place; nothing moves past either end.
    select(S("あべ"));
    // Down on the last row leaves the order unchanged.
    action("btnDown")->trigger();
    EXPECT_EQ(shown(), (QStringList{S("すずき"), S("かとう"), S("あべ")}));
    action("btnUp")->trigger();
    EXPECT_EQ(shown(), (QStringList{S("すずき"), S("あべ"), S("かとう")}));
    EXPECT_EQ(tree->currentItem()->text(0), S("あべ"));
    select(S("すずき"));
    action("btnUp")->trigger();
    EXPECT_EQ(shown(), (QStringList{S("すずき"), S("あべ"), S("かとう")}));
    // btn50 sorts the rows by name, giving あべ, かとう, すずき, and keeps the selected すずき current.
    action("btn50")->trigger();
    EXPECT_EQ(shown(), (QStringList{S("あべ"), S("かとう"), S("すずき")}));
    EXPECT_EQ(tree->currentItem()->text(0), S("すずき"));

    // Delete asks first; No keeps the member.
    select(S("かとう"));
    prompt.clear();
    // answerNext queues one answer for the next box the prompt shows.
    prompt.answerNext(PromptAnswer::No);
    action("btnDel")->trigger();
    ASSERT_EQ(prompt.count(), 1);
    EXPECT_EQ(prompt.last().title, S("削除確認"));
    EXPECT_EQ(prompt.last().text, S("「かとう」を削除してもよろしいですか？"));
    EXPECT_EQ(prompt.last().defaultAnswer, PromptAnswer::No);
    EXPECT_EQ(prompt.last().icon, PromptIcon::Question);
    EXPECT_EQ(prompt.last().buttons, PromptButtons::YesNo);
    EXPECT_EQ(shown().size(), 3);
    prompt.answerNext(PromptAnswer::Yes);
    // The menu entry runs the same delete as the button.
    action("mnuDel")->trigger();
    EXPECT_EQ(shown(), (QStringList{S("あべ"), S("すずき")}));

    // Nothing is written before OK.
    EXPECT_EQ(folder.read(SettingFiles::kStaff), kSuzuki + "\r\n" + kIto + "\r\n");
    prompt.clear();
    clickSave();
    EXPECT_EQ(prompt.count(), 0);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_EQ(folder.read(SettingFiles::kStaff), kAbe + "\r\n" + kSuzuki + "\r\n");
    // OK copies the list into the tables too: an empty first entry, then the names in saved order.
    EXPECT_EQ(tables.StaffList, (QStringList{QString(), S("あべ"), S("すずき")}));

    // Loading into a fresh table set makes the reopened window show what the file holds, not the
    // earlier in-memory copy.
    SettingTables reread;
    ASSERT_TRUE(LoadStaffList(reread));
    tables = reread;
    open();
    EXPECT_EQ(shown(), (QStringList{S("あべ"), S("すずき")}));
    // A freshly opened window counts as unchanged, so Cancel closes it without a question.
    EXPECT_FALSE(dlg->IsChanged());
    clickCancel();
    EXPECT_EQ(prompt.count(), 0);
    EXPECT_FALSE(dlg->isVisible());
}

TEST_F(StaffWindow, ClosingAsksToSaveAndAnEmptyListDeletesTheFile)
{
    folder.write(SettingFiles::kStaff, kSuzuki + "\r\n");
    ASSERT_TRUE(LoadStaffList(tables));
    open();
    select(S("すずき"));
    action("btnDel")->trigger(); // answered Yes
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_TRUE(staffActionsEnabled(false)); // the root is selected again

    prompt.clear();
    // Cancel on the save question leaves the window open with its edits still unsaved.
    prompt.answerNext(PromptAnswer::Cancel);
    clickCancel();
    ASSERT_EQ(prompt.count(), 1);
    EXPECT_EQ(prompt.last().title, S("保存確認"));
    EXPECT_EQ(prompt.last().text, kSaveQuestion);
    EXPECT_EQ(prompt.last().icon, PromptIcon::Warning);
    EXPECT_EQ(prompt.last().buttons, PromptButtons::YesNoCancel);
    EXPECT_TRUE(dlg->isVisible());

    // No closes without writing, so both the file and the tables keep the single member.
    prompt.answerNext(PromptAnswer::No);
    clickCancel();
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(folder.read(SettingFiles::kStaff), kSuzuki + "\r\n");
    EXPECT_EQ(tables.StaffList, (QStringList{QString(), S("すずき")}));

    // Yes saves as OK does: with nobody left the file goes, and the next load finds no staff.
    open();
    select(S("すずき"));
    action("btnDel")->trigger();
    prompt.clear();
    prompt.answerNext(PromptAnswer::Yes);
    clickCancel();
    EXPECT_EQ(prompt.count(), 1);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_FALSE(QFileInfo::exists(folder.file(SettingFiles::kStaff)));
    SettingTables reread;
    EXPECT_TRUE(LoadStaffList(reread));
    EXPECT_EQ(reread.StaffList, QStringList{QString()});
    // Loading a missing file raises no box of its own.
    EXPECT_EQ(prompt.count(), 1);
}

TEST_F(StaffWindow, WriteFailureKeepsTheWindowOpenAndTheOldList)
{
    tables.StaffList = {QString(), S("すずき")};
    // A directory with the staff file's name stands where the file should go, so writing it fails.
    ASSERT_TRUE(QDir(folder.path()).mkdir(SettingFiles::kStaff));
    open();
    withNameDialog([&] { action("btnSAdd")->trigger(); },
                   [&](frmStaffName &d) {
                       typeName(d, S("あべ"));
                       ok(d);
                   });
    clickSave();
    ASSERT_EQ(prompt.count(), 1);
    EXPECT_EQ(prompt.last().title, S("エラー"));
    // The error text is compared exactly, error number and both CRs included.
    EXPECT_EQ(prompt.last().text, S("ErrorNo: 16\r\rスタッフファイル書き込みエラー"));
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_TRUE(dlg->IsChanged());
    EXPECT_EQ(shown(), (QStringList{S("すずき"), S("あべ")}));
    // Other windows keep offering what the file still holds.
    EXPECT_EQ(tables.StaffList, (QStringList{QString(), S("すずき")}));
    // No on the close question drops the added name and closes the window.
    prompt.answerNext(PromptAnswer::No);
    clickCancel();
    EXPECT_FALSE(dlg->isVisible());
}
