#include "platform/ui/screenfit.h"

#include "platform/windowfit.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLayout>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QWidget>

namespace
{

const char *const kFollowed = "soranowaCaptionsFollowed";
constexpr int kPlacedAfterMs = 250;

// The title bar's height as window managers draw it for our font (openbox, xfwm and mutter all
// draw a bold title of about the application font's size).
int titleBarHeight()
{
    const int fontHeight = QFontMetrics(QApplication::font()).height();
    return std::max(QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight), fontHeight + 10);
}

// The frame the window manager adds; before the window is mapped it is not known yet, and a
// usual title bar with thin borders stands in for it.
QMargins frameOf(const QWidget *window)
{
    const QRect frame = window->frameGeometry();
    const QRect client = window->geometry();
    const QMargins known(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                         frame.bottom() - client.bottom());
    if (known.top() > 0)
        return known;
    return QMargins(4, titleBarHeight() + 4, 4, 4);
}

bool fitsWindow(const QWidget *w)
{
    if (!w->isWindow() || w->isMaximized() || w->isFullScreen())
        return false;
    const Qt::WindowType type = w->windowType();
    return type == Qt::Window || type == Qt::Dialog;
}

class ScreenFitter final : public QObject
{
  public:
    using QObject::QObject;
    // Widens the header's columns now and after every change of its captions or columns.
    static void followCaptions(QHeaderView *header)
    {
        WidenColumnsToCaptions(header);
        if (header->property(kFollowed).toBool())
            return;
        header->setProperty(kFollowed, true);
        const auto widen = [header] { WidenColumnsToCaptions(header); };
        QObject::connect(header, &QHeaderView::sectionCountChanged, header, widen);
        // A window that sets its column widths later, or a column dragged narrower, keeps the
        // caption whole.
        QObject::connect(header, &QHeaderView::sectionResized, header, [header](int i, int, int size) {
            if (size > 0 && !header->isSectionHidden(i) && size < HeaderCaptionWidth(header, i))
                WidenColumnsToCaptions(header);
        });
        if (header->model())
            QObject::connect(header->model(), &QAbstractItemModel::headerDataChanged, header, widen);
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto *w = static_cast<QWidget *>(watched);
            if (fitsWindow(w)) {
                // A window not placed yet is only sized here: a dialog centres itself over its
                // parent right after this, and would not once moved.
                FitToScreen(w, w->testAttribute(Qt::WA_Moved));
                // Once the window manager has framed and placed the window, its real frame and
                // place are known: a window it put partly off the area is moved back in.
                QTimer::singleShot(kPlacedAfterMs, w, [w] {
                    if (w->isVisible() && fitsWindow(w))
                        FitToScreen(w);
                });
            }
            if (auto *header = qobject_cast<QHeaderView *>(w))
                followCaptions(header);
        }
        return false;
    }
};

} // namespace

int TitleBarWidth(const QString &title)
{
    QFont bold = QApplication::font();
    bold.setBold(true);
    // The icon, the title's margins and the three buttons are each about a title bar high.
    return QFontMetrics(bold).horizontalAdvance(title) + 5 * titleBarHeight() + 16;
}

void FitToScreen(QWidget *window, bool place)
{
    QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const WindowFit fit = FitWindow(window->geometry(), frameOf(window), screen->availableGeometry(),
                                    TitleBarWidth(window->windowTitle()), window->minimumSize());
    if (!fit.changed)
        return;
    const QSize size = fit.geometry.size();
    bool fixedWidth = window->minimumWidth() == window->maximumWidth();
    bool fixedHeight = window->minimumHeight() == window->maximumHeight();
    // A layout that fixes the window's size would undo the wider title room at its next pass.
    if (QLayout *layout = window->layout(); layout && layout->sizeConstraint() == QLayout::SetFixedSize) {
        layout->setSizeConstraint(QLayout::SetMinimumSize);
        fixedWidth = fixedHeight = true;
    }
    if (fixedWidth)
        window->setFixedWidth(size.width());
    else if (size.width() > window->maximumWidth())
        window->setMaximumWidth(size.width());
    if (fixedHeight)
        window->setFixedHeight(size.height());
    if (place)
        window->setGeometry(fit.geometry);
    else
        window->resize(size);
}

int HeaderCaptionWidth(const QHeaderView *header, int logicalIndex)
{
    const Qt::Orientation o = header->orientation();
    const QString text = header->model() ? header->model()->headerData(logicalIndex, o).toString() : QString();
    // Styles draw the caption of a highlighted column bold.
    QFont font = header->font();
    font.setBold(true);
    QStyle *style = header->style();
    int width =
        QFontMetrics(font).horizontalAdvance(text) + 2 * style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    if (header->isSortIndicatorShown())
        width += style->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header) +
                 style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    return width + 4;
}

void WidenColumnsToCaptions(QHeaderView *header)
{
    if (header->orientation() != Qt::Horizontal || !header->model())
        return;
    for (int i = 0; i < header->count(); ++i) {
        if (header->isSectionHidden(i) || header->sectionResizeMode(i) == QHeaderView::Stretch ||
            header->sectionResizeMode(i) == QHeaderView::ResizeToContents)
            continue;
        // The last column may stretch over the rest of the list; it is never narrower than asked.
        const int needed = HeaderCaptionWidth(header, i);
        if (header->sectionSize(i) < needed)
            header->resizeSection(i, needed);
    }
}

void InstallScreenFit()
{
    static ScreenFitter *fitter = nullptr;
    if (!fitter) {
        fitter = new ScreenFitter(qApp);
        qApp->installEventFilter(fitter);
    }
}
