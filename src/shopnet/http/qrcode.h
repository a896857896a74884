#pragma once
// The pairing QR code: a phone's camera opens the address it holds.
#include <QByteArray>
#include <QImage>

// The QR code of `text` (error correction M), `scale` pixels a module, with the four-module quiet
// zone readers need; a null image when the text does not fit a QR code.
QImage QrCodeImage(const QByteArray &text, int scale);
