/*
 * Gives one account a fixed list of privileges in one database, or takes the same list back. Both
 * directions read the account's hosts from the server and then run once per host, because MySQL
 * treats each user and host pair as a separate account. The forms without a user name pass on the
 * program's own.
 */
#include "db/QorAccountGrants.h"

#include "db/QorAccountTools.h"
#include "db/QorBuiltinAccounts.h"
#include "platform/core/QorError.h"
#include "util/SqlGuards.h"

namespace {

// The hosts the server defines the account for.
QStringList hostsOf(dac::Connection &admin, const QString &user)
{
    auto ds = admin.Query(QStringLiteral("SELECT Host FROM mysql.user WHERE User = '%1' ORDER BY Host").arg(SqlEscape(user)));
    QStringList hosts;
    for (ds->First(); !ds->Eof(); ds->Next())
        hosts.append(ds->Fields(0).AsString());
    // Revoking stops here too when the account is missing.
    if (hosts.isEmpty())
        throw qor::Error(QStringLiteral("Máy chủ CSDL không có tài khoản \"%1\" của chương trình: không cấp quyền "
                                        "được cho CSDL.")
                             .arg(user));
    return hosts;
}

} // namespace

void GrantProgramAccess(dac::Connection &AAdmin, const QString &ADatabase, const QString &AUserName)
{
    SqlIdent(ADatabase);
    // Each grant takes effect at once: if a later host fails, the earlier ones keep theirs.
    for (const QString &host : hostsOf(AAdmin, AUserName))
        GrantOnDatabase(AAdmin, QString::fromLatin1(ProgramDatabasePrivileges), ADatabase, AccountSql(AUserName, host));
}

void GrantProgramAccess(dac::Connection &AAdmin, const QString &ADatabase)
{
    GrantProgramAccess(AAdmin, ADatabase, ProgramAccount().UserName);
}

void RevokeProgramAccess(dac::Connection &AAdmin, const QString &ADatabase, const QString &AUserName)
{
    // Runs before the hosts are read; the result is not needed, as GrantDatabaseSql quotes the
    // name itself.
    SqlIdent(ADatabase);
    // Only what was granted: revoking ALL would need every privilege the server knows.
    for (const QString &host : hostsOf(AAdmin, AUserName))
        RevokeOnDatabase(AAdmin, QString::fromLatin1(ProgramDatabasePrivileges), ADatabase, AccountSql(AUserName, host));
}

void RevokeProgramAccess(dac::Connection &AAdmin, const QString &ADatabase)
{
    RevokeProgramAccess(AAdmin, ADatabase, ProgramAccount().UserName);
}
