// The message boxes' default answers and the keyboard helpers every window uses, on real widgets.
#include <gtest/gtest.h>

#include "mock/modal.h"
#include "platform/ui/composition.h"
#include "platform/ui/enterkeys.h"
#include "platform/ui/messageboxprompt.h"
#include "platform/ui/windowkeys.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>
#include <QTest>
#include <QVBoxLayout>

namespace
{

// Enter on whatever the box gives the focus to, once it shows.
PromptAnswer answerWithEnter(const PromptRequest &request)
{
    // The handler is set up before ask() so it is waiting when the box shows; done() fails the
    // test if it never ran, so the answer returned is the one Enter produced.
    MessageBoxPrompt prompt;
    ModalHandler enter([](QWidget *box) { QTest::keyClick(box, Qt::Key_Return); });
    const PromptAnswer answer = prompt.ask(request);
    EXPECT_TRUE(enter.done());
    return answer;
}

} // namespace

TEST(MessageBoxDefaults, EnterGivesTheNamedDefaultOrTheFirstButton)
{
    const QString title = QStringLiteral("削除確認");
    const QString text = QStringLiteral("削除してもよろしいですか？");
    // With no default named, YesNo must answer Yes, its first button.
    EXPECT_EQ(answerWithEnter({PromptIcon::Question, title, text, PromptButtons::YesNo}), PromptAnswer::Yes);
    // A named default wins over the first button, so Enter here must give No.
    EXPECT_EQ(answerWithEnter({PromptIcon::Question, title, text, PromptButtons::YesNo, PromptAnswer::No}),
              PromptAnswer::No);
    // The same holds for a third button: Cancel, the last of YesNoCancel, is taken when named.
    EXPECT_EQ(answerWithEnter({PromptIcon::Question, title, text, PromptButtons::YesNoCancel, PromptAnswer::Cancel}),
              PromptAnswer::Cancel);
    EXPECT_EQ(answerWithEnter({PromptIcon::Warning, title, text, PromptButtons::OkCancel, PromptAnswer::Cancel}),
              PromptAnswer::Cancel);
}

TEST(WindowKeyboard, EnterPressesAFocusedButtonAndTakesAListRow)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *field = new QLineEdit(&window);
    auto *button = new QPushButton(QStringLiteral("店頭お持帰り(&O)"), &window);
    auto *list = new QListWidget(&window);
    list->addItems({QStringLiteral("一"), QStringLiteral("二")});
    layout->addWidget(field);
    layout->addWidget(button);
    layout->addWidget(list);
    // The helpers are installed before the window is shown, so every key in this test already
    // passes through them.
    EnterPressesFocusedButton(&window);
    QString taken;
    TakeRowOnEnter(list, [&] { taken = list->currentItem()->text(); });
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    button->setFocus();
    // Return and keypad Enter each press the focused button, so the count reaches 2.
    QTest::keyClick(button, Qt::Key_Return);
    QTest::keyClick(button, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(clicks, 2);
    // Enter in a field is the field's; a disabled button is never pressed.
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(clicks, 2);
    button->setFocus();
    button->setEnabled(false);
    // The key goes to the window rather than the button; a disabled button must still not be
    // pressed, so the count stays 2.
    QTest::keyClick(&window, Qt::Key_Return);
    EXPECT_EQ(clicks, 2);

    // A list without a current row lets Enter pass; with one, Enter takes it.
    list->setFocus();
    // The callback reads currentItem(), which has no item at row -1, so Enter must pass by without
    // calling it.
    list->setCurrentRow(-1);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(taken, QString());
    list->setCurrentRow(1);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(taken, QStringLiteral("二"));

    // The search field keeps the focus while the arrows move the row.
    taken.clear();
    // Row 1 is still current here, so Up must move it to row 0 while the focus stays in the field,
    // and Return in the field takes that row.
    SearchFieldDrivesList(field, list, [&] { taken = list->currentItem()->text(); });
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Up);
    EXPECT_TRUE(field->hasFocus());
    EXPECT_EQ(list->currentRow(), 0);
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(taken, QStringLiteral("一"));
}

TEST(WindowKeyboard, AWindowsButtonKeyComesBeforeTheSameKeyOutsideIt)
{
    QWidget frame;
    auto *layout = new QVBoxLayout(&frame);
    auto *child = new QWidget(&frame);
    auto *inner = new QVBoxLayout(child);
    auto *fee = new QPushButton(QStringLiteral("配達料追加(&H)"), child);
    auto *field = new QLineEdit(child);
    inner->addWidget(fee);
    inner->addWidget(field);
    layout->addWidget(child);
    // The frame's own Alt+H (a menu's key).
    int frameKeys = 0;
    auto *help = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_H), &frame, [&] { ++frameKeys; });
    int feeClicks = 0;
    QObject::connect(fee, &QPushButton::clicked, [&] { ++feeClicks; });
    // Alt+H matches both the button's (&H) mnemonic and the frame's shortcut; the child's button
    // must win.
    PreferWindowKeys(child, {fee});
    frame.show();
    QApplication::setActiveWindow(&frame);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));

    field->setFocus();
    // The press counts for the button only: the frame's shortcut does not fire and no letter
    // reaches the field.
    QTest::keyClick(field, Qt::Key_H, Qt::AltModifier);
    EXPECT_EQ(feeClicks, 1);
    EXPECT_EQ(frameKeys, 0);
    EXPECT_EQ(field->text(), QString()) << "the key is the button's, not a letter typed";
    // A disabled button leaves the key to the frame.
    fee->setEnabled(false);
    // With the button disabled, the same Alt+H now reaches the frame's shortcut.
    QTest::keyClick(field, Qt::Key_H, Qt::AltModifier);
    EXPECT_EQ(feeClicks, 1);
    EXPECT_EQ(frameKeys, 1);
    delete help;
}

TEST(CompositionGuardTest, ShortcutsWaitForTheCompositionAndFollowItsField)
{
    // The guard is installed for the whole application before any field or shortcut exists, so it
    // sees the first composition.
    CompositionGuard::Install();
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *first = new QLineEdit(&window);
    auto *second = new QLineEdit(&window);
    layout->addWidget(first);
    layout->addWidget(second);
    int f10 = 0;
    auto *key = new QShortcut(QKeySequence(Qt::Key_F10), &window, [&] { ++f10; });
    (void)key;
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    first->setFocus();
    // A preedit with no commit string starts a composition in the first field, and F10 must not
    // reach the window's shortcut while it lasts.
    QInputMethodEvent open(QStringLiteral("でんわ"), {});
    QApplication::sendEvent(first, &open);
    EXPECT_EQ(CompositionGuard::ComposingWidget(), first);
    QTest::keyClick(first, Qt::Key_F10);
    EXPECT_EQ(f10, 0);
    // An empty composition elsewhere does not end this one.
    QInputMethodEvent other(QString(), {});
    // The empty preedit goes to the second field; only the composing field's own events may end
    // the composition.
    QApplication::sendEvent(second, &other);
    EXPECT_TRUE(CompositionGuard::Composing());
    QInputMethodEvent done(QString(), {});
    done.setCommitString(QStringLiteral("電話"));
    // Committing "電話" in the same field ends the composition, so the next F10 reaches the shortcut
    // and the count becomes 1.
    QApplication::sendEvent(first, &done);
    EXPECT_FALSE(CompositionGuard::Composing());
    EXPECT_EQ(first->text(), QStringLiteral("電話"));
    QTest::keyClick(first, Qt::Key_F10);
    EXPECT_EQ(f10, 1);

    // A field destroyed while composing leaves no composition behind.
    auto *gone = new QLineEdit(&window);
    gone->show();
    gone->setFocus();
    QInputMethodEvent again(QStringLiteral("て"), {});
    QApplication::sendEvent(gone, &again);
    ASSERT_TRUE(CompositionGuard::Composing());
    // Deleting the composing field must clear the guard's state; otherwise every later shortcut
    // would stay held.
    delete gone;
    EXPECT_FALSE(CompositionGuard::Composing());
}
