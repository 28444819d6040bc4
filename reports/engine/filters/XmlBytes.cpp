#include "reports/engine/filters/XmlBytes.h"

#include <QChar>

#include <charconv>

namespace rpt {

XmlBytes &XmlBytes::operator<<(int number)
{
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    m_bytes.append(digits, size_t(end - digits));
    return *this;
}

// The same characters as XmlText keeps: markup characters as entities, a lone surrogate as
// U+FFFD, control characters other than tab and line ends and U+FFFE, U+FFFF dropped.
XmlBytes &XmlBytes::Text(QStringView text)
{
    const char16_t *u = text.utf16();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = u[i];
        if (c < 0x80) {
            switch (c) {
            case u'&': m_bytes.append("&amp;"); break;
            case u'<': m_bytes.append("&lt;"); break;
            case u'>': m_bytes.append("&gt;"); break;
            case u'"': m_bytes.append("&quot;"); break;
            case u'\'': m_bytes.append("&apos;"); break;
            default:
                if (c >= 0x20 || c == u'\t' || c == u'\n' || c == u'\r')
                    m_bytes += char(c);
            }
        } else if (c < 0x800) {
            m_bytes += char(0xC0 | (c >> 6));
            m_bytes += char(0x80 | (c & 0x3F));
        } else if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(u[i + 1])) {
            const char32_t code = QChar::surrogateToUcs4(c, u[++i]);
            m_bytes += char(0xF0 | (code >> 18));
            m_bytes += char(0x80 | ((code >> 12) & 0x3F));
            m_bytes += char(0x80 | ((code >> 6) & 0x3F));
            m_bytes += char(0x80 | (code & 0x3F));
        } else if (QChar::isSurrogate(c)) {
            m_bytes.append("\xEF\xBF\xBD");   // U+FFFD
        } else if (c != 0xFFFE && c != 0xFFFF) {
            m_bytes += char(0xE0 | (c >> 12));
            m_bytes += char(0x80 | ((c >> 6) & 0x3F));
            m_bytes += char(0x80 | (c & 0x3F));
        }
    }
    return *this;
}

} // namespace rpt
