#include "db/QorAccountGrants.h"

#include "db/QorAccountTools.h"
#include "db/QorBuiltinAccounts.h"
#include "platform/core/QorError.h"
#include "util/SqlGuards.h"

#include <mysqld_error.h>

namespace {

// The hosts the server defines the account for.
QStringList hostsOf(dac::Connection &admin, const QString &user)
{
    auto ds = admin.Query(QStringLiteral("SELECT Host FROM mysql.user WHERE User = '%1' ORDER BY Host").arg(SqlEscape(user)));
    QStringList hosts;
    for (ds->First(); !ds->Eof(); ds->Next())
        hosts.append(ds->Fields(0).AsString());
    if (hosts.isEmpty())
        throw qor::Error(QStringLiteral("Máy chủ CSDL không có tài khoản \"%1\" của chương trình: không cấp quyền "
                                        "được cho CSDL.")
                             .arg(user));
    return hosts;
}

} // namespace

QString GrantProgramDatabaseSql(const QString &ADatabase, const QString &AUserName, const QString &AHost)
{
    return QStringLiteral("GRANT %1 ON `%2`.* TO %3")
        .arg(QString::fromLatin1(ProgramDatabasePrivileges), SqlIdent(ADatabase), AccountSql(AUserName, AHost));
}

void GrantProgramAccess(dac::Connection &AAdmin, const QString &ADatabase, const QString &AUserName)
{
    SqlIdent(ADatabase);
    for (const QString &host : hostsOf(AAdmin, AUserName))
        AAdmin.Execute(GrantProgramDatabaseSql(ADatabase, AUserName, host));
}

void GrantProgramAccess(dac::Connection &AAdmin, const QString &ADatabase)
{
    GrantProgramAccess(AAdmin, ADatabase, ProgramAccount().UserName);
}

void RevokeProgramAccess(dac::Connection &AAdmin, const QString &ADatabase, const QString &AUserName)
{
    const QString database = SqlIdent(ADatabase);
    for (const QString &host : hostsOf(AAdmin, AUserName)) {
        try {
            // Only what was granted: revoking ALL would need every privilege the server knows.
            AAdmin.Execute(QStringLiteral("REVOKE %1 ON `%2`.* FROM %3")
                               .arg(QString::fromLatin1(ProgramDatabasePrivileges), database, AccountSql(AUserName, host)));
        } catch (const dac::DbError &e) {
            if (e.code() != ER_NONEXISTING_GRANT) // nothing was granted there
                throw;
        }
    }
}

void RevokeProgramAccess(dac::Connection &AAdmin, const QString &ADatabase)
{
    RevokeProgramAccess(AAdmin, ADatabase, ProgramAccount().UserName);
}
