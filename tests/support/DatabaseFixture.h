#pragma once
// A fresh, empty database for each test suite, granted to the program's account and dropped when
// the suite ends. Tests open their own connections to it with Params() (the program's account).
#include "TestServer.h"

#include <gtest/gtest.h>

namespace qortest {

class DatabaseFixture : public ::testing::Test
{
public:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

    static const QString &DatabaseName();
    static dac::ConnectParams Params() { return AppParams(DatabaseName()); }
    // A connection of the administrator account to the suite's database (for set-up and checks).
    static dac::Connection &Admin();
    // Runs SQL on the suite's database with the administrator account.
    static void Exec(const QString &sql) { Admin().Execute(sql); }
    static QVariant Scalar(const QString &sql);

    // Makes the database afresh with the administrator account and grants it to the program's
    // account, the way the database manager makes a company database; and drops one again,
    // with its grant and its object account. The program's account reaches no database it was not granted.
    static void CreateProgramDatabase(const QString &name);
    static void DropProgramDatabase(const QString &name);
};

} // namespace qortest
