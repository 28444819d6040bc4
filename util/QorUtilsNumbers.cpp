/*
 * Reads integers and floating-point numbers from text strictly: the whole text must fit the
 * grammar, and the caller's value is written only on success. The two readers check characters
 * themselves, and the tests, the version comparison and the row lookup are built on them.
 */
#include "util/QorUtilsNumbers.h"

#include "util/QorFormat.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace {

bool isAsciiDigit(QChar c)
{
    // ASCII digits only; QChar::isDigit would also take digits of other scripts, for which
    // subtracting '0' gives no digit value.
    return c >= u'0' && c <= u'9';
}

int hexValue(QChar c)
{
    if (isAsciiDigit(c))
        return c.unicode() - u'0';
    const char16_t l = c.toLower().unicode();
    return l >= u'a' && l <= u'f' ? l - u'a' + 10 : -1;
}

} // namespace

bool TryStrToInt(const QString &text, int &value)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    // Only leading blanks and tabs are skipped; a trailing blank fails the digit test below.
    while (i < n && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    bool hex = false;
    if (i < n && text[i] == u'$') {
        hex = true;
        ++i;
    } else if (i + 1 < n && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        hex = true;
        i += 2;
    }
    // An empty text, a lone sign and a bare "$" or "0x" all end here.
    if (i >= n)
        return false;
    quint64 magnitude = 0;
    // A negative decimal may be one larger, so that -2147483648 is accepted while 2147483648 is
    // not.
    const quint64 limit = hex ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
    for (; i < n; ++i) {
        const int digit = hex ? hexValue(text[i]) : (isAsciiDigit(text[i]) ? text[i].unicode() - u'0' : -1);
        if (digit < 0)
            return false;
        magnitude = magnitude * (hex ? 16 : 10) + quint64(digit);
        // Testing after each digit keeps the magnitude within 32 bits, so the next multiplication
        // cannot overflow 64.
        if (magnitude > limit)
            return false;
    }
    const qint64 signedValue = negative ? -qint64(magnitude) : qint64(magnitude);
    // The low 32 bits are kept as the pattern: "$FFFFFFFF" gives -1, and "-$1" gives -1 too.
    value = int(quint32(signedValue));
    return true;
}

bool TryStrToFloat(const QString &text, double &value, const TQorFormatSettings &settings)
{
    const QString s = text.trimmed();
    // The number is rebuilt with "." as its decimal point, the form std::from_chars reads: with a
    // comma as separator, "-1,5" becomes "-1.5".
    std::string plain;
    plain.reserve(size_t(s.size()));
    qsizetype i = 0;
    const qsizetype n = s.size();
    if (i < n && (s[i] == u'+' || s[i] == u'-'))
        plain += char(s[i++].unicode());
    int mantissaDigits = 0;
    for (; i < n && isAsciiDigit(s[i]); ++i, ++mantissaDigits)
        plain += char(s[i].unicode());
    if (i < n && s[i] == settings.DecimalSeparator) {
        plain += '.';
        for (++i; i < n && isAsciiDigit(s[i]); ++i, ++mantissaDigits)
            plain += char(s[i].unicode());
    }
    // Digits on either side of the separator are enough, so ",5" and "5," pass under a comma
    // setting and a lone "," does not.
    if (mantissaDigits == 0)
        return false;
    if (i < n && (s[i] == u'e' || s[i] == u'E')) {
        plain += 'e';
        ++i;
        if (i < n && (s[i] == u'+' || s[i] == u'-'))
            plain += char(s[i++].unicode());
        int exponentDigits = 0;
        for (; i < n && isAsciiDigit(s[i]); ++i, ++exponentDigits)
            plain += char(s[i].unicode());
        if (exponentDigits == 0)
            return false;
    }
    if (i != n)
        return false;
    const char *first = plain.data();
    // std::from_chars takes a leading minus but no plus.
    if (*first == '+')
        ++first;
    double parsed = 0;
    const auto [end, error] = std::from_chars(first, plain.data() + plain.size(), parsed);
    // A number outside the range of a double, such as "1e999", is refused here.
    if (error != std::errc() || end != plain.data() + plain.size() || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

bool IsDigitChar(QChar c)
{
    return isAsciiDigit(c);
}

bool IsInteger(const QString &text)
{
    int ignored = 0;
    return TryStrToInt(text, ignored);
}

bool IsFloat(const QString &text)
{
    double ignored = 0;
    return TryStrToFloat(text, ignored, FormatSettings());
}

bool IsNumber(const QString &text)
{
    return !text.isEmpty() && IsFloat(text);
}

QString DigitsAndDots(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        if (isAsciiDigit(c) || c == u'.')
            out += c;
    }
    return out;
}

int CompareVersion(const QString &a, const QString &b)
{
    const QStringList partsA = DigitsAndDots(a).split(u'.');
    const QStringList partsB = DigitsAndDots(b).split(u'.');
    const qsizetype common = std::min(partsA.size(), partsB.size());
    for (qsizetype i = 0; i < common; ++i) {
        int x = 0, y = 0;
        // An empty part, as in "1..2", or one too large for 32 bits counts as 0.
        if (!TryStrToInt(partsA[i], x))
            x = 0;
        if (!TryStrToInt(partsB[i], y))
            y = 0;
        if (x != y)
            return x > y ? 1 : -1;
    }
    if (partsA.size() == partsB.size())
        return 0;
    // The longer version wins even when its extra parts are zero: "1.2.0" is greater than "1.2".
    return partsA.size() > partsB.size() ? 1 : -1;
}

int GetLastRowSafecall(const QString &cellAddress)
{
    qsizetype start = cellAddress.size();
    // Walks back over the final digits: for "$B$12" start goes from 5 to 3, leaving "12". If start
    // does not move, there is no row number.
    while (start > 0 && isAsciiDigit(cellAddress[start - 1]))
        --start;
    int row = 0;
    if (start == cellAddress.size() || !TryStrToInt(cellAddress.mid(start), row))
        return 0;
    return row;
}
