/*
 * Turns values into the text a report prints and runs the functions built into the expression
 * language. CallBuiltIn takes arguments that are already evaluated, checks their count and picks
 * the function by its upper-case name. MemoValueFormat does the same work for a memo's display
 * format: it keeps what it read from the memo and applies it to value after value, falling back to
 * ValueToText when the pattern doesn't suit the value. Both paths share the date pattern writer,
 * and separators come from the program's format settings at the time of the call.
 */
#include "reports/engine/core/ReportFunctions.h"

#include "platform/core/QorError.h"
#include "reports/engine/core/ReportExpression.h"
#include "util/QorFormat.h"
#include "util/QorUtilsDates.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <utility>

namespace rpt {

namespace {

[[noreturn]] void WrongArguments(const QString &name)
{
    throw qor::Error(QStringLiteral("Hàm %1 của mẫu in nhận sai tham số.").arg(name));
}

// A date is midnight of its day. Without a QDateTime in between, which would look up the time zone.
std::pair<QDate, QTime> AsDateAndTime(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDate)
        return {v.toDate(), QTime(0, 0)};
    const QDateTime dt = v.toDateTime();
    return {dt.date(), dt.time()};
}

// "dd/mm/yyyy hh:nn:ss" as the run-time library writes it; "mm" after "h" means minutes. Dates
// print on every line of a report: the digits are written straight into the text.
QString FormatDateTimePattern(const QString &pattern, const std::pair<QDate, QTime> &value)
{
    // An invalid date leaves year, month and day at 0, and an invalid time gives -1 for its parts;
    // number writes those as they are, since its padding is limited to 0 to 9.
    const auto &[date, t] = value;
    int year = 0, month = 0, day = 0;
    date.getDate(&year, &month, &day);   // the calendar worked out once, not once a field
    QString out;
    out.reserve(pattern.size() + 4);
    const auto number = [&out](int x, bool two) {
        if (two && x >= 0 && x < 10)
            out += u'0';
        out += QString::number(x);
    };
    const auto twoDigits = [&out, &number](int x) {
        if (x >= 0 && x < 100) {
            out += QChar(u'0' + x / 10);
            out += QChar(u'0' + x % 10);
        } else {
            number(x, true);
        }
    };
    // Set by an hour field and cleared by the next "m" run, so separators between them don't
    // matter: in "dd/mm/yyyy hh:mm" the first "mm" is the month and the second the minutes.
    bool afterHour = false;
    qsizetype i = 0;
    while (i < pattern.size()) {
        const QChar c = pattern[i].toLower();
        // A field is a run of one letter in either case, so "dd/MM/yyyy" and "dd/mm/yyyy" read
        // alike. The run's length picks the form: for day 5, "d" gives 5 and "dd" gives 05.
        qsizetype n = 1;
        while (i + n < pattern.size() && pattern[i + n].toLower() == c)
            ++n;
        const auto field = [&](int x) {
            if (n >= 2)
                twoDigits(x);
            else
                number(x, false);
        };
        if (c == u'y') {
            // One or two letters give the year within its century, 2024 as 24; three or more give
            // it whole.
            if (n <= 2)
                twoDigits(year % 100);
            else
                out += QString::number(year);
        } else if (c == u'm') {
            field(afterHour ? t.minute() : month);
            afterHour = false;
        } else if (c == u'd') {
            field(day);
        } else if (c == u'h') {
            field(t.hour());
            afterHour = true;
        } else if (c == u'n') {
            field(t.minute());
        } else if (c == u's') {
            field(t.second());
        } else {
            // Other characters are copied from the pattern itself, not from c, which was lowered
            // for comparing.
            out += QStringView(pattern).mid(i, n);
        }
        i += n;
    }
    return out;
}

} // namespace

// The comparison is case-sensitive, so the name must already be in upper case.
bool IsAggregateFunction(const QString &upperName)
{
    static const QStringList names{QStringLiteral("SUM"), QStringLiteral("COUNT"), QStringLiteral("AVG"),
                                   QStringLiteral("MIN"), QStringLiteral("MAX")};
    return names.contains(upperName);
}

QString FormatFloatPattern(const QString &pattern, double value)
{
    const qsizetype dot = pattern.indexOf(u'.');
    const QString intPart = dot < 0 ? pattern : pattern.left(dot);
    const QString fracPart = dot < 0 ? QString() : pattern.mid(dot + 1);
    // Zeros after the point are decimals that must show, "#" marks ones that may: "0.0##" gives at
    // least 1 and at most 3.
    const int minDecimals = int(fracPart.count(u'0'));
    const int maxDecimals = minDecimals + int(fracPart.count(u'#'));
    const bool grouped = intPart.contains(u',');
    const TQorFormatSettings &fs = FormatSettings();
    // The digits by the one number writer, rounded half away from zero at the last place the
    // pattern shows; the settings' marks go in below, where the pattern groups and cuts.
    TQorFormatSettings plain;
    // A fixed point mark lets the split below find the decimals whatever separator the program
    // uses.
    plain.DecimalSeparator = u'.';
    plain.ThousandSeparator = QChar();
    QString digits = Format(QStringLiteral("%.*f"), {maxDecimals, std::abs(value)}, plain);
    QString whole = digits, frac;
    if (const qsizetype p = digits.indexOf(u'.'); p >= 0) {
        whole = digits.left(p);
        frac = digits.mid(p + 1);
    }
    // Under "0.0##", 2.5 is first written as 2.500, then cut back to 2.5.
    while (frac.size() > minDecimals && frac.endsWith(u'0'))
        frac.chop(1);
    // Without a "0" before the point, 0.5 under "#.##" becomes .5, and a plain 0 under "#" becomes
    // an empty text.
    if (whole == QLatin1String("0") && !intPart.contains(u'0'))
        whole.clear();
    if (grouped && !fs.ThousandSeparator.isNull()) {
        // Working from the right keeps the places still to come unmoved: 1234567 takes a mark at
        // 4, then at 1, giving 1,234,567 with a comma as the mark.
        for (qsizetype k = whole.size() - 3; k > 0; k -= 3)
            whole.insert(k, fs.ThousandSeparator);
    }
    QString text = whole;
    if (!frac.isEmpty())
        text += fs.DecimalSeparator + frac;
    // Judged on the rounded digits, so -0.001 under "0.00" prints 0.00 without a minus sign.
    const bool zero = std::all_of(digits.cbegin(), digits.cend(), [](QChar c) { return c == u'0' || c == u'.'; });
    if (value < 0 && !zero)
        text.prepend(u'-');
    return text;
}

// On an unknown name result is left untouched, and the caller can look elsewhere.
bool CallBuiltIn(const QString &name, const QVariantList &args, QVariant &result)
{
    // Must run before args is indexed in each branch, as it is what guarantees the elements exist.
    auto need = [&](qsizetype n) {
        if (args.size() != n)
            WrongArguments(name);
    };
    if (name == QLatin1String("FORMATFLOAT")) {
        need(2);
        result = FormatFloatPattern(args[0].toString(), ToNumber(args[1]));
    } else if (name == QLatin1String("FORMATDATETIME")) {
        need(2);
        result = args[1].isNull() ? QString() : FormatDateTimePattern(args[0].toString(), AsDateAndTime(args[1]));
    } else if (name == QLatin1String("DATETOSTR")) {
        need(1);
        result = args[0].isNull() ? QString() : ShortDateText(AsDateAndTime(args[0]).first);
    } else if (name == QLatin1String("INTTOSTR")) {
        need(1);
        // The cast drops the fraction instead of rounding: 3.9 gives 3.
        result = QString::number(qint64(ToNumber(args[0])));
    } else if (name == QLatin1String("FLOATTOSTR")) {
        need(1);
        result = FloatToStr(ToNumber(args[0]));
    } else if (name == QLatin1String("UPPERCASE")) {
        need(1);
        result = args[0].toString().toUpper();
    } else if (name == QLatin1String("LOWERCASE")) {
        need(1);
        result = args[0].toString().toLower();
    } else if (name == QLatin1String("TRIM")) {
        need(1);
        result = args[0].toString().trimmed();
    } else if (name == QLatin1String("COPY")) {
        need(3);
        // Positions count from 1 in templates and from 0 in mid: COPY('abcdef', 2, 3) gives bcd. A
        // start below 1 is taken as 1.
        result = args[0].toString().mid(qMax<qint64>(0, qint64(ToNumber(args[1])) - 1), qint64(ToNumber(args[2])));
    } else if (name == QLatin1String("LENGTH")) {
        need(1);
        result = qint64(args[0].toString().size());
    } else if (name == QLatin1String("ROUND")) {
        need(1);
        // Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
        result = qint64(std::round(ToNumber(args[0])));
    } else if (name == QLatin1String("ABS")) {
        need(1);
        result = std::abs(ToNumber(args[0]));
    } else {
        return false;
    }
    return true;
}

QString ValueToText(const QVariant &value)
{
    if (value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
    case QMetaType::Float:
        return FloatToStr(value.toDouble());
    case QMetaType::QDate:
        return ShortDateText(value.toDate());
    case QMetaType::QDateTime:
        return DateTimeText(value.toDateTime());
    default:
        return value.toString();
    }
}

// The number format is read from the pattern for numeric memos alone, while m_pattern keeps the
// text for every kind, so that Matches can compare it.
MemoValueFormat::MemoValueFormat(const MemoView &memo)
    : m_kind(memo.formatKind), m_hideZeros(memo.hideZeros),
      m_number(memo.formatKind == MemoView::FormatKind::Numeric ? memo.formatString : QString()),
      m_pattern(memo.formatString)
{
}

bool MemoValueFormat::Matches(const MemoView &memo) const
{
    return m_kind == memo.formatKind && m_hideZeros == memo.hideZeros && SameText(m_pattern, memo.formatString);
}

QString MemoValueFormat::Text(const TQorDecimal &value) const
{
    if (m_hideZeros && value.IsZero())
        return {};
    const QString exact = value.ToString();
    if (m_kind == MemoView::FormatKind::Numeric && !m_pattern.isEmpty())
        return m_number.ApplyExact(exact, value.ToDouble()).trimmed();
    // Digits without a numeric pattern keep all their decimals; just the point is swapped for the
    // program's mark.
    return QString(exact).replace(u'.', FormatSettings().DecimalSeparator);
}

QString MemoValueFormat::Text(const QVariant &value) const
{
    // Null and True/False are kept out of the number rules, so hiding zeros doesn't blank a False.
    const bool numeric = IsNumeric(value) && !value.isNull() && value.typeId() != QMetaType::Bool;
    if (m_hideZeros && numeric && ToNumber(value) == 0)
        return {};
    // The patterns carry a least width ("%2.0n" gives " 7"); a memo aligns its text itself.
    if (m_kind == MemoView::FormatKind::Numeric && numeric && !m_pattern.isEmpty())
        return m_number.Apply(ToNumber(value)).trimmed();
    // A date held as a string doesn't qualify and is shown as it stands.
    if (m_kind == MemoView::FormatKind::DateTime && !m_pattern.isEmpty()
        && (value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime))
        return FormatDateTimePattern(m_pattern, AsDateAndTime(value));
    return ValueToText(value);
}

} // namespace rpt
