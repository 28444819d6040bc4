#pragma once
// A suite database that holds the base schema of a new company database (the template before the
// first structure upgrade, with its rows and the structure record at version "1.0.0.0"). Tests
// reach it through Admin() (dac) or a TQorConnection from OpenConnection() (the program's
// account).
#include "DatabaseFixture.h"
#include "db/QorDatabase.h"

#include <memory>

namespace qortest {

// Points a connection of the program's kind at the given server, account and database (takes
// effect at its next open).
void SetConnectParams(TQorConnection &AConnection, const dac::ConnectParams &AParams);

// An open connection of the program's kind (TQorConnection) with the given server, account and
// database.
std::unique_ptr<TQorConnection> OpenQorConnection(const dac::ConnectParams &AParams);

// Makes the connection's database, which must be empty, as a new company database is made:
// the template's base, every structure upgrade and the template's additions. Raises what the
// build raises; the upgrade's messages are not shown.
void BuildCompanyTemplate(TQorConnection &AConnection);

class TemplateDatabase : public DatabaseFixture
{
public:
    static void SetUpTestSuite();

    // A new connection of the program's account to the suite's database.
    static std::unique_ptr<TQorConnection> OpenConnection();

    // Empties the suite's database and loads the base schema into it again.
    static void ReloadBase();
};

} // namespace qortest
