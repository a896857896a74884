#pragma once
// The path Tab takes through a window, and where it leaves the order a form is read in.
#include <QApplication>
#include <QStringList>
#include <QTest>
#include <QWidget>

// Presses Tab from `start` until the focus comes back to it (or leaves the window), and gives
// the widgets passed, `start` first.
inline QList<QWidget *> TabChain(QWidget *start, int limit = 80)
{
    QList<QWidget *> path;
    start->setFocus();
    QApplication::processEvents();
    for (int i = 0; i < limit; ++i) {
        QWidget *focus = QApplication::focusWidget();
        if (!focus || focus->window() != start->window() || (i > 0 && focus == start))
            break;
        path << focus;
        QTest::keyClick(focus, Qt::Key_Tab);
        QApplication::processEvents();
    }
    return path;
}

// The steps of `path` that go back up the form or leftwards along a row, as "from -> to". A form
// is read row by row, each row from left to right.
inline QStringList StepsAgainstReadingOrder(const QList<QWidget *> &path)
{
    QStringList wrong;
    for (qsizetype i = 1; i < path.size(); ++i) {
        const QRect a(path[i - 1]->mapTo(path[i - 1]->window(), QPoint()), path[i - 1]->size());
        const QRect b(path[i]->mapTo(path[i]->window(), QPoint()), path[i]->size());
        const bool sameRow = qAbs(a.center().y() - b.center().y()) < qMin(a.height(), b.height()) / 2 + 2;
        const bool forward = sameRow ? b.left() > a.left() : b.center().y() > a.center().y();
        if (!forward)
            wrong << path[i - 1]->objectName() + QStringLiteral(" -> ") + path[i]->objectName();
    }
    return wrong;
}
