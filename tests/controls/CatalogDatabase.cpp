/*
 * Opens one connection per suite, builds the company template through it and shares it until
 * teardown.
 */
#include "CatalogDatabase.h"

namespace controlstest {

namespace {
std::unique_ptr<TQorConnection> gCnn;
}

void CatalogDatabase::SetUpTestSuite()
{
    DatabaseFixture::SetUpTestSuite();
    gCnn = qortest::OpenQorConnection(Params());
    qortest::BuildCompanyTemplate(*gCnn);
}

void CatalogDatabase::TearDownTestSuite()
{
    // Reverse of setup: the connection closes before the base fixture is torn down.
    gCnn.reset();
    DatabaseFixture::TearDownTestSuite();
}

TQorConnection &CatalogDatabase::Cnn()
{
    // Null outside suite setup and teardown, so call only between them.
    return *gCnn;
}

} // namespace controlstest
