#pragma once
// Knows whether the input method is composing text in any widget, and keeps the windows' own
// keys (function keys, shortcuts, mnemonics) out of the way while it is: F6 to F10 convert the
// composition, Enter and Escape finish or drop it, so they belong to the input method then.
#include <QObject>
#include <QPointer>

class QWidget;

class CompositionGuard : public QObject
{
    Q_OBJECT
  public:
    // Installs the one guard on the application (once; later calls do nothing).
    static void Install();
    // True while some widget holds a non-empty composition (preedit).
    static bool Composing();
    // The widget composing, nullptr when none.
    static QWidget *ComposingWidget();

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    explicit CompositionGuard(QObject *parent);
    QPointer<QWidget> m_composing;
};
