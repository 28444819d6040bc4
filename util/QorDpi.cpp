/*
 * Finds the pixels per inch of a window's screen, enlarges lengths, bitmaps and image lists for
 * denser screens, and paints round pictures and circles with initials. The density queries end in
 * screenPPI(), which asks the function stored by SetPPIProvider() before the screen itself. Sizes
 * go through MulDiv(), and both picture scalers share stretches() and rescaled(), so a bitmap and
 * an image list grow by the same rules. Colour texts are read pair by pair in hexPair(), which
 * throws on a bad pair.
 */
#include "util/QorDpi.h"

#include "platform/core/QorError.h"
#include "platform/ui/ImageList.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QScreen>
#include <QWidget>

#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

// One function shared by the whole program, created empty on first use; while it is empty,
// screenPPI() asks the screen.
TPPIProvider &ppiProvider()
{
    static TPPIProvider provider;
    return provider;
}

const QWidget *windowOf(win::HWND hwnd)
{
    return win::WidgetOf(hwnd ? hwnd : win::GetActiveWindow());
}

QScreen *screenOf(const QWidget *window)
{
    QScreen *screen = window ? window->screen() : nullptr;
    return screen ? screen : QGuiApplication::primaryScreen();
}

int screenPPI(const QWidget *window)
{
    if (ppiProvider())
        return ppiProvider()(window);
    const QScreen *screen = screenOf(window);
    return screen ? qRound(screen->logicalDotsPerInchY()) : 96;
}

// Callers make sure sourcePPI is positive. From 96, a target of 144 is 150 % and stretches; 120 is
// 125 % and does not.
bool stretches(int targetPPI, int sourcePPI)
{
    return double(targetPPI) * 100.0 / double(sourcePPI) >= 150.0;
}

// Draws source onto a new picture of size filled white: stretched over it, or unstretched and
// centred.
QImage rescaled(const QImage &source, QSize size, bool stretch)
{
    // White shows wherever the source does not reach or is transparent. Unstretched, a 16-pixel
    // picture on a 20-pixel target starts at (20 − 16) / 2 = 2.
    QImage target(size, QImage::Format_RGB32);
    target.fill(Qt::white);
    QPainter painter(&target);
    if (stretch)
        painter.drawImage(QRect(QPoint(0, 0), size), source);
    else
        painter.drawImage(QPoint((size.width() - source.width()) / 2,
                                 (size.height() - source.height()) / 2),
                          source);
    return target;
}

int hexPair(const QString &pair)
{
    bool ok = !pair.isEmpty();
    const int value = ok ? pair.toInt(&ok, 16) : 0;
    // toInt() accepts a sign, so "-1" and "+F" have to be refused separately. A single digit
    // passes: "5" is 5.
    if (!ok || pair.startsWith(u'-') || pair.startsWith(u'+'))
        throw qor::Error(QStringLiteral("'$%1' is not a valid integer value").arg(pair));
    return value;
}

} // namespace

int MulDiv(int number, int numerator, int denominator)
{
    if (denominator == 0)
        return -1;
    const long long product = static_cast<long long>(number) * numerator;
    // Rounds on magnitudes, then puts the sign back: −5 × 144 ÷ 96 is (720 + 48) / 96 = 8, so −8.
    // The quotient can exceed an int, hence the range test before the cast.
    const long long magnitude = (std::llabs(product) + std::llabs(denominator) / 2)
        / std::llabs(denominator);
    const long long result = (product < 0) != (denominator < 0) ? -magnitude : magnitude;
    if (result > std::numeric_limits<int>::max() || result < std::numeric_limits<int>::min())
        return -1;
    return int(result);
}

QRect GetMonitorWorkArea(win::HWND hwnd)
{
    const QScreen *screen = screenOf(windowOf(hwnd));
    return screen ? screen->availableGeometry() : QRect();
}

int GetWindowPPI(win::HWND hwnd)
{
    return screenPPI(windowOf(hwnd));
}

int ScaleByPPI(int length, win::HWND hwnd)
{
    const int ppi = GetWindowPPI(hwnd);
    return ppi == 96 ? length : MulDiv(length, ppi, 96);
}

void ScaleBitmapDPI(QImage &bitmap, int targetPPI, int sourcePPI)
{
    // Without a provider, 0 means the primary screen's density, not that of the active window's
    // screen.
    if (targetPPI == 0)
        targetPPI = screenPPI(nullptr);
    // Pictures are only enlarged; with an equal or lower target the bitmap keeps its pixels and
    // format.
    if (sourcePPI <= 0 || sourcePPI >= targetPPI || bitmap.isNull())
        return;
    const QSize size(MulDiv(bitmap.width(), targetPPI, sourcePPI),
                     MulDiv(bitmap.height(), targetPPI, sourcePPI));
    bitmap = rescaled(bitmap, size, stretches(targetPPI, sourcePPI));
}

void ScaleImageListDPI(ui::ImageList &list, int targetPPI, int sourcePPI)
{
    if (sourcePPI <= 0 || targetPPI <= sourcePPI)
        return;
    // The pictures are drawn from this copy while list is reset to the new size and refilled in
    // the same order.
    const ui::ImageList copy = list;
    const QSize size(MulDiv(copy.width(), targetPPI, sourcePPI),
                     MulDiv(copy.height(), targetPPI, sourcePPI));
    const bool stretch = stretches(targetPPI, sourcePPI);
    list.reset(size);
    for (int i = 0; i < copy.count(); ++i) {
        QImage image(copy.size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        // Copied before anything is drawn, so the mask starts on plain white too.
        QImage mask = image;
        copy.draw(i, image, ui::ImageList::DrawStyle::Normal);
        copy.draw(i, mask, ui::ImageList::DrawStyle::Mask);
        list.add(rescaled(image, size, stretch), rescaled(mask, size, stretch));
    }
}

void SetRoundPicture(QLabel *image, const QImage &picture, int corner, const QColor &penColor,
                     int penWidth, TPictureKind kind)
{
    if (!image)
        return;
    if (picture.isNull()) {
        image->clear();
        return;
    }
    QImage square = picture.convertToFormat(QImage::Format_RGB32);
    // Transparent parts turn black here. A 200 × 100 picture has side 100 and is cut from x = 50.
    if (kind != TPictureKind::Bitmap) {
        const int side = std::min(picture.width(), picture.height());
        QImage full(picture.size(), QImage::Format_RGB32);
        full.fill(Qt::black);
        QPainter(&full).drawImage(0, 0, picture);
        square = full.copy((picture.width() - side) / 2, (picture.height() - side) / 2, side, side);
    }
    image->setScaledContents(true);

    // The shape in fuchsia, the parent's colour around it; fuchsia then lets the picture through.
    const QColor fuchsia(255, 0, 255);
    const QWidget *parent = image->parentWidget();
    const QColor around = (parent ? parent : image)->palette().color(QPalette::Window);
    QImage mask(square.size(), QImage::Format_RGB32);
    mask.fill(around);
    {
        // This painter ends with the block, before the mask's pixels are read.
        QPainter painter(&mask);
        // Antialiasing would blend fuchsia with the outline, and the blended pixels would fail the
        // exact comparison below and cover the picture.
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setBrush(fuchsia);
        painter.setPen(QPen(penColor, std::max(penWidth, 1)));
        const QRect shape(0, 0, mask.width() - 1, mask.height() - 1);
        if (corner != 0)
            painter.drawRoundedRect(shape, corner / 2.0, corner / 2.0);
        else
            painter.drawEllipse(shape);
    }
    const QRgb see = fuchsia.rgb();
    for (int y = 0; y < mask.height(); ++y) {
        for (int x = 0; x < mask.width(); ++x) {
            // The outline and the surroundings overwrite the picture; a pen of exactly fuchsia
            // would let the picture through instead.
            if (mask.pixel(x, y) != see)
                square.setPixel(x, y, mask.pixel(x, y));
        }
    }
    image->setPixmap(QPixmap::fromImage(square));
}

QString GetInitials(const QString &text, int count)
{
    const QStringList words = text.split(u' ');
    QString result;
    int taken = 0;
    // Walks back from the last word. "one two three" with count 2 gives "TT". With two blanks in
    // "one  two", the empty word uses up the second turn, so one letter is left and the fallback
    // gives "ON".
    for (qsizetype i = words.size() - 1; i >= 0; --i) {
        if (!words.at(i).isEmpty())
            result.prepend(words.at(i).at(0));
        if (count > 0 && ++taken >= count)
            break;
    }
    if (result.size() != count)
        result = count > 0 ? text.left(count) : QString();
    return QLocale().toUpper(result);
}

QImage CreateInitialsBitmap(int width, int height, const QString &text, const QColor &colour)
{
    // At least one pixel each way, since a QImage without a size cannot be painted on.
    QImage bitmap(std::max(width, 1), std::max(height, 1), QImage::Format_ARGB32);
    bitmap.fill(Qt::transparent);
    QPainter painter(&bitmap);
    painter.setBrush(colour);
    painter.setPen(QPen(Qt::white, 1));
    painter.drawEllipse(QRect(0, 0, width, height));
    QFont font = painter.font();
    font.setBold(true);
    painter.setFont(font);
    const QString initials = GetInitials(text, 2);
    const QFontMetrics metrics(font);
    const int textWidth = metrics.horizontalAdvance(initials);
    painter.drawText(QRect((width - textWidth) / 2, (height - metrics.height()) / 2, textWidth,
                           metrics.height()),
                     int(Qt::AlignLeft | Qt::AlignTop), initials);
    return bitmap;
}

void HexToRGB(const QString &text, std::uint8_t &red, std::uint8_t &green, std::uint8_t &blue)
{
    QString digits = text;
    const qsizetype hash = digits.indexOf(u'#');
    if (hash >= 0)
        digits.remove(hash, 1);
    // The bytes are written in turn, so a bad green pair throws with red already changed. Text
    // past the sixth digit is ignored.
    red = std::uint8_t(hexPair(digits.mid(0, 2)));
    green = std::uint8_t(hexPair(digits.mid(2, 2)));
    blue = std::uint8_t(hexPair(digits.mid(4, 2)));
}

std::uint32_t HexToColor(const QString &text)
{
    std::uint8_t red = 0, green = 0, blue = 0;
    HexToRGB(text, red, green, blue);
    // "#FF8000" gives 255 + 128 × 256 + 0 = 33023.
    return std::uint32_t(red) + std::uint32_t(green) * 256 + std::uint32_t(blue) * 65536;
}

void SetPPIProvider(TPPIProvider provider)
{
    ppiProvider() = std::move(provider);
}
