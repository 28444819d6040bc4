#include "TemplateDatabase.h"

#include "db/QorSchema.h"

namespace qortest {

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

std::unique_ptr<TQorConnection> TemplateDatabase::OpenConnection()
{
    return OpenQorConnection(Params());
}

void TemplateDatabase::ReloadBase()
{
    Exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`; CREATE DATABASE `%1`").arg(DatabaseName()));
    Admin().SelectDatabase(DatabaseName());
    auto cnn = OpenConnection();
    LoadBaseSchema(*cnn);
}

} // namespace qortest
