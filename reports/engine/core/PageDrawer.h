#pragma once
// Draws prepared pages on a canvas: fills, texts in their cells, frame lines and pictures.
#include "reports/engine/core/PreparedReport.h"

#include <memory>

namespace rpt {

class PageCanvas;
class FrameBatch;

// Fonts are made once per style, the canvas is given a font or colour only when it changes, and
// the frame lines of a page are stroked together. One drawer draws one page after another. An item
// whose rectangle is not finite on the device is left out.
class PageDrawer
{
public:
    explicit PageDrawer(PageCanvas &canvas);
    ~PageDrawer();
    PageDrawer(const PageDrawer &) = delete;
    PageDrawer &operator=(const PageDrawer &) = delete;

    void Draw(const PreparedPage &page, double scale);

private:
    void DrawText(const PreparedItem &item);
    void FlushFrames();
    void DrawPicture(const PreparedItem &item);
    int FontFor(const MemoStyle &s);

    PageCanvas &m_canvas;
    std::unique_ptr<FrameBatch> m_frames;
    std::vector<std::pair<MemoStyle, QFont>> m_fonts;
    const MemoStyle *m_fontOf = nullptr;   // the style whose font the canvas holds
    QColor m_textColor;                    // the text colour the canvas holds, invalid when unknown
};

} // namespace rpt
