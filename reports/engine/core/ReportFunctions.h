#pragma once
// The functions every template has, whatever the program registers, and how values become text.
#include "reports/engine/core/ReportModel.h"
#include "util/QorDecimal.h"
#include "util/QorFormat.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

namespace rpt {

// SUM, COUNT, AVG, MIN and MAX over the rows of a data band.
bool IsAggregateFunction(const QString &upperName);

// FORMATFLOAT, FORMATDATETIME, DATETOSTR, INTTOSTR, FLOATTOSTR, UPPERCASE, LOWERCASE, TRIM, COPY,
// LENGTH, ROUND, ABS: answers false for another name. Wrong arguments throw qor::Error.
bool CallBuiltIn(const QString &upperName, const QVariantList &args, QVariant &result);

// Whether two texts are equal, told without reading them when one is a copy of the other: a
// memo's text, pattern or font against what was read of it on the line before.
inline bool SameText(const QString &a, const QString &b)
{
    return a.size() == b.size() && (a.constData() == b.constData() || a == b);
}

// A value as a memo shows it without a display format: numbers in the general form with the
// program's decimal separator, dates in its short date format, a date and time with the time.
QString ValueToText(const QVariant &value);

// A memo's display format, read once for the many values it shows while a report is laid out:
// numbers through the program's number patterns such as "%2.2n", dates through a date pattern
// such as "dd/MM/yyyy", other values as ValueToText gives them; a zero is empty when the memo
// hides zeros.
class MemoValueFormat
{
public:
    MemoValueFormat() = default;
    explicit MemoValueFormat(const MemoView &memo);
    // Whether the memo still asks for this format (a before-print handler may change it).
    bool Matches(const MemoView &memo) const;
    QString Text(const QVariant &value) const;
    // An exact sum written from its own digits, never through a double.
    QString Text(const TQorDecimal &value) const;

private:
    MemoView::FormatKind m_kind = MemoView::FormatKind::Text;
    bool m_hideZeros = false;
    TQorFloatFormat m_number;
    QString m_pattern;
};

// A number through a picture pattern: "0" a digit always written, "#" a digit written only when
// needed, "," grouping and "." the decimal point ("#,##0.00", "0.###", "#,##0"), with the program's
// separators.
QString FormatFloatPattern(const QString &pattern, double value);

} // namespace rpt
