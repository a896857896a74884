// The input support settings window, driven offscreen by objectName; its add and change dialogs
// answered as they open, boxes answered by the test prompt.
#include <gtest/gtest.h>

#include "app/commands.h"
#include "app/frmMain.h"
#include "mock/modal.h"
#include "mock/testfolder.h"
#include "mock/testprompt.h"
#include "mock/waitfor.h"
#include "settings/ui/frmMenuBuilding.h"
#include "settings/ui/frmMenuSiteiName.h"
#include "settings/ui/frmShienSet.h"
#include "store/appdata.h"
#include "store/cp932.h"
#include "store/helpers.h"
#include "store/settingfiles.h"
#include "store/ui/inputlayer.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>
#include <memory>

namespace
{

// Titles the window gives its delete confirmation and its save question on closing; tests compare
// them against what the test prompt recorded.
const QString kDeleteTitle = QStringLiteral("削除確認");
const QString kSaveTitle = QStringLiteral("保存確認");
const QString kSaveQuestion = QStringLiteral("メニュー内容が変更されています。保存しますか？");

// Builds file content the way the setting files are stored: each line is converted by ToCp932 and
// ended with CRLF, the last line included. An empty QString contributes only "\r\n", which is how
// SetUp plants blank lines. For example, {"a", ""} gives "a\r\n\r\n".
QByteArray Cp932Lines(const QStringList &lines)
{
    QByteArray out;
    for (const QString &l : lines)
        out += ToCp932(l) + "\r\n";
    return out;
}

// Returns the text of the children of the first top-level item, the tree's single root, in display
// order. It assumes the root exists and has no deeper levels.
QStringList Entries(QTreeWidget *tree)
{
    QStringList out;
    QTreeWidgetItem *root = tree->topLevelItem(0);
    for (int i = 0; i < root->childCount(); ++i)
        out << root->child(i)->text(0);
    return out;
}

// Makes the first child of the root whose text matches exactly the current item. If nothing
// matches, it records a non-fatal failure and the previous current item stays selected, so later
// steps act on that item.
void SelectEntry(QTreeWidget *tree, const QString &text)
{
    QTreeWidgetItem *root = tree->topLevelItem(0);
    for (int i = 0; i < root->childCount(); ++i) {
        if (root->child(i)->text(0) == text) {
            tree->setCurrentItem(root->child(i));
            return;
        }
    }
    ADD_FAILURE() << "no entry " << text.toStdString();
}

// Types into a field as the staff would, replacing what it holds.
void Type(QLineEdit *field, const QString &text)
{
    // Clears the field with select-all and Delete instead of clear(), so the field's own key
    // handling sees every edit, as it would for a real user.
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    for (QChar ch : text) {
        // ASCII characters go through keyClick by their Latin-1 code. Any other character is sent
        // as a key event that carries the character as text with Key_unknown, because keyClick
        // with a char cannot express it.
        if (ch.unicode() < 0x80)
            QTest::keyClick(field, ch.toLatin1());
        else // what an input method commits
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

// With SORANOWA_SHOTS set to a folder, the window as the staff see it goes there as a picture.
void Shoot(QWidget *w, const char *name)
{
    // Returns at once when the variable is unset or empty. Otherwise, processing pending events
    // first lets layout and painting settle before grab() takes the picture.
    const QString shots = qEnvironmentVariable("SORANOWA_SHOTS");
    if (shots.isEmpty())
        return;
    QApplication::processEvents();
    w->grab().save(shots + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
}

// Runs `trigger`, which opens a modal dialog, and `act` on that dialog once it shows.
void WithDialog(const std::function<void()> &trigger, const std::function<void(QWidget *)> &act)
{
    // The handler must exist before trigger() runs, because trigger() blocks inside the dialog's
    // modal loop. `act` runs from inside that loop and must close the dialog so that trigger() can
    // return. done() is false if no dialog appeared or if act never ran.
    ModalHandler handler(act);
    trigger();
    EXPECT_TRUE(handler.done());
}

// Each test gets a fresh data folder, prompt recorder and tables. dlg holds the window under test,
// and every call to open() replaces it.
class ShienWindow : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // A blank line in the building file is skipped when it is read; the empty destination
        // must not hide the one after it.
        folder.write(SettingFiles::kBuilding, Cp932Lines({QStringLiteral("サンハイツ\t西新宿2-8"), QString(),
                                                          QStringLiteral("グランドタワー\t本町1-1-1")}));
        // The destination file also has a blank line between its two names. The closing test later
        // expects those blanks to survive in DeliverToList as empty strings.
        folder.write(SettingFiles::kMenuSitei,
                     Cp932Lines({QStringLiteral("市役所"), QString(), QStringLiteral("中央病院")}));
        // Both files are read into the shared tables before each test, so open(tables) shows what
        // SetUp wrote.
        load(tables);
    }
    // Static, so that a second SettingTables can be filled from the files on disk, as the first
    // test does to check what OK wrote.
    static void load(SettingTables &t)
    {
        LoadBuildingList(t);
        LoadDeliverToList(t);
    }
    void open(SettingTables &t)
    {
        // Resetting dlg destroys any window from an earlier open(). Waiting for activation makes
        // key events such as Escape reach the window. A failed ASSERT here leaves only this
        // helper, not the test.
        dlg = std::make_unique<frmShienSet>(t);
        dlg->show();
        QApplication::setActiveWindow(dlg.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
    }

    TestDataFolder folder;
    TestPrompt prompt;
    SettingTables tables;
    std::unique_ptr<frmShienSet> dlg;
};

} // namespace

TEST_F(ShienWindow, AddChangeMoveDeleteSortThenOkWritesBothFilesAndReopensTheSame)
{
    open(tables);
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("入力支援設定"));
    EXPECT_EQ(dlg->fraBuilding->title(), QStringLiteral("マンション名等設定"));
    EXPECT_EQ(dlg->fraSitei->title(), QStringLiteral("特定配達先設定"));
    EXPECT_EQ(dlg->cmdSave->text(), "OK");
    EXPECT_EQ(dlg->cmdCancel->text(), QStringLiteral("ｷｬﾝｾﾙ"));
    // Each action is paired with its expected caption. The failure message streams the objectName
    // so a wrong caption can be traced to its action.
    const std::pair<QAction *, const char *> texts[] = {{dlg->btnAdd, "項目追加"},
                                                        {dlg->btnChange, "変更"},
                                                        {dlg->btnDel, "削除"},
                                                        {dlg->btnUp, "上へ"},
                                                        {dlg->btnDown, "下へ"},
                                                        {dlg->btnSort50, "50音順"},
                                                        {dlg->mnuBuildingAdd, "項目追加(&A)"},
                                                        {dlg->mnuBuildingChange, "変更(&M)"},
                                                        {dlg->mnuBuildingDel, "削除(&D)"},
                                                        {dlg->btnSiteiAdd, "配達先追加"},
                                                        {dlg->btnSiteiChange, "変更"},
                                                        {dlg->btnSiteiDel, "削除"},
                                                        {dlg->btnSiteiUp, "上へ"},
                                                        {dlg->btnSiteiDown, "下へ"},
                                                        {dlg->btnSiteiSort50, "50音順"},
                                                        {dlg->mnuSiteiAdd, "特定配達先追加(&A)"},
                                                        {dlg->mnuSiteiChange, "変更(&M)"},
                                                        {dlg->mnuSiteiDel, "削除(&D)"}};
    for (const auto &[action, text] : texts)
        EXPECT_EQ(action->text(), QString::fromUtf8(text)) << action->objectName().toStdString();
    EXPECT_EQ(dlg->mnuBuilding->title(), QStringLiteral("マンション名等設定(&M)"));
    EXPECT_EQ(dlg->mnuSitei->title(), QStringLiteral("特定配達先設定(&T)"));
    QTreeWidget *buildings = dlg->tvwBuilding;
    QTreeWidget *places = dlg->tvwSitei;
    EXPECT_EQ(buildings->topLevelItem(0)->text(0), QStringLiteral("マンション名等"));
    EXPECT_EQ(places->topLevelItem(0)->text(0), QStringLiteral("特定配達先"));
    // Each building line is shown as location followed by the name in full-width parentheses. The
    // blank line between the two building lines yields no entry.
    EXPECT_EQ(Entries(buildings),
              (QStringList{QStringLiteral("西新宿2-8（サンハイツ）"), QStringLiteral("本町1-1-1（グランドタワー）")}));
    EXPECT_EQ(Entries(places), (QStringList{QStringLiteral("市役所"), QStringLiteral("中央病院")}));

    // The roots are selected: only adding is possible, from the tool bar and the context menu.
    EXPECT_EQ(buildings->currentItem(), buildings->topLevelItem(0));
    // Every action that needs a selected entry, for both trees. With a root current, all of them
    // are disabled.
    for (QAction *a : {dlg->btnChange, dlg->btnDel, dlg->btnUp, dlg->btnDown, dlg->btnSort50, dlg->mnuBuildingChange,
                       dlg->mnuBuildingDel, dlg->btnSiteiChange, dlg->btnSiteiDel, dlg->btnSiteiUp, dlg->btnSiteiDown,
                       dlg->btnSiteiSort50, dlg->mnuSiteiChange, dlg->mnuSiteiDel})
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    EXPECT_TRUE(dlg->btnAdd->isEnabled());
    EXPECT_TRUE(dlg->mnuSiteiAdd->isEnabled());
    // The roots cannot be collapsed.
    for (QTreeWidget *tree : {buildings, places}) {
        // Attempts to collapse the root; the window expands it again.
        tree->collapseItem(tree->topLevelItem(0));
        EXPECT_TRUE(tree->topLevelItem(0)->isExpanded()) << tree->objectName().toStdString();
    }

    // A building typed with full-width digits is stored in half-width.
    WithDialog([&] { dlg->btnAdd->trigger(); },
               [&](QWidget *w) {
                   // A null result means some other dialog opened. The ASSERT then returns from
                   // this lambda only.
                   auto *add = qobject_cast<frmMenuBuilding *>(w);
                   ASSERT_NE(add, nullptr);
                   EXPECT_EQ(add->windowTitle(), QStringLiteral("マンション名等の追加"));
                   EXPECT_FALSE(add->cmdOK->isEnabled());
                   Type(add->txtBuilding, QStringLiteral("コーポ空野"));
                   EXPECT_FALSE(add->cmdOK->isEnabled()); // the location is still empty
                   // Full-width digits and a full-width dash. The entry expected below shows them
                   // stored as "2-1-5".
                   Type(add->txtAddress, QStringLiteral("西新宿２－１－５"));
                   ASSERT_TRUE(add->cmdOK->isEnabled());
                   Shoot(add, "frmMenuBuilding");
                   QTest::mouseClick(add->cmdOK, Qt::LeftButton);
               });
    // The new entry is appended at the end of the list and becomes the current item, which enables
    // Change.
    EXPECT_EQ(Entries(buildings).last(), QStringLiteral("西新宿2-1-5（コーポ空野）"));
    EXPECT_EQ(buildings->currentItem()->text(0), QStringLiteral("西新宿2-1-5（コーポ空野）"));
    EXPECT_TRUE(dlg->btnChange->isEnabled());
    // IsChanged is true as soon as the tree differs, even though nothing has been written yet.
    EXPECT_TRUE(dlg->IsChanged());

    // A second building at a location already registered is refused; the dialog stays open.
    WithDialog([&] { dlg->mnuBuildingAdd->trigger(); },
               [&](QWidget *w) {
                   auto *add = qobject_cast<frmMenuBuilding *>(w);
                   ASSERT_NE(add, nullptr);
                   Type(add->txtBuilding, QStringLiteral("別館"));
                   // After conversion to half-width, this location equals the stored グランドタワー
                   // location "本町1-1-1", so the add is refused as a duplicate.
                   Type(add->txtAddress, QStringLiteral("本町１－１－１"));
                   QTest::mouseClick(add->cmdOK, Qt::LeftButton);
                   ASSERT_EQ(prompt.count(), 1);
                   EXPECT_EQ(prompt.last().icon, PromptIcon::Warning);
                   EXPECT_EQ(prompt.last().title, QStringLiteral("マンション名等の重複"));
                   EXPECT_EQ(prompt.last().text, QStringLiteral("同一の番地で既に登録されています。"));
                   EXPECT_TRUE(add->isVisible());
                   QTest::mouseClick(add->cmdCancel, Qt::LeftButton);
               });
    // Still three entries: Cancel added nothing.
    EXPECT_EQ(Entries(buildings).size(), 3);

    // Changing an entry to a location another entry uses is accepted; a double click changes.
    SelectEntry(buildings, QStringLiteral("西新宿2-8（サンハイツ）"));
    // Emitting itemDoubleClicked directly exercises the window's double-click handler without
    // mouse coordinates.
    WithDialog(
        [&] {
            QTreeWidgetItem *item = buildings->currentItem();
            emit buildings->itemDoubleClicked(item, 0);
        },
        [&](QWidget *w) {
            auto *change = qobject_cast<frmMenuBuilding *>(w);
            ASSERT_NE(change, nullptr);
            EXPECT_EQ(change->windowTitle(), QStringLiteral("マンション名等の変更"));
            EXPECT_EQ(change->txtBuilding->text(), QStringLiteral("サンハイツ"));
            EXPECT_EQ(change->txtAddress->text(), QStringLiteral("西新宿2-8"));
            // OK stays disabled until a field differs from the values the dialog opened with.
            EXPECT_FALSE(change->cmdOK->isEnabled());
            Type(change->txtAddress, QStringLiteral("本町1-1-1"));
            QTest::mouseClick(change->cmdOK, Qt::LeftButton);
        });
    // Still one box: a change is not checked for duplicate locations, even though グランドタワー already
    // uses "本町1-1-1".
    EXPECT_EQ(prompt.count(), 1);
    EXPECT_EQ(Entries(buildings).first(), QStringLiteral("本町1-1-1（サンハイツ）"));

    // The new entry moves up one place; at the top it stays.
    SelectEntry(buildings, QStringLiteral("西新宿2-1-5（コーポ空野）"));
    // Three moves up from third place: two reach the top, and the third leaves the entry there.
    // Selection follows the moved entry.
    dlg->btnUp->trigger();
    dlg->btnUp->trigger();
    dlg->btnUp->trigger();
    EXPECT_EQ(Entries(buildings).first(), QStringLiteral("西新宿2-1-5（コーポ空野）"));
    EXPECT_EQ(buildings->currentItem()->text(0), QStringLiteral("西新宿2-1-5（コーポ空野）"));
    dlg->btnDown->trigger();
    EXPECT_EQ(Entries(buildings),
              (QStringList{QStringLiteral("本町1-1-1（サンハイツ）"), QStringLiteral("西新宿2-1-5（コーポ空野）"),
                           QStringLiteral("本町1-1-1（グランドタワー）")}));

    // Destinations: one added, a duplicate refused, one renamed, one deleted, then sorted.
    WithDialog([&] { dlg->btnSiteiAdd->trigger(); },
               [&](QWidget *w) {
                   auto *add = qobject_cast<frmMenuSiteiName *>(w);
                   ASSERT_NE(add, nullptr);
                   EXPECT_EQ(add->windowTitle(), QStringLiteral("特定配達先の追加"));
                   EXPECT_FALSE(add->cmdOK->isEnabled());
                   Type(add->txtSiteiName, QStringLiteral("市役所"));
                   QTest::mouseClick(add->cmdOK, Qt::LeftButton);
                   // The second box of the test is the duplicate-name refusal. The same dialog
                   // then takes a new name and OK.
                   ASSERT_EQ(prompt.count(), 2);
                   EXPECT_EQ(prompt.last().icon, PromptIcon::Warning);
                   EXPECT_EQ(prompt.last().title, QStringLiteral("特定配達先の重複"));
                   EXPECT_EQ(prompt.last().text, QStringLiteral("同一の特定配達先が既に存在します。"));
                   ASSERT_TRUE(add->isVisible());
                   Type(add->txtSiteiName, QStringLiteral("あおば保育園"));
                   QTest::mouseClick(add->cmdOK, Qt::LeftButton);
               });
    // The added destination is appended and made current.
    EXPECT_EQ(places->currentItem()->text(0), QStringLiteral("あおば保育園"));

    SelectEntry(places, QStringLiteral("中央病院"));
    WithDialog([&] { dlg->mnuSiteiChange->trigger(); },
               [&](QWidget *w) {
                   auto *change = qobject_cast<frmMenuSiteiName *>(w);
                   ASSERT_NE(change, nullptr);
                   EXPECT_EQ(change->windowTitle(), QStringLiteral("特定配達先の変更"));
                   // The change dialog opens with the old name selected, so typing replaces it
                   // whole.
                   EXPECT_EQ(change->txtSiteiName->selectedText(), QStringLiteral("中央病院"));
                   EXPECT_FALSE(change->cmdOK->isEnabled());
                   Type(change->txtSiteiName, QStringLiteral("中央病院東棟"));
                   Shoot(change, "frmMenuSiteiName");
                   QTest::mouseClick(change->cmdOK, Qt::LeftButton);
               });

    SelectEntry(places, QStringLiteral("市役所"));
    // answerNext queues the reply to the next box. No leaves all three destinations in place.
    prompt.answerNext(PromptAnswer::No);
    dlg->btnSiteiDel->trigger();
    ASSERT_EQ(prompt.count(), 3);
    EXPECT_EQ(prompt.last().icon, PromptIcon::Question);
    EXPECT_EQ(prompt.last().buttons, PromptButtons::YesNo);
    EXPECT_EQ(prompt.last().title, kDeleteTitle);
    EXPECT_EQ(prompt.last().text, QStringLiteral("「市役所」を削除してもよろしいですか？"));
    EXPECT_EQ(Entries(places).size(), 3);
    prompt.answerNext(PromptAnswer::Yes);
    // The context-menu action deletes the same way, and Yes removes 市役所. This is the fourth box of
    // the test.
    dlg->mnuSiteiDel->trigger();
    EXPECT_EQ(Entries(places), (QStringList{QStringLiteral("中央病院東棟"), QStringLiteral("あおば保育園")}));
    EXPECT_FALSE(dlg->btnSiteiDel->isEnabled()); // the root is selected again

    SelectEntry(places, QStringLiteral("中央病院東棟"));
    // Sorting applies to the whole list, whichever entry is selected.
    dlg->btnSiteiSort50->trigger();
    EXPECT_EQ(Entries(places), (QStringList{QStringLiteral("あおば保育園"), QStringLiteral("中央病院東棟")}));

    Shoot(dlg.get(), "frmShienSet");
    // Nothing is written before OK.
    EXPECT_EQ(folder.read(SettingFiles::kMenuSitei),
              Cp932Lines({QStringLiteral("市役所"), QString(), QStringLiteral("中央病院")}));
    QTest::mouseClick(dlg->cmdSave, Qt::LeftButton);
    // Still four boxes: OK asks nothing when the write succeeds.
    EXPECT_EQ(prompt.count(), 4);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    // Lines are written as name<TAB>location in tree order, with no blank line.
    EXPECT_EQ(folder.read(SettingFiles::kBuilding),
              Cp932Lines({QStringLiteral("サンハイツ\t本町1-1-1"), QStringLiteral("コーポ空野\t西新宿2-1-5"),
                          QStringLiteral("グランドタワー\t本町1-1-1")}));
    EXPECT_EQ(folder.read(SettingFiles::kMenuSitei),
              Cp932Lines({QStringLiteral("あおば保育園"), QStringLiteral("中央病院東棟")}));
    // The tables hold what was written: the customer windows find the new building at once.
    EXPECT_EQ(FindBuilding(tables.BuildingList, QStringLiteral("新宿区西新宿2-1-5")), QStringLiteral("コーポ空野"));

    // Opened again from the files, the trees are the same.
    SettingTables reread;
    // Fills a separate table from disk. open(reread) replaces the saved window, so the trees show
    // only what was written.
    load(reread);
    open(reread);
    EXPECT_EQ(Entries(dlg->tvwBuilding),
              (QStringList{QStringLiteral("本町1-1-1（サンハイツ）"), QStringLiteral("西新宿2-1-5（コーポ空野）"),
                           QStringLiteral("本町1-1-1（グランドタワー）")}));
    EXPECT_EQ(Entries(dlg->tvwSitei), (QStringList{QStringLiteral("あおば保育園"), QStringLiteral("中央病院東棟")}));
    EXPECT_FALSE(dlg->IsChanged());
}

TEST_F(ShienWindow, ClosingWithChangesAsksAndEmptiedListsDeleteTheirFile)
{
    // Keeps the original destination file bytes to prove later that No wrote nothing.
    const QByteArray siteiFile = folder.read(SettingFiles::kMenuSitei);

    // Unchanged: closing asks nothing.
    open(tables);
    // With no change, close() neither asks nor keeps the window open.
    dlg->close();
    EXPECT_EQ(prompt.count(), 0);
    EXPECT_FALSE(dlg->isVisible());

    // Every destination deleted; No closes without saving.
    open(tables);
    // No reply is queued for these delete confirmations. The empty list checked next shows that
    // each deletion still went through.
    for (const QString &name : {QStringLiteral("市役所"), QStringLiteral("中央病院")}) {
        SelectEntry(dlg->tvwSitei, name);
        dlg->btnSiteiDel->trigger();
    }
    EXPECT_TRUE(Entries(dlg->tvwSitei).isEmpty());
    // clear() restarts the record, so the save question is counted as the first box.
    prompt.clear();
    prompt.answerNext(PromptAnswer::No);
    // Escape leads to the same save question as closing the window.
    QTest::keyClick(dlg.get(), Qt::Key_Escape);
    ASSERT_EQ(prompt.count(), 1);
    EXPECT_EQ(prompt.last().icon, PromptIcon::Warning);
    EXPECT_EQ(prompt.last().buttons, PromptButtons::YesNoCancel);
    EXPECT_EQ(prompt.last().title, kSaveTitle);
    EXPECT_EQ(prompt.last().text, kSaveQuestion);
    EXPECT_FALSE(dlg->isVisible());
    // No leaves both the file and the table untouched. The table keeps an empty string for each
    // blank line, plus one leading empty entry.
    EXPECT_EQ(folder.read(SettingFiles::kMenuSitei), siteiFile);
    EXPECT_EQ(tables.DeliverToList,
              (QStringList{QString(), QStringLiteral("市役所"), QString(), QStringLiteral("中央病院")}));

    // Again; Cancel stays, Yes saves as OK: the emptied list's file is deleted.
    open(tables);
    for (const QString &name : {QStringLiteral("市役所"), QStringLiteral("中央病院")}) {
        SelectEntry(dlg->tvwSitei, name);
        dlg->btnSiteiDel->trigger();
    }
    prompt.clear();
    // Cancel on the save question keeps the window open with its changes.
    prompt.answerNext(PromptAnswer::Cancel);
    dlg->close();
    EXPECT_EQ(prompt.count(), 1);
    EXPECT_TRUE(dlg->isVisible());
    prompt.answerNext(PromptAnswer::Yes);
    // Yes on the question raised by Cancel saves as OK does, so the result is Accepted.
    QTest::mouseClick(dlg->cmdCancel, Qt::LeftButton);
    EXPECT_EQ(prompt.count(), 2);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    // With every destination gone, the file is removed instead of being written empty.
    EXPECT_FALSE(QFile::exists(folder.file(SettingFiles::kMenuSitei)));
    // The building list is written whole again, without the blank line it was read with.
    EXPECT_EQ(folder.read(SettingFiles::kBuilding),
              Cp932Lines({QStringLiteral("サンハイツ\t西新宿2-8"), QStringLiteral("グランドタワー\t本町1-1-1")}));
    // After saving an empty list, the table holds only the single leading empty string.
    EXPECT_EQ(tables.DeliverToList, QStringList{QString()});
}

TEST_F(ShienWindow, AFailedWriteReportsOnceAndKeepsTheWindowOpen)
{
    // A folder where the building file belongs cannot be replaced by a file.
    QFile::remove(folder.file(SettingFiles::kBuilding));
    // A directory with the building file's name makes writing that file fail.
    ASSERT_TRUE(QDir(folder.path()).mkdir(SettingFiles::kBuilding));
    open(tables);
    SelectEntry(dlg->tvwSitei, QStringLiteral("市役所"));
    // Moving an entry down is enough to make OK attempt the write.
    dlg->btnSiteiDown->trigger();
    QTest::mouseClick(dlg->cmdSave, Qt::LeftButton);
    // Exactly one error box, whose text comes from ErrorBoxText.
    ASSERT_EQ(prompt.count(), 1);
    EXPECT_EQ(prompt.last().title, QStringLiteral("エラー"));
    EXPECT_EQ(prompt.last().text, ErrorBoxText(16, QStringLiteral("入力支援ファイル書き込みエラー")));
    EXPECT_TRUE(dlg->isVisible());
    // The window stays open and still counts as changed, so the edits are not lost.
    EXPECT_TRUE(dlg->IsChanged());
}

// The two entry dialogs, built directly without the settings window.
TEST(ShienDialogs, LimitsAndWhenOkMayBePressed)
{
    TestDataFolder folder;
    TestPrompt prompt;
    const std::vector<InputSupport::Building> none;
    // An empty list of existing buildings, so no duplicate check can refuse anything here.
    frmMenuBuilding building(frmMenuBuilding::Mode::Add, none);
    // A building name goes into a customer's building field; a location has no limit.
    QTest::keyClicks(building.txtBuilding, QString(21, QLatin1Char('M')));
    EXPECT_EQ(building.txtBuilding->text(), QString(20, QLatin1Char('M')));
    QTest::keyClicks(building.txtAddress, QString(300, QLatin1Char('1')));
    EXPECT_EQ(building.txtAddress->text().size(), 300);
    building.txtBuilding->setText(QStringLiteral("メゾン"));
    // A location of spaces only keeps OK disabled.
    building.txtAddress->setText(QStringLiteral("   "));
    EXPECT_FALSE(building.cmdOK->isEnabled()); // blanks would be found in nearly every address
    building.txtAddress->setText(QStringLiteral("１丁目"));
    EXPECT_TRUE(building.cmdOK->isEnabled());
    building.txtBuilding->clear();
    EXPECT_FALSE(building.cmdOK->isEnabled());

    // Change mode, with a list that already contains the dialog's own name.
    frmMenuSiteiName place(frmMenuSiteiName::Mode::Change, {QStringLiteral("市役所")}, QStringLiteral("市役所"));
    EXPECT_EQ(InputLayer::Of(place.txtSiteiName)->characterLimit(), 20);
    EXPECT_EQ(place.txtSiteiName->text(), QStringLiteral("市役所"));
    EXPECT_FALSE(place.cmdOK->isEnabled());
    // Edited back to its own name, the destination counts as already present.
    place.txtSiteiName->setText(QStringLiteral("市役"));
    place.txtSiteiName->setText(QStringLiteral("市役所"));
    ASSERT_TRUE(place.cmdOK->isEnabled());
    place.cmdOK->click();
    ASSERT_EQ(prompt.count(), 1);
    EXPECT_EQ(prompt.last().text, QStringLiteral("同一の特定配達先が既に存在します。"));
    // After the refusal, result() is an empty string because nothing was accepted.
    EXPECT_EQ(place.result(), QString());
    place.txtSiteiName->clear();
    EXPECT_FALSE(place.cmdOK->isEnabled());
}

TEST(ShienFromTheFrame, AConfirmedDestinationIsOfferedByTheOpenOrderWindow)
{
    TestDataFolder folder;
    TestPrompt prompt;
    // Loads every table from the test folder, as the program does at start.
    AppData data{folder.path()};
    data.LoadAll();
    RegisterProgramWindows();
    // The destructor unregisters the four commands at the end of the test, even when an ASSERT
    // returns early.
    struct Unregister {
        ~Unregister()
        {
            for (Command c : {Command::Jokyo, Command::Uketsuke, Command::SetShop, Command::SetShien})
                UnregisterCommand(c);
        }
    } unregister;
    frmMain frame(data);
    frame.resize(1280, 800);
    frame.show();
    QApplication::setActiveWindow(&frame);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    // Opens the order window as the active MDI subwindow. Its cboSitei does not list the new
    // destination yet.
    frame.RunCommand(Command::Uketsuke);
    QMdiSubWindow *orderSub = frame.mdiArea()->activeSubWindow();
    ASSERT_NE(orderSub, nullptr);
    auto *sitei = orderSub->widget()->findChild<QComboBox *>(QStringLiteral("cboSitei"));
    ASSERT_NE(sitei, nullptr);
    EXPECT_EQ(sitei->findText(QStringLiteral("駅前交番")), -1);

    // The command is found by objectName. The toolbar panel button for the same command must be
    // enabled too.
    QAction *command = frame.findChild<QAction *>(QStringLiteral("mnuSetShien"));
    ASSERT_NE(command, nullptr);
    ASSERT_TRUE(command->isEnabled());
    auto *panelButton = frame.findChild<QToolButton *>(QStringLiteral("pnl_mnuSetShien"));
    ASSERT_NE(panelButton, nullptr);
    EXPECT_TRUE(panelButton->isEnabled());
    // Declared outside the lambda so it outlives it and done() can be checked after the settings
    // window closes.
    std::unique_ptr<ModalHandler> inner;
    WithDialog([&] { command->trigger(); },
               [&](QWidget *w) {
                   auto *settings = qobject_cast<frmShienSet *>(w);
                   ASSERT_NE(settings, nullptr);
                   // The add dialog opens inside the settings window's own loop.
                   inner = std::make_unique<ModalHandler>([](QWidget *add) {
                       add->findChild<QLineEdit *>(QStringLiteral("txtSiteiName"))->setText(QStringLiteral("駅前交番"));
                       add->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
                   });
                   settings->btnSiteiAdd->trigger();
                   // Saving closes the settings window, which lets command->trigger() return.
                   settings->cmdSave->click();
               });
    ASSERT_TRUE(inner && inner->done());
    EXPECT_EQ(prompt.count(), 0);
    // The file holds only the new name, since the fresh folder had no destinations.
    EXPECT_EQ(folder.read(SettingFiles::kMenuSitei), Cp932Lines({QStringLiteral("駅前交番")}));
    // Polls until the order window's list offers the name, since the list may update after the
    // save returns.
    WAIT_UNTIL(sitei->findText(QStringLiteral("駅前交番")) >= 0);
}
