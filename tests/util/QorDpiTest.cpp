/*
 * Tests the helpers that fit pictures and sizes to the screen's density, and the drawing helpers
 * beside them: colours from hex text, initials, round pictures. Pictures are checked by sampling
 * single pixels whose colour tells where the source ended up. The screen density can be replaced
 * through SetPPIProvider, which is shared by the whole process and so is reset after use.
 */
#include "util/QorDpi.h"

#include "platform/core/QorError.h"
#include "platform/ui/ImageList.h"

#include <QLabel>
#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// The product 2000000000 × 3 does not fit in 32 bits although the quotient does. A zero divisor
// gives -1, and so does a quotient beyond the int range, as in the last line.
TEST(MulDivTest, RoundsHalfAwayFromZeroThroughA64BitProduct)
{
    EXPECT_EQ(MulDiv(16, 144, 96), 24);
    EXPECT_EQ(MulDiv(15, 120, 96), 19);   // 18.75
    EXPECT_EQ(MulDiv(3, 1, 2), 2);        // 1.5
    EXPECT_EQ(MulDiv(-3, 1, 2), -2);
    EXPECT_EQ(MulDiv(2000000000, 3, 4), 1500000000);
    EXPECT_EQ(MulDiv(1, 2, 0), -1);
    EXPECT_EQ(MulDiv(2000000000, 2, 1), -1);
}

TEST(ScaleByPPITest, ScalesByTheDensityOfTheWindowsScreen)
{
    QWidget window;
    const win::HWND hwnd = win::HandleOf(&window);
    EXPECT_EQ(GetWindowPPI(hwnd), 96) << "Qt scales the screen itself: the logical figure is 96";
    EXPECT_EQ(ScaleByPPI(16, hwnd), 16);
    // Stands in for a screen at 150 %, where 16 becomes 24.
    SetPPIProvider([](const QWidget *) { return 144; });
    EXPECT_EQ(ScaleByPPI(16, hwnd), 24);
    SetPPIProvider([](const QWidget *) { return 120; });
    EXPECT_EQ(ScaleByPPI(15, hwnd), 19);
    // An empty provider brings back the default. Left in place, the 120 would change the tests
    // that run later in this process.
    SetPPIProvider({});
    EXPECT_FALSE(GetMonitorWorkArea(hwnd).isEmpty());
}

// A 16 x 16 picture: a red border around white, transparent outside nothing.
QImage bordered(QSize size)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::red);
    // A one-pixel pen paints the right and bottom lines at x + width and y + height, so the size
    // is reduced by one to keep the border inside the picture.
    painter.drawRect(0, 0, size.width() - 1, size.height() - 1);
    return image;
}

TEST(ScaleImageListDPITest, CentresBelowOneAndAHalfAndStretchesFromThere)
{
    ui::ImageList list(QSize(16, 16));
    list.add(bordered(QSize(16, 16)));
    list.add(bordered(QSize(16, 16)));

    // At 120/96 = 1.25 the picture keeps its 16 pixels on a canvas of 20, with a margin of (20 -
    // 16) / 2 = 2 on each side. The red corner therefore moves to (2, 2) and the margin is white.
    ui::ImageList centred = list;
    ScaleImageListDPI(centred, 120, 96);
    ASSERT_EQ(centred.size(), QSize(20, 20));
    EXPECT_EQ(centred.count(), 2);
    EXPECT_EQ(centred.image(1).pixelColor(2, 2), QColor(Qt::red)) << "the old border, centred";
    EXPECT_EQ(centred.image(1).pixelColor(0, 0), QColor(Qt::white));

    // At exactly 1.5 the picture itself is enlarged, so the border reaches both corners of the 24
    // x 24 canvas.
    ui::ImageList stretched = list;
    ScaleImageListDPI(stretched, 144, 96);
    ASSERT_EQ(stretched.size(), QSize(24, 24));
    EXPECT_EQ(stretched.image(0).pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(stretched.image(0).pixelColor(23, 23), QColor(Qt::red));

    ui::ImageList same = list;
    ScaleImageListDPI(same, 96, 96);
    EXPECT_EQ(same.size(), QSize(16, 16));

    // Width and height are scaled separately, so a list whose pictures are not square keeps its
    // proportions.
    ui::ImageList tall(QSize(16, 24));
    tall.add(bordered(QSize(16, 24)));
    ScaleImageListDPI(tall, 144, 96);
    EXPECT_EQ(tall.size(), QSize(24, 36));
    EXPECT_EQ(tall.image(0).pixelColor(23, 35), QColor(Qt::red));
}

TEST(ScaleBitmapDPITest, ScalesOnlyUpAndTakesTheScreensDensityForZero)
{
    QImage bitmap = bordered(QSize(10, 10));
    ScaleBitmapDPI(bitmap, 0, 96);
    EXPECT_EQ(bitmap.size(), QSize(10, 10)) << "the screen is at 96: nothing to do";
    ScaleBitmapDPI(bitmap, 192, 96);
    EXPECT_EQ(bitmap.size(), QSize(20, 20));
    EXPECT_EQ(bitmap.pixelColor(19, 0), QColor(Qt::red));
}

// Red sits in the lowest byte of the result and blue in the third, so pure blue is 255 × 65536 =
// 16711680. The last pair may be a single digit: "#12345" reads as 0x12, 0x34 and 5. Fewer digits,
// or a character that is no hex digit, raise.
TEST(HexToColorTest, ReadsRedGreenBluePairs)
{
    EXPECT_EQ(HexToColor(QStringLiteral("#FF0000")), 255u);
    EXPECT_EQ(HexToColor(QStringLiteral("#0000FF")), 16711680u);
    EXPECT_EQ(HexToColor(QStringLiteral("FF0000")), 255u);
    EXPECT_EQ(HexToColor(QStringLiteral("#12345")), 65536u * 5 + 52 * 256 + 18);
    EXPECT_THROW(HexToColor(QStringLiteral("#1234")), qor::Error);
    EXPECT_THROW(HexToColor(QStringLiteral("#GG0000")), qor::Error);
}

// Takes the first letters of the last words, in capitals. A double space makes no empty word, and
// a single word gives its own first letters instead.
TEST(GetInitialsTest, TakesTheLastWordsAndFallsBackToTheTextsStart)
{
    EXPECT_EQ(GetInitials(QStringLiteral("kho hang chinh"), 2), QStringLiteral("HC"));
    EXPECT_EQ(GetInitials(QStringLiteral("kho  hang"), 2), QStringLiteral("KH"));
    EXPECT_EQ(GetInitials(QStringLiteral("đông"), 2), QStringLiteral("ĐÔ"));
    EXPECT_EQ(GetInitials(QStringLiteral("kho hang"), 0), QString());
}

TEST(SetRoundPictureTest, ShowsTheCentredSquareInsideTheShape)
{
    QWidget parent;
    QPalette palette = parent.palette();
    palette.setColor(QPalette::Window, QColor(10, 20, 30));
    parent.setPalette(palette);
    auto *image = new QLabel(&parent);
    QImage picture(200, 100, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    // Marks the centre of the picture. The centred square spans x from 50 to 149, so this pixel
    // must appear at (50, 50).
    picture.setPixelColor(100, 50, Qt::green);

    SetRoundPicture(image, picture, 0, Qt::black, 1);
    const QImage shown = image->pixmap().toImage();
    ASSERT_EQ(shown.size(), QSize(100, 100));
    EXPECT_TRUE(image->hasScaledContents());
    // The corner outside the shape takes the window colour of the parent's palette, which is why
    // an unusual colour was set above.
    EXPECT_EQ(shown.pixelColor(0, 0), QColor(10, 20, 30));
    EXPECT_EQ(shown.pixelColor(50, 50), QColor(Qt::green));
    EXPECT_EQ(shown.pixelColor(50, 0), QColor(Qt::black)) << "the outline";

    // A null picture clears the label instead of leaving the earlier one.
    SetRoundPicture(image, QImage(), 0, Qt::black, 1);
    EXPECT_TRUE(image->pixmap().isNull());
}

TEST(CreateInitialsBitmapTest, DrawsACircleOfTheColour)
{
    const QImage bitmap = CreateInitialsBitmap(40, 40, QStringLiteral("kho hang"), Qt::darkGreen);
    EXPECT_EQ(bitmap.size(), QSize(40, 40));
    EXPECT_EQ(bitmap.pixelColor(0, 0).alpha(), 0);
    // A point near the left edge at half height, inside the circle; the corner outside it is fully
    // transparent.
    EXPECT_EQ(bitmap.pixelColor(4, 20), QColor(Qt::darkGreen));
}

} // namespace
