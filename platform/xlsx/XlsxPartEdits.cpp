/*
 * Changes a part's XML as text, by character offsets, instead of parsing and writing it out again.
 * PartWalk steps a stream reader over the text, tracks depth and checks that each tag really
 * stands where the reader reports it. RootEnd walks with it to the root's closing tag, which gives
 * InsertBeforeRootEnd its place and RootPrefix its name. ApplyEdits works on offsets alone, and
 * NextNumber uses a plain reader because it needs no places.
 */
#include "platform/xlsx/XlsxPartEdits.h"

#include "platform/core/QorError.h"

#include <algorithm>

namespace xlsx {

// Offsets refer to the original text, so no edit has to allow for the length of another. On
// "abcdef", replacing 1 to 3 with "X" and inserting "Y" at 3 copies "a", adds "X" and "Y", then
// copies "def": "aXYdef".
QString ApplyEdits(const QString &text, std::vector<TextEdit> edits)
{
    std::stable_sort(edits.begin(), edits.end(), [](const TextEdit &a, const TextEdit &b) { return a.from < b.from; });
    QString out;
    out.reserve(text.size());
    qsizetype at = 0;
    for (const TextEdit &e : edits) {
        out += QStringView(text).mid(at, e.from - at);
        out += e.text;
        at = std::max(at, e.to);
    }
    out += QStringView(text).mid(at);
    return out;
}

// Each character is mapped once, so the "&" of a new "&lt;" is not escaped again. Apostrophes pass
// unchanged: an attribute value made here needs double quotes around it.
QString XmlEscaped(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        case '\t':
        case '\n':
        case '\r': out += c; break;
        default:
            // Control characters have no place in XML 1.0.
            if (c.unicode() < 0x20 || c.unicode() == 0xFFFE || c.unicode() == 0xFFFF)
                out += QChar(0xFFFD);
            else
                out += c;
        }
    }
    return out;
}

QString PrefixOf(QStringView qualifiedName)
{
    const qsizetype colon = qualifiedName.indexOf(u':');
    return colon < 0 ? QString() : qualifiedName.left(colon + 1).toString();
}

qor::Error NotKeptError(const QString &file, const QString &part, const QString &why)
{
    return qor::Error(QStringLiteral("Không lưu được sổ tính \"%1\": phần \"%2\" không giữ được nguyên vẹn (%3); không ghi gì.")
                          .arg(file, part, why));
}

// The text is held by reference and must outlive the walk; do not pass a temporary.
PartWalk::PartWalk(const QString &text, const QString &file, const QString &part)
    : m_text(text), m_file(file), m_part(part), m_xml(text)
{
}

// Depth counts the element on its start but no longer on its end, so the root is at 1 when it
// opens and 0 when it closes.
bool PartWalk::Next()
{
    // As deep as the reader goes: a workbook's parts nest a few levels.
    constexpr int kMaxDepth = 256;
    if (m_xml.atEnd())
        return false;
    m_xml.readNext();
    if (m_xml.isStartElement() && ++m_depth > kMaxDepth)
        throw qor::Error(QStringLiteral("Tệp bảng tính \"%1\": phần \"%2\" lồng nhau quá %3 cấp.").arg(m_file, m_part).arg(kMaxDepth));
    if (m_xml.isEndElement())
        --m_depth;
    // The reader also counts as at its end after an error, so without this check damaged XML would
    // pass for a finished walk.
    if (m_xml.hasError())
        throw qor::Error(QStringLiteral("Tệp bảng tính \"%1\": phần \"%2\" bị hỏng (%3).").arg(m_file, m_part, m_xml.errorString()));
    if ((m_xml.isStartElement() || m_xml.isEndElement()) && !TagInText())
        throw NotKeptError(m_file, m_part,
                           QStringLiteral("phần tử <%1> không được viết trong văn bản của phần mà đến từ một thực thể")
                               .arg(m_xml.qualifiedName().toString()));
    return !m_xml.atEnd();
}

bool PartWalk::TagInText() const
{
    // An element an entity brings is reported at the end of the entity's reference ("&r2;"),
    // where no tag of its name ends.
    const qsizetype end = Offset();
    const qsizetype start = StartOf();
    if (start < 0 || end > m_text.size() || m_text[end - 1] != u'>')
        return false;
    // A self-closing element is reported twice at one offset, as start and as end. Its end
    // therefore has no "</" and is checked against the start tag.
    const bool closing = m_xml.isEndElement() && m_text[start + 1] == u'/';
    if (m_xml.isEndElement() && !closing && !SelfClosing())
        return false;
    const QStringView name = m_xml.qualifiedName();
    const qsizetype at = start + (closing ? 2 : 1);
    if (QStringView(m_text).mid(at, name.size()) != name || at + name.size() >= end)
        return false;
    // The name must stop here, or "<row" would also match the start of "<rowBreaks".
    const QChar after = m_text[at + name.size()];
    return after == u'>' || after == u'/' || after.isSpace();
}

// Well-formed XML allows no bare "<" inside an attribute value, so the nearest one back from the
// tag's last character opens the tag.
qsizetype PartWalk::StartOf() const { return m_text.lastIndexOf(u'<', Offset() - 1); }

bool PartWalk::SelfClosing() const
{
    const qsizetype end = Offset();
    return end >= 2 && m_text[end - 2] == u'/' && m_text[end - 1] == u'>';
}

namespace {

// Where the root's end tag begins, and the root's name as written; a self-closing root raises.
std::pair<qsizetype, QString> RootEnd(const QString &text, const QString &file, const QString &part)
{
    PartWalk walk(text, file, part);
    QXmlStreamReader &xml = walk.Xml();
    while (walk.Next()) {
        // The first end at depth 0 is the root's; whatever follows it is not read.
        if (xml.isEndElement() && walk.Depth() == 0) {
            if (walk.SelfClosing())
                break;
            return {walk.StartOf(), xml.qualifiedName().toString()};
        }
    }
    throw NotKeptError(file, part, QStringLiteral("không có thẻ đóng của phần tử gốc"));
}

} // namespace

// For "<r><a/></r>" the end tag begins at 7, so the element lands after "<a/>". It goes in as
// given, so the caller escapes and prefixes it.
QString InsertBeforeRootEnd(const QString &text, const QString &element, const QString &file, const QString &part)
{
    const qsizetype end = RootEnd(text, file, part).first;
    return text.left(end) + element + text.mid(end);
}

int NextNumber(const QString &text, QLatin1StringView attribute)
{
    int last = 0;
    QXmlStreamReader xml(text);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        QStringView value = xml.attributes().value(attribute);
        if (value.startsWith(u"rId"))
            value = value.mid(3);
        // Text that is no number counts as 0. Values "rId2", "rId7" and "abc" give 8: gaps are not
        // filled, and a part without the attribute gives 1.
        last = std::max(last, value.toInt());
    }
    return last + 1;
}

} // namespace xlsx

namespace xlsx {
// Taken from the root's end tag, so a self-closing root raises here too.
QString RootPrefix(const QString &text, const QString &file, const QString &part)
{
    return PrefixOf(RootEnd(text, file, part).second);
}
} // namespace xlsx
