#pragma once
// What a page is drawn on: a painter (the screen, a printer, Qt's PDF writer) or our own PDF
// writer. The page drawer says what to draw in report units (1/96 inch) from the paper's top
// left corner; the canvas knows how its device draws it.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QLineF>
#include <QRectF>
#include <QString>

#include <vector>

namespace rpt {

class PageCanvas
{
public:
    virtual ~PageCanvas() = default;

    // A page starts, drawn at scale device units to one report unit; it ends.
    virtual void BeginPage(double scale) = 0;
    virtual void EndPage() = 0;

    // The vertical resolution the device's fonts are made for.
    virtual int LogicalDpiY() const = 0;
    // The font of the texts from now on, under an id that stays the same for the same font.
    virtual void UseFont(int fontId, const QFont &font) = 0;
    virtual void SetTextColor(const QColor &color) = 0;
    // Text in a cell, laid out as QPainter::drawText(rect, flags, text) lays it out.
    virtual void DrawText(const QRectF &rect, int flags, const QString &text) = 0;
    // Texts a canvas may keep to draw together are drawn now: before what must cover them.
    virtual void FlushText() = 0;

    virtual void FillRect(const QRectF &rect, const QColor &color) = 0;
    // Black lines of one pen, square capped; a dotted pen dots them.
    virtual void StrokeLines(const std::vector<QLineF> &lines, double width, bool dotted) = 0;
    virtual void DrawImage(const QRectF &target, const QImage &image) = 0;
};

} // namespace rpt
