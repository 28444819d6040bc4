#pragma once
// Text drawn into a cell the way QPainter::drawText(rect, flags, text) draws it, from layouts
// kept by the thread that draws: a long report repeats the same units, dates, codes, names and
// amounts in cells of the same size, and shaping and breaking a text into lines is most of what
// drawing it costs.
#include <QColor>
#include <QFont>
#include <QHash>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class QGlyphRun;
class QPainter;

namespace rpt {

class CellText
{
public:
    // The flags this class lays out itself: one horizontal and one vertical alignment, and word
    // wrap. Any other flag is left to QPainter::drawText.
    static bool Handles(int flags);

    CellText();
    ~CellText();
    CellText(const CellText &) = delete;
    CellText &operator=(const CellText &) = delete;

    // The font the painter holds from now on, as the painter gave it back (made for its device),
    // with an id that stays the same for the same font over this object's life.
    void UseFont(int fontId, const QFont &deviceFont);

    // Draws text in rect with the painter's pen and the font last given to UseFont: what
    // painter.drawText(rect, flags, text) draws. A right-to-left text or painter, a text with
    // length variants and flags it does not handle are drawn by drawText itself.
    //
    // On a PDF writer a text that fits its cell is kept, its glyphs joined to those of the other
    // texts of its font and colour, until Flush: a page's texts then reach the writer as one
    // glyph run per font and colour, where each cell cost it a text object and its graphics state.
    // A text that must be clipped or is left to drawText first draws the kept ones, so that
    // texts are drawn in the order given.
    void Draw(QPainter &painter, const QRectF &rect, int flags, const QString &text);

    // Draws the texts kept, with the painter's transform of now, and leaves its pen as it was.
    // Call it before drawing anything that must cover them, and at the end of a page.
    void Flush(QPainter &painter);

    // The glyphs a PDF writer of our own draws for text in rect, laid out as Draw lays it out on
    // Qt's PDF writer: each line's runs placed from the cell's top left corner, whether they
    // overflow the cell (they are then clipped to it), and a place for what the writer makes of
    // them, kept with the layout for the next cell that shows the same text. None when only
    // drawText can draw the text (right to left, length variants, flags it does not handle). Valid
    // until the next call.
    struct Placed
    {
        const QList<QGlyphRun> &runs;
        bool clip;
        std::shared_ptr<void> &kept;
    };
    std::optional<Placed> Glyphs(const QRectF &rect, int flags, const QString &text, Qt::LayoutDirection direction);

private:
    struct Key
    {
        int fontId;
        int flags;
        double width, height;
        QString text;
        bool operator==(const Key &o) const
        {
            return fontId == o.fontId && flags == o.flags && width == o.width && height == o.height && text == o.text;
        }
    };
    friend size_t qHash(const Key &key, size_t seed) noexcept;

    struct Laid;
    struct Font
    {
        QFont font;
        double leading = 0;
    };

    std::unique_ptr<Laid> LayOut(const Key &key) const;
    // The layout of key, from the ones kept or made and kept; valid until the next call.
    const Laid &Find(const Key &key);

    // Joins the glyphs of a text placed at `at` to the ones kept of their font and colour.
    void Keep(const QList<QGlyphRun> &runs, QPointF at, const QColor &color);

    // The glyphs kept of one font and colour, placed on the page.
    struct Batch;
    std::vector<Batch> m_batches;

    std::vector<Font> m_fonts;   // by id
    int m_fontId = -1;
    // Two turns of layouts: a layout used again moves to the recent ones; when they are full the
    // older ones, not used since, go.
    QHash<Key, std::shared_ptr<Laid>> m_recent, m_older;
};

} // namespace rpt
