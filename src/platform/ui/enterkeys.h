#pragma once
// Enter at the counter: on a focused button it presses the button, on a list with a take-it
// button it takes the selected row, as a double-click does.
#include <functional>

class QAbstractItemView;
class QWidget;

// Enter (main keyboard or keypad) on any focused button inside `window` clicks it. Dialogs do
// this for their own buttons; plain windows and child windows need it. Call it once the
// window's buttons are made.
void EnterPressesFocusedButton(QWidget *window);

// Enter on `view` with a current row runs `take`, and the key goes no further (a dialog's
// default button does not run as well). Without a current row the key passes on.
void TakeRowOnEnter(QAbstractItemView *view, std::function<void()> take);

// Enter in `field` is handled by the field itself (its returnPressed): the key goes no further,
// so a dialog's default button does not also run.
void KeepEnterIn(QWidget *field);

class QAbstractButton;
// Enter in `field` clicks `button` (when enabled). An editable combo box spends the first Enter
// on its own edit line, so a dialog's default button needs a second one without this.
void EnterClicks(QWidget *field, QAbstractButton *button);

class QLineEdit;
// A search field that keeps the focus while its hits are chosen: Up, Down, Page Up and Page
// Down move the current row of `list`; Enter with a current row runs `take`. Enter goes no
// further either way.
void SearchFieldDrivesList(QLineEdit *field, QAbstractItemView *list, std::function<void()> take);
