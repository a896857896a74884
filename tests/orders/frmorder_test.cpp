// The order window driven offscreen by objectName through whole telephone orders; boxes
// answered by the test prompt, stored records read back through a fresh store on the folder.
#include <gtest/gtest.h>

#include "mock/onedishsale.h"
#include "mock/waitfor.h"
#include "orderdata.h"

#include "app/commands.h"
#include "app/frmMain.h"
#include "customers/ui/frmCust.h"
#include "customers/zipdb.h"
#include "directmail/ui/frmDM.h"
#include "board/ui/frmJokyo.h"
#include "mock/modal.h"
#include "mock/testfolder.h"
#include "mock/testprompt.h"
#include "orders/kanasearch.h"
#include "orders/ui/callercardpanel.h"
#include "orders/ui/frmOrder.h"
#include "orders/ui/menuboardpanel.h"
#include "platform/clock.h"
#include "sales/ui/frmSalesView.h"
#include "store/appdata.h"
#include "store/oledate.h"
#include "store/prefs.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <memory>

namespace
{

// Titles and texts of the window's boxes, compared exactly against each recorded prompt.
const QString kNotNumeric = QStringLiteral("数字以外は入力できません。");
const QString kNotNumericTitle = QStringLiteral("数字以外が入力されました");
const QString kLimitTitle = QStringLiteral("注文商品の上限に達しています");
const QString kLimitText = QStringLiteral("20品目以上は登録できません。");
const QString kPendingTitle = QStringLiteral("注文未確定商品の確認");
const QString kPendingText = QStringLiteral("注文が確定していない入力が存在します。注文登録しますか？");

// Each test gets a fresh folder, its own prompt service and an AppData whose record files are
// opened and indexed, with shop, menu and list settings filled in. The clock is pinned, so order
// times, requested times and point expiry come out fixed. The window is built only by open(), so a
// test can change preferences and records before it.
class OrderWindow : public ::testing::Test
{
  protected:
    // 18:45 on 2026-05-10: the base for the requested times, for point expiry and for order dates
    // such as 20260510.
    static inline const QDateTime kNow{QDate(2026, 5, 10), QTime(18, 45)};

    void SetUp() override
    {
        // Pinned first; TearDown unpins only after the window and the data are gone.
        Clock::Pin(kNow);
        data = std::make_unique<AppData>(folder.path());
        // The record files must be open before the indexes are built.
        ASSERT_TRUE(data->records.OpenRecordFiles());
        ASSERT_TRUE(data->records.BuildIndexes());
        SettingTables &t = data->settings;
        t.MotiveList = BuildMotiveList();
        ShopSettings &s = t.Shop;
        s.ShopName = QStringLiteral("空野屋");
        s.ShopTel = {"03", "1234", "5678"};
        // 8 % tax: lines worth ¥1,950 give ¥156 of tax.
        s.TaxRate = "8";
        // Points are on: one point per ¥100 spent, spent in steps of 100 points worth ¥100, and
        // lost six months after the last use.
        s.PointService = "1";
        s.PointYenUnit = "100";
        s.PointsPerUnit = "1";
        s.PointStep = "100";
        s.PointStepYen = "100";
        s.PointValidMonths = "6";
        // Adds a menu row: group, name, price as currency, kana reading.
        const auto menu = [&](const char *group, const QString &name, qint64 yen, const QString &kana) {
            t.MenuTable.push_back({QString::fromUtf8(group), name, YenToCurrency(yen), kana});
        };
        menu("丼", QStringLiteral("カツ丼"), 800, QStringLiteral("ｶﾂﾄﾞﾝ"));
        menu("丼", QStringLiteral("カレーライス"), 700, QStringLiteral("ｶﾚｰﾗｲｽ"));
        menu("麺", QStringLiteral("ざるそば"), 600, QStringLiteral("ｻﾞﾙｿﾊﾞ"));
        menu("麺", QStringLiteral("サラダ"), 150, QStringLiteral("ｻﾗﾀﾞ"));
        // 21 side dishes, 小鉢01 to 小鉢21, all in group 一品 with one reading; twenty fill an order to
        // its limit and the 21st is a fresh candidate to refuse.
        for (int i = 1; i <= 21; ++i)
            menu("一品", QStringLiteral("小鉢%1").arg(i, 2, 10, QLatin1Char('0')), 100, QStringLiteral("ｺﾊﾞﾁ"));
        // Lists open with an empty entry; the staff box shows only the two names.
        t.StaffList = QStringList{QString(), QStringLiteral("山田"), QStringLiteral("佐藤")};
        t.DeliverToList = QStringList{QString(), QStringLiteral("会社")};
        t.MenuOptionList = QStringList{QString(), QStringLiteral("大盛")};
        // Every board slot is first set to 00000, which shows no button (cmdMenu3 stays hidden);
        // only slots 1 and 2 hold items.
        for (auto &slot : t.MenuBoard)
            slot = {QStringLiteral("00000"), 0, QStringLiteral("00000")};
        t.MenuBoard[1] = {QStringLiteral("カツ丼"), YenToCurrency(800), QStringLiteral("カツ丼")};
        t.MenuBoard[2] = {QStringLiteral("ざるそば"), YenToCurrency(600), QStringLiteral("ざる")};
    }
    void TearDown() override
    {
        // The window is built over *data, so it is destroyed first.
        w.reset();
        data.reset();
        Clock::Unpin();
    }

    void open()
    {
        // Each call replaces w, destroying the previous window.
        w = std::make_unique<frmOrder>(*data);
        w->resize(1100, 680);
        w->show();
        QApplication::setActiveWindow(w.get());
        // Offscreen, activation has to be asked for; the focus checks on txtTel rely on it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }

    template <typename T> T *get(const char *name)
    {
        T *found = w->findChild<T *>(QString::fromLatin1(name));
        // EXPECT rather than ASSERT, so the failure names the missing object and the caller
        // receives null.
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QLineEdit *edit(const char *name) { return get<QLineEdit>(name); }
    QPushButton *button(const char *name) { return get<QPushButton>(name); }
    QComboBox *combo(const char *name) { return get<QComboBox>(name); }
    QLabel *label(const char *name) { return get<QLabel>(name); }
    QTreeWidget *list(const char *name) { return get<QTreeWidget>(name); }

    // A delay that keeps two clicks from reading as one double-click.
    static int apart() { return QApplication::doubleClickInterval() + 10; }
    // Clicks as the mouse does: nothing happens on a disabled button.
    void click(QAbstractButton *b)
    {
        ASSERT_NE(b, nullptr);
        // The click is delayed by more than the double-click interval, so back-to-back clicks on
        // one button each count as a single click.
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(), apart());
        QApplication::processEvents();
    }
    // Key presses carrying each character (kana included), as an input method delivers them.
    static void keys(QWidget *target, const QString &text)
    {
        // ASCII goes through keyClick as a key; every other character, kana included, is sent as
        // an unknown key carrying its text.
        for (QChar ch : text) {
            if (ch.unicode() < 0x80)
                QTest::keyClick(target, ch.toLatin1());
            else
                QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        }
    }
    // Types into a field, replacing its text.
    // A closed modal dialog does not give the activation back on the offscreen platform.
    void activate()
    {
        if (QApplication::activeWindow() != w.get())
            QApplication::setActiveWindow(w.get());
        QApplication::processEvents();
    }
    void type(QLineEdit *e, const QString &text)
    {
        activate();
        e->setFocus();
        QApplication::processEvents();
        // Selecting everything first makes the typed text replace the old; an empty text is typed
        // as one Backspace on that selection.
        e->selectAll();
        if (text.isEmpty())
            QTest::keyClick(e, Qt::Key_Backspace);
        else
            keys(e, text);
    }
    void typeCombo(QComboBox *c, const QString &text)
    {
        activate();
        c->setFocus();
        QApplication::processEvents();
        c->lineEdit()->selectAll();
        if (text.isEmpty())
            QTest::keyClick(c->lineEdit(), Qt::Key_Backspace);
        else
            keys(c->lineEdit(), text);
    }
    // Moves the focus away from whatever field holds it, as Tab does.
    void leaveField()
    {
        QWidget *f = QApplication::focusWidget();
        ASSERT_NE(f, nullptr);
        // Tab leaves the field, which is when the window checks what was typed there.
        QTest::keyClick(f, Qt::Key_Tab);
        QApplication::processEvents();
    }
    // The customer check on a number typed into txtTel.
    void callFrom(const QString &tel)
    {
        type(edit("txtTel"), tel);
        click(button("cmdCheck"));
    }
    void chooseSearchMode(int mode)
    {
        QComboBox *c = combo("cbo5g");
        // setCurrentIndex does not emit activated, the signal the window reacts to, so it is
        // emitted by hand.
        c->setCurrentIndex(mode);
        emit c->activated(mode);
        QApplication::processEvents();
    }
    // Takes the candidate with this text: Enter on it, as the clerk's keyboard does.
    void pick(const QString &text)
    {
        QTreeWidget *l = list("lsvPick");
        const auto found = l->findItems(text, Qt::MatchExactly, 0);
        // Exactly one row with that text, or the test stops.
        ASSERT_EQ(found.size(), 1) << text.toStdString();
        l->setCurrentItem(found.first());
        activate();
        l->setFocus();
        // Enter takes the candidate: with quick add (SET/MENU 1) it adds a line of quantity 1 at
        // once, otherwise it opens the line dialog.
        QTest::keyClick(l, Qt::Key_Return);
        QApplication::processEvents();
    }
    void pickGroup(const QString &group)
    {
        QTreeWidget *g = list("lsvGroup");
        const auto found = g->findItems(group, Qt::MatchExactly, 0);
        ASSERT_EQ(found.size(), 1);
        g->scrollToItem(found.first());
        // The window reacts to a click on the row, so the row is scrolled into view and its centre
        // clicked in the viewport.
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualItemRect(found.first()).center(), apart());
        QApplication::processEvents();
    }
    QStringList lineTexts()
    {
        QStringList out;
        QTreeWidget *l = list("lsvMenu");
        for (int i = 0; i < l->topLevelItemCount(); ++i)
            out << l->topLevelItem(i)->text(0) + "|" + l->topLevelItem(i)->text(1) + "|" + l->topLevelItem(i)->text(2);
        return out;
    }
    int lineCount() { return list("lsvMenu")->topLevelItemCount(); }

    // A customer on file; returns its index position.
    int addCustomer(const QString &tel, const QString &name, qint32 points = 0, double lastUse = 0, qint16 useCount = 0)
    {
        // The building and the note are fixed; the rest of the record comes from AddTestCustomer,
        // as the known-customer test shows.
        return AddTestCustomer(data->records, tel, name, points, lastUse, useCount, QStringLiteral("空野ビル"),
                               QStringLiteral("裏口"));
    }

    // The main window at the size of a small laptop screen.
    static void showFrame(frmMain &frame)
    {
        frame.resize(1280, 800);
        frame.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    }

    // A known caller whose order already holds 20 lines.
    void orderWithTwentyLines()
    {
        addCustomer("0311112222", QStringLiteral("ｻﾄｳ"));
        open();
        callFrom("0311112222");
        QStringList twenty;
        for (int i = 1; i <= 20; ++i)
            twenty << QStringLiteral("小鉢%1").arg(i, 2, 10, QLatin1Char('0'));
        // Twenty different dishes, so no merge happens and the order reaches the limit without a
        // box.
        quickAddFromGroup(QStringLiteral("一品"), twenty);
    }

    // Every line through the group panel with quick add on.
    void quickAddFromGroup(const QString &group, const QStringList &names)
    {
        // SET/MENU 1 is quick add; mode 1 is the group search.
        SavePref("SET", "MENU", "1");
        chooseSearchMode(1);
        pickGroup(group);
        for (const QString &n : names)
            pick(n);
    }

    TestDataFolder folder;
    TestPrompt prompt;
    std::unique_ptr<AppData> data;
    std::unique_ptr<frmOrder> w;
};

} // namespace

TEST_F(OrderWindow, OpensWithTheAreaCodeAndOnlyThePhoneSectionOn)
{
    // SET/HAITATSU holds the last delivery fee and pre-fills txtHai.
    SavePref("SET", "HAITATSU", "300");
    open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("注文受付"));
    EXPECT_EQ(w->objectName(), QStringLiteral("frmOrder"));
    EXPECT_EQ(get<QGroupBox>("fraTel")->title(), QStringLiteral("１．注文者電話番号"));
    EXPECT_EQ(get<QGroupBox>("fraCust")->title(), QStringLiteral("２．注文者データ"));
    EXPECT_EQ(get<QGroupBox>("fraMenu")->title(), QStringLiteral("３．注文メニュー"));
    // The number field opens holding the area code 03, with the cursor after it, ready for the
    // rest.
    EXPECT_EQ(edit("txtTel")->text(), "03");
    EXPECT_EQ(edit("txtTel")->cursorPosition(), 2);
    EXPECT_TRUE(edit("txtTel")->hasFocus());
    // Opening sets SET/SEARCH to 0, the kana search, when it was unset.
    EXPECT_EQ(GetPref("SET", "SEARCH"), "0");
    EXPECT_EQ(edit("txtHai")->text(), "300");

    QStringList fun;
    for (int i = 0; i < combo("cboFun")->count(); ++i)
        fun << combo("cboFun")->itemText(i);
    EXPECT_EQ(fun, (QStringList{"30 分後", "40 分後", "45 分後", "50 分後", "60 分後", "90 分後", "120 分後"}));
    QStringList modes;
    for (int i = 0; i < combo("cbo5g")->count(); ++i)
        modes << combo("cbo5g")->itemText(i);
    EXPECT_EQ(modes, (QStringList{"50音検索", "ｸﾞﾙｰﾌﾟ検索", "ボード検索"}));
    EXPECT_EQ(combo("cboCoo")->count(), 12);
    EXPECT_EQ(combo("cboCoo")->itemText(0), "-50");
    EXPECT_EQ(combo("cboDouki")->count(), 7);
    // The motive box opens with nothing chosen.
    EXPECT_EQ(combo("cboDouki")->currentIndex(), -1);
    EXPECT_EQ(combo("cboSitei")->currentText(), QStringLiteral("（なし）"));
    EXPECT_EQ(combo("cboSitei")->count(), 2);

    EXPECT_FALSE(get<QGroupBox>("fraCust")->isEnabled());
    EXPECT_FALSE(get<QGroupBox>("fraMenu")->isEnabled());
    EXPECT_FALSE(get<QGroupBox>("fraPrice")->isEnabled());
    // Before a number is checked only the check and the take-out are live.
    for (const char *off : {"cmdNew", "cmdChange", "cmdCust", "cmdZip", "cmdCTI", "cmdTel", "cmdRireki", "cmdMenuSet"})
        EXPECT_FALSE(button(off)->isEnabled()) << off;
    EXPECT_FALSE(get<QAction>("tlbGoConfirm")->isEnabled());
    EXPECT_TRUE(button("cmdCheck")->isEnabled());
    EXPECT_TRUE(button("cmdOut")->isEnabled());
    EXPECT_EQ(label("lblMsg")->text(), "");
    EXPECT_EQ(label("lblNum")->text(), "0");
    for (const char *amount : {"lblpreTotal", "lblTax", "lblTotal"})
        EXPECT_EQ(label(amount)->text(), QStringLiteral("¥0")) << amount;

    // Emptying the number disables the check.
    type(edit("txtTel"), "");
    EXPECT_FALSE(button("cmdCheck")->isEnabled());
}

TEST_F(OrderWindow, CaptionLabelsAreBuddiesOfTheirFields)
{
    open();
    const std::pair<const char *, const char *> captions[] = {
        {"ﾅﾏｴ：", "txtNameKana"},
        {"郵便番号：", "txtZip"},
        {"市区町村：", "txtShiku"},
        {"番地：", "txtBanchi"},
        {"ﾏﾝｼｮﾝ名：", "txtBuilding"},
        {"利用動機：", "cboDouki"},
        {"備考：", "txtEtc"},
        {"数量：", "lblNum"},
        {"小計：", "lblpreTotal"},
        {"税：", "lblTax"},
        {"合計：", "lblTotal"},
        {"ﾎﾟｲﾝﾄ使用：", "cmdPoi"},
        {"ｻｰﾋﾞｽ割引：", "chkCoo"},
        {"配達料：", "txtHai"},
        {"時間指定：", "chkTime"},
        {"受付ｽﾀｯﾌ：", "cboStaff"},
        {"配達先指定：", "cboSitei"},
        {"メニューグループ：", "lsvGroup"},
        {"（ハイホンなしで入力）", "txtTel"},
    };
    // Labels are matched by their exact text; if two match, the last one found is used.
    const QList<QLabel *> labels = w->findChildren<QLabel *>();
    for (const auto &[text, field] : captions) {
        QLabel *found = nullptr;
        for (QLabel *l : labels) {
            if (l->text() == QString::fromUtf8(text))
                found = l;
        }
        ASSERT_NE(found, nullptr) << text;
        ASSERT_NE(found->buddy(), nullptr) << text;
        // The caption's buddy is the field it names, so the caption and the field go together.
        EXPECT_EQ(found->buddy()->objectName(), QString::fromLatin1(field)) << text;
    }
    EXPECT_EQ(button("cmdTel")->toolTip(), QStringLiteral("着信電話番号の保存"));
}

TEST_F(OrderWindow, PostalLookupButtonFollowsTheTwoFieldsAndFillsThem)
{
    // A one-entry postal table is written to the folder before opening, so the window's lookup can
    // find 1000001.
    folder.write(QStringLiteral("ZipDB.IDX"),
                 BuildZipDbBytes({{1000001, false, QStringLiteral("東京都千代田区千代田"), {}}}));
    open();
    type(edit("txtTel"), QStringLiteral("0399998888"));
    click(button("cmdCheck"));
    EXPECT_FALSE(button("cmdZip")->isEnabled());
    // The hyphenated form is enough to enable the lookup; after the lookup the field holds the
    // seven digits.
    type(edit("txtZip"), QStringLiteral("100-0001"));
    ASSERT_TRUE(button("cmdZip")->isEnabled());
    // The handler presses OK in the postal dialog frmPost when it opens.
    ModalHandler post([](QWidget *w) {
        EXPECT_EQ(w->objectName(), QStringLiteral("frmPost"));
        QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("cmdOK")), Qt::LeftButton);
    });
    click(button("cmdZip"));
    WAIT_UNTIL(post.done());
    EXPECT_EQ(edit("txtZip")->text(), QStringLiteral("1000001"));
    EXPECT_EQ(edit("txtShiku")->text(), QStringLiteral("東京都千代田区千代田"));
    type(edit("txtZip"), QString());
    // Either the postal code or the address is enough to keep the lookup on; with both empty it
    // goes off.
    EXPECT_TRUE(button("cmdZip")->isEnabled()) << "the address alone is enough";
    type(edit("txtShiku"), QString());
    EXPECT_FALSE(button("cmdZip")->isEnabled());
}

TEST_F(OrderWindow, PhoneNumbersOtherThanDigitsAreRefusedAndEmptied)
{
    open();
    // A hyphen, letters and full-width characters are each refused: one warning box, the field
    // emptied, the customer section still off.
    for (const QString &bad : {QStringLiteral("03-1234-5678"), QStringLiteral("03abc"), QStringLiteral("０３ー")}) {
        prompt.clear();
        callFrom(bad);
        ASSERT_EQ(prompt.count(), 1) << bad.toStdString();
        EXPECT_EQ(prompt.last().title, kNotNumericTitle);
        EXPECT_EQ(prompt.last().text, kNotNumeric);
        EXPECT_EQ(prompt.last().icon, PromptIcon::Warning);
        EXPECT_EQ(edit("txtTel")->text(), "");
        EXPECT_FALSE(get<QGroupBox>("fraCust")->isEnabled());
    }
    // Leaving the field with a hyphen is refused the same way.
    prompt.clear();
    type(edit("txtTel"), "090-1");
    leaveField();
    ASSERT_EQ(prompt.count(), 1);
    EXPECT_EQ(prompt.last().text, kNotNumeric);
    EXPECT_EQ(edit("txtTel")->text(), "");

    // The record holds 14 characters; a 15th digit cannot be typed, so no number is cut on file.
    type(edit("txtTel"), "012345678901234");
    EXPECT_EQ(edit("txtTel")->text(), "01234567890123");
}

TEST_F(OrderWindow, KnownCustomerIsLoadedWithLapsedPointsExpired)
{
    // Last use on 2025-10-01 against kNow of 2026-05-10.
    const double longAgo = ToOleDate(QDateTime(QDate(2025, 10, 1), QTime(12, 0)));
    addCustomer("0312345678", QStringLiteral("ﾔﾏﾀﾞ"), 500, longAgo, 4);
    open();
    callFrom("0312345678");
    EXPECT_EQ(prompt.count(), 0);
    EXPECT_FALSE(w->IsNewCustomer());
    EXPECT_EQ(label("lblMsg")->text(), QStringLiteral("顧客です"));
    // The message colour marks the kind of caller: this blue for a known customer, pink for a new
    // one, yellow for a take-out.
    EXPECT_EQ(label("lblMsg")->palette().color(QPalette::Window), QColor(192, 192, 255));
    EXPECT_EQ(edit("txtNameKana")->text(), QStringLiteral("ﾔﾏﾀﾞ"));
    EXPECT_EQ(edit("txtZip")->text(), "1600023");
    EXPECT_EQ(edit("txtShiku")->text(), QStringLiteral("新宿区"));
    EXPECT_EQ(edit("txtBanchi")->text(), QStringLiteral("西新宿2-8-1"));
    EXPECT_EQ(edit("txtBuilding")->text(), QStringLiteral("空野ビル"));
    EXPECT_EQ(edit("txtEtc")->text(), QStringLiteral("裏口"));
    EXPECT_EQ(combo("cboDouki")->currentIndex(), 3);
    // Last order seven months ago with six months of validity: the points are gone.
    EXPECT_EQ(w->Customer().Record.Points, 0);
    EXPECT_TRUE(get<QGroupBox>("fraMenu")->isEnabled());
    EXPECT_TRUE(get<QGroupBox>("fraPrice")->isEnabled());
    EXPECT_FALSE(button("cmdNew")->isEnabled());
    EXPECT_TRUE(button("cmdChange")->isEnabled());
    // No points after expiry and no lines: the point button is off.
    EXPECT_FALSE(button("cmdPoi")->isEnabled());
    EXPECT_FALSE(get<QAction>("tlbGoConfirm")->isEnabled());
}

TEST_F(OrderWindow, GroupPanelListsGroupsAndQuickAddMergesRepeats)
{
    addCustomer("0311112222", QStringLiteral("ｻﾄｳ"));
    open();
    callFrom("0311112222");
    chooseSearchMode(1);
    // Choosing a search mode saves it to SET/SEARCH.
    EXPECT_EQ(GetPref("SET", "SEARCH"), "1");
    EXPECT_EQ(get<QStackedWidget>("stkPanels")->currentWidget()->objectName(), "picGroup");
    QTreeWidget *groups = list("lsvGroup");
    // The groups in the order they first appear in MenuTable: 丼, 麺, 一品.
    ASSERT_EQ(groups->topLevelItemCount(), 3);
    EXPECT_EQ(groups->topLevelItem(0)->text(0), QStringLiteral("丼"));
    EXPECT_EQ(groups->topLevelItem(2)->text(0), QStringLiteral("一品"));

    pickGroup(QStringLiteral("麺"));
    QTreeWidget *pickList = list("lsvPick");
    ASSERT_EQ(pickList->topLevelItemCount(), 2);
    EXPECT_EQ(pickList->topLevelItem(0)->text(0), QStringLiteral("ざるそば"));
    EXPECT_EQ(pickList->topLevelItem(0)->text(1), QStringLiteral("ｻﾞﾙｿﾊﾞ"));
    EXPECT_EQ(pickList->topLevelItem(0)->text(2), QStringLiteral("¥600"));
    EXPECT_TRUE(button("cmdAdd")->isEnabled());

    SavePref("SET", "MENU", "1");
    pick(QStringLiteral("ざるそば"));
    pick(QStringLiteral("ざるそば"));
    pick(QStringLiteral("ざるそば"));
    pick(QStringLiteral("サラダ"));
    // Three picks of ざるそば merge into one line of 3; subtotal 3 × 600 + 150 = 1,950, tax 156, total
    // 2,106.
    EXPECT_EQ(lineTexts(), (QStringList{QStringLiteral("ざるそば|3|¥600"), QStringLiteral("サラダ|1|¥150")}));
    EXPECT_EQ(label("lblNum")->text(), "4");
    EXPECT_EQ(label("lblpreTotal")->text(), QStringLiteral("¥1,950"));
    EXPECT_EQ(label("lblTax")->text(), QStringLiteral("¥156"));
    EXPECT_EQ(label("lblTotal")->text(), QStringLiteral("¥2,106"));
    for (const char *on : {"cmdDel", "cmdReset", "cmdNumChange"})
        EXPECT_TRUE(button(on)->isEnabled()) << on;
    EXPECT_TRUE(get<QAction>("tlbGoConfirm")->isEnabled());

    // Header clicks sort the lines: quantity as a number, again reverses.
    QTreeWidget *lines = list("lsvMenu");
    // The header click is emitted directly; quantities sort as numbers, 1 before 3, and a second
    // click reverses the order.
    emit lines->header()->sectionClicked(1);
    EXPECT_EQ(lines->topLevelItem(0)->text(0), QStringLiteral("サラダ"));
    emit lines->header()->sectionClicked(1);
    EXPECT_EQ(lines->topLevelItem(0)->text(0), QStringLiteral("ざるそば"));

    // The group position is remembered across refreshes; the open group shows the open icon.
    w->Re_view();
    EXPECT_EQ(groups->currentItem()->text(0), QStringLiteral("麺"));

    // Delete the selected line, then reset the rest: the line buttons go off with the last line.
    lines->setCurrentItem(lines->topLevelItem(0));
    lines->topLevelItem(0)->setSelected(true);
    // Delete removes only the selected line; Reset then removes all that remain.
    click(button("cmdDel"));
    EXPECT_EQ(lineCount(), 1);
    click(button("cmdReset"));
    EXPECT_EQ(lineCount(), 0);
    EXPECT_EQ(label("lblTotal")->text(), QStringLiteral("¥0"));
    for (const char *off : {"cmdDel", "cmdReset", "cmdNumChange"})
        EXPECT_FALSE(button(off)->isEnabled()) << off;
    EXPECT_FALSE(get<QAction>("tlbGoConfirm")->isEnabled());
}

TEST_F(OrderWindow, DeliveryFeeIsAnOwnLineEachTimeAndRemembered)
{
    addCustomer("0311112222", QStringLiteral("ｻﾄｳ"));
    open();
    callFrom("0311112222");
    // An empty fee is refused by cmdHai with a box, the focus put back in txtHai and no line
    // added.
    type(edit("txtHai"), "");
    click(button("cmdHai"));
    ASSERT_EQ(prompt.count(), 1);
    EXPECT_EQ(prompt.last().title, QStringLiteral("配達料が未入力"));
    EXPECT_EQ(prompt.last().text, QStringLiteral("配達料を入力して下さい。"));
    EXPECT_TRUE(edit("txtHai")->hasFocus());
    EXPECT_EQ(lineCount(), 0);

    prompt.clear();
    // Letter O's instead of zeros: refused on leaving the field, which is then emptied.
    type(edit("txtHai"), "3OO");
    leaveField();
    ASSERT_EQ(prompt.count(), 1);
    EXPECT_EQ(prompt.last().title, kNotNumericTitle);
    EXPECT_EQ(edit("txtHai")->text(), "");

    prompt.clear();
    type(edit("txtHai"), "250");
    // Two clicks give two separate fee lines, never merged, and 250 is saved to SET/HAITATSU for
    // the next opening.
    click(button("cmdHai"));
    click(button("cmdHai"));
    EXPECT_EQ(prompt.count(), 0);
    EXPECT_EQ(lineTexts(), (QStringList{QStringLiteral("配達料|1|¥250"), QStringLiteral("配達料|1|¥250")}));
    EXPECT_EQ(GetPref("SET", "HAITATSU"), "250");
    EXPECT_EQ(label("lblpreTotal")->text(), QStringLiteral("¥500"));
}

TEST_F(OrderWindow, ServiceDiscountFieldRefusesWhatCannotBeADiscount)
{
    addCustomer("0311112222", QStringLiteral("ｻﾄｳ"));
    open();
    callFrom("0311112222");
    QComboBox *coo = combo("cboCoo");
    EXPECT_FALSE(coo->isEnabled());
    // Ticking chkCoo is what enables the discount box.
    click(get<QCheckBox>("chkCoo"));
    ASSERT_TRUE(coo->isEnabled());

    const struct {
        const char *text;
        const char *title;
        const char *message;
    } refused[] = {
        {"50", "マイナスで入力して下さい", "マイナスを付けて入力して下さい。"},
        {"-30001", "不正な値", "割引額を確認して下さい。"},
        {"abc", "数字以外が入力されました", "数字以外は入力できません。"},
    };
    for (const auto &r : refused) {
        prompt.clear();
        typeCombo(coo, QString::fromUtf8(r.text));
        leaveField();
        QApplication::processEvents();
        ASSERT_EQ(prompt.count(), 1) << r.text;
        EXPECT_EQ(prompt.last().title, QString::fromUtf8(r.title));
        EXPECT_EQ(prompt.last().text, QString::fromUtf8(r.message));
        EXPECT_EQ(prompt.last().icon, PromptIcon::Warning);
        // The focus stays in the field.
        EXPECT_TRUE(coo->hasFocus() || coo->lineEdit()->hasFocus()) << r.text;
    }
    for (const char *accepted : {"-30000", "-50", "0", ""}) {
        prompt.clear();
        typeCombo(coo, QString::fromUtf8(accepted));
        leaveField();
        EXPECT_EQ(prompt.count(), 0) << accepted;
    }
}

TEST_F(OrderWindow, PointDiscountFollowsTheLines)
{
    const double lastMonth = ToOleDate(QDateTime(QDate(2026, 4, 20), QTime(12, 0)));
    // 250 points and a last use last month, well within the six months.
    addCustomer("0311112222", QStringLiteral("ｻﾄｳ"), 250, lastMonth, 2);
    open();
    callFrom("0311112222");
    EXPECT_FALSE(button("cmdPoi")->isEnabled()); // no line yet
    quickAddFromGroup(QStringLiteral("麺"), {QStringLiteral("サラダ")});
    ASSERT_TRUE(button("cmdPoi")->isEnabled());

    // 250 points, lines worth 150 yen: one block of 100 points for 100 yen.
    click(button("cmdPoi"));
    EXPECT_TRUE(w->PointDiscountOn());
    EXPECT_EQ(button("cmdPoi")->text(), QStringLiteral("取消(&P)"));
    EXPECT_EQ(label("lblPoi0")->text(), QStringLiteral("-100円"));
    EXPECT_EQ(label("lblPoi1")->text(), QStringLiteral("-100P"));

    // More lines: the discount is recomputed to use both blocks.
    pick(QStringLiteral("ざるそば"));
    EXPECT_EQ(label("lblPoi0")->text(), QStringLiteral("-200円"));
    EXPECT_EQ(label("lblPoi1")->text(), QStringLiteral("-200P"));

    // Off again.
    click(button("cmdPoi"));
    EXPECT_FALSE(w->PointDiscountOn());
    EXPECT_EQ(button("cmdPoi")->text(), QStringLiteral("割引(&P)"));
    EXPECT_EQ(label("lblPoi0")->text(), "");

    // On, then the last lines go: the discount is worth nothing and turns itself off.
    click(button("cmdPoi"));
    ASSERT_TRUE(w->PointDiscountOn());
    prompt.clear();
    // With no lines left the discount is worth nothing: the box shows the points held, 250, and
    // the discount goes off.
    click(button("cmdReset"));
    ASSERT_EQ(prompt.count(), 1);
    EXPECT_EQ(prompt.last().title, QStringLiteral("割引できません"));
    EXPECT_EQ(prompt.last().text, QStringLiteral("ポイントが貯まっていません。\r\n\r\n現在のポイント：250"));
    EXPECT_FALSE(w->PointDiscountOn());
    EXPECT_EQ(label("lblPoi0")->text(), "");
    EXPECT_FALSE(button("cmdPoi")->isEnabled());
}

TEST_F(OrderWindow, PointButtonStaysOffBelowOneStep)
{
    const double lastMonth = ToOleDate(QDateTime(QDate(2026, 4, 20), QTime(12, 0)));
    // 99 points, one short of a single step of 100.
    addCustomer("0311112222", QStringLiteral("ｻﾄｳ"), 99, lastMonth, 2);
    open();
    callFrom("0311112222");
    quickAddFromGroup(QStringLiteral("丼"), {QStringLiteral("カツ丼")});
    EXPECT_FALSE(button("cmdPoi")->isEnabled());
}

TEST_F(OrderWindow, TwentyLinesRefuseEveryAddingPath)
{
    orderWithTwentyLines();
    ASSERT_EQ(lineCount(), 20);
    ASSERT_EQ(prompt.count(), 0);

    const auto expectRefused = [&](const char *path) {
        ASSERT_EQ(prompt.count(), 1) << path;
        EXPECT_EQ(prompt.last().title, kLimitTitle) << path;
        EXPECT_EQ(prompt.last().text, kLimitText) << path;
        EXPECT_EQ(prompt.last().icon, PromptIcon::Warning) << path;
        EXPECT_EQ(lineCount(), 20) << path;
        prompt.clear();
    };
    // Every adding path draws the same limit box and leaves twenty lines.
    pick(QStringLiteral("小鉢21"));
    expectRefused("new candidate");
    // Even a repeat that would only raise a quantity.
    pick(QStringLiteral("小鉢01"));
    expectRefused("repeated candidate");
    EXPECT_EQ(lineTexts().first(), QStringLiteral("小鉢01|1|¥100"));
    click(button("cmdAdd"));
    expectRefused("option button");
    type(edit("txtHai"), "300");
    click(button("cmdHai"));
    expectRefused("delivery fee");
}

TEST_F(OrderWindow, PendingLinesBeforeANewNumberAreAskedAbout)
{
    addCustomer("0311112222", QStringLiteral("ｻﾄｳ"));
    addCustomer("0333334444", QStringLiteral("ｽｽﾞｷ"));
    open();
    callFrom("0311112222");
    quickAddFromGroup(QStringLiteral("丼"), {QStringLiteral("カツ丼"), QStringLiteral("カレーライス")});
    ASSERT_EQ(lineCount(), 2);

    // Cancel keeps everything.
    prompt.answerNext(PromptAnswer::Cancel);
    callFrom("0333334444");
    ASSERT_EQ(prompt.count(), 1);
    EXPECT_EQ(prompt.last().title, kPendingTitle);
    EXPECT_EQ(prompt.last().text, kPendingText);
    EXPECT_EQ(prompt.last().buttons, PromptButtons::YesNoCancel);
    EXPECT_EQ(lineCount(), 2);
    EXPECT_EQ(edit("txtNameKana")->text(), QStringLiteral("ｻﾄｳ"));

    // No drops both lines and goes on with the new number.
    prompt.clear();
    // No drops both lines, totals included, and loads the new caller.
    prompt.answerNext(PromptAnswer::No);
    callFrom("0333334444");
    ASSERT_EQ(prompt.count(), 1);
    EXPECT_EQ(lineCount(), 0);
    EXPECT_EQ(edit("txtNameKana")->text(), QStringLiteral("ｽｽﾞｷ"));
    EXPECT_EQ(label("lblTotal")->text(), QStringLiteral("¥0"));
}

TEST_F(OrderWindow, RequestedTimeStaffAndDeliveryPlace)
{
    // STAFF/NAME preselects the order staff when the window opens.
    SavePref("STAFF", "NAME", QStringLiteral("佐藤"));
    addCustomer("0311112222", QStringLiteral("ｻﾄｳ"));
    open();
    callFrom("0311112222");
    EXPECT_FALSE(get<QDateTimeEdit>("dtpTime")->isEnabled());
    click(get<QCheckBox>("chkTime"));
    EXPECT_TRUE(get<QDateTimeEdit>("dtpTime")->isEnabled());
    QComboBox *fun = combo("cboFun");
    ASSERT_TRUE(fun->isEnabled());
    // Index 5 is 90 minutes: 18:45 + 90 minutes = 20:15, same day.
    fun->setCurrentIndex(5);
    emit fun->activated(5);
    EXPECT_EQ(fun->currentText(), QStringLiteral("90 分後"));
    EXPECT_EQ(get<QDateTimeEdit>("dtpTime")->dateTime(), QDateTime(QDate(2026, 5, 10), QTime(20, 15)));

    QComboBox *staff = combo("cboStaff");
    ASSERT_EQ(staff->count(), 2);
    EXPECT_EQ(staff->currentText(), QStringLiteral("佐藤"));
    // The empty first entry is not listed, so index 0 is 山田; choosing saves the name to
    // STAFF/NAME.
    staff->setCurrentIndex(0);
    emit staff->activated(0);
    EXPECT_EQ(GetPref("STAFF", "NAME"), QStringLiteral("山田"));

    QComboBox *place = combo("cboSitei");
    // A place typed into the box survives a refresh, as does the chosen staff.
    typeCombo(place, QStringLiteral("駅前公園"));
    w->Re_view();
    EXPECT_EQ(place->currentText(), QStringLiteral("駅前公園"));
    EXPECT_EQ(staff->currentText(), QStringLiteral("山田"));
}

namespace
{

// The key of a half-width katakana on a kana keyboard.
QPushButton *kanaKey(QWidget *root, QChar ch)
{
    // Each kana key is a button named cmdMoji followed by the key code of its character.
    return root->findChild<QPushButton *>(QStringLiteral("cmdMoji%1").arg(KanaKeyCode(ch)));
}

// Fills the order-line dialog and confirms it.
std::unique_ptr<ModalHandler> answerLineDialog(const QString &qty, const QString &option = QString())
{
    // Captured by value because the handler runs later, on the dialog opened by the next click; an
    // empty option leaves the sub-item as it opened.
    return std::make_unique<ModalHandler>([qty, option](QWidget *dlg) {
        auto *num = dlg->findChild<QComboBox *>(QStringLiteral("cboNum"));
        num->setEditText(qty);
        if (!option.isEmpty())
            dlg->findChild<QComboBox *>(QStringLiteral("cboSub"))->setEditText(option);
        // click() presses the button directly, without needing the dialog to be active.
        dlg->findChild<QPushButton *>(QStringLiteral("cmdOk"))->click();
    });
}

// Runs one whole call for each value of SET/SHINKO, 0, 1 and 2.
class OrderWholeCall : public OrderWindow, public ::testing::WithParamInterface<const char *>
{
};

} // namespace

TEST_P(OrderWholeCall, NewCaller_ThenRepeatOrderWithPoints)
{
    const QString mode = QString::fromLatin1(GetParam());
    // In mode 2 the first sale is stored with status 0 and its depart, done and collect times at
    // kNow with the order staff; in modes 0 and 1 with status 1 and those times at 1.0, as the
    // checks at the end show.
    SavePref("SET", "SHINKO", mode);
    SavePref("STAFF", "NAME", QStringLiteral("佐藤"));
    // Steps of 10 points worth ¥10, so the second call can spend part of the 25 points earned: 20
    // of them.
    data->settings.Shop.PointStep = "10";
    data->settings.Shop.PointStepYen = "10";
    open();

    // 1. The number, the new customer's name typed over the pre-filled "ｳｴ".
    callFrom("0398765432");
    ASSERT_EQ(prompt.count(), 0);
    EXPECT_TRUE(w->IsNewCustomer());
    EXPECT_EQ(label("lblMsg")->text(), QStringLiteral("新規客です"));
    EXPECT_EQ(label("lblMsg")->palette().color(QPalette::Window), QColor(255, 192, 192));
    EXPECT_TRUE(button("cmdNew")->isEnabled());
    EXPECT_FALSE(button("cmdChange")->isEnabled());
    EXPECT_FALSE(get<QGroupBox>("fraMenu")->isEnabled());
    QLineEdit *name = edit("txtNameKana");
    EXPECT_TRUE(name->hasFocus());
    // A new caller's name field is pre-filled and selected, so the typed name replaces it.
    EXPECT_EQ(name->selectedText(), QStringLiteral("ｳｴ"));
    keys(name, QStringLiteral("ﾀﾅｶ"));
    EXPECT_EQ(name->text(), QStringLiteral("ﾀﾅｶ"));
    type(edit("txtZip"), "160-0023");
    type(edit("txtShiku"), QStringLiteral("新宿区"));
    type(edit("txtBanchi"), "1-2-3");
    combo("cboDouki")->setCurrentIndex(1);
    // Registering the caller confirms with an information box and enables the menu section.
    click(button("cmdNew"));
    ASSERT_EQ(prompt.count(), 1);
    EXPECT_EQ(prompt.last().title, QStringLiteral("登録完了"));
    EXPECT_EQ(prompt.last().text, QStringLiteral("顧客登録が完了しました。"));
    EXPECT_EQ(prompt.last().icon, PromptIcon::Information);
    ASSERT_TRUE(get<QGroupBox>("fraMenu")->isEnabled());
    prompt.clear();

    // 2. By reading: "ｶ" stops (two readings), "ﾂ" completes to ｶﾂﾄﾞﾝ; the dialog takes two.
    ASSERT_EQ(w->SearchMode(), 0);
    EXPECT_TRUE(kanaKey(w.get(), QChar(0xFF76))->isEnabled());  // ｶ
    // Only keys that start some reading are enabled; ｶ starts two readings, ｶﾂﾄﾞﾝ and ｶﾚｰﾗｲｽ, so
    // the search stops there.
    EXPECT_FALSE(kanaKey(w.get(), QChar(0xFF8F))->isEnabled()); // ﾏ: no reading starts with it
    click(kanaKey(w.get(), QChar(0xFF76)));
    EXPECT_EQ(edit("txtMojiSearch")->text(), QStringLiteral("ｶ"));
    EXPECT_EQ(list("lsvPick")->topLevelItemCount(), 2);
    // ﾂ after ｶ leaves one reading, which is then filled in completely.
    click(kanaKey(w.get(), QChar(0xFF82))); // ﾂ
    EXPECT_EQ(edit("txtMojiSearch")->text(), QStringLiteral("ｶﾂﾄﾞﾝ"));
    ASSERT_EQ(list("lsvPick")->topLevelItemCount(), 1);
    {
        // Quick add is not on yet, so the pick opens the line dialog, answered here with quantity
        // 2; the handler lives only for this pick.
        auto answer = answerLineDialog("2");
        pick(QStringLiteral("カツ丼"));
        EXPECT_TRUE(answer->done());
    }
    // 3. By group, quick add; 4. by board, quick add.
    quickAddFromGroup(QStringLiteral("麺"), {QStringLiteral("サラダ")});
    // Mode 2 shows the board, where cmdAdd stays off.
    chooseSearchMode(2);
    auto *board = get<QPushButton>("cmdMenu2");
    ASSERT_TRUE(board->isVisible());
    EXPECT_FALSE(button("cmdAdd")->isEnabled());
    // Quick add is still on from the group step, so the board cell adds ざるそば at once.
    click(board);
    // 5. Delivery fee, service discount, time, place.
    type(edit("txtHai"), "300");
    click(button("cmdHai"));
    click(get<QCheckBox>("chkCoo"));
    typeCombo(combo("cboCoo"), "-100");
    leaveField();
    click(get<QCheckBox>("chkTime"));
    // Index 0 is 30 minutes: the requested time becomes 19:15.
    combo("cboFun")->setCurrentIndex(0);
    emit combo("cboFun")->activated(0);
    typeCombo(combo("cboSitei"), QStringLiteral("駅前公園"));
    EXPECT_EQ(lineTexts(), (QStringList{QStringLiteral("カツ丼|2|¥800"), QStringLiteral("サラダ|1|¥150"),
                                        QStringLiteral("ざるそば|1|¥600"), QStringLiteral("配達料|1|¥300")}));
    // 2 × 800 + 150 + 600 + 300 = 2,650, tax 212, total 2,862; the ¥100 service discount does not
    // appear in these labels.
    EXPECT_EQ(label("lblpreTotal")->text(), QStringLiteral("¥2,650"));
    EXPECT_EQ(label("lblTax")->text(), QStringLiteral("¥212"));
    EXPECT_EQ(label("lblTotal")->text(), QStringLiteral("¥2,862"));
    EXPECT_FALSE(button("cmdPoi")->isEnabled()); // a new customer has no points
    ASSERT_EQ(prompt.count(), 0);

    // Confirming stores the sale without a box and closes the window.
    get<QAction>("tlbGoConfirm")->trigger();
    ASSERT_EQ(prompt.count(), 0) << prompt.last().text.toStdString();
    EXPECT_FALSE(w->isVisible()); // the window closes once the order is stored
    EXPECT_TRUE(data->settings.DeliverToList.contains(QStringLiteral("駅前公園")));

    // A second call from the same number an hour later, with the points of the first order.
    Clock::Pin(kNow.addSecs(3600));
    open();
    type(edit("txtTel"), "0398765432");
    QTest::keyClick(edit("txtTel"), Qt::Key_Return); // Enter runs the check

    ASSERT_EQ(label("lblMsg")->text(), QStringLiteral("顧客です"));
    EXPECT_EQ(edit("txtNameKana")->text(), QStringLiteral("ﾀﾅｶ"));
    EXPECT_EQ(edit("txtZip")->text(), "1600023");
    EXPECT_EQ(combo("cboDouki")->currentIndex(), 1);
    quickAddFromGroup(QStringLiteral("丼"), {QStringLiteral("カツ丼")});
    ASSERT_TRUE(button("cmdPoi")->isEnabled());
    click(button("cmdPoi"));
    // 25 points held, in steps of 10: 20 points, for ¥20.
    EXPECT_EQ(label("lblPoi0")->text(), QStringLiteral("-20円"));
    EXPECT_EQ(label("lblPoi1")->text(), QStringLiteral("-20P"));
    get<QAction>("tlbGoConfirm")->trigger();
    ASSERT_EQ(prompt.count(), 0);
    EXPECT_FALSE(w->isVisible());

    // What the files hold, read by a fresh store.
    RecordStore stored(folder.path());
    ASSERT_TRUE(stored.OpenRecordFiles());
    ASSERT_TRUE(stored.BuildIndexes());
    ASSERT_EQ(stored.CustomerCount(), 1);
    ASSERT_EQ(stored.SalesCount(), 2);
    const CustomerRecord c = stored.ReadCustomer(1).value();
    EXPECT_EQ(c.Tel, "0398765432");
    EXPECT_EQ(c.NameKana, QStringLiteral("ﾀﾅｶ"));
    EXPECT_EQ(c.Zip, "1600023");
    EXPECT_EQ(c.Motive, 1);
    // Order 1 earns floor((2650 - 100) / 100) = 25; order 2 spends 20 and earns floor(780 / 100) = 7.
    EXPECT_EQ(c.Points, 25 - 20 + 7);
    // Until an order is completed the visit count stays 0 and each order counts as the first.
    EXPECT_DOUBLE_EQ(c.FirstUseDate, ToOleDate(mode == "2" ? kNow : kNow.addSecs(3600)));
    EXPECT_DOUBLE_EQ(c.LastUseDate, ToOleDate(kNow.addSecs(3600)));
    EXPECT_EQ(c.UseCount, mode == "2" ? 2 : 0);

    // The first sale: date, number 1 of the day, the customer's id, and the time and staff of the
    // order.
    SalesRecord s = stored.ReadSale(1).value();
    EXPECT_EQ(s.OrderDate, "20260510");
    EXPECT_EQ(s.OrderNo, 1);
    EXPECT_EQ(s.CustomerId, c.CustomerId);
    EXPECT_DOUBLE_EQ(s.OrderTime, ToOleDate(kNow));
    EXPECT_EQ(s.OrderStaff, QStringLiteral("佐藤"));
    EXPECT_EQ(s.DeliverTo, QStringLiteral("駅前公園"));
    EXPECT_EQ(s.ServiceDiscount, -100);
    EXPECT_EQ(s.PointDiscount, 0);
    // kNow + 30 minutes, from the first entry of cboFun.
    EXPECT_DOUBLE_EQ(s.DesignatedTime, ToOleDate(kNow.addSecs(30 * 60)));
    // Item slots start at 1: slots 1 to 4 hold the lines in order, and slot 5 stays empty.
    const QString names[] = {"カツ丼", "サラダ", "ざるそば", "配達料"};
    const qint16 qty[] = {2, 1, 1, 1};
    const qint64 price[] = {800, 150, 600, 300};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(s.ItemName[i + 1], names[i]);
        EXPECT_EQ(s.ItemQty[i + 1], qty[i]);
        EXPECT_EQ(s.ItemPrice[i + 1], YenToCurrency(price[i]));
        EXPECT_EQ(s.ItemOption[i + 1], QStringLiteral("（なし）"));
    }
    EXPECT_EQ(s.ItemName[5], "");
    EXPECT_EQ(s.ItemQty[5], 0);
    if (mode == "2") {
        EXPECT_EQ(s.Status, 0);
        EXPECT_DOUBLE_EQ(s.DepartTime, ToOleDate(kNow));
        EXPECT_DOUBLE_EQ(s.DoneTime, ToOleDate(kNow));
        EXPECT_DOUBLE_EQ(s.CollectTime, ToOleDate(kNow));
        EXPECT_EQ(s.DeliveryStaff, QStringLiteral("佐藤"));
        EXPECT_EQ(s.CollectStaff, QStringLiteral("佐藤"));
    } else {
        EXPECT_EQ(s.Status, 1);
        EXPECT_DOUBLE_EQ(s.DepartTime, 1.0);
        EXPECT_DOUBLE_EQ(s.DoneTime, 1.0);
        EXPECT_DOUBLE_EQ(s.CollectTime, 1.0);
        EXPECT_EQ(s.DeliveryStaff, "");
    }
    s = stored.ReadSale(2).value();
    EXPECT_EQ(s.OrderNo, 2);
    EXPECT_EQ(s.PointDiscount, -20);
    EXPECT_EQ(s.ServiceDiscount, 0);
    EXPECT_DOUBLE_EQ(s.DesignatedTime, 1.0);
    EXPECT_EQ(s.DeliverTo, QStringLiteral("（なし）"));
    EXPECT_EQ(s.LineCount(), 1);
}

// Three runs of the whole call, one per progress mode.
INSTANTIATE_TEST_SUITE_P(ProgressModes, OrderWholeCall, ::testing::Values("0", "1", "2"));

TEST_F(OrderWindow, LineDialogRefusesBadQuantitiesAndMergesSameLines)
{
    addCustomer("0311112222", QStringLiteral("ｻﾄｳ"));
    open();
    callFrom("0311112222");
    chooseSearchMode(1);
    pickGroup(QStringLiteral("丼"));
    QStringList seen;
    // All the bad quantities are tried in one dialog: each refusal keeps it open, and 1.5 draws
    // the range message rather than the numeric one.
    ModalHandler refusals([&](QWidget *dlg) {
        auto *num = dlg->findChild<QComboBox *>(QStringLiteral("cboNum"));
        auto *ok = dlg->findChild<QPushButton *>(QStringLiteral("cmdOk"));
        for (const char *bad : {"0", "100", "1.5", "abc"}) {
            num->setEditText(QString::fromLatin1(bad));
            ok->click();
            seen << prompt.last().title + "|" + prompt.last().text + "|" + (dlg->isVisible() ? "open" : "closed");
        }
        num->setEditText("99");
        ok->click();
    });
    pick(QStringLiteral("カツ丼"));
    EXPECT_TRUE(refusals.done());
    EXPECT_EQ(seen, (QStringList{QStringLiteral("不正な入力|1～99の範囲で入力して下さい。|open"),
                                 QStringLiteral("不正な入力|1～99の範囲で入力して下さい。|open"),
                                 QStringLiteral("不正な入力|1～99の範囲で入力して下さい。|open"),
                                 QStringLiteral("不正な入力|数字以外は入力できません。|open")}));
    {
        // cmdAdd opens the dialog again for the picked candidate; another 99 merges into 198.
        auto again = answerLineDialog("99");
        click(button("cmdAdd"));
    }
    {
        // The sub-item makes a second line, カツ丼（大盛）.
        auto large = answerLineDialog("1", QStringLiteral("大盛"));
        click(button("cmdAdd"));
    }
    EXPECT_EQ(lineTexts(), (QStringList{QStringLiteral("カツ丼|198|¥800"), QStringLiteral("カツ丼（大盛）|1|¥800")}));

    // "変更(&C)" changes the selected line in place.
    QTreeWidget *lines = list("lsvMenu");
    // With the first line selected, cmdNumChange opens the dialog in Change mode; 3 replaces 198,
    // so the subtotal is 3 × 800 + 800 = 3,200.
    lines->setCurrentItem(lines->topLevelItem(0));
    {
        auto change = answerLineDialog("3");
        click(button("cmdNumChange"));
    }
    EXPECT_EQ(lineTexts().first(), QStringLiteral("カツ丼|3|¥800"));
    EXPECT_EQ(label("lblpreTotal")->text(), QStringLiteral("¥3,200"));
}

TEST_F(OrderWindow, TwentyLinesRefuseTheBoardButLinesCanStillChange)
{
    orderWithTwentyLines();
    ASSERT_EQ(lineCount(), 20);
    chooseSearchMode(2);
    // A board cell at the limit, with quick add on, is refused with the limit box.
    click(get<QPushButton>("cmdMenu1"));
    ASSERT_EQ(prompt.count(), 1);
    EXPECT_EQ(prompt.last().title, kLimitTitle);
    EXPECT_EQ(prompt.last().text, kLimitText);
    EXPECT_EQ(lineCount(), 20);
    // The board with quick add off would open the dialog; at the limit it must not either.
    SavePref("SET", "MENU", "0");
    prompt.clear();
    click(get<QPushButton>("cmdMenu1"));
    EXPECT_EQ(prompt.count(), 1);
    EXPECT_EQ(lineCount(), 20);

    QTreeWidget *lines = list("lsvMenu");
    // At the limit a line can still be changed: the twentieth goes to 5.
    lines->setCurrentItem(lines->topLevelItem(19));
    {
        auto change = answerLineDialog("5");
        click(button("cmdNumChange"));
        EXPECT_TRUE(change->done());
    }
    EXPECT_EQ(lines->topLevelItem(19)->text(1), "5");
}

TEST_F(OrderWindow, BoardWithDialogTakesTheCellsItem)
{
    addCustomer("0311112222", QStringLiteral("ｻﾄｳ"));
    open();
    callFrom("0311112222");
    chooseSearchMode(2);
    EXPECT_EQ(GetPref("SET", "SEARCH"), "2");
    EXPECT_FALSE(get<QPushButton>("cmdMenu3")->isVisible()); // an empty slot shows no button
    {
        auto answer = answerLineDialog("2");
        click(get<QPushButton>("cmdMenu2"));
        EXPECT_TRUE(answer->done());
    }
    // BoardCellNo keeps the number of the cell that was clicked.
    EXPECT_EQ(w->BoardCellNo(), 2);
    EXPECT_EQ(lineTexts(), (QStringList{QStringLiteral("ざるそば|2|¥600")}));
}

TEST_F(OrderWindow, TakeOutUsesOneSharedCustomer)
{
    open();
    // Take-out fills the fields from one shared customer under number 000, created on first use.
    click(button("cmdOut"));
    EXPECT_EQ(edit("txtTel")->text(), "000");
    EXPECT_EQ(edit("txtNameKana")->text(), QStringLiteral("ｵﾓﾁｶｴﾘ"));
    EXPECT_EQ(edit("txtZip")->text(), "0000000");
    EXPECT_EQ(edit("txtShiku")->text(), QStringLiteral("店頭お持帰り"));
    EXPECT_EQ(label("lblMsg")->text(), QStringLiteral("お持帰り"));
    EXPECT_EQ(label("lblMsg")->palette().color(QPalette::Window), QColor(255, 255, 0));
    EXPECT_FALSE(button("cmdNew")->isEnabled());
    EXPECT_FALSE(button("cmdChange")->isEnabled());
    EXPECT_TRUE(button("cmdCust")->isEnabled()) << "the shared customer's details stay reachable";
    EXPECT_TRUE(get<QGroupBox>("fraCust")->isEnabled());
    EXPECT_TRUE(get<QGroupBox>("fraMenu")->isEnabled());
    ASSERT_EQ(data->records.CustomerCount(), 1);
    EXPECT_EQ(w->Customer().Record.DmFlag, 1);
    quickAddFromGroup(QStringLiteral("丼"), {QStringLiteral("カツ丼")});
    get<QAction>("tlbGoConfirm")->trigger();
    EXPECT_FALSE(w->isVisible());

    // The shop gave its counter customer a name and a building of its own: shown as stored.
    CustomerRecord counter = data->records.ReadCustomer(1).value();
    counter.NameKana = QStringLiteral("ﾃﾝﾄｳ");
    counter.Building = QStringLiteral("本店");
    ASSERT_TRUE(data->records.UpdateCustomer(1, counter));
    open();
    click(button("cmdOut"));
    EXPECT_EQ(data->records.CustomerCount(), 1);
    EXPECT_EQ(label("lblMsg")->text(), QStringLiteral("お持帰り"));
    EXPECT_EQ(edit("txtNameKana")->text(), QStringLiteral("ﾃﾝﾄｳ"));
    EXPECT_EQ(edit("txtBuilding")->text(), QStringLiteral("本店"));
    EXPECT_EQ(edit("txtShiku")->text(), QStringLiteral("店頭お持帰り"));
}

TEST_F(OrderWindow, PhoneBookNumberFillsTheFieldsButStaysNew)
{
    PhoneBookRecord entry;
    entry.Tel = "0455556666";
    entry.Name = QStringLiteral("ｺﾊﾞﾔｼ");
    entry.Zip = "2200011";
    entry.Address = QStringLiteral("横浜市西区");
    // A phone-book entry is not a customer: its details fill the fields, but the caller stays new.
    ASSERT_TRUE(data->records.AppendPhoneBookEntries({entry}));
    open();
    callFrom("0455556666");
    EXPECT_EQ(label("lblMsg")->text(), QStringLiteral("新規客です"));
    EXPECT_EQ(edit("txtNameKana")->text(), QStringLiteral("ｺﾊﾞﾔｼ"));
    EXPECT_EQ(edit("txtZip")->text(), "2200011");
    EXPECT_EQ(edit("txtShiku")->text(), QStringLiteral("横浜市西区"));
    // The focus waits on cmdNew, so the clerk can register the caller straight away.
    EXPECT_TRUE(button("cmdNew")->hasFocus());
    EXPECT_FALSE(get<QGroupBox>("fraMenu")->isEnabled());

    // Registered: the window takes the caller as the customer now on file.
    click(button("cmdNew"));
    ASSERT_EQ(prompt.count(), 1);
    EXPECT_EQ(prompt.last().title, QStringLiteral("登録完了"));
    EXPECT_EQ(data->records.CustomerCount(), 1);
    EXPECT_FALSE(w->IsNewCustomer());
    EXPECT_EQ(label("lblMsg")->text(), QStringLiteral("顧客です"));
    EXPECT_EQ(label("lblMsg")->palette().color(QPalette::Window), QColor(192, 192, 255));
    EXPECT_FALSE(button("cmdNew")->isEnabled()) << "a second registration would only be a duplicate";
    EXPECT_TRUE(button("cmdChange")->isEnabled());
    EXPECT_TRUE(button("cmdCust")->isEnabled());
    EXPECT_TRUE(get<QGroupBox>("fraMenu")->isEnabled());

    // The forgotten street number is saved on the record just made.
    type(edit("txtBanchi"), QStringLiteral("1-2-3"));
    // cmdChange saves the edited field to the record just made, leaving the other fields as
    // stored.
    click(button("cmdChange"));
    EXPECT_EQ(prompt.last().title, QStringLiteral("変更完了"));
    EXPECT_EQ(data->records.CustomerCount(), 1);
    EXPECT_EQ(data->records.ReadCustomer(1).value().Banchi, QStringLiteral("1-2-3"));
    EXPECT_EQ(data->records.ReadCustomer(1).value().NameKana, QStringLiteral("ｺﾊﾞﾔｼ"));
}

TEST_F(OrderWindow, LineButtonsNeedALineAndDeleteAndChangeASelectedOne)
{
    addCustomer("0311112222", QStringLiteral("ｻﾄｳ"));
    open();
    for (const char *name : {"cmdDel", "cmdReset", "cmdNumChange"})
        EXPECT_FALSE(button(name)->isEnabled()) << name << " on opening";
    callFrom("0311112222");
    ASSERT_TRUE(get<QGroupBox>("fraMenu")->isEnabled());
    for (const char *name : {"cmdDel", "cmdReset", "cmdNumChange"})
        EXPECT_FALSE(button(name)->isEnabled()) << name << " with no line";

    quickAddFromGroup(QStringLiteral("丼"), {QStringLiteral("カツ丼"), QStringLiteral("カレーライス")});
    ASSERT_EQ(lineCount(), 2);
    EXPECT_TRUE(button("cmdDel")->isEnabled());
    EXPECT_TRUE(button("cmdReset")->isEnabled());
    EXPECT_TRUE(button("cmdNumChange")->isEnabled());

    // With no line selected only the reset has something to work on.
    list("lsvMenu")->clearSelection();
    QApplication::processEvents();
    EXPECT_FALSE(button("cmdDel")->isEnabled());
    EXPECT_FALSE(button("cmdNumChange")->isEnabled());
    EXPECT_TRUE(button("cmdReset")->isEnabled());

    list("lsvMenu")->setCurrentItem(list("lsvMenu")->topLevelItem(0));
    QApplication::processEvents();
    click(button("cmdDel"));
    EXPECT_EQ(lineCount(), 1);
    click(button("cmdReset"));
    EXPECT_EQ(lineCount(), 0);
    for (const char *name : {"cmdDel", "cmdReset", "cmdNumChange"})
        EXPECT_FALSE(button(name)->isEnabled()) << name << " after the reset";
    EXPECT_FALSE(get<QAction>("tlbGoConfirm")->isEnabled());
}

TEST_F(OrderWindow, PendingLinesYesConfirmsThem)
{
    addCustomer("0311112222", QStringLiteral("ｻﾄｳ"));
    open();
    callFrom("0311112222");
    quickAddFromGroup(QStringLiteral("丼"), {QStringLiteral("カツ丼")});
    // Yes stores the pending order for the first caller and closes the window before the new
    // number is taken.
    prompt.answerNext(PromptAnswer::Yes);
    callFrom("0399990000");
    ASSERT_EQ(prompt.count(), 1);
    EXPECT_EQ(prompt.last().title, kPendingTitle);
    EXPECT_EQ(data->records.SalesCount(), 1);
    EXPECT_FALSE(w->isVisible());
}

TEST_F(OrderWindow, DiscountsAreCheckedAtConfirmation)
{
    addCustomer("0311112222", QStringLiteral("ｻﾄｳ"));
    open();
    callFrom("0311112222");
    quickAddFromGroup(QStringLiteral("麺"), {QStringLiteral("サラダ"), QStringLiteral("サラダ")});
    click(get<QCheckBox>("chkCoo"));
    // A ticked discount with no amount is refused at confirmation.
    get<QAction>("tlbGoConfirm")->trigger();
    ASSERT_EQ(prompt.count(), 1);
    EXPECT_EQ(prompt.last().title, QStringLiteral("割引額が未入力"));
    prompt.clear();
    // The two salads come to ¥300, so -310 would be more than the lines; -300 is then accepted.
    combo("cboCoo")->setEditText("-310");
    get<QAction>("tlbGoConfirm")->trigger();
    ASSERT_EQ(prompt.count(), 1);
    EXPECT_EQ(prompt.last().title, QStringLiteral("割引額が不適切です"));
    // A value typed without leaving the field is still refused at confirmation.
    prompt.clear();
    combo("cboCoo")->setEditText("abc");
    get<QAction>("tlbGoConfirm")->trigger();
    ASSERT_EQ(prompt.count(), 1);
    EXPECT_EQ(prompt.last().text, kNotNumeric);
    EXPECT_EQ(data->records.SalesCount(), 0);
    prompt.clear();
    combo("cboCoo")->setEditText("-300");
    get<QAction>("tlbGoConfirm")->trigger();
    EXPECT_EQ(prompt.count(), 0);
    EXPECT_EQ(data->records.SalesCount(), 1);
}

TEST_F(OrderWindow, F10FindsACustomerByNameAndF12OpensTheCalculator)
{
    addCustomer("0311112222", QStringLiteral("ｻﾄｳ"));
    addCustomer("0333334444", QStringLiteral("ｽｽﾞｷ"));
    open();
    // F10 opens the name search frmOrderSub; ｽ narrows the list to one customer, and cmdGo brings
    // that number back and checks it.
    ModalHandler search([](QWidget *dlg) {
        EXPECT_EQ(dlg->objectName(), "frmOrderSub");
        kanaKey(dlg, QChar(0xFF7D))->click(); // ｽ
        auto *found = dlg->findChild<QTreeWidget *>(QStringLiteral("lsvCust"));
        ASSERT_EQ(found->topLevelItemCount(), 1);
        found->setCurrentItem(found->topLevelItem(0));
        dlg->findChild<QPushButton *>(QStringLiteral("cmdGo"))->click();
    });
    edit("txtTel")->setFocus();
    QTest::keyClick(edit("txtTel"), Qt::Key_F10);
    EXPECT_TRUE(search.done());
    EXPECT_EQ(edit("txtTel")->text(), "0333334444");
    EXPECT_EQ(label("lblMsg")->text(), QStringLiteral("顧客です"));
    EXPECT_EQ(edit("txtNameKana")->text(), QStringLiteral("ｽｽﾞｷ"));

    quickAddFromGroup(QStringLiteral("丼"), {QStringLiteral("カツ丼")});
    QString shown;
    // F12 opens the calculator frmRegi showing the total: 800 + 8 % = 864.
    ModalHandler calculator([&](QWidget *dlg) {
        EXPECT_EQ(dlg->objectName(), "frmRegi");
        shown = dlg->findChild<QLabel *>(QStringLiteral("lblDai"))->text();
        dlg->close();
    });
    // The search dialog has closed, so the window is made active again before the key press.
    activate();
    list("lsvMenu")->setFocus();
    QTest::keyClick(list("lsvMenu"), Qt::Key_F12);
    EXPECT_TRUE(calculator.done());
    EXPECT_EQ(shown, "864");
}

namespace
{

// Every visible control lies inside the window and gets at least the room its text needs.
void expectControlsFit(QWidget *window, const char *state)
{
    // Skips hidden, unnamed and qt_ children and checks only common controls. A button needs its
    // text width plus 6 px, a check box plus 16 px, and a label without word wrap needs its text
    // width. The & is removed because it marks a shortcut and is not drawn as a character.
    const QRect inside = window->rect();
    const QList<QWidget *> all = window->findChildren<QWidget *>();
    for (QWidget *c : all) {
        if (!c->isVisibleTo(window) || c->objectName().isEmpty() || c->objectName().startsWith("qt_"))
            continue;
        const bool control = qobject_cast<QAbstractButton *>(c) || qobject_cast<QLineEdit *>(c) ||
                             qobject_cast<QComboBox *>(c) || qobject_cast<QLabel *>(c) ||
                             qobject_cast<QTreeWidget *>(c) || qobject_cast<QDateTimeEdit *>(c);
        if (!control)
            continue;
        const QRect r(c->mapTo(window, QPoint(0, 0)), c->size());
        EXPECT_TRUE(inside.contains(r)) << state << ": " << c->objectName().toStdString() << " outside";
        if (auto *b = qobject_cast<QAbstractButton *>(c)) {
            QString text = b->text();
            text.remove(QLatin1Char('&'));
            const int needed = b->fontMetrics().horizontalAdvance(text) + (qobject_cast<QCheckBox *>(b) ? 16 : 6);
            EXPECT_GE(b->width(), needed) << state << ": " << c->objectName().toStdString() << " squeezed";
        } else if (auto *l = qobject_cast<QLabel *>(c); l && !l->wordWrap() && !l->text().isEmpty()) {
            EXPECT_GE(l->width(), l->fontMetrics().horizontalAdvance(l->text()))
                << state << ": " << c->objectName().toStdString() << " squeezed";
        }
    }
}

} // namespace

TEST_F(OrderWindow, LayoutFitsTheMainWindowAt1280x800)
{
    addCustomer("0311112222", QStringLiteral("ｻﾄｳ"));
    SavePref("SET", "MENU", "1");
    // The command registrations are global, so the test removes Uketsuke again at its end.
    RegisterProgramWindows();
    frmMain frame(*data);
    frame.resize(1280, 800);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    frame.RunCommand(Command::Uketsuke);
    QMdiSubWindow *sub = frame.mdiArea()->activeSubWindow();
    ASSERT_NE(sub, nullptr);
    auto *order = qobject_cast<frmOrder *>(sub->widget());
    ASSERT_NE(order, nullptr);
    // Maximized, so the checks use the whole working area of the frame.
    sub->showMaximized();
    QApplication::processEvents();
    // Nothing is cut off: the window's smallest useful size fits the frame's working area.
    const QSize room = frame.mdiArea()->viewport()->size();
    EXPECT_LE(order->minimumSizeHint().width(), room.width());
    EXPECT_LE(order->minimumSizeHint().height(), room.height());

    // With SORANOWA_SHOTS set, a screenshot is saved for each state; without it only the checks
    // run.
    const QString shots = qEnvironmentVariable("SORANOWA_SHOTS");
    const auto shoot = [&](const char *state) {
        QApplication::processEvents();
        expectControlsFit(order, state);
        if (!shots.isEmpty())
            frame.grab().save(shots + "/frmOrder_" + state + ".png");
    };
    shoot("opened");
    // Public members and slots are driven directly, without the mouse.
    order->txtTel->setText("0398765432");
    order->cmdCheck_Click();
    shoot("new");
    order->txtTel->setText("0311112222");
    order->cmdCheck_Click();
    shoot("known_kana");
    order->cbo5g->setCurrentIndex(1);
    emit order->cbo5g->activated(1);
    emit order->lsvGroup->itemClicked(order->lsvGroup->topLevelItem(0), 0);
    shoot("known_group");
    order->cbo5g->setCurrentIndex(2);
    emit order->cbo5g->activated(2);
    // Two board cells give the board state two lines.
    order->picFrame->cmdMenu[1]->click();
    order->picFrame->cmdMenu[2]->click();
    shoot("known_board");
    order->cmdReset->click();
    order->cmdOut->click();
    shoot("takeout");
    UnregisterCommand(Command::Uketsuke);
}

TEST_F(OrderWindow, SwitchingBackToTheWindowChecksATypedNumber)
{
    addCustomer("0311112222", QStringLiteral("ｻﾄｳ"));
    RegisterProgramWindows();
    // CustView is replaced by a plain widget, giving the frame a second child to switch to.
    RegisterCommand(Command::CustView, {[](AppData &, frmMain &) -> QWidget * {
                                            auto *other = new QWidget;
                                            other->setWindowTitle(QStringLiteral("別の子"));
                                            return other;
                                        },
                                        nullptr});
    frmMain frame(*data);
    frame.resize(1280, 800);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    frame.RunCommand(Command::Uketsuke);
    QMdiSubWindow *orderSub = frame.mdiArea()->activeSubWindow();
    auto *order = qobject_cast<frmOrder *>(orderSub->widget());
    ASSERT_NE(order, nullptr);
    // Only the area code: nothing to check yet.
    EXPECT_EQ(order->lblMsg->text(), "");
    order->txtTel->setText("0311112222");
    frame.RunCommand(Command::CustView);
    ASSERT_NE(frame.mdiArea()->activeSubWindow(), orderSub);
    EXPECT_EQ(order->lblMsg->text(), "");
    frame.mdiArea()->setActiveSubWindow(orderSub);
    // The number is checked when the order child becomes active again, so the result is waited
    // for.
    WAIT_UNTIL_EQ(order->lblMsg->text(), QStringLiteral("顧客です"));
    EXPECT_EQ(order->txtNameKana->text(), QStringLiteral("ｻﾄｳ"));
    // A number too short to be one is left alone.
    order->txtTel->setText("0399");
    order->lblMsg->clear();
    frame.RunCommand(Command::CustView);
    frame.mdiArea()->setActiveSubWindow(orderSub);
    QTest::qWait(20);
    EXPECT_EQ(order->lblMsg->text(), "");
    UnregisterCommand(Command::CustView);
    UnregisterCommand(Command::Uketsuke);
}

TEST_F(OrderWindow, ConfirmedOrderIsShownSelectedOnTheBoard)
{
    addCustomer("0311112222", QStringLiteral("ｻﾄｳ"));
    SavePref("SET", "MENU", "1");
    RegisterProgramWindows();
    frmMain frame(*data);
    frame.resize(1280, 800);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    frame.RunCommand(Command::Uketsuke);
    // A QPointer, because the sub-window goes away once the order is stored.
    QPointer<QMdiSubWindow> orderSub = frame.mdiArea()->activeSubWindow();
    auto *order = qobject_cast<frmOrder *>(orderSub->widget());
    ASSERT_NE(order, nullptr);
    order->txtTel->setText("0311112222");
    order->cmdCheck_Click();
    order->cbo5g->setCurrentIndex(2);
    emit order->cbo5g->activated(2);
    order->picFrame->cmdMenu[1]->click();
    order->tlbGoConfirm->trigger();
    ASSERT_EQ(prompt.count(), 0);
    WAIT_UNTIL(orderSub.isNull() || !frame.mdiArea()->subWindowList().contains(orderSub));
    QMdiSubWindow *active = frame.mdiArea()->activeSubWindow();
    ASSERT_NE(active, nullptr);
    auto *board = qobject_cast<frmJokyo *>(active->widget());
    ASSERT_NE(board, nullptr);
    // The order key is the date followed by the order number: 20260510 and 1.
    EXPECT_EQ(board->SelectedOrderKey(), "202605101");
    EXPECT_EQ(board->SelectedCustomerName(), QStringLiteral("ｻﾄｳ"));
    UnregisterCommand(Command::Uketsuke);
    UnregisterCommand(Command::Jokyo);
}

TEST_F(OrderWindow, OnlyASwitchFromAnotherChildChecksTheNumberAgain)
{
    addCustomer("0311112222", QStringLiteral("ｻﾄｳ"));
    SavePref("SET", "MENU", "1");
    RegisterProgramWindows();
    // The destructor removes the registrations even when an ASSERT leaves the test early.
    struct Unregister {
        ~Unregister()
        {
            for (Command c : {Command::Jokyo, Command::Uketsuke, Command::SetShop})
                UnregisterCommand(c);
        }
    } unregister;
    frmMain frame(*data);
    frame.resize(1280, 800);
    frame.show();
    QApplication::setActiveWindow(&frame);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    // The frame opens with a child already active; it is the other child to switch to.
    QMdiSubWindow *boardSub = frame.mdiArea()->activeSubWindow();
    ASSERT_NE(boardSub, nullptr);
    frame.RunCommand(Command::Uketsuke);
    QMdiSubWindow *orderSub = frame.mdiArea()->activeSubWindow();
    auto *order = qobject_cast<frmOrder *>(orderSub->widget());
    ASSERT_NE(order, nullptr);

    // A new caller typed in as the clerk does.
    order->txtTel->setText("0398765432");
    order->cmdCheck_Click();
    ASSERT_EQ(order->txtNameKana->text(), QStringLiteral("ｳｴ"));
    order->txtNameKana->setText(QStringLiteral("ﾀﾅｶ"));
    order->txtShiku->setText(QStringLiteral("港区芝"));
    const auto typedStays = [&](const char *after) {
        QTest::qWait(20);
        EXPECT_EQ(order->txtNameKana->text(), QStringLiteral("ﾀﾅｶ")) << after;
        EXPECT_EQ(order->txtShiku->text(), QStringLiteral("港区芝")) << after;
        EXPECT_EQ(prompt.count(), 0) << after;
    };

    // The program gets the focus back from another one: the area activates the same child
    // again and the frame is activated.
    emit frame.mdiArea()->subWindowActivated(nullptr);
    // A null child followed by the same one is how the area reports the program getting the focus
    // back; the typed fields must stay.
    emit frame.mdiArea()->subWindowActivated(orderSub);
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(&frame, &activate);
    typedStays("the focus came back");

    // The order window's own dialog, and one of the frame, closing.
    ModalHandler search([](QWidget *dlg) { dlg->close(); });
    order->txtTel->setFocus();
    QTest::keyClick(order->txtTel, Qt::Key_F10);
    EXPECT_TRUE(search.done());
    typedStays("the customer search closed");
    ModalHandler shop([](QWidget *dlg) { dlg->close(); });
    frame.RunCommand(Command::SetShop);
    EXPECT_TRUE(shop.done());
    typedStays("the shop settings closed");
    // A closed dialog does not give the activation back on the offscreen platform; on a desktop
    // the frame has it back before the clerk can pick another child.
    QApplication::setActiveWindow(&frame);
    typedStays("the frame was activated again");

    // To the board and back: the number is checked again.
    frame.mdiArea()->setActiveSubWindow(boardSub);
    QTest::qWait(20);
    EXPECT_EQ(order->txtNameKana->text(), QStringLiteral("ﾀﾅｶ"));
    frame.mdiArea()->setActiveSubWindow(orderSub);
    // Coming back from another child checks 0398765432 again: still new, so the name returns to ｳｴ
    // and the address is emptied.
    EXPECT_TRUE(QTest::qWaitFor([&] { return order->txtNameKana->text() == QStringLiteral("ｳｴ"); }, 2000));
    EXPECT_EQ(order->txtShiku->text(), QString());

    // A known caller with a line: the focus coming back leaves the line alone; a switch from
    // the board asks about it.
    order->txtTel->setText("0311112222");
    order->cmdCheck_Click();
    order->cbo5g->setCurrentIndex(2);
    emit order->cbo5g->activated(2);
    order->picFrame->cmdMenu[1]->click();
    ASSERT_EQ(order->lsvMenu->topLevelItemCount(), 1);
    emit frame.mdiArea()->subWindowActivated(nullptr);
    emit frame.mdiArea()->subWindowActivated(orderSub);
    QApplication::sendEvent(&frame, &activate);
    QTest::qWait(20);
    EXPECT_EQ(prompt.count(), 0);
    frame.mdiArea()->setActiveSubWindow(boardSub);
    // Cancel on the pending-lines box keeps the single line.
    prompt.answerNext(PromptAnswer::Cancel);
    frame.mdiArea()->setActiveSubWindow(orderSub);
    EXPECT_TRUE(QTest::qWaitFor([&] { return prompt.count() == 1; }, 2000));
    ASSERT_EQ(prompt.count(), 1);
    EXPECT_EQ(prompt.last().title, kPendingTitle);
    EXPECT_EQ(order->lsvMenu->topLevelItemCount(), 1);
}

TEST_F(OrderWindow, CallerCardShowsTheOrderOnItsWayFirstAndRepeatsIt)
{
    addCustomer("0311112222", QStringLiteral("ｻﾄｳ"));
    AddTestSale(data->records, "20260501", 1, 1, 0, QStringLiteral("ざるそば"), 1, QTime(12, 0),
                QStringLiteral("佐藤"));
    AddTestSale(data->records, "20260510", 1, 1, 2, QStringLiteral("カツ丼"), 2, QTime(18, 10), QStringLiteral("山田"));
    open();
    callFrom("0311112222");

    // "まだですか？": the clerk sees at once that the order left at 18:10 with 山田.
    QTreeWidget *card = w->fraCard->lsvCard;
    ASSERT_EQ(card->topLevelItemCount(), 2);
    // Status 2 today shows the step 出発 with its time and staff and no date; the order of 05/01
    // shows its date and not the in-progress colour.
    EXPECT_EQ(card->topLevelItem(0)->text(0), QStringLiteral("出発 18:10 山田"));
    EXPECT_EQ(card->topLevelItem(0)->text(1), QStringLiteral("カツ丼×2"));
    EXPECT_EQ(card->topLevelItem(0)->background(0).color(), CallerCardPanel::kInProgressColor);
    EXPECT_EQ(card->topLevelItem(1)->text(0), QStringLiteral("2026/05/01"));
    EXPECT_NE(card->topLevelItem(1)->background(0).color(), CallerCardPanel::kInProgressColor);

    // "前回と同じ" takes the latest order, the one on its way.
    click(w->fraCard->cmdRepeat);
    EXPECT_EQ(lineTexts(), (QStringList{QStringLiteral("カツ丼|2|¥800")}));
}

TEST_F(OrderWindow, LinesKeepTheirCallerThroughACallerIdResetUntilStoredOrDropped)
{
    const int sato = addCustomer("0311112222", QStringLiteral("ｻﾄｳ"));
    // The id of the customer at that index position, used to check whom the stored sale belongs
    // to.
    const qint32 satoId = data->records.CustomerIndex[size_t(sato)].CustomerId;
    open();

    // Dropped deliberately: the lines go, and the next caller is a caller of their own.
    callFrom("0311112222");
    quickAddFromGroup(QStringLiteral("丼"), {QStringLiteral("カツ丼")});
    // A caller-ID word resets the fields for typing a new caller, but the line stays.
    w->TakeCallerNumber(QStringLiteral("番号非通知"));
    EXPECT_EQ(edit("txtNameKana")->text(), QStringLiteral("ｳｴ"));
    EXPECT_EQ(lineCount(), 1);
    prompt.answerNext(PromptAnswer::No);
    // No drops the line: the new caller is new, with customer id 0, and nothing is stored.
    callFrom("0399990000");
    EXPECT_EQ(lineCount(), 0);
    EXPECT_TRUE(w->IsNewCustomer());
    EXPECT_EQ(w->Customer().Record.CustomerId, 0);
    EXPECT_EQ(data->records.SalesCount(), 0);

    // Every word a caller-ID fetch can bring back, and nothing at all, resets the window for
    // typing; the lines stay with the caller they were typed for and are stored for them.
    callFrom("0311112222");
    quickAddFromGroup(QStringLiteral("丼"), {QStringLiteral("カツ丼")});
    for (const QString &word :
         {QStringLiteral("番号非通知"), QStringLiteral("不明"), QStringLiteral("通信できません"), QString()}) {
        w->TakeCallerNumber(word);
        EXPECT_EQ(edit("txtTel")->text(), word);
        EXPECT_EQ(edit("txtNameKana")->text(), QStringLiteral("ｳｴ"));
        EXPECT_EQ(lineCount(), 1);
    }
    prompt.clear();
    // Yes stores the lines for the caller they were typed for, ｻﾄｳ, not for the number now typed.
    prompt.answerNext(PromptAnswer::Yes);
    callFrom("0399990000");
    ASSERT_EQ(prompt.count(), 1);
    EXPECT_EQ(prompt.last().title, kPendingTitle);
    ASSERT_EQ(data->records.SalesCount(), 1);
    const SalesRecord stored = *data->records.ReadSale(1);
    EXPECT_EQ(stored.CustomerId, satoId);
    EXPECT_EQ(stored.ItemName[1], QStringLiteral("カツ丼"));
    EXPECT_FALSE(w->isVisible());
}

TEST_F(OrderWindow, PointsChangedByAnotherWindowAreShownBeforeTheOrderIsStored)
{
    const double lastMonth = ToOleDate(QDateTime(QDate(2026, 4, 20), QTime(12, 0)));
    const int pos = addCustomer("0311112222", QStringLiteral("ｻﾄｳ"), 250, lastMonth, 2);
    open();
    callFrom("0311112222");
    quickAddFromGroup(QStringLiteral("丼"), {QStringLiteral("カツ丼")});
    click(button("cmdPoi"));
    // 250 points, ¥800 of lines: two steps of 100, ¥200.
    ASSERT_EQ(label("lblPoi0")->text(), QStringLiteral("-200円"));

    // Writes the points on file behind the window's back, as another window would.
    const auto pointsOnFile = [&](qint32 points) {
        CustomerRecord c = *data->records.ReadCustomer(pos);
        c.Points = points;
        ASSERT_TRUE(data->records.UpdateCustomer(pos, c));
    };
    const QString kTitle = QStringLiteral("ポイント割引の変更");
    const QString kAgain = QStringLiteral("\r\n\r\n金額を確認してから、もう一度注文を確定して下さい。");

    // Points taken elsewhere (another order, the customer detail): nothing is stored, the box
    // names both figures and the smaller one is on screen.
    pointsOnFile(150);
    prompt.clear();
    EXPECT_FALSE(w->ConfirmOrder());
    ASSERT_EQ(prompt.count(), 1);
    EXPECT_EQ(prompt.last().icon, PromptIcon::Warning);
    EXPECT_EQ(prompt.last().title, kTitle);
    EXPECT_EQ(prompt.last().text,
              QStringLiteral(
                  "お客様のポイントが他の画面で変更されたため、ポイント割引を -200円 から -100円 に変更しました。") +
                  kAgain);
    EXPECT_EQ(data->records.SalesCount(), 0);
    EXPECT_TRUE(w->PointDiscountOn());
    EXPECT_EQ(label("lblPoi0")->text(), QStringLiteral("-100円"));
    EXPECT_EQ(label("lblPoi1")->text(), QStringLiteral("-100P"));

    // All points gone: the discount is off, said once.
    pointsOnFile(0);
    prompt.clear();
    EXPECT_FALSE(w->ConfirmOrder());
    ASSERT_EQ(prompt.count(), 1);
    EXPECT_EQ(
        prompt.last().text,
        QStringLiteral("お客様のポイントが他の画面で変更されたため、ポイント割引（-100円）は使えなくなりました。") +
            kAgain);
    EXPECT_FALSE(w->PointDiscountOn());
    EXPECT_EQ(label("lblPoi0")->text(), QString());
    EXPECT_FALSE(button("cmdPoi")->isEnabled());
    EXPECT_EQ(data->records.SalesCount(), 0);

    // Confirmed again, the order is stored as it now stands on screen.
    prompt.clear();
    // The third confirmation stores the order with no point discount.
    EXPECT_TRUE(w->ConfirmOrder());
    EXPECT_EQ(prompt.count(), 0);
    ASSERT_EQ(data->records.SalesCount(), 1);
    EXPECT_EQ(data->records.ReadSale(1)->PointDiscount, 0);
}

TEST_F(OrderWindow, ADetailWindowOpenedHereOrFromTheSalesSearchTellsTheDirectMailList)
{
    addCustomer("0311112222", QStringLiteral("ｻﾄｳ"));
    addCustomer("0322223333", QStringLiteral("ｽｽﾞｷ"));
    addCustomer("0333334444", QStringLiteral("ﾀﾅｶ"));
    // ｽｽﾞｷ's delivered order of today, for the sales search.
    SalesRecord sale = OneDishSale(QStringLiteral("20260510"), 1, QStringLiteral("カツ丼"), 800);
    sale.CustomerId = data->records.CustomerIndex[2].CustomerId;
    sale.OrderTime = ToOleDate(QDateTime(kNow.date(), QTime(12, 0)));
    sale.DesignatedTime = sale.DepartTime = sale.CollectTime = 1.0;
    sale.DoneTime = ToOleDate(QDateTime(kNow.date(), QTime(12, 30)));
    ASSERT_TRUE(data->records.AddSale(sale));

    RegisterProgramWindows();
    frmMain frame(*data);
    showFrame(frame);
    frame.RunCommand(Command::CustDM);
    auto *dm = qobject_cast<frmDM *>(frame.mdiArea()->activeSubWindow()->widget());
    ASSERT_NE(dm, nullptr);
    // The second extraction option with cmdPic lists all three customers.
    dm->optPic[1]->setChecked(true);
    dm->cmdPic_Click();
    ASSERT_EQ(dm->ResultCount(), 3);

    // In the detail dialog, the second DM option is chosen and OK pressed.
    const auto declineInDetail = [] {
        return std::make_unique<ModalHandler>([](QWidget *dialog) {
            auto *cust = qobject_cast<frmCust *>(dialog);
            ASSERT_NE(cust, nullptr);
            QTest::mouseClick(cust->optDM[1], Qt::LeftButton);
            QTest::mouseClick(cust->cmdOk[0], Qt::LeftButton);
        });
    };

    // From the order window's "顧客詳細".
    frame.RunCommand(Command::Uketsuke);
    auto *order = qobject_cast<frmOrder *>(frame.mdiArea()->activeSubWindow()->widget());
    ASSERT_NE(order, nullptr);
    order->txtTel->setText(QStringLiteral("0311112222"));
    order->cmdCheck_Click();
    ASSERT_TRUE(order->cmdCust->isEnabled());
    auto handler = declineInDetail();
    order->cmdCust->click();
    EXPECT_TRUE(handler->done());
    // After a refresh the customer declined in the detail window is gone: 3 to 2.
    dm->Re_view();
    EXPECT_EQ(dm->ResultCount(), 2);

    // From the sales search's customer button.
    frame.RunCommand(Command::SalesView);
    auto *sales = qobject_cast<frmSalesView *>(frame.mdiArea()->activeSubWindow()->widget());
    ASSERT_NE(sales, nullptr);
    // Tab 2 searches a single day, set to today.
    sales->sstSeach->setCurrentIndex(2); // one day: today
    sales->dtpDate[2]->setDate(kNow.date());
    sales->cmdGo_Click();
    ASSERT_EQ(sales->ListedPositions().size(), 1u);
    sales->SelectRow(0);
    handler = declineInDetail();
    sales->cmdCust_Click();
    EXPECT_TRUE(handler->done());
    dm->Re_view();
    EXPECT_EQ(dm->ResultCount(), 1);
    // A new extraction from the window's older copy of the file still leaves both out.
    dm->cmdPic_Click();
    EXPECT_EQ(dm->ResultCount(), 1);
    EXPECT_EQ(data->records.ReadCustomer(1)->DmFlag, 1);
    EXPECT_EQ(data->records.ReadCustomer(2)->DmFlag, 1);
    UnregisterProgramWindows();
}
