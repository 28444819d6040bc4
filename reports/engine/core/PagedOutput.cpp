#include "reports/engine/core/PagedOutput.h"

#include "platform/core/QorError.h"
#include "reports/engine/core/CellText.h"
#include "reports/engine/core/PdfCompression.h"
#include "reports/engine/core/ReportPainter.h"

#include <QFile>
#include <QPageLayout>
#include <QPagedPaintDevice>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <tuple>
#include <vector>

namespace rpt {

namespace {

constexpr double Padding = 2.0;   // report units between a memo's frame and its text
// Frame ends closer than this (report units, 1/9600 inch) are one point: the edges of
// neighbouring cells differ only in their last digits.
constexpr double FrameJoin = 0.01;

} // namespace

struct FrameSegment
{
    QPointF a, b;
    double width;
    bool dotted;
};

// The frame lines of a page, stroked together: the edge two cells share and the pieces of one
// ruled line along a row or down a column come out as one stroke instead of one per cell side.
// Solid lines only are joined (a dotted line keeps its own dashes); a square cap makes the joined
// stroke cover exactly what its pieces covered.
class FrameBatch
{
public:
    void Add(const QRectF &r, const FrameLines &f)
    {
        if (f.top)
            m_segments.push_back({r.topLeft(), r.topRight(), f.width, f.dotted});
        if (f.bottom)
            m_segments.push_back({r.bottomLeft(), r.bottomRight(), f.width, f.dotted});
        if (f.left)
            m_segments.push_back({r.topLeft(), r.bottomLeft(), f.width, f.dotted});
        if (f.right)
            m_segments.push_back({r.topRight(), r.bottomRight(), f.width, f.dotted});
    }

    void Flush(QPainter &painter)
    {
        if (m_segments.empty())
            return;
        // The page's pens in the order they are drawn: thinner first, solid before dotted.
        m_pens.clear();
        for (const FrameSegment &s : m_segments)
            if (std::find(m_pens.begin(), m_pens.end(), Pen{s.width, s.dotted}) == m_pens.end())
                m_pens.push_back({s.width, s.dotted});
        std::sort(m_pens.begin(), m_pens.end());
        m_runs.clear();
        for (const FrameSegment &s : m_segments) {
            const bool across = std::abs(s.a.y() - s.b.y()) < FrameJoin;
            const double at = across ? s.a.y() : s.a.x();
            double from = across ? s.a.x() : s.a.y();
            double to = across ? s.b.x() : s.b.y();
            if (to < from)
                std::swap(from, to);
            const auto pen = std::uint64_t(std::find(m_pens.begin(), m_pens.end(), Pen{s.width, s.dotted}) - m_pens.begin());
            const long long step = std::clamp(std::llround(at / FrameJoin), -PositionBias, PositionBias - 1);
            m_runs.push_back({(pen << 41) | (std::uint64_t(across) << 40) | std::uint64_t(step + PositionBias), at, from, to});
        }
        // One key in place of the pen, direction and position to compare: a page has thousands.
        std::sort(m_runs.begin(), m_runs.end(),
                  [](const Run &x, const Run &y) { return x.line < y.line || (x.line == y.line && x.from < y.from); });
        for (size_t i = 0; i < m_runs.size();) {
            const Pen &pen = m_pens[m_runs[i].line >> 41];
            m_lines.clear();
            for (; i < m_runs.size() && &m_pens[m_runs[i].line >> 41] == &pen; ++i) {
                Run joined = m_runs[i];
                while (!pen.dotted && i + 1 < m_runs.size() && m_runs[i + 1].line == joined.line
                       && m_runs[i + 1].from <= joined.to + FrameJoin)
                    joined.to = std::max(joined.to, m_runs[++i].to);
                const bool across = joined.line & (std::uint64_t(1) << 40);
                m_lines.push_back(across ? QLineF(joined.from, joined.at, joined.to, joined.at)
                                         : QLineF(joined.at, joined.from, joined.at, joined.to));
            }
            QPen stroke(Qt::black, pen.width);
            stroke.setStyle(pen.dotted ? Qt::DotLine : Qt::SolidLine);
            stroke.setCapStyle(Qt::SquareCap);
            painter.setPen(stroke);
            painter.drawLines(m_lines.data(), int(m_lines.size()));
        }
        m_segments.clear();
    }

private:
    struct Pen
    {
        double width;
        bool dotted;
        bool operator==(const Pen &o) const { return width == o.width && dotted == o.dotted; }
        bool operator<(const Pen &o) const { return std::tie(width, dotted) < std::tie(o.width, o.dotted); }
    };
    // A line's position in steps of FrameJoin, shifted to be positive.
    static constexpr long long PositionBias = 1LL << 39;
    struct Run
    {
        // The pen's place in m_pens, whether the line runs across (bit 40) and its position:
        // pieces of one line share it, and sorting by it sorts by pen first.
        std::uint64_t line;
        double at;
        double from, to;
    };
    std::vector<Pen> m_pens;
    std::vector<Run> m_runs;
    std::vector<QLineF> m_lines;
    std::vector<FrameSegment> m_segments;
};

// Draws pages one after another on one painter. Fonts are made once per style, the painter is
// given a font or pen only when it changes, and each text's layout is kept for the next cell of
// the same size showing it: a long report repeats a few styles and many texts on every line.
class PageDrawer
{
public:
    explicit PageDrawer(QPainter &painter) : m_painter(painter) {}

    void Draw(const PreparedPage &page, double scale)
    {
        m_painter.save();
        m_painter.scale(scale, scale);
        m_painter.setRenderHint(QPainter::Antialiasing, true);
        m_painter.setRenderHint(QPainter::TextAntialiasing, true);
        m_fontOf = nullptr;
        m_penColor = QColor();
        for (const PreparedItem &item : page.items) {
            if (item.kind == PreparedItem::Kind::Text) {
                DrawText(item);
            } else {
                FlushFrames();
                DrawPicture(item);
            }
        }
        FlushFrames();
        m_painter.restore();
    }

private:
    void DrawText(const PreparedItem &item)
    {
        const MemoStyle &s = *item.style;
        if (s.fill.isValid()) {
            // A fill covers the frames drawn before it, as when each memo was drawn whole.
            FlushFrames();
            m_painter.fillRect(item.rect, s.fill);
            m_fontOf = nullptr;
        }
        if (!item.text.isEmpty()) {
            if (m_fontOf != &s && !(m_fontOf && SameFont(*m_fontOf, s))) {
                const int font = FontFor(s);
                m_painter.setFont(m_fonts[size_t(font)].second);
                m_cells.UseFont(font, m_painter.font());
                m_fontOf = &s;
            }
            const QColor color = s.color.isValid() ? s.color : QColor(Qt::black);
            if (color != m_penColor) {
                m_painter.setPen(color);
                m_penColor = color;
            }
            int flags = (s.hAlign ? s.hAlign : int(Qt::AlignLeft)) | (s.vAlign ? s.vAlign : int(Qt::AlignTop));
            if (s.wordWrap)
                flags |= Qt::TextWordWrap;
            m_cells.Draw(m_painter, item.rect.adjusted(Padding, 0, -Padding, 0), flags, item.text);
        }
        if (s.frame.any())
            m_frames.Add(item.rect, s.frame);
    }

    // The texts kept go first, as when each was drawn at once; frames take their own pens.
    void FlushFrames()
    {
        m_cells.Flush(m_painter);
        m_frames.Flush(m_painter);
        m_penColor = QColor();
    }

    void DrawPicture(const PreparedItem &item)
    {
        QRectF target = item.rect;
        if (item.keepAspectRatio && !item.image.isNull()) {
            const QSizeF size = QSizeF(item.image.size()).scaled(target.size(), Qt::KeepAspectRatio);
            target = QRectF(target.topLeft() + QPointF((target.width() - size.width()) / 2,
                                                       (target.height() - size.height()) / 2),
                            size);
        }
        m_painter.drawImage(target, item.image);
    }

    static bool SameFont(const MemoStyle &a, const MemoStyle &b)
    {
        return a.fontFamily == b.fontFamily && a.fontSize == b.fontSize && a.bold == b.bold && a.italic == b.italic;
    }

    // The font's place in m_fonts.
    int FontFor(const MemoStyle &s)
    {
        for (size_t i = 0; i < m_fonts.size(); ++i)
            if (SameFont(m_fonts[i].first, s))
                return int(i);
        QFont font(s.fontFamily);
        // Point sizes are taken on the report's 96 units to the inch; the painter's scale does
        // the rest, whatever the device's resolution.
        font.setPointSizeF(s.fontSize * 96.0 / m_painter.device()->logicalDpiY());
        font.setBold(s.bold);
        font.setItalic(s.italic);
        m_fonts.emplace_back(s, font);
        return int(m_fonts.size() - 1);
    }

    QPainter &m_painter;
    FrameBatch m_frames;
    std::vector<std::pair<MemoStyle, QFont>> m_fonts;
    const MemoStyle *m_fontOf = nullptr;   // the style whose font the painter holds
    QColor m_penColor;                     // the pen's colour the painter holds, invalid when unknown
    CellText m_cells;
};

namespace {

QPageLayout LayoutOf(const PreparedPage &page)
{
    const QSizeF mm = page.paperMm;
    const bool landscape = mm.width() > mm.height();
    const QPageSize size(landscape ? mm.transposed() : mm, QPageSize::Millimeter);
    return QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
}

// The scale that maps report units onto the device's pixels.
double ScaleFor(QPaintDevice &device)
{
    return device.logicalDpiX() / 96.0;
}

} // namespace

void DrawPage(QPainter &painter, const PreparedPage &page, double scale)
{
    PageDrawer(painter).Draw(page, scale);
}

PagedOutput::PagedOutput(QPagedPaintDevice &device, QString failed, QString pageRefused, QString partialFile)
    : m_device(device), m_failed(std::move(failed)), m_pageRefused(std::move(pageRefused)),
      m_partialFile(std::move(partialFile)), m_drawer(std::make_unique<PageDrawer>(m_painter))
{
}

PagedOutput::~PagedOutput() = default;

void PagedOutput::Add(const PreparedPage &page)
{
    // A new page has the writer deflate the one before it.
    const FastPdfCompression fast;
    m_device.setPageLayout(LayoutOf(page));
    if (!m_painter.isActive() && OnFirstPaper)
        OnFirstPaper();
    if (!m_painter.isActive())
        Begin();
    else if (!m_device.newPage())
        throw qor::Error(m_pageRefused);
    m_drawer->Draw(page, ScaleFor(m_device));
}

void PagedOutput::Finish()
{
    if (m_finished)
        return;
    m_finished = true;
    const FastPdfCompression fast;   // the last page and the fonts
    if (!m_painter.isActive())
        Begin();
    if (!m_painter.end())
        throw qor::Error(m_failed);
}

void PagedOutput::Abort() noexcept
{
    if (m_finished)
        return;
    m_finished = true;
    if (!m_painter.isActive())
        return;
    m_painter.end();
    if (!m_partialFile.isEmpty())
        QFile::remove(m_partialFile);
}

void PagedOutput::Begin()
{
    if (!m_painter.begin(&m_device))
        throw qor::Error(m_failed);
}

} // namespace rpt
