#include "servicemanager/DovraneAccounts.h"

#include "db/QorAccountGrants.h"
#include "platform/core/Secrets.h"
#include "platform/dac/DataSet.h"
#include "util/SqlGuards.h"

#include <QDebug>

namespace {

// What the administrator's account does: the program's work in every database, the routines a
// dump may hold, the list of databases, and the accounts a restore works under.
QString AdminPrivileges()
{
    return QString::fromLatin1(ProgramDatabasePrivileges)
           + QStringLiteral(", CREATE ROUTINE, ALTER ROUTINE, EXECUTE, SHOW DATABASES, CREATE USER");
}

QString AccountName(const TAccountHost &a)
{
    return QStringLiteral("'%1'@'%2'").arg(SqlEscape(a.Account.UserName), SqlEscape(a.Host));
}

bool IsAdmin(const TAccountHost &a, const TQorAccount &admin)
{
    return a.Account.UserName == admin.UserName;
}

} // namespace

QList<TAccountHost> ClientAccountHosts(const TQorAccount &program, const TQorAccount &admin)
{
    // The administrator works on the server's own computer, by socket or by TCP; the program's
    // account also from the other computers of the office.
    return {{admin, QStringLiteral("localhost")},
            {admin, QStringLiteral("127.0.0.1")},
            {program, QStringLiteral("localhost")},
            {program, QStringLiteral("%")}};
}

QStringList ClientAccountStatements(const TQorAccount &program, const TQorAccount &admin)
{
    QStringList statements;
    for (const TAccountHost &a : ClientAccountHosts(program, admin)) {
        const QString name = AccountName(a);
        const QString password = SqlEscape(a.Account.Password);
        statements << QStringLiteral("CREATE USER IF NOT EXISTS %1 IDENTIFIED BY '%2'").arg(name, password)
                   << QStringLiteral("ALTER USER %1 IDENTIFIED BY '%2'").arg(name, password);
        if (IsAdmin(a, admin))
            statements << QStringLiteral("GRANT %1 ON *.* TO %2 WITH GRANT OPTION").arg(AdminPrivileges(), name);
        else
            statements << QStringLiteral("GRANT CREATE ON *.* TO %1").arg(name);
    }
    return statements;
}

TAccountStepResult UpdateClientAccounts(dac::Connection &root, const TQorAccount &program, const TQorAccount &admin)
{
    qor::Secrets::add(program.Password);
    qor::Secrets::add(admin.Password);
    TAccountStepResult result;
    for (const QString &statement : ClientAccountStatements(program, admin)) {
        try {
            root.Execute(statement);
        } catch (const std::exception &e) {
            ++result.Failed;
            if (result.FirstError.isEmpty())
                result.FirstError = qor::Secrets::mask(QString::fromUtf8(e.what()));
        }
    }
    if (result.Failed > 0)
        qWarning().noquote() << QStringLiteral("Dovrane: %1 account statements refused; the first: %2")
                                    .arg(result.Failed)
                                    .arg(result.FirstError);
    for (const TAccountHost &a : ClientAccountHosts(program, admin)) {
        QString grants;
        try {
            auto rows = root.Query(QStringLiteral("SHOW GRANTS FOR %1").arg(AccountName(a)));
            for (rows->First(); !rows->Eof(); rows->Next())
                grants += rows->Fields(0).AsString() + u'\n';
        } catch (const std::exception &) {
        }
        const QString needed = IsAdmin(a, admin) ? QStringLiteral("WITH GRANT OPTION") : QStringLiteral("GRANT CREATE ON *.*");
        if (!grants.contains(needed))
            result.Missing << AccountName(a);
    }
    return result;
}
