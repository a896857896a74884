#include "platform/ui/enterkeys.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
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

class RowEnter : public QObject
{
  public:
    RowEnter(QAbstractItemView *view, std::function<void()> take) : QObject(view), m_view(view), m_take(std::move(take))
    {
    }

  protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (!isEnter(event) || !m_view->currentIndex().isValid())
            return false;
        m_take();
        return true;
    }

  private:
    QAbstractItemView *m_view;
    std::function<void()> m_take;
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
    view->installEventFilter(new RowEnter(view, std::move(take)));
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
