// The input layer on plain fields: what each kind makes of keys, committed words and pastes, the
// stored-byte limits, and characters the data files cannot hold.
#include <gtest/gtest.h>

#include "mock/inputmethod.h"
#include "mock/testprompt.h"
#include "store/ui/inputlayer.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

namespace
{

void paste(QLineEdit *edit, const QString &text)
{
    QApplication::clipboard()->setText(text);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
}

struct Field {
    QWidget window;
    QLineEdit *edit = new QLineEdit(&window);
    Field(InputKind kind, int bytes, int characters = 0)
    {
        InputLayer::Equip(edit, kind, bytes, characters);
        window.show();
        QApplication::setActiveWindow(&window);
        edit->setFocus();
    }
};

// The paste command of a field's context menu, in English or in Japanese.
QAction *pasteIn(QMenu *menu)
{
    for (QAction *action : menu->actions()) {
        if (action->text().contains(QStringLiteral("Paste")) || action->text().contains(QStringLiteral("貼り付け")))
            return action;
    }
    return nullptr;
}

const QString kNoCp932Title = QStringLiteral("入力できない文字");

} // namespace

TEST(InputLayer, NumberFieldsStoreWhatTheInputMethodCommitsAsAscii)
{
    TestPrompt prompt;
    Field f(InputKind::InputMethodOff, 14);
    EXPECT_TRUE(f.edit->inputMethodHints() & Qt::ImhLatinOnly);
    EXPECT_TRUE(f.edit->inputMethodHints() & Qt::ImhPreferNumbers);

    ComposeWord(f.edit, {QStringLiteral("０３"), QStringLiteral("０３９８７６０００１")},
                QStringLiteral("０３９８７６０００１"));
    EXPECT_EQ(f.edit->text(), QStringLiteral("0398760001"));
    f.edit->clear();
    ComposeWord(f.edit, {}, QStringLiteral("０３－１２３４－５６７８"));
    EXPECT_EQ(f.edit->text(), QStringLiteral("03-1234-5678"));
    // Keys that bring full-width text (a keyboard layout of the input method) too.
    f.edit->clear();
    TypeKeys(f.edit, QStringLiteral("１２ー３"));
    EXPECT_EQ(f.edit->text(), QStringLiteral("12-3"));
    f.edit->clear();
    paste(f.edit, QStringLiteral("０９０ー１１１１ー２２２２\n"));
    EXPECT_EQ(f.edit->text(), QStringLiteral("090-1111-2222"));
    EXPECT_EQ(prompt.count(), 0);
}

TEST(InputLayer, LimitsRefuseWhatDoesNotFitAndLoadedValuesShowWhole)
{
    TestPrompt prompt;
    Field f(InputKind::InputMethodOff, 8);
    QTest::keyClicks(f.edit, QStringLiteral("154000123"));
    EXPECT_EQ(f.edit->text(), QStringLiteral("15400012")); // the 9th byte is refused
    EXPECT_EQ(prompt.count(), 0);

    // A paste or a word that does not fit is refused whole, with the reason.
    f.edit->setText(QStringLiteral("1540"));
    f.edit->end(false);
    paste(f.edit, QStringLiteral("00012"));
    ASSERT_EQ(prompt.count(), 1);
    EXPECT_EQ(prompt.last().title, QStringLiteral("入力できる長さを超えています"));
    EXPECT_EQ(prompt.last().text, QStringLiteral("この欄には8文字まで入力できます。"));
    EXPECT_EQ(f.edit->text(), QStringLiteral("1540"));
    EXPECT_TRUE(f.edit->hasFocus());
    // In place of a selection it fits.
    f.edit->selectAll();
    paste(f.edit, QStringLiteral("１５４０００１"));
    EXPECT_EQ(f.edit->text(), QStringLiteral("1540001"));
    EXPECT_EQ(prompt.count(), 1);

    // What the program puts in is shown whole; it can be shortened, not lengthened.
    f.edit->setText(QStringLiteral("0312345678901"));
    EXPECT_EQ(f.edit->text(), QStringLiteral("0312345678901"));
    f.edit->end(false);
    QTest::keyClick(f.edit, Qt::Key_9);
    EXPECT_EQ(f.edit->text(), QStringLiteral("0312345678901"));
    QTest::keyClick(f.edit, Qt::Key_Backspace);
    EXPECT_EQ(f.edit->text(), QStringLiteral("031234567890"));
}

TEST(InputLayer, JapaneseFieldsCountBytesAndRefuseCharactersWithoutCp932)
{
    TestPrompt prompt;
    Field f(InputKind::Japanese, 10);
    ComposeWord(f.edit, {QStringLiteral("にし"), QStringLiteral("西")}, QStringLiteral("西"));
    ComposeWord(f.edit, {}, QStringLiteral("１－２－３"));
    EXPECT_EQ(f.edit->text(), QStringLiteral("西1-2-3"));
    // Two bytes are left: one more full-width character, then nothing.
    ComposeWord(f.edit, {QStringLiteral("ごう")}, QStringLiteral("号室"));
    EXPECT_EQ(f.edit->text(), QStringLiteral("西1-2-3"));
    ASSERT_EQ(prompt.count(), 1);
    EXPECT_EQ(prompt.last().text, QStringLiteral("この欄には半角で10文字（全角で5文字）まで入力できます。"));
    ComposeWord(f.edit, {QStringLiteral("ごう")}, QStringLiteral("号"));
    EXPECT_EQ(f.edit->text(), QStringLiteral("西1-2-3号"));

    f.edit->clear();
    prompt.clear();
    ComposeWord(f.edit, {QStringLiteral("ほっけ")}, QStringLiteral("𩸽"));
    ASSERT_EQ(prompt.count(), 1);
    EXPECT_EQ(prompt.last().icon, PromptIcon::Warning);
    EXPECT_EQ(prompt.last().title, kNoCp932Title);
    EXPECT_EQ(prompt.last().text, QStringLiteral("「𩸽」はこの欄に入力できません。"));
    EXPECT_TRUE(f.edit->text().isEmpty());
    EXPECT_TRUE(f.edit->hasFocus());
    paste(f.edit, QStringLiteral("温泉♨"));
    ASSERT_EQ(prompt.count(), 2);
    EXPECT_EQ(prompt.last().text, QStringLiteral("「♨」はこの欄に入力できません。"));
    EXPECT_TRUE(f.edit->text().isEmpty());

    // The context menu's paste goes through the same checks.
    QContextMenuEvent menuEvent(QContextMenuEvent::Keyboard, QPoint(2, 2), f.edit->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(f.edit, &menuEvent);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QAction *pasteAction = pasteIn(menu);
    ASSERT_NE(pasteAction, nullptr);
    QApplication::clipboard()->setText(QStringLiteral("湯♨"));
    pasteAction->trigger();
    menu->close();
    EXPECT_EQ(prompt.count(), 3);
    EXPECT_TRUE(f.edit->text().isEmpty());
    QApplication::clipboard()->setText(QStringLiteral("３ー５"));
    QApplication::sendEvent(f.edit, &menuEvent);
    menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    pasteIn(menu)->trigger();
    menu->close();
    EXPECT_EQ(f.edit->text(), QStringLiteral("3-5"));
}

TEST(InputLayer, KanaFieldsStoreTheSoundTypedNeverTheKanji)
{
    TestPrompt prompt;
    Field f(InputKind::HalfWidthKana, 30);
    ComposeWord(f.edit,
                {QStringLiteral("す"), QStringLiteral("すz"), QStringLiteral("すず"), QStringLiteral("すずき"),
                 QStringLiteral("鈴木")},
                QStringLiteral("鈴木"));
    EXPECT_EQ(f.edit->text(), QStringLiteral("ｽｽﾞｷ"));
    EXPECT_EQ(f.edit->text().toUtf8(), QStringLiteral("ｽｽﾞｷ").toUtf8());

    const QStringList committedForms = {QStringLiteral("すずき"), QStringLiteral("スズキ")};
    for (const QString &committed : committedForms) {
        f.edit->clear();
        ComposeWord(f.edit, {QStringLiteral("すずき")}, committed);
        EXPECT_EQ(f.edit->text(), QStringLiteral("ｽｽﾞｷ")) << committed.toStdString();
    }
    f.edit->clear();
    paste(f.edit, QStringLiteral("たなか　はなこ"));
    EXPECT_EQ(f.edit->text(), QStringLiteral("ﾀﾅｶ ﾊﾅｺ"));
    EXPECT_EQ(prompt.count(), 0);

    // A kanji word whose kana was never seen is refused, unless the analyser can read it.
    f.edit->clear();
    ComposeWord(f.edit, {}, QStringLiteral("田中"));
    ASSERT_EQ(prompt.count(), 1);
    EXPECT_EQ(prompt.last().text, QStringLiteral("「田中」はこの欄に入力できません。半角ｶﾅで入力してください。"));
    EXPECT_TRUE(f.edit->text().isEmpty());
    InputLayer::SetWordReading(
        [](const QString &word) { return word == QStringLiteral("田中") ? QStringLiteral("タナカ") : QString(); });
    ComposeWord(f.edit, {}, QStringLiteral("田中"));
    InputLayer::SetWordReading(nullptr);
    EXPECT_EQ(f.edit->text(), QStringLiteral("ﾀﾅｶ"));
    EXPECT_EQ(prompt.count(), 1);

    // A prediction taken after a prefix: the prefix is not the word's sound.
    f.edit->clear();
    ComposeWord(f.edit, {QStringLiteral("てんぷ"), QStringLiteral("テンプレート"), QStringLiteral("天ぷらそば")},
                QStringLiteral("天ぷらそば"));
    EXPECT_TRUE(f.edit->text().isEmpty());
    EXPECT_EQ(prompt.count(), 2);
}

TEST(InputLayer, ANameTakenFromThePredictionsIsStoredAsTheSoundOfTheWholeWord)
{
    TestPrompt prompt;
    ScopedWordReadings analyser({{QStringLiteral("鈴木"), QStringLiteral("スズキ")},
                                 {QStringLiteral("東海林"), QStringLiteral("トウカイリン")}});
    Field f(InputKind::HalfWidthKana, 30);
    // "suzu", Tab, Tab: a hiragana prediction is shown first, then 鈴木 is taken.
    ComposeWord(f.edit,
                {QStringLiteral("s"), QStringLiteral("す"), QStringLiteral("すz"), QStringLiteral("すず"),
                 QStringLiteral("すずしい"), QStringLiteral("鈴木")},
                QStringLiteral("鈴木"));
    EXPECT_EQ(f.edit->text(), QStringLiteral("ｽｽﾞｷ"));

    // Converted by space after the whole sound: the typed kana stays, even where the analyser reads
    // the word otherwise.
    const QStringList whole[] = {
        {QStringLiteral("す"), QStringLiteral("すず"), QStringLiteral("すずk"), QStringLiteral("すずき"),
         QStringLiteral("鈴木")},
        {QStringLiteral("し"), QStringLiteral("しょ"), QStringLiteral("しょう"), QStringLiteral("しょうj"),
         QStringLiteral("しょうじ"), QStringLiteral("東海林")},
    };
    for (const QStringList &typed : whole) {
        f.edit->clear();
        ComposeWord(f.edit, typed, typed.last());
    }
    EXPECT_EQ(f.edit->text(), QStringLiteral("ｼｮｳｼﾞ"));
    f.edit->clear();
    ComposeWord(f.edit, whole[0], QStringLiteral("鈴木"));
    EXPECT_EQ(f.edit->text(), QStringLiteral("ｽｽﾞｷ"));
    EXPECT_EQ(prompt.count(), 0);

    // A word the analyser cannot read, after no more kana than it has characters: the prefix is
    // not stored silently.
    f.edit->clear();
    ComposeWord(f.edit, {QStringLiteral("す"), QStringLiteral("すず"), QStringLiteral("鈴代")}, QStringLiteral("鈴代"));
    EXPECT_TRUE(f.edit->text().isEmpty());
    ASSERT_EQ(prompt.count(), 1);
    EXPECT_EQ(prompt.last().title, QStringLiteral("読みを確かめられません"));
    EXPECT_EQ(prompt.last().text, QStringLiteral("「鈴代」の読みが「ｽｽﾞ」だけなのか確かめられません。\n"
                                                 "読みを最後まで入力してから変換するか、かなのまま確定してください。"));
    // An unknown name typed whole goes in as typed.
    ComposeWord(f.edit,
                {QStringLiteral("た"), QStringLiteral("たか"), QStringLiteral("たかな"), QStringLiteral("たかなし"),
                 QStringLiteral("小鳥遊")},
                QStringLiteral("小鳥遊"));
    EXPECT_EQ(f.edit->text(), QStringLiteral("ﾀｶﾅｼ"));
    EXPECT_EQ(prompt.count(), 1);
}

TEST(InputLayer, TheLineEditOfAnEditableComboBoxIsEquippedToo)
{
    TestPrompt prompt;
    QComboBox combo;
    combo.setEditable(true);
    InputLayer *layer = InputLayer::Equip(&combo, InputKind::InputMethodOff, 5);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(InputLayer::Of(combo.lineEdit()), layer);
    EXPECT_EQ(layer->byteLimit(), 5);
    ComposeWord(combo.lineEdit(), {}, QStringLiteral("１２０"));
    EXPECT_EQ(combo.currentText(), QStringLiteral("120"));
    QComboBox fixed;
    EXPECT_EQ(InputLayer::Equip(&fixed, InputKind::InputMethodOff, 5), nullptr);
}
