#pragma once
// A suite database made as a new company database is made (the template: base tables, every
// structure upgrade, the template's own rows), with a connection of the program's account.
#include "support/TemplateDatabase.h"

#include <memory>

namespace controlstest {

class CatalogDatabase : public qortest::DatabaseFixture
{
public:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

    // The program's connection to the suite's database, open for the whole suite.
    static TQorConnection &Cnn();
};

} // namespace controlstest
