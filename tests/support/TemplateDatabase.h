#pragma once
// A suite database that holds the base schema of a new company database (the template before the
// first structure upgrade, with its rows and the structure record at version "1.0.0.0"). Tests
// reach it through Admin() (dac) or a TQorConnection from OpenConnection() (the program's
// account).
#include "DatabaseFixture.h"
#include "db/QorDatabase.h"

#include <functional>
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

    // Empties the suite's database and fills it with the base schema brought through AMake (on a
    // connection of the program's account). What AMake makes is kept under AKey (see
    // DatabaseSnapshots.h) and copied from then on: AMake must make the same whenever it runs,
    // and raise when it fails. Connections to the database stay open.
    static void StartFromBase(const QString &AKey, const std::function<void(TQorConnection &)> &AMake);

    // The same for the base brought through the program's upgrade steps up to AVersion.
    static void StartAtVersion(const QString &AVersion);
};

} // namespace qortest
