// The order window taken with the keyboard alone, every key sent with QTest to the widget that
// holds the focus (as the keyboard does), modal dialogs included.
#include <gtest/gtest.h>

#include "orderdata.h"

#include "mock/modal.h"
#include "orders/ui/frmOrder.h"
#include "platform/ui/composition.h"
#include "printing/fakeprinters.h"
#include "store/prefs.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <iostream>

namespace
{

struct Dish {
    const char *group;
    const char *name;
    qint64 yen;
    const char *kana;
};

const Dish kMenu[] = {
    {"丼", "カツ丼", 800, "ｶﾂﾄﾞﾝ"},    {"丼", "天丼", 900, "ﾃﾝﾄﾞﾝ"},           {"丼", "カレーライス", 700, "ｶﾚｰﾗｲｽ"},
    {"麺", "ざるそば", 600, "ｻﾞﾙｿﾊﾞ"}, {"麺", "きつねうどん", 650, "ｷﾂﾈｳﾄﾞﾝ"}, {"一品", "サラダ", 150, "ｻﾗﾀﾞ"},
};

class OrderKeys : public OrderDataTest
{
  protected:
    void SetUp() override
    {
        OrderDataTest::SetUp();
        SettingTables &t = data->settings;
        t.MotiveList = BuildMotiveList();
        t.Shop.ShopTel = {"03", "1234", "5678"};
        t.Shop.TaxRate = "10";
        for (const Dish &d : kMenu)
            t.MenuTable.push_back({QString::fromUtf8(d.group), QString::fromUtf8(d.name), YenToCurrency(d.yen),
                                   QString::fromUtf8(d.kana)});
        t.StaffList = QStringList{QString(), QStringLiteral("山田")};
        t.DeliverToList = QStringList{QString()};
        t.MenuOptionList = QStringList{QString()};
        for (auto &slot : t.MenuBoard)
            slot = {QStringLiteral("00000"), 0, QStringLiteral("00000")};
        addCustomer("0312345678", QStringLiteral("ｻﾄｳ"));
    }
    void TearDown() override
    {
        w.reset();
        OrderDataTest::TearDown();
    }

    void open()
    {
        w = std::make_unique<frmOrder>(*data);
        w->resize(1100, 700);
        w->show();
        QApplication::setActiveWindow(w.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }
    template <typename T> T *get(const char *name) const
    {
        T *found = w->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QWidget *focused() const
    {
        // The offscreen platform leaves no window active after a dialog closes, where a window
        // manager gives the focus back to the window under it.
        if (!QApplication::focusWidget() && w && w->isVisible()) {
            QApplication::setActiveWindow(w.get());
            QApplication::processEvents();
        }
        QWidget *f = QApplication::focusWidget();
        EXPECT_NE(f, nullptr);
        return f;
    }
    // One key press on whatever holds the focus; every press is counted.
    void press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        ++presses;
        QTest::keyClick(focused(), key, mods);
        QApplication::processEvents();
    }
    // Typed characters, one key each (kana as a kana keyboard or the input method delivers them).
    void type(const QString &text)
    {
        for (QChar ch : text) {
            ++presses;
            if (ch.unicode() < 0x80)
                QTest::keyClick(focused(), ch.toLatin1());
            else
                QTest::sendKeyEvent(QTest::Click, focused(), Qt::Key_unknown, QString(ch), Qt::NoModifier);
            QApplication::processEvents();
        }
    }
    // Enter on the order-line dialog the next key opens: the dialog takes its preselected quantity.
    std::unique_ptr<ModalHandler> acceptLineDialogWithEnter()
    {
        return std::make_unique<ModalHandler>([this](QWidget *dlg) {
            EXPECT_EQ(dlg->objectName(), "frmMenuIn");
            // The key goes where the staff's key would: into the dialog once it has the focus
            // (it gives the quantity the focus a moment after it shows).
            const bool ready = QTest::qWaitFor(
                [dlg] {
                    QWidget *f = QApplication::focusWidget();
                    return f && f->window() == dlg && f->objectName() == "cboNum";
                },
                5000);
            if (!ready) {
                ADD_FAILURE() << "the line dialog never gave the quantity the focus";
                dlg->close();
                return;
            }
            ++presses;
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
    }
    // The known caller typed after the area code the window starts with, then Enter.
    void callKnownCaller()
    {
        ASSERT_EQ(focused(), get<QLineEdit>("txtTel"));
        type(QStringLiteral("12345678"));
        press(Qt::Key_Return);
        ASSERT_EQ(get<QLabel>("lblMsg")->text(), QStringLiteral("顧客です"));
    }
    QStringList lineNames() const
    {
        QStringList out;
        auto *l = get<QTreeWidget>("lsvMenu");
        for (int i = 0; i < l->topLevelItemCount(); ++i)
            out << l->topLevelItem(i)->text(0) + "x" + l->topLevelItem(i)->text(1);
        return out;
    }
    void sendPreedit(QWidget *field, const QString &preedit, const QString &commit = QString())
    {
        QInputMethodEvent e(preedit, {});
        if (!commit.isEmpty())
            e.setCommitString(commit);
        QApplication::sendEvent(field, &e);
        QApplication::processEvents();
    }

    int presses = 0;
    std::unique_ptr<frmOrder> w;
};

} // namespace

TEST_F(OrderKeys, KnownCallersOrderOfThreeDishesTakesAtMostThirtyKeys)
{
    QTemporaryDir pdfs;
    FakePrinters printers(pdfs.path(), {QStringLiteral("レジ")});
    SavePref("SET", "ORDER", "1");
    // A busy counter prints its notes without the printer dialog.
    SavePref("SET", "PRINT", "1");
    open();
    callKnownCaller();
    // The caller is known: the reading box has the focus.
    ASSERT_EQ(focused(), get<QLineEdit>("txtMojiSearch"));

    const std::pair<QString, QString> dishes[] = {
        {QStringLiteral("ｶﾂ"), QStringLiteral("カツ丼")},
        {QStringLiteral("ﾃ"), QStringLiteral("天丼")},
        {QStringLiteral("ｻﾞ"), QStringLiteral("ざるそば")},
    };
    for (const auto &[reading, dish] : dishes) {
        type(reading);
        ASSERT_EQ(get<QTreeWidget>("lsvPick")->currentItem()->text(0), dish);
        auto dialog = acceptLineDialogWithEnter();
        press(Qt::Key_Return);
        EXPECT_TRUE(dialog->done());
    }
    EXPECT_EQ(lineNames(),
              (QStringList{QStringLiteral("カツ丼x1"), QStringLiteral("天丼x1"), QStringLiteral("ざるそばx1")}));

    // Ctrl+Enter is two keys.
    presses += 1;
    press(Qt::Key_Return, Qt::ControlModifier);
    std::cout << "key presses for a known caller's order of three dishes: " << presses << std::endl;
    EXPECT_LE(presses, 30);

    EXPECT_EQ(prompt.count(), 0);
    ASSERT_EQ(data->records.SalesCount(), 1);
    const SalesRecord sale = data->records.ReadSale(1).value();
    EXPECT_EQ(sale.ItemName[1], QStringLiteral("カツ丼"));
    EXPECT_EQ(sale.ItemName[2], QStringLiteral("天丼"));
    EXPECT_EQ(sale.ItemName[3], QStringLiteral("ざるそば"));
    EXPECT_EQ(sale.LineCount(), 3);
    // The delivery note went to the printer.
    ASSERT_EQ(printers.jobs.size(), 1u);
    EXPECT_TRUE(QFileInfo(printers.jobs[0].file).size() > 0);
}

TEST_F(OrderKeys, ConfirmCommandHasAKeyShownInItsTooltip)
{
    open();
    auto *confirm = get<QAction>("tlbGoConfirm");
    EXPECT_EQ(confirm->text(), frmOrder::kConfirmCaption);
    EXPECT_EQ(confirm->toolTip(), QStringLiteral("注文確定 (Ctrl+Return)"));
    callKnownCaller();
    // Without lines the key does nothing.
    press(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(data->records.SalesCount(), 0);
    EXPECT_TRUE(w->isVisible());

    // The confirm button can take the focus, and Enter on it confirms.
    SavePref("SET", "MENU", "1");
    type(QStringLiteral("ｻﾗ"));
    press(Qt::Key_Return);
    ASSERT_EQ(lineNames(), QStringList{QStringLiteral("サラダx1")});
    auto *go = get<QToolButton>("cmdGo");
    go->setFocus();
    ASSERT_EQ(focused(), go);
    press(Qt::Key_Return);
    EXPECT_EQ(data->records.SalesCount(), 1);
}

TEST_F(OrderKeys, ReadingBoxTakesTypedKanaAndArrowsChooseTheHit)
{
    SavePref("SET", "MENU", "1");
    open();
    callKnownCaller();
    auto *search = get<QLineEdit>("txtMojiSearch");
    auto *pick = get<QTreeWidget>("lsvPick");

    // Hiragana and full-width katakana become half-width; ｶ has two continuations, no completion.
    type(QStringLiteral("か"));
    EXPECT_EQ(search->text(), QStringLiteral("ｶ"));
    ASSERT_EQ(pick->topLevelItemCount(), 2);
    press(Qt::Key_Backspace);
    type(QStringLiteral("カ"));
    EXPECT_EQ(search->text(), QStringLiteral("ｶ"));
    // What is not kana is refused.
    type(QStringLiteral("x1"));
    EXPECT_EQ(search->text(), QStringLiteral("ｶ"));
    // A voiced kana becomes two characters and still completes.
    press(Qt::Key_Backspace);
    type(QStringLiteral("ざ"));
    EXPECT_EQ(search->text(), QStringLiteral("ｻﾞﾙｿﾊﾞ"));

    // The arrows move the hit while the focus stays in the box; Enter takes the current hit.
    press(Qt::Key_Backspace);
    press(Qt::Key_Backspace);
    press(Qt::Key_Backspace);
    press(Qt::Key_Backspace);
    press(Qt::Key_Backspace);
    press(Qt::Key_Backspace);
    ASSERT_EQ(search->text(), QString());
    type(QStringLiteral("ｶ"));
    ASSERT_EQ(pick->currentItem()->text(0), QStringLiteral("カツ丼"));
    press(Qt::Key_Down);
    EXPECT_EQ(focused(), search);
    EXPECT_EQ(pick->currentItem()->text(0), QStringLiteral("カレーライス"));
    press(Qt::Key_Return);
    press(Qt::Key_Up);
    press(Qt::Key_Return);
    EXPECT_EQ(lineNames(), (QStringList{QStringLiteral("カレーライスx1"), QStringLiteral("カツ丼x1")}));
    // After a take the reading is selected: the next kana typed starts a new search.
    EXPECT_EQ(search->selectedText(), search->text());
    type(QStringLiteral("ｷ"));
    EXPECT_EQ(search->text(), QStringLiteral("ｷﾂﾈｳﾄﾞﾝ"));
}

TEST_F(OrderKeys, EveryGroupIsChosenByKeysAndListsAtOnceAfterACheck)
{
    SavePref("SET", "SEARCH", "1");
    SavePref("SET", "MENU", "1");
    open();
    auto *pick = get<QTreeWidget>("lsvPick");
    callKnownCaller();
    // The remembered group's items are there at once; the focus is on the groups.
    ASSERT_EQ(focused(), get<QTreeWidget>("lsvGroup"));
    ASSERT_EQ(pick->topLevelItemCount(), 3);
    EXPECT_EQ(pick->topLevelItem(0)->text(0), QStringLiteral("カツ丼"));
    press(Qt::Key_Down);
    ASSERT_EQ(pick->topLevelItemCount(), 2);
    EXPECT_EQ(pick->topLevelItem(0)->text(0), QStringLiteral("ざるそば"));
    press(Qt::Key_Down);
    ASSERT_EQ(pick->topLevelItemCount(), 1);
    EXPECT_EQ(pick->topLevelItem(0)->text(0), QStringLiteral("サラダ"));
    // Enter goes on to the items, and Enter there takes one.
    press(Qt::Key_Return);
    ASSERT_EQ(focused(), pick);
    press(Qt::Key_Return);
    EXPECT_EQ(lineNames(), QStringList{QStringLiteral("サラダx1")});

    // A second check of the same caller (lines answered with No) lists the group again at once.
    prompt.answerNext(PromptAnswer::No);
    auto *tel = get<QLineEdit>("txtTel");
    tel->setFocus();
    press(Qt::Key_Return);
    ASSERT_EQ(prompt.count(), 1);
    EXPECT_EQ(prompt.last().defaultAnswer, PromptAnswer::Cancel);
    EXPECT_EQ(pick->topLevelItemCount(), 1);
    EXPECT_EQ(lineNames(), QStringList());
}

TEST_F(OrderKeys, EnterOnAFocusedButtonPressesIt)
{
    open();
    auto *out = get<QPushButton>("cmdOut");
    out->setFocus();
    press(Qt::Key_Return);
    EXPECT_EQ(get<QLabel>("lblMsg")->text(), QStringLiteral("お持帰り"));
    // The take-out customer is loaded and the reading box takes the next keys.
    EXPECT_EQ(focused(), get<QLineEdit>("txtMojiSearch"));
    auto *fee = get<QPushButton>("cmdHai");
    fee->setFocus();
    press(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(lineNames(), QStringList{QStringLiteral("配達料x1")});
}

TEST_F(OrderKeys, SharedMnemonicsReachTheFrequentCommandAndTheOtherKeepsItsOwnKey)
{
    SavePref("SET", "MENU", "1");
    open();
    callKnownCaller();
    EXPECT_EQ(get<QPushButton>("cmdHai")->text(), QStringLiteral("配達料追加(&H)"));
    EXPECT_EQ(get<QPushButton>("cmdChange")->text(), QStringLiteral("登録内容変更(&H)"));
    // Alt+H: the delivery fee at once, one press.
    press(Qt::Key_H, Qt::AltModifier);
    EXPECT_EQ(lineNames(), QStringList{QStringLiteral("配達料x1")});
    EXPECT_EQ(prompt.count(), 0);
    // Alt+Shift+H: the customer's data are stored.
    press(Qt::Key_H, Qt::AltModifier | Qt::ShiftModifier);
    ASSERT_EQ(prompt.count(), 1);
    EXPECT_EQ(prompt.last().title, QStringLiteral("変更完了"));
    EXPECT_EQ(get<QPushButton>("cmdChange")->toolTip(), QStringLiteral("Alt+Shift+H"));

    // Alt+S: the postal lookup; Alt+Shift+S: the building lookup.
    QString opened;
    auto closeIt = [&](QWidget *dlg) {
        opened = dlg->objectName();
        dlg->close();
    };
    {
        ModalHandler postal(closeIt);
        press(Qt::Key_S, Qt::AltModifier);
        EXPECT_TRUE(postal.done());
        // Postal code and address are both filled: the lookup first asks which way.
        EXPECT_EQ(opened, "frmPostPA");
    }
    {
        ModalHandler building(closeIt);
        press(Qt::Key_S, Qt::AltModifier | Qt::ShiftModifier);
        EXPECT_TRUE(building.done());
        EXPECT_EQ(opened, "frmBuildingIn");
    }
}

TEST_F(OrderKeys, TabFollowsTheWindowFromTheCallerToTheConfirmButton)
{
    SavePref("SET", "MENU", "1");
    open();
    callKnownCaller();
    type(QStringLiteral("ｻﾗ"));
    press(Qt::Key_Return);
    get<QLineEdit>("txtTel")->setFocus();
    QStringList path;
    for (int i = 0; i < 60; ++i) {
        path << focused()->objectName();
        press(Qt::Key_Tab);
        if (focused()->objectName() == "txtTel")
            break;
    }
    // Enabled controls only; the caller-ID buttons are off without caller ID, cmdNew for a known
    // caller, cmdPoi for a caller without points. Combo boxes that can be typed into hold the focus in their edit line.
    const QStringList expected = {"txtTel",        "cmdCheck",     "cmdOut",          "txtNameKana", "txtZip",
                                  "cmdZip",        "txtShiku",     "txtBanchi",       "txtBuilding", "cmdBuilding",
                                  "cboDouki",      "txtEtc",       "cmdChange",       "cmdCust",     "cbo5g",
                                  "txtMojiSearch", "cmdMojiClear", "cmdMojiAllClear", "lsvPick",     "cmdAdd",
                                  "cmdDel",        "cmdReset",     "cmdNumChange",    "cmdMenuSet",  "lsvMenu",
                                  "chkCoo",        "txtHai",       "cmdHai",          "chkTime",     "cboStaff",
                                  "cboSitei",      "cmdGo"};
    EXPECT_EQ(path, expected);
}

TEST_F(OrderKeys, WindowKeysWaitWhileTheInputMethodComposes)
{
    CompositionGuard::Install();
    open();
    callKnownCaller();
    auto *name = get<QLineEdit>("txtNameKana");
    name->setFocus();
    name->clear();
    sendPreedit(name, QStringLiteral("すずき"));
    ASSERT_TRUE(CompositionGuard::Composing());
    EXPECT_EQ(CompositionGuard::ComposingWidget(), name);

    // F10 (the input method's half-width key), F12, Alt+H and Ctrl+Enter do nothing of the window's.
    ModalHandler search([](QWidget *dlg) { dlg->close(); });
    press(Qt::Key_F10);
    press(Qt::Key_F12);
    QTest::qWait(50);
    EXPECT_FALSE(search.done());
    press(Qt::Key_H, Qt::AltModifier);
    EXPECT_EQ(lineNames(), QStringList());

    // The composition is committed: the keys are the window's again.
    sendPreedit(name, QString(), QStringLiteral("ｽｽﾞｷ"));
    EXPECT_FALSE(CompositionGuard::Composing());
    EXPECT_EQ(name->text(), QStringLiteral("ｽｽﾞｷ"));
    press(Qt::Key_F10);
    EXPECT_TRUE(search.done());

    // Leaving the field ends a composition the input method did not close.
    QApplication::setActiveWindow(w.get());
    name->setFocus();
    sendPreedit(name, QStringLiteral("た"));
    ASSERT_TRUE(CompositionGuard::Composing());
    get<QLineEdit>("txtEtc")->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(CompositionGuard::Composing());
    press(Qt::Key_H, Qt::AltModifier);
    EXPECT_EQ(lineNames(), QStringList{QStringLiteral("配達料x1")});
}
