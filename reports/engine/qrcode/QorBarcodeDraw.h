#pragma once
// QR code pictures: a plain QR code of any text, or a NAPAS 247 payment code laid out like the
// public VietQR images (brand picture on top, the bank's logo and caption lines under the code).
#include "reports/engine/qrcode/QorNapasTypes.h"
#include "reports/engine/qrcode/QorQRMatrix.h"
#include <QImage>
#include <QRect>
#include <cstdint>

class QPainter;

// Everything one drawing needs. Pictures are shared, not owned; a null image is no picture.
// Colours are Windows colour values (red in the low byte), as the settings and templates hold them.
struct TQorBarcodeInfo
{
    QImage BankLogo;
    QImage CenterPic;
    QImage BrandPic;
    TQorQRType QRStyle = qrQr_only;
    std::uint32_t LinesColor = 0;   // modules, outlines and caption text
    quint16 LineWidth = 0;
    quint16 RoundCorner = 0;
    quint16 OutlineWithMargin = 0;
    bool CreateNapas247 = false;    // draw the NAPAS 247 layout
    QString Text;                   // what the code carries
    TQorNapas247Input Data;         // the captions' data
    TQRCodeEncoding QRcodeEncoding = qrAuto;
};

// The picture: by layout for a NAPAS 247 code (480 x 480, 540 x 540, 540 x 640, 600 x 776),
// else the square on the shorter side of the given rectangle; always from (0, 0).
QRect GetBarcodeCanvasRect(const QRect &rect, const TQorBarcodeInfo &info);
// The square of the code inside the picture: a margin of a / 6.5 (compact layouts) or a / 5.3
// (print layout) of the picture's shorter side a, none otherwise.
QRect GetQRcodeRect(const QRect &picture, const TQorBarcodeInfo &info);

// A rounded rectangle on the rectangle, when OutlineWithMargin is not 0.
void DrawBarcodeOutline(QPainter &painter, const QRect &rect, const TQorBarcodeInfo &info);
// The picture in a circle of side (shorter side of square) / 6 in the middle of the square.
void DrawCenterPicture(QPainter &painter, const QRect &square, const QImage &picture, std::uint32_t ringColor,
                       int penWidth);
// The picture at the rectangle's full height, its width kept in proportion, centred across.
void DrawPictureFitted(QPainter &painter, const QRect &rect, const QImage &picture);
// The caption lines of a payment code under it (amount, note, holder, account, bank by layout).
void DrawNapasCaption(QPainter &painter, const QRect &area, const TQorNapas247Input &data, std::uint32_t colour,
                      TQorQRType style);

// Draws the picture into the bitmap, which takes the picture's size. With useStyleEncoding the
// text is put in as ISO-8859-1 for a NAPAS 247 code and chosen automatically otherwise; without,
// the info's encoding applies. False (the bitmap untouched) when the text gives no code.
bool DrawBarcode(const QRect &rect, QImage &bitmap, const TQorBarcodeInfo &info, bool useStyleEncoding);

// "1.500.000 VND": whole units grouped by ".", then the currency code.
QString NapasAmountCaption(double amount, const QString &currency);
