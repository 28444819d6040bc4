#pragma once
// An exact decimal number with nine places after the point: the precision of the money, quantity
// and cost columns of the database (DECIMAL(30,9)). Sums and differences are exact; a product or
// a quotient is worked out in full and rounded once, half away from zero, as the server rounds a
// value it stores into such a column. Binary floating point never enters: texts are read digit
// by digit, so a value read from the server and written back is the same to the last digit.
//
// The range is that of a 128-bit integer of units of 10^-9 (about ±1.7 × 10^29), wider than the
// columns; intermediate products are held in 256 bits. A result outside the range raises
// qor::Error.
#include <QString>
#include <QStringView>
#include <QVariant>

#include <compare>

class TQorDecimal
{
public:
    using Raw = __int128;
    static constexpr int Places = 9;
    static constexpr qint64 Unit = 1000000000; // 10^Places

    constexpr TQorDecimal() = default;
    constexpr TQorDecimal(qint64 whole) : m_raw(Raw(whole) * Unit) {}
    constexpr TQorDecimal(int whole) : TQorDecimal(qint64(whole)) {}

    static constexpr TQorDecimal FromRaw(Raw units)
    {
        TQorDecimal d;
        d.m_raw = units;
        return d;
    }
    constexpr Raw RawValue() const { return m_raw; }

    // A number text: optional sign, digits, optional '.' and digits, optional exponent ("1E-5",
    // as the server may write a DOUBLE). More than nine decimals are rounded half away from zero.
    // Surrounding blanks are allowed. Raises qor::Error for anything else.
    static TQorDecimal Parse(QStringView text);
    static bool TryParse(QStringView text, TQorDecimal &out);
    // Null or empty: 0. Texts are parsed, integers taken as they are, doubles through the shortest
    // text that reads back as the same double.
    static TQorDecimal FromVariant(const QVariant &value);
    static TQorDecimal FromDouble(double value);

    // Plain text with '.' and no grouping; trailing zeros after the point dropped ("150", "0.5",
    // "-3.25"). Fit for SQL text and for tests.
    QString ToString() const;
    // For display only.
    double ToDouble() const;

    constexpr bool IsZero() const { return m_raw == 0; }
    constexpr int Sign() const { return m_raw > 0 ? 1 : (m_raw < 0 ? -1 : 0); }

    constexpr TQorDecimal operator-() const { return FromRaw(-m_raw); }
    constexpr TQorDecimal operator+(TQorDecimal b) const { return FromRaw(m_raw + b.m_raw); }
    constexpr TQorDecimal operator-(TQorDecimal b) const { return FromRaw(m_raw - b.m_raw); }
    constexpr TQorDecimal &operator+=(TQorDecimal b)
    {
        m_raw += b.m_raw;
        return *this;
    }
    constexpr TQorDecimal &operator-=(TQorDecimal b)
    {
        m_raw -= b.m_raw;
        return *this;
    }
    constexpr bool operator==(const TQorDecimal &) const = default;
    constexpr std::strong_ordering operator<=>(const TQorDecimal &b) const { return m_raw <=> b.m_raw; }

    // a × b, rounded once.
    static TQorDecimal Mul(TQorDecimal a, TQorDecimal b);
    // a ÷ b, rounded once; raises qor::Error when b is 0.
    static TQorDecimal Div(TQorDecimal a, TQorDecimal b);
    // a × b ÷ c, rounded once.
    static TQorDecimal MulDiv(TQorDecimal a, TQorDecimal b, TQorDecimal c);
    // (a1 × b1 + a2 × b2) ÷ c, rounded once: a weighted average.
    static TQorDecimal SumMulDiv(TQorDecimal a1, TQorDecimal b1, TQorDecimal a2, TQorDecimal b2, TQorDecimal c);

private:
    Raw m_raw = 0;
};

// AValue rounded half away from zero to APlaces decimals (0 to 9; more keeps it whole).
TQorDecimal RoundDecimal(TQorDecimal AValue, int APlaces);

inline TQorDecimal Min(TQorDecimal a, TQorDecimal b) { return b < a ? b : a; }
inline TQorDecimal Max(TQorDecimal a, TQorDecimal b) { return a < b ? b : a; }
