#include "platform/ui/windowkeys.h"

#include <QAbstractButton>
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
        if (watched != m_window || (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress))
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        QAbstractButton *button = buttonFor(QKeySequence(key->keyCombination()));
        if (!button)
            return false;
        // Taking the override keeps the key from the shortcut map; the key press follows.
        event->accept();
        if (event->type() == QEvent::KeyPress)
            button->click();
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
    QList<QPointer<QAbstractButton>> m_buttons;
};

} // namespace

void PreferWindowKeys(QWidget *window, const QList<QAbstractButton *> &buttons)
{
    window->installEventFilter(new WindowKeys(window, buttons));
}
