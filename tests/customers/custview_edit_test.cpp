// The customer search window's commands on a listed customer: deletion with its question, the
// refresh after the detail window, and the window opened from the main window's menu.
#include "custviewtest.h"

#include "app/commands.h"
#include "app/frmMain.h"
#include "mock/waitfor.h"
#include "store/records.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

// Three customers are stored and two of them (ids 1 and 2) begin with 03123. Row 1, id 2, is
// selected, so the deletion hits a record in the middle of the file and the test can check that
// its neighbours keep their bytes.
TEST_F(CustViewTest, DeleteAsksThenMarksTheRecordAndDropsItFromIndexAndList)
{
    addCustomer(1, "0312345678", QStringLiteral("ｱｵｷ"));
    addCustomer(2, "0312340000", QStringLiteral("ｲﾄｳ"));
    addCustomer(3, "0398765432", QStringLiteral("ｶﾄｳ"));
    open();
    // A no-op openDetail keeps any activation of the list from opening a real detail window while
    // the test runs.
    window->openDetail = [](int) {};
    window->txtTelSearch->setText(QStringLiteral("03123"));
    // Guard: the phone search must have narrowed the list to ids 1 and 2 before row 1 is picked.
    ASSERT_EQ(rows().size(), 2);
    window->lsvCust->setCurrentIndex(window->lsvCust->model()->index(1, 0));

    // No keeps everything.
    prompt.answerNext(PromptAnswer::No);
    // The toolbar button is used here and the menu item below; both must lead to the same
    // question, which the prompt mock records once per trigger.
    window->tlbDel->trigger();
    ASSERT_EQ(prompt.count(), 1);
    EXPECT_EQ(prompt.last().icon, PromptIcon::Question);
    EXPECT_EQ(prompt.last().buttons, PromptButtons::YesNo);
    EXPECT_EQ(prompt.last().title, QStringLiteral("顧客データの削除確認"));
    // The question names the id zero-padded to five digits and breaks the line with CRLF.
    EXPECT_EQ(prompt.last().text, QStringLiteral("顧客ID：00002 を\r\n削除してもよろしいですか？"));
    // No is the default answer, so confirming the question without choosing does not delete.
    EXPECT_EQ(prompt.last().defaultAnswer, PromptAnswer::No);
    EXPECT_EQ(rows().size(), 2);
    EXPECT_EQ(data.records.CustomerCount(), 3);

    // Yes marks the stored record deleted and drops it from the index and the list.
    prompt.answerNext(PromptAnswer::Yes);
    window->mnuDel->trigger();
    EXPECT_EQ(rows(), QStringList{QStringLiteral("00001 0312345678 ｱｵｷ")});
    // The count drops to 2, yet the file below still holds three records: the deleted one is
    // marked in place, not removed.
    EXPECT_EQ(data.records.CustomerCount(), 2);
    // Id 2 is no longer found, and id 3 still returns 2, so dropping id 2 did not disturb what
    // follows it.
    EXPECT_EQ(data.records.FindCustomerPos(2), -1);
    EXPECT_EQ(data.records.FindCustomerPos(3), 2);
    // The record files are closed so the raw bytes can be read from the folder, and they are
    // reopened before the window is used again.
    data.records.CloseRecordFiles();
    const QByteArray file = folder.read(QStringLiteral("Customer.snw"));
    ASSERT_EQ(file.size(), 3 * kCustomerRecordLength);
    // The deleted slot's leading int32 now reads -1, but its phone number stays in its bytes.
    // Slots 0 and 2 still lead with ids 1 and 3.
    EXPECT_EQ(RecordBytes::GetInt32(file.constData() + 1 * kCustomerRecordLength), -1);
    EXPECT_EQ(CustomerRecord::fromBytes(file.constData() + 1 * kCustomerRecordLength).Tel,
              QStringLiteral("0312340000"));
    EXPECT_EQ(RecordBytes::GetInt32(file.constData()), 1);
    EXPECT_EQ(RecordBytes::GetInt32(file.constData() + 2 * kCustomerRecordLength), 3);
    data.records.OpenRecordFiles();
    // Id 1 is still listed and selected, so open and delete stay enabled.
    EXPECT_TRUE(commandsEnabled());

    // The last row gone: nothing left to open or delete.
    prompt.answerNext(PromptAnswer::Yes);
    // The second Yes deletes the only row left, id 1, so the search list empties.
    window->mnuDel->trigger();
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_TRUE(commandsDisabled());
    EXPECT_EQ(data.records.CustomerCount(), 1);
    // The one record left in the index is id 3, which never matched the search.
    EXPECT_EQ(data.records.CustomerIndex[1].CustomerId, 3);
}

TEST_F(CustViewTest, AfterTheDetailWindowTheSelectedRowShowsTheSavedPhoneAndName)
{
    addCustomer(1, "0312345678", QStringLiteral("ｱｵｷ"));
    addCustomer(2, "0312340000", QStringLiteral("ｲﾄｳ"));
    open();
    window->txtTelSearch->setText(QStringLiteral("0312"));
    // The detail window saves a new number that no longer begins with the search text.
    window->openDetail = [this](int pos) {
        std::optional<CustomerRecord> c = data.records.ReadCustomer(pos);
        ASSERT_TRUE(c);
        c->Tel = QStringLiteral("0459999999");
        c->NameKana = QStringLiteral("ｲﾄｳﾀﾛｳ");
        ASSERT_TRUE(data.records.UpdateCustomer(pos, *c));
    };
    window->lsvCust->setCurrentIndex(window->lsvCust->model()->index(1, 0));
    const QPoint second = window->lsvCust->visualRect(window->lsvCust->model()->index(1, 1)).center();
    // The press first makes the second row current. The double click then opens the detail through
    // openDetail.
    QTest::mousePress(window->lsvCust->viewport(), Qt::LeftButton, {}, second);
    QTest::mouseDClick(window->lsvCust->viewport(), Qt::LeftButton, {}, second);
    // The row stays until the next search, with what was saved.
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("00001 0312345678 ｱｵｷ"), QStringLiteral("00002 0459999999 ｲﾄｳﾀﾛｳ")}));

    // Re_view as the frame calls it: only the selected row is brought up to date.
    CustomerRecord first = *data.records.ReadCustomer(1);
    first.NameKana = QStringLiteral("ｱｵﾔﾏ");
    ASSERT_TRUE(data.records.UpdateCustomer(1, first));
    // Row 1 is still selected, so Re_view leaves row 0's stale name in place.
    window->Re_view();
    EXPECT_EQ(rows().at(0), QStringLiteral("00001 0312345678 ｱｵｷ"));
    window->lsvCust->setCurrentIndex(window->lsvCust->model()->index(0, 0));
    // Once row 0 is current, Re_view rereads it and shows the new name.
    window->Re_view();
    EXPECT_EQ(rows().at(0), QStringLiteral("00001 0312345678 ｱｵﾔﾏ"));
}

TEST_F(CustViewTest, MainMenuOpensTheWindowOnceAndBringsItForward)
{
    addCustomer(1, "0312345678", QStringLiteral("ｱｵｷ"));
    addCustomer(2, "0312340000", QStringLiteral("ｱｲｶﾜ"));
    addCustomer(3, "0398765432", QStringLiteral("ｶﾄｳ"));
    // The program windows are registered before the frame is built. They are unregistered only
    // after the inner block has destroyed the frame.
    RegisterProgramWindows();
    {
        frmMain frame(data);
        frame.show();
        frame.RunCommand(Command::CustView);
        // Only subwindows holding a frmCustView are counted, so the window opened by Jokyo does
        // not affect the count.
        auto countSearchWindows = [&frame] {
            int n = 0;
            for (QMdiSubWindow *sub : frame.mdiArea()->subWindowList())
                n += qobject_cast<frmCustView *>(sub->widget()) ? 1 : 0;
            return n;
        };
        EXPECT_EQ(countSearchWindows(), 1);
        QMdiSubWindow *search = frame.mdiArea()->activeSubWindow();
        ASSERT_TRUE(search);
        EXPECT_EQ(search->windowTitle(), QStringLiteral("顧客検索"));
        // Another command opens a different window, which takes activation away from the search
        // window.
        frame.RunCommand(Command::Jokyo);
        EXPECT_NE(frame.mdiArea()->activeSubWindow(), search);
        // Running CustView again adds no second search window; the existing one is brought
        // forward.
        frame.RunCommand(Command::CustView);
        EXPECT_EQ(countSearchWindows(), 1);
        EXPECT_EQ(frame.mdiArea()->activeSubWindow(), search);

        // The whole window fits a small screen's frame; SORANOWA_SHOTS keeps a picture of each.
        auto *view = qobject_cast<frmCustView *>(search->widget());
        // Search text is typed before measuring, so the sizes and pictures are taken in that
        // state.
        view->txtMojiSearch->setText(QStringLiteral("ｱ"));
        const QString shots = qEnvironmentVariable("SORANOWA_SHOTS");
        for (const QSize &size : {QSize(1366, 768), QSize(1024, 768)}) {
            frame.resize(size);
            // processEvents lets the resize lay the frame out before the viewport size is read.
            QApplication::processEvents();
            const QSize room = frame.mdiArea()->viewport()->size();
            // The screen width is streamed into the failure message, so a failure shows which of
            // the two sizes broke.
            EXPECT_LE(view->minimumSizeHint().width(), room.width()) << size.width();
            EXPECT_LE(view->minimumSizeHint().height(), room.height()) << size.width();
            // Pictures are written only when SORANOWA_SHOTS names a folder, one file per screen
            // width.
            if (!shots.isEmpty())
                frame.grab().save(shots + QStringLiteral("/frmCustView_%1.png").arg(size.width()));
        }
    }
    UnregisterProgramWindows();
}

TEST_F(CustViewTest, EnterOnASelectedHitOpensItsDetail)
{
    addCustomer(1, "0312345678", QStringLiteral("ｱｵｷ"));
    addCustomer(2, "0312340000", QStringLiteral("ｲﾄｳ"));
    open();
    int opened = 0;
    window->openDetail = [&](int pos) { opened = pos; };
    window->txtTelSearch->setText(QStringLiteral("0312"));
    // The list gets focus so that the key press below reaches it.
    window->lsvCust->setFocus();
    window->lsvCust->setCurrentIndex(window->lsvCust->model()->index(1, 0));
    QTest::keyClick(window->lsvCust, Qt::Key_Return);
    // The selected second row, id 2, hands openDetail the value 2.
    EXPECT_EQ(opened, 2);
}
