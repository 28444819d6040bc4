/*
 * Places a line of digits and number signs by adding up advances from a table instead of shaping
 * the text. The constructor fills the table by shaping each character alone, then checks it
 * against every ordered pair; it sets m_usable only at its end, so an early return there makes
 * LayOut refuse all texts. LayOut leaves its result in members that the next call overwrites, and
 * after false they may be half filled, so read them only after true.
 */
#include "reports/engine/core/NumberLine.h"

#include <QGlyphRun>
#include <QTextLayout>

namespace rpt {

namespace {

// The line QTextLayout makes of text with the options CellText lays an unbroken line out with.
struct Shaped
{
    QList<QGlyphRun> runs;
    double advance = 0, ascent = 0, descent = 0;
};

Shaped Shape(const QString &text, const QFont &font)
{
    QTextLayout layout(text, font);
    QTextOption option(Qt::AlignLeft);
    option.setTextDirection(Qt::LeftToRight);
    option.setWrapMode(QTextOption::WordWrap);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    // The same width as UnbrokenWidth in CellText.cpp.
    line.setLineWidth(0x01000000);
    layout.endLayout();
    Shaped shaped;
    shaped.runs = line.glyphRuns();
    shaped.advance = line.horizontalAdvance();
    shaped.ascent = line.ascent();
    shaped.descent = line.descent();
    return shaped;
}

} // namespace

int NumberLine::IndexOf(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    // The digits fill places 0 to 9 of Characters, so the signs start at 10: '.' gives 10 and the
    // space 19.
    for (int i = 10; i < Count; ++i)
        if (Characters[i] == c)
            return i;
    return -1;
}

NumberLine::NumberLine(const QFont &font)
{
    for (int i = 0; i < Count; ++i) {
        const Shaped one = Shape(QString(QChar(Characters[i])), font);
        // The glyph must start at x 0 on the baseline, because LayOut places it from its summed
        // advances and m_ascent alone.
        if (one.runs.size() != 1 || one.runs[0].glyphIndexes().size() != 1
            || one.runs[0].positions()[0] != QPointF(0, one.ascent))
            return;
        // '0' sets the font and height; a sign taken from another font is refused, since a line
        // has one Font() and one baseline.
        if (i == 0) {
            m_raw = one.runs[0].rawFont();
            m_ascent = one.ascent;
            m_descent = one.descent;
        } else if (!(one.runs[0].rawFont() == m_raw) || one.ascent != m_ascent || one.descent != m_descent) {
            return;
        }
        m_glyph[size_t(i)] = one.runs[0].glyphIndexes()[0];
        m_advance[size_t(i)] = one.advance;
    }
    for (int a = 0; a < Count; ++a)
        for (int b = 0; b < Count; ++b) {
            const Shaped two = Shape(QString(QChar(Characters[a])) + QChar(Characters[b]), font);
            if (two.runs.size() != 1)
                return;
            const QList<quint32> glyphs = two.runs[0].glyphIndexes();
            const QList<QPointF> at = two.runs[0].positions();
            if (glyphs.size() != 2 || glyphs[0] != m_glyph[size_t(a)] || glyphs[1] != m_glyph[size_t(b)]
                || at[0].x() != 0)
                return;
            // A pair kerned is a pair this line would place otherwise: such a font is left to
            // QTextLayout (the report fonts kern none of these signs).
            if (at[1].x() != m_advance[size_t(a)] || two.advance != m_advance[size_t(a)] + m_advance[size_t(b)])
                return;
        }
    m_usable = true;
}

bool NumberLine::LayOut(const QRectF &rect, int flags, const QString &text)
{
    const qsizetype n = text.size();
    // Refusing an empty text also lets DrawNumbers read X().front() after true.
    if (!m_usable || n == 0 || text.front() == u' ' || text.back() == u' ')
        return false;
    m_glyphs.resize(size_t(n));
    m_x.resize(size_t(n));
    double x = 0;
    bool spaced = false;
    for (qsizetype i = 0; i < n; ++i) {
        const int c = IndexOf(text[i].unicode());
        if (c < 0)
            return false;
        m_glyphs[size_t(i)] = m_glyph[size_t(c)];
        m_x[size_t(i)] = x;
        x += m_advance[size_t(c)];
        spaced = spaced || text[i] == u' ';
    }
    // Word wrap breaks a line at its spaces only where it is wider than the cell.
    if ((flags & Qt::TextWordWrap) && spaced && x > rect.width())
        return false;
    const double width = x, height = m_ascent + m_descent;
    double left = 0, top = 0;
    // In a cell 100 wide, a line of 60 aligned right starts at 40; one of 120 starts at -20, and
    // m_clip becomes true.
    if (flags & Qt::AlignRight)
        left = rect.width() - width;
    else if (flags & Qt::AlignHCenter)
        left = (rect.width() - width) / 2;
    if (flags & Qt::AlignBottom)
        top = rect.height() - height;
    else if (flags & Qt::AlignVCenter)
        top = (rect.height() - height) / 2;
    for (double &at : m_x)
        at += left;
    m_baseline = top + m_ascent;
    m_clip = !rect.contains(QRectF(left, top, width, height).translated(rect.topLeft()));
    return true;
}

} // namespace rpt
