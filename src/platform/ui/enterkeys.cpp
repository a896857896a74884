#include "platform/ui/enterkeys.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

namespace
{

bool isEnter(QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && mods == Qt::NoModifier;
}

class ButtonEnter : public QObject
{
  public:
    explicit ButtonEnter(QWidget *window) : QObject(window) {}

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Seen on the button itself, never on the window: a field whose Enter moved the focus to
        // a button passes that same key up to the window, and it must not press the button too.
        auto *button = qobject_cast<QAbstractButton *>(watched);
        if (!button || !isEnter(event) || !button->hasFocus() || !button->isEnabled())
            return false;
        button->click();
        return true;
    }
};

// Enter on the watched widget runs `act`; the key is spent when `act` says it acted.
class EnterRuns : public QObject
{
  public:
    EnterRuns(QObject *owner, std::function<bool()> act) : QObject(owner), m_act(std::move(act)) {}

  protected:
    bool eventFilter(QObject *, QEvent *event) override { return isEnter(event) && m_act(); }

  private:
    std::function<bool()> m_act;
};

class FieldEnter : public QObject
{
  public:
    explicit FieldEnter(QWidget *field) : QObject(field), m_field(field) {}

  protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (!isEnter(event))
            return false;
        // The field acts first (its returnPressed), then the key is spent.
        static_cast<QObject *>(m_field)->event(event);
        event->accept();
        return true;
    }

  private:
    QWidget *m_field;
};

} // namespace

void EnterPressesFocusedButton(QWidget *window)
{
    auto *filter = new ButtonEnter(window);
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>())
        button->installEventFilter(filter);
}

void TakeRowOnEnter(QAbstractItemView *view, std::function<void()> take)
{
    view->installEventFilter(new EnterRuns(view, [view, take = std::move(take)] {
        if (!view->currentIndex().isValid())
            return false;
        take();
        return true;
    }));
}

void EnterClicks(QWidget *field, QAbstractButton *button)
{
    QPointer<QAbstractButton> target = button;
    field->installEventFilter(new EnterRuns(field, [target] {
        if (!target || !target->isEnabled())
            return false;
        target->click();
        return true;
    }));
}

void KeepEnterIn(QWidget *field)
{
    field->installEventFilter(new FieldEnter(field));
}

namespace
{

class SearchKeys : public QObject
{
  public:
    SearchKeys(QWidget *field, QAbstractItemView *list, std::function<void()> take)
        : QObject(field), m_list(list), m_take(std::move(take))
    {
    }

  protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        switch (key->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown: {
            QKeyEvent copy(QEvent::KeyPress, key->key(), key->modifiers());
            QApplication::sendEvent(m_list, &copy);
            return true;
        }
        default:
            break;
        }
        if (!isEnter(event))
            return false;
        // Without a hit Enter does nothing; it never reaches a dialog's default button.
        if (m_list->currentIndex().isValid())
            m_take();
        return true;
    }

  private:
    QAbstractItemView *m_list;
    std::function<void()> m_take;
};

} // namespace

void SearchFieldDrivesList(QLineEdit *field, QAbstractItemView *list, std::function<void()> take)
{
    field->installEventFilter(new SearchKeys(field, list, std::move(take)));
}
