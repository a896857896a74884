#pragma once
// Every window the program shows lies whole on the screen's available area and is wide enough
// for its whole title: a window laid out for a larger screen, or a short dialog with a long
// title, would otherwise run under the screen edge or show its title cut by the window manager.
// Likewise a list's column captions show whole ("顧客ID", not "顧客I…").
#include <QString>

class QHeaderView;
class QWidget;

// The width a window needs for `title` in the window manager's title bar, with the window's
// icon and its three buttons.
int TitleBarWidth(const QString &title);
// Fits `window` (a top-level window that is not maximized) to the available area of its screen;
// without `place` only its size changes.
void FitToScreen(QWidget *window, bool place = true);
// The width a column's caption needs in `header`, with the sort mark when the header shows one.
int HeaderCaptionWidth(const QHeaderView *header, int logicalIndex);
// Widens each column of `header` that is narrower than its caption.
void WidenColumnsToCaptions(QHeaderView *header);
// From now on: fits every dialog and top-level window as it is shown, and widens the columns of
// every list header as it is shown and whenever its captions change.
void InstallScreenFit();
