#pragma once
// A line of digits and the signs numbers are written with (an amount, a quantity, a date, a
// running number), laid out the way CellText lays it out with QTextLayout, at a fraction of the
// cost: a long report prints most such texts once, and shaping each cost more than drawing it.
// The glyphs and advances of those characters are taken from QTextLayout itself, once for the
// font; a font whose pairs of them shape into anything but their own two glyphs, one advance
// after the other, is never laid out this way.
#include <QFont>
#include <QRawFont>
#include <QRectF>
#include <QString>

#include <array>
#include <vector>

namespace rpt {

class NumberLine
{
public:
    // font: as made for the device the texts are laid out for.
    explicit NumberLine(const QFont &font);

    // Whether text is such a line, in one line of rect: then it is laid out with flags (one
    // horizontal and one vertical alignment, word wrap) as CellText lays it out.
    bool LayOut(const QRectF &rect, int flags, const QString &text);

    // The line laid out last: its font, each glyph and where its pen starts from the cell's left,
    // the baseline from the cell's top, and whether the text overflows the cell.
    const QRawFont &Font() const { return m_raw; }
    const std::vector<quint32> &Glyphs() const { return m_glyphs; }
    const std::vector<double> &X() const { return m_x; }
    double Baseline() const { return m_baseline; }
    bool Clip() const { return m_clip; }

    // The characters laid out this way.
    static constexpr char16_t Characters[] = u"0123456789.,-+()/:% ";
    static constexpr int Count = int(sizeof(Characters) / sizeof(char16_t)) - 1;

private:
    static int IndexOf(char16_t c);

    bool m_usable = false;
    QRawFont m_raw;
    std::array<quint32, Count> m_glyph{};
    std::array<double, Count> m_advance{};
    double m_ascent = 0, m_descent = 0;

    std::vector<quint32> m_glyphs;
    std::vector<double> m_x;
    double m_baseline = 0;
    bool m_clip = false;
};

} // namespace rpt
