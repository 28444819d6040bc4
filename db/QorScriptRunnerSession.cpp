/*
 * Reads the session variables in one query and turns their values at once into a single SET
 * statement, which Restore sends later as it stands. Both the SELECT and the SET follow the order
 * of kVariables, so the field index matches the variable. Read has to run before anything changes
 * the settings, since it keeps whatever is in force at that moment.
 */
#include "db/QorScriptRunnerSession.h"

#include "util/SqlGuards.h"

namespace {

// In the order they are set back: the collation after the client character set, since setting
// it also sets the connection's character set.
const char *const kVariables[] = {"sql_mode",           "foreign_key_checks",    "unique_checks",
                                  "character_set_client", "collation_connection", "character_set_results",
                                  "time_zone",          "autocommit"};

} // namespace

TQorSessionSettings TQorSessionSettings::Read(dac::Connection &connection)
{
    QStringList reads;
    for (const char *v : kVariables)
        reads.append(QStringLiteral("@@SESSION.%1").arg(QLatin1String(v)));
    auto ds = connection.Query(QStringLiteral("SELECT ") + reads.join(QStringLiteral(", ")));
    QStringList sets;
    int i = 0;
    for (const char *v : kVariables) {
        const dac::Field f = ds->Fields(i++);
        QString value;
        // character_set_results may be NULL; in quotes it would be taken for a character set's
        // name.
        if (f.IsNull())
            value = QStringLiteral("NULL");
        else if (f.DataType() == dac::FieldType::Integer)
            value = QString::number(f.AsLargeInt());
        else
            value = QLatin1Char('\'') + SqlEscape(f.AsString()) + QLatin1Char('\'');
        sets.append(QStringLiteral("SESSION %1 = %2").arg(QLatin1String(v), value));
    }
    TQorSessionSettings s;
    s.FStatement = QStringLiteral("SET ") + sets.join(QStringLiteral(", "));
    return s;
}

void TQorSessionSettings::Restore(dac::Connection &connection) const
{
    // Empty in an object that did not come from Read.
    if (!FStatement.isEmpty())
        connection.Execute(FStatement);
}
