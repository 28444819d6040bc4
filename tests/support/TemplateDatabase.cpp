#include "TemplateDatabase.h"

#include "db/QorDbMessages.h"
#include "db/QorSchema.h"
#include "db/QorTemplate.h"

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

void BuildCompanyTemplate(TQorConnection &AConnection)
{
    const TQorMessageHandler previous = SetDbMessageHandler([](const QString &, int, const QString &) { return 0; });
    try {
        BuildTemplateDatabase(AConnection);
    } catch (...) {
        SetDbMessageHandler(previous);
        throw;
    }
    SetDbMessageHandler(previous);
}

std::unique_ptr<TQorConnection> TemplateDatabase::OpenConnection()
{
    return OpenQorConnection(Params());
}

void TemplateDatabase::ReloadBase()
{
    CreateProgramDatabase(DatabaseName());
    Admin().SelectDatabase(DatabaseName());
    auto cnn = OpenConnection();
    LoadBaseSchema(*cnn);
}

} // namespace qortest
