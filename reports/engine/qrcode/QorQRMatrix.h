#pragma once
// The QR module grid of a text (ISO/IEC 18004, through libqrencode), as a picture of one pixel per
// module with a quiet zone of one module around it.
#include <QColor>
#include <QImage>
#include <QString>

// How the text is put into the code.
enum TQRCodeEncoding { qrAuto, qrNumeric, qrAlphanumeric, qrISO88591, qrUTF8NoBOM, qrUTF8BOM };

// The bytes the code carries for a text: qrISO88591 its Latin-1 bytes; qrUTF8NoBOM and qrUTF8BOM
// its UTF-8 (the latter after a byte-order mark); qrAuto, qrNumeric and qrAlphanumeric its Latin-1
// bytes when every character has one, else its UTF-8 (the library chooses numeric and
// alphanumeric segments wherever the text allows).
QByteArray QRCodeBytes(const QString &text, TQRCodeEncoding encoding);

// Dark modules in the given colour, light ones and the quiet zone white. An empty text, or one too
// long for any QR version, gives a null image. Error correction level M.
QImage RenderQRMatrix(const QString &text, TQRCodeEncoding encoding, const QColor &dark);
