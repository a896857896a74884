/*
 * Drives real keyboard and pointer input through xdotool and watches how the input method answers
 * in a QLineEdit. CompositionWatch filters the field's input-method events, keeping the latest
 * composition and every committed text, and its waits run the event loop until a condition on that
 * composition holds. FocusWithKanaInput clicks the field, then types a probe letter and presses
 * the 半角/全角 key until the letter composes. PressKeysUntil repeats a key sequence until the
 * caller's condition holds, and EraseWithKeys and CopiedText are built on it.
 */
#include "desktop/desktopinput.h"

#include "desktop/xsession.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QProcess>
#include <QScreen>
#include <QTest>

// The watch is a child of the field, so it is deleted with the field at the latest, and as an
// event filter it sees each event before the field does.
CompositionWatch::CompositionWatch(QLineEdit *field) : QObject(field), m_field(field)
{
    field->installEventFilter(this);
}

bool CompositionWatch::waitForPreedit(const QString &text, int ms) const
{
    return waitForPreedit([&](const QString &p) { return p == text; }, ms);
}

bool CompositionWatch::waitForPreedit(const std::function<bool(const QString &)> &condition, int ms) const
{
    return QTest::qWaitFor([&] { return condition(m_preedit); }, ms);
}

// The preedit is replaced on every input-method event, so an event with no preedit, as when the
// composition is committed or erased, resets it to "". Returning false lets the field handle the
// event as usual.
bool CompositionWatch::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_field && event->type() == QEvent::InputMethod) {
        const auto *im = static_cast<QInputMethodEvent *>(event);
        m_preedit = im->preeditString();
        if (!im->commitString().isEmpty())
            m_commits << im->commitString();
    }
    return false;
}

void PressKeys(const QStringList &keys)
{
    RunXTool(QStringLiteral("xdotool"),
             QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("60")} + keys);
}

void TypeKeys(const QString &letters)
{
    RunXTool(QStringLiteral("xdotool"),
             {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("60"), letters});
}

void ClickWithPointer(QWidget *w)
{
    // xdotool needs screen coordinates, so the centre is mapped to global ones; --sync waits until
    // the pointer is there before the click is sent.
    const QPoint centre = w->mapToGlobal(w->rect().center());
    RunXTool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--sync"),
                                         QString::number(centre.x()), QString::number(centre.y())});
    RunXTool(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("1")});
}

namespace
{

// Composing: the letter became the preedit あ; Direct: it went straight into the text; Nothing:
// neither happened within the wait.
enum class Probe { Composing, Direct, Nothing };

// Types one letter and sees where it went; leaves the field as it was.
Probe probeKanaInput(QLineEdit *field, CompositionWatch &watch)
{
    const QString before = field->text();
    TypeKeys(QStringLiteral("a"));
    // The first key of a session also starts Mozc's server: on a busy machine that takes seconds.
    QTest::qWaitFor([&] { return !watch.preedit().isEmpty() || field->text() != before; }, 5000);
    // Only あ, the kana for the typed a, counts as composing. BackSpace then erases it, and the
    // wait for an empty preedit leaves the field as it was.
    if (watch.preedit() == QStringLiteral("あ")) {
        PressKeys({QStringLiteral("BackSpace")});
        watch.waitForPreedit(QString());
        return Probe::Composing;
    }
    if (field->text() != before) {
        PressKeys({QStringLiteral("BackSpace")});
        // Waits until the typed letter is gone: with "ab" before and "aba" after, until the text
        // is shorter than 3 again.
        QTest::qWaitFor([&] { return field->text().size() < before.size() + 1; }, 3000);
        return Probe::Direct;
    }
    return Probe::Nothing;
}

} // namespace

bool FocusWithKanaInput(QLineEdit *field)
{
    if (!field->hasFocus()) {
        ClickWithPointer(field);
        if (!QTest::qWaitFor([field] { return field->hasFocus(); }, 3000))
            return false;
    }
    CompositionWatch watch(field);
    // After a probe that did not compose, one press of 半角/全角 switches the input mode; three rounds
    // let a press that was lost be made again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (probeKanaInput(field, watch) == Probe::Composing)
            return true;
        PressKeys({QStringLiteral("Zenkaku_Hankaku")});
        QTest::qWait(200); // the engine switches its mode on its own time; nothing to watch
    }
    return false;
}

bool PressKeysUntil(const QStringList &keys, const std::function<bool()> &done)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        PressKeys(keys);
        if (QTest::qWaitFor(done, 3000))
            return true;
    }
    return false;
}

bool EraseWithKeys(QLineEdit *field)
{
    return PressKeysUntil({QStringLiteral("ctrl+a"), QStringLiteral("BackSpace")},
                          [field] { return field->text().isEmpty(); });
}

QString CopiedText(QLineEdit *field)
{
    if (!field->hasFocus()) {
        ClickWithPointer(field);
        QTest::qWaitFor([field] { return field->hasFocus(); }, 3000);
    }
    // Emptying the clipboard first makes sure the later non-empty test sees this copy and not
    // older text. With an empty field the clipboard stays empty, so all three tries are spent.
    QGuiApplication::clipboard()->clear();
    QTest::qWaitFor([] { return QGuiApplication::clipboard()->text().isEmpty(); }, 2000);
    PressKeysUntil({QStringLiteral("ctrl+a"), QStringLiteral("ctrl+c")},
                   [] { return !QGuiApplication::clipboard()->text().isEmpty(); });
    // Another program reads the clipboard, while this one keeps answering the X server.
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"),
                {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard")});
    QTest::qWaitFor([&] { return xclip.state() == QProcess::NotRunning; }, 5000);
    // xclip still running after 5 s is killed, and the empty string is returned, as for an empty
    // clipboard.
    if (xclip.state() != QProcess::NotRunning) {
        xclip.kill();
        xclip.waitForFinished(1000);
        return QString();
    }
    // ctrl+a left the whole text selected; without deselecting, the next typed key would replace
    // it.
    field->deselect();
    return QString::fromUtf8(xclip.readAllStandardOutput());
}
