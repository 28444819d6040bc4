/*
 * Expands RANGE calls and RECNO() items in SQL text. ConvertRangeFunc and GetRangeFromSql both let
 * GetFuncFromStr find the next call, look up its cell and type letter through resolveRangeArg, put
 * a replacement in its place and go on searching behind it. The second also collects references
 * and parameter types for the caller. ApplyRecNo is separate: it cuts out the select list with
 * GetSelectList, has RewriteRecNo change it and puts it back.
 */
#include "util/sheet/QorRangeSql.h"

#include "platform/core/QorError.h"
#include "util/QorDateText.h"
#include "util/QorFormat.h"
#include "util/sheet/QorFuncParser.h"
#include "util/sheet/QorSheetSql.h"

namespace {

// One RANGE argument after lookup: the top left cell of its area, and the letter T, N or D.
struct ResolvedRange
{
    QString letter;
    office::Range cell;
};

// An error value counts as empty, so it is treated like a blank cell; 0 and False do not.
bool isEmptyCell(const QVariant &v)
{
    return !v.isValid() || v.isNull() || v.typeId() == qMetaTypeId<office::CellError>()
           || (v.typeId() == QMetaType::QString && v.toString().isEmpty());
}

bool isDateValue(const QVariant &v) { return v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime; }

std::optional<ResolvedRange> resolveRangeArg(const office::Range &host, const FuncParams &p)
{
    const std::optional<office::CellArea> area = RangeArgArea(host, p.Params.value(0));
    if (!area)
        return std::nullopt;
    ResolvedRange r;
    r.cell = {host.book, {area->sheet, area->row, area->column, 1, 1}};
    // A second parameter decides alone, without a look at the cell: "n" becomes N, and anything
    // but N or D, even an empty text, becomes T.
    if (p.Params.size() >= 2) {
        r.letter = p.Params[1].toUpper();
        if (r.letter != QLatin1String("N") && r.letter != QLatin1String("D"))
            r.letter = QStringLiteral("T");
        return r;
    }
    // Without a letter the cell's content decides. A number in a cell formatted as text ("@") is
    // treated as T, so it ends up quoted.
    const QVariant v = r.cell.value();
    if (isEmptyCell(v) || v.typeId() == QMetaType::QString)
        r.letter = QStringLiteral("T");
    else if (isDateValue(v))
        r.letter = QStringLiteral("D");
    else
        r.letter = r.cell.numberFormat() == QLatin1String("@") ? QStringLiteral("T") : QStringLiteral("N");
    return r;
}

// The time part of a cell's number format ("dd/mm/yyyy hh:mm" gives "hh:mm"), when it has one.
QString timeFormatOf(const office::Range &cell)
{
    const QString format = cell.numberFormat();
    const qsizetype blank = format.indexOf(u' ');
    const QString time = blank < 0 ? QString() : format.mid(blank + 1);
    return time.contains(QLatin1String("h:"), Qt::CaseInsensitive) ? time : QString();
}

QString cellText(const QVariant &v)
{
    if (v.typeId() == qMetaTypeId<office::CellError>() || !v.isValid())
        return {};
    return SqlValueText(v);
}

QDateTime dateOf(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().startOfDay();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    // A plain number is a day count from 30 December 1899, turned into seconds; the 0.5 rounds to
    // the nearest second. 1.5 gives 129600 seconds, which is 31 December 1899 12:00.
    if (v.typeId() == QMetaType::Double)
        return QDate(1899, 12, 30).startOfDay().addSecs(qint64(v.toDouble() * 86400.0 + 0.5));
    // A date held as text reads in the user's own date order.
    QDateTime parsed;
    if (v.typeId() == QMetaType::QString && TryStrToDateTime(v.toString(), parsed, FormatSettings()))
        return parsed;
    return QDate::currentDate().startOfDay();
}

QString numberLiteral(const QVariant &v, TDataSourceKind kind)
{
    // QString::number writes a decimal point whatever the locale, as SQL needs. 15 significant
    // digits hide binary noise: 0.30000000000000004 becomes 0.3.
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)
        return QString::number(v.toDouble(), 'g', 15);
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    // Text is accepted as a number only if all of it converts: " 12.50 " gives 12.5, while "12
    // pcs" goes in as a quoted literal.
    bool ok = false;
    const double d = v.toString().trimmed().toDouble(&ok);
    return ok ? QString::number(d, 'g', 15) : SqlTextLiteral(cellText(v), kind);
}

// Leaves `next` behind the inserted text, so a cell value that itself contains "RANGE(" is not
// expanded again. When `what` is absent, `next` goes to the end and the caller's loop stops.
void replaceFirst(QString &text, const QString &what, const QString &with, qsizetype from, qsizetype &next)
{
    const qsizetype at = text.indexOf(what, from, Qt::CaseInsensitive);
    if (at < 0) {
        next = text.size();
        return;
    }
    text.replace(at, what.size(), with);
    next = at + with.size();
}

} // namespace

QString GetSelectList(const QString &ASQL)
{
    const QString upper = ASQL.toUpper();
    const int i = FindSqlWord(QStringLiteral("SELECT"), upper, 1);
    if (i == 0)
        return {};
    int j = FindSqlWord(QStringLiteral("FROM"), upper, i + 6);
    if (j == 0)
        j = int(ASQL.size()) + 1;
    // FindSqlWord counts from 1, so i + 5 is the 0-based index behind SELECT. In "SELECT a FROM t"
    // i is 1 and j is 10: mid(6, 3) gives " a ", blanks included.
    return ASQL.mid(i + 5, j - i - 6);
}

QString FormulaListSeparator()
{
    return FormatSettings().DecimalSeparator == u'.' ? QStringLiteral(",") : QStringLiteral(";");
}

// The piece closes the formula's string, joins the cell and opens the string again. For A1 the
// text form is '" & A1 & "' with SQL quotes outside, the number form " & A1 & " without them.
// Dates go through TEXT, so that the SQL gets them written in AFormat and not as the cell's serial
// number.
QString RangeFormulaText(const QString &AReference, const QString &ATypeLetter, const QString &AFormat, TDataSourceKind AKind)
{
    const QString q = QStringLiteral("\""), a = QStringLiteral(" & ");
    if (ATypeLetter.isEmpty() || ATypeLetter == QLatin1String("T"))
        return u'\'' + q + a + AReference + a + q + u'\'';
    if (ATypeLetter == QLatin1String("D")) {
        const QString d = DateQuote(AKind);
        return (AKind == dskOracle ? QStringLiteral(" DATE ") : QString()) + d + q + a + QStringLiteral("TEXT(") + AReference
               + FormulaListSeparator() + q + AFormat + q + u')' + a + q + d;
    }
    return q + a + AReference + a + q;
}

QString ConvertRangeFunc(const office::Range &AHost, const QString &ASQL, bool AEvaluate, TDataSourceKind AKind)
{
    QString result = ASQL;
    const bool hostIsObject = AHost.book != nullptr;
    qsizetype from = 0;
    FuncParams p;
    while (from < result.size() && GetFuncFromStr(QStringLiteral("Range"), result.mid(from), p) == 0) {
        const auto resolved = resolveRangeArg(AHost, p);
        // One unresolved reference gives up the whole statement, and so does a RANGE call on a
        // host without a workbook.
        if (!resolved)
            return {};
        const QString &letter = resolved->letter;
        QVariant v = resolved->cell.value();
        bool filled = false;
        if (letter == QLatin1String("D") && isEmptyCell(v)) {
            v = QStringLiteral("01/01/00");
            filled = true;
        } else if (letter == QLatin1String("N") && isEmptyCell(v)) {
            v = 0.0;
            filled = true;
        }
        // In formula mode the spreadsheet reads the cell later, so the default has to stand in the
        // cell itself; this changes the workbook. When evaluating, the default lives only in v.
        if (hostIsObject && !AEvaluate && filled)
            resolved->cell.setValue(1, 1, v);
        QString format = p.Params.value(2);
        const QString timeFormat = letter == QLatin1String("D") ? timeFormatOf(resolved->cell) : QString();
        QString piece;
        if (AEvaluate && hostIsObject) {
            if (letter == QLatin1String("T"))
                piece = SqlTextLiteral(cellText(v), AKind);
            else if (letter == QLatin1String("N"))
                piece = numberLiteral(v, AKind);
            else if (!format.isEmpty())
                piece = FormatDateText(format, dateOf(v));
            else
                piece = DateLiteral(AKind, timeFormat, dateOf(v));
        } else {
            if (format.isEmpty())
                format = DateFormatForKind(AKind, timeFormat);
            piece = RangeFormulaText(p.Params.value(0), letter, format, AKind);
        }
        replaceFirst(result, p.FullName, piece, from, from);
    }
    return result;
}

std::optional<office::CellArea> RangeArgArea(const office::Range &AHost, const QString &AReference)
{
    if (!AHost.book)
        return std::nullopt;
    std::optional<office::CellArea> area;
    if (!AReference.contains(u' '))
        area = AHost.book->resolve(AReference, AHost.area.sheet);
    // Second try with the sheet name quoted: "My Sheet!A1" becomes "'My Sheet'!A1". References
    // with a blank come straight here, others only after the first resolve failed.
    if (!area && AReference.contains(u'!') && !AReference.contains(u'\'')) {
        const qsizetype bang = AReference.indexOf(u'!');
        area = AHost.book->resolve(u'\'' + AReference.left(bang) + QStringLiteral("'!") + AReference.mid(bang + 1),
                                   AHost.area.sheet);
    }
    if (area && area->sheet.isEmpty())
        area->sheet = AHost.area.sheet;
    return area;
}

int GetRangeFromSql(const office::Range &AHost, TDataSourceKind AKind, QString &ASQL, QStringList &AReferences,
                    QList<int> &ATypes, bool AAsFormula)
{
    int count = 0;
    qsizetype from = 0;
    FuncParams p;
    while (from < ASQL.size() && GetFuncFromStr(QStringLiteral("RANGE"), ASQL.mid(from).toUpper(), p) == 0) {
        // The call as written (the search ran on the upper-cased text).
        const qsizetype at = ASQL.indexOf(p.FullName, from, Qt::CaseInsensitive);
        const QString call = ASQL.mid(at, p.FullName.size());
        // p came from upper-cased text, which would spoil the case of sheet names and date
        // formats, so the call is parsed again as written.
        FuncParams original;
        GetFuncFromStr(QStringLiteral("RANGE"), call, original);
        QString format = original.Params.value(2);
        const auto resolved = resolveRangeArg(AHost, original);
        const QString letter = resolved ? resolved->letter : QString();
        int type = -8;
        if (letter == QLatin1String("D")) {
            type = 9;
            if (format.isEmpty())
                format = DateFormatForKind(AKind, QString());
        } else if (letter == QLatin1String("N")) {
            type = 2;
        }
        const QString reference = original.Params.value(0);
        const QString piece = AAsFormula ? RangeFormulaText(reference, original.Params.size() >= 2 ? original.Params[1] : QStringLiteral("T"), format, AKind)
                                         : QStringLiteral("?");
        if (!reference.isEmpty()) {
            ASQL.replace(at, call.size(), piece);
            from = at + piece.size();
        } else {
            // A call without a reference stays in the text; stepping over it keeps the loop from
            // finding it again.
            from = at + call.size();
        }
        AReferences.append(reference);
        ATypes.append(type);
        ++count;
    }
    return count;
}

int RewriteRecNo(QString &AList, QList<int> &AColumns)
{
    AList = AList.trimmed();
    if (AList.isEmpty() || !AList.contains(QLatin1String("RECNO()"), Qt::CaseInsensitive))
        return 0;
    AList.replace(QStringLiteral("'RECNO()'"), QStringLiteral("RECNO()"), Qt::CaseInsensitive);
    if (!AList.endsWith(u','))
        AList += u',';
    const QStringList items = AList.split(u',');
    int found = 0;
    for (qsizetype k = 0; k < items.size(); ++k) {
        const QString &item = items[k];
        if (!item.contains(QLatin1String("RECNO()")))
            continue;
        AColumns.append(int(k));
        ++found;
        // With an alias the item keeps it, otherwise its 1-based position names the column: "ID,
        // RECNO()" becomes "ID,0 AS RECNO_2," while AColumns gets the 0-based 1.
        const qsizetype as = item.indexOf(QLatin1String(" AS "), 0, Qt::CaseInsensitive);
        const QString replacement = as < 0 ? QStringLiteral("0 AS RECNO_%1").arg(k + 1) : QStringLiteral("0 AS ") + item.mid(as + 3);
        const qsizetype at = AList.indexOf(item, 0, Qt::CaseInsensitive);
        if (at >= 0)
            AList.replace(at, item.size(), replacement);
    }
    return found;
}

int ApplyRecNo(QString &ASQL, QList<int> &AColumns)
{
    const QString selectList = GetSelectList(ASQL);
    QString rewritten = selectList;
    const int count = RewriteRecNo(rewritten, AColumns);
    if (count == 0)
        return 0;
    // The list was cut with a comma at its end; the statement keeps its own ending.
    if (rewritten.endsWith(u',') && !selectList.trimmed().endsWith(u','))
        rewritten.chop(1);
    const QString trimmed = selectList.trimmed();
    const qsizetype lead = selectList.indexOf(trimmed);
    // The blanks around the list are put back; without them SELECT and FROM would run into the
    // column names.
    const QString kept = selectList.left(lead) + rewritten + selectList.mid(lead + trimmed.size());
    ASQL.replace(selectList, kept, Qt::CaseInsensitive);
    return count;
}
