#include "db/QorUpgradeScript.h"

#include "db/QorDBUtils.h"
#include "platform/core/QorError.h"
#include "platform/dac/SqlSplitter.h"
#include "util/SqlGuards.h"

#include <QRegularExpression>

namespace {

struct TGuard
{
    QString Kind;        // empty: no guard
    QStringList Args;
};

// The guard of a statement: its last "-- @" comment line before the statement's text.
TGuard guardOf(const QString &AStatement)
{
    TGuard guard;
    for (const QString &line : AStatement.split(QLatin1Char('\n'))) {
        const QString t = line.trimmed();
        if (!t.startsWith(QLatin1String("--")))
            break;
        if (t.startsWith(QLatin1String("-- @"))) {
            QStringList words = t.mid(4).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
            guard.Kind = words.isEmpty() ? QStringLiteral("?") : words.takeFirst();
            guard.Args = words;
        }
    }
    return guard;
}

int countOf(TQorConnection &AConnection, const QString &ASQL)
{
    return ExecuteOrRaise(AConnection, ASQL)->Fields(0).AsInteger();
}

QString schemaCount(const QString &AView, const QString &ATable, const QString &AWhere)
{
    return QStringLiteral("SELECT COUNT(*) FROM information_schema.%1 WHERE TABLE_SCHEMA = DATABASE() "
                          "AND TABLE_NAME = '%2'%3")
        .arg(AView, SqlEscape(ATable), AWhere);
}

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
    const auto arg = [&](int i) -> QString {
        if (i >= AGuard.Args.size())
            throw qor::Error(QStringLiteral("Điều kiện \"%1\" của tệp nâng cấp CSDL thiếu tham số.").arg(AGuard.Kind));
        return AGuard.Args[i];
    };
    if (AGuard.Kind == QLatin1String("unless-table"))
        return countOf(AConnection, schemaCount(QStringLiteral("TABLES"), arg(0), QString())) == 0;
    if (AGuard.Kind == QLatin1String("unless-column"))
        return countOf(AConnection, schemaCount(QStringLiteral("COLUMNS"), arg(0),
                                                QStringLiteral(" AND COLUMN_NAME = '") + SqlEscape(arg(1)) + QLatin1Char('\'')))
               == 0;
    if (AGuard.Kind == QLatin1String("unless-index"))
        return !indexExists(AConnection, arg(0), arg(1));
    if (AGuard.Kind == QLatin1String("if-index"))
        return indexExists(AConnection, arg(0), arg(1));
    if (AGuard.Kind == QLatin1String("unless-fk"))
        return !foreignKeyExists(AConnection, arg(0), arg(1));
    if (AGuard.Kind == QLatin1String("if-fk"))
        return foreignKeyExists(AConnection, arg(0), arg(1));
    if (AGuard.Kind == QLatin1String("if-empty"))   // a missing table holds no row either
        return countOf(AConnection, schemaCount(QStringLiteral("TABLES"), arg(0), QString())) == 0
               || GetRecordCount(AConnection, SqlIdent(arg(0))) == 0;
    throw qor::Error(QStringLiteral("Điều kiện \"%1\" của tệp nâng cấp CSDL không hợp lệ.").arg(AGuard.Kind));
}

} // namespace

void RunUpgradeScript(TQorConnection &AConnection, const QString &AScript)
{
    QStringList pending;
    const auto flush = [&] {
        if (!pending.isEmpty())
            AConnection.ExecuteDirect(pending.join(QStringLiteral(";\n")));
        pending.clear();
    };
    for (const QString &statement : dac::splitStatements(AScript)) {
        const TGuard guard = guardOf(statement);
        if (guard.Kind.isEmpty()) {
            pending.append(statement);
            continue;
        }
        flush();
        if (guardHolds(AConnection, guard))
            AConnection.ExecuteDirect(statement);
    }
    flush();
}
