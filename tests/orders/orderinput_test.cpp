// The order window typed through a Japanese input method: a phone number committed in
// full-width finds its caller, and a new caller's name converted to kanji is stored as the kana.
#include "orderdata.h"

#include "customers/customerfields.h"
#include "customers/ui/frmCustNew.h"
#include "mock/inputmethod.h"
#include "orders/ui/frmOrder.h"
#include "store/cp932.h"
#include "store/ui/inputlayer.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace
{

// Fixture with the order window set up with motives and the shop number, then sized, shown and
// made active, so typed and composed input reaches the focused field.
class OrderInput : public OrderDataTest
{
  protected:
    void SetUp() override
    {
        OrderDataTest::SetUp();
        data->settings.MotiveList = BuildMotiveList();
        data->settings.Shop.ShopTel = {"03", "1234", "5678"};
        w = std::make_unique<frmOrder>(*data);
        w->resize(1100, 680);
        w->show();
        QApplication::setActiveWindow(w.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }
    void TearDown() override
    {
        // The window is destroyed before the base TearDown releases the data it was built on.
        w.reset();
        OrderDataTest::TearDown();
    }
    // Returns null when no child has that name.
    template <typename T> T *get(const char *name) { return w->findChild<T *>(QString::fromLatin1(name)); }
    void check()
    {
        // Processing events after the click lets the check's results reach the labels and fields
        // before they are read.
        QTest::mouseClick(get<QPushButton>("cmdCheck"), Qt::LeftButton);
        QApplication::processEvents();
    }
    // Selects the field's whole text so the committed number replaces whatever it held, then
    // composes it with a single preedit equal to the commit.
    void typeTel(const QString &committed)
    {
        QLineEdit *tel = get<QLineEdit>("txtTel");
        tel->setFocus();
        tel->selectAll();
        ComposeWord(tel, {committed}, committed);
    }

    std::unique_ptr<frmOrder> w;
};

} // namespace

TEST_F(OrderInput, AFullWidthNumberFindsItsCallerAndHyphensKeepTheirRule)
{
    addCustomer("0398760001", QStringLiteral("ﾔﾏﾀﾞ"));
    // Full-width digits are committed and the field keeps them as ASCII, so the lookup finds the
    // caller without a prompt.
    typeTel(QStringLiteral("０３９８７６０００１"));
    EXPECT_EQ(get<QLineEdit>("txtTel")->text(), QStringLiteral("0398760001"));
    check();
    EXPECT_EQ(prompt.count(), 0);
    EXPECT_EQ(get<QLabel>("lblMsg")->text(), QStringLiteral("顧客です"));
    EXPECT_EQ(get<QLineEdit>("txtNameKana")->text(), QStringLiteral("ﾔﾏﾀﾞ"));

    // The phone box still takes no hyphen: the staff see the number as it was understood.
    typeTel(QStringLiteral("０３－９８７６－０００１"));
    EXPECT_EQ(get<QLineEdit>("txtTel")->text(), QStringLiteral("03-9876-0001"));
    check();
    ASSERT_EQ(prompt.count(), 1);
    EXPECT_EQ(prompt.last().text, QStringLiteral("数字以外は入力できません。"));
}

TEST_F(OrderInput, ANewCallersNameConvertedToKanjiIsStoredAsTheKanaTyped)
{
    // For a number not on file, the check asks nothing and the name field waits with its text
    // preselected.
    typeTel(QStringLiteral("０３１１１１２２２２"));
    check();
    ASSERT_EQ(prompt.count(), 0);
    QLineEdit *name = get<QLineEdit>("txtNameKana");
    ASSERT_EQ(name->selectedText(), QStringLiteral("ｳｴ"));
    name->setFocus();
    // The preedit runs from hiragana to the kanji 鈴木, yet the field must hold the reading in
    // half-width kana.
    ComposeWord(name, {QStringLiteral("す"), QStringLiteral("すず"), QStringLiteral("すずき"), QStringLiteral("鈴木")},
                QStringLiteral("鈴木"));
    EXPECT_EQ(name->text(), QStringLiteral("ｽｽﾞｷ"));
    QLineEdit *zip = get<QLineEdit>("txtZip");
    zip->setFocus();
    // The zip code is committed without a preedit, and its full-width digits are stored as ASCII.
    ComposeWord(zip, {}, QStringLiteral("１５４０００１"));
    QTest::mouseClick(get<QPushButton>("cmdNew"), Qt::LeftButton);
    ASSERT_EQ(prompt.count(), 1);
    EXPECT_EQ(prompt.last().title, QStringLiteral("登録完了"));

    // The first record of the customer file, read raw: the phone is padded with spaces to 14
    // bytes, the kana name to 30 and the zip to 8.
    const QByteArray rec = folder.read(RecordStore::kCustomerFile).mid(0, kCustomerRecordLength);
    EXPECT_EQ(rec.mid(CustomerOffsets::Tel, 14), QByteArray("0311112222    "));
    EXPECT_EQ(rec.mid(CustomerOffsets::NameKana, 30), QByteArray("\xBD\xBD\xDE\xB7") + QByteArray(26, ' '));
    EXPECT_EQ(rec.mid(CustomerOffsets::Zip, 8), QByteArray("1540001 "));
}

TEST_F(OrderInput, ANewCallersNameTakenFromThePredictionsIsStoredWhole)
{
    // Gives 鈴木 the reading スズキ for the length of the test.
    ScopedWordReadings analyser({{QStringLiteral("鈴木"), QStringLiteral("スズキ")}});
    typeTel(QStringLiteral("０３１１１１２２２２"));
    check();
    ASSERT_EQ(prompt.count(), 0);
    QLineEdit *name = get<QLineEdit>("txtNameKana");
    name->setFocus();
    name->selectAll();
    // "suzu", Tab (the first prediction), Tab (鈴木), Return.
    ComposeWord(name,
                {QStringLiteral("s"), QStringLiteral("す"), QStringLiteral("すz"), QStringLiteral("すず"),
                 QStringLiteral("鈴"), QStringLiteral("鈴木")},
                QStringLiteral("鈴木"));
    // The typed kana stop at すず, so the final ｷ can only come from the reading given for 鈴木: the
    // whole name is stored, not just the typed part.
    EXPECT_EQ(name->text(), QStringLiteral("ｽｽﾞｷ"));
    QTest::mouseClick(get<QPushButton>("cmdNew"), Qt::LeftButton);
    ASSERT_EQ(prompt.count(), 1);
    EXPECT_EQ(prompt.last().title, QStringLiteral("登録完了"));
    const QByteArray rec = folder.read(RecordStore::kCustomerFile).mid(0, kCustomerRecordLength);
    EXPECT_EQ(rec.mid(CustomerOffsets::NameKana, 30), QByteArray("\xBD\xBD\xDE\xB7") + QByteArray(26, ' '));
}

TEST_F(OrderInput, TheCallersFieldsTakeWhatTheCustomerWindowsTakeAndNoMoreThanTheRecordHolds)
{
    frmCustNew customerWindow(*data);
    // Each customer field must have the same input layer kind in the order window and the
    // new-customer window, and each must have the byte limit CustomerFieldLimit gives for its
    // window.
    for (const CustomerFieldRow &row : CustomerFieldTable()) {
        const InputLayer *order = InputLayer::Of(get<QLineEdit>(row.control));
        const InputLayer *customer =
            InputLayer::Of(customerWindow.findChild<QLineEdit *>(QString::fromLatin1(row.control)));
        ASSERT_NE(order, nullptr) << row.control;
        ASSERT_NE(customer, nullptr) << row.control;
        EXPECT_EQ(order->kind(), customer->kind()) << row.control;
        EXPECT_EQ(order->byteLimit(), CustomerFieldLimit(row, CustomerWindow::Order)) << row.control;
        EXPECT_EQ(customer->byteLimit(), CustomerFieldLimit(row, CustomerWindow::NewCustomer)) << row.control;
    }

    // A 番地 longer than the record's 46 bytes is refused where it is typed, as in the customer windows.
    QLineEdit *banchi = get<QLineEdit>("txtBanchi");
    banchi->setEnabled(true);
    banchi->setFocus();
    // Cleared so that only the prompt for the over-long input is counted.
    prompt.clear();
    // 24 full-width characters take 48 bytes, more than the 46 the field holds, so the input is
    // refused with a prompt and the field stays empty.
    ComposeWord(banchi, {QString(24, QChar(0x3042))}, QString(24, QChar(0x3042)));
    ASSERT_EQ(prompt.count(), 1);
    EXPECT_EQ(prompt.last().title, QStringLiteral("入力できる長さを超えています"));
    EXPECT_EQ(prompt.last().text, QStringLiteral("この欄には半角で46文字（全角で23文字）まで入力できます。"));
    EXPECT_TRUE(banchi->text().isEmpty());
    // 23 full-width characters fill exactly 46 bytes and are accepted.
    ComposeWord(banchi, {QString(23, QChar(0x3042))}, QString(23, QChar(0x3042)));
    EXPECT_EQ(banchi->text(), QString(23, QChar(0x3042)));
}
