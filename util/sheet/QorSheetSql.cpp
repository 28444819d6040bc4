/*
 * Translates the extensions VALUESTOCOLUMNS, VTC and FIELDIF into SQL of the source's dialect.
 * ConvertToSql looks for the calls one name at a time. FIELDIF becomes a CASE or IIF expression at
 * once; a pivot call takes the values of its field from its own list or from a query on the
 * connection and then writes conditional aggregates for them. The dialect comes from
 * GetLastSourceKind, state shared with the connection code, so the source must be opened before
 * its SQL is translated.
 */
#include "util/sheet/QorSheetSql.h"

#include "platform/core/QorError.h"
#include "util/QorUtilsText.h"
#include "util/sheet/QorFuncParser.h"

namespace {

// Splits the dialects in two: server kinds get CASE, year-first dates and quoted aliases; all
// others, dskOther included, get the Access forms IIF, #date# and backticks.
bool isServerKind(TDataSourceKind kind)
{
    return kind == dskSQLServer || kind == dskMySQL || kind == dskInterBase || kind == dskOracle || kind == dskPostgreSQL;
}

QString aliasQuote(TDataSourceKind kind)
{
    if (kind == dskOracle)
        return QStringLiteral("\"");
    return isServerKind(kind) ? QStringLiteral("'") : QStringLiteral("`");
}

// Only these four separate words for FindSqlWord, so "FROM(" is not found as FROM.
bool isBlank(QChar c) { return c == u' ' || c == u'\n' || c == u'\r' || c == u'\t'; }

// Replaces the first occurrence of `what`, without regard to case.
void replaceFirstOf(QString &text, const QString &what, const QString &with)
{
    const qsizetype at = text.indexOf(what, 0, Qt::CaseInsensitive);
    if (at >= 0)
        text.replace(at, what.size(), with);
}


QDateTime dayOrDateTime(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().startOfDay();
    return v.toDateTime();
}

// The clause after AWord, up to the first of the stop words that is found at all.
QString clauseAfter(const QString &sql, const char *word, std::initializer_list<const char *> stops)
{
    const QString upper = sql.toUpper();
    const int at = FindSqlWord(QLatin1String(word), upper, 1);
    if (at == 0)
        return {};
    // Positions count from 1. In "SELECT a FROM t WHERE b=1" FROM stands at 10, so start is 14 and
    // end is 17, and the cut gives "t". Without a stop word, end is one past the last character.
    const int start = at + int(qstrlen(word));
    int end = int(sql.size()) + 1;
    for (const char *stop : stops) {
        const int found = FindSqlWord(QLatin1String(stop), upper, start);
        if (found) {
            end = found;
            break;
        }
    }
    return sql.mid(start - 1, end - start).trimmed();
}

struct PivotValues
{
    QVariantList values;
    QString field;
    int fieldType = 0;   // 0: none, a number
    QString op = QStringLiteral("=");
    bool difference = false;
};

// SUBT(Year,2024,2023) asks for the 2024 figure minus the 2023 one. The values stay as typed and
// fieldType stays 0, so a text or date value must carry its own quotes.
bool parseSubt(const QString &fieldExpr, PivotValues &out)
{
    FuncParams p;
    if (GetFuncFromStr(QStringLiteral("SUBT"), fieldExpr, p) < 0)
        return false;
    if (p.Params.size() < 3)
        throw qor::Error(QStringLiteral("Error in function SUBT() with parmameters."));
    out.field = p.Params[0];
    out.values = {p.Params[1], p.Params[2]};
    out.difference = true;
    return true;
}

QVariantList firstFieldValues(ado::Recordset &rs)
{
    QVariantList values;
    for (; !rs.Eof(); rs.MoveNext())
        values.append(rs.value(0));
    return values;
}

// "Month IN(1,2)" gives the field Month and the values 1 and 2. A single SELECT as the argument is
// run on the connection instead, and its first field supplies both the values and their type.
bool parseInList(const QString &fieldExpr, const AdoConnection &connection, PivotValues &out)
{
    FuncParams p;
    if (GetFuncFromStr(QStringLiteral("IN"), fieldExpr, p) < 0)
        return false;
    if (p.Params.isEmpty() || (p.Params.size() == 1 && p.Params[0].isEmpty()))
        throw qor::Error(QStringLiteral("Error in function IN() with parmameters."));
    out.field = fieldExpr.left(p.Pos - 1).trimmed();
    const QString upper = p.Params[0].toUpper();
    if (p.Params.size() == 1 && upper.startsWith(QLatin1String("SELECT")) && upper.contains(QLatin1String("FROM"))) {
        AdoRecordset rs = GetRS(p.Params[0], connection);
        out.fieldType = rs->fieldCount() ? rs->fields()[0].type : 0;
        out.values = firstFieldValues(*rs);
        rs->Close();
        return true;
    }
    for (const QString &item : p.Params)
        out.values.append(item);
    // A "%" anywhere in the list makes each item a LIKE pattern. The type has to be a text type,
    // because valuesToColumnsExpr honours op only in its text branch and writes "=" elsewhere.
    if (p.ListParams.contains(u'%')) {
        out.fieldType = ado::adVarWChar;
        out.op = QStringLiteral(" LIKE ");
    }
    return true;
}

struct PivotCall
{
    // NULL for rows that do not match keeps them out of COUNT, AVG, MIN and MAX, where a 0 would
    // count.
    QString aggregate, valueExpr, elseText = QStringLiteral("NULL"), dateFormat, extra;
};

// For the values 1 and 2 of a numeric Month, with SUM and Amount, the Access form is
// SUM(IIF(Month=1,Amount,NULL)) AS `1`,SUM(IIF(Month=2,Amount,NULL)) AS `2`. No values give an
// empty text, which pivot replaces.
QString valuesToColumnsExpr(TDataSourceKind kind, const PivotValues &pv, const PivotCall &call)
{
    QString result;
    const QString op = pv.op.isEmpty() ? QStringLiteral("=") : pv.op;
    QString extra = call.extra;
    if (!extra.isEmpty() && !extra.toUpper().startsWith(QLatin1String("AND ")) && !extra.toUpper().startsWith(QLatin1String("OR ")))
        extra = QStringLiteral(" AND ") + extra;
    const QString valueExpr = call.valueExpr.trimmed();
    QStringList expressions;
    // A bracketed list such as (Qty,Amount) gives one column per value and expression. It is cut
    // at each comma, so the expressions must hold no commas of their own.
    if (valueExpr.startsWith(u'(') && valueExpr.endsWith(u')'))
        expressions = valueExpr.mid(1, valueExpr.size() - 2).split(u',');
    const bool single = expressions.size() <= 1;
    if (expressions.size() == 1)
        expressions[0] = expressions[0].trimmed();
    int longNames = 0;
    bool blankWritten = false;
    const QString quote = aliasQuote(kind);

    auto condition = [&](const QVariant &value, QString &display) -> std::optional<QString> {
        if (!value.isValid() || value.isNull() || SqlValueText(value).isEmpty()) {
            if (blankWritten)
                return std::nullopt;
            // Null and empty values share one BLANK column; a later one gives nullopt and is
            // passed over, as two columns would have the same name.
            blankWritten = true;
            display = QStringLiteral("BLANK");
            return pv.field + QStringLiteral("=NULL");
        }
        display = SqlValueText(value);
        if (IsDateFieldType(pv.fieldType)) {
            QString literal;
            if (!call.dateFormat.isEmpty()) {
                literal = FormatDateText(call.dateFormat, dayOrDateTime(value));
                // A format that opens with one of these characters brings its own delimiters:
                // '#'MM/dd/yyyy'#' turns 5 March 2024 into #03/05/2024#. Other formats are wrapped
                // in the dialect's date quote.
                const QChar first = call.dateFormat[0];
                if (first != u'\'' && first != u'!' && first != u'`' && first != u'"')
                    literal = DateQuote(kind) + literal + DateQuote(kind);
            } else {
                literal = DateLiteral(kind, QString(), dayOrDateTime(value));
            }
            return pv.field + u'=' + literal;
        }
        if (IsTextFieldType(pv.fieldType)) {
            const QString text = op == QLatin1String("=") ? SqlTextLiteral(display, kind) : display;
            // The first value over 64 characters keeps 62 and ends in "_1"; the running number
            // keeps long values with the same beginning apart. The condition uses text, made
            // before the cut, and so compares the full value.
            if (display.size() > 64) {
                const QString suffix = QStringLiteral("_%1").arg(++longNames);
                display = display.left(64 - suffix.size()) + suffix;
            }
            return pv.field + op + text;
        }
        return pv.field + u'=' + display;
    };
    auto cleanAlias = [&](QString alias) { return alias.remove(quote); };
    auto append = [&](const QString &cond, const std::optional<QString> &second, QString expr, const QString &alias) {
        QString aggregate = call.aggregate;
        SplitAggregate(expr, aggregate);
        if (!result.isEmpty())
            result += u',';
        result += FieldIfExpr(kind, cond + extra, expr, call.elseText, aggregate, alias);
        // The subtracted part has no alias, and a difference passes an empty one for the first
        // part too, because "AS" in the middle of a subtraction is not valid SQL.
        if (second)
            result += u'-' + FieldIfExpr(kind, *second + extra, expr, call.elseText, aggregate, QString());
        return aggregate;
    };

    const qsizetype count = pv.difference ? std::min<qsizetype>(1, pv.values.size()) : pv.values.size();
    for (qsizetype i = 0; i < count; ++i) {
        QString display;
        const auto cond = condition(pv.values[i], display);
        if (!cond)
            continue;
        std::optional<QString> second;
        if (pv.difference && pv.values.size() > 1) {
            QString ignored;
            second = condition(pv.values[1], ignored);
        }
        if (single) {
            append(*cond, second, expressions.isEmpty() ? valueExpr : expressions[0], pv.difference ? QString() : cleanAlias(display));
            continue;
        }
        for (const QString &e : expressions) {
            QString inner = e.trimmed(), aggregate = call.aggregate;
            const bool isAggregate = SplitAggregate(inner, aggregate);
            QString label = isAggregate ? display + u' ' + aggregate + u'(' + inner + u')' : display + QStringLiteral(" (") + e.trimmed() + u')';
            label.remove(u'\'');
            append(*cond, second, e.trimmed(), pv.difference ? QString() : cleanAlias(label));
        }
    }
    return result;
}

QString pivot(const QString &result, const FuncParams &p, const AdoConnection &connection)
{
    QString rest = result;
    // The call is taken out first, so that a SELECT inside its parameters does not supply the FROM
    // and WHERE clauses looked for next.
    rest.remove(p.FullName, Qt::CaseInsensitive);
    const QString fieldExpr = p.Params[0];
    const QString from = GetFromClause(rest);
    QString where = GetWhereClause(rest);
    if (!where.isEmpty())
        where = QStringLiteral(" WHERE ") + where;
    QString query = QStringLiteral("SELECT DISTINCT ") + fieldExpr + QStringLiteral(" FROM ") + from + where;
    if (p.Params.size() >= 5 && !p.Params[4].isEmpty()) {
        QString sort = p.Params[4];
        const QString upper = sort.toUpper();
        if (upper == QLatin1String("FALSE") || upper == QLatin1String("NO")) {
            query += QStringLiteral(" ORDER BY ") + fieldExpr + QStringLiteral(" DESC");
        } else if (upper != QLatin1String("TRUE") && upper != QLatin1String("YES")) {
            // Any other text is a sort expression, such as "MonthNo DESC". Grouping replaces
            // DISTINCT, since databases commonly refuse to order a DISTINCT query by something it
            // does not select; the direction is cut off because it cannot stand in GROUP BY.
            QString direction;
            if (upper.endsWith(QLatin1String(" DESC"))) {
                sort.chop(5);
                direction = QStringLiteral(" DESC");
            } else if (upper.endsWith(QLatin1String(" ASC"))) {
                sort.chop(4);
                direction = QStringLiteral(" ASC");
            }
            query = QStringLiteral("SELECT ") + fieldExpr + QStringLiteral(" FROM ") + from + where + QStringLiteral(" GROUP BY ")
                    + fieldExpr + u',' + sort + QStringLiteral(" ORDER BY ") + sort + direction;
        }
    }
    PivotValues pv;
    PivotCall call;
    call.aggregate = p.Params[1];
    call.valueExpr = p.Params[2];
    call.dateFormat = p.FormatDate;
    if (parseSubt(fieldExpr, pv)) {
        // SUBT needs 0 and not NULL: if no row matched one side, subtracting NULL would make the
        // whole difference NULL.
        call.elseText = QStringLiteral("0");
    } else if (!parseInList(fieldExpr, connection, pv)) {
        AdoRecordset rs = GetRS(query, connection);
        pv.fieldType = rs->fieldCount() ? rs->fields()[0].type : 0;
        pv.values = firstFieldValues(*rs);
        pv.field = fieldExpr;
        rs->Close();
    }
    if (p.Params.size() >= 6)
        call.extra = p.Params[5].trimmed();
    QString columns = valuesToColumnsExpr(GetLastSourceKind(), pv, call);
    // With no values the SELECT list would hold an empty place; one NULL column fills it.
    if (columns.isEmpty())
        columns = QStringLiteral("NULL AS [BLANK]");
    QString out = result;
    replaceFirstOf(out, p.FullName, columns);
    return out;
}

} // namespace

QString SqlTextLiteral(const QString &AText, TDataSourceKind AKind)
{
    QString escaped = AText;
    // MySQL reads a backslash in a literal as an escape: a text ending in one would take the
    // closing quote into the text, and what follows would be read as SQL.
    if (AKind == dskMySQL)
        escaped.replace(u'\\', QStringLiteral("\\\\"));
    escaped.replace(u'\'', QStringLiteral("''"));
    return u'\'' + escaped + u'\'';
}

// Fifteen digits drop binary noise: 0.1 + 0.2 reads 0.3. Dates come day first, for column names;
// conditions on date fields use DateLiteral. A null gives an empty text, which the pivot takes as
// blank.
QString SqlValueText(const QVariant &AValue)
{
    if (AValue.typeId() == QMetaType::Double || AValue.typeId() == QMetaType::Float)
        return QString::number(AValue.toDouble(), 'g', 15);
    if (AValue.typeId() == QMetaType::QDate)
        return AValue.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    if (AValue.typeId() == QMetaType::QDateTime)
        return AValue.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    return AValue.toString();
}

// Answers the word's place counted from 1, as AFrom is, and 0 when there is none. The search minds
// case, so clauseAfter passes upper-case text; a match inside a longer word is passed over.
int FindSqlWord(const QString &AWord, const QString &AText, int AFrom)
{
    if (AWord.isEmpty())
        return 0;
    for (qsizetype at = AText.indexOf(AWord, std::max(0, AFrom - 1)); at >= 0; at = AText.indexOf(AWord, at + 1)) {
        const qsizetype after = at + AWord.size();
        if ((at == 0 || isBlank(AText[at - 1])) && (after >= AText.size() || isBlank(AText[after])))
            return int(at + 1);
    }
    return 0;
}

// The stop words are in the order in which the clauses stand in a statement, because clauseAfter
// ends at the first listed one it finds, not at the nearest.
QString GetFromClause(const QString &ASQL) { return clauseAfter(ASQL, "FROM", {"WHERE", "HAVING", "GROUP BY", "ORDER BY"}); }

QString GetWhereClause(const QString &ASQL) { return clauseAfter(ASQL, "WHERE", {"HAVING", "GROUP BY", "ORDER BY"}); }

// "SUM(Qty)" leaves Qty in AExpr and SUM in AAggregate. When the answer is false, AAggregate keeps
// what the caller put in and AExpr is only trimmed.
bool SplitAggregate(QString &AExpr, QString &AAggregate)
{
    const QString expr = AExpr.trimmed();
    AExpr = expr;
    if (!expr.endsWith(u')'))
        return false;
    const QString upper = expr.toUpper();
    int n = 0;
    for (const char *name : {"SUM(", "MIN(", "MAX(", "AVG("}) {
        if (upper.startsWith(QLatin1String(name)))
            n = 4;
    }
    if (upper.startsWith(QLatin1String("COUNT(")))
        n = 6;
    if (upper.startsWith(QLatin1String("AVERAGE(")))
        n = 8;
    if (n == 0)
        return false;
    AAggregate = expr.left(n - 1);
    AExpr = expr.mid(n, expr.size() - n - 1);
    return true;
}

QString DateQuote(TDataSourceKind AKind) { return isServerKind(AKind) ? QStringLiteral("'") : QStringLiteral("#"); }

QString DateFormatForKind(TDataSourceKind AKind, const QString &ATimeFormat)
{
    const QString format = isServerKind(AKind) ? QStringLiteral("yyyy-MM-dd") : QStringLiteral("MM/dd/yy");
    return ATimeFormat.isEmpty() ? format : format + u' ' + ATimeFormat;
}

// Without a time format, 5 March 2024 becomes DATE '2024-03-05' for Oracle, '2024-03-05' for the
// other servers and #03/05/24# elsewhere.
QString DateLiteral(TDataSourceKind AKind, const QString &ATimeFormat, const QDateTime &ADate)
{
    const QString prefix = AKind == dskOracle ? QStringLiteral("DATE ") : QString();
    return prefix + DateQuote(AKind) + FormatDateText(DateFormatForKind(AKind, ATimeFormat), ADate) + DateQuote(AKind);
}

// Reads the format as runs of one letter, upper or lower case alike; text in quotes is copied
// without them, up to the end if the quote is not closed. Month and day names are English whatever
// the system's language.
QString FormatDateText(const QString &AFormat, const QDateTime &ADate)
{
    QString out;
    bool afterHour = false;
    const QString f = AFormat;
    auto runOf = [&](qsizetype i) {
        qsizetype j = i;
        while (j < f.size() && f[j].toLower() == f[i].toLower())
            ++j;
        return j - i;
    };
    auto nextLetter = [&](qsizetype from) {
        for (qsizetype j = from; j < f.size(); ++j) {
            if (f[j].isLetter())
                return f[j].toLower();
        }
        return QChar();
    };
    const QDate d = ADate.date();
    const QTime t = ADate.time();
    for (qsizetype i = 0; i < f.size();) {
        const QChar c = f[i].toLower();
        if (f[i] == u'\'' || f[i] == u'"') {
            const qsizetype end = f.indexOf(f[i], i + 1);
            out += f.mid(i + 1, (end < 0 ? f.size() : end) - i - 1);
            i = end < 0 ? f.size() : end + 1;
            continue;
        }
        const qsizetype n = runOf(i);
        switch (c.unicode()) {
        case u'y':
            out += n <= 2 ? QStringLiteral("%1").arg(d.year() % 100, 2, 10, QLatin1Char('0')) : QString::number(d.year());
            break;
        case u'm':
            // M and m are the same letter here, so the place decides: one or two right after the
            // hour, as in HH:mm, or right before seconds, as in mm:ss, are minutes; in dd/MM/yyyy
            // they are the month. "n" always means minutes.
            if ((afterHour || nextLetter(i + n) == u's') && n <= 2)
                out += QStringLiteral("%1").arg(t.minute(), int(n), 10, QLatin1Char('0'));
            else if (n >= 4)
                out += QLocale::c().monthName(d.month());
            else if (n == 3)
                out += QLocale::c().monthName(d.month(), QLocale::ShortFormat);
            else
                out += QStringLiteral("%1").arg(d.month(), int(n), 10, QLatin1Char('0'));
            break;
        case u'd':
            if (n >= 4)
                out += QLocale::c().dayName(d.dayOfWeek());
            else if (n == 3)
                out += QLocale::c().dayName(d.dayOfWeek(), QLocale::ShortFormat);
            else
                out += QStringLiteral("%1").arg(d.day(), int(n), 10, QLatin1Char('0'));
            break;
        case u'h':
            out += QStringLiteral("%1").arg(t.hour(), int(std::min<qsizetype>(n, 2)), 10, QLatin1Char('0'));
            break;
        case u'n':
            out += QStringLiteral("%1").arg(t.minute(), int(std::min<qsizetype>(n, 2)), 10, QLatin1Char('0'));
            break;
        case u's':
            out += QStringLiteral("%1").arg(t.second(), int(std::min<qsizetype>(n, 2)), 10, QLatin1Char('0'));
            break;
        case u'z':
            out += QStringLiteral("%1").arg(t.msec(), 3, 10, QLatin1Char('0'));
            break;
        default:
            out += f.mid(i, n);
            break;
        }
        if (c.isLetter())
            afterHour = c == u'h';
        i += n;
    }
    return out;
}

QString FieldIfExpr(TDataSourceKind AKind, QString ACondition, const QString &AThen, const QString &AElse, QString AAggregate,
                    QString AAlias)
{
    if (AKind != dskOracle)
        ACondition.replace(u'"', u'\'');
    AAggregate.remove(u'"');
    QString text;
    if (isServerKind(AKind))
        text = AAggregate + QStringLiteral("(CASE WHEN ") + ACondition + QStringLiteral(" THEN ") + AThen
               + (AElse.isEmpty() ? QString() : QStringLiteral(" ELSE ") + AElse) + QStringLiteral(" END)");
    else
        text = AAggregate + QStringLiteral("(IIF(") + ACondition + u',' + AThen + (AElse.isEmpty() ? QString() : u',' + AElse)
               + QStringLiteral("))");
    AAlias = AAlias.trimmed();
    if (!AAlias.isEmpty()) {
        // The Access engine allows no dot or exclamation mark in a field name, so "Jan.2024"
        // becomes Jan_2024.
        AAlias.replace(u'.', u'_').replace(u'!', u'_');
        const QString quote = aliasQuote(AKind);
        if (AAlias.startsWith(u'[') || AAlias.startsWith(quote))
            text += QStringLiteral(" AS ") + AAlias;
        else
            text += QStringLiteral(" AS ") + quote + AAlias + quote;
    }
    return text;
}

bool IsDateFieldType(int AType) { return AType == 7 || AType == 133 || AType == 134 || AType == 135; }

bool IsTextFieldType(int AType)
{
    return AType == 8 || AType == 129 || AType == 130 || (AType >= 200 && AType <= 203);
}

QString ConvertToSql(const QString &ASQL, const AdoConnection &AConnection)
{
    QString result = ASQL;
    for (const char *nameText : {"VALUESTOCOLUMNS", "FIELDIF", "VTC", "RANGE"}) {
        const QString name = QLatin1String(nameText);
        // Each search starts after the last call handled, so a call left in place (RANGE, or a
        // FIELDIF that gives nothing) is not found again.
        qsizetype from = 0;
        FuncParams p;
        while (from < result.size() && GetFuncFromStr(name, result.mid(from), p) == 0) {
            const qsizetype at = from + p.Pos - 1;
            QString replacement;
            if (name == QLatin1String("FIELDIF")) {
                // The branches may hold calls of their own and are translated before they are
                // built in. A missing third parameter becomes NULL, while an empty one leaves the
                // ELSE part out.
                const QString then = ConvertToSql(p.Params.value(1), AConnection);
                const QString otherwise = p.Params.size() >= 3 ? ConvertToSql(p.Params[2], AConnection) : QStringLiteral("NULL");
                replacement = FieldIfExpr(GetLastSourceKind(), p.Params.value(0), then, otherwise, p.Params.value(3), p.Params.value(4));
                if (!replacement.isEmpty()) {
                    // The place is taken before the replacement, since the call's text is gone
                    // after it; the search goes on behind the new text.
                    const qsizetype callAt = result.indexOf(p.FullName, 0, Qt::CaseInsensitive);
                    replaceFirstOf(result, p.FullName, replacement);
                    from = callAt + replacement.size();
                    continue;
                }
            } else if (name != QLatin1String("RANGE")) {
                const QString before = result;
                result = pivot(result, p, AConnection);
                const qsizetype callAt = before.indexOf(p.FullName, 0, Qt::CaseInsensitive);
                // This is the end of the new columns: a call of 20 characters at 7 that grew into
                // 50 gives 7 + 30 + 20 = 57.
                from = callAt + (result.size() - before.size()) + p.FullName.size();
                continue;
            }
            from = at + p.FullName.size();
        }
    }
    return result;
}
