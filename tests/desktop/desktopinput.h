#pragma once
// Typing into the program's windows as a person does with a Japanese input method: key presses
// sent through the X server (xdotool), so the input method sees every one of them, and what the
// input method shows and commits in a field watched as it happens.
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QLineEdit;
class QWidget;

// What the input method shows in one field (its composition) and what it has committed there.
class CompositionWatch : public QObject
{
  public:
    explicit CompositionWatch(QLineEdit *field);
    QString preedit() const { return m_preedit; }
    QStringList commits() const { return m_commits; }
    // Waits until the composition reads `text` ("" when it ends); false after `ms`.
    bool waitForPreedit(const QString &text, int ms = 8000) const;
    // Waits until the composition meets `condition`; false after `ms`.
    bool waitForPreedit(const std::function<bool(const QString &)> &condition, int ms = 8000) const;

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    QLineEdit *m_field;
    QString m_preedit;
    QStringList m_commits;
};

// Key presses by their X names ("Return", "space", "F7", "ctrl+a"), one after the other.
void PressKeys(const QStringList &keys);
// Letters typed one key at a time ("suzuki", "1-2-3").
void TypeKeys(const QString &letters);
// A click of the real pointer in the middle of `w`.
void ClickWithPointer(QWidget *w);
// Puts the focus in `field` with a click, and turns the input method's kana input on there if
// it is off (Mozc starts in direct input): a probe letter shows whether it composes. False when
// the input method never began composing.
bool FocusWithKanaInput(QLineEdit *field);
// Presses `keys` until `done` holds, at most three times: on a machine loaded to the full, keys
// sent through the input method are now and then lost, and a person presses them again. False
// when `done` never held.
bool PressKeysUntil(const QStringList &keys, const std::function<bool()> &done);
// Empties the focused `field` as a person does, ctrl+a then BackSpace. False when it still holds
// text.
bool EraseWithKeys(QLineEdit *field);
// The field's text as a person copies it: ctrl+a, ctrl+c, then the clipboard read by another
// program.
QString CopiedText(QLineEdit *field);
