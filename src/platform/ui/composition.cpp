#include "platform/ui/composition.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QWidget>

namespace
{
CompositionGuard *g_guard = nullptr;

bool isCommandKey(const QKeyEvent *key)
{
    const bool function = key->key() >= Qt::Key_F1 && key->key() <= Qt::Key_F35;
    return function || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}
} // namespace

CompositionGuard::CompositionGuard(QObject *parent) : QObject(parent)
{
}

void CompositionGuard::Install()
{
    if (g_guard || !qApp)
        return;
    g_guard = new CompositionGuard(qApp);
    qApp->installEventFilter(g_guard);
    // A new application (tests make several) needs a guard of its own.
    connect(g_guard, &QObject::destroyed, [] { g_guard = nullptr; });
}

bool CompositionGuard::Composing()
{
    return ComposingWidget() != nullptr;
}

QWidget *CompositionGuard::ComposingWidget()
{
    return g_guard ? g_guard->m_composing.data() : nullptr;
}

bool CompositionGuard::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::InputMethod: {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget)
            break;
        const bool open = !static_cast<QInputMethodEvent *>(event)->preeditString().isEmpty();
        if (open)
            m_composing = widget;
        else if (m_composing == widget)
            m_composing = nullptr;
        break;
    }
    case QEvent::FocusOut:
        // The input method finishes or drops a composition when its field loses the focus.
        if (watched == m_composing)
            m_composing = nullptr;
        break;
    case QEvent::ShortcutOverride:
        // Accepted here, the key is no shortcut: it goes to the composing field and its
        // input method.
        if (m_composing) {
            event->accept();
            return true;
        }
        break;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        // A key the composing field passed on must not reach a window's own key handling.
        if (m_composing && watched != m_composing.data())
            return true;
        // A command key the input method let through is not text either: the field would
        // type Alt+H as an "h" in the middle of the word being converted.
        if (m_composing && isCommandKey(static_cast<QKeyEvent *>(event)))
            return true;
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
