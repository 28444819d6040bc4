/*
 * Turns a text into bytes and has libqrencode make the module grid, which is then copied into a
 * small image. RenderQRMatrix takes its bytes from QRCodeBytes, so the encoding choice settles
 * both the content and which library call is used. Each failure ends in a null image.
 */
#include "reports/engine/qrcode/QorQRMatrix.h"
#include <memory>
#include <qrencode.h>

namespace {

// Works on UTF-16 units: a character outside the basic plane is stored as surrogates, which are
// above 0xFF, so it fails the test too.
bool fitsLatin1(const QString &text)
{
    for (QChar c : text)
        if (c.unicode() > 0xFF)
            return false;
    return true;
}

struct QRcodeFree
{
    void operator()(QRcode *code) const { QRcode_free(code); }
};

// Printed codes often carry a logo over their centre: level M leaves room to read past it.
constexpr QRecLevel correctionLevel = QR_ECLEVEL_M;

} // namespace

QByteArray QRCodeBytes(const QString &text, TQRCodeEncoding encoding)
{
    switch (encoding) {
    case qrISO88591:
        return text.toLatin1();
    case qrUTF8NoBOM:
        return text.toUtf8();
    case qrUTF8BOM:
        return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    default:
        return fitsLatin1(text) ? text.toLatin1() : text.toUtf8();
    }
}

QImage RenderQRMatrix(const QString &text, TQRCodeEncoding encoding, const QColor &dark)
{
    const QByteArray bytes = QRCodeBytes(text, encoding);
    if (bytes.isEmpty())
        return QImage();
    // The library allocates the grid; this owner releases it on each return below.
    std::unique_ptr<QRcode, QRcodeFree> code;
    // Text without zero bytes lets the library mix numeric, alphanumeric and byte segments.
    if (!bytes.contains('\0') && encoding != qrISO88591 && encoding != qrUTF8NoBOM && encoding != qrUTF8BOM)
        code.reset(QRcode_encodeString(bytes.constData(), 0, correctionLevel, QR_MODE_8, 1));
    else
        code.reset(QRcode_encodeData(int(bytes.size()), reinterpret_cast<const unsigned char *>(bytes.constData()), 0,
                                     correctionLevel));
    if (!code)
        return QImage();
    const int modules = code->width;
    QImage image(modules + 2, modules + 2, QImage::Format_RGB32);
    image.fill(Qt::white);
    const QRgb darkRgb = dark.rgb();
    // Only the lowest bit of a module's byte is its colour; the higher bits describe its role. A
    // 21-module code gives a 23 by 23 image, with module (0, 0) at pixel (1, 1).
    for (int y = 0; y < modules; ++y)
        for (int x = 0; x < modules; ++x)
            if (code->data[y * modules + x] & 1)
                image.setPixel(x + 1, y + 1, darkRgb);
    return image;
}
