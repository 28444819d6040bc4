/*
 * Prepares test databases that start from the template's base schema, some of them brought further
 * by upgrade steps. Slow builds go through FillFromSnapshot under a key, with the build passed as
 * a callback, and run with the database's messages silenced. StartAtVersion is StartFromBase with
 * an upgrade as its callback.
 */
#include "TemplateDatabase.h"

#include "DatabaseSnapshots.h"

#include "db/QorDbMessages.h"
#include "db/QorSchema.h"
#include "db/QorTemplate.h"
#include "db/QorUpgrade.h"

#include <stdexcept>

namespace qortest {
namespace {

// Runs AWork with the database's messages (an upgrade's progress and results) not shown.
void silently(const std::function<void()> &AWork)
{
    const TQorMessageHandler previous = SetDbMessageHandler([](const QString &, int, const QString &) { return 0; });
    try {
        AWork();
    } catch (...) {
        // The handler is shared beyond this call, so it is put back on a throw too, before the
        // error goes on to the caller.
        SetDbMessageHandler(previous);
        throw;
    }
    SetDbMessageHandler(previous);
}

} // namespace

void TemplateDatabase::SetUpTestSuite()
{
    DatabaseFixture::SetUpTestSuite();
    auto cnn = OpenConnection();
    LoadBaseSchema(*cnn);
}

void SetConnectParams(TQorConnection &AConnection, const dac::ConnectParams &AParams)
{
    AConnection.Server = AParams.host;
    AConnection.Port = AParams.port;
    AConnection.Username = AParams.user;
    AConnection.Password = AParams.password;
    AConnection.Database = AParams.database;
}

std::unique_ptr<TQorConnection> OpenQorConnection(const dac::ConnectParams &AParams)
{
    auto cnn = std::make_unique<TQorConnection>();
    SetConnectParams(*cnn, AParams);
    cnn->Open();
    return cnn;
}

void BuildCompanyTemplate(TQorConnection &AConnection)
{
    // Every structure upgrade takes long: the program makes the template once and copies it.
    FillFromSnapshot(QStringLiteral("company"), AConnection.Database,
                     [&AConnection] { silently([&AConnection] { BuildTemplateDatabase(AConnection); }); });
}

std::unique_ptr<TQorConnection> TemplateDatabase::OpenConnection()
{
    return OpenQorConnection(Params());
}

void TemplateDatabase::ReloadBase()
{
    CreateProgramDatabase(DatabaseName());
    // Selects the database again on the administrator's connection once it has been made anew, so
    // that statements naming no database go to it.
    Admin().SelectDatabase(DatabaseName());
    auto cnn = OpenConnection();
    LoadBaseSchema(*cnn);
}

void TemplateDatabase::StartFromBase(const QString &AKey, const std::function<void(TQorConnection &)> &AMake)
{
    // Its tables and views go, not the database: the connections the suite holds stay in it.
    auto ds = Admin().Query(QStringLiteral("SELECT TABLE_NAME, TABLE_TYPE FROM information_schema.TABLES WHERE TABLE_SCHEMA = '%1'")
                                .arg(DatabaseName()));
    // Views are kept apart because DROP TABLE does not remove them. The empty checks below are
    // needed as a DROP without names is a syntax error.
    QStringList tables, views;
    for (ds->First(); !ds->Eof(); ds->Next())
        (ds->Fields(1).AsString() == QLatin1String("VIEW") ? views : tables)
            .append(QLatin1Char('`') + ds->Fields(0).AsString() + QLatin1Char('`'));
    if (!views.isEmpty())
        Exec(QStringLiteral("DROP VIEW %1").arg(views.join(QLatin1Char(','))));
    if (!tables.isEmpty())
        Exec(QStringLiteral("SET FOREIGN_KEY_CHECKS = 0; DROP TABLE %1; SET FOREIGN_KEY_CHECKS = 1").arg(tables.join(QLatin1Char(','))));
    FillFromSnapshot(AKey, DatabaseName(), [&AMake] {
        auto cnn = OpenConnection();
        LoadBaseSchema(*cnn);
        silently([&] { AMake(*cnn); });
    });
}

void TemplateDatabase::StartAtVersion(const QString &AVersion)
{
    StartFromBase(QStringLiteral("v") + QString(AVersion).replace(QLatin1Char('.'), QLatin1Char('_')), [&AVersion](TQorConnection &ACnn) {
        TQorDBInfo info;
        // A false result has to become an exception, because StartFromBase expects a failed build
        // to raise.
        if (!ReadDBInfo(ACnn, QorAppCode(), 0, info) || !UpgradeDatabase(ACnn, info, QorUpgradeSteps(), AVersion))
            throw std::runtime_error("the base did not reach version " + AVersion.toStdString());
    });
}

} // namespace qortest
