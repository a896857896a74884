#pragma once
// Where a window goes on a screen: whole on the screen's available area (without panels), and
// wide enough for its title beside the window manager's buttons.
#include <QMargins>
#include <QRect>

struct WindowFit {
    QRect geometry;       // the window's client area, frame not included
    bool changed = false; // differs from the geometry asked for
};

// Fits the client `geometry` of a window whose frame adds `frame` on each side into `available`:
// first widened to `titleWidth` (the room its title and the title bar's buttons need, even past
// a fixed width: a dialog a little wider beats a cut title) as far as the area allows, then
// shrunk to the area no further than `minimum`, then moved so that the frame lies inside the
// area (the top-left corner wins when the window is still larger, so its title bar stays
// reachable).
WindowFit FitWindow(QRect geometry, const QMargins &frame, const QRect &available, int titleWidth,
                    QSize minimum = QSize(0, 0));
