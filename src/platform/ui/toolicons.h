#pragma once
// Toolbar icons with a drawn disabled form: grey and faint, so a command that cannot run now
// looks it. Styles leave the disabled form of some icons (theme icons, SVG icons) looking as
// bright as the enabled one.
#include <QIcon>
#include <QStyle>

// `icon` with a disabled pixmap made from its normal one at each of the usual toolbar sizes.
QIcon WithDisabledForm(const QIcon &icon);
// The style's standard icon `which`, with its disabled form.
QIcon ToolIcon(QStyle::StandardPixmap which);
// The disabled form of a pixmap: grey, at a third of its opacity.
QPixmap DisabledPixmap(const QPixmap &normal);
