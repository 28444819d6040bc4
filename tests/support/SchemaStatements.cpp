/*
 * Walks a schema script statement by statement with TQorScriptReader and returns the first match
 * as the script writes it, its own spacing kept.
 */
#include "SchemaStatements.h"

#include "db/QorSchema.h"
#include "db/QorScriptRunnerReader.h"
#include "platform/core/QorError.h"

#include <QBuffer>

namespace qortest {

QString SchemaStatement(const QString &AScript, const QString &ABeginning)
{
    QByteArray text = SchemaScript(AScript).toUtf8();
    QBuffer buffer(&text);
    buffer.open(QIODevice::ReadOnly);
    TQorScriptReader reader(buffer);
    // Runs of spaces and line breaks shrink to one space on both sides, so "CREATE TABLE x" also
    // finds a statement broken across lines.
    const QString wanted = ABeginning.simplified();
    QByteArray statement;
    int line = 0;
    while (reader.Next(statement, line)) {
        const QString sql = QString::fromUtf8(statement);
        if (sql.simplified().startsWith(wanted, Qt::CaseInsensitive))
            return sql;
    }
    throw qor::Error(QStringLiteral("The script %1 has no statement beginning \"%2\".").arg(AScript, ABeginning));
}

} // namespace qortest
