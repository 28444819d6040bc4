#include "platform/xlsx/XlsxPartEdits.h"

#include "platform/core/QorError.h"

#include <algorithm>

namespace xlsx {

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

PartWalk::PartWalk(const QString &text, const QString &file, const QString &part)
    : m_text(text), m_file(file), m_part(part), m_xml(text)
{
}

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
    if (m_xml.hasError())
        throw qor::Error(QStringLiteral("Tệp bảng tính \"%1\": phần \"%2\" bị hỏng (%3).").arg(m_file, m_part, m_xml.errorString()));
    return !m_xml.atEnd();
}

qsizetype PartWalk::StartOf() const { return m_text.lastIndexOf(u'<', Offset() - 1); }

bool PartWalk::SelfClosing() const
{
    const qsizetype end = Offset();
    return end >= 2 && m_text[end - 2] == u'/' && m_text[end - 1] == u'>';
}

QString InsertBeforeRootEnd(const QString &text, const QString &element)
{
    const qsizetype end = text.lastIndexOf(QLatin1String("</"));
    if (end < 0)
        return text;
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
        last = std::max(last, value.toInt());
    }
    return last + 1;
}

} // namespace xlsx

namespace xlsx {
QString RootPrefix(const QString &text)
{
    const qsizetype end = text.lastIndexOf(QLatin1String("</"));
    if (end < 0)
        return QString();
    const qsizetype close = text.indexOf(u'>', end);
    return PrefixOf(QStringView(text).mid(end + 2, close - end - 2));
}
} // namespace xlsx
