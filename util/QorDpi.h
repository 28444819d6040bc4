#pragma once
// Pixel density, scaling of pictures drawn for 96 pixels per inch, round avatars and colours
// written as "#RRGGBB".
//
// Qt scales windows to the screen itself, so every length here is a logical pixel and a
// window's pixels per inch is the logical figure: 96 at every screen scale Qt already applies.
// Scaling by it therefore only changes what Qt does not scale, and nothing is scaled twice.
#include "platform/win/WinHandles.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>

#include <cstdint>
#include <functional>

class QLabel;
class QWidget;

namespace ui {
class ImageList;
}

// number * numerator / denominator through a 64-bit product, rounded half away from zero; -1
// when denominator is 0 or the result does not fit.
int MulDiv(int number, int numerator, int denominator);

// The work area of the screen nearest to the window (0: the active window) in screen
// coordinates, and its pixels per inch.
QRect GetMonitorWorkArea(win::HWND hwnd = 0);
int GetWindowPPI(win::HWND hwnd = 0);

// A length drawn for 96 pixels per inch, at the pixels per inch of the window's screen.
int ScaleByPPI(int length, win::HWND hwnd = 0);

// Rescales a bitmap drawn for sourcePPI to targetPPI (0: the screen's) when the target is
// denser: from 150 % on the picture is stretched, below it is centred on the larger bitmap,
// which is filled white first.
void ScaleBitmapDPI(QImage &bitmap, int targetPPI, int sourcePPI);

// The same for every image and mask of an image list, which keeps its order.
void ScaleImageListDPI(ui::ImageList &list, int targetPPI, int sourcePPI);

// How SetRoundPicture takes a picture: a bitmap as it is; any other graphic cut to its centred
// square first.
enum class TPictureKind { Other, Bitmap };

// Shows the picture in image, stretched, inside a circle (corner 0) or a rectangle with round
// corners of corner x corner pixels, outlined with the pen; outside the shape the image shows
// its parent's background colour. A null picture clears the image.
void SetRoundPicture(QLabel *image, const QImage &picture, int corner, const QColor &penColor,
                     int penWidth, TPictureKind kind = TPictureKind::Other);

// The first letters of the last count words (an empty word between two blanks counts), in
// capitals; when that does not give count letters, the first count characters of the text.
QString GetInitials(const QString &text, int count);

// A width x height picture: a circle of colour with the text's initials in white, bold,
// centred. Outside the circle it is transparent.
QImage CreateInitialsBitmap(int width, int height, const QString &text, const QColor &colour);

// "#RRGGBB" (the "#" may be left out) as its three bytes, and as a Windows colour value (red in
// the low byte). A pair that is empty or not hexadecimal throws qor::Error.
void HexToRGB(const QString &text, std::uint8_t &red, std::uint8_t &green, std::uint8_t &blue);
std::uint32_t HexToColor(const QString &text);

// How the pixels per inch of a window's screen are found (window null: the screen's). Tests put
// their own in place to stand for screens of other densities; an empty function restores the
// screens' own figure.
using TPPIProvider = std::function<int(const QWidget *window)>;
void SetPPIProvider(TPPIProvider provider);
