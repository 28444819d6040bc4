#pragma once
// Text formatting with the pattern language the system's SQL and messages are written in:
//   % [index ":"] ["-"] [width] ["." precision] type
// types d u e f g n m p s x (either case) and %% for a percent sign; "*" in place of the index,
// the width or the precision takes that number from the next argument. An index selects the
// argument, and the next plain directive takes the one after it. A directive whose argument is
// missing or of the wrong kind (%d with a text, %s with a number, %f with an integer) throws
// qor::Error naming the pattern.
//
// e, f, g, n and m first take the value to 18 significant digits, then round half away from zero
// at the wanted place: 0.125 with %.2f is 0.13, while 2.675 (a double just below) is 2.67.
#include "util/QorDecimal.h"

#include <QChar>
#include <QString>
#include <QVariant>

#include <optional>

// The display formats of numbers, money, dates and times. The defaults are the en-US ones; the
// program fills the record from its settings at start. SQL text never depends on it.
struct TQorFormatSettings
{
    QChar DecimalSeparator = u'.';
    QChar ThousandSeparator = u',';   // a null QChar means no grouping
    QString CurrencyString = QStringLiteral("$");
    int CurrencyFormat = 0;           // 0 "$1", 1 "1$", 2 "$ 1", 3 "1 $"
    int NegCurrFormat = 0;            // 0 "($1)" ... 15 "(1 $)"
    int CurrencyDecimals = 2;
    QString ShortDateFormat = QStringLiteral("M/d/yyyy");
    QString LongTimeFormat = QStringLiteral("h:mm:ss AMPM");
    QChar DateSeparator = u'/';
    QChar TimeSeparator = u':';
};

// The program's format settings (main thread: the record is not locked).
TQorFormatSettings &FormatSettings();

// The separators the user types and reads numbers with. A save writes with ',' and '.' in
// FormatSettings() (TQorSaveFormatScope) for its SQL text; what the user typed into a number box
// is still read by these, whenever it is read.
const TQorFormatSettings &TypingFormatSettings();
// The settings a save's scope took away from FormatSettings(), which TypingFormatSettings() then
// gives; null when no save runs.
void SetTypingFormatSettings(const TQorFormatSettings *ASettings);
// A number as the user typed it, made plain: blanks and the typing thousands mark dropped, the
// typing decimal mark made a point ("1.234,5" with "," for decimals gives "1234.5").
QString TypedNumberText(QString AText);
// A number shown for the user to type over, with the typing decimal mark ("10,50").
QString TypedNumber(double AValue, int ADecimals);
// A plain number text ('.' for decimals, no grouping: "1234.5") shown for the user to type over,
// with the typing decimal mark ("1234,5"). Read back by TypedNumberText.
QString TypedNumberOf(QString APlainText);
// What the user typed, read strictly with the typing marks: a sign in front, one decimal mark at
// most, thousands marks only between groups of three digits before it; blanks are ignored. The
// plain text ("-1234.5"), or nothing for anything else ("1,5,0", "12,5%", and "1.5.0" when '.'
// groups thousands): such a text is refused, never read as 0.
std::optional<QString> StrictTypedNumberText(const QString &AText);
// The same text read as an exact decimal; nothing for a text StrictTypedNumberText refuses.
std::optional<TQorDecimal> StrictTypedDecimal(const QString &AText);
// The message that refuses AText typed as a number.
QString RefusedNumberText(const QString &AText);

// Formats with the program's format settings: for texts the user sees.
QString Format(const QString &pattern, const QVariantList &args);
QString Format(const QString &pattern, const QVariantList &args, const TQorFormatSettings &settings);

// A pattern with one floating-point directive ("%2.2n", "%2.0m", "Tổng: %.3f đ"), read once for
// formatting many values: Apply(v) gives the text of Format(pattern, {v}), errors included,
// without reading the pattern again. Any other pattern goes through Format each time.
class TQorFloatFormat
{
public:
    TQorFloatFormat() = default;
    explicit TQorFloatFormat(const QString &pattern);

    const QString &Pattern() const { return m_pattern; }
    QString Apply(double value) const { return Apply(value, FormatSettings()); }
    QString Apply(double value, const TQorFormatSettings &settings) const;
    // A number known exactly by its decimal text ("-1234.5": digits and one point), written
    // from those digits by the fixed directives (f, n, m); value is the same number for the
    // others.
    QString ApplyExact(QStringView decimalText, double value) const;

private:
    QString Framed(const QString &number) const;

    QString m_pattern;
    bool m_split = false;   // the pattern is m_before, one float directive, m_after
    QString m_before;
    QString m_after;
    char16_t m_type = 0;
    qint64 m_width = 0;
    bool m_left = false;
    qint64 m_precision = -1;
};

// Formats with the fixed en-US settings, whatever the program's: numbers in SQL always have '.'.
QString FormatSql(const QString &pattern, const QVariantList &args);

// The general form: up to 15 significant digits, the shortest text, the program's decimal
// separator, an exponent only outside 0.0001 .. 10^15 ("1E15", "1E-5").
QString FloatToStr(double value);

// Numbers for SQL text: '.' as decimal separator, no grouping, the shortest text that reads back
// as the same double ("0.1", "1234567.89", "5"); no exponent, except for a number that an exact
// decimal of the server cannot hold (over 65 digits or 30 decimals: "1e+300", "5e-324"). Never
// depend on any locale or setting.
// SqlFloat throws qor::Error for NaN and infinities, which SQL cannot hold.
QString SqlFloat(double value);
QString SqlInt(qint64 value);
