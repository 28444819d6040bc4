#pragma once
// A new company database from the template for the cost benchmarks, with the stocks, locations
// and units of the cost tests; the connection is left open on it as the program's own account.
#include "db/QorAccountGrants.h"
#include "db/QorDBUtils.h"
#include "support/TemplateDatabase.h"
#include "support/TestServer.h"

#include "../tests/db/CostSeed.h"

namespace qorbench {

inline void OpenNewCostCompany(TQorConnection &ACnn, const QString &ADatabase)
{
    ACnn.Close();
    qortest::SetConnectParams(ACnn, qortest::AdminParams());
    ACnn.Open();
    ACnn.ExecuteDirect(QStringLiteral("DROP DATABASE IF EXISTS %1; CREATE DATABASE %1").arg(ADatabase));
    // The template comes from a snapshot that the program's account copies in, as for the tests.
    GrantProgramAccess(ACnn.Native(), ADatabase, qEnvironmentVariable("QOR_APP_USER"));
    ACnn.Close();
    // The program's own account, as in the tests: the views it makes are its own.
    qortest::SetConnectParams(ACnn, qortest::AppParams(ADatabase));
    ACnn.Open();
    qortest::BuildCompanyTemplate(ACnn);
    ACnn.ExecuteDirect(QString::fromUtf8(CostSeedSql()));
}

} // namespace qorbench
