/*
 * Draws codes with DrawBarcode and checks the resulting images in three ways: single pixels at
 * computed positions, the whole module grid against RenderQRMatrix, and the bytes that the
 * external program zbarimg reads back. Plain codes take their size from the rectangle passed in,
 * while payment codes take it from their style. The helpers build the two kinds of input, and the
 * payment one generates its text from the same data that the captions use, apart from the content
 * line.
 */
#include "reports/engine/qrcode/QorBarcodeDraw.h"
#include "reports/engine/qrcode/QorNapasPayload.h"
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include "ScreenshotFolder.h"
#include <gtest/gtest.h>

namespace {

bool isDark(QRgb pixel)
{
    return qGray(pixel) < 128;
}

// Whether the picture, read module by module at the modules' centres over the given square,
// is the module grid of the text.
bool showsGrid(const QImage &picture, const QRect &square, const QString &text, TQRCodeEncoding encoding)
{
    // The grid has one pixel per module, so its width is also the number of modules on a side.
    const QImage grid = RenderQRMatrix(text, encoding, Qt::black);
    if (grid.isNull())
        return false;
    // Kept fractional so that rounding does not add up across the code: 120 pixels over a
    // 21-module grid give 5.71 each, and the last centre falls at 20.5 * 5.71, pixel 117.
    const double module = double(square.width()) / grid.width();
    for (int y = 0; y < grid.height(); ++y)
        for (int x = 0; x < grid.width(); ++x) {
            const QPoint centre(square.left() + int((x + 0.5) * module), square.top() + int((y + 0.5) * module));
            if (isDark(picture.pixel(centre)) != isDark(grid.pixel(x, y)))
                return false;
        }
    return true;
}

// The bytes a QR reader finds in the picture.
QByteArray decoded(const QImage &picture)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("code.png"));
    picture.save(file);
    const QString reader = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
    // The hint is returned as if it were the decoded data, so the caller's comparison fails and
    // prints it.
    if (reader.isEmpty())
        return "zbarimg is missing: scripts/setup installs zbar-tools";
    QProcess process;
    // With --raw the output has no symbology prefix, and -Sbinary keeps the bytes free of
    // character set conversion. The trimming below would also remove white space at either end of
    // the payload.
    process.start(reader, {QStringLiteral("--raw"), QStringLiteral("-q"), QStringLiteral("-Sbinary"), file});
    process.waitForFinished(60000);
    return process.readAllStandardOutput().trimmed();
}

TQorBarcodeInfo plainInfo(const QString &text)
{
    TQorBarcodeInfo info;
    info.Text = text;
    return info;
}

TQorBarcodeInfo napasInfo(TQorQRType style)
{
    TQorBarcodeInfo info;
    info.CreateNapas247 = true;
    info.QRStyle = style;
    info.LineWidth = 3;
    info.OutlineWithMargin = 3;
    info.RoundCorner = 15;
    info.Data.BankShortName = QStringLiteral("Vietcombank");
    info.Data.BankName = QStringLiteral("Ngân hàng TMCP Ngoại Thương Việt Nam");
    info.Data.AccountCode = QStringLiteral("0123456789");
    info.Data.Owner = QStringLiteral("Nguyễn Văn Ấn");
    info.Data.Amount = 1500000;
    info.Data.CurrCode = QStringLiteral("VND");
    info.Data.Content = QStringLiteral("Thanh toán HĐ 12");
    // The payload is generated from a copy whose content has no accents, while info.Data keeps the
    // accented wording. Đ does not exist in Latin-1, the encoding in which the tests below compare
    // the payment text.
    TQorNapas247Input payload = info.Data;
    payload.Content = QStringLiteral("Thanh toan HD 12");
    info.Text = GenNapas247Text(payload);
    return info;
}

// RGB32 pixels are opaque, so a sample from an unblended area equals the qRgb value exactly.
QImage filled(int width, int height, const QColor &colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

TEST(BarcodeDrawTest, PlainCodeFillsTheSquareOfTheShorterSide)
{
    QImage bitmap;
    ASSERT_TRUE(DrawBarcode(QRect(0, 0, 200, 120), bitmap, plainInfo(QStringLiteral("ABC")), true));
    EXPECT_EQ(bitmap.size(), QSize(120, 120));
    EXPECT_TRUE(showsGrid(bitmap, QRect(0, 0, 120, 120), QStringLiteral("ABC"), qrAuto));

    QImage big;
    ASSERT_TRUE(DrawBarcode(QRect(0, 0, 300, 300), big, plainInfo(QStringLiteral("Hóa đơn 12")), true));
    EXPECT_EQ(decoded(big), QStringLiteral("Hóa đơn 12").toUtf8());

    // Empty text makes the call return false, and the bitmap still holds the 120-pixel picture
    // from the first call.
    EXPECT_FALSE(DrawBarcode(QRect(0, 0, 100, 100), bitmap, plainInfo(QString()), true));
    EXPECT_EQ(bitmap.size(), QSize(120, 120)) << "the bitmap is left as it was";
}

TEST(BarcodeDrawTest, OutlineWidthAndMargin)
{
    // Row 1 lies inside a 3-pixel line drawn on the edge, outside a 1-pixel one.
    const struct
    {
        // A width of 0 still expects a line that covers row 1, as width 3 does.
        quint16 margin, width;
        bool rowOneDark;
    } cases[] = {{3, 0, true}, {3, 1, false}, {3, 3, true}};
    for (const auto &c : cases) {
        TQorBarcodeInfo info = plainInfo(QStringLiteral("ABC"));
        info.OutlineWithMargin = c.margin;
        info.LineWidth = c.width;
        QImage bitmap;
        ASSERT_TRUE(DrawBarcode(QRect(0, 0, 200, 200), bitmap, info, true));
        EXPECT_TRUE(isDark(bitmap.pixel(100, 0))) << c.width;
        EXPECT_EQ(qGray(bitmap.pixel(100, 1)) < 200, c.rowOneDark) << c.width;
        // The modules sit inside the outline: inset by margin + line width / 2.
        const int inset = c.margin + c.width / 2;
        // The halving is in whole numbers: widths 0 and 1 give an inset of 3 and a side of 194,
        // width 3 gives 4 and 192.
        EXPECT_TRUE(showsGrid(bitmap, QRect(inset, inset, 200 - 2 * inset, 200 - 2 * inset), "ABC", qrAuto));
    }
    TQorBarcodeInfo bare = plainInfo(QStringLiteral("ABC"));
    QImage bitmap;
    ASSERT_TRUE(DrawBarcode(QRect(0, 0, 200, 200), bitmap, bare, true));
    EXPECT_EQ(bitmap.pixel(100, 0), qRgb(255, 255, 255)) << "no outline without a margin";
}

TEST(BarcodeDrawTest, PaymentLayoutSizesAndSquares)
{
    const struct
    {
        TQorQRType style;
        QSize size;
        int margin;
    } cases[] = {{qrQr_only, {480, 480}, 0}, {qrCompact, {540, 540}, 83}, {qrCompact2, {540, 640}, 83},
                 {qrPrint, {600, 776}, 113}};
    for (const auto &c : cases) {
        TQorBarcodeInfo info = napasInfo(c.style);
        QImage bitmap;
        // The 10 by 10 rectangle has no influence on the size, which comes from the style alone.
        ASSERT_TRUE(DrawBarcode(QRect(0, 0, 10, 10), bitmap, info, true));
        EXPECT_EQ(bitmap.size(), c.size);
        // The square is laid out from the shorter side, and QRect includes both corner points,
        // hence the -1. For qrPrint the corners are 113 and 600 - 113 - 1 = 486, a side of 374.
        const int a = qMin(c.size.width(), c.size.height());
        EXPECT_EQ(GetQRcodeRect(QRect(QPoint(0, 0), c.size), info),
                  QRect(QPoint(c.margin, c.margin), QPoint(a - c.margin - 1, a - c.margin - 1)));
        // This is OutlineWithMargin 3 plus half of LineWidth 3, rounded down. For qrPrint it
        // leaves modules over 600 - 226 - 8 = 366 pixels.
        const int inset = 3 + 1;
        const int side = a - 2 * c.margin - 2 * inset;
        EXPECT_TRUE(showsGrid(bitmap, QRect(c.margin + inset, c.margin + inset, side, side), info.Text, qrISO88591))
            << c.style;
    }
}

TEST(BarcodeDrawTest, PrintLayoutWithLogoCaptionsAndFrame)
{
    TQorBarcodeInfo info = napasInfo(qrPrint);
    info.BankLogo = filled(200, 100, Qt::red);
    info.BrandPic = filled(300, 50, Qt::green);
    info.CenterPic = filled(64, 64, Qt::blue);
    QImage bitmap;
    ASSERT_TRUE(DrawBarcode(QRect(), bitmap, info, true));
    ASSERT_EQ(bitmap.size(), QSize(600, 776));
    // The logo stands from the square's bottom (487) 100 pixels high, centred: 200 wide at 200..400.
    EXPECT_EQ(bitmap.pixel(300, 537), qRgb(255, 0, 0));
    // The column lies just left of the logo's 200..400, so a logo stretched wider would show here.
    EXPECT_EQ(bitmap.pixel(190, 537), qRgb(255, 255, 255));
    // The brand picture 24 pixels below the top, at most 65 high and 12 above the square: 24..89.
    EXPECT_EQ(bitmap.pixel(300, 60), qRgb(0, 255, 0));
    // Row 95 falls in the gap between the brand picture's end at 89 and the square's top at 113.
    EXPECT_EQ(bitmap.pixel(300, 95), qRgb(255, 255, 255));
    // The centre picture is round: blue in its middle, white in its corners.
    EXPECT_EQ(bitmap.pixel(300, 300), qRgb(0, 0, 255));
    // Caption lines in the caption colour below the logo, and a frame around the whole picture.
    int captionPixels = 0;
    // The scan starts below the logo, which ends at 587, and stays clear of the frame at the
    // edges. Requiring blue to exceed red by more than 60 leaves out black, white and grey pixels.
    for (int y = 590; y < 770; ++y)
        for (int x = 30; x < 570; ++x)
            captionPixels += qBlue(bitmap.pixel(x, y)) > qRed(bitmap.pixel(x, y)) + 60 ? 1 : 0;
    EXPECT_GT(captionPixels, 500);
    EXPECT_TRUE(isDark(bitmap.pixel(300, 0)));
    EXPECT_TRUE(isDark(bitmap.pixel(0, 400)));
    // A reader still finds the payment through the centre picture.
    EXPECT_EQ(decoded(bitmap), info.Text.toLatin1());
    bitmap.save(ScreenshotPath(QStringLiteral("qr-print-layout.png")));
}

TEST(BarcodeDrawTest, CodeOnlyPaymentGetsAFrameOnlyWithoutMargin)
{
    TQorBarcodeInfo info = napasInfo(qrQr_only);
    info.OutlineWithMargin = 0;
    QImage framed;
    ASSERT_TRUE(DrawBarcode(QRect(), framed, info, true));
    EXPECT_TRUE(isDark(framed.pixel(240, 0))) << "the frame of margin 4 is drawn";
    // Only this flag changes, so it alone decides about the frame. The next call needs a real
    // rectangle, since a plain code is sized by it; 480 keeps column 240 in the middle.
    info.CreateNapas247 = false;
    QImage plain;
    ASSERT_TRUE(DrawBarcode(QRect(0, 0, 480, 480), plain, info, true));
    EXPECT_EQ(plain.pixel(240, 0), qRgb(255, 255, 255)) << "a plain code has none";
}

TEST(BarcodeDrawTest, AmountCaption)
{
    EXPECT_EQ(NapasAmountCaption(1500000, "VND"), "1.500.000 VND");
    // Rounding comes before grouping: 999.6 becomes 1000, which then needs a separator.
    EXPECT_EQ(NapasAmountCaption(999.6, "VND"), "1.000 VND");
    EXPECT_EQ(NapasAmountCaption(0, "JPY"), "0 JPY");
}

} // namespace
