// Customer windows typed through a Japanese input method: what lands in each field and what the
// record stores, and the detail window keeping long stored values as they are.
#include "custfixture.h"

#include "customers/ui/frmCust.h"
#include "customers/ui/frmCustNew.h"
#include "mock/inputmethod.h"
#include "store/cp932.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace
{

using CustomerInput = CustomerWindowTest;

void typeWord(QLineEdit *field, const QStringList &compositions, const QString &committed)
{
    field->setFocus();
    ComposeWord(field, compositions, committed);
}

} // namespace

TEST_F(CustomerInput, NewCustomerTypedWithTheInputMethodOnIsStoredAsTheFieldsMean)
{
    frmCustNew w(*data);
    showActive(w);
    // The area code is selected: the whole number typed in full-width replaces it.
    typeWord(w.txtTel, {QStringLiteral("０３９８７６０００１")}, QStringLiteral("０３９８７６０００１"));
    EXPECT_EQ(w.txtTel->text(), QStringLiteral("0398760001"));
    typeWord(w.txtNameKana, {QStringLiteral("た"), QStringLiteral("たなか"), QStringLiteral("田中")},
             QStringLiteral("田中"));
    EXPECT_EQ(w.txtNameKana->text(), QStringLiteral("ﾀﾅｶ"));
    typeWord(w.txtZip, {QStringLiteral("１５４０００１")}, QStringLiteral("１５４０００１"));
    EXPECT_EQ(w.txtZip->text(), QStringLiteral("1540001"));
    // The field holds 8 bytes: the 8th goes in, a 9th does not.
    QTest::keyClicks(w.txtZip, QStringLiteral("23"));
    EXPECT_EQ(w.txtZip->text(), QStringLiteral("15400012"));
    QTest::keyClick(w.txtZip, Qt::Key_Backspace);
    typeWord(w.txtShiku, {QStringLiteral("せたがやく"), QStringLiteral("世田谷区")}, QStringLiteral("世田谷区"));
    typeWord(w.txtBanchi, {QStringLiteral("１ー２ー３")}, QStringLiteral("１－２－３"));
    EXPECT_EQ(w.txtBanchi->text(), QStringLiteral("1-2-3"));
    EXPECT_EQ(prompt.count(), 0);

    // A character the file cannot hold is refused where it is typed, with its name.
    typeWord(w.txtBuilding, {QStringLiteral("ほっけ")}, QStringLiteral("𩸽"));
    ASSERT_EQ(prompt.count(), 1);
    EXPECT_EQ(prompt.last().title, QStringLiteral("入力できない文字"));
    EXPECT_EQ(prompt.last().text, QStringLiteral("「𩸽」はこの欄に入力できません。"));
    EXPECT_TRUE(w.txtBuilding->text().isEmpty());
    EXPECT_TRUE(w.txtBuilding->hasFocus());
    typeWord(w.txtBuilding, {QStringLiteral("そらのかん")}, QStringLiteral("ソラノ館"));

    prompt.clear();
    QTest::mouseClick(w.cmdOk, Qt::LeftButton);
    ASSERT_EQ(prompt.count(), 1);
    EXPECT_EQ(prompt.last().title, QStringLiteral("登録完了"));
    const QByteArray rec = storedRecord(1);
    EXPECT_EQ(rec.mid(CustomerOffsets::Tel, 14), QByteArray("0398760001    "));
    EXPECT_EQ(rec.mid(CustomerOffsets::NameKana, 30), QByteArray("\xC0\xC5\xB6") + QByteArray(27, ' '));
    EXPECT_EQ(rec.mid(CustomerOffsets::Zip, 8), QByteArray("1540001 "));
    EXPECT_EQ(rec.mid(CustomerOffsets::City, 50), Cp932Field(QStringLiteral("世田谷区"), 50));
    EXPECT_EQ(rec.mid(CustomerOffsets::Banchi, 46), Cp932Field(QStringLiteral("1-2-3"), 46));
    EXPECT_EQ(rec.mid(CustomerOffsets::Building, 40), Cp932Field(QStringLiteral("ソラノ館"), 40));
}

TEST_F(CustomerInput, DetailWindowShowsLongStoredValuesWholeAndWritesOnlyWhatWasChanged)
{
    // Imported with values longer than the window lets anyone type.
    const QString banchi = QStringLiteral("ﾆｼｼﾝｼﾞｭｸ2ﾁｮｳﾒ8ﾊﾞﾝ1ｺﾞｳ ﾐﾅﾐ305");
    const QString building = QStringLiteral("ｿﾗﾉﾜﾀﾜｰﾚｼﾞﾃﾞﾝｽﾆｼｼﾝｼﾞｭｸ ﾐﾅﾐﾄ");
    ASSERT_EQ(banchi.size(), 28);
    ASSERT_EQ(building.size(), 27);
    CustomerRecord c;
    c.CustomerId = 1;
    c.Tel = QStringLiteral("0312345678");
    c.NameKana = QStringLiteral("ﾆｼﾀﾞ");
    c.City = QStringLiteral("新宿区");
    c.Banchi = banchi;
    c.Building = building;
    c.Remarks = QStringLiteral("裏口から。インターホンは押さずに電話を下さい。犬有"); // 50 bytes, the whole field
    c.Motive = 2;
    c.LastEditDate = ToOleDate(QDateTime(QDate(2024, 1, 15), QTime(9, 5)));
    ASSERT_TRUE(records().AddCustomer(c));
    const QByteArray before = storedRecord(1);

    {
        frmCust w(*data, 1);
        showActive(w);
        EXPECT_EQ(w.txtBanchi->text(), banchi);
        EXPECT_EQ(w.txtBuilding->text(), building);
        EXPECT_EQ(w.txtEtc->text(), c.Remarks);
        EXPECT_FALSE(w.cmdOk[1]->isEnabled());
        // The remarks fill their field: one more character does not go in.
        w.txtEtc->setFocus();
        w.txtEtc->end(false);
        QTest::keyClicks(w.txtEtc, QStringLiteral("X"));
        EXPECT_EQ(w.txtEtc->text(), c.Remarks);
        EXPECT_FALSE(w.cmdOk[1]->isEnabled());
        QTest::mouseClick(w.cmdOk[0], Qt::LeftButton);
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(prompt.count(), 0);
    }
    EXPECT_EQ(storedRecord(1), before);

    // Changing the remarks writes the remarks (and the edit stamp); the long address stays.
    frmCust w(*data, 1);
    showActive(w);
    w.txtEtc->setFocus();
    w.txtEtc->selectAll();
    QTest::keyClicks(w.txtEtc, QStringLiteral("yoru"));
    EXPECT_TRUE(w.cmdOk[1]->isEnabled());
    QTest::mouseClick(w.cmdOk[0], Qt::LeftButton);
    const QByteArray after = storedRecord(1);
    EXPECT_EQ(after.mid(CustomerOffsets::Remarks, 50), Cp932Field(QStringLiteral("yoru"), 50));
    EXPECT_EQ(after.mid(CustomerOffsets::Banchi, 46), before.mid(CustomerOffsets::Banchi, 46));
    EXPECT_EQ(after.mid(CustomerOffsets::Building, 40), before.mid(CustomerOffsets::Building, 40));
    EXPECT_EQ(after.left(CustomerOffsets::LastEditDate), before.left(CustomerOffsets::LastEditDate));
    EXPECT_DOUBLE_EQ(stored(1).LastEditDate, ToOleDate(kNow));
}
