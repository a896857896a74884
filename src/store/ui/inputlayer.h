#pragma once
// The one input layer of every text field. Linux input methods cannot be switched per field, so
// each field is given the kind of text it holds and everything that reaches it (a key, a word the
// input method commits, a paste) is made into what that kind stores before it lands: numbers in
// ASCII, readings in half-width katakana, and never more bytes than the record field holds.
// Values the program puts in with setText are shown whole, however long.
#include "store/compositionsound.h"
#include "store/inputtext.h"

#include <QObject>

#include <functional>
#include <optional>

class QComboBox;
class QContextMenuEvent;
class QInputMethodEvent;
class QKeyEvent;
class QLineEdit;

class InputLayer : public QObject
{
    Q_OBJECT
  public:
    // Equips the field (or the line edit of an editable combo box) with its kind and the number
    // of bytes its record field stores (0: no limit); a field kept in a setting file may limit
    // its characters as well. The layer lives as long as the field.
    static InputLayer *Equip(QLineEdit *edit, InputKind kind, int byteLimit, int characterLimit = 0);
    static InputLayer *Equip(QComboBox *combo, InputKind kind, int byteLimit, int characterLimit = 0);
    // The layer of an equipped field; nullptr for a plain one.
    static InputLayer *Of(const QLineEdit *edit);

    InputKind kind() const { return m_kind; }
    int byteLimit() const { return m_byteLimit; }
    int characterLimit() const { return m_characterLimit; }
    // True while text the layer let through is being put into the field.
    bool landing() const { return m_landing; }

    // Where a reading field gets the sound of a word committed in kanji when the kana typed for
    // it was not seen (a prediction taken before the word was typed whole). Returns the reading
    // in kana, or the empty text when the word cannot be read.
    using WordReading = std::function<QString(const QString &word)>;
    static void SetWordReading(WordReading reading);

  signals:
    // Text is about to land in the field (the selection still shows what it replaces).
    void aboutToLand();
    // Text landed: what went in, and for a word of the input method the kana typed for it (empty
    // when unknown). `fromInputMethod` tells a committed word from a key or a paste.
    void landed(const QString &inserted, const QString &sound, bool fromInputMethod);

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    InputLayer(QLineEdit *edit, InputKind kind, int byteLimit, int characterLimit);

    bool keyPress(QKeyEvent *key);
    bool inputMethod(QInputMethodEvent *ime);
    void contextMenu(QContextMenuEvent *event);
    void paste();
    // The sound of a committed word (empty when unknown), or nothing after telling the staff that
    // the word cannot go in because its sound is doubtful.
    std::optional<QString> soundOf(const QString &commit);
    // The text as this field stores it, or nothing after telling the staff why it cannot go in.
    bool prepare(const QString &incoming, const QString &sound, QString &out);
    // Whether the insertion fits in place of the selection, or at the cursor.
    bool fits(const QString &insertion) const;
    bool fitsReplacing(int start, int length, const QString &insertion) const;
    void refuse(const QString &title, const QString &text);
    void warnTooLong();

    QLineEdit *m_edit;
    InputKind m_kind;
    int m_byteLimit;
    int m_characterLimit;
    CompositionSound m_sound;
    bool m_landing = false;
    bool m_composing = false;
};
