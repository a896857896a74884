// Screen readers read a control by its accessible name: every input control of every window
// must carry one (its caption, or a Japanese name where it has no caption).
#include <gtest/gtest.h>

#include "app/programwindows.h"
#include "orders/ui/frmMenuIn.h"
#include "orders/ui/frmOrder.h"
#include "orders/ui/frmRegi.h"
#include "orders/ui/menuboardpanel.h"
#include "orders/orderdata.h"
#include "store/prefs.h"
#include "printing/printdocument.h"
#include "printing/ui/frmPrinterBox.h"
#include "settings/ui/frmMenuBuilding.h"
#include "settings/ui/frmMenuSiteiName.h"
#include "settings/ui/frmShop.h"
#include "backup/ui/frmBackup.h"
#include "platform/ui/widgetnaming.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

#include <functional>

namespace
{

// Controls the staff operate. Parts that Qt builds inside a control (a combo box's line edit and
// pop-up list, a spin box's line edit, a list's header, a tab bar's scroll buttons, the tool bar
// extension) are read through the control itself.
bool isInputControl(const QWidget *w)
{
    for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<const QComboBox *>(p) || qobject_cast<const QAbstractSpinBox *>(p) ||
            qobject_cast<const QTabBar *>(p))
            return false;
    if (w->objectName().startsWith(QLatin1String("qt_")) || qobject_cast<const QHeaderView *>(w))
        return false;
    return qobject_cast<const QLineEdit *>(w) || qobject_cast<const QComboBox *>(w) ||
           qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QAbstractItemView *>(w) ||
           qobject_cast<const QAbstractButton *>(w);
}

// A button's own text is its name; every other control needs an accessible name of its own (a
// combo box would otherwise be read by its current value, a field by nothing at all).
QString spokenName(QWidget *w)
{
    if (!w->accessibleName().isEmpty())
        return w->accessibleName();
    if (qobject_cast<QAbstractButton *>(w)) {
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w);
        return iface ? iface->text(QAccessible::Name).trimmed() : QString();
    }
    return {};
}

QStringList unnamedControls(QWidget *window)
{
    QStringList missing;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (isInputControl(w) && spokenName(w).isEmpty())
            missing << QStringLiteral("%1 (%2)").arg(w->objectName(),
                                                     QString::fromLatin1(w->metaObject()->className()));
    }
    return missing;
}

// What a screen reader says for `w`.
QString readName(QWidget *w)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w);
    return iface ? iface->text(QAccessible::Name) : QString();
}

QString readValue(QWidget *w)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w);
    return iface ? iface->text(QAccessible::Value) : QString();
}

// Labels that show a value beside a caption label (the caption's buddy) whose reading is not
// "caption value".
QStringList silentValueDisplays(QWidget *window)
{
    QStringList wrong;
    for (QLabel *caption : window->findChildren<QLabel *>()) {
        auto *value = qobject_cast<QLabel *>(caption->buddy());
        if (!value)
            continue;
        const QString spoken = SpokenCaption(caption->text());
        const QString shown = value->text().simplified();
        const QString expected = shown.isEmpty() ? spoken : spoken + QLatin1Char(' ') + shown;
        if (readName(value) != expected)
            wrong
                << QStringLiteral("%1 read as \"%2\", not \"%3\"").arg(value->objectName(), readName(value), expected);
    }
    return wrong;
}

// Combo boxes with a caption that a screen reader reads by anything else.
QStringList combosReadByValue(QWidget *window)
{
    QStringList wrong;
    for (QComboBox *box : window->findChildren<QComboBox *>()) {
        if (!box->accessibleName().isEmpty() && readName(box) != box->accessibleName())
            wrong << QStringLiteral("%1 read as \"%2\"").arg(box->objectName(), readName(box));
    }
    return wrong;
}

using AccessibleNames = ProgramWindowsTest;

} // namespace

TEST_F(AccessibleNames, EveryInputControlOfEveryWindowHasOne)
{
    int windows = 0;
    forEachWindow([&](const char *window, QWidget *w) {
        ++windows;
        const QStringList missing = unnamedControls(w);
        EXPECT_TRUE(missing.isEmpty()) << window << ": " << missing.join(QStringLiteral(", ")).toStdString();
    });
    EXPECT_GE(windows, 45);
}

TEST_F(AccessibleNames, ValueDisplaysAreReadWithTheirValueAndCombosByTheirCaption)
{
    forEachWindow([&](const char *window, QWidget *w) {
        const QStringList values = silentValueDisplays(w);
        EXPECT_TRUE(values.isEmpty()) << window << ": " << values.join(QStringLiteral(", ")).toStdString();
        const QStringList combos = combosReadByValue(w);
        EXPECT_TRUE(combos.isEmpty()) << window << ": " << combos.join(QStringLiteral(", ")).toStdString();
    });
}

TEST_F(AccessibleNames, AmountsAreReadAsTheyChangeAndAChoiceKeepsTheCaption)
{
    SavePref("SET", "MENU", "1");
    data.settings.MenuTable.push_back({QStringLiteral("丼"), QStringLiteral("カツ丼"), YenToCurrency(800), QString()});
    for (auto &slot : data.settings.MenuBoard)
        slot = {QStringLiteral("00000"), 0, QStringLiteral("00000")};
    data.settings.MenuBoard[1] = {QStringLiteral("カツ丼"), YenToCurrency(800), QStringLiteral("カツ丼")};
    frmOrder order(data);
    order.show();
    EXPECT_EQ(readName(order.cboStaff), QStringLiteral("受付ｽﾀｯﾌ"));
    EXPECT_EQ(readName(order.lblTotal), QStringLiteral("合計 ") + order.lblTotal->text());

    // A dish from the menu board changes every amount; each display is read with its new value.
    const QString before = order.lblTotal->text();
    ASSERT_TRUE(AddTestCustomer(data.records, QStringLiteral("0311112222"), QStringLiteral("ｻﾄｳ")) >= 0);
    order.txtTel->setText(QStringLiteral("0311112222"));
    order.cmdCheck_Click();
    order.cbo5g->setCurrentIndex(2);
    emit order.cbo5g->activated(2);
    QTest::mouseClick(order.picFrame->cmdMenu[1], Qt::LeftButton);
    ASSERT_NE(order.lblTotal->text(), before);
    EXPECT_EQ(readName(order.lblTotal), QStringLiteral("合計 ") + order.lblTotal->text());
    EXPECT_TRUE(readName(order.lblTotal).contains(QStringLiteral("¥")));
    EXPECT_EQ(readName(order.lblNum), QStringLiteral("数量 1"));
    EXPECT_EQ(readName(order.lblpreTotal), QStringLiteral("小計 ") + order.lblpreTotal->text());
    EXPECT_EQ(readName(order.lblTax), QStringLiteral("税 ") + order.lblTax->text());
    EXPECT_TRUE(readName(order.lblPoi[0]).startsWith(QStringLiteral("ﾎﾟｲﾝﾄ値引")));
    EXPECT_TRUE(readName(order.lblPoi[1]).startsWith(QStringLiteral("使用ﾎﾟｲﾝﾄ")));

    // Choosing a staff member: still read as 受付ｽﾀｯﾌ, with the member as the value.
    order.cboStaff->setCurrentIndex(order.cboStaff->findText(QStringLiteral("佐藤")));
    ASSERT_EQ(order.cboStaff->currentText(), QStringLiteral("佐藤"));
    EXPECT_EQ(readName(order.cboStaff), QStringLiteral("受付ｽﾀｯﾌ"));
    EXPECT_EQ(readValue(order.cboStaff), QStringLiteral("佐藤"));
    EXPECT_TRUE(silentValueDisplays(&order).isEmpty());
    EXPECT_TRUE(combosReadByValue(&order).isEmpty());

    // The change calculator's amounts follow the keys typed into it.
    frmRegi regi(QStringLiteral("¥1,280"));
    regi.show();
    const QString paid = readName(regi.lblIn);
    QTest::keyClicks(&regi, QStringLiteral("2000"));
    EXPECT_NE(readName(regi.lblIn), paid);
    EXPECT_TRUE(silentValueDisplays(&regi).isEmpty())
        << silentValueDisplays(&regi).join(QStringLiteral(", ")).toStdString();
}

TEST_F(AccessibleNames, FieldsAreReadByTheirCaptionsWithoutMnemonicOrColon)
{
    // Fields inside a row of their own, away from their caption.
    frmShop shop(data.settings);
    EXPECT_EQ(shop.txtZip->accessibleName(), QStringLiteral("郵便番号"));
    frmBackup backup(data.records);
    EXPECT_EQ(backup.txtFileName->accessibleName(), QStringLiteral("ﾌｧｲﾙ名"));
    EXPECT_EQ(shop.txtZip->accessibleDescription(), QStringLiteral("（ハイホンなしで入力）"));
    EXPECT_EQ(shop.txtTel[0]->accessibleName(), QStringLiteral("電話番号"));
    EXPECT_EQ(shop.txtTel[2]->accessibleName(), QStringLiteral("電話番号（3番目）"));
    EXPECT_EQ(shop.txtTax->accessibleName(), QStringLiteral("消費税"));
    // A combo box is read by its caption, not by the value it holds.
    frmOrder host(data);
    frmMenuIn line(data.settings, host, frmMenuIn::Mode::Add);
    EXPECT_EQ(line.cboNum->accessibleName(), QStringLiteral("数量"));
    EXPECT_EQ(host.txtTel->accessibleName(), QStringLiteral("注文者電話番号"));
    EXPECT_EQ(host.chkCoo->accessibleName(), QStringLiteral("ｻｰﾋﾞｽ割引"));
    PrintDocument doc;
    frmPrinterBox box(doc);
    EXPECT_EQ(box.cboPrinter->accessibleName(), QStringLiteral("プリンター"));
    EXPECT_EQ(box.txtCopy->accessibleName(), QStringLiteral("部数"));
    frmMenuBuilding building(frmMenuBuilding::Mode::Add, {});
    EXPECT_EQ(building.txtAddress->accessibleName(), QStringLiteral("マンション所在地"));
    frmMenuSiteiName place(frmMenuSiteiName::Mode::Add, {});
    EXPECT_EQ(place.txtSiteiName->accessibleName(), QStringLiteral("特定配達先"));
}
