/*
 * Frames values in tags and reads them back, converts text to and from percent-encoding, and edits
 * name/value lists. The functions share no state and work on their arguments alone. Decoding has
 * no failure result: a malformed escape passes through as it stands.
 */
#include "util/QorNetwork.h"

#include "platform/core/QorError.h"
#include "util/QorUtilsText.h"
#include "util/QorUtilsVariant.h"

namespace {

bool isUnreserved(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'
        || c == '.' || c == '_' || c == '~';
}

// The -1 lets URLDecode test a character and convert it with the same function.
int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

QString MakeTag(const QString &tag, const QVariant &value)
{
    const QString text = VarToText(value, false, false);
    const QString closing = QStringLiteral("</") + tag + u'>';
    if (text.contains(closing))
        throw qor::Error(QStringLiteral("Giá trị gửi đi chứa thẻ đóng %1, không đóng khung được.").arg(closing));
    return u'<' + tag + u'>' + text + closing;
}

QString GetTagValue(const QString &text, const QString &tag, const QString &defaultValue)
{
    const QString opening = u'<' + tag + u'>';
    const qsizetype open = text.indexOf(opening);
    if (open < 0)
        return defaultValue;
    // The closing tag is sought only from here on, so an earlier one is passed over:
    // "</a><a>x</a>" with tag "a" gives "x".
    const qsizetype start = open + opening.size();
    const qsizetype close = text.indexOf(QStringLiteral("</") + tag + u'>', start);
    if (close < 0)
        return defaultValue;
    return text.mid(start, close - start);
}

QString URLEncode(const QString &text)
{
    static const char kHex[] = "0123456789ABCDEF";
    const QByteArray bytes = text.toUtf8();
    QString out;
    out.reserve(bytes.size() * 3);
    for (const char c : bytes) {
        if (isUnreserved(c)) {
            out += QLatin1Char(c);
        } else {
            // Where char is signed, a byte above 0x7F would be negative and index kHex before its
            // start; as unsigned, 0xC3 gives "C3".
            const auto b = static_cast<unsigned char>(c);
            out += u'%';
            out += QLatin1Char(kHex[b >> 4]);
            out += QLatin1Char(kHex[b & 0xF]);
        }
    }
    return out;
}

QString URLDecode(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    QByteArray out;
    out.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // "%41" becomes "A", but "%4" at the end stays because both digits must exist. Output is
        // not scanned again, so "%2541" gives "%41".
        if (bytes[i] == '%' && i + 2 < bytes.size() && hexDigit(bytes[i + 1]) >= 0
            && hexDigit(bytes[i + 2]) >= 0) {
            out += char(hexDigit(bytes[i + 1]) * 16 + hexDigit(bytes[i + 2]));
            i += 2;
        } else {
            out += bytes[i];
        }
    }
    return QString::fromUtf8(out);
}

int IndexOfName(const TNameValueArray &list, const QString &name)
{
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (SameTextAscii(list[i].Name, name))
            return int(i);
    }
    return -1;
}

void AddNameValue(TNameValueArray &list, const QString &name, const QString &value, bool unique)
{
    // Only the first match is replaced; later pairs of the same name remain.
    const int at = unique ? IndexOfName(list, name) : -1;
    if (at >= 0)
        list[at] = {name, value};
    else
        list.append({name, value});
}
