#include "reports/engine/core/CellText.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPaintEngine>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <optional>

namespace rpt {

namespace {

constexpr int HorizontalFlags = Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter;
constexpr int VerticalFlags = Qt::AlignTop | Qt::AlignBottom | Qt::AlignVCenter;
// Kept with the flags: the painter takes each text's direction from the text itself.
constexpr int AutoDirection = 1 << 30;
// Kept with the flags: drawn on a PDF writer, where the glyphs are drawn as runs even when clipped.
constexpr int OnPdf = 1 << 29;
// A line without word wrap is never broken: it is laid out on a line wider than any page.
constexpr double UnbrokenWidth = 0x01000000;
// Layouts kept a thread: the ones in use stay, a text printed once (a running number) goes
// with the next turn of the cache.
constexpr qsizetype KeptLayouts = 8192;

// The text as drawText lays it out: a line feed breaks the line, a carriage return or a tab is
// a space.
QString AsLaidOut(const QString &text)
{
    QString laid = text;
    for (QChar &c : laid) {
        if (c == u'\n')
            c = QChar::LineSeparator;
        else if (c == u'\r' || c == u'\t')
            c = u' ';
    }
    return laid;
}

} // namespace

// A text laid out in a cell of one size, placed from the cell's top left corner.
struct CellText::Laid
{
    // Let go once the glyphs are taken from it on a PDF writer: most texts of a long report are
    // printed once (a running number, a balance), and the layout's shaping data is most of what
    // a kept text holds.
    std::optional<QTextLayout> layout;
    std::vector<double> lineLeft;   // each line's left edge
    QRectF bounds;                  // the text's whole block, to clip it when it overflows
    bool byDrawText = false;        // a right-to-left text or one with length variants, left to drawText
    // The glyphs of every line placed from the cell's top left corner; empty when a glyph run
    // draws a line (over, under or through it) that joining runs would stretch.
    QList<QGlyphRun> runs;
    // What a PDF writer of our own made of the glyphs (CellText::Glyphs).
    mutable std::shared_ptr<void> kept;

    Laid(const QString &text, const QFont &font) : layout(std::in_place, text, font) {}
};

struct CellText::Batch
{
    QRawFont font;
    QColor color;
    QList<quint32> glyphs;
    QList<QPointF> positions;
};

size_t qHash(const CellText::Key &key, size_t seed) noexcept
{
    return qHashMulti(seed, key.fontId, key.flags, key.width, key.height, key.text);
}

bool CellText::Handles(int flags)
{
    const int h = flags & HorizontalFlags, v = flags & VerticalFlags;
    const bool oneEach = (h == 0 || h == Qt::AlignLeft || h == Qt::AlignRight || h == Qt::AlignHCenter)
                         && (v == 0 || v == Qt::AlignTop || v == Qt::AlignBottom || v == Qt::AlignVCenter);
    return oneEach && (flags & ~(HorizontalFlags | VerticalFlags | Qt::TextWordWrap)) == 0;
}

CellText::CellText() = default;
CellText::~CellText() = default;

void CellText::UseFont(int fontId, const QFont &deviceFont)
{
    if (fontId >= int(m_fonts.size()))
        m_fonts.resize(size_t(fontId) + 1);
    Font &f = m_fonts[size_t(fontId)];
    if (f.font != deviceFont) {
        f.font = deviceFont;
        f.leading = QFontMetricsF(deviceFont).leading();
    }
    m_fontId = fontId;
}

void CellText::Draw(QPainter &painter, const QRectF &rect, int flags, const QString &text)
{
    if (m_fontId < 0 || !Handles(flags) || painter.layoutDirection() == Qt::RightToLeft) {
        Flush(painter);
        painter.drawText(rect, flags, text);
        return;
    }
    if (text.isEmpty() || painter.pen().style() == Qt::NoPen)
        return;
    // Only a PDF writer gains from runs: a raster engine draws a glyph at the same cost either
    // way, and places glyphs of a run given whole a fraction of a pixel apart from those of a line.
    const bool onPdf = painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Pdf;
    Key key{m_fontId,
            flags | (painter.layoutDirection() == Qt::LayoutDirectionAuto ? AutoDirection : 0) | (onPdf ? OnPdf : 0),
            rect.width(), rect.height(), text};
    const Laid *laid = &Find(key);
    if (laid->byDrawText) {
        Flush(painter);
        painter.drawText(rect, flags, text);
        return;
    }
    const QPointF at = rect.topLeft();
    const bool clip = !rect.contains(laid->bounds.translated(at));
    if (onPdf && !clip && !laid->runs.isEmpty()) {
        Keep(laid->runs, at, painter.pen().color());
        return;
    }
    Flush(painter);
    if (clip) {
        painter.save();
        painter.setClipRect(rect, Qt::IntersectClip);
    }
    if (laid->layout) {
        for (int i = 0; i < laid->layout->lineCount(); ++i)
            laid->layout->lineAt(i).draw(&painter, QPointF(at.x() + laid->lineLeft[size_t(i)], at.y() + laid->bounds.y()));
    } else {
        for (const QGlyphRun &run : laid->runs)
            painter.drawGlyphRun(at, run);
    }
    if (clip)
        painter.restore();
}

const CellText::Laid &CellText::Find(const Key &key)
{
    if (const auto recent = m_recent.constFind(key); recent != m_recent.cend())
        return **recent;
    std::shared_ptr<Laid> laid = m_older.take(key);
    if (!laid)
        laid = LayOut(key);
    if (m_recent.size() >= KeptLayouts)
        m_older = std::exchange(m_recent, {});
    return **m_recent.insert(key, std::move(laid));
}

std::optional<CellText::Placed> CellText::Glyphs(const QRectF &rect, int flags, const QString &text,
                                                 Qt::LayoutDirection direction)
{
    if (m_fontId < 0 || !Handles(flags) || direction == Qt::RightToLeft)
        return std::nullopt;
    const Key key{m_fontId, flags | (direction == Qt::LayoutDirectionAuto ? AutoDirection : 0) | OnPdf, rect.width(),
                  rect.height(), text};
    const Laid &laid = Find(key);
    if (laid.byDrawText || (laid.runs.isEmpty() && laid.layout && laid.layout->lineCount() > 0))
        return std::nullopt;
    return Placed{laid.runs, !rect.contains(laid.bounds.translated(rect.topLeft())), laid.kept};
}

void CellText::Keep(const QList<QGlyphRun> &runs, QPointF at, const QColor &color)
{
    for (const QGlyphRun &run : runs) {
        const QRawFont font = run.rawFont();
        auto batch = std::find_if(m_batches.begin(), m_batches.end(),
                                  [&](const Batch &b) { return b.color == color && b.font == font; });
        if (batch == m_batches.end())
            batch = m_batches.insert(m_batches.end(), Batch{font, color, {}, {}});
        batch->glyphs += run.glyphIndexes();
        for (const QPointF &p : run.positions())
            batch->positions.append(p + at);
    }
}

void CellText::Flush(QPainter &painter)
{
    if (m_batches.empty())
        return;
    const QPen pen = painter.pen();
    for (Batch &b : m_batches) {
        QGlyphRun run;
        run.setRawFont(b.font);
        run.setGlyphIndexes(b.glyphs);
        run.setPositions(b.positions);
        painter.setPen(b.color);
        painter.drawGlyphRun(QPointF(), run);
    }
    m_batches.clear();
    painter.setPen(pen);
}

// Lines follow one another a leading apart, each starting on a whole unit, until the cell is
// full; the block is then aligned in the cell, and each line across it on its own advance.
std::unique_ptr<CellText::Laid> CellText::LayOut(const Key &key) const
{
    const Font &font = m_fonts[size_t(key.fontId)];
    auto laid = std::make_unique<Laid>(AsLaidOut(key.text), font.font);
    // Lines of a right-to-left text are placed by their own rules, and drawText picks the first
    // of a text's length variants (split by U+009C) that fits: drawText draws them. Found once
    // for each text kept rather than at every cell.
    if (((key.flags & AutoDirection) && key.text.isRightToLeft()) || key.text.contains(QChar(0x9c))) {
        laid->byDrawText = true;
        return laid;
    }
    QTextOption option(Qt::AlignLeft);
    option.setTextDirection((key.flags & AutoDirection) ? Qt::LayoutDirectionAuto : Qt::LeftToRight);
    option.setWrapMode(QTextOption::WordWrap);
    if (!(key.flags & Qt::TextWordWrap))
        option.setFlags(QTextOption::IncludeTrailingSpaces);
    QTextLayout &layout = *laid->layout;
    layout.setTextOption(option);
    layout.setCacheEnabled(true);

    const double lineWidth = (key.flags & Qt::TextWordWrap) ? std::max(0.0, key.width) : UnbrokenWidth;
    double height = -font.leading, width = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(lineWidth);
        height = std::ceil(height + font.leading);
        line.setPosition(QPointF(0, height));
        height += line.ascent() + line.descent();
        width = std::max(width, line.naturalTextWidth());
        if (height >= key.height)
            break;
    }
    layout.endLayout();

    const auto across = [&](double advance) {
        if (key.flags & Qt::AlignRight)
            return key.width - advance;
        if (key.flags & Qt::AlignHCenter)
            return (key.width - advance) / 2;
        return 0.0;
    };
    double top = 0;
    if (key.flags & Qt::AlignBottom)
        top = key.height - height;
    else if (key.flags & Qt::AlignVCenter)
        top = (key.height - height) / 2;
    laid->bounds = QRectF(across(width), top, width, height);
    for (int i = 0; i < layout.lineCount(); ++i)
        laid->lineLeft.push_back(across(layout.lineAt(i).horizontalAdvance()));
    for (int i = 0; i < layout.lineCount(); ++i) {
        // Where QTextLine::draw puts the line's glyphs.
        const QPointF offset(laid->lineLeft[size_t(i)], top);
        for (QGlyphRun run : layout.lineAt(i).glyphRuns()) {
            if (run.overline() || run.underline() || run.strikeOut()) {
                laid->runs.clear();
                return laid;
            }
            QList<QPointF> positions = run.positions();
            for (QPointF &p : positions)
                p += offset;
            run.setPositions(positions);
            laid->runs.append(run);
        }
    }
    if (key.flags & OnPdf)
        laid->layout.reset();
    return laid;
}

} // namespace rpt
