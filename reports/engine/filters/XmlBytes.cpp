#include "reports/engine/filters/XmlBytes.h"

#include <QChar>

#include <algorithm>
#include <charconv>

namespace rpt {

XmlBytes &XmlBytes::operator<<(int number)
{
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    m_bytes.append(digits, size_t(end - digits));
    return *this;
}

namespace {

char *Put(char *out, std::string_view bytes)
{
    return std::copy(bytes.begin(), bytes.end(), out);
}

} // namespace

// The same characters as XmlText keeps: markup characters as entities, a lone surrogate as
// U+FFFD, control characters other than tab and line ends and U+FFFE, U+FFFF dropped. The bytes
// go through a pointer into room made once for the text's longest encoding (an entity of six
// bytes for every character), since growing the buffer a byte at a time costs more than the
// encoding itself.
XmlBytes &XmlBytes::Text(QStringView text)
{
    const char16_t *u = text.utf16();
    const qsizetype n = text.size();
    const size_t start = m_bytes.size();
    m_bytes.resize(start + size_t(n) * 6);
    char *out = m_bytes.data() + start;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = u[i];
        if (c < 0x80) {
            switch (c) {
            case u'&': out = Put(out, "&amp;"); break;
            case u'<': out = Put(out, "&lt;"); break;
            case u'>': out = Put(out, "&gt;"); break;
            case u'"': out = Put(out, "&quot;"); break;
            case u'\'': out = Put(out, "&apos;"); break;
            default:
                if (c >= 0x20 || c == u'\t' || c == u'\n' || c == u'\r')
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
    m_bytes.resize(size_t(out - m_bytes.data()));
    return *this;
}

} // namespace rpt
