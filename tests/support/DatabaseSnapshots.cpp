#include "DatabaseSnapshots.h"

#include "TestServer.h"

#include "db/QorAccountGrants.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QStringList>

#include <stdexcept>

namespace qortest {
namespace {

QString quoted(const QString &AName)
{
    return QLatin1Char('`') + QString(AName).replace(QLatin1Char('`'), QLatin1String("``")) + QLatin1Char('`');
}

QString literal(const QString &AText)
{
    return QLatin1Char('\'') + QString(AText).replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('\''), QLatin1String("''"))
           + QLatin1Char('\'');
}

QStringList column(dac::Connection &AConnection, const QString &ASql, int AColumn = 0)
{
    QStringList values;
    auto ds = AConnection.Query(ASql);
    for (ds->First(); !ds->Eof(); ds->Next())
        values.append(ds->Fields(AColumn).AsString());
    return values;
}

QString hex(const QString &AText, int ALength)
{
    return QString::fromLatin1(QCryptographicHash::hash(AText.toUtf8(), QCryptographicHash::Sha1).toHex().left(ALength));
}

// The program file as it was built: another build of it, or another program, makes its own.
QString programStamp()
{
    const QFileInfo program(QCoreApplication::applicationFilePath());
    return hex(QStringLiteral("%1|%2|%3")
                   .arg(program.absoluteFilePath())
                   .arg(program.size())
                   .arg(program.lastModified().toMSecsSinceEpoch()),
               40);
}

} // namespace

void CopyDatabase(dac::Connection &AConnection, const QString &AFrom, const QString &ATo)
{
    const QString from = literal(AFrom);
    for (const char *objects : {"SELECT COUNT(*) FROM information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = %1",
                                "SELECT COUNT(*) FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = %1",
                                "SELECT COUNT(*) FROM information_schema.EVENTS WHERE EVENT_SCHEMA = %1"})
        if (column(AConnection, QString::fromLatin1(objects).arg(from)).value(0) != QLatin1String("0"))
            throw std::runtime_error("the database holds triggers, routines or events, which a copy leaves out");

    // Rows are copied as they are: an ID 0 stays 0, and a row may point at one copied after it.
    AConnection.Execute(QStringLiteral("SET @qts_mode = @@sql_mode, @qts_checks = @@foreign_key_checks; "
                                       "SET SESSION sql_mode = CONCAT(@@sql_mode, ',NO_AUTO_VALUE_ON_ZERO'), "
                                       "SESSION foreign_key_checks = 0"));
    const QStringList tables = column(AConnection, QStringLiteral("SELECT TABLE_NAME FROM information_schema.TABLES WHERE "
                                                                  "TABLE_SCHEMA = %1 AND TABLE_TYPE = 'BASE TABLE' ORDER BY 1")
                                                       .arg(from));
    QStringList creates, copies;
    for (const QString &table : tables) {
        // The text names no database: run in the target, it makes the table (and its foreign
        // keys, to tables of the target) there, with the same next number.
        creates.append(column(AConnection, QStringLiteral("SHOW CREATE TABLE %1.%2").arg(quoted(AFrom), quoted(table)), 1).value(0));
        copies.append(QStringLiteral("INSERT INTO %1.%3 SELECT * FROM %2.%3").arg(quoted(ATo), quoted(AFrom), quoted(table)));
    }
    const QString previous = AConnection.Params().database;
    AConnection.SelectDatabase(ATo);
    if (!creates.isEmpty())
        AConnection.Execute(creates.join(QLatin1String(";\n")));
    if (!copies.isEmpty())
        AConnection.Execute(copies.join(QLatin1String(";\n")));

    // A view may read another: those that fail wait for the next round.
    QStringList views = column(AConnection, QStringLiteral("SELECT TABLE_NAME FROM information_schema.VIEWS WHERE "
                                                           "TABLE_SCHEMA = %1 ORDER BY 1")
                                                .arg(from));
    while (!views.isEmpty()) {
        QStringList waiting;
        std::exception_ptr failure;
        for (const QString &view : views) {
            QString text = column(AConnection, QStringLiteral("SHOW CREATE VIEW %1.%2").arg(quoted(AFrom), quoted(view)), 1).value(0);
            text.replace(quoted(AFrom) + QLatin1Char('.'), quoted(ATo) + QLatin1Char('.'));
            try {
                AConnection.Execute(text);
            } catch (const dac::DbError &) {
                waiting.append(view);
                failure = std::current_exception();
            }
        }
        if (waiting.size() == views.size())
            std::rethrow_exception(failure);
        views = waiting;
    }
    AConnection.Execute(QStringLiteral("SET SESSION sql_mode = @qts_mode, SESSION foreign_key_checks = @qts_checks"));
    if (!previous.isEmpty())
        AConnection.SelectDatabase(previous);
}

void FillFromSnapshot(const QString &AKey, const QString &ADatabase, const std::function<void()> &AMake)
{
    if (qEnvironmentVariable("QOR_TEST_SNAPSHOTS") == QLatin1String("off")) {
        AMake();
        return;
    }
    const QString snapshot = QStringLiteral("qts_%1_%2").arg(hex(QCoreApplication::applicationFilePath(), 8), AKey);
    const QString stamp = programStamp();
    // Other shares of the program wait here while the first one makes the snapshot.
    dac::Connection admin;
    admin.Open(AdminParams());
    if (column(admin, QStringLiteral("SELECT GET_LOCK(%1, 3600)").arg(literal(snapshot))).value(0) != QLatin1String("1"))
        throw std::runtime_error("the snapshot's lock was not given");
    const bool ready = column(admin, QStringLiteral("SELECT SCHEMA_COMMENT FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = %1")
                                         .arg(literal(snapshot)))
                           .value(0)
                       == stamp;
    dac::Connection program;
    program.Open(AppParams(ADatabase));
    if (ready) {
        // A snapshot with this stamp is complete and never changes again.
        admin.Execute(QStringLiteral("DO RELEASE_LOCK(%1)").arg(literal(snapshot)));
        CopyDatabase(program, snapshot, ADatabase);
        return;
    }
    AMake();
    admin.Execute(QStringLiteral("DROP DATABASE IF EXISTS %1; CREATE DATABASE %1").arg(quoted(snapshot)));
    GrantProgramAccess(admin, snapshot, Server().appUser);
    CopyDatabase(program, ADatabase, snapshot);
    // The stamp is written last: a snapshot whose making broke off is made again.
    admin.Execute(QStringLiteral("ALTER DATABASE %1 COMMENT = %2").arg(quoted(snapshot), literal(stamp)));
}

} // namespace qortest
