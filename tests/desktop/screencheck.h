#pragma once
// What the screen tests share: geometry in screen coordinates, readable sizes, screenshots.
#include <QRect>
#include <QSize>
#include <QString>

class QWidget;

QRect globalRect(const QWidget *w);
QString describe(const QRect &r);
// A property of the window `w` as xprop prints it from the X server ("_NET_WM_NAME(UTF8_STRING)
// = ...": the title the window manager shows).
QString windowProperty(QWidget *w, const QString &atom);
// The window `w` with the frame the window manager drew round it, as the X server has them: the
// window's place once it has kept still for 400 ms, and the frame's widths the window manager
// published. (The toolkit's own frame geometry can keep a frame it read while the window manager
// was still building it, a window of 1x1.)
QRect frameOnScreen(QWidget *w);
// Leaves a screenshot of the whole screen as SIZE_NAME.png in the folder SORANOWA_SHOTS names.
void shoot(const QString &name);
// A line the outer test prints from the session's output.
void report(const QString &line);
// Runs the test body `name` ("Suite.Test") in an X session of `size` with a window manager and
// prints its report lines; skips when no session can start.
void RunBodyOnScreen(QSize size, const QString &name, int timeoutMs = 120000);
