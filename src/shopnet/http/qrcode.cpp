/*
 * Turns text into a QR code image with libqrencode. The module matrix is painted square by square,
 * black on white, onto an RGB image that leaves four blank modules on every side.
 */
#include "shopnet/http/qrcode.h"

#include <qrencode.h>

#include <QPainter>

QImage QrCodeImage(const QByteArray &text, int scale)
{
    QRcode *code = QRcode_encodeString(text.constData(), 0, QR_ECLEVEL_M, QR_MODE_8, 1);
    if (!code)
        return QImage();
    constexpr int kQuiet = 4;
    // Example: a 25-module code at scale 4 gives (25 + 8) * 4 = 132 pixels a side.
    const int side = (code->width + 2 * kQuiet) * scale;
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    for (int y = 0; y < code->width; ++y) {
        for (int x = 0; x < code->width; ++x) {
            // Bit 0 of each module byte is "dark"; the other bits describe the module's role.
            if (code->data[y * code->width + x] & 1)
                p.fillRect((x + kQuiet) * scale, (y + kQuiet) * scale, scale, scale, Qt::black);
        }
    }
    p.end();
    QRcode_free(code);
    return image;
}
