#pragma once
// One TrueType font of a PDF file we write ourselves: the glyphs its pages used, and the font
// embedded with those glyphs only. The glyphs keep their numbers (the other glyphs are left
// empty), so a page writes a glyph's own number as its code and the font needs no encoding of
// its own; the characters of the glyphs come from the font's own character map, and where it
// gives one glyph to several characters, from the texts the pages printed.
#include <QByteArray>
#include <QRawFont>
#include <QSet>
#include <QString>

#include <functional>
#include <map>
#include <mutex>
#include <vector>

namespace rpt {

class PdfFont
{
public:
    // font must hold TrueType outlines (Embeddable).
    explicit PdfFont(const QRawFont &font);

    // Whether the font can be embedded this way: TrueType outlines, a glyph table and its index.
    static bool Embeddable(const QRawFont &font);

    // The glyph's advance in thousandths of the font's size, as the file states it (to a tenth).
    double Advance(quint32 glyph) const;
    void Use(quint32 glyph)
    {
        if (glyph < m_used.size())
            m_used[glyph] = true;
    }
    quint32 GlyphCount() const { return quint32(m_used.size()); }

    // The characters of a text the pages print in this font. A glyph the font draws for several
    // characters (Đ and Ð share one in most Latin fonts) then reads back as the one printed.
    void Printed(const QString &text);

    // Writes the font's objects: its dictionary under fontObject, the others under numbers taken
    // from newObject. write(number, dictionary, stream) writes one object; an object with a stream
    // (deflated by the writer) leaves its dictionary open for the writer to add the stream's
    // length and filter and close it.
    using ObjectWriter = std::function<void(int number, const QByteArray &dictionary, const QByteArray &stream)>;
    void Write(int fontObject, const std::function<int()> &newObject, const ObjectWriter &write) const;

    // The font file holding the glyphs used (and the parts of composite glyphs), every other glyph
    // empty. Empty when the font's tables cannot be read.
    QByteArray Subset() const;

    // Each glyph used that the character map reaches, with the character that reaches it: one the
    // pages printed, else the lowest.
    std::vector<std::pair<quint32, char32_t>> Characters() const;

    // The font's table of that tag (empty when it has none), read from the font once.
    QByteArray Table(const char *tag) const;

private:

    QRawFont m_font;
    QString m_postScriptName;
    int m_unitsPerEm = 1000;
    std::vector<double> m_advances;   // thousandths of the size, by glyph
    std::vector<bool> m_used;
    QSet<char32_t> m_printed;
    mutable std::mutex m_tablesMutex;
    mutable std::map<QByteArray, QByteArray> m_tables;
};

} // namespace rpt
