/*
 * Runs upgrade scripts statement by statement, asking the guards written above a statement just
 * before its turn. A script is split, the guard lines of a statement are parsed into a kind and
 * its arguments, and each guard becomes a count query against information_schema or the table
 * itself. Because the answers are read from the live database, a guard sees what earlier
 * statements did, and a repeated run skips what is already in place. One hook, shared by the whole
 * process, is called ahead of the statements sent here.
 */
#include "db/QorUpgradeScript.h"

#include "db/QorDBUtils.h"
#include "platform/core/QorError.h"
#include "platform/dac/SqlSplitter.h"
#include "util/SqlGuards.h"

#include <QRegularExpression>

namespace {

// One parsed guard line. For "-- @unless-row T A = 1" Kind is unless-row, Args are T, A, = and 1,
// and Rest is "A = 1" with its spacing kept, which Args would lose.
struct TGuard
{
    QString Kind;
    QStringList Args;
    QString Rest;        // the text after the table name (the condition of a row guard)
};

// Held in a function so that it is constructed on first use, whatever the order in which static
// objects are initialised. Empty until a hook is set.
TQorUpgradeStatementHook &statementHook()
{
    static TQorUpgradeStatementHook hook;
    return hook;
}

QList<TGuard> guardsOf(const QString &AStatement)
{
    QList<TGuard> guards;
    const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QRegularExpression kindTableRest(QStringLiteral("^-- @\\S+\\s+\\S+\\s+(.*)$"));
    for (const QString &t : UpgradeGuardLines(AStatement)) {
        TGuard guard;
        // Skips the four characters "-- @". A line with nothing after them gets the kind "?",
        // which guardHolds refuses.
        QStringList words = t.mid(4).split(blanks, Qt::SkipEmptyParts);
        guard.Kind = words.isEmpty() ? QStringLiteral("?") : words.takeFirst();
        guard.Args = words;
        const QRegularExpressionMatch tableAndRest = kindTableRest.match(t);
        if (tableAndRest.hasMatch())
            guard.Rest = tableAndRest.captured(1);
        guards.append(guard);
    }
    return guards;
}

int countOf(TQorConnection &AConnection, const QString &ASQL)
{
    return ExecuteOrRaise(AConnection, ASQL)->Fields(0).AsInteger();
}

// DATABASE() limits the count to the connection's current database; a table of the same name in
// another one on the server does not count. AWhere is appended as it is and must begin with " AND"
// or be empty.
QString schemaCount(const QString &AView, const QString &ATable, const QString &AWhere)
{
    return QStringLiteral("SELECT COUNT(*) FROM information_schema.%1 WHERE TABLE_SCHEMA = DATABASE() "
                          "AND TABLE_NAME = '%2'%3")
        .arg(AView, SqlEscape(ATable), AWhere);
}

// STATISTICS has one row per column of an index, so an index over two columns counts 2; hence the
// test for more than 0.
bool indexExists(TQorConnection &AConnection, const QString &ATable, const QString &AIndex)
{
    return countOf(AConnection, schemaCount(QStringLiteral("STATISTICS"), ATable,
                                            QStringLiteral(" AND INDEX_NAME = '") + SqlEscape(AIndex) + QLatin1Char('\'')))
           > 0;
}

bool foreignKeyExists(TQorConnection &AConnection, const QString &ATable, const QString &AName)
{
    return countOf(AConnection, schemaCount(QStringLiteral("TABLE_CONSTRAINTS"), ATable,
                                            QStringLiteral(" AND CONSTRAINT_TYPE = 'FOREIGN KEY' AND CONSTRAINT_NAME = '")
                                                + SqlEscape(AName) + QLatin1Char('\'')))
           > 0;
}

bool guardHolds(TQorConnection &AConnection, const TGuard &AGuard)
{
    // A guard with too few words raises an error instead of being taken as true or false, so a
    // faulty script stops before the statement is sent.
    const auto arg = [&](int i) -> QString {
        if (i >= AGuard.Args.size())
            throw qor::Error(QStringLiteral("Điều kiện \"%1\" của tệp nâng cấp CSDL thiếu tham số.").arg(AGuard.Kind));
        return AGuard.Args[i];
    };
    // These are lambdas so that a query is sent only for the kind of guard at hand, and arg(1) is
    // asked for only where a column is needed.
    const auto tableExists = [&] { return countOf(AConnection, schemaCount(QStringLiteral("TABLES"), arg(0), QString())) > 0; };
    const auto columnCount = [&](const QString &AMore) {
        return countOf(AConnection, schemaCount(QStringLiteral("COLUMNS"), arg(0),
                                                QStringLiteral(" AND COLUMN_NAME = '") + SqlEscape(arg(1)) + QLatin1Char('\'') + AMore));
    };
    if (AGuard.Kind == QLatin1String("unless-table"))
        return !tableExists();
    if (AGuard.Kind == QLatin1String("if-table"))
        return tableExists();
    if (AGuard.Kind == QLatin1String("unless-column"))
        return columnCount(QString()) == 0;
    if (AGuard.Kind == QLatin1String("if-column"))
        return columnCount(QString()) > 0;
    // With N = 100 a column of 50 characters passes; once widened to 100 it no longer does, so a
    // second run leaves it alone. A missing column counts 0, and a column that is not text has a
    // NULL length, which no comparison matches.
    if (AGuard.Kind == QLatin1String("if-shorter"))
        return columnCount(QStringLiteral(" AND CHARACTER_MAXIMUM_LENGTH < ") + QString::number(arg(2).toInt())) > 0;
    if (AGuard.Kind == QLatin1String("unless-row")) {
        arg(1);   // raises when the condition is missing
        return countOf(AConnection, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(SqlIdent(arg(0)), AGuard.Rest)) == 0;
    }
    if (AGuard.Kind == QLatin1String("unless-index"))
        return !indexExists(AConnection, arg(0), arg(1));
    if (AGuard.Kind == QLatin1String("if-index"))
        return indexExists(AConnection, arg(0), arg(1));
    if (AGuard.Kind == QLatin1String("unless-fk"))
        return !foreignKeyExists(AConnection, arg(0), arg(1));
    if (AGuard.Kind == QLatin1String("if-fk"))
        return foreignKeyExists(AConnection, arg(0), arg(1));
    // The existence test must come first, as counting the rows of a missing table would fail.
    if (AGuard.Kind == QLatin1String("if-empty"))   // a missing table holds no row either
        return !tableExists() || GetRecordCount(AConnection, SqlIdent(arg(0))) == 0;
    // A misspelt kind stops the script; letting it pass would run the statement unguarded.
    throw qor::Error(QStringLiteral("Điều kiện \"%1\" của tệp nâng cấp CSDL không hợp lệ.").arg(AGuard.Kind));
}

} // namespace

QStringList UpgradeGuardLines(const QString &AStatement)
{
    QStringList lines;
    for (const QString &line : AStatement.split(QLatin1Char('\n'))) {
        const QString t = line.trimmed();
        // A blank line among the comments above a statement still leaves them the statement's:
        // dropping its guards would run it again on a second upgrade.
        if (t.isEmpty())
            continue;
        // The first line that is no "--" comment ends the search, and that includes one opening
        // with another comment style.
        if (!t.startsWith(QLatin1String("--")))
            break;
        if (t.startsWith(QLatin1String("-- @")))
            lines.append(t);
    }
    return lines;
}

void RunUpgradeScript(TQorConnection &AConnection, const QString &AScript)
{
    for (const QString &statement : dac::splitStatements(AScript)) {
        if (statementHook())
            statementHook()(statement);
        bool holds = true;
        // Once one guard fails the later ones are not asked, so their order matters: an if-table
        // line above an unless-row line keeps the row query away from a table that does not exist.
        for (const TGuard &guard : guardsOf(statement))
            holds = holds && guardHolds(AConnection, guard);
        if (holds)
            AConnection.ExecuteDirect(statement);
    }
}

// Guard lines in the text are not read here; the statement is sent unconditionally.
void RunUpgradeStatement(TQorConnection &AConnection, const QString &AStatement)
{
    if (statementHook())
        statementHook()(AStatement);
    AConnection.ExecuteDirect(AStatement);
}

// After the swap AHook holds the former hook, which the caller can pass back later to restore it.
TQorUpgradeStatementHook SetUpgradeStatementHook(TQorUpgradeStatementHook AHook)
{
    std::swap(statementHook(), AHook);
    return AHook;
}
