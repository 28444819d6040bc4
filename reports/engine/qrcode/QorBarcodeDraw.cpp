/*
 * Lays out and paints QR code pictures, from the plain square code to the payment layouts with
 * pictures and captions. DrawBarcode drives the work: it renders the modules, sizes the canvas,
 * places the code's square in it and then paints outline, modules, centre picture, brand picture,
 * bank logo, captions and outer frame in that order. The two rectangle functions only calculate,
 * and the later steps take their positions from them. The payment layouts have fixed pixel sizes,
 * so the caller's rectangle counts only for plain codes.
 */
#include "reports/engine/qrcode/QorBarcodeDraw.h"
#include "platform/win/WinHandles.h"
#include "util/QorVietnamese.h"
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {

QColor colourOf(std::uint32_t value)
{
    return win::ColorFromRef(value);
}

// The caption colour when none is given.
constexpr std::uint32_t defaultCaptionColour = 0x834514;

// The print layout gets 17 pixels (13 * 96 / 72 = 17.33) and the others 15 (11 * 96 / 72 = 14.67).
// A pixel size is set rather than a point size, so the device's resolution does not alter the
// layout.
QFont captionFont(TQorQRType style, bool bold)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setStyleHint(QFont::SansSerif);
    // Points at the 96 pixels per inch the layout was drawn for, whatever the device.
    font.setPixelSize(int(std::lround((style == qrPrint ? 13 : 11) * 96.0 / 72.0)));
    font.setBold(bold);
    return font;
}

// Draws lines one under the other, each centred in a rectangle as wide as the area.
class CaptionWriter
{
public:
    // Keeps a reference to the painter, which therefore has to outlive the writer, and starts at
    // the top of the area.
    CaptionWriter(QPainter &painter, const QRect &area, TQorQRType style)
        : painter(painter), area(area), style(style), y(area.top())
    {
    }

    // Measured with the regular font even for a line later drawn in bold. In the print layout the
    // height is that of the given text's own box, so it differs from line to line; in the others
    // the text plays no part.
    int lineHeight(const QString &text) const
    {
        const QFontMetrics metrics(captionFont(style, false));
        if (style == qrPrint)
            return metrics.boundingRect(text).height() + 2;
        return metrics.height() + 5;   // the height of "Wg" and a little air
    }

    // Draws one line at y and moves y to its lower edge, so the order of the calls is the order on
    // the picture.
    void line(const QString &text, bool bold, int height, bool wrap = false)
    {
        // QRect::bottom() is the last row inside the rectangle, hence the + 1 for the end. A line
        // that reaches past the area gets only the height that is left, and once nothing is left
        // further lines are dropped.
        const int bottom = qMin(y + height, area.bottom() + 1);
        if (bottom <= y)
            return;
        const QRect box(area.left(), y, area.width(), bottom - y);
        painter.setFont(captionFont(style, bold));
        if (wrap) {
            painter.drawText(box, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, text);
        } else {
            // The font was set on the painter just above, so a bold line is measured in bold
            // before it is shortened.
            const QString shown = QFontMetrics(painter.font()).elidedText(text, Qt::ElideRight, box.width());
            painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, shown);
        }
        y = bottom;
    }

private:
    QPainter &painter;
    QRect area;
    TQorQRType style;
    int y;
};

// Shortens the rectangle so that it ends before the given row. One that starts at or below that
// row gets height 0, which callers and DrawPictureFitted treat as nothing to draw.
QRect cutBottom(const QRect &rect, int bottomExclusive)
{
    QRect cut = rect;
    if (cut.top() + cut.height() > bottomExclusive)
        cut.setHeight(qMax(0, bottomExclusive - cut.top()));
    return cut;
}

} // namespace

QString NapasAmountCaption(double amount, const QString &currency)
{
    // Rounds to whole units, halves away from zero. The digits are taken without the sign, so a
    // minus cannot upset the grouping.
    const qint64 whole = qint64(std::llround(amount));
    QString digits = QString::number(std::llabs(whole));
    // Works from the right: 1500000 has 7 digits, so points go in at 4 and at 1, giving 1.500.000.
    // The test at > 0 keeps a three-digit number from getting a point in front.
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, QLatin1Char('.'));
    return (whole < 0 ? QStringLiteral("-") : QString()) + digits + QLatin1Char(' ') + currency;
}

QRect GetBarcodeCanvasRect(const QRect &rect, const TQorBarcodeInfo &info)
{
    if (info.CreateNapas247) {
        switch (info.QRStyle) {
        case qrQr_only:
            return QRect(0, 0, 480, 480);
        case qrCompact:
            return QRect(0, 0, 540, 540);
        case qrCompact2:
            return QRect(0, 0, 540, 640);
        case qrPrint:
            return QRect(0, 0, 600, 776);
        }
    }
    // Plain codes come here, and so would a style value outside the four cases.
    const int side = qMin(rect.width(), rect.height());
    return QRect(0, 0, side, side);
}

QRect GetQRcodeRect(const QRect &picture, const TQorBarcodeInfo &info)
{
    const int a = qMin(picture.width(), picture.height());
    int margin = 0;
    if (info.CreateNapas247 && (info.QRStyle == qrCompact || info.QRStyle == qrCompact2))
        margin = int(a / 6.5);
    else if (info.CreateNapas247 && info.QRStyle == qrPrint)
        margin = int(a / 5.3);
    // QRect takes both corners as inside, hence the - 1. For 540 x 640 the margin is int(540 /
    // 6.5) = 83, the corners are 83 and 456 and the code is 374 pixels wide; the rows from 457
    // down are left for logo and captions.
    return QRect(QPoint(margin, margin), QPoint(a - margin - 1, a - margin - 1));
}

void DrawBarcodeOutline(QPainter &painter, const QRect &rect, const TQorBarcodeInfo &info)
{
    if (info.OutlineWithMargin == 0)
        return;
    // The pen is centred on the rectangle's edge, so half of its width falls outside. A LineWidth
    // of 0 takes the margin as the pen width.
    const int width = info.LineWidth == 0 ? info.OutlineWithMargin : info.LineWidth;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(colourOf(info.LinesColor), width));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(rect), info.RoundCorner / 2.0, info.RoundCorner / 2.0);
    painter.restore();
}

void DrawCenterPicture(QPainter &painter, const QRect &square, const QImage &picture, std::uint32_t ringColor,
                       int penWidth)
{
    // The picture takes a sixth of the code's side: 374 gives 62 pixels, placed 156 pixels in from
    // the left and the top.
    const int s = qMin(square.width(), square.height());
    const int side = s / 6;
    if (picture.isNull() || side <= 0)
        return;
    const int offset = (s - side) / 2;
    // The round picture is made apart at its final size: background-coloured square corners, the
    // picture inside the circle, the circle's line over the cut.
    QImage round(side, side, QImage::Format_RGB32);
    // The corners take the painter's background, so the caller has to set that to the colour
    // behind the code; DrawBarcode sets it to white.
    round.fill(painter.background().color());
    {
        QPainter roundPainter(&round);
        roundPainter.setRenderHint(QPainter::Antialiasing, true);
        roundPainter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        QPainterPath circle;
        circle.addEllipse(QRectF(0, 0, side, side));
        roundPainter.setClipPath(circle);
        roundPainter.drawImage(QRect(0, 0, side, side), picture);
        // The clip must be off before the ring is drawn, or the circle's edge would cut into the
        // line.
        roundPainter.setClipping(false);
        roundPainter.setPen(QPen(colourOf(ringColor), penWidth));
        roundPainter.setBrush(Qt::NoBrush);
        // Moves the ring in by half the pen so that its outer edge stays inside the small image. A
        // pen of width 0 still draws a one-pixel line, hence the minimum of 1.
        const qreal half = qMax(1, penWidth) / 2.0;
        roundPainter.drawEllipse(QRectF(0, 0, side, side).adjusted(half, half, -half, -half));
    }
    painter.drawImage(QPoint(square.left() + offset, square.top() + offset), round);
}

void DrawPictureFitted(QPainter &painter, const QRect &rect, const QImage &picture)
{
    if (picture.isNull() || picture.height() == 0 || rect.height() <= 0)
        return;
    // Multiplied in 64 bits so that large pictures do not overflow. A 200 x 50 picture in a height
    // of 45 becomes 180 wide. The width is not limited: a very wide picture sticks out equally on
    // both sides.
    const int width = int(qint64(rect.height()) * picture.width() / picture.height());
    const QRect target(rect.left() + (rect.width() - width) / 2, rect.top(), width, rect.height());
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(target, picture);
    painter.restore();
}

void DrawNapasCaption(QPainter &painter, const QRect &area, const TQorNapas247Input &data, std::uint32_t colour,
                      TQorQRType style)
{
    if (style == qrQr_only || style == qrCompact)
        return;
    const QRect r = area.adjusted(30, 10, -30, -10);
    if (r.width() <= 0 || r.height() <= 0)
        return;
    painter.save();
    // Colour 0 counts as not given and takes the default caption colour.
    painter.setPen(colourOf(colour == 0 ? defaultCaptionColour : colour));
    CaptionWriter writer(painter, r, style);
    const QString amount = NapasAmountCaption(data.Amount, data.CurrCode);
    const QString holder = VNUpperCase(data.Owner.trimmed());
    const QString account = VNUpperCase(data.AccountCode.trimmed());
    // The print layout leaves out a zero amount and an empty note. The other layout has three
    // lines of equal height, shows no note or bank name, and writes the amount even when it is 0.
    if (style == qrPrint) {
        if (data.Amount != 0) {
            const QString text = QStringLiteral("Số tiền: ") + amount;
            writer.line(text, false, writer.lineHeight(text));
        }
        if (!data.Content.isEmpty()) {
            const QString text = QStringLiteral("Nội dung CK: ") + data.Content;
            writer.line(text, false, writer.lineHeight(text));
        }
        const QString holderLine = QStringLiteral("Tên chủ TK: ") + holder;
        writer.line(holderLine, false, writer.lineHeight(holderLine));
        const QString accountLine = QStringLiteral("Số TK: ") + account;
        writer.line(accountLine, true, writer.lineHeight(accountLine));
        const QString bank = data.BankName.trimmed();
        // The bank's name may be long, so it gets room for two lines and is wrapped instead of
        // shortened.
        writer.line(bank, false, 2 * writer.lineHeight(bank) + 2, true);
    } else {
        const int h = writer.lineHeight(QStringLiteral("Wg"));
        writer.line(holder, true, h);
        writer.line(account, false, h);
        writer.line(QStringLiteral("Số tiền: ") + amount, false, h);
    }
    painter.restore();
}

bool DrawBarcode(const QRect &rect, QImage &bitmap, const TQorBarcodeInfo &info, bool useStyleEncoding)
{
    const TQRCodeEncoding encoding =
        useStyleEncoding ? (info.CreateNapas247 ? qrISO88591 : qrAuto) : info.QRcodeEncoding;
    const QImage modules = RenderQRMatrix(info.Text, encoding, colourOf(info.LinesColor));
    // Both early exits come before the bitmap is assigned, so on failure the caller keeps the old
    // picture.
    if (modules.isNull())
        return false;

    const QRect picture = GetBarcodeCanvasRect(rect, info);
    if (picture.isEmpty())
        return false;
    bitmap = QImage(picture.size(), QImage::Format_RGB32);
    bitmap.fill(Qt::white);
    const QRect square = GetQRcodeRect(picture, info);

    QPainter painter(&bitmap);
    painter.setBackground(Qt::white);
    DrawBarcodeOutline(painter, square, info);
    // Keeps the modules clear of the outline: margin 3 and line width 3 give 3 + 3 / 2 = 4 pixels
    // on each side, so a square of 374 leaves 366.
    const int inset = info.OutlineWithMargin > 0 ? info.OutlineWithMargin + info.LineWidth / 2 : 0;
    const QRect inner = square.adjusted(inset, inset, -inset, -inset);
    // Smoothing would blur the edges of the modules when they are scaled up.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(inner, modules);

    if (!info.CenterPic.isNull()) {
        int pen = qMin<int>(info.LineWidth, 2);
        if (pen == 2 && inner.width() < 180)
            pen = 1;
        DrawCenterPicture(painter, inner, info.CenterPic, info.LinesColor, pen);
    }

    if (info.CreateNapas247) {
        if (info.QRStyle != qrQr_only && !info.BrandPic.isNull()) {
            const QRect brand(picture.left(), picture.top() + 24, picture.width(), info.QRStyle == qrPrint ? 65 : 45);
            DrawPictureFitted(painter, cutBottom(brand, square.top() - 12), info.BrandPic);
        }
        int y = square.bottom() + 1;
        if (!info.BankLogo.isNull()) {
            // In the qrQr_only layout the code fills the canvas, so y is already at its end, the
            // height is cut to 0 and no logo is drawn.
            const QRect logo = cutBottom(QRect(picture.left(), y, picture.width(), info.QRStyle == qrPrint ? 100 : 60),
                                         picture.bottom() + 1);
            if (logo.height() > 0) {
                DrawPictureFitted(painter, logo, info.BankLogo);
                y += logo.height();
            }
        }
        DrawNapasCaption(painter, QRect(QPoint(picture.left(), y), picture.bottomRight()), info.Data, info.LinesColor,
                         info.QRStyle);
        if (info.QRStyle != qrQr_only || info.OutlineWithMargin == 0) {
            TQorBarcodeInfo frame = info;
            // Any value but 0 makes DrawBarcodeOutline draw; 4 becomes the pen width only when
            // LineWidth is 0. The change is made on a copy because info belongs to the caller.
            frame.OutlineWithMargin = 4;
            DrawBarcodeOutline(painter, picture, frame);
        }
    }
    return true;
}
