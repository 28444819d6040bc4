/*
 * Passes drawing calls to a borrowed painter, texts by way of a helper that is flushed on request
 * and at the page's end. BeginPage saves the painter's state and EndPage restores it, so they must
 * be paired.
 */
#pragma once
// The canvas of a QPainter: the screen, a printer or Qt's PDF writer.
#include "reports/engine/core/CellText.h"
#include "reports/engine/core/PageCanvas.h"

class QPainter;

namespace rpt {

class PainterCanvas final : public PageCanvas
{
public:
    explicit PainterCanvas(QPainter &painter) : m_painter(painter) {}

    void BeginPage(double scale) override;
    void EndPage() override;
    int LogicalDpiY() const override;
    void UseFont(int fontId, const QFont &font) override;
    void SetTextColor(const QColor &color) override;
    void DrawText(const QRectF &rect, int flags, const QString &text) override;
    void FlushText() override;
    void FillRect(const QRectF &rect, const QColor &color) override;
    void StrokeLines(const std::vector<QLineF> &lines, double width, bool dotted) override;
    void DrawImage(const QRectF &target, const QImage &image) override;

private:
    // Must outlive the canvas; it may still be inactive at construction, as in PagedOutput.
    QPainter &m_painter;
    CellText m_cells;
};

} // namespace rpt
