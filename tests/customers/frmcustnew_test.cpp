// Registering a customer by hand: the window, its checks and the record it stores.
#include "custfixture.h"

#include "customers/ui/CustomerImportTab.h"
#include "customers/ui/frmCustNew.h"
#include "mock/tabchain.h"
#include "store/cp932.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QTest>

namespace
{

using NewCustomerWindow = CustomerWindowTest;

// Sets only the phone and the name, so successive refusals differ in just these two fields.
void fill(frmCustNew &w, const QString &tel, const QString &name)
{
    w.txtTel->setText(tel);
    w.txtNameKana->setText(name);
}

} // namespace

TEST_F(NewCustomerWindow, OpensOnTheShopAreaCodeAndStoresTheFirstCustomerAsNumberOne)
{
    frmCustNew w(*data);
    showActive(w);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("顧客新規登録"));
    ASSERT_EQ(w.tabMain->count(), 2);
    EXPECT_EQ(w.tabMain->tabText(0), QStringLiteral("新規入力"));
    EXPECT_EQ(w.tabMain->tabText(1), QStringLiteral("外部データのインポート"));
    // The phone field opens on the area code with it selected, so the first typed digit replaces
    // it.
    EXPECT_EQ(w.txtTel->text(), QStringLiteral("03"));
    EXPECT_EQ(w.txtTel->selectedText(), QStringLiteral("03"));
    EXPECT_TRUE(w.optDM[0]->isChecked());
    // There are seven motive choices, and none is chosen at first.
    EXPECT_EQ(w.cboDouki->count(), 7);
    EXPECT_EQ(w.cboDouki->currentIndex(), -1);
    EXPECT_EQ(w.cmdOk->text(), QStringLiteral("新規登録(&N)"));
    EXPECT_EQ(w.cmdCancel->text(), QStringLiteral("閉じる"));
    // The pre-filled area code does not count as a change, so closing at once asks nothing.
    EXPECT_FALSE(w.IsChanged());
    // The postal-code lookup needs something to look up.
    EXPECT_FALSE(w.cmdZip->isEnabled());
    w.txtShiku->setText(QStringLiteral("新宿区"));
    EXPECT_TRUE(w.cmdZip->isEnabled());
    w.txtShiku->clear();
    w.txtZip->setText("1");
    EXPECT_TRUE(w.cmdZip->isEnabled());

    // Typing replaces the selected area code.
    QTest::keyClicks(w.txtTel, "0312345678");
    EXPECT_EQ(w.txtTel->text(), QStringLiteral("0312345678"));
    // Both the half-width blank and the trailing full-width blank are dropped: the record stores
    // ﾔﾏﾀﾞﾀﾛｳ.
    w.txtNameKana->setText(QStringLiteral("ﾔﾏﾀﾞ ﾀﾛｳ　"));
    w.txtZip->setText(QStringLiteral("160-0023"));
    w.txtShiku->setText(QStringLiteral("新宿区"));
    w.txtBanchi->setText(QStringLiteral("西新宿2-8-1"));
    w.txtBuilding->setText(QStringLiteral("ソラノ館"));
    w.cboDouki->setCurrentIndex(4);
    // setCurrentIndex does not emit activated, so the signal is emitted by hand, the way a user's
    // pick would raise it.
    emit w.cboDouki->activated(4);
    QTest::mouseClick(w.optDM[1], Qt::LeftButton);
    w.txtEtc->setText(QStringLiteral("夜のみ"));
    shoot(w, "frmCustNew");
    // Registering shows an information prompt, accepts the dialog and reports the new customer at
    // position 1.
    QTest::mouseClick(w.cmdOk, Qt::LeftButton);

    ASSERT_EQ(prompt.count(), 1);
    EXPECT_EQ(prompt.last().icon, PromptIcon::Information);
    EXPECT_EQ(prompt.last().title, QStringLiteral("登録完了"));
    EXPECT_EQ(prompt.last().text, QStringLiteral("顧客登録が完了しました。"));
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(w.RegisteredPos(), std::optional<int>(1));

    // The bytes on file, field by field.
    const QByteArray rec = storedRecord(1);
    ASSERT_EQ(rec.size(), kCustomerRecordLength);
    const char *p = rec.constData();
    EXPECT_EQ(RecordBytes::GetInt32(p + CustomerOffsets::CustomerId), 1);
    // The phone is padded with spaces to 14 bytes and the postal code, hyphen removed, to 8. Text
    // fields are CP932, laid out as Cp932Field pads them.
    EXPECT_EQ(rec.mid(CustomerOffsets::Tel, 14), QByteArray("0312345678    "));
    EXPECT_EQ(rec.mid(CustomerOffsets::NameKana, 30), Cp932Field(QStringLiteral("ﾔﾏﾀﾞﾀﾛｳ"), 30));
    EXPECT_EQ(rec.mid(CustomerOffsets::Zip, 8), QByteArray("1600023 "));
    EXPECT_EQ(rec.mid(CustomerOffsets::City, 50), Cp932Field(QStringLiteral("新宿区"), 50));
    EXPECT_EQ(rec.mid(CustomerOffsets::Banchi, 46), Cp932Field(QStringLiteral("西新宿2-8-1"), 46));
    EXPECT_EQ(rec.mid(CustomerOffsets::Building, 40), Cp932Field(QStringLiteral("ソラノ館"), 40));
    // A new customer starts with no points, no use dates and no uses. Motive holds the chosen
    // index 4 and DmFlag the second option, 1.
    EXPECT_EQ(RecordBytes::GetInt32(p + CustomerOffsets::Points), 0);
    EXPECT_EQ(RecordBytes::GetDouble(p + CustomerOffsets::FirstUseDate), 0.0);
    EXPECT_EQ(RecordBytes::GetDouble(p + CustomerOffsets::LastUseDate), 0.0);
    EXPECT_EQ(RecordBytes::GetInt16(p + CustomerOffsets::UseCount), 0);
    EXPECT_EQ(RecordBytes::GetInt16(p + CustomerOffsets::Motive), 4);
    EXPECT_DOUBLE_EQ(RecordBytes::GetDouble(p + CustomerOffsets::LastEditDate), ToOleDate(kNow));
    EXPECT_EQ(rec.mid(CustomerOffsets::Remarks, 50), Cp932Field(QStringLiteral("夜のみ"), 50));
    EXPECT_EQ(RecordBytes::GetInt16(p + CustomerOffsets::DmFlag), 1);
    // The index holds the cleaned-up keys.
    EXPECT_EQ(records().CustomerIndex[1].NameKana, QStringLiteral("ﾔﾏﾀﾞﾀﾛｳ"));
}

TEST_F(NewCustomerWindow, RefusesMissingAndDuplicateNumbersAndReusesOnlyAFreedNumberNoOrderNames)
{
    addCustomer("0311111111", QStringLiteral("ｱｵｷ"));
    addCustomer("0322222222", QStringLiteral("ｲﾄｳ"));
    // The customer with the largest number leaves: its number is given out again.
    ASSERT_TRUE(records().DeleteCustomer(2));

    frmCustNew w(*data);
    showActive(w);
    // Presses register and expects a single warning with the given title and text. The window must
    // stay open and the store must still hold one customer.
    const auto refusedWith = [&](const char *title, const char *text) {
        prompt.clear();
        QTest::mouseClick(w.cmdOk, Qt::LeftButton);
        ASSERT_EQ(prompt.count(), 1);
        EXPECT_EQ(prompt.last().icon, PromptIcon::Warning);
        EXPECT_EQ(prompt.last().title, QString::fromUtf8(title));
        EXPECT_EQ(prompt.last().text, QString::fromUtf8(text));
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(records().CustomerCount(), 1);
    };
    fill(w, "", QStringLiteral("ｳｴﾀﾞ"));
    refusedWith("電話番号が入力されていません", "電話番号を入力して下さい。");
    fill(w, "0333333333", "");
    refusedWith("ﾅﾏｴが入力されていません", "ﾅﾏｴを入力して下さい。");
    fill(w, "0311111111", QStringLiteral("ｳｴﾀﾞ"));
    refusedWith("電話番号の重複エラー", "電話番号が重複しているため、新規登録できません。");
    // Blanks are dropped on the way to the file, so they cannot hide a duplicate either.
    fill(w, " 0311111111", QStringLiteral("ｳｴﾀﾞ"));
    refusedWith("電話番号の重複エラー", "電話番号が重複しているため、新規登録できません。");
    // A refusal keeps what was typed.
    EXPECT_EQ(w.txtNameKana->text(), QStringLiteral("ｳｴﾀﾞ"));

    fill(w, "0333333333", QStringLiteral("ｳｴﾀﾞ"));
    prompt.clear();
    QTest::mouseClick(w.cmdOk, Qt::LeftButton);
    EXPECT_EQ(prompt.last().title, QStringLiteral("登録完了"));
    // The new record goes into the file's third slot but takes the freed id 2. RegisteredPos
    // reports 2, matching index entry 2.
    EXPECT_EQ(stored(3).CustomerId, 2);
    EXPECT_EQ(records().CustomerIndex[2].CustomerId, 2);
    EXPECT_EQ(w.RegisteredPos(), std::optional<int>(2));

    // A customer with an order leaves: the order still names that number, so it is not given
    // out again (the next customer would inherit the history, the board rows and the points).
    SalesRecord order;
    order.OrderDate = QStringLiteral("20240510");
    order.OrderNo = 1;
    order.CustomerId = 2;
    ASSERT_TRUE(records().AddSale(order));
    // Id 2 now appears on an order, so after this deletion the next customer gets id 3 instead,
    // written to slot 4.
    ASSERT_TRUE(records().DeleteCustomer(2));
    frmCustNew again(*data);
    showActive(again);
    fill(again, "0344444444", QStringLiteral("ｴﾝﾄﾞｳ"));
    QTest::mouseClick(again.cmdOk, Qt::LeftButton);
    EXPECT_EQ(prompt.last().title, QStringLiteral("登録完了"));
    EXPECT_EQ(stored(4).CustomerId, 3);
}

TEST_F(NewCustomerWindow, AHyphenatedNumberIsRefusedOnLeavingTheField)
{
    frmCustNew w(*data);
    showActive(w);
    w.txtTel->setFocus();
    // The field must really hold focus, or moving focus away would not run its check.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.txtTel->hasFocus(); }));
    w.txtTel->setText(QStringLiteral("0312-345678"));
    // Leaving the field raises the non-digit warning and hands focus back to it. ASSERT_GE and
    // asked.first allow for more prompts being recorded after it.
    w.txtNameKana->setFocus();
    ASSERT_GE(prompt.count(), 1);
    EXPECT_EQ(prompt.asked.first().title, QStringLiteral("数字以外が入力されました"));
    EXPECT_EQ(prompt.asked.first().text, QStringLiteral("数字以外は入力できません。"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.txtTel->hasFocus(); }));
    // An empty number passes the field and is refused only when registering.
    prompt.clear();
    // An empty number passes the field's check; it is refused only at registration.
    w.txtTel->clear();
    w.txtNameKana->setFocus();
    EXPECT_EQ(prompt.count(), 0);
}

TEST_F(NewCustomerWindow, ClosingWithChangesAsksWhetherToRegister)
{
    {
        // Nothing typed: no question. The close button serves the import tab as well, and
        // closing clears the import's progress.
        frmCustNew w(*data);
        showActive(w);
        // On the import tab the close button is still shown. Closing with nothing typed asks
        // nothing and clears the import's progress label.
        w.tabMain->setCurrentIndex(1);
        EXPECT_TRUE(w.cmdCancel->isVisible());
        w.tabImport->lblSin->setText(QStringLiteral("3/3"));
        QTest::mouseClick(w.cmdCancel, Qt::LeftButton);
        EXPECT_EQ(prompt.count(), 0);
        EXPECT_FALSE(w.isVisible());
        EXPECT_TRUE(w.tabImport->lblSin->text().isEmpty());
    }
    frmCustNew w(*data);
    showActive(w);
    fill(w, "0344444444", QStringLiteral("ｴﾉﾓﾄ"));
    // Clears the mock, queues the answer and presses close. It checks the first question only,
    // because Yes can raise a second prompt, the refusal or the completion, which the caller reads
    // from prompt.last().
    const auto closeAnswering = [&](PromptAnswer answer) {
        prompt.clear();
        prompt.answerNext(answer);
        QTest::mouseClick(w.cmdCancel, Qt::LeftButton);
        ASSERT_GE(prompt.count(), 1);
        EXPECT_EQ(prompt.asked.first().title, QStringLiteral("保存確認"));
        EXPECT_EQ(prompt.asked.first().text, QStringLiteral("顧客情報が変更されています。保存しますか？"));
        EXPECT_EQ(prompt.asked.first().buttons, PromptButtons::YesNoCancel);
    };
    closeAnswering(PromptAnswer::Cancel);
    EXPECT_TRUE(w.isVisible());
    // Yes with a refused entry keeps the window and what was typed.
    w.txtNameKana->clear();
    // With the name cleared, Yes leads to the missing-name refusal: the window stays open and
    // nothing is stored.
    closeAnswering(PromptAnswer::Yes);
    EXPECT_EQ(prompt.last().title, QStringLiteral("ﾅﾏｴが入力されていません"));
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(records().CustomerCount(), 0);
    w.txtNameKana->setText(QStringLiteral("ｴﾉﾓﾄ"));
    closeAnswering(PromptAnswer::Yes);
    EXPECT_EQ(prompt.last().title, QStringLiteral("登録完了"));
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(records().CustomerCount(), 1);

    frmCustNew again(*data);
    showActive(again);
    fill(again, "0355555555", QStringLiteral("ｵｶﾀﾞ"));
    prompt.clear();
    prompt.answerNext(PromptAnswer::No);
    // No closes without registering, and RegisteredPos stays empty.
    QTest::mouseClick(again.cmdCancel, Qt::LeftButton);
    EXPECT_FALSE(again.isVisible());
    EXPECT_EQ(records().CustomerCount(), 1);
    EXPECT_FALSE(again.RegisteredPos().has_value());
}

TEST_F(NewCustomerWindow, WhileAnImportRunsOnlyTheCloseButtonIsUsable)
{
    // Two CP932 rows separated by CRLF, each holding a phone number and a name.
    folder.write(QStringLiteral("in.csv"), ToCp932(QStringLiteral("0312345678,ﾔﾏﾀﾞ\r\n0322222222,ｲﾄｳ\r\n")));
    frmCustNew w(*data);
    showActive(w);
    CustomerImportTab *tab = w.tabImport;
    w.tabMain->setCurrentWidget(tab);
    // The queued file is what the mock hands back to the file dialog opened by cmdSan.
    prompt.fileNext(folder.file(QStringLiteral("in.csv")));
    tab->cmdSan->click();
    tab->cmdNext->click();
    // Each list item is paired with the data item in the same row, mapping both columns before the
    // import is enabled.
    for (int target = 0; target < 2; ++target) {
        tab->lsvList->setCurrentItem(tab->lsvList->topLevelItem(target));
        tab->lsvData->setCurrentItem(tab->lsvData->topLevelItem(target));
        tab->cmdSet->click();
    }
    ASSERT_TRUE(tab->cmdInport->isEnabled());

    // Looked at from inside the import, while it lets the window repaint: a number typed in the
    // other tab now would escape the import's check of numbers.
    bool seen = false, tabBarOn = true, inputOn = true, closeOn = false;
    // A zero-delay timer runs only when events are processed, which here happens inside the
    // import's click. It records the enabled states while the import is running.
    QTimer::singleShot(0, &w, [&] {
        seen = true;
        tabBarOn = w.tabMain->tabBar()->isEnabled();
        inputOn = w.tabInput->isEnabled() && w.cmdOk->isEnabled();
        closeOn = w.cmdCancel->isEnabled();
    });
    tab->cmdInport->click();
    // seen confirms the timer fired during the import rather than never.
    ASSERT_TRUE(seen);
    EXPECT_FALSE(tabBarOn);
    EXPECT_FALSE(inputOn);
    EXPECT_TRUE(closeOn);

    EXPECT_EQ(prompt.last().title, QStringLiteral("インポート結果"));
    EXPECT_EQ(records().CustomerCount(), 2);
    // Once the import is done, the tab bar and the input tab are enabled again. cmdOk is checked
    // after switching back to the input tab.
    EXPECT_TRUE(w.tabMain->tabBar()->isEnabled());
    EXPECT_TRUE(w.tabInput->isEnabled());
    w.tabMain->setCurrentWidget(w.tabInput);
    EXPECT_TRUE(w.cmdOk->isEnabled());
}

TEST_F(NewCustomerWindow, EnterInAFieldRegistersThroughTheDefaultButton)
{
    frmCustNew w(*data);
    showActive(w);
    // cmdOk is the default button, so Return in any field registers.
    EXPECT_TRUE(w.cmdOk->isDefault());
    fill(w, "0312345678", QStringLiteral("ﾔﾏﾀﾞ"));
    w.txtEtc->setFocus();
    QTest::keyClick(w.txtEtc, Qt::Key_Return);
    ASSERT_EQ(prompt.count(), 1);
    EXPECT_EQ(prompt.last().title, QStringLiteral("登録完了"));
    EXPECT_EQ(data->records.CustomerCount(), 1);
}

TEST_F(NewCustomerWindow, TabGoesThroughTheFormInTheOrderItIsRead)
{
    frmCustNew w(*data);
    w.resize(800, 520);
    showActive(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    // With the city filled, the postal lookup is enabled and so takes part in the tab chain.
    w.txtShiku->setText(QStringLiteral("新宿区")); // the postal lookup is on
    const QList<QWidget *> path = TabChain(w.txtTel);
    QStringList names;
    for (QWidget *each : path)
        names << each->objectName();
    EXPECT_TRUE(names.contains("cmdZip")) << names.join(' ').toStdString();
    EXPECT_TRUE(names.contains("txtEtc")) << names.join(' ').toStdString();
    EXPECT_TRUE(names.contains("cmdOk")) << names.join(' ').toStdString();
    // The tab bar and the close button come after the form; within the form, down and across.
    const qsizetype formEnd = names.indexOf("cmdOk");
    // indexOf gives -1 when cmdOk is missing, and 0 if it were first, so ASSERT_GT rules out both
    // before the slice is taken.
    ASSERT_GT(formEnd, 0);
    EXPECT_EQ(StepsAgainstReadingOrder(path.mid(0, formEnd + 1)), QStringList());
}
