#include "TemplateDatabase.h"

#include "db/QorSchema.h"

namespace qortest {

void TemplateDatabase::SetUpTestSuite()
{
    DatabaseFixture::SetUpTestSuite();
    auto cnn = OpenConnection();
    LoadBaseSchema(*cnn);
}

std::unique_ptr<TQorConnection> TemplateDatabase::OpenConnection()
{
    const dac::ConnectParams p = Params();
    auto cnn = std::make_unique<TQorConnection>();
    cnn->Server = p.host;
    cnn->Port = p.port;
    cnn->Username = p.user;
    cnn->Password = p.password;
    cnn->Database = p.database;
    cnn->Open();
    return cnn;
}

void TemplateDatabase::ReloadBase()
{
    Exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`; CREATE DATABASE `%1`").arg(DatabaseName()));
    Admin().SelectDatabase(DatabaseName());
    auto cnn = OpenConnection();
    LoadBaseSchema(*cnn);
}

} // namespace qortest
