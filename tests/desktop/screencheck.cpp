/*
 * Helpers the screen tests share: widget rectangles in screen coordinates, a WxH+X+Y form for
 * messages, window properties read through xprop, screenshots, and report lines that
 * RunBodyOnScreen copies from a session's output to the outer test.
 */
#include "desktop/screencheck.h"

#include "desktop/xsession.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <iostream>

QRect globalRect(const QWidget *w)
{
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

QString describe(const QRect &r)
{
    // A 200x30 rectangle at (10,40) reads "200x30+10+40".
    return QStringLiteral("%1x%2+%3+%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
}

QString windowProperty(QWidget *w, const QString &atom)
{
    QString out;
    RunXTool(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(w->winId()), atom}, &out);
    return out;
}

QRect frameOnScreen(QWidget *w)
{
    QRect last = w->geometry();
    QElapsedTimer still;
    still.start();
    (void)QTest::qWaitFor(
        [&] {
            // Any move or resize restarts the 400 ms count; after 5 s the window is measured as it
            // stands.
            if (w->geometry() != last) {
                last = w->geometry();
                still.restart();
            }
            return still.elapsed() >= 400;
        },
        5000);
    // "_NET_FRAME_EXTENTS(CARDINAL) = 1, 1, 23, 4": left, right, top, bottom.
    static const QRegularExpression extents(QStringLiteral("= (\\d+), (\\d+), (\\d+), (\\d+)"));
    QRegularExpressionMatch m;
    (void)QTest::qWaitFor(
        [&] {
            m = extents.match(windowProperty(w, QStringLiteral("_NET_FRAME_EXTENTS")));
            return m.hasMatch();
        },
        3000);
    // No extents published within 3 s: the toolkit's own frame geometry instead.
    if (!m.hasMatch())
        return w->frameGeometry();
    // QMargins takes left, top, right, bottom, while the property lists left, right, top, bottom,
    // hence captures 1, 3, 2, 4; "1, 1, 23, 4" grows the window 23 pixels upward.
    return w->geometry().marginsAdded(
        QMargins(m.captured(1).toInt(), m.captured(3).toInt(), m.captured(2).toInt(), m.captured(4).toInt()));
}

void shoot(const QString &name)
{
    const QString folder = qEnvironmentVariable("SORANOWA_SHOTS");
    if (folder.isEmpty())
        return;
    // Pending repaints are handled first so that they show in the grab.
    QApplication::processEvents();
    QScreen *screen = QGuiApplication::primaryScreen();
    // Window 0 grabs the whole screen, saved for example as 1366x768_order_opened.png.
    screen->grabWindow(0).save(QStringLiteral("%1/%2x%3_%4.png")
                                   .arg(folder)
                                   .arg(screen->geometry().width())
                                   .arg(screen->geometry().height())
                                   .arg(name));
}

void report(const QString &line)
{
    std::cout << "geometry: " << line.toStdString() << std::endl;
}

void RunBodyOnScreen(QSize size, const QString &name, int timeoutMs)
{
    XSession session(size);
    if (!session.ok())
        GTEST_SKIP() << session.error().toStdString();
    const XSession::Run run = session.runBody(name, timeoutMs);
    EXPECT_TRUE(run.passed) << run.output.toStdString();
    // Only the lines that report wrote inside the session are copied out.
    for (const QString &line : run.output.split(QLatin1Char('\n')))
        if (line.startsWith(QStringLiteral("geometry: ")))
            std::cout << line.toStdString() << std::endl;
}
