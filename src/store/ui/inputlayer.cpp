/*
 * Sits between a QLineEdit and everything that would put text into it: key presses, words the
 * input method commits, and pastes from the shortcut or the context menu. Each piece of text is
 * turned into the form the field's kind stores, and is let through only if it fits the byte and
 * character limits. Equip creates one layer per field and records it in a dynamic property, so Of
 * and a second Equip find the same layer. Accepted text is resent to the field with m_landing set,
 * so this filter lets its own resend pass, and it is bracketed by the aboutToLand and landed
 * signals.
 */
#include "store/ui/inputlayer.h"

#include "platform/prompt.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMetaMethod>
#include <QPointer>

#include <climits>

namespace
{

// Dynamic property name under which Equip stores the layer on its field, and from which Of reads
// it back.
const char kLayerProperty[] = "soranowaInputLayer";

InputLayer::WordReading &wordReading()
{
    // One reading function shared by every layer; SetWordReading replaces it, and an empty
    // function means no reading can be had.
    static InputLayer::WordReading reading;
    return reading;
}

// A key counts as text only when its first character is above the control range and is not DEL,
// and no Ctrl, Alt or Meta is held. Shortcuts and editing keys therefore reach the field
// untouched.
bool printable(const QKeyEvent *key)
{
    const QString text = key->text();
    return !text.isEmpty() && text.at(0).unicode() > 31 && text.at(0) != QChar(0x7f) &&
           !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

// A pasted line may end with the line break of the cell or page it was copied from.
QString pastedLine(QString text)
{
    text.remove(QLatin1Char('\r'));
    while (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    // A line edit holds one line, so inner breaks become spaces: "a\r\nb\r\n" loses its \r to give
    // "a\nb\n", loses the trailing break to give "a\nb", and ends as "a b".
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

} // namespace

// Parented to the field, so the layer is destroyed with it.
InputLayer::InputLayer(QLineEdit *edit, InputKind kind, int byteLimit, int characterLimit)
    : QObject(edit), m_edit(edit), m_kind(kind), m_byteLimit(byteLimit), m_characterLimit(characterLimit)
{
}

InputLayer *InputLayer::Equip(QLineEdit *edit, InputKind kind, int byteLimit, int characterLimit)
{
    // A field equipped twice keeps its one layer and event filter; only the kind and limits
    // change, and hints and drops are not set again.
    if (InputLayer *existing = Of(edit)) {
        existing->m_kind = kind;
        existing->m_byteLimit = byteLimit;
        existing->m_characterLimit = characterLimit;
        return existing;
    }
    auto *layer = new InputLayer(edit, kind, byteLimit, characterLimit);
    // Stored as a QObject pointer so that Of can get it back with qobject_cast.
    edit->setProperty(kLayerProperty, QVariant::fromValue<QObject *>(layer));
    edit->installEventFilter(layer);
    // Dropped text would pass by the checks; fields take typed and pasted text only.
    edit->setAcceptDrops(false);
    if (kind == InputKind::InputMethodOff) {
        // Where the platform honours hints, the input method offers digits and Latin letters.
        Qt::InputMethodHints hints = edit->inputMethodHints();
        // A hint that already limits the field to digits is kept; otherwise numbers are only
        // preferred.
        if (!(hints & (Qt::ImhDialableCharactersOnly | Qt::ImhDigitsOnly | Qt::ImhFormattedNumbersOnly)))
            hints |= Qt::ImhPreferNumbers;
        edit->setInputMethodHints(hints | Qt::ImhLatinOnly | Qt::ImhNoPredictiveText);
    } else if (!edit->isReadOnly()) {
        edit->setAttribute(Qt::WA_InputMethodEnabled, true);
    }
    return layer;
}

InputLayer *InputLayer::Equip(QComboBox *combo, InputKind kind, int byteLimit, int characterLimit)
{
    // A combo box with no line edit gets no layer, and nullptr is returned.
    return combo->lineEdit() ? Equip(combo->lineEdit(), kind, byteLimit, characterLimit) : nullptr;
}

InputLayer *InputLayer::Of(const QLineEdit *edit)
{
    // A null field, a field without the property, or a property that holds no InputLayer all give
    // nullptr.
    return edit ? qobject_cast<InputLayer *>(edit->property(kLayerProperty).value<QObject *>()) : nullptr;
}

void InputLayer::SetWordReading(WordReading reading)
{
    wordReading() = std::move(reading);
}

bool InputLayer::eventFilter(QObject *watched, QEvent *event)
{
    // Events for other objects, and the events this layer resends while landing text, pass through
    // untouched. Without the m_landing check, a resent key would be checked and resent again.
    if (watched != m_edit || m_landing)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
        return keyPress(static_cast<QKeyEvent *>(event));
    case QEvent::InputMethod:
        return inputMethod(static_cast<QInputMethodEvent *>(event));
    case QEvent::ContextMenu:
        contextMenu(static_cast<QContextMenuEvent *>(event));
        // Returning true keeps the field from showing its own menu, which would paste without the
        // checks.
        return true;
    default:
        return false;
    }
}

bool InputLayer::prepare(const QString &incoming, const QString &sound, QString &out)
{
    // Text with any character that CP932 cannot encode is refused before it is normalised.
    const QString missing = FirstCharacterWithoutCp932(incoming);
    if (!missing.isEmpty()) {
        refuse(QStringLiteral("入力できない文字"), QStringLiteral("「%1」はこの欄に入力できません。").arg(missing));
        return false;
    }
    // In a half-width kana field, the kana typed for a word, when known, is normalised instead of
    // the committed word, so a kanji commit stores its reading.
    out = NormaliseInput(m_kind, m_kind == InputKind::HalfWidthKana && !sound.isEmpty() ? sound : incoming);
    if (m_kind != InputKind::HalfWidthKana || FirstCharacterNotHalfWidth(out).isEmpty())
        return true;
    // A kanji word whose typed kana was not seen: its reading, when one can be had.
    const QString read = wordReading() ? wordReading()(incoming) : QString();
    // The shared reading is used only when it, too, normalises to half-width characters only;
    // otherwise the word is refused.
    if (!read.isEmpty() && FirstCharacterNotHalfWidth(NormaliseInput(m_kind, read)).isEmpty()) {
        out = NormaliseInput(m_kind, read);
        return true;
    }
    refuse(QStringLiteral("入力できない文字"),
           QStringLiteral("「%1」はこの欄に入力できません。半角ｶﾅで入力してください。").arg(incoming));
    return false;
}

bool InputLayer::fits(const QString &insertion) const
{
    // A selection is replaced by the insertion, so its length is measured against the limits; with
    // no selection the text goes in at the cursor.
    if (m_edit->hasSelectedText())
        return fitsReplacing(m_edit->selectionStart(), int(m_edit->selectedText().size()), insertion);
    return fitsReplacing(m_edit->cursorPosition(), 0, insertion);
}

bool InputLayer::fitsReplacing(int start, int length, const QString &insertion) const
{
    const QString before = m_edit->text();
    const QString after = ReplacedText(before, start, length, insertion);
    // A limit of 0 or less is off. The character check also passes any edit that does not lengthen
    // the text: with a limit of 5, replacing one character of a 7-character text set by the
    // program keeps it at 7, and the edit passes.
    return (m_byteLimit <= 0 || EditFitsLimit(before, after, m_byteLimit)) &&
           (m_characterLimit <= 0 || after.size() <= m_characterLimit || after.size() <= before.size());
}

void InputLayer::refuse(const QString &title, const QString &text)
{
    // The QPointer lets focus go back to the field only if the field still exists once the warning
    // returns.
    QPointer<QLineEdit> edit = m_edit;
    ShowWarning(title, text);
    if (edit)
        edit->setFocus();
}

void InputLayer::warnTooLong()
{
    // The most characters the field takes, counting half-width ones and full-width ones.
    const auto most = [this](int bytesEach) {
        // Integer division rounds down, so a byte limit of 21 gives 21 half-width or 10 full-width
        // characters; the character limit caps both, and with no byte limit INT_MAX stands in.
        const int byBytes = m_byteLimit > 0 ? m_byteLimit / bytesEach : INT_MAX;
        return m_characterLimit > 0 ? qMin(byBytes, m_characterLimit) : byBytes;
    };
    refuse(QStringLiteral("入力できる長さを超えています"),
           m_kind == InputKind::Japanese
               ? QStringLiteral("この欄には半角で%1文字（全角で%2文字）まで入力できます。").arg(most(1)).arg(most(2))
               : QStringLiteral("この欄には%1文字まで入力できます。").arg(most(1)));
}

bool InputLayer::keyPress(QKeyEvent *key)
{
    // The paste shortcut is caught before the printable test, because a Ctrl key is not printable
    // and would reach the field's own unchecked paste.
    if (key->matches(QKeySequence::Paste)) {
        paste();
        return true;
    }
    if (!printable(key) || m_edit->isReadOnly())
        return false;
    QString text;
    if (!prepare(key->text(), QString(), text))
        return true;
    if (!fits(text)) {
        // A key that does not fit goes nowhere, as in a full field of any program.
        QApplication::beep();
        emit m_edit->inputRejected();
        return true;
    }
    emit aboutToLand();
    const QString before = m_edit->text();
    m_landing = true;
    // The same key code and modifiers are resent with the normalised text, so the field inserts
    // the stored form.
    QKeyEvent normalised(key->type(), key->key(), key->modifiers(), text, key->isAutoRepeat(), key->count());
    QCoreApplication::sendEvent(m_edit, &normalised);
    m_landing = false;
    // landed is emitted only when the field's text actually changed after the resend.
    if (m_edit->text() != before)
        emit landed(text, QString(), false);
    return true;
}

bool InputLayer::inputMethod(QInputMethodEvent *ime)
{
    if (m_edit->isReadOnly())
        return false;
    const QString commit = ime->commitString();
    // With no commit, the event only updates the composition: the tracker follows the preedit, and
    // the event is forwarded unchanged.
    if (commit.isEmpty()) {
        m_sound.composing(ime->preeditString());
        // The first composition takes the place of a selection, so it changes the field too.
        if (!m_composing && !ime->preeditString().isEmpty())
            emit aboutToLand();
        m_composing = !ime->preeditString().isEmpty();
        m_landing = true;
        QCoreApplication::sendEvent(m_edit, ime);
        m_landing = false;
        return true;
    }
    m_composing = !ime->preeditString().isEmpty();
    // The tracker gives the sound for this commit before it is handed the event's new preedit.
    const std::optional<QString> sound = soundOf(commit);
    m_sound.composing(ime->preeditString());

    QString text;
    // sound is empty when soundOf refused the word; an empty sound means unknown, and prepare then
    // falls back to the commit.
    bool ok = sound && prepare(commit, *sound, text);
    if (ok) {
        // A commit that replaces text near the cursor is measured against that span, whose start
        // is relative to the cursor.
        ok = ime->replacementLength() > 0
                 ? fitsReplacing(m_edit->cursorPosition() + ime->replacementStart(), ime->replacementLength(), text)
                 : fits(text);
        if (!ok)
            warnTooLong();
    }
    // The composition still ends (or goes on) in the field; only the committed word is refused.
    QInputMethodEvent forwarded(ime->preeditString(), ime->attributes());
    if (ok) {
        // Only an accepted word gets a commit string; a refused one is dropped, while the preedit
        // still reaches the field.
        forwarded.setCommitString(text, ime->replacementStart(), ime->replacementLength());
        emit aboutToLand();
    }
    m_landing = true;
    QCoreApplication::sendEvent(m_edit, &forwarded);
    m_landing = false;
    if (ok)
        emit landed(text, *sound, true);
    return true;
}

std::optional<QString> InputLayer::soundOf(const QString &commit)
{
    // The kana the tracker saw typed for this commit.
    const QString typed = m_sound.committed(commit);
    // Only a field that keeps the sound, or passes it on to a reading, has the word read.
    if (m_kind != InputKind::HalfWidthKana && !isSignalConnected(QMetaMethod::fromSignal(&InputLayer::landed)))
        return typed;
    const CommittedWordSound word = SoundOfCommittedWord(commit, typed, wordReading());
    if (!word.doubtful)
        return word.sound;
    // A doubtful sound blocks the word only in a half-width kana field; any other kind reports the
    // sound as unknown.
    if (m_kind != InputKind::HalfWidthKana)
        return QString();
    refuse(QStringLiteral("読みを確かめられません"),
           QStringLiteral("「%1」の読みが「%2」だけなのか確かめられません。\n"
                          "読みを最後まで入力してから変換するか、かなのまま確定してください。")
               .arg(commit, NormaliseInput(m_kind, word.sound)));
    return std::nullopt;
}

void InputLayer::paste()
{
    if (m_edit->isReadOnly())
        return;
    // Clipboard text is cut down to one line before any check; an empty result does nothing.
    const QString clip = pastedLine(QApplication::clipboard()->text());
    if (clip.isEmpty())
        return;
    QString text;
    if (!prepare(clip, QString(), text))
        return;
    if (!fits(text)) {
        warnTooLong();
        return;
    }
    emit aboutToLand();
    m_landing = true;
    // insert replaces the selection, which is the span that fits measured.
    m_edit->insert(text);
    m_landing = false;
    // Unlike a key, a paste emits landed without comparing the text before and after.
    emit landed(text, QString(), false);
}

void InputLayer::contextMenu(QContextMenuEvent *event)
{
    QMenu *menu = m_edit->createStandardContextMenu();
    // The menu's paste goes through the same checks as Ctrl+V: it is the action wired to the
    // field's own paste, whatever its caption.
    for (QAction *action : menu->actions()) {
        // Both connection forms are tried. Only an action that was actually connected to the
        // field's paste is rewired, so every other action keeps its own handler.
        if (disconnect(action, &QAction::triggered, m_edit, &QLineEdit::paste) ||
            disconnect(action, SIGNAL(triggered()), m_edit, SLOT(paste())))
            connect(action, &QAction::triggered, this, &InputLayer::paste);
    }
    // popup does not block, so the menu cannot be deleted here; it deletes itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}
