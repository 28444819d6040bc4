#include "reports/engine/core/PdfFont.h"

#include <QFont>
#include <QtEndian>

#include <hb-subset.h>

#include <algorithm>
#include <cmath>

namespace rpt {

namespace {

// Big-endian fields of a font table; a field past the table's end reads as zero, so that a
// damaged table gives empty glyphs rather than reads out of bounds.
quint32 U16(const QByteArray &t, qsizetype at)
{
    if (at < 0 || at + 2 > t.size())
        return 0;
    return qFromBigEndian<quint16>(t.constData() + at);
}

qint16 S16(const QByteArray &t, qsizetype at)
{
    return qint16(quint16(U16(t, at)));
}

quint32 U32(const QByteArray &t, qsizetype at)
{
    if (at < 0 || at + 4 > t.size())
        return 0;
    return qFromBigEndian<quint32>(t.constData() + at);
}

void Put16(QByteArray &t, qsizetype at, quint32 v)
{
    qToBigEndian<quint16>(quint16(v), t.data() + at);
}

void Append16(QByteArray &t, quint32 v)
{
    char b[2];
    qToBigEndian<quint16>(quint16(v), b);
    t.append(b, 2);
}

void Append32(QByteArray &t, quint32 v)
{
    char b[4];
    qToBigEndian<quint32>(v, b);
    t.append(b, 4);
}

quint32 CheckSum(const QByteArray &t)
{
    quint32 sum = 0;
    for (qsizetype i = 0; i < t.size(); i += 4) {
        quint32 word = 0;
        for (qsizetype k = 0; k < 4; ++k)
            word = (word << 8) | (i + k < t.size() ? quint8(t[i + k]) : 0u);
        sum += word;
    }
    return sum;
}

QByteArray Hex16(quint32 v)
{
    return QByteArray::number(v, 16).rightJustified(4, '0').toUpper();
}

QByteArray UnicodeHex(char32_t c)
{
    if (c <= 0xFFFF)
        return Hex16(c);
    const char32_t v = c - 0x10000;
    return Hex16(0xD800 + (v >> 10)) + Hex16(0xDC00 + (v & 0x3FF));
}

QByteArray Number(double v)
{
    return QByteArray::number(std::round(v));
}

} // namespace

bool PdfFont::Embeddable(const QRawFont &font)
{
    const QByteArray head = font.fontTable("head");
    if (!font.isValid() || head.size() < 54 || font.fontTable("glyf").isEmpty() || font.fontTable("loca").isEmpty()
        || font.fontTable("maxp").size() < 6 || font.fontTable("hhea").size() < 36 || font.fontTable("hmtx").isEmpty())
        return false;
    // A bold or italic the family has no face for is drawn by slanting or thickening the regular
    // face's outlines: embedded as it is, the face would print upright and thin.
    const QByteArray os2 = font.fontTable("OS/2"), post = font.fontTable("post");
    const quint32 macStyle = U16(head, 44), selection = U16(os2, 62);
    const bool faceBold = (macStyle & 1) || U16(os2, 4) >= 600;
    const bool faceItalic = (macStyle & 2) || (selection & 0x201) || U32(post, 4) != 0;
    if (font.weight() >= QFont::DemiBold && !faceBold)
        return false;
    if (font.style() != QFont::StyleNormal && !faceItalic)
        return false;
    return true;
}

PdfFont::PdfFont(const QRawFont &font) : m_font(font)
{
    const QByteArray head = Table("head"), hhea = Table("hhea"), hmtx = Table("hmtx");
    m_unitsPerEm = std::max<int>(16, int(U16(head, 18)));
    const quint32 glyphs = U16(Table("maxp"), 4);
    const quint32 metrics = std::max<quint32>(1, U16(hhea, 34));
    m_advances.resize(glyphs);
    for (quint32 g = 0; g < glyphs; ++g) {
        const quint32 units = U16(hmtx, qsizetype(std::min(g, metrics - 1)) * 4);
        m_advances[g] = std::round(units * 10000.0 / m_unitsPerEm) / 10;
    }
    m_used.assign(glyphs, false);
    if (glyphs > 0)
        m_used[0] = true;   // the missing glyph, which every font file must keep
    for (const QChar c : font.familyName() + font.styleName())
        if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-')
            m_postScriptName += c;
    if (m_postScriptName.isEmpty())
        m_postScriptName = QStringLiteral("Font");
}

QByteArray PdfFont::Table(const char *tag) const
{
    // Qt copies a table out of the font on every request, and the subsetter asks for the same
    // tables many times over: each is fetched once and kept while the font is.
    const std::lock_guard lock(m_tablesMutex);
    auto found = m_tables.find(QByteArray(tag));
    if (found == m_tables.end())
        found = m_tables.emplace(QByteArray(tag), m_font.fontTable(tag)).first;
    return found->second;
}

double PdfFont::Advance(quint32 glyph) const
{
    return glyph < m_advances.size() ? m_advances[glyph] : 0;
}

namespace {

// HarfBuzz reads the font's kept tables; each blob holds a shared reference to its bytes, no copy.
hb_blob_t *keptFontTable(hb_face_t *, hb_tag_t tag, void *userData)
{
    const char name[5] = {char(tag >> 24), char(tag >> 16), char(tag >> 8), char(tag), '\0'};
    auto *bytes = new QByteArray(static_cast<const PdfFont *>(userData)->Table(name));
    return hb_blob_create(bytes->constData(), static_cast<unsigned>(bytes->size()), HB_MEMORY_MODE_READONLY, bytes,
                          [](void *data) { delete static_cast<QByteArray *>(data); });
}

template <typename T, void (*Free)(T *)>
struct HbOwned
{
    T *Ptr;
    ~HbOwned() { Free(Ptr); }
};

} // namespace

QByteArray PdfFont::Subset() const
{
    if (Table("head").size() < 54 || m_used.empty())
        return QByteArray();
    // HarfBuzz's subsetter keeps the glyphs used and those composite ones among them are made of,
    // each under its own number (the pages write glyph numbers), every other glyph left empty.
    const HbOwned<hb_face_t, hb_face_destroy> face{
        hb_face_create_for_tables(keptFontTable, const_cast<PdfFont *>(this), nullptr)};
    const HbOwned<hb_subset_input_t, hb_subset_input_destroy> input{hb_subset_input_create_or_fail()};
    if (!input.Ptr)
        return QByteArray();
    hb_set_t *glyphs = hb_subset_input_glyph_set(input.Ptr);
    for (quint32 g = 0; g < m_used.size(); ++g)
        if (m_used[g])
            hb_set_add(glyphs, g);
    hb_subset_input_set_flags(input.Ptr, HB_SUBSET_FLAGS_RETAIN_GIDS);
    const HbOwned<hb_face_t, hb_face_destroy> subset{hb_subset_or_fail(face.Ptr, input.Ptr)};
    if (!subset.Ptr)
        return QByteArray();
    const auto subsetTable = [&](const char *tag) {
        const HbOwned<hb_blob_t, hb_blob_destroy> blob{hb_face_reference_table(subset.Ptr, hb_tag_from_string(tag, 4))};
        unsigned length = 0;
        const char *data = hb_blob_get_data(blob.Ptr, &length);
        return QByteArray(data, qsizetype(length));
    };

    // The tables a PDF reader draws glyphs from, in the order of their tags, as the directory
    // must list them: the pages reach glyphs by number, through no character map of the font.
    std::vector<std::pair<QByteArray, QByteArray>> tables;
    for (const char *tag : {"cvt ", "fpgm", "glyf", "head", "hhea", "hmtx", "loca", "maxp", "prep"}) {
        QByteArray data = subsetTable(tag);
        if (!data.isEmpty())
            tables.emplace_back(tag, std::move(data));
    }
    const quint32 count = quint32(tables.size());
    quint32 power = 1, log2 = 0;
    while (power * 2 <= count) {
        power *= 2;
        ++log2;
    }
    QByteArray file;
    Append32(file, 0x00010000);
    Append16(file, count);
    Append16(file, power * 16);
    Append16(file, log2);
    Append16(file, count * 16 - power * 16);
    quint32 offset = 12 + 16 * count;
    for (const auto &[tag, data] : tables) {
        file += tag;
        Append32(file, CheckSum(data));
        Append32(file, offset);
        Append32(file, quint32(data.size()));
        offset += quint32((data.size() + 3) / 4 * 4);
    }
    qsizetype headAt = -1;
    for (auto &[tag, data] : tables) {
        if (tag == "head") {
            headAt = file.size();
            Put16(data, 8, 0);
            Put16(data, 10, 0);
        }
        file += data;
        while (file.size() % 4)
            file.append('\0');
    }
    if (headAt >= 0)
        qToBigEndian<quint32>(0xB1B0AFBA - CheckSum(file), file.data() + headAt + 8);
    return file;
}

void PdfFont::Printed(const QString &text)
{
    for (const char32_t c : text.toUcs4())
        m_printed.insert(c);
}

std::vector<std::pair<quint32, char32_t>> PdfFont::Characters() const
{
    const QByteArray cmap = Table("cmap");
    const quint32 glyphs = quint32(m_used.size());
    std::vector<char32_t> first(glyphs, 0);
    std::vector<bool> found(glyphs, false), printed(glyphs, false);
    // The character map is walked from the lowest character up: the first one found stays unless
    // a later one was printed and the first was not.
    const auto reach = [&](char32_t c, quint32 g) {
        if (g == 0 || g >= glyphs || !m_used[g] || printed[g])
            return;
        const bool wasPrinted = m_printed.contains(c);
        if (!found[g] || wasPrinted) {
            found[g] = true;
            first[g] = c;
            printed[g] = wasPrinted;
        }
    };
    // The subtable of the whole of Unicode when there is one, else the one of its first plane.
    qsizetype full = -1, plane = -1;
    const quint32 subtables = U16(cmap, 2);
    for (quint32 i = 0; i < subtables; ++i) {
        const quint32 platform = U16(cmap, 4 + 8 * i), encoding = U16(cmap, 6 + 8 * i);
        const qsizetype at = U32(cmap, 8 + 8 * i);
        const quint32 format = U16(cmap, at);
        const bool unicode = platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10));
        if (unicode && format == 12 && full < 0)
            full = at;
        else if (unicode && format == 4 && plane < 0)
            plane = at;
    }
    if (full >= 0) {
        const quint32 groups = U32(cmap, full + 12);
        for (quint32 i = 0; i < groups; ++i) {
            const qsizetype at = full + 16 + qsizetype(i) * 12;
            const quint32 start = U32(cmap, at), end = U32(cmap, at + 4), glyph = U32(cmap, at + 8);
            for (quint32 c = start; c <= end && c <= 0x10FFFF; ++c)
                reach(c, glyph + (c - start));
        }
    } else if (plane >= 0) {
        const quint32 segments = U16(cmap, plane + 6) / 2;
        const qsizetype ends = plane + 14, starts = ends + 2 * segments + 2, deltas = starts + 2 * segments,
                        ranges = deltas + 2 * segments;
        for (quint32 s = 0; s < segments; ++s) {
            const quint32 start = U16(cmap, starts + 2 * s), end = U16(cmap, ends + 2 * s);
            const quint32 delta = U16(cmap, deltas + 2 * s), range = U16(cmap, ranges + 2 * s);
            for (quint32 c = start; c <= end && c < 0xFFFF; ++c) {
                quint32 g = 0;
                if (range == 0) {
                    g = (c + delta) & 0xFFFF;
                } else {
                    g = U16(cmap, ranges + 2 * s + range + 2 * (c - start));
                    if (g != 0)
                        g = (g + delta) & 0xFFFF;
                }
                reach(c, g);
            }
        }
    }
    std::vector<std::pair<quint32, char32_t>> out;
    for (quint32 g = 0; g < glyphs; ++g)
        if (found[g])
            out.emplace_back(g, first[g]);
    return out;
}

void PdfFont::Write(int fontObject, const std::function<int()> &newObject, const ObjectWriter &write) const
{
    // A subset's name starts with six capitals of its own, so that two subsets of one font in a
    // file are never taken for each other.
    size_t seed = qHash(m_postScriptName);
    for (size_t g = 0; g < m_used.size(); ++g)
        if (m_used[g])
            seed = qHashMulti(seed, g);
    QByteArray tag;
    for (int i = 0; i < 6; ++i, seed /= 26)
        tag += char('A' + seed % 26);
    const QByteArray name = tag + '+' + m_postScriptName.toLatin1();

    const int cidFont = newObject(), descriptor = newObject(), file = newObject(), toUnicode = newObject();
    const QByteArray ref = " 0 R";
    write(fontObject,
          "<< /Type /Font /Subtype /Type0 /BaseFont /" + name + " /Encoding /Identity-H /DescendantFonts ["
              + QByteArray::number(cidFont) + ref + "] /ToUnicode " + QByteArray::number(toUnicode) + ref + " >>",
          QByteArray());

    // Widths of the glyphs used, a run of neighbouring glyphs under its first number.
    QByteArray widths = "[";
    for (quint32 g = 0; g < m_used.size();) {
        if (!m_used[g]) {
            ++g;
            continue;
        }
        widths += QByteArray::number(g) + " [";
        for (; g < m_used.size() && m_used[g]; ++g)
            widths += QByteArray::number(Advance(g), 'g', 8) + ' ';
        widths += "]\n";
    }
    widths += ']';
    write(cidFont,
          "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + name
              + " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor "
              + QByteArray::number(descriptor) + ref + " /DW 0 /CIDToGIDMap /Identity /W " + widths + " >>",
          QByteArray());

    const QByteArray head = Table("head"), hhea = Table("hhea"), post = Table("post");
    const double scale = 1000.0 / m_unitsPerEm;
    const double italicAngle = double(qint32(U32(post, 4))) / 65536.0;
    const int flags = 32 | (italicAngle != 0 ? 64 : 0);   // not symbolic; italic
    write(descriptor,
          "<< /Type /FontDescriptor /FontName /" + name + " /Flags " + QByteArray::number(flags) + " /FontBBox ["
              + Number(S16(head, 36) * scale) + ' ' + Number(S16(head, 38) * scale) + ' ' + Number(S16(head, 40) * scale)
              + ' ' + Number(S16(head, 42) * scale) + "] /ItalicAngle " + QByteArray::number(italicAngle, 'f', 2)
              + " /Ascent " + Number(S16(hhea, 4) * scale) + " /Descent " + Number(S16(hhea, 6) * scale)
              + " /CapHeight " + Number(S16(hhea, 4) * scale) + " /StemV 80 /FontFile2 " + QByteArray::number(file)
              + ref + " >>",
          QByteArray());

    const QByteArray subset = Subset();
    write(file, "<< /Length1 " + QByteArray::number(subset.size()), subset);

    const auto characters = Characters();
    QByteArray cmap = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                      "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    for (size_t i = 0; i < characters.size(); i += 100) {
        const size_t n = std::min<size_t>(100, characters.size() - i);
        cmap += QByteArray::number(qsizetype(n)) + " beginbfchar\n";
        for (size_t k = i; k < i + n; ++k)
            cmap += '<' + Hex16(characters[k].first) + "> <" + UnicodeHex(characters[k].second) + ">\n";
        cmap += "endbfchar\n";
    }
    cmap += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    write(toUnicode, "<<", cmap);
}

} // namespace rpt
