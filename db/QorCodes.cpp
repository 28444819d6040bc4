#include "db/QorCodes.h"

#include "db/QorDBUtils.h"
#include "db/QorRetriedTransaction.h"
#include "util/QorFormat.h"
#include "util/SqlGuards.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace {

constexpr int kDefaultWidth = 8;
const QString kDefaultVoucherTable = QStringLiteral("tblinvoiceheader");
const QString kDefaultCodeField = QStringLiteral("CODE");

QString orDefault(const QString &value, const QString &fallback)
{
    return value.isEmpty() ? fallback : value;
}

// Running numbers are 64-bit; the code shows their lower 32 bits.
int codeNumber(qint64 n)
{
    return int(qint32(quint32(quint64(n))));
}

bool hasRow(TQorConnection &connection, const QString &sql)
{
    return !ExecuteOrRaise(connection, sql)->IsEmpty();
}

// Whether the look finds a row; `then` (statements answering no rows) runs after it, in the same
// round trip on a direct connection and on its own through the line protocol.
bool hasRowThen(TQorConnection &connection, const QString &look, const QString &then)
{
    if (then.isEmpty())
        return hasRow(connection, look);
    if (connection.ConnectionType() != cntSQL) {
        const bool found = hasRow(connection, look);
        connection.ExecuteDirect(then);
        return found;
    }
    return hasRow(connection, look + u';' + then);
}

// The condition that the field holds the code. The comparison is the column's own collation, as
// strcmp() on the column compares too (case, accents and trailing spaces count as its collation
// counts them); written as an equality it finds the row through an index on the field, where
// strcmp() read every row of the company.
QString holdsCode(const QString &field, const QString &code)
{
    return FormatSql(QStringLiteral("%s = '%s'"), {field, SqlEscape(code)});
}

qint64 firstValue(TQorConnection &connection, const QString &sql)
{
    const auto query = ExecuteOrRaise(connection, sql);
    return query->IsEmpty() ? 0 : query->Fields(0).AsLargeInt();
}

// Whether a row of the table holds the code (card codes: the whole table).
class CardCodeLookup
{
public:
    CardCodeLookup(TQorConnection &connection, const QString &table, const QString &field)
        : m_connection(connection), m_table(table), m_field(field)
    {
    }

    // AThen: statements run after the look (hasRowThen).
    bool used(const QString &code, const QString &then = QString()) const
    {
        return hasRowThen(m_connection,
                          QStringLiteral("SELECT 1 FROM %1 WHERE %2 LIMIT 0,1").arg(m_table, holdsCode(m_field, code)), then);
    }

private:
    TQorConnection &m_connection;
    QString m_table;
    QString m_field;
};

// Whether a row of the table in the period and the working company holds the code. AHead is what
// the statement selects.
class PeriodCodeLookup
{
public:
    PeriodCodeLookup(TQorConnection &connection, const QString &head, const QString &table, int period,
                     const QString &field)
        : m_connection(connection), m_head(head), m_table(table), m_period(period), m_field(field)
    {
    }

    // AThen: statements run after the look (hasRowThen).
    bool used(const QString &code, const QString &then = QString()) const
    {
        return hasRowThen(m_connection,
                          FormatSql(m_head + QStringLiteral(" FROM %s WHERE PERIOD_ID = %d AND COMPANY_ID=%d AND "),
                                    {m_table, m_period, CurrentCompanyID})
                              + holdsCode(m_field, code) + QStringLiteral(" LIMIT 0,1"),
                          then);
    }

private:
    TQorConnection &m_connection;
    QString m_head;
    QString m_table;
    int m_period;
    QString m_field;
};

// The first code from the number onward that the lookup finds free. AThen(n), when given, is sent
// with the look for number n.
template <typename Lookup>
QString firstFreeCode(const Lookup &lookup, const QString &prefix, int width, qint64 start,
                      const std::function<QString(qint64)> &then = {})
{
    qint64 n = start;
    QString candidate = PadCodeNumber(codeNumber(n), prefix, width);
    while (lookup.used(candidate, then ? then(n) : QString())) {
        ++n;
        candidate = PadCodeNumber(codeNumber(n), prefix, width);
    }
    return candidate;
}

// The statement reading the period's highest code written as this numbering writes it (the prefix,
// then digits to the full width). Read backwards along the code's key from the top of the prefix's
// range, it costs the same however many vouchers the period holds, where counting them read every
// one. Codes of another form are passed over; a width that leaves no room for padding has no fixed
// length to look for (no statement), and the stored running number alone then counts.
QString highestOfSeriesSql(const QString &table, int period, const QString &field, const QString &prefix, int width)
{
    if (width <= prefix.size() + 1)
        return QString();
    QString pattern = prefix;
    pattern.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('%'), QStringLiteral("\\%"))
        .replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return FormatSql(QStringLiteral("SELECT %s FROM %s WHERE %s LIKE '%s%%' AND CHAR_LENGTH(%s) = %d AND SUBSTRING(%s, %d) "
                                    "REGEXP '^[0-9]+$' AND PERIOD_ID = %d AND COMPANY_ID = %d ORDER BY %s DESC LIMIT 1"),
                     {field, table, field, SqlEscape(pattern), field, width, field, int(prefix.size()) + 1, period,
                      CurrentCompanyID, field});
}

// The rows of each statement: in one round trip on a direct connection, one after another through
// the line protocol.
std::vector<std::unique_ptr<dac::DataSet>> eachResult(TQorConnection &connection, const QStringList &statements)
{
    if (connection.ConnectionType() == cntSQL)
        return connection.Native().QueryEach(statements.join(u';'));
    std::vector<std::unique_ptr<dac::DataSet>> sets;
    for (const QString &sql : statements)
        sets.push_back(ExecuteOrRaise(connection, sql));
    return sets;
}

// The number the search starts from: the category's running number, or past the period's highest
// code of the series when that reaches further. The running number is read with its row locked for
// the rest of the transaction, and the highest code once the lock is held (the two statements go
// in one text, in that order): a second save of the series waits until the first one ends and then
// sees the voucher it stored, where reading without the lock both saves took the same number and
// one of them had to be renumbered after its commit. The row is locked alone, not the transaction
// type it was found through, which the saves of other companies share. `AboveHighest`: the period's
// highest code of the series was read (or there is none) and the start lies above it.
struct LockedStart
{
    qint64 Start = 0;
    bool AboveHighest = false;
};

LockedStart lockedStart(TQorConnection &connection, qint64 numberingID, const QString &highestSql,
                        qsizetype prefixLength)
{
    QStringList statements{
        QStringLiteral("SELECT CODE_FROM FROM tbltranstypecatcompany WHERE ID = %1 FOR UPDATE").arg(numberingID)};
    if (!highestSql.isEmpty())
        statements << highestSql;
    const auto sets = eachResult(connection, statements);
    LockedStart locked;
    locked.Start = sets.at(0)->IsEmpty() ? 0 : sets.at(0)->Fields(0).AsLargeInt();
    if (sets.size() > 1) {
        qint64 highest = 0;
        bool read = true;
        if (!sets.at(1)->IsEmpty())
            highest = sets.at(1)->Fields(0).AsString().mid(prefixLength).toLongLong(&read);
        if (highest > 0)
            locked.Start = std::max(locked.Start, highest + 1);
        if (locked.Start == 0)
            locked.Start = 1;
        locked.AboveHighest = read && locked.Start > highest;
    }
    return locked;
}

// Whether the number's code has the series' own form: the prefix, then the number's digits padded
// to the width, as the period's highest code of the series is looked for.
bool hasSeriesForm(qint64 number, qsizetype prefixLength, int width)
{
    return number >= 1 && number <= std::numeric_limits<qint32>::max()
        && QString::number(number).size() <= width - prefixLength;
}

} // namespace

QString PadCodeNumber(int AValue, const QString &APrefix, int AWidth, QChar AFill)
{
    const QString digits = QString::number(AValue);
    const qsizetype fill = qsizetype(AWidth) - APrefix.size() - digits.size();
    return APrefix + (fill > 0 ? QString(fill, AFill) : QString()) + digits;
}

// ---------------------------------------------------------------------------------------------

QString GetNewCardCode(TQorConnection &AConnection, const QString &ATableName, const QString &AFieldCode,
                       const QString &ACurrentCode, const QString &APrefix, int AWidth, qint64 AStart)
{
    const QString table = SqlIdent(ATableName);
    const QString field = SqlIdent(orDefault(AFieldCode, kDefaultCodeField));
    const CardCodeLookup lookup(AConnection, table, field);
    if (!ACurrentCode.isEmpty() && !lookup.used(ACurrentCode))
        return ACurrentCode;

    int width = AWidth == 0 ? kDefaultWidth : AWidth;
    QString prefix = APrefix;
    qint64 running = 0;
    const auto rule = ExecuteOrRaise(AConnection, FormatSql(QStringLiteral("SELECT * FROM tblcards WHERE %s LIKE '%s'"),
                                                            {QStringLiteral("CODE"), SqlEscape(table)}));
    if (rule->RecordCount() > 0) {
        running = AStart == -1 ? GetNextAutoIncrement(AConnection, table) : AStart;
        if (prefix.isEmpty())
            prefix = rule->FieldByName(QStringLiteral("CODE_FIRSTSTR")).AsString();
        const int ruleWidth = rule->FieldByName(QStringLiteral("CODE_COUNTCHARS")).AsInteger();
        width = ruleWidth != 0 ? ruleWidth : AWidth;
    } else {
        running = firstValue(AConnection, FormatSql(QStringLiteral("SELECT COUNT(*) FROM %0:s WHERE LEFT(%1:s,%2:d)='%3:s'"),
                                                    {table, field, int(APrefix.size()), SqlEscape(APrefix)}));
    }
    if (running <= 0)
        running = 1;
    return firstFreeCode(lookup, prefix, width, running);
}

static QString newVoucherCode(TQorConnection &AConnection, int APeriodID, int ATransTypeID, const QString &ATableName,
                             const QString &ACurrentCode, const QString &AFieldCode, const QString &APrefix,
                             int AWidth)
{
    const QString givenTable = SqlIdent(orDefault(ATableName, kDefaultVoucherTable));
    const QString field = SqlIdent(orDefault(AFieldCode, kDefaultCodeField));
    const QString company = QString::number(CurrentCompanyID);
    QString table = givenTable;
    QString prefix = APrefix;
    int width = AWidth == 0 ? kDefaultWidth : AWidth;

    const auto numbering = ExecuteOrRaise(
        AConnection,
        FormatSql(QStringLiteral("SELECT\r\n  tc.ID,\r\n  tc.NAME,\r\n  tc.TABLENAME,\r\n  tc.CODE_FIRSTSTR,\r\n"
                                 "  tc.CODE_COUNTCHARS,\r\n  tc.CODE_FROM,\r\n  tc.CODE_AUTO,\r\n  tc.CODE_AUTO_NAME,\r\n"
                                 "  tt.ID AS TT_ID\r\nFROM\r\n  tbltranstype tt\r\n  INNER JOIN tbltranstypecatcompany tc\r\n"
                                 "    ON tt.TRANSTYPECAT_ID = tc.TRANSTYPECAT_ID AND tc.COMPANY_ID = ")
                      + company + QStringLiteral("\r\nWHERE\r\n  tt.ID = %d AND tc.COMPANY_ID=%d"),
                  {ATransTypeID, CurrentCompanyID}));
    qint64 start = 0;
    qint64 numberingID = 0;
    if (!numbering->IsEmpty()) {
        numberingID = numbering->FieldByName(QStringLiteral("ID")).AsLargeInt();
        // A category may keep its vouchers in a table of its own; its name comes from the database.
        const QString rowTable = numbering->FieldByName(QStringLiteral("TABLENAME")).AsString();
        table = rowTable.isEmpty() ? givenTable : SqlIdent(rowTable);
        if (prefix.isEmpty())
            prefix = numbering->FieldByName(QStringLiteral("CODE_FIRSTSTR")).AsString();
        const int rowWidth = numbering->FieldByName(QStringLiteral("CODE_COUNTCHARS")).AsInteger();
        width = rowWidth != 0 ? rowWidth : AWidth;
    }
    const PeriodCodeLookup lookup(AConnection, QStringLiteral("SELECT CODE"), table, APeriodID, field);
    if (!ACurrentCode.isEmpty() && !lookup.used(ACurrentCode))
        return ACurrentCode;
    if (!numbering->IsEmpty()) {
        const LockedStart locked = lockedStart(
            AConnection, numberingID, highestOfSeriesSql(table, APeriodID, field, prefix, width), prefix.size());
        start = locked.Start;
        // A code of the series' form above the period's highest one, read under the lock, is free:
        // it is stored as the running number without a look, with the save's next statement.
        if (locked.AboveHighest && hasSeriesForm(start, prefix.size(), width)) {
            AConnection.ExecuteWithNext(
                QStringLiteral("UPDATE tbltranstypecatcompany SET CODE_FROM = %1 WHERE ID = %2").arg(start).arg(numberingID));
            return PadCodeNumber(codeNumber(start), prefix, width);
        }
    }
    if (start == 0)
        start = 1;
    // Each number is stored as the running one in the same round trip as it is looked up: the
    // last one stored is the number handed out.
    const auto storedAsRunning = [&](qint64 n) {
        return FormatSql(QStringLiteral("UPDATE\r\n  tbltranstype tt\r\n  INNER JOIN tbltranstypecatcompany tc\r\n"
                                        "    ON tt.TRANSTYPECAT_ID = tc.TRANSTYPECAT_ID AND tc.COMPANY_ID = ")
                             + company
                             + QStringLiteral("\r\n SET\r\n   tc.CODE_FROM = %d\r\nWHERE\r\n  tt.ID = %d AND "
                                              "tc.COMPANY_ID=%d"),
                         {n, ATransTypeID, CurrentCompanyID});
    };
    return firstFreeCode(lookup, prefix, width, start, storedAsRunning);
}

// Asked outside a save (a form proposing the next number), the number is found in a transaction
// of its own: the running number stays locked from its look to its write, and a crossing with
// another clerk's save (a deadlock on the numbering row) runs the look again instead of failing.
QString GetNewVoucherCode(TQorConnection &AConnection, int APeriodID, int ATransTypeID,
                          const QString &ATableName, const QString &ACurrentCode,
                          const QString &AFieldCode, const QString &APrefix, int AWidth)
{
    QString code;
    RunInOwnTransaction(AConnection, true, [&] {
        code = newVoucherCode(AConnection, APeriodID, ATransTypeID, ATableName, ACurrentCode, AFieldCode, APrefix,
                              AWidth);
        return true;
    });
    return code;
}

QString GetNewCodeByPrefix(TQorConnection &AConnection, int APeriodID, const QString &ACountPrefix,
                           const QString &ATableName, const QString &ACurrentCode,
                           const QString &AFieldCode, const QString &ACodePrefix, int AWidth)
{
    const int width = ACodePrefix.size() >= AWidth ? int(ACodePrefix.size()) + 2 : AWidth;
    const QString table = SqlIdent(orDefault(ATableName, kDefaultVoucherTable));
    const QString field = SqlIdent(AFieldCode);
    const QString countSql = FormatSql(
        QStringLiteral("SELECT count(*) \r\nFROM %0:s ih \r\nWHERE\r\n  ih.PERIOD_ID=%1:d AND ih.COMPANY_ID=%2:d AND \r\n"
                       "  LEFT(%3:s,")
            + QString::number(ACountPrefix.size()) + QStringLiteral(")='%4:s' "),
        {table, APeriodID, CurrentCompanyID, field, SqlEscape(ACountPrefix)});
    const PeriodCodeLookup lookup(AConnection, QStringLiteral("SELECT ") + field, table, APeriodID, field);
    if (!ACurrentCode.isEmpty() && !lookup.used(ACurrentCode))
        return ACurrentCode;
    qint64 start = firstValue(AConnection, countSql);
    if (start == 0)
        start = 1;
    return firstFreeCode(lookup, ACodePrefix, width, start);
}

int CountCodeInPeriod(TQorConnection &AConnection, int APeriodID, const QString &ATableName,
                      const QString &ACode, const QString &AFieldCode)
{
    if (ACode.isEmpty())
        return 0;
    return int(firstValue(AConnection,
                          FormatSql(QStringLiteral("SELECT COUNT(*) FROM %s WHERE PERIOD_ID = %d AND COMPANY_ID=%d AND "),
                                    {SqlIdent(ATableName), APeriodID, CurrentCompanyID})
                              + holdsCode(SqlIdent(AFieldCode), ACode)));
}

void CreateCompanyNumbering(TQorConnection &AConnection, int ACompanyID)
{
    const QString company = QString::number(ACompanyID);
    if (GetRecordCount(AConnection, QStringLiteral("tbltranstypecatcompany"), QStringLiteral("WHERE COMPANY_ID=") + company) != 0)
        return;
    AConnection.ExecuteDirect(
        QStringLiteral("INSERT INTO tbltranstypecatcompany (CODE_FIRSTSTR, CODE_COUNTCHARS, CODE_FROM, CODE_AUTO, "
                       "CODE_AUTO_NAME, RECORDANDPRINT, PRINTCOUNT, TRANSTYPECAT_ID, COMPANY_ID) \r\n"
                       "  (SELECT CODE_FIRSTSTR\r\n     , CODE_COUNTCHARS\r\n     , 1\r\n     , CODE_AUTO\r\n"
                       "     , CODE_AUTO_NAME\r\n     , RECORDANDPRINT\r\n     , PRINTCOUNT\r\n     , ID\r\n     , ")
        + company + QStringLiteral("\r\nFROM\r\n  tbltranstypecat);"));
}
