/*
 * Greys icons for their disabled state by recolouring each pixel of their normal pixmaps and
 * adding the result beside each original at fixed toolbar sizes.
 */
#include "platform/ui/toolicons.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>

QPixmap DisabledPixmap(const QPixmap &normal)
{
    // ARGB32 makes every pixel one QRgb in the scan line, so the loop can rewrite it in place.
    QImage image = normal.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Lightened grey, so a dark icon does not turn into a dark blot.
            const int grey = 128 + qGray(line[x]) / 2;
            line[x] = qRgba(grey, grey, grey, qAlpha(line[x]) / 3);
        }
    }
    QPixmap disabled = QPixmap::fromImage(image);
    // Keeps a high-DPI pixmap from being drawn at the wrong size.
    disabled.setDevicePixelRatio(normal.devicePixelRatio());
    return disabled;
}

QIcon WithDisabledForm(const QIcon &icon)
{
    QIcon drawn;
    // Sizes the icon cannot supply are skipped; an icon with none yields an empty icon.
    for (int size : {16, 22, 24, 32, 48}) {
        const QPixmap normal = icon.pixmap(QSize(size, size), QIcon::Normal);
        if (normal.isNull())
            continue;
        drawn.addPixmap(normal, QIcon::Normal);
        drawn.addPixmap(DisabledPixmap(normal), QIcon::Disabled);
    }
    return drawn;
}

QIcon ToolIcon(QStyle::StandardPixmap which)
{
    return WithDisabledForm(QApplication::style()->standardIcon(which));
}
