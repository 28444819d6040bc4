/*
 * Carries out the page drawer's calls on a QPainter, scaled so that report units can be passed on
 * unchanged. Fills, lines and images go straight to the painter, while texts go through m_cells
 * and may wait there until a flush.
 */
#include "reports/engine/core/PainterCanvas.h"

#include <QPaintDevice>
#include <QPainter>

namespace rpt {

void PainterCanvas::BeginPage(double scale)
{
    m_painter.save();
    m_painter.scale(scale, scale);
    m_painter.setRenderHint(QPainter::Antialiasing, true);
    m_painter.setRenderHint(QPainter::TextAntialiasing, true);
}

void PainterCanvas::EndPage()
{
    // Texts still kept are drawn before restore takes away the page's scale.
    m_cells.Flush(m_painter);
    m_painter.restore();
}

int PainterCanvas::LogicalDpiY() const
{
    return m_painter.device()->logicalDpiY();
}

void PainterCanvas::UseFont(int fontId, const QFont &font)
{
    m_painter.setFont(font);
    // The painter gives the font back made for its device.
    m_cells.UseFont(fontId, m_painter.font());
}

void PainterCanvas::SetTextColor(const QColor &color)
{
    m_painter.setPen(color);
}

void PainterCanvas::DrawText(const QRectF &rect, int flags, const QString &text)
{
    m_cells.Draw(m_painter, rect, flags, text);
}

void PainterCanvas::FlushText()
{
    m_cells.Flush(m_painter);
}

void PainterCanvas::FillRect(const QRectF &rect, const QColor &color)
{
    m_painter.fillRect(rect, color);
}

void PainterCanvas::StrokeLines(const std::vector<QLineF> &lines, double width, bool dotted)
{
    QPen stroke(Qt::black, width);
    stroke.setStyle(dotted ? Qt::DotLine : Qt::SolidLine);
    stroke.setCapStyle(Qt::SquareCap);
    // A painter has one pen for lines and text, so this replaces the text colour; PageDrawer
    // forgets its colour after stroking frames and sets it again.
    m_painter.setPen(stroke);
    m_painter.drawLines(lines.data(), int(lines.size()));
}

void PainterCanvas::DrawImage(const QRectF &target, const QImage &image)
{
    m_painter.drawImage(target, image);
}

} // namespace rpt
