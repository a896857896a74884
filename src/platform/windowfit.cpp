/*
 * Fits a window's client rectangle into a screen's available area by working on the outer frame
 * rectangle, so that the borders and title bar end up on the screen as well.
 */
#include "platform/windowfit.h"

#include <algorithm>

WindowFit FitWindow(QRect geometry, const QMargins &frame, const QRect &available, int titleWidth, QSize minimum)
{
    WindowFit fit;
    fit.geometry = geometry;
    const int roomW = available.width() - frame.left() - frame.right();
    const int roomH = available.height() - frame.top() - frame.bottom();
    int w = geometry.width();
    int h = geometry.height();
    // The whole title, but never wider than the screen.
    const int titled = std::min(titleWidth, roomW);
    // Example: with roomW 1000, titleWidth 1200 and a width of 500, titled is 1000 and the width
    // becomes 1000. The minimum is applied last, so a minimum width of 1100 still gives 1100, past
    // the room.
    w = std::max(w, titled);
    w = std::max(std::min(w, roomW), minimum.width());
    h = std::max(std::min(h, roomH), minimum.height());

    QRect outer(geometry.x() - frame.left(), geometry.y() - frame.top(), w + frame.left() + frame.right(),
                h + frame.top() + frame.bottom());
    if (outer.right() > available.right())
        outer.moveRight(available.right());
    if (outer.bottom() > available.bottom())
        outer.moveBottom(available.bottom());
    // Left and top are checked after right and bottom, so an outer rectangle larger than the area
    // ends up flush with its top-left corner.
    if (outer.left() < available.left())
        outer.moveLeft(available.left());
    if (outer.top() < available.top())
        outer.moveTop(available.top());
    fit.geometry = QRect(outer.x() + frame.left(), outer.y() + frame.top(), w, h);
    fit.changed = fit.geometry != geometry;
    return fit;
}
