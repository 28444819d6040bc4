#include "db/QorRestoreAccount.h"

#include "platform/core/Secrets.h"
#include "util/SqlGuards.h"

#include <QRandomGenerator>

namespace {

// What loading a dump needs, on one database: no FILE, no account rights, nothing global, and
// no routines (the program keeps none, so a dump that brings one is refused).
const char *const kRights = "SELECT, INSERT, UPDATE, DELETE, CREATE, DROP, INDEX, ALTER, CREATE VIEW, SHOW VIEW, "
                            "TRIGGER, LOCK TABLES, REFERENCES";

QString randomPassword()
{
    static const char letters[] = "abcdefghijkmnopqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    QString password;
    for (int i = 0; i < 32; ++i)
        password += QLatin1Char(letters[QRandomGenerator::system()->bounded(int(sizeof letters) - 1)]);
    return password;
}

// The host part of the administrator's own account: the restore account is reachable from
// wherever the administrator's connection comes, and from nowhere else it is not.
QString adminHostPattern(dac::Connection &admin)
{
    auto ds = admin.Query(QStringLiteral("SELECT SUBSTRING_INDEX(CURRENT_USER(), '@', -1)"));
    return ds->Fields(0).AsString();
}

QString accountOf(const QString &user, const QString &host)
{
    return QStringLiteral("'%1'@'%2'").arg(SqlEscape(user), SqlEscape(host));
}

} // namespace

TQorRestoreAccount::TQorRestoreAccount(dac::Connection &AAdmin, const QString &AUserName, const QString &ADatabase)
    : FAdmin(AAdmin)
{
    const QString password = randomPassword();
    qor::Secrets::add(password);
    FAccount = accountOf(SqlIdent(AUserName), adminHostPattern(AAdmin));
    FAdmin.Execute(QStringLiteral("CREATE USER %1 IDENTIFIED BY '%2'").arg(FAccount, password));
    try {
        FAdmin.Execute(QStringLiteral("GRANT %1 ON `%2`.* TO %3").arg(QLatin1String(kRights), SqlIdent(ADatabase), FAccount));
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
    AAdmin.Execute(QStringLiteral("DROP USER IF EXISTS %1").arg(accountOf(SqlIdent(AUserName), adminHostPattern(AAdmin))));
}
