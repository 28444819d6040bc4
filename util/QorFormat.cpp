#include "util/QorFormat.h"

#include "platform/ado/SheetDatabase.h"
#include "platform/core/QorError.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace {

// ---------------------------------------------------------------------------------------------
// Floating-point values as decimal digits

constexpr int kSignificantDigits = 18;   // what every float directive starts from
constexpr int kNoDecimalLimit = 9999;    // round by significant digits only
constexpr int kMaxDecimals = 18;

// value = (negative ? -1 : 1) * 0.digits * 10^exponent; digits has no trailing zeros and is empty
// for zero (then negative is false and exponent 0). The digits live in the value itself: numbers
// are formatted by the thousand on every report page, without a heap allocation each.
struct DecimalDigits
{
    bool negative = false;
    int exponent = 0;
    int count = 0;
    std::array<char, kSignificantDigits> digits{};

    bool empty() const { return count == 0; }
    char at(qint64 index) const { return index >= 0 && index < count ? digits[size_t(index)] : '0'; }
    QString text() const { return QString::fromLatin1(digits.data(), count); }
};

void dropTrailingZeros(DecimalDigits &d)
{
    while (d.count > 0 && d.digits[size_t(d.count - 1)] == '0')
        --d.count;
    if (d.count == 0) {
        d.negative = false;
        d.exponent = 0;
    }
}

// The value taken to 18 significant digits (correctly rounded), then rounded half away from zero
// to at most `precision` significant digits and at most `decimals` digits after the point.
DecimalDigits toDecimalDigits(double value, int precision, int decimals)
{
    DecimalDigits d;
    if (value == 0)
        return d;
    d.negative = std::signbit(value);
    // A whole number below 10^15 (amounts in dong, quantities) has its digits exactly, at no more
    // than 18 significant digits: no rounding to make.
    if (const double magnitude = std::fabs(value); magnitude < 1e15 && std::trunc(magnitude) == magnitude) {
        std::array<char, 20> whole{};
        const auto end = std::to_chars(whole.data(), whole.data() + whole.size(), qint64(magnitude)).ptr;
        d.count = int(end - whole.data());
        d.exponent = d.count;
        std::copy(whole.data(), end, d.digits.data());
        const qint64 keep = std::min<qint64>(precision, qint64(d.exponent) + decimals);
        if (keep >= d.count) {
            dropTrailingZeros(d);
            return d;
        }
        d.count = 0;   // fewer digits wanted: rounded below as any other value
    }
    std::array<char, 64> buf{};
    const auto written = std::to_chars(buf.data(), buf.data() + buf.size(), std::fabs(value),
                                       std::chars_format::scientific, kSignificantDigits - 1);
    // d.ddddddddddddddddde±xx
    const char *e = std::find(buf.data(), written.ptr, 'e');
    d.digits[0] = buf[0];
    d.count = 1;
    for (const char *p = buf.data() + 2; p < e; ++p)
        d.digits[size_t(d.count++)] = *p;
    int exponent = 0;
    std::from_chars(e + (e[1] == '+' ? 2 : 1), written.ptr, exponent);
    d.exponent = exponent + 1;

    const qint64 keep = std::min<qint64>(precision, qint64(d.exponent) + decimals);
    if (keep < 0) {
        d.count = 0;
    } else if (keep < d.count) {
        const bool up = d.digits[size_t(keep)] >= '5';
        d.count = int(keep);
        if (up) {
            while (d.count > 0 && d.digits[size_t(d.count - 1)] == '9')
                --d.count;
            if (d.count == 0) {
                d.digits[0] = '1';
                d.count = 1;
                ++d.exponent;
            } else {
                ++d.digits[size_t(d.count - 1)];
            }
        }
    }
    dropTrailingZeros(d);
    return d;
}

// The same for a number given by its exact decimal text ("-1234.5", digits and one point): no
// double between, so a sum of money keeps every one of its 18 significant digits.
DecimalDigits toDecimalDigits(QStringView text, int precision, int decimals)
{
    DecimalDigits d;
    const bool negative = text.startsWith(u'-');
    if (negative || text.startsWith(u'+'))
        text = text.mid(1);
    const qsizetype point = text.indexOf(u'.');
    const QStringView whole = point < 0 ? text : text.left(point);
    const QStringView fraction = point < 0 ? QStringView() : text.mid(point + 1);
    // All the digits without leading zeros; exponent: where the point stands among them.
    std::string digits;
    int exponent = int(whole.size());
    for (QChar c : whole) {
        if (digits.empty() && c == u'0')
            --exponent;
        else
            digits += char(c.unicode());
    }
    for (QChar c : fraction) {
        if (digits.empty() && c == u'0')
            --exponent;
        else
            digits += char(c.unicode());
    }
    if (digits.empty())
        return d;
    const qint64 keep = std::min<qint64>(std::min(precision, kSignificantDigits), qint64(exponent) + decimals);
    if (keep < 0)
        return d;
    if (qint64(digits.size()) > keep) {
        const bool up = digits[size_t(keep)] >= '5';
        digits.resize(size_t(keep));
        if (up) {
            while (!digits.empty() && digits.back() == '9')
                digits.pop_back();
            if (digits.empty()) {
                digits = "1";
                ++exponent;
            } else {
                ++digits.back();
            }
        }
    }
    d.negative = negative;
    d.exponent = exponent;
    d.count = int(digits.size());
    std::copy(digits.begin(), digits.end(), d.digits.begin());
    dropTrailingZeros(d);
    return d;
}

std::optional<QString> specialValueText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    return std::nullopt;
}

QString signText(const DecimalDigits &d)
{
    return d.negative ? QStringLiteral("-") : QString();
}

// The integer part and `decimals` decimals, the sign first when withSign and the value is
// negative; a null thousands separator groups nothing. Written in place into a text of its final
// length.
QString fixedText(const DecimalDigits &d, int decimals, QChar thousands, QChar decimal, bool withSign = false)
{
    const bool sign = withSign && d.negative;
    const int wholeDigits = d.exponent <= 0 ? 1 : d.exponent;
    const int separators = thousands.isNull() ? 0 : (wholeDigits - 1) / 3;
    QString out(qsizetype(sign) + wholeDigits + separators + (decimals > 0 ? 1 + decimals : 0), Qt::Uninitialized);
    QChar *p = out.data();
    if (sign)
        *p++ = u'-';
    if (d.exponent <= 0) {
        *p++ = u'0';
    } else {
        for (int k = 0; k < d.exponent; ++k) {
            if (!thousands.isNull() && k > 0 && (d.exponent - k) % 3 == 0)
                *p++ = thousands;
            *p++ = QLatin1Char(d.at(k));
        }
    }
    if (decimals > 0) {
        *p++ = decimal;
        for (int j = 0; j < decimals; ++j)
            *p++ = QLatin1Char(d.at(qint64(d.exponent) + j));
    }
    return out;
}

QString exponentPart(int exponent, int minDigits, bool alwaysSign)
{
    QString out = QStringLiteral("E");
    if (exponent < 0)
        out += u'-';
    else if (alwaysSign)
        out += u'+';
    return out + QString::number(std::abs(exponent)).rightJustified(minDigits, u'0');
}

// d.ddddE+ddd with exactly `precision` digits.
QString scientificText(const DecimalDigits &d, int precision, int minExponentDigits, QChar decimal)
{
    QString out = signText(d) + QLatin1Char(d.at(0));
    if (precision > 1) {
        out += decimal;
        for (int k = 1; k < precision; ++k)
            out += QLatin1Char(d.at(k));
    }
    const int exponent = d.empty() ? 0 : d.exponent - 1;
    return out + exponentPart(exponent, minExponentDigits, true);
}

// The shortest of fixed and scientific: fixed while the value has at most `precision` integer
// digits and is not below 0.0001.
QString generalText(const DecimalDigits &d, int precision, int minExponentDigits, QChar decimal)
{
    if (d.empty())
        return QStringLiteral("0");
    const QString digits = d.text();
    if (d.exponent > precision || d.exponent < -3) {
        QString out = signText(d) + digits.left(1);
        if (digits.size() > 1)
            out += decimal + digits.mid(1);
        return out + exponentPart(d.exponent - 1, minExponentDigits, false);
    }
    if (d.exponent <= 0)
        return signText(d) + QStringLiteral("0") + decimal + QString(-d.exponent, u'0') + digits;
    QString out = signText(d) + digits.left(d.exponent).leftJustified(d.exponent, u'0');
    if (digits.size() > d.exponent)
        out += decimal + digits.mid(d.exponent);
    return out;
}

// Money: the grouped amount placed in the currency pattern, '$' standing for the currency
// string and '1' for the amount.
QString currencyText(const DecimalDigits &d, int decimals, const TQorFormatSettings &fs)
{
    static const char *const positive[] = {"$1", "1$", "$ 1", "1 $"};
    static const char *const negative[] = {"($1)", "-$1",  "$-1",  "$1-",  "(1$)",  "-1$",
                                           "1-$",  "1$-",  "-1 $", "-$ 1", "1 $-",  "$ 1-",
                                           "$ -1", "1- $", "($ 1)", "(1 $)"};
    const auto pick = [](const auto &table, int index) {
        return table[index >= 0 && index < int(std::size(table)) ? index : 0];
    };
    const char *pattern = d.negative ? pick(negative, fs.NegCurrFormat) : pick(positive, fs.CurrencyFormat);
    const QString amount = fixedText(d, decimals, fs.ThousandSeparator, fs.DecimalSeparator);
    QString out;
    out.reserve(amount.size() + fs.CurrencyString.size() + 4);
    for (const char *p = pattern; *p; ++p) {
        if (*p == '$')
            out += fs.CurrencyString;
        else if (*p == '1')
            out += amount;
        else
            out += QLatin1Char(*p);
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Arguments

struct IntegerArgument
{
    bool negative = false;
    quint64 magnitude = 0;
    quint64 bits = 0;   // the value read as unsigned, at its own width (32 or 64 bits)
};

std::optional<IntegerArgument> integerArgument(const QVariant &v)
{
    IntegerArgument a;
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::SChar: {
        const qint32 x = v.toInt();
        a.negative = x < 0;
        a.magnitude = x < 0 ? quint64(-qint64(x)) : quint64(x);
        a.bits = quint32(x);
        return a;
    }
    case QMetaType::Long:
    case QMetaType::LongLong: {
        const qint64 x = v.toLongLong();
        a.negative = x < 0;
        a.magnitude = x < 0 ? quint64(0) - quint64(x) : quint64(x);
        a.bits = quint64(x);
        return a;
    }
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        a.magnitude = a.bits = v.toULongLong();
        return a;
    default:
        return std::nullopt;
    }
}

std::optional<double> floatArgument(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return v.toDouble();
    default:
        return std::nullopt;
    }
}

std::optional<QString> textArgument(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::QString:
        return v.toString();
    case QMetaType::QChar:
        return QString(v.toChar());
    case QMetaType::Char:
        return QString(QLatin1Char(v.value<char>()));
    default:
        return std::nullopt;
    }
}

std::optional<quintptr> pointerArgument(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::VoidStar:
        return quintptr(v.value<void *>());
    case QMetaType::Nullptr:
        return quintptr(0);
    default:
        return std::nullopt;
    }
}

QString zeroPadded(QString digits, qint64 minDigits)
{
    return minDigits > digits.size() ? digits.rightJustified(qsizetype(minDigits), u'0') : digits;
}

// ---------------------------------------------------------------------------------------------
// The pattern

constexpr qint64 kNone = -1;
constexpr qint64 kMaxNumber = 1000000;   // widths and precisions beyond this are pattern faults

// One directive as written: its type letter (upper case), least width, alignment and precision.
struct Directive
{
    char16_t type = 0;
    qint64 width = 0;   // a negative width pads nothing
    bool left = false;
    qint64 precision = kNone;
    bool indexed = false;   // "n:" chose its argument
};

QString padded(QString text, qint64 width, bool left)
{
    if (width <= text.size())
        return text;
    const QString padding(qsizetype(width - text.size()), u' ');
    return left ? text + padding : padding + text;
}

bool isFloatType(char16_t type)
{
    return type == u'E' || type == u'F' || type == u'G' || type == u'N' || type == u'M';
}

// The fixed directives (F, N, M) of digits that digitsAt gives for a number of decimals.
template <class DigitsAt>
QString fixedFloatText(char16_t type, qint64 precision, const TQorFormatSettings &fs, DigitsAt digitsAt)
{
    const qint64 fallback = type == u'M' ? fs.CurrencyDecimals : 2;
    const int decimals = int(std::clamp<qint64>(precision == kNone ? fallback : precision, 0, kMaxDecimals));
    const DecimalDigits d = digitsAt(decimals);
    switch (type) {
    case u'F':
        return fixedText(d, decimals, QChar(), fs.DecimalSeparator, true);
    case u'N':
        return fixedText(d, decimals, fs.ThousandSeparator, fs.DecimalSeparator, true);
    default:
        return currencyText(d, decimals, fs);
    }
}

QString floatText(char16_t type, qint64 precision, double value, const TQorFormatSettings &fs)
{
    if (const auto special = specialValueText(value))
        return *special;
    const QChar decimal = fs.DecimalSeparator;
    if (type == u'E' || type == u'G') {
        const int digits = precision == kNone ? 15 : int(std::clamp<qint64>(precision, 1, kSignificantDigits));
        const DecimalDigits d = toDecimalDigits(value, digits, kNoDecimalLimit);
        return type == u'E' ? scientificText(d, digits, 3, decimal) : generalText(d, digits, 3, decimal);
    }
    return fixedFloatText(type, precision, fs, [value](int decimals) { return toDecimalDigits(value, kSignificantDigits, decimals); });
}

class Formatter
{
public:
    Formatter(const QString &pattern, const QVariantList &args, const TQorFormatSettings &settings)
        : m_pattern(pattern), m_args(args), m_fs(settings)
    {
    }

    QString run()
    {
        QString out;
        walk(out, [this](QString &text) {
            text += directive();
            return true;
        });
        return out;
    }

    // The pattern as the text before its one floating-point directive, the directive and the
    // text after it; false for any other pattern (none or several directives, an argument chosen
    // by index or "*", another type, a malformed directive).
    bool splitAtFloat(QString &before, Directive &spec, QString &after)
    {
        QString literal;
        bool found = false;
        const bool whole = walk(literal, [&](QString &text) {
            if (peek() == u'%') {
                ++m_pos;
                text += u'%';
                return true;
            }
            if (found)
                return false;
            try {
                spec = readDirective();   // "*" finds no argument here and throws
            } catch (const qor::Error &) {
                return false;
            }
            if (spec.indexed || !isFloatType(spec.type))
                return false;
            found = true;
            before = std::exchange(text, QString());
            return true;
        });
        after = literal;
        return whole && found;
    }

private:
    // Walks the pattern: its plain text goes to out, and at each '%' onDirective reads the
    // directive after it and writes what it gives; the walk stops when onDirective answers false.
    template <class OnDirective>
    bool walk(QString &out, OnDirective &&onDirective)
    {
        qsizetype literalStart = 0;
        while (m_pos < m_pattern.size()) {
            if (m_pattern[m_pos] != u'%') {
                ++m_pos;
                continue;
            }
            out += QStringView(m_pattern).mid(literalStart, m_pos - literalStart);
            ++m_pos;
            if (!onDirective(out))
                return false;
            literalStart = m_pos;
        }
        out += QStringView(m_pattern).mid(literalStart);
        return true;
    }

    [[noreturn]] void invalid() const
    {
        throw qor::Error(QStringLiteral("Format '") + m_pattern
                         + QStringLiteral("' invalid or incompatible with argument"));
    }

    [[noreturn]] void missing() const
    {
        throw qor::Error(QStringLiteral("No argument for format '") + m_pattern + QStringLiteral("'"));
    }

    QChar peek() const { return m_pos < m_pattern.size() ? m_pattern[m_pos] : QChar(); }

    const QVariant &takeArgument()
    {
        if (m_next < 0 || m_next >= m_args.size())
            missing();
        return m_args[m_next++];
    }

    // Digits, or "*" for a number taken from the next argument (which must be an integer, and
    // may be negative). False, with `value` untouched, when neither is there.
    bool readNumber(qint64 &value)
    {
        if (peek() == u'*') {
            ++m_pos;
            const auto a = integerArgument(takeArgument());
            if (!a)
                invalid();
            const qint64 size = qint64(std::min<quint64>(a->magnitude, kMaxNumber));
            value = a->negative ? -size : size;
            return true;
        }
        if (!(peek() >= u'0' && peek() <= u'9'))
            return false;
        value = 0;
        while (peek() >= u'0' && peek() <= u'9') {
            value = value * 10 + (peek().unicode() - u'0');
            if (value > kMaxNumber)
                invalid();
            ++m_pos;
        }
        return true;
    }

    QString directive()
    {
        if (peek() == u'%') {
            ++m_pos;
            return QStringLiteral("%");
        }
        const Directive spec = readDirective();
        return padded(convert(spec.type, spec.precision), spec.width, spec.left);
    }

    // What a directive asks for, read up to and with its type letter.
    Directive readDirective()
    {
        Directive spec;
        // A leading number is the index when ":" follows it, else the width.
        bool haveWidth = readNumber(spec.width);
        if (peek() == u':') {
            ++m_pos;
            m_next = haveWidth ? spec.width : 0;
            if (m_next < 0)
                missing();
            spec.indexed = true;
            spec.width = 0;
            haveWidth = false;
        }
        if (peek() == u'-') {
            spec.left = true;
            ++m_pos;
        }
        if (!haveWidth)
            readNumber(spec.width);
        if (peek() == u'.') {
            ++m_pos;
            qint64 p = 0;   // "." alone is 0
            spec.precision = readNumber(p) && p < 0 ? kNone : p;   // a negative "*" is the default
        }
        if (m_pos >= m_pattern.size())
            invalid();
        spec.type = m_pattern[m_pos].toUpper().unicode();
        ++m_pos;
        return spec;
    }

    QString convert(char16_t type, qint64 precision)
    {
        switch (type) {
        case u'D': {
            const IntegerArgument a = integer();
            return (a.negative ? QStringLiteral("-") : QString())
                + zeroPadded(QString::number(a.magnitude), precision);
        }
        case u'U':
            return zeroPadded(QString::number(integer().bits), precision);
        case u'X':
            return zeroPadded(QString::number(integer().bits, 16).toUpper(), precision);
        case u'P': {
            const auto p = pointerArgument(takeArgument());
            if (!p)
                invalid();
            return QString::number(*p, 16).toUpper().rightJustified(int(sizeof(void *) * 2), u'0');
        }
        case u'S': {
            const auto s = textArgument(takeArgument());
            if (!s)
                invalid();
            return precision != kNone ? s->left(qsizetype(precision)) : *s;
        }
        case u'E':
        case u'F':
        case u'G':
        case u'N':
        case u'M':
            return floatText(type, precision, floating(), m_fs);
        default:
            invalid();
        }
    }

    IntegerArgument integer()
    {
        const auto a = integerArgument(takeArgument());
        if (!a)
            invalid();
        return *a;
    }

    double floating()
    {
        const auto f = floatArgument(takeArgument());
        if (!f)
            invalid();
        return *f;
    }

    const QString &m_pattern;
    const QVariantList &m_args;
    const TQorFormatSettings &m_fs;
    qsizetype m_pos = 0;
    qint64 m_next = 0;
};

} // namespace

TQorFormatSettings &FormatSettings()
{
    static TQorFormatSettings settings;
    return settings;
}

namespace {
const TQorFormatSettings *typingOverride = nullptr;
}

const TQorFormatSettings &TypingFormatSettings()
{
    return typingOverride ? *typingOverride : FormatSettings();
}

void SetTypingFormatSettings(const TQorFormatSettings *ASettings)
{
    typingOverride = ASettings;
}

QString TypedNumberText(QString AText)
{
    const TQorFormatSettings &settings = TypingFormatSettings();
    AText.remove(u' ');
    AText.remove(QChar(0xA0));
    if (!settings.ThousandSeparator.isNull() && settings.ThousandSeparator != settings.DecimalSeparator)
        AText.remove(settings.ThousandSeparator);
    AText.replace(settings.DecimalSeparator, u'.');
    return AText.trimmed();
}

QString TypedNumber(double AValue, int ADecimals)
{
    QString text = QString::number(AValue, 'f', ADecimals);
    text.replace(u'.', TypingFormatSettings().DecimalSeparator);
    return text;
}

QString TypedNumberOf(QString APlainText)
{
    return APlainText.replace(u'.', TypingFormatSettings().DecimalSeparator);
}

std::optional<QString> StrictTypedNumberText(const QString &AText)
{
    const TQorFormatSettings &settings = TypingFormatSettings();
    QString text = AText;
    text.remove(u' ');
    text.remove(QChar(0xA0));
    const QChar decimal = settings.DecimalSeparator;
    const QChar thousands = settings.ThousandSeparator.isNull() || settings.ThousandSeparator == decimal
                                ? QChar() : settings.ThousandSeparator;
    qsizetype at = 0;
    QString plain;
    if (at < text.size() && (text[at] == u'-' || text[at] == u'+')) {
        if (text[at] == u'-')
            plain += u'-';
        ++at;
    }
    // The whole part: digits, grouped by three after the first group when marks are used.
    int digits = 0;
    int groupDigits = 0;
    bool grouped = false;
    for (; at < text.size() && text[at] != decimal; ++at) {
        const QChar c = text[at];
        if (c.isDigit() && c.unicode() < 128) {
            plain += c;
            ++digits;
            ++groupDigits;
        } else if (!thousands.isNull() && c == thousands) {
            if (groupDigits == 0 || (grouped && groupDigits != 3) || (!grouped && groupDigits > 3))
                return std::nullopt;
            grouped = true;
            groupDigits = 0;
        } else {
            return std::nullopt;
        }
    }
    if (grouped && groupDigits != 3)
        return std::nullopt;
    int decimals = 0;
    if (at < text.size()) {
        plain += u'.';
        for (++at; at < text.size(); ++at) {
            const QChar c = text[at];
            if (!c.isDigit() || c.unicode() >= 128)
                return std::nullopt;
            plain += c;
            ++decimals;
        }
    }
    if (digits + decimals == 0)
        return std::nullopt;
    return plain;
}

std::optional<TQorDecimal> StrictTypedDecimal(const QString &AText)
{
    const std::optional<QString> plain = StrictTypedNumberText(AText);
    TQorDecimal value;
    if (!plain || !TQorDecimal::TryParse(*plain, value))
        return std::nullopt;
    return value;
}

QString RefusedNumberText(const QString &AText)
{
    const TQorFormatSettings &settings = TypingFormatSettings();
    return QStringLiteral("\"%1\" không phải là số. Số được viết với dấu \"%2\" ngăn phần thập phân%3.")
        .arg(AText, QString(settings.DecimalSeparator),
             settings.ThousandSeparator.isNull() ? QString()
                                                 : QStringLiteral(" và dấu \"%1\" ngăn hàng nghìn").arg(settings.ThousandSeparator));
}

QString Format(const QString &pattern, const QVariantList &args)
{
    return Format(pattern, args, FormatSettings());
}

QString Format(const QString &pattern, const QVariantList &args, const TQorFormatSettings &settings)
{
    return Formatter(pattern, args, settings).run();
}

TQorFloatFormat::TQorFloatFormat(const QString &pattern) : m_pattern(pattern)
{
    const QVariantList none;
    Directive spec;
    m_split = Formatter(m_pattern, none, FormatSettings()).splitAtFloat(m_before, spec, m_after);
    m_type = spec.type;
    m_width = spec.width;
    m_left = spec.left;
    m_precision = spec.precision;
}

QString TQorFloatFormat::Apply(double value, const TQorFormatSettings &settings) const
{
    if (!m_split)
        return Format(m_pattern, {value}, settings);
    return Framed(floatText(m_type, m_precision, value, settings));
}

QString TQorFloatFormat::ApplyExact(QStringView decimalText, double value) const
{
    if (!m_split || m_type == u'E' || m_type == u'G')
        return Apply(value);
    const TQorFormatSettings &fs = FormatSettings();
    return Framed(fixedFloatText(m_type, m_precision, fs, [decimalText](int decimals) {
        return toDecimalDigits(decimalText, kSignificantDigits, decimals);
    }));
}

QString TQorFloatFormat::Framed(const QString &number) const
{
    QString text = padded(number, m_width, m_left);
    if (m_before.isEmpty() && m_after.isEmpty())
        return text;
    return m_before + text + m_after;
}

QString FormatSql(const QString &pattern, const QVariantList &args)
{
    static const TQorFormatSettings invariant;
    return Format(pattern, args, invariant);
}

QString FloatToStr(double value)
{
    if (const auto special = specialValueText(value))
        return *special;
    return generalText(toDecimalDigits(value, 15, kNoDecimalLimit), 15, 0, FormatSettings().DecimalSeparator);
}

// The largest exact decimal the server reads from a literal: 65 digits, 30 after the point.
constexpr int kSqlDecimalDigits = 65;
constexpr int kSqlDecimalScale = 30;

QString SqlFloat(double value)
{
    if (!std::isfinite(value))
        throw qor::Error(QStringLiteral("Giá trị số không hợp lệ (không phải số hữu hạn), không thể ghi vào câu lệnh SQL."));
    if (value == 0)
        return QStringLiteral("0");
    // The shortest digits that read back as the same double, as "d.ddde±x".
    std::array<char, 64> buf{};
    const auto end = std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::scientific).ptr;
    const std::string_view scientific(buf.data(), size_t(end - buf.data()));
    const size_t e = scientific.find('e');
    const bool negative = scientific.front() == '-';
    std::string digits(scientific.substr(negative ? 1 : 0, e - (negative ? 1 : 0)));
    digits.erase(std::remove(digits.begin(), digits.end(), '.'), digits.end());
    int exponent = 0;
    const char *exponentText = scientific.data() + e + 1;
    std::from_chars(exponentText + (*exponentText == '+' ? 1 : 0), end, exponent);

    // Without an exponent the server reads the number as an exact decimal, which holds at most
    // 65 digits, 30 of them after the point; beyond that it would store another number (1e300
    // as 1e65, 5e-324 as 0). The exponent form is read as a double, the same one.
    const int count = int(digits.size());
    const int decimals = std::max(0, count - 1 - exponent);
    const int wholeDigits = std::max(1, exponent + 1);
    if (decimals > kSqlDecimalScale || wholeDigits + decimals > kSqlDecimalDigits)
        return QString::fromLatin1(scientific.data(), qsizetype(scientific.size()));
    std::string fixed = negative ? "-" : "";
    if (exponent < 0) {
        fixed += "0." + std::string(size_t(-exponent - 1), '0') + digits;
    } else {
        fixed += digits.substr(0, size_t(std::min(count, exponent + 1)));
        fixed += std::string(size_t(std::max(0, exponent + 1 - count)), '0');
        if (count > exponent + 1)
            fixed += '.' + digits.substr(size_t(exponent + 1));
    }
    return QString::fromStdString(fixed);
}

QString SqlInt(qint64 value)
{
    return QString::number(value);
}

namespace {

// A workbook cell of another kind than its column holds what a person typed or reads: a text in a
// number column is read with the user's marks ("5.000" is five thousand under the Vietnamese
// ones), a number in a text column written with them.
const bool sheetCellNumbersSet = [] {
    ado::SetSheetCellNumbers({[](const QString &AText) -> std::optional<double> {
                                  const std::optional<QString> plain = StrictTypedNumberText(AText);
                                  if (!plain)
                                      return std::nullopt;
                                  const std::string digits = plain->toStdString();
                                  double value = 0;
                                  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
                                  if (error != std::errc() || end != digits.data() + digits.size())
                                      return std::nullopt;
                                  return value;
                              },
                              [](double AValue) { return TypedNumberOf(SqlFloat(AValue)); }});
    return true;
}();

} // namespace
