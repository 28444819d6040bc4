/*
 * Multiplies, divides, rounds, reads and writes decimals held as whole numbers of 10^-9 units.
 * Products and quotients stay in 128 bits while the intermediate values fit; otherwise they pass
 * through widen(), a 256-bit division and narrow(), and roundDiv() rounds on both routes. Reading
 * tries parsePlain() first, then the general reader in TryParse(); Parse() builds on it, as do
 * FromDouble() and, for doubles and texts, FromVariant(). Writing fills a buffer from its end in
 * formatDecimal(), shared by ToString() and AppendDecimalText().
 */
#include "util/QorDecimal.h"
#include "util/QorDecimalData.h"

#include "platform/core/QorError.h"

#include <boost/multiprecision/cpp_int.hpp>

#include <charconv>
#include <cmath>
#include <limits>

namespace {

using Raw = TQorDecimal::Raw;
using Wide = boost::multiprecision::int256_t;

constexpr Raw RawMax = std::numeric_limits<Raw>::max();

[[noreturn]] void outOfRange()
{
    throw qor::Error(QStringLiteral("Giá trị vượt quá phạm vi số thập phân cho phép."));
}

// n ÷ d rounded half away from zero; d is never 0.
template <typename Int>
Int roundDiv(const Int &n, const Int &d)
{
    Int q = n / d;
    Int r = n % d;
    if (r < 0)
        r = -r;
    const Int ad = d < 0 ? Int(-d) : d;
    // This is 2r ≥ |d| written without the doubling, which could overflow. The sign comes from the
    // operands because q may be 0: −1 ÷ 2 gives q = 0 and r = 1, and 1 ≥ 2 − 1 makes it −1.
    if (r >= ad - r)
        q += ((n < 0) != (d < 0)) ? Int(-1) : Int(1);
    return q;
}

Wide widen(Raw v)
{
    const bool negative = v < 0;
    // The magnitude of the smallest value does not fit in a signed 128-bit integer.
    const unsigned __int128 m = negative ? (unsigned __int128)(-(v + 1)) + 1 : (unsigned __int128)v;
    Wide w = Wide(quint64(m >> 64));
    w <<= 64;
    w += Wide(quint64(m));
    return negative ? Wide(-w) : w;
}

Raw narrow(const Wide &w)
{
    // The accepted range is symmetric: the smallest Raw, one below −RawMax, is refused, so a
    // result from here can be negated without overflow.
    if (w > widen(RawMax) || w < -widen(RawMax))
        outOfRange();
    const bool negative = w < 0;
    const Wide m = negative ? Wide(-w) : w;
    const quint64 hi = static_cast<quint64>(m >> 64);
    const quint64 lo = static_cast<quint64>(m & Wide(std::numeric_limits<quint64>::max()));
    const Raw r = Raw((unsigned __int128)hi << 64 | lo);
    return negative ? -r : r;
}

// round(x × y ÷ d), in 128 bits when the product fits, else in 256.
Raw mulDiv(Raw x, Raw y, Raw d)
{
    if (d == 0)
        throw qor::Error(QStringLiteral("Phép chia cho 0."));
    Raw p;
    // The builtin answers true on overflow, and p is used only when it answers false. 1.5 × 2
    // stays here: 1500000000 × 2000000000 ÷ 10^9 = 3000000000 units.
    if (!__builtin_mul_overflow(x, y, &p))
        return roundDiv<Raw>(p, d);
    return narrow(roundDiv<Wide>(widen(x) * widen(y), widen(d)));
}

} // namespace

TQorDecimal TQorDecimal::Mul(TQorDecimal a, TQorDecimal b) { return FromRaw(mulDiv(a.m_raw, b.m_raw, Unit)); }

// The dividend is scaled up by Unit before dividing, so the quotient keeps nine places: 1 ÷ 3 is
// 10^18 ÷ (3 × 10^9) = 333333333 units.
TQorDecimal TQorDecimal::Div(TQorDecimal a, TQorDecimal b) { return FromRaw(mulDiv(a.m_raw, Unit, b.m_raw)); }

TQorDecimal TQorDecimal::MulDiv(TQorDecimal a, TQorDecimal b, TQorDecimal c)
{
    // (a × 10^9)(b × 10^9) ÷ (c × 10^9) = (a b ÷ c) × 10^9: the units come out right by themselves.
    return FromRaw(mulDiv(a.m_raw, b.m_raw, c.m_raw));
}

TQorDecimal TQorDecimal::SumMulDiv(TQorDecimal a1, TQorDecimal b1, TQorDecimal a2, TQorDecimal b2, TQorDecimal c)
{
    if (c.m_raw == 0)
        throw qor::Error(QStringLiteral("Phép chia cho 0."));
    Raw p1, p2, s;
    // s is read only when all three steps fit; one overflow sends both products to the 256-bit
    // route.
    if (!__builtin_mul_overflow(a1.m_raw, b1.m_raw, &p1) && !__builtin_mul_overflow(a2.m_raw, b2.m_raw, &p2)
        && !__builtin_add_overflow(p1, p2, &s))
        return FromRaw(roundDiv<Raw>(s, c.m_raw));
    const Wide n = widen(a1.m_raw) * widen(b1.m_raw) + widen(a2.m_raw) * widen(b2.m_raw);
    return FromRaw(narrow(roundDiv<Wide>(n, widen(c.m_raw))));
}

namespace {

// The common text of a DECIMAL column ("-123.450000000"): at most 18 digits before the point and
// 9 after, no exponent, read in 64 bits. False for anything else, which the general reader takes.
bool parsePlain(QStringView text, TQorDecimal &out)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    bool negative = false;
    if (i < n && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    quint64 whole = 0, fraction = 0;
    int wholeDigits = 0, fractionDigits = 0;
    for (; i < n && text[i] >= u'0' && text[i] <= u'9'; ++i, ++wholeDigits)
        whole = whole * 10 + (text[i].unicode() - u'0');
    if (i < n && text[i] == u'.') {
        for (++i; i < n && text[i] >= u'0' && text[i] <= u'9'; ++i, ++fractionDigits)
            fraction = fraction * 10 + (text[i].unicode() - u'0');
    }
    // The 64-bit totals may have wrapped on longer input, so the digit counts are checked before
    // either total is used. A lone sign or point has no digits and is refused; "5." and ".5" pass.
    if (i != n || wholeDigits > 18 || fractionDigits > TQorDecimal::Places || wholeDigits + fractionDigits == 0)
        return false;
    // Pads the fraction to nine digits: in "-123.45" the 45 becomes 450000000, and raw is
    // 123450000000 before the sign.
    for (int k = fractionDigits; k < TQorDecimal::Places; ++k)
        fraction *= 10;
    const Raw raw = Raw(whole) * TQorDecimal::Unit + Raw(fraction);
    out = TQorDecimal::FromRaw(negative ? -raw : raw);
    return true;
}

} // namespace

// out is written only on success, here and in parsePlain(), so the caller's value survives a
// failed read.
bool TQorDecimal::TryParse(QStringView text, TQorDecimal &out)
{
    text = text.trimmed();
    if (parsePlain(text, out))
        return true;
    qsizetype i = 0;
    const qsizetype n = text.size();
    bool negative = false;
    if (i < n && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    Wide digits = 0;   // every digit read, as an integer
    int fraction = 0;  // how many of them follow the point
    int count = 0;
    bool point = false;
    bool anyDigit = false;
    for (; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c >= u'0' && c <= u'9') {
            anyDigit = true;
            // At most 60 digits are kept, counted from the first non-zero one; 256 bits hold them.
            // Further digits after the point are dropped, while a further digit before it fails
            // the read.
            if (count < 60) {
                digits = digits * 10 + (c - u'0');
                if (point)
                    ++fraction;
            } else if (!point) {
                return false; // far outside the range
            }
            if (digits != 0)
                ++count;
        } else if (c == u'.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!anyDigit)
        return false;
    int exponent = 0;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        QByteArray e;
        for (; i < n; ++i)
            e.append(char(text[i].unicode()));
        // std::from_chars takes a minus but no plus, so a leading plus is stepped over. An "E"
        // with nothing after it fails here.
        const auto r = std::from_chars(e.constData() + (e.startsWith('+') ? 1 : 0), e.constData() + e.size(), exponent);
        if (r.ec != std::errc() || r.ptr != e.constData() + e.size() || exponent > 60 || exponent < -80)
            return false;
    }
    if (i != n)
        return false;
    // value = digits × 10^(exponent − fraction); in units of 10^-9: digits × 10^(exponent − fraction + 9).
    const int shift = exponent - fraction + Places;
    // "1E-5" has digits 1 and shift −5 − 0 + 9 = 4, giving 10000 units. "0.1234567895" has shift 0
    // − 10 + 9 = −1, so 1234567895 is divided by 10 and rounded to 123456790.
    Wide units = digits;
    if (shift >= 0) {
        for (int k = 0; k < shift; ++k)
            units *= 10;
    } else {
        Wide divisor = 1;
        for (int k = 0; k < -shift; ++k)
            divisor *= 10;
        units = roundDiv<Wide>(units, divisor);
    }
    // Checked before narrow(), which would throw where this method answers false.
    if (units > widen(RawMax))
        return false;
    out = FromRaw(narrow(negative ? Wide(-units) : units));
    return true;
}

TQorDecimal TQorDecimal::Parse(QStringView text)
{
    TQorDecimal d;
    if (!TryParse(text, d))
        throw qor::Error(QStringLiteral("\"%1\" không phải là số.").arg(text.toString()));
    return d;
}

TQorDecimal TQorDecimal::FromDouble(double value)
{
    if (!std::isfinite(value))
        throw qor::Error(QStringLiteral("Giá trị không phải là số hữu hạn."));
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    return Parse(QString::fromLatin1(buf, r.ptr - buf));
}

TQorDecimal TQorDecimal::FromVariant(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return TQorDecimal();
    switch (value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Bool:
        return TQorDecimal(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return FromDouble(value.toDouble());
    default:
        break;
    }
    const QString s = value.toString();
    return s.trimmed().isEmpty() ? TQorDecimal() : Parse(s);
}

namespace {

// Writes the text of a decimal of units of 10^-9 at the end of the buffer; answers where it starts.
int formatDecimal(TQorDecimal::Raw raw, char (&buf)[64])
{
    const bool negative = raw < 0;
    const unsigned __int128 m = negative ? (unsigned __int128)(-(raw + 1)) + 1 : (unsigned __int128)raw;
    unsigned __int128 whole = m / TQorDecimal::Unit;
    quint64 fraction = quint64(m % TQorDecimal::Unit);
    // Filled from the right: fraction, whole part, then sign. The longest text has 30 + 1 + 9 + 1
    // = 41 characters, so 64 are enough.
    int pos = sizeof buf;
    // Without this test the loop that strips zeros would never end on 0. For 0.05 it turns
    // 50000000 into 5 and places into 2, and the next loop writes "05".
    if (fraction != 0) {
        int places = TQorDecimal::Places;
        while (fraction % 10 == 0) {
            fraction /= 10;
            --places;
        }
        for (; places > 0; --places, fraction /= 10)
            buf[--pos] = char('0' + fraction % 10);
        buf[--pos] = '.';
    }
    // The whole part in 64-bit steps of 18 digits.
    do {
        quint64 chunk = quint64(whole % 1000000000000000000ULL);
        whole /= 1000000000000000000ULL;
        int digits = 0;
        // A chunk with more digits to its left is padded to 18, so 10^18 comes out as 1 and
        // eighteen zeros.
        do {
            buf[--pos] = char('0' + chunk % 10);
            chunk /= 10;
            ++digits;
        } while (chunk != 0 || (whole != 0 && digits < 18));
    } while (whole != 0);
    if (negative)
        buf[--pos] = '-';
    return pos;
}

} // namespace

QString TQorDecimal::ToString() const
{
    char buf[64];
    const int pos = formatDecimal(m_raw, buf);
    return QString::fromLatin1(buf + pos, int(sizeof buf) - pos);
}

void AppendDecimalText(QByteArray &AOut, TQorDecimal AValue)
{
    char buf[64];
    const int pos = formatDecimal(AValue.RawValue(), buf);
    AOut.append(buf + pos, qsizetype(sizeof buf) - pos);
}

double TQorDecimal::ToDouble() const
{
    // Going through the text rounds to a double once; converting the units and then dividing by
    // 10^9 could round twice.
    const QByteArray s = ToString().toLatin1();
    double d = 0;
    std::from_chars(s.constData(), s.constData() + s.size(), d);
    return d;
}

TQorDecimal RoundDecimal(TQorDecimal AValue, int APlaces)
{
    if (APlaces >= TQorDecimal::Places)
        return AValue;
    TQorDecimal::Raw step = 1;
    for (int i = APlaces < 0 ? 0 : APlaces; i < TQorDecimal::Places; ++i)
        step *= 10;
    const TQorDecimal::Raw raw = AValue.RawValue();
    // Division truncates toward zero, so half a step with the value's sign is added first. To two
    // places step is 10^7: 1005000000 + 5000000 = 1010000000, cut to 101 steps, which is 1.01.
    const TQorDecimal::Raw half = raw < 0 ? -step / 2 : step / 2;
    return TQorDecimal::FromRaw((raw + half) / step * step);
}
