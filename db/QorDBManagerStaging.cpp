#include "db/QorDBManagerStaging.h"

#include "db/QorDBManagerSql.h"
#include "db/QorDumpObjects.h"
#include "db/QorScriptRunnerSession.h"
#include "platform/core/QorError.h"
#include "util/SqlGuards.h"

#include <QDateTime>
#include <QRandomGenerator>

namespace {

QString currentDatabase(dac::Connection &c)
{
    auto ds = c.Query(QStringLiteral("SELECT DATABASE()"));
    return ds->IsEmpty() ? QString() : ds->Fields(0).AsString();
}

// Puts the connection back on a database (or on none) so that a reconnect also goes there.
void useDatabase(dac::Connection &c, const QString &database)
{
    if (!database.isEmpty()) {
        c.SelectDatabase(database);
        return;
    }
    dac::ConnectParams p = c.Params();
    p.database.clear();
    c.Open(p);
}

// Moves the restored database in place of the target. The connection is on the staging
// database and ends on the target.
void moveInPlace(dac::Connection &c, const QString &staging, const QString &target)
{
    const TQorSqlReader read = [&c](const QString &sql) { return c.Query(sql); };
    const std::vector<TQorDumpView> views = ReadViews(read);
    const std::vector<TQorDumpTrigger> triggers = ReadTriggers(read);
    const QStringList tables = ReadBaseTables(read);
    // A view or a trigger stays in its database: both are made again in the target. (A table
    // with triggers cannot even move to another database.)
    for (const TQorDumpTrigger &t : triggers)
        c.Execute(QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(QuoteName(t.Name)));
    for (const TQorDumpView &v : views)
        c.Execute(QStringLiteral("DROP VIEW IF EXISTS %1").arg(QuoteName(v.Name)));

    c.Execute(DatabaseCreationScript(target));
    if (!tables.isEmpty()) {
        QStringList moves;
        for (const QString &t : tables)
            moves.append(QStringLiteral("%1.%2 TO %3.%2").arg(QuoteName(staging), QuoteName(t), QuoteName(target)));
        // One statement: every table moves, or none does.
        c.Execute(QStringLiteral("RENAME TABLE ") + moves.join(QStringLiteral(", ")));
    }
    c.SelectDatabase(target);
    const TQorSessionSettings saved = TQorSessionSettings::Read(c);
    for (const TQorDumpView &v : views)
        for (const QString &s : CreateViewStatements(v))
            c.Execute(s);
    for (const TQorDumpTrigger &t : triggers)
        for (const QString &s : CreateTriggerStatements(t))
            c.Execute(s);
    saved.Restore(c);
    c.Execute(QStringLiteral("DROP DATABASE %1").arg(QuoteName(staging)));
}

} // namespace

QString NewStagingDatabaseName()
{
    return QStringLiteral("qor_restore_%1_%2")
        .arg(QString::number(QDateTime::currentMSecsSinceEpoch(), 36))
        .arg(QString::number(QRandomGenerator::global()->bounded(1 << 30), 36));
}

void RestoreIntoDatabase(dac::Connection &AConnection, const QString &ATarget, const QString &ADumpFile,
                         const TQorScriptProgressEvent &AOnProgress)
{
    SqlIdent(ATarget); // refused before anything is done
    const QString previous = currentDatabase(AConnection);
    const QString staging = NewStagingDatabaseName();
    try {
        AConnection.Execute(DatabaseCreationScript(staging));
        // Also the database of a reconnect: a statement of the script never reaches another one.
        AConnection.SelectDatabase(staging);
        TQorScriptRunner runner(AConnection);
        runner.SetOnProgress(AOnProgress);
        runner.RunFile(ADumpFile);
    } catch (...) {
        try {
            useDatabase(AConnection, previous);
            AConnection.Execute(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(QuoteName(staging)));
        } catch (const std::exception &) {
            // The script's own error is the one to report.
        }
        throw;
    }
    try {
        moveInPlace(AConnection, staging, ATarget);
    } catch (const std::exception &e) {
        throw qor::Error(QStringLiteral("Dữ liệu đã được khôi phục vào CSDL tạm \"%1\" nhưng không chuyển được sang "
                                        "CSDL \"%2\": %3")
                             .arg(staging, ATarget, QString::fromUtf8(e.what())));
    }
}
