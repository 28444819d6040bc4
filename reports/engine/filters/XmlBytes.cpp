#include "reports/engine/filters/XmlBytes.h"

#include <QChar>

#include <algorithm>
#include <charconv>

namespace rpt {

XmlBytes &XmlBytes::operator<<(int number)
{
    char *out = Room(16);
    m_size = size_t(std::to_chars(out, out + 16, number).ptr - m_bytes.data());
    return *this;
}

void XmlBytes::Grow(size_t bytes)
{
    m_bytes.resize(std::max(m_size + bytes, m_bytes.size() * 2));
}

namespace {

char *Put(char *out, std::string_view bytes)
{
    return std::copy(bytes.begin(), bytes.end(), out);
}

} // namespace

// The same characters as XmlText keeps: markup characters as entities, a lone surrogate as
// U+FFFD, control characters other than tab and line ends and U+FFFE, U+FFFF dropped. The bytes
// go through a pointer into room made for the text's longest encoding (an entity of six bytes,
// or the line break, for every character), since growing the buffer a byte at a time costs more
// than the encoding itself.
XmlBytes &XmlBytes::Text(QStringView text, std::string_view lineBreak)
{
    const char16_t *u = text.utf16();
    const qsizetype n = text.size();
    char *out = Room(size_t(n) * std::max<size_t>(6, lineBreak.size()));
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = u[i];
        if (c < 0x80) {
            switch (c) {
            case u'&': out = Put(out, "&amp;"); break;
            case u'<': out = Put(out, "&lt;"); break;
            case u'>': out = Put(out, "&gt;"); break;
            case u'"': out = Put(out, "&quot;"); break;
            case u'\'': out = Put(out, "&apos;"); break;
            case u'\n': out = Put(out, lineBreak); break;
            default:
                if (c >= 0x20 || c == u'\t' || c == u'\r')
                    *out++ = char(c);
            }
        } else if (c < 0x800) {
            *out++ = char(0xC0 | (c >> 6));
            *out++ = char(0x80 | (c & 0x3F));
        } else if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(u[i + 1])) {
            const char32_t code = QChar::surrogateToUcs4(c, u[++i]);
            *out++ = char(0xF0 | (code >> 18));
            *out++ = char(0x80 | ((code >> 12) & 0x3F));
            *out++ = char(0x80 | ((code >> 6) & 0x3F));
            *out++ = char(0x80 | (code & 0x3F));
        } else if (QChar::isSurrogate(c)) {
            out = Put(out, "\xEF\xBF\xBD");   // U+FFFD
        } else if (c != 0xFFFE && c != 0xFFFF) {
            *out++ = char(0xE0 | (c >> 12));
            *out++ = char(0x80 | ((c >> 6) & 0x3F));
            *out++ = char(0x80 | (c & 0x3F));
        }
    }
    m_size = size_t(out - m_bytes.data());
    return *this;
}

} // namespace rpt
