/*
 * Draws a command icon, a rounded square in the given colour with a darker border and one bold
 * white glyph centred on it, and adds a faint grey form for the disabled state.
 */
#include "app/icons.h"

#include "platform/ui/toolicons.h"

#include <QPainter>
#include <QPixmap>

QIcon MakeCommandIcon(QChar glyph, const QColor &color, int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(color);
    // The border width grows with the icon: a 48-pixel icon gets a 2-pixel pen.
    p.setPen(QPen(color.darker(140), size / 24.0));
    p.drawRoundedRect(QRectF(size * 0.06, size * 0.06, size * 0.88, size * 0.88), size * 0.2, size * 0.2);
    QFont f(QStringLiteral("IPAPGothic"));
    f.setPixelSize(int(size * 0.56));
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, QString(glyph));
    p.end();
    QIcon icon;
    icon.addPixmap(pm, QIcon::Normal);
    // The disabled form of every toolbar icon of the program: grey and faint.
    icon.addPixmap(DisabledPixmap(pm), QIcon::Disabled);
    return icon;
}
