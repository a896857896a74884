#include "platform/ui/windowkeys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPointer>
#include <QWidget>

namespace
{

class WindowKeys : public QObject
{
  public:
    WindowKeys(QWidget *window, const QList<QAbstractButton *> &buttons) : QObject(window), m_window(window)
    {
        for (QAbstractButton *b : buttons)
            m_buttons << b;
    }

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && m_pending) {
            // The press that follows an override taken below: the focused field would
            // otherwise type the key's letter before the window saw it.
            QPointer<QAbstractButton> button = m_pending;
            m_pending = nullptr;
            if (button && QKeySequence(static_cast<QKeyEvent *>(event)->keyCombination()) == m_pendingKey) {
                button->click();
                return true;
            }
        }
        if (watched != m_window || event->type() != QEvent::ShortcutOverride)
            return false;
        const QKeySequence pressed(static_cast<QKeyEvent *>(event)->keyCombination());
        QAbstractButton *button = buttonFor(pressed);
        if (!button)
            return false;
        // Taking the override keeps the key from the shortcut map, where the same key outside
        // the window would make it ambiguous; the key press follows to the focused widget.
        event->accept();
        m_pending = button;
        m_pendingKey = pressed;
        if (QWidget *focus = QApplication::focusWidget(); focus && focus != m_window)
            focus->installEventFilter(this);
        return true;
    }

  private:
    QAbstractButton *buttonFor(const QKeySequence &pressed) const
    {
        for (const QPointer<QAbstractButton> &b : m_buttons) {
            if (b && b->isEnabled() && b->isVisible() && !b->shortcut().isEmpty() &&
                b->shortcut().matches(pressed) == QKeySequence::ExactMatch)
                return b;
        }
        return nullptr;
    }

    QWidget *m_window;
    QPointer<QAbstractButton> m_pending;
    QKeySequence m_pendingKey;
    QList<QPointer<QAbstractButton>> m_buttons;
};

} // namespace

void PreferWindowKeys(QWidget *window, const QList<QAbstractButton *> &buttons)
{
    window->installEventFilter(new WindowKeys(window, buttons));
}
