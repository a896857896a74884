// Typing as shop staff type: a real Japanese input method (ibus with Mozc) on a real X server with
// a window manager, key presses only. What the input method commits in full-width forms, or as
// kanji, must reach the files in the forms the search and the other programs find again.
#include "desktop/desktopfixture.h"
#include "desktop/desktopinput.h"
#include "desktop/screencheck.h"
#include "desktop/imsession.h"
#include "desktop/xsession.h"

#include "customers/ui/frmCustNew.h"
#include "customers/customersearch.h"
#include "customers/ui/frmCustView.h"
#include "mock/modal.h"
#include "mock/testfolder.h"
#include "orders/ui/frmOrder.h"
#include "platform/ui/composition.h"
#include "settings/menureading.h"
#include "settings/ui/frmMenuName.h"
#include "store/records.h"
#include "store/ui/inputlayer.h"

#include <QLabel>
#include <QLineEdit>
#include <QMap>

#include <iostream>

namespace
{

// 1366x768 unless SORANOWA_IM_SCREEN asks for another size ("1024x768").
QSize imScreen()
{
    const QStringList size = qEnvironmentVariable("SORANOWA_IM_SCREEN").split(QLatin1Char('x'));
    if (size.size() == 2 && size[0].toInt() > 0 && size[1].toInt() > 0)
        return QSize(size[0].toInt(), size[1].toInt());
    return QSize(1366, 768);
}

void typeInSession(const char *body)
{
    XSession x(imScreen());
    if (!x.ok())
        GTEST_SKIP() << x.error().toStdString();
    InputMethodSession im(x);
    if (!im.ok())
        GTEST_SKIP() << "no input method: " << im.error().toStdString();
    const XSession::Run run = x.runBody(QStringLiteral("DesktopTyping.") + QString::fromLatin1(body), im.bodyOptions());
    EXPECT_TRUE(run.passed) << run.output.toStdString();
    // What the input method composed and committed, for the log.
    for (const QString &line : run.output.split(QLatin1Char('\n')))
        if (line.startsWith(QStringLiteral("typed ")))
            std::cout << line.toStdString() << std::endl;
}

std::string prompts(const TestPrompt &prompt)
{
    std::string all;
    for (const PromptRequest &r : prompt.asked)
        all += "[" + r.title.toStdString() + "] " + r.text.toStdString() + "\n";
    return all;
}

// One customer record of Customer.snw as stored, found by its phone number.
QByteArray storedCustomer(const QString &file, const QByteArray &tel)
{
    const QByteArray bytes = ReadBytes(file);
    for (qsizetype at = 0; at + kCustomerRecordLength <= bytes.size(); at += kCustomerRecordLength) {
        const QByteArray record = bytes.mid(at, kCustomerRecordLength);
        if (record.mid(CustomerOffsets::Tel, CustomerOffsets::NameKana - CustomerOffsets::Tel).trimmed() == tel)
            return record;
    }
    return QByteArray();
}

QByteArray padded(const QByteArray &text, int width)
{
    return text.leftJustified(width, ' ');
}

// How much the composition of `typed` keys must show before the next key: one character a key.
std::function<bool(const QString &)> showsCharacters(int count)
{
    return [count](const QString &preedit) { return preedit.size() == count; };
}

class DesktopTyping : public DesktopTest
{
  protected:
    void SetUp() override
    {
        DesktopTest::SetUp();
        if (!InsideXSession())
            GTEST_SKIP() << "runs inside the X session with an input method that TypingWithMozc starts";
        // As the program starts: window keys wait for the composition, and a word without its
        // typed kana is read by the analyser.
        CompositionGuard::Install();
        InputLayer::SetWordReading([](const QString &word) {
            return MenuNameReading(word, QString(), ProgramMenuReader()).value_or(QString());
        });
    }

    // Kana input on in `field`, `keys` typed until the composition meets `shown`, then each of
    // `more` (conversion) until the composition has changed, and Return to commit. With `until`,
    // the last of `more` is pressed again (the next candidate) until the composition meets it.
    // Returns what the composition showed last before the commit.
    QString compose(QLineEdit *field, const QString &keys, const std::function<bool(const QString &)> &shown,
                    QStringList more = {}, const std::function<bool(const QString &)> &until = {})
    {
        if (!FocusWithKanaInput(field)) {
            ADD_FAILURE() << field->objectName().toStdString() << ": the input method did not start composing";
            return QString();
        }
        CompositionWatch watch(field);
        TypeKeys(keys);
        if (!watch.waitForPreedit(shown)) {
            ADD_FAILURE() << keys.toStdString() << " composed as \"" << watch.preedit().toStdString() << "\"";
            return QString();
        }
        if (until) {
            for (int next = 0; next < 40; ++next)
                more << more.last();
        }
        QStringList pressed;
        for (const QString &key : more) {
            if (until && until(watch.preedit()))
                break;
            const QString before = watch.preedit();
            PressKeys({key});
            pressed << key;
            if (!watch.waitForPreedit([&](const QString &p) { return p != before && !p.isEmpty(); })) {
                ADD_FAILURE() << key.toStdString() << " did not change the composition \"" << before.toStdString()
                              << "\"";
                return QString();
            }
        }
        const QString last = watch.preedit();
        if (until && !until(last))
            ADD_FAILURE() << "no candidate wanted among those of " << keys.toStdString() << ", last "
                          << last.toStdString();
        if (shotBeforeCommit) {
            shoot(shotBeforeCommit);
            shotBeforeCommit = nullptr;
        }
        PressKeys({QStringLiteral("Return")});
        EXPECT_TRUE(watch.waitForPreedit(QString())) << "still composing " << watch.preedit().toStdString();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !watch.commits().isEmpty(); }, 3000)) << "nothing committed";
        std::cout << "typed " << keys.toStdString() << " " << pressed.join(' ').toStdString() << ": composed \""
                  << last.toStdString() << "\", committed \"" << watch.commits().join(' ').toStdString()
                  << "\", field \"" << field->text().toStdString() << "\"" << std::endl;
        return last;
    }

    // Waits for the field to hold `expected`; the test's own message names what it held.
    static void expectText(QLineEdit *field, const QString &expected)
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return field->text() == expected; }, 3000))
            << field->objectName().toStdString() << " holds \"" << field->text().toStdString() << "\", not \""
            << expected.toStdString() << "\"";
    }

    // The screenshot `compose` takes of the next composition before it is committed.
    const char *shotBeforeCommit = nullptr;

    // The order window with a new caller's number typed with kana input on and checked.
    frmOrder *openForNewCaller()
    {
        frmOrder *order = openOrderWindow();
        if (!order)
            return nullptr;
        compose(order->txtTel, QStringLiteral("98760009"), showsCharacters(8));
        PressKeys({QStringLiteral("Return")});
        const bool isNew = QTest::qWaitFor([&] { return order->lblMsg->text() == QStringLiteral("新規客です"); }, 3000);
        EXPECT_TRUE(isNew) << order->lblMsg->text().toStdString() << "\n" << prompts(prompt);
        return isNew ? order : nullptr;
    }

    frmOrder *openOrderWindow()
    {
        openFrame();
        frmOrder *order = openChild<frmOrder>(Command::Uketsuke);
        if (order)
            EXPECT_TRUE(QTest::qWaitFor([&] { return order->txtTel->hasFocus(); }, 3000));
        return order;
    }
};

} // namespace

TEST(TypingWithMozc, OrderWindowPhoneInKanaMode)
{
    typeInSession("PhoneTypedInKanaModeFindsTheCaller");
}

TEST(TypingWithMozc, OrderWindowF10WhileComposing)
{
    typeInSession("F10WhileComposingConvertsInsteadOfOpeningTheSearch");
}

TEST(TypingWithMozc, OrderWindowNewCallerName)
{
    typeInSession("NewCallerNameConvertedToKanjiKeepsItsSound");
}

TEST(TypingWithMozc, OrderWindowPredictedName)
{
    typeInSession("NameChosenFromPredictionsIsReadWhole");
}

TEST(TypingWithMozc, CustomerRegistration)
{
    typeInSession("RegistrationStoresHalfWidthKanaAndAsciiNumbers");
}

TEST(TypingWithMozc, CustomerSearch)
{
    typeInSession("KatakanaSearchFindsHalfWidthCustomers");
}

TEST(TypingWithMozc, MenuNameReading)
{
    typeInSession("ReadingIsTheSoundOfTheCommittedWord");
}

TEST_F(DesktopTyping, PhoneTypedInKanaModeFindsTheCaller)
{
    addCustomer(QStringLiteral("0398760001"), QStringLiteral("ｽｽﾞｷ"));
    frmOrder *order = openOrderWindow();
    ASSERT_NE(order, nullptr);
    // The area code is there already; the rest is typed with the input method on, which shows
    // the digits full-width.
    shotBeforeCommit = "im_order_phone_composing";
    compose(order->txtTel, QStringLiteral("98760001"), showsCharacters(8));
    expectText(order->txtTel, QStringLiteral("0398760001"));
    PressKeys({QStringLiteral("Return")});
    EXPECT_TRUE(QTest::qWaitFor([&] { return order->lblMsg->text() == QStringLiteral("顧客です"); }, 3000))
        << order->lblMsg->text().toStdString();
    EXPECT_EQ(order->txtNameKana->text(), QStringLiteral("ｽｽﾞｷ"));
    EXPECT_EQ(CopiedText(order->txtTel), QStringLiteral("0398760001"));
    EXPECT_EQ(prompt.count(), 0) << prompts(prompt);
}

TEST_F(DesktopTyping, NewCallerNameConvertedToKanjiKeepsItsSound)
{
    addCustomer(QStringLiteral("0398760001"), QStringLiteral("ｽｽﾞｷ"));
    frmOrder *order = openForNewCaller();
    ASSERT_NE(order, nullptr);
    // 田中 chosen from the candidates: ﾅﾏｴ holds the sound typed, as the kana keys list it.
    const QString converted = compose(
        order->txtNameKana, QStringLiteral("tanaka"), [](const QString &p) { return p == QStringLiteral("たなか"); },
        {QStringLiteral("space")}, [](const QString &p) { return p == QStringLiteral("田中"); });
    EXPECT_EQ(converted, QStringLiteral("田中"));
    expectText(order->txtNameKana, QStringLiteral("ﾀﾅｶ"));
    EXPECT_EQ(CopiedText(order->txtNameKana), QStringLiteral("ﾀﾅｶ"));
    EXPECT_EQ(prompt.count(), 0) << prompts(prompt);
}

TEST_F(DesktopTyping, NameChosenFromPredictionsIsReadWhole)
{
    frmOrder *order = openForNewCaller();
    ASSERT_NE(order, nullptr);
    // 鈴木 among the predictions for "suzu": the sound of the whole name, not of what was typed.
    compose(
        order->txtNameKana, QStringLiteral("suzu"), [](const QString &p) { return p == QStringLiteral("すず"); },
        {QStringLiteral("Tab")}, [](const QString &p) { return p == QStringLiteral("鈴木"); });
    expectText(order->txtNameKana, QStringLiteral("ｽｽﾞｷ"));
    EXPECT_EQ(prompt.count(), 0) << prompts(prompt);
}

TEST_F(DesktopTyping, F10WhileComposingConvertsInsteadOfOpeningTheSearch)
{
    frmOrder *order = openOrderWindow();
    ASSERT_NE(order, nullptr);
    ASSERT_TRUE(FocusWithKanaInput(order->txtTel));
    {
        // Whatever dialog opens is recorded and closed, so a wrong answer cannot hang the test.
        QString opened;
        ModalHandler anyDialog([&](QWidget *dialog) {
            opened = dialog->objectName();
            dialog->close();
        });
        CompositionWatch watch(order->txtTel);
        TypeKeys(QStringLiteral("98760001"));
        ASSERT_TRUE(watch.waitForPreedit(showsCharacters(8))) << watch.preedit().toStdString();
        shoot("im_order_composing");
        const QString fullWidth = watch.preedit();
        PressKeys({QStringLiteral("F10")});
        // Mozc's F10 turns the composition half-width; it is still a composition.
        EXPECT_TRUE(watch.waitForPreedit(QStringLiteral("98760001")))
            << "composition " << fullWidth.toStdString() << " became " << watch.preedit().toStdString();
        PressKeys({QStringLiteral("Return")});
        EXPECT_TRUE(watch.waitForPreedit(QString()));
        expectText(order->txtTel, QStringLiteral("0398760001"));
        EXPECT_FALSE(anyDialog.done()) << "F10 opened " << opened.toStdString();
    }

    // With nothing being composed, F10 is the window's key again.
    ModalHandler search([](QWidget *dialog) { dialog->close(); });
    PressKeys({QStringLiteral("F10")});
    EXPECT_TRUE(QTest::qWaitFor([&] { return search.done(); }, 5000)) << "F10 did not open the customer search";
}

TEST_F(DesktopTyping, RegistrationStoresHalfWidthKanaAndAsciiNumbers)
{
    openFrame();
    frmCustNew dialog(*data, frame.get());
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.txtTel->hasFocus(); }, 3000));

    // 鈴木 from "suzuki" and a conversion (the next candidate until it shows): the field keeps
    // the sound typed, half-width.
    shotBeforeCommit = "im_registration_converting";
    const QString converted = compose(
        dialog.txtNameKana, QStringLiteral("suzuki"), [](const QString &p) { return p == QStringLiteral("すずき"); },
        {QStringLiteral("space")}, [](const QString &p) { return p == QStringLiteral("鈴木"); });
    EXPECT_EQ(converted, QStringLiteral("鈴木"));
    expectText(dialog.txtNameKana, QStringLiteral("ｽｽﾞｷ"));
    // Two digits too many: refused whole with the reason, never cut to what fits.
    compose(dialog.txtZip, QStringLiteral("154000123"), showsCharacters(9));
    EXPECT_TRUE(QTest::qWaitFor([&] { return prompt.count() == 1; }, 3000));
    ASSERT_EQ(prompt.count(), 1) << prompts(prompt);
    EXPECT_EQ(prompt.last().title, QStringLiteral("入力できる長さを超えています"));
    EXPECT_EQ(dialog.txtZip->text(), QString());
    compose(dialog.txtZip, QStringLiteral("1540001"), showsCharacters(7));
    expectText(dialog.txtZip, QStringLiteral("1540001"));
    // ♨ among the candidates of おんせん has no CP932 form: refused with its name, not stored as "?".
    compose(
        dialog.txtShiku, QStringLiteral("onsenn"), [](const QString &p) { return p == QStringLiteral("おんせん"); },
        {QStringLiteral("space")}, [](const QString &p) { return p == QStringLiteral("♨"); });
    EXPECT_TRUE(QTest::qWaitFor([&] { return prompt.count() == 2; }, 3000));
    ASSERT_EQ(prompt.count(), 2) << prompts(prompt);
    EXPECT_EQ(prompt.last().title, QStringLiteral("入力できない文字"));
    EXPECT_EQ(prompt.last().text, QStringLiteral("「♨」はこの欄に入力できません。"));
    EXPECT_EQ(dialog.txtShiku->text(), QString());
    compose(dialog.txtBanchi, QStringLiteral("1-2-3"), showsCharacters(5));
    expectText(dialog.txtBanchi, QStringLiteral("1-2-3"));
    // The number last, so that a refused one cannot keep the focus from the other fields.
    compose(dialog.txtTel, QStringLiteral("98761111"), showsCharacters(8));
    expectText(dialog.txtTel, QStringLiteral("0398761111"));
    shoot("im_registration_filled");

    PressKeys({QStringLiteral("alt+n")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return records().CustomerCount() == 1; }, 5000)) << prompts(prompt);
    const QByteArray record = storedCustomer(records().filePath(RecordStore::kCustomerFile), "0398761111");
    ASSERT_EQ(record.size(), kCustomerRecordLength);
    using namespace CustomerOffsets;
    EXPECT_EQ(record.mid(NameKana, Zip - NameKana).toHex(' '), padded("\xbd\xbd\xde\xb7", Zip - NameKana).toHex(' '));
    EXPECT_EQ(record.mid(Zip, City - Zip), padded("1540001", City - Zip));
    EXPECT_EQ(record.mid(Banchi, Points - Banchi), padded("1-2-3", Points - Banchi));
    // The only other box is the one that says the customer was registered.
    ASSERT_EQ(prompt.count(), 3) << prompts(prompt);
    EXPECT_EQ(prompt.last().title, QStringLiteral("登録完了"));
}

TEST_F(DesktopTyping, KatakanaSearchFindsHalfWidthCustomers)
{
    addCustomer(QStringLiteral("0398760001"), QStringLiteral("ｽｽﾞｷ"));
    addCustomer(QStringLiteral("0398760002"), QStringLiteral("ｽｽﾞｷﾊﾅｺ"));
    addCustomer(QStringLiteral("0398760003"), QStringLiteral("ｽｽｷ"));
    addCustomer(QStringLiteral("0398760004"), QStringLiteral("ｻﾄｳ"));
    frmCustView view(*data);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));

    // スズキ: "suzuki" turned into full-width katakana with F7.
    const QString katakana =
        compose(view.txtMojiSearch, QStringLiteral("suzuki"),
                [](const QString &p) { return p == QStringLiteral("すずき"); }, {QStringLiteral("F7")});
    EXPECT_EQ(katakana, QStringLiteral("スズキ"));
    expectText(view.txtMojiSearch, QStringLiteral("ｽｽﾞｷ"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return view.RowCount() == 2; }, 3000)) << view.RowCount() << " rows";
    ASSERT_NE(view.SelectedHit(), nullptr);
    EXPECT_TRUE(view.SelectedHit()->NameKana.startsWith(QStringLiteral("ｽｽﾞｷ")));
    EXPECT_EQ(prompt.count(), 0) << prompts(prompt);
}

TEST_F(DesktopTyping, ReadingIsTheSoundOfTheCommittedWord)
{
    // The words Mozc offers for "tenpu" and "tenpura", with their sounds.
    const QMap<QString, QString> sound = {
        {QStringLiteral("天ぷら"), QStringLiteral("ﾃﾝﾌﾟﾗ")},
        {QStringLiteral("天ぷらそば"), QStringLiteral("ﾃﾝﾌﾟﾗｿﾊﾞ")},
        {QStringLiteral("天麩羅"), QStringLiteral("ﾃﾝﾌﾟﾗ")},
        {QStringLiteral("天婦羅"), QStringLiteral("ﾃﾝﾌﾟﾗ")},
        {QStringLiteral("てんぷら"), QStringLiteral("ﾃﾝﾌﾟﾗ")},
        {QStringLiteral("テンプラ"), QStringLiteral("ﾃﾝﾌﾟﾗ")},
        {QStringLiteral("天ぷら粉"), QStringLiteral("ﾃﾝﾌﾟﾗｺ")},
        {QStringLiteral("天ぷらうどん"), QStringLiteral("ﾃﾝﾌﾟﾗｳﾄﾞﾝ")},
        {QStringLiteral("テンプレート"), QStringLiteral("ﾃﾝﾌﾟﾚｰﾄ")},
        {QStringLiteral("テンプル"), QStringLiteral("ﾃﾝﾌﾟﾙ")},
        {QStringLiteral("添付"), QStringLiteral("ﾃﾝﾌﾟ")},
        {QStringLiteral("天賦"), QStringLiteral("ﾃﾝﾌﾟ")},
        {QStringLiteral("転封"), QStringLiteral("ﾃﾝﾌﾟ")},
        {QStringLiteral("てんぷ"), QStringLiteral("ﾃﾝﾌﾟ")},
    };
    MenuCatalogue::Group group;
    group.name = QStringLiteral("麺");
    frmMenuName dialog(frmMenuName::Mode::Add, group);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));

    const auto typeName = [&](const QString &keys, const QString &kana, const QString &choose,
                              const std::function<bool(const QString &)> &until = {}) {
        // A new name each time: the old one selected and removed.
        if (!dialog.txtName->text().isEmpty()) {
            EXPECT_TRUE(EraseWithKeys(dialog.txtName));
            EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.txtNameKana->text().isEmpty(); }, 3000));
        }
        compose(
            dialog.txtName, keys, [&](const QString &p) { return p == kana; }, {choose}, until);
        const QString name = dialog.txtName->text();
        ASSERT_TRUE(sound.contains(name)) << "Mozc committed " << name.toStdString() << " for " << keys.toStdString()
                                          << "; add its sound to the list";
        expectText(dialog.txtNameKana, sound.value(name));
    };
    // The prediction completes the word: its whole sound, not the three kana typed.
    typeName(QStringLiteral("tenpu"), QStringLiteral("てんぷ"), QStringLiteral("Tab"));
    EXPECT_NE(dialog.txtNameKana->text(), QStringLiteral("ﾃﾝﾌﾟ"));
    // A prediction in kanji, chosen after passing others (テンプレート): the sound of the one
    // committed, not of one passed on the way.
    typeName(QStringLiteral("tenpu"), QStringLiteral("てんぷ"), QStringLiteral("Tab"),
             [](const QString &p) { return p.startsWith(QStringLiteral("天ぷら")); });
    shoot("im_menu_name_predicted");
    // A conversion of what was typed: the sound typed.
    typeName(QStringLiteral("tenpu"), QStringLiteral("てんぷ"), QStringLiteral("space"));
    typeName(QStringLiteral("tenpura"), QStringLiteral("てんぷら"), QStringLiteral("space"));

    // A reading typed by hand in hiragana is kept as half-width katakana, as the search reads it.
    ClickWithPointer(dialog.txtNameKana);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.txtNameKana->hasFocus(); }, 3000));
    ASSERT_TRUE(EraseWithKeys(dialog.txtNameKana));
    compose(dialog.txtNameKana, QStringLiteral("tenndonn"),
            [](const QString &p) { return p == QStringLiteral("てんどん"); });
    expectText(dialog.txtNameKana, QStringLiteral("ﾃﾝﾄﾞﾝ"));
    EXPECT_EQ(dialog.txtName->text(), QStringLiteral("天ぷら"));
}
