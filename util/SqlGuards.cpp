/*
 * Prepares outside text for pasting into SQL statements. SqlEscape rewrites characters and accepts
 * any text, while SqlIdent and SqlIdList accept a narrow form and throw qor::Error for the rest.
 * IsEmptyIdList runs the same list check, so it throws for a malformed list too.
 */
#include "util/SqlGuards.h"

#include "platform/core/QorError.h"

namespace {

constexpr int kMaxIdentLength = 64;

// The ranges are written out because QChar's own letter test would also admit accented letters.
bool isIdentChar(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'_'
        || u == u'$';
}

// QChar::isDigit would accept the digits of other scripts as well.
bool isAsciiDigitChar(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

[[noreturn]] void badIdList(const QString &text)
{
    throw qor::Error(QStringLiteral("Danh sách mã số (ID) không hợp lệ: \"%1\". Danh sách chỉ được gồm "
                                    "các số nguyên, cách nhau bởi dấu phẩy.")
                         .arg(text));
}

} // namespace

QString SqlEscape(const QString &text)
{
    QString out;
    out.reserve(text.size() + 8);
    // Each input character is handled once, so an added backslash is not escaped again: it's
    // becomes it\'s.
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'\\':
            out += QLatin1String("\\\\");
            break;
        case u'\'':
            out += QLatin1String("\\'");
            break;
        case u'"':
            out += QLatin1String("\\\"");
            break;
        case u'\0':
            out += QLatin1String("\\0");
            break;
        case u'\n':
            out += QLatin1String("\\n");
            break;
        case u'\r':
            out += QLatin1String("\\r");
            break;
        case 0x1A:
            out += QLatin1String("\\Z");
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString SqlIdent(const QString &name)
{
    bool ok = !name.isEmpty() && name.size() <= kMaxIdentLength;
    for (qsizetype i = 0; ok && i < name.size(); ++i)
        ok = isIdentChar(name[i]);
    if (!ok)
        throw qor::Error(QStringLiteral("Tên bảng hoặc cột không hợp lệ: \"%1\". Tên chỉ được gồm chữ cái "
                                        "không dấu, chữ số, dấu \"_\" hoặc \"$\", dài từ 1 đến 64 ký tự.")
                             .arg(name));
    return name;
}

QString SqlIdList(const QString &text)
{
    QString out;
    qsizetype i = 0;
    const qsizetype n = text.size();
    const auto skipSpaces = [&] {
        while (i < n && text[i].isSpace())
            ++i;
    };
    skipSpaces();
    // A blank text ends here, so inside the loop an item without digits is always an error.
    if (i == n)
        return out;
    for (;;) {
        if (i < n && text[i] == u'-')
            out += text[i++];
        // Reached at the end of "1," and for "- 5", as no space may follow the minus sign.
        if (i == n || !isAsciiDigitChar(text[i]))
            badIdList(text);
        while (i < n && isAsciiDigitChar(text[i]))
            out += text[i++];
        skipSpaces();
        if (i == n)
            return out;
        // Two numbers with only a space between them, "1 2", fail here and are not joined to 12.
        if (text[i] != u',')
            badIdList(text);
        out += text[i++];
        skipSpaces();
    }
}

bool IsEmptyIdList(const QString &text)
{
    return SqlIdList(text).isEmpty();
}
