#pragma once
// A child window's own buttons come before the frame's menu bar: their keys (Alt+H for
// "配達料追加(&H)" while "ﾍﾙﾌﾟ(&H)" is in the frame's menu bar) press them at once instead of
// leaving Qt to treat the key as ambiguous and only move the focus.
#include <QList>

class QAbstractButton;
class QWidget;

// While the focus is inside `window`, the key of each enabled, visible button in `buttons`
// presses that button.
void PreferWindowKeys(QWidget *window, const QList<QAbstractButton *> &buttons);
