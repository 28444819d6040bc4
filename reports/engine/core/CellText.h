#pragma once
// Text drawn into a cell the way QPainter::drawText(rect, flags, text) draws it, from layouts
// kept by the thread that draws: a long report repeats the same units, dates, codes, names and
// amounts in cells of the same size, and shaping and breaking a text into lines is most of what
// drawing it costs.
#include <QFont>
#include <QHash>
#include <QRectF>
#include <QString>

#include <memory>
#include <vector>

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
    void Draw(QPainter &painter, const QRectF &rect, int flags, const QString &text);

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

    std::vector<Font> m_fonts;   // by id
    int m_fontId = -1;
    // Two turns of layouts: a layout used again moves to the recent ones; when they are full the
    // older ones, not used since, go.
    QHash<Key, std::shared_ptr<const Laid>> m_recent, m_older;
};

} // namespace rpt
