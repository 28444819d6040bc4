#include "TemplateDatabase.h"

#include "db/QorSchema.h"

namespace qortest {

void TemplateDatabase::SetUpTestSuite()
{
    DatabaseFixture::SetUpTestSuite();
    auto cnn = OpenConnection();
    LoadBaseSchema(*cnn);
}

std::unique_ptr<TQorConnection> OpenQorConnection(const dac::ConnectParams &AParams)
{
    auto cnn = std::make_unique<TQorConnection>();
    cnn->Server = AParams.host;
    cnn->Port = AParams.port;
    cnn->Username = AParams.user;
    cnn->Password = AParams.password;
    cnn->Database = AParams.database;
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
