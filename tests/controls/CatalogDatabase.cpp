#include "CatalogDatabase.h"

#include "db/QorDbMessages.h"
#include "db/QorTemplate.h"

namespace controlstest {

namespace {
std::unique_ptr<TQorConnection> gCnn;
}

void CatalogDatabase::SetUpTestSuite()
{
    DatabaseFixture::SetUpTestSuite();
    gCnn = qortest::OpenQorConnection(Params());
    const TQorMessageHandler previous = SetDbMessageHandler([](const QString &, int, const QString &) { return 0; });
    BuildTemplateDatabase(*gCnn);
    SetDbMessageHandler(previous);
}

void CatalogDatabase::TearDownTestSuite()
{
    gCnn.reset();
    DatabaseFixture::TearDownTestSuite();
}

TQorConnection &CatalogDatabase::Cnn()
{
    return *gCnn;
}

} // namespace controlstest
