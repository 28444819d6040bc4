#include "reports/engine/core/PageDrawer.h"

#include "reports/engine/core/PageCanvas.h"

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

// Whether a rectangle can be drawn at the scale: a corner that is not finite on the device (a
// position or size that is not a number, or one the scale takes past what a double holds) would
// end the painter's work on it.
bool Drawable(const QRectF &r, double scale)
{
    return std::isfinite(r.left() * scale) && std::isfinite(r.top() * scale) && std::isfinite(r.right() * scale)
           && std::isfinite(r.bottom() * scale);
}

bool SameFont(const MemoStyle &a, const MemoStyle &b)
{
    return a.fontFamily == b.fontFamily && a.fontSize == b.fontSize && a.bold == b.bold && a.italic == b.italic;
}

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

    // Forgets the lines of a page given up half way.
    void Clear() { m_segments.clear(); }

    void Flush(PageCanvas &canvas)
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
        SortRuns();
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
            canvas.StrokeLines(m_lines, pen.width, pen.dotted);
        }
        m_segments.clear();
    }

private:
    // The runs by line (one key for the pen, direction and position), each line's pieces by where
    // they start. A page has thousands of pieces on a few dozen lines, each line's pieces mostly
    // given in order: they are dealt to their lines, found by a small hash table, and only the
    // lines' keys and each line's few pieces are sorted.
    void SortRuns()
    {
        size_t tableSize = 64;
        while (tableSize < 2 * m_runs.size())
            tableSize *= 2;
        m_slots.assign(tableSize, -1);
        m_lineKeys.clear();
        m_lineOfRun.resize(m_runs.size());
        for (size_t i = 0; i < m_runs.size(); ++i) {
            const std::uint64_t key = m_runs[i].line;
            size_t at = size_t((key * 0x9E3779B97F4A7C15ull) >> 32) & (tableSize - 1);
            while (m_slots[at] >= 0 && m_lineKeys[size_t(m_slots[at])] != key)
                at = (at + 1) & (tableSize - 1);
            if (m_slots[at] < 0) {
                m_slots[at] = int(m_lineKeys.size());
                m_lineKeys.push_back(key);
            }
            m_lineOfRun[i] = m_slots[at];
        }
        const size_t lines = m_lineKeys.size();
        m_lineOrder.resize(lines);
        for (size_t l = 0; l < lines; ++l)
            m_lineOrder[l] = int(l);
        std::sort(m_lineOrder.begin(), m_lineOrder.end(),
                  [this](int a, int b) { return m_lineKeys[size_t(a)] < m_lineKeys[size_t(b)]; });
        // Where each line's pieces start once the lines are in order.
        m_lineStart.assign(lines + 1, 0);
        for (const int l : m_lineOfRun)
            ++m_lineStart[size_t(l) + 1];
        std::vector<size_t> starts(lines);
        size_t next = 0;
        for (const int l : m_lineOrder) {
            starts[size_t(l)] = next;
            next += m_lineStart[size_t(l) + 1];
        }
        m_sorted.resize(m_runs.size());
        for (size_t i = 0; i < m_runs.size(); ++i)
            m_sorted[starts[size_t(m_lineOfRun[i])]++] = m_runs[i];
        for (size_t from = 0; from < m_sorted.size();) {
            size_t to = from + 1;
            while (to < m_sorted.size() && m_sorted[to].line == m_sorted[from].line)
                ++to;
            if (!std::is_sorted(m_sorted.begin() + qsizetype(from), m_sorted.begin() + qsizetype(to),
                                [](const Run &x, const Run &y) { return x.from < y.from; }))
                std::sort(m_sorted.begin() + qsizetype(from), m_sorted.begin() + qsizetype(to),
                          [](const Run &x, const Run &y) { return x.from < y.from; });
            from = to;
        }
        m_runs.swap(m_sorted);
    }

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
    std::vector<Run> m_runs, m_sorted;
    std::vector<int> m_slots, m_lineOfRun, m_lineOrder;
    std::vector<std::uint64_t> m_lineKeys;
    std::vector<size_t> m_lineStart;
    std::vector<QLineF> m_lines;
    std::vector<FrameSegment> m_segments;
};

PageDrawer::PageDrawer(PageCanvas &canvas) : m_canvas(canvas), m_frames(std::make_unique<FrameBatch>()) {}

PageDrawer::~PageDrawer() = default;

void PageDrawer::Draw(const PreparedPage &page, double scale)
{
    m_frames->Clear();
    m_canvas.BeginPage(scale);
    m_fontOf = nullptr;
    m_textColor = QColor();
    for (const PreparedItem &item : page.items) {
        if (!Drawable(item.rect, scale))
            continue;
        if (item.kind == PreparedItem::Kind::Text) {
            DrawText(item);
        } else {
            FlushFrames();
            DrawPicture(item);
        }
    }
    FlushFrames();
    m_canvas.EndPage();
}

void PageDrawer::DrawText(const PreparedItem &item)
{
    const MemoStyle &s = *item.style;
    if (s.fill.isValid()) {
        // A fill covers the frames drawn before it, as when each memo was drawn whole.
        FlushFrames();
        m_canvas.FillRect(item.rect, s.fill);
        m_fontOf = nullptr;
    }
    if (!item.text.isEmpty()) {
        if (m_fontOf != &s && !(m_fontOf && SameFont(*m_fontOf, s))) {
            const int font = FontFor(s);
            m_canvas.UseFont(font, m_fonts[size_t(font)].second);
            m_fontOf = &s;
        }
        const QColor color = s.color.isValid() ? s.color : QColor(Qt::black);
        if (color != m_textColor) {
            m_canvas.SetTextColor(color);
            m_textColor = color;
        }
        int flags = (s.hAlign ? s.hAlign : int(Qt::AlignLeft)) | (s.vAlign ? s.vAlign : int(Qt::AlignTop));
        if (s.wordWrap)
            flags |= Qt::TextWordWrap;
        m_canvas.DrawText(item.rect.adjusted(Padding, 0, -Padding, 0), flags, item.text);
    }
    if (s.frame.any())
        m_frames->Add(item.rect, s.frame);
}

// The texts kept go first, as when each was drawn at once; frames take their own pens.
void PageDrawer::FlushFrames()
{
    m_canvas.FlushText();
    m_frames->Flush(m_canvas);
    m_textColor = QColor();
}

void PageDrawer::DrawPicture(const PreparedItem &item)
{
    QRectF target = item.rect;
    if (item.keepAspectRatio && !item.image.isNull()) {
        const QSizeF size = QSizeF(item.image.size()).scaled(target.size(), Qt::KeepAspectRatio);
        target = QRectF(target.topLeft() + QPointF((target.width() - size.width()) / 2,
                                                   (target.height() - size.height()) / 2),
                        size);
    }
    m_canvas.DrawImage(target, item.image);
}

// The font's place in m_fonts.
int PageDrawer::FontFor(const MemoStyle &s)
{
    for (size_t i = 0; i < m_fonts.size(); ++i)
        if (SameFont(m_fonts[i].first, s))
            return int(i);
    QFont font(s.fontFamily);
    // Point sizes are taken on the report's 96 units to the inch; the canvas's scale does the
    // rest, whatever the device's resolution.
    font.setPointSizeF(s.fontSize * 96.0 / m_canvas.LogicalDpiY());
    font.setBold(s.bold);
    font.setItalic(s.italic);
    m_fonts.emplace_back(s, font);
    return int(m_fonts.size() - 1);
}

} // namespace rpt
