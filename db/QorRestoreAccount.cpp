#include "db/QorRestoreAccount.h"

#include "db/QorAccountTools.h"
#include "util/SqlGuards.h"

namespace {

// What loading a dump needs, on one database: no FILE, no account rights, nothing global, and
// no routines (the program keeps none, so a dump that brings one is refused).
const char *const kRights = "SELECT, INSERT, UPDATE, DELETE, CREATE, DROP, INDEX, ALTER, CREATE VIEW, SHOW VIEW, "
                            "TRIGGER, LOCK TABLES, REFERENCES";

} // namespace

TQorRestoreAccount::TQorRestoreAccount(dac::Connection &AAdmin, const QString &AUserName, const QString &ADatabase)
    : FAdmin(AAdmin)
{
    const QString password = RandomAccountPassword();
    // Reachable from wherever the administrator's connection comes, and from nowhere else.
    FAccount = AccountSql(SqlIdent(AUserName), CurrentHostPattern(AAdmin));
    FAdmin.Execute(QStringLiteral("CREATE USER %1 %2").arg(FAccount, IdentifiedByHashSql(password)));
    try {
        GrantOnDatabase(FAdmin, QLatin1String(kRights), ADatabase, FAccount);
    } catch (...) {
        try {
            Drop();
        } catch (const std::exception &) {
        }
        throw;
    }
    FParams = AAdmin.Params();
    FParams.user = AUserName;
    FParams.password = password;
    FParams.database = ADatabase;
    FParams.multiStatements = false;
}

TQorRestoreAccount::~TQorRestoreAccount()
{
    try {
        Drop();
    } catch (const std::exception &) {
        // Left for the clean-up of left-over restores.
    }
}

dac::ConnectParams TQorRestoreAccount::Params() const { return FParams; }

void TQorRestoreAccount::Drop()
{
    if (FDropped)
        return;
    FAdmin.Execute(QStringLiteral("DROP USER IF EXISTS %1").arg(FAccount));
    FDropped = true;
}

void TQorRestoreAccount::DropLeftOver(dac::Connection &AAdmin, const QString &AUserName)
{
    AAdmin.Execute(QStringLiteral("DROP USER IF EXISTS %1").arg(AccountSql(SqlIdent(AUserName), CurrentHostPattern(AAdmin))));
}
