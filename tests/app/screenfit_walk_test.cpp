// Every window of the program, as the screen shows it: column captions whole, dialogs wide enough
// for their titles, toolbar commands that cannot run drawn grey.
#include "app/programwindows.h"

#include "app/frmMain.h"
#include "platform/ui/screenfit.h"
#include "platform/ui/toolicons.h"

#include <QDialog>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

namespace
{

// Collects, for every horizontal header in the window, each column whose fixed width is narrower
// than HeaderCaptionWidth says its caption needs, one entry per column as "<parent object name>
// \"<caption>\" <width> < <needed>".
QStringList cutCaptions(QWidget *window)
{
    QStringList cut;
    for (QHeaderView *header : window->findChildren<QHeaderView *>()) {
        // Vertical headers, headers not shown inside the window and headers without a model are
        // passed over; the caption is read through the model's headerData, so a header with no
        // model has nothing to measure.
        if (header->orientation() != Qt::Horizontal || !header->isVisibleTo(window) || !header->model())
            continue;
        for (int i = 0; i < header->count(); ++i) {
            // Columns that size themselves to the list or to their contents are left to Qt.
            const QHeaderView::ResizeMode mode = header->sectionResizeMode(i);
            // The stretched column is the one drawn last, so it is found by visual index: a column
            // moved to the end by the user is the one that fills the rest of the list, whatever
            // its logical index.
            const bool stretched = header->stretchLastSection() && header->visualIndex(i) == header->count() - 1;
            if (header->isSectionHidden(i) || stretched || mode == QHeaderView::Stretch ||
                mode == QHeaderView::ResizeToContents)
                continue;
            // HeaderCaptionWidth is asked a second time for the message so the report carries both
            // numbers, for example a column 80 wide whose caption needs 96 reads "... 80 < 96".
            if (header->sectionSize(i) < HeaderCaptionWidth(header, i))
                cut << QStringLiteral("%1 \"%2\" %3 < %4")
                           .arg(header->parentWidget()->objectName(),
                                header->model()->headerData(i, Qt::Horizontal).toString())
                           .arg(header->sectionSize(i))
                           .arg(HeaderCaptionWidth(header, i));
        }
    }
    return cut;
}

// The mean saturation and opacity of an icon's pixmap.
std::pair<double, double> colourAndOpacity(const QPixmap &pm)
{
    // The conversion to ARGB32 gives every pixel an alpha channel, so the opacity can be read
    // whatever format the pixmap was drawn in.
    const QImage image = pm.toImage().convertToFormat(QImage::Format_ARGB32);
    double saturation = 0;
    double alpha = 0;
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = QColor::fromRgba(image.pixel(x, y));
            // Fully transparent pixels are left out so the empty margin around the drawing does
            // not pull the means towards zero.
            if (c.alpha() == 0)
                continue;
            saturation += c.hsvSaturation();
            alpha += c.alpha();
            ++n;
        }
    // Both means are on the 0 to 255 scale of QColor; an icon with no visible pixel gives (0, 0)
    // rather than a division by zero.
    return n ? std::pair{saturation / n, alpha / n} : std::pair{0.0, 0.0};
}

using ScreenFitWalk = ProgramWindowsTest;

} // namespace

TEST_F(ScreenFitWalk, ColumnCaptionsShowWholeAndDialogsHaveRoomForTheirTitles)
{
    // Installed before the walk so each window forEachWindow opens is sized by the screen fit
    // before it is measured.
    InstallScreenFit();
    forEachWindow([&](const char *window, QWidget *w) {
        // Pending layout and resize events run first, so the header widths read are the ones shown
        // on screen.
        QApplication::processEvents();
        const QStringList cut = cutCaptions(w);
        EXPECT_TRUE(cut.isEmpty()) << window << ": " << cut.join(QStringLiteral(", ")).toStdString();
        // Only dialogs must be at least as wide as their title bar needs; other windows are judged
        // by their columns alone.
        if (qobject_cast<QDialog *>(w))
            EXPECT_GE(w->width(), TitleBarWidth(w->windowTitle())) << window << ": " << w->windowTitle().toStdString();
    });
}

TEST(ToolIcons, TheDisabledFormIsGreyAndFaint)
{
    const QIcon icon = ToolIcon(QStyle::SP_DialogSaveButton);
    const auto [normalColour, normalAlpha] = colourAndOpacity(icon.pixmap(24, QIcon::Normal));
    const auto [greyColour, greyAlpha] = colourAndOpacity(icon.pixmap(24, QIcon::Disabled));
    ASSERT_GT(normalAlpha, 0);
    // A mean saturation of exactly 0 means every visible pixel of the disabled form is grey.
    EXPECT_EQ(greyColour, 0);
    // Faint here means under half the mean opacity of the normal form.
    EXPECT_LT(greyAlpha, normalAlpha / 2);
    EXPECT_GE(normalColour, greyColour);
}

TEST_F(ScreenFitWalk, TheFramesCloseCommandIsDrawnGreyWhenNoWindowIsOpen)
{
    frmMain frame(data);
    frame.show();
    // With every child window closed, the frame's Close command has nothing to act on and must
    // turn itself off.
    for (QMdiSubWindow *sub : frame.mdiArea()->subWindowList())
        sub->close();
    QApplication::processEvents();
    ASSERT_FALSE(frame.tlbClose->isEnabled());
    auto *button = qobject_cast<QToolButton *>(frame.tlbMain->widgetForAction(frame.tlbClose));
    ASSERT_NE(button, nullptr);
    const QSize size = frame.tlbMain->iconSize();
    // The disabled mode at the toolbar's own icon size is the form a disabled tool button draws.
    const QImage shown = button->icon().pixmap(size, QIcon::Disabled).toImage();
    const QImage enabled = button->icon().pixmap(size, QIcon::Normal).toImage();
    EXPECT_NE(shown, enabled);
    // The disabled form drawn on the toolbar must be under half as opaque as the enabled one, the
    // same rule the ToolIcons test applies.
    EXPECT_LT(colourAndOpacity(QPixmap::fromImage(shown)).second,
              colourAndOpacity(QPixmap::fromImage(enabled)).second / 2);
}
