/*
 * Gives the client's two sign-in accounts their password and server-wide grants, after checking
 * that neither name belongs to somebody else. UpdateClientAccounts drives the rest: it collects
 * refusals while only reading from the server, then replaces default passwords, then runs the
 * statements, and finally reads the grants back. The list from ClientAccountHosts feeds both the
 * statements and the reading back, so a host added there is both made and checked. The privileges
 * granted and those tolerated on an existing account must agree, or the step would refuse accounts
 * it made itself on an earlier run.
 */
#include "servicemanager/DovraneAccounts.h"

#include "db/QorAccountGrants.h"
#include "db/QorAccountTools.h"
#include "platform/core/Secrets.h"
#include "platform/dac/DataSet.h"
#include "platform/dac/DbError.h"
#include "platform/ini/IniFile.h"
#include "util/SqlGuards.h"

#include <QDebug>
#include <QSet>

namespace {

// What the administrator's account does: the program's work in every database, the routines a
// dump may hold, the list of databases, and the accounts a restore works under.
QString AdminPrivileges()
{
    // Used for the GRANT and for the check of an existing account. The step never revokes: a
    // privilege dropped from this list stays on accounts that already have it, and
    // ForeignAccountRefusal then refuses them.
    return QString::fromLatin1(ProgramDatabasePrivileges)
           + QStringLiteral(", CREATE ROUTINE, ALTER ROUTINE, EXECUTE, SHOW DATABASES, CREATE USER");
}

// The quoted form that the account statements and SHOW GRANTS take. Both values go into one arg()
// call, which fills the markers in a single pass, so the host "%" is not mistaken for a marker:
// user app on that host gives 'app'@'%'.
QString AccountName(const TAccountHost &a)
{
    return QStringLiteral("'%1'@'%2'").arg(SqlEscape(a.Account.UserName), SqlEscape(a.Host));
}

bool IsAdmin(const TAccountHost &a, const TQorAccount &admin)
{
    return a.Account.UserName == admin.UserName;
}

// Brings a comma-separated GRANT list to the form rightsBeyond compares with: "Create, show
// databases" gives CREATE and SHOW DATABASES, the space inside a name kept.
QSet<QString> privilegeSet(const QString &list)
{
    QSet<QString> set;
    for (const QString &p : list.split(u',', Qt::SkipEmptyParts))
        set.insert(p.trimmed().toUpper());
    return set;
}

// The rights of 'user'@'host' beyond those allowed on the server as a whole and in single
// databases, as the server lists them ("SELECT ON *.*").
QStringList rightsBeyond(dac::Connection &root, const QString &grantee, const QSet<QString> &onServer,
                         const QSet<QString> &inDatabases, bool grantable)
{
    QStringList beyond;
    // information_schema keeps the grantee with its quotes as part of the text, so those quotes
    // too must be escaped inside the SQL string.
    const QString who = SqlEscape(grantee);
    // One branch for each level at which a right can be held: server, database, table, column. The
    // third field spells the level out, as in *.*, shop.*, shop.items and shop.items.price, and
    // the loop below tells them apart by that text alone.
    auto rows = root.Query(QStringLiteral("SELECT PRIVILEGE_TYPE, IS_GRANTABLE, '*.*' FROM information_schema.USER_PRIVILEGES "
                                          "WHERE GRANTEE = '%1' UNION ALL SELECT PRIVILEGE_TYPE, IS_GRANTABLE, "
                                          "CONCAT(TABLE_SCHEMA, '.*') FROM information_schema.SCHEMA_PRIVILEGES WHERE GRANTEE = '%1' "
                                          "UNION ALL SELECT PRIVILEGE_TYPE, IS_GRANTABLE, CONCAT(TABLE_SCHEMA, '.', TABLE_NAME) "
                                          "FROM information_schema.TABLE_PRIVILEGES WHERE GRANTEE = '%1' UNION ALL SELECT "
                                          "PRIVILEGE_TYPE, IS_GRANTABLE, CONCAT(TABLE_SCHEMA, '.', TABLE_NAME, '.', COLUMN_NAME) "
                                          "FROM information_schema.COLUMN_PRIVILEGES WHERE GRANTEE = '%1'")
                               .arg(who));
    for (rows->First(); !rows->Eof(); rows->Next()) {
        const QString privilege = rows->Fields(0).AsString().toUpper();
        const QString on = rows->Fields(2).AsString();
        const bool server = on == QLatin1String("*.*");
        // "*.*" ends in ".*" as well, so the server level has to be excluded here.
        const bool database = on.endsWith(QLatin1String(".*")) && !server;
        // USAGE is the server's word for no privilege at all, and a bare account is listed with
        // it. A right on a table or a column matches neither level, so it counts as beyond even
        // when the same right is allowed on whole databases.
        const bool allowed = privilege == QLatin1String("USAGE") || (server && onServer.contains(privilege))
                             || (database && inDatabases.contains(privilege));
        // Without grantable, an allowed right that may be passed on also counts: CREATE ON *.* is
        // accepted for the program's account with NO in the second field, and reported with YES.
        if (!allowed || (!grantable && rows->Fields(1).AsString() == QLatin1String("YES")))
            beyond.append(QStringLiteral("%1 ON %2").arg(privilege, on));
    }
    return beyond;
}

// Power that reaches the account other than through its own privileges: a role granted to it
// (whatever the role holds, and whether or not it is the default), signing in as another
// account (PROXY), rights on single routines. The step gives none of them. The server's own
// tables: information_schema lists none of them for another account.
QStringList powerBeyond(dac::Connection &root, const QString &user, const QString &host)
{
    // Fits the three tables that name their columns User and Host; MySQL's role_edges has other
    // column names and gets its own condition below.
    const QString where = QStringLiteral("WHERE User = '%1' AND Host = '%2'").arg(SqlEscape(user), SqlEscape(host));
    // Each branch yields a single text column, so it can follow either of the two role queries.
    // The text is already what the refusal shows, such as PROXY ON boss@localhost.
    const QString others = QStringLiteral(" UNION ALL SELECT CONCAT('PROXY ON ', Proxied_user, '@', Proxied_host) FROM "
                                          "mysql.proxies_priv ")
                           + where
                           + QStringLiteral(" UNION ALL SELECT CONCAT(UPPER(Proc_priv), ' ON ', Routine_type, ' ', Db, '.', "
                                            "Routine_name) FROM mysql.procs_priv ")
                           + where;
    std::unique_ptr<dac::DataSet> rows;
    // roles_mapping is MariaDB's table; on MySQL the query fails and the second one takes its
    // place. If that fails too, the exception goes up through UpdateClientAccounts, before any
    // statement has run.
    try {
        rows = root.Query(QStringLiteral("SELECT CONCAT('ROLE ', Role) FROM mysql.roles_mapping ") + where + others);
    } catch (const dac::DbError &) {
        // MySQL keeps its roles elsewhere.
        rows = root.Query(QStringLiteral("SELECT CONCAT('ROLE ', FROM_USER, '@', FROM_HOST) FROM mysql.role_edges WHERE "
                                         "TO_USER = '%1' AND TO_HOST = '%2'")
                              .arg(SqlEscape(user), SqlEscape(host))
                          + others);
    }
    QStringList beyond;
    for (rows->First(); !rows->Eof(); rows->Next())
        beyond.append(rows->Fields(0).AsString());
    return beyond;
}

} // namespace

// Goes from the name alone to what the server knows of it: an empty or reserved name is refused
// without a query. A name with no row in mysql.user is new and passes.
QString ForeignAccountRefusal(dac::Connection &root, const QString &AUserName, bool AAdmin, const QString &AKey)
{
    // PUBLIC is the server's role that every account holds.
    static const QStringList serverOwn{QStringLiteral("root"), QStringLiteral("mysql"), QStringLiteral("mariadb.sys"),
                                       QStringLiteral("debian-sys-maint"), QStringLiteral("PUBLIC")};
    if (AUserName.isEmpty())
        return QStringLiteral("%1 trống: Dovrane không tạo tài khoản không tên, tài khoản mà máy chủ CSDL cho mọi người dùng. "
                              "Hãy đặt %1 là một tài khoản riêng của chương trình.")
            .arg(AKey);
    // Stricter than the server, which tells user names apart by case: "Root" is refused as well.
    if (serverOwn.contains(AUserName, Qt::CaseInsensitive))
        return QStringLiteral("%1 \"%2\" là tài khoản riêng của máy chủ CSDL: Dovrane không tạo lại và không đổi mật khẩu của "
                              "nó. Hãy đặt %1 là một tài khoản riêng của chương trình.")
            .arg(AKey, AUserName);
    // What the step grants: the program's account creates databases and works in those granted
    // to it; the administrator's has its own list on the server.
    const QSet<QString> onServer = privilegeSet(AAdmin ? AdminPrivileges() : QStringLiteral("CREATE"));
    // For the program's account the two levels differ: a right from ProgramDatabasePrivileges
    // passes on shop.*, but on *.* only CREATE does. The administrator has the same list at both.
    const QSet<QString> inDatabases = privilegeSet(AAdmin ? AdminPrivileges() : QString::fromLatin1(ProgramDatabasePrivileges));
    // Takes in every host the name exists under, not just those of ClientAccountHosts: extra
    // rights at one other address are enough to refuse the name.
    auto hosts = root.Query(QStringLiteral("SELECT Host FROM mysql.user WHERE User = '%1' ORDER BY Host").arg(SqlEscape(AUserName)));
    for (hosts->First(); !hosts->Eof(); hosts->Next()) {
        const QString host = hosts->Fields(0).AsString();
        // Left unescaped, because rightsBeyond escapes the whole text; escaping here too would
        // make a name with a quote match no row.
        const QString grantee = QStringLiteral("'%1'@'%2'").arg(AUserName, host);
        const QStringList beyond = rightsBeyond(root, grantee, onServer, inDatabases, AAdmin)
                                   + powerBeyond(root, AUserName, host);
        if (!beyond.isEmpty())
            return QStringLiteral("%1 \"%2\" là một tài khoản đã có trên máy chủ CSDL với quyền khác (%3): Dovrane không tạo "
                                  "lại và không đổi mật khẩu của nó. Hãy đặt %1 là một tài khoản riêng của chương trình.")
                .arg(AKey, AUserName, beyond.join(QStringLiteral(", ")));
    }
    return QString();
}

// Compares exactly, so a password that somebody chose stays. Once the new one is in the settings,
// a later run that reads them finds no default and leaves it alone.
bool ReplaceDefaultPassword(TQorAccount &AAccount, const QString &ADefaultPassword, const QString &AKey,
                            const QString &ASettingsFile)
{
    if (AAccount.Password != ADefaultPassword)
        return false;
    const QString password = RandomAccountPassword();
    TIniFile(ASettingsFile).WriteString(QString::fromUtf16(SecuritySection), AKey, password);
    AAccount.Password = password;
    return true;
}

// Each entry copies the account with its password, so a list made before ReplaceDefaultPassword
// would carry the old one.
QList<TAccountHost> ClientAccountHosts(const TQorAccount &program, const TQorAccount &admin)
{
    // The administrator works on the server's own computer, by socket or by TCP; the program's
    // account also from the other computers of the office.
    return {{admin, QStringLiteral("localhost")},
            {admin, QStringLiteral("127.0.0.1")},
            {program, QStringLiteral("localhost")},
            {program, QStringLiteral("%")}};
}

// Only builds the texts, three for each of the four entries, twelve in all; UpdateClientAccounts
// sends them.
QStringList ClientAccountStatements(const TQorAccount &program, const TQorAccount &admin)
{
    QStringList statements;
    for (const TAccountHost &a : ClientAccountHosts(program, admin)) {
        const QString name = AccountName(a);
        // By its hash: the server's logs never hold the password.
        const QString identified = IdentifiedByHashSql(a.Account.Password);
        // CREATE leaves an existing account untouched, password included, so ALTER follows to set
        // it; for a new account it repeats the same hash. The GRANT comes last because the account
        // must exist by then.
        statements << QStringLiteral("CREATE USER IF NOT EXISTS %1 %2").arg(name, identified)
                   << QStringLiteral("ALTER USER %1 %2").arg(name, identified);
        if (IsAdmin(a, admin))
            statements << QStringLiteral("GRANT %1 ON *.* TO %2 WITH GRANT OPTION").arg(AdminPrivileges(), name);
        else
            statements << QStringLiteral("GRANT CREATE ON *.* TO %1").arg(name);
    }
    return statements;
}

// Both accounts are changed in place: after the call they hold the passwords now in force, which
// may differ from those passed in. Errors while checking the names reach the caller as exceptions;
// those of the statements are counted in the result.
TAccountStepResult UpdateClientAccounts(dac::Connection &root, TQorAccount &program, TQorAccount &admin,
                                        const QString &ASettingsFile)
{
    qor::Secrets::add(program.Password);
    qor::Secrets::add(admin.Password);
    TAccountStepResult result;
    // Only the first reason is kept: the administrator's name is looked up once the program's has
    // passed, and the passwords are checked after both.
    result.Refusal = ForeignAccountRefusal(root, program.UserName, false, QStringLiteral("APPUSER"));
    if (result.Refusal.isEmpty())
        result.Refusal = ForeignAccountRefusal(root, admin.UserName, true, QStringLiteral("ADMINUSER"));
    // Nobody can sign in to an account made without a password; the step would still say it
    // succeeded.
    for (const auto &[account, key] : {std::pair{&program, QStringLiteral("APPPASSWORD")}, std::pair{&admin, QStringLiteral("ADMINPASSWORD")}})
        if (result.Refusal.isEmpty() && account->Password.isEmpty())
            result.Refusal = QStringLiteral("Mật khẩu của tài khoản \"%1\" trong tệp thiết lập (mục SECURITY, khóa %2) đang trống: "
                                            "Dovrane không tạo tài khoản không có mật khẩu. Hãy đặt mật khẩu cho khóa này.")
                                 .arg(account->UserName, key);
    if (!result.Refusal.isEmpty())
        return result;
    // Has to come before the statements are built, since they hash the password the account holds
    // at that moment.
    if (!ASettingsFile.isEmpty()) {
        result.ProgramPasswordMade = ReplaceDefaultPassword(program, DefaultProgramAccount().Password,
                                                            QStringLiteral("APPPASSWORD"), ASettingsFile);
        result.AdminPasswordMade = ReplaceDefaultPassword(admin, DefaultAdminAccount().Password,
                                                          QStringLiteral("ADMINPASSWORD"), ASettingsFile);
    }
    for (const QString &statement : ClientAccountStatements(program, admin)) {
        try {
            root.Execute(statement);
        } catch (const std::exception &e) {
            ++result.Failed;
            // The first error is the telling one: when CREATE USER fails, the ALTER and GRANT for
            // that account usually fail as a consequence.
            if (result.FirstError.isEmpty())
                result.FirstError = qor::Secrets::mask(QString::fromUtf8(e.what()));
        }
    }
    if (result.Failed > 0)
        qWarning().noquote() << QStringLiteral("Dovrane: %1 account statements refused; the first: %2")
                                    .arg(result.Failed)
                                    .arg(result.FirstError);
    // Judges by what the server holds now, not by which statements went through: a refused GRANT
    // does no harm to an account that had its grant already. If SHOW GRANTS fails, the text lacks
    // the grant and the account is listed as missing.
    for (const TAccountHost &a : ClientAccountHosts(program, admin)) {
        QString grants;
        try {
            auto rows = root.Query(QStringLiteral("SHOW GRANTS FOR %1").arg(AccountName(a)));
            for (rows->First(); !rows->Eof(); rows->Next())
                grants += rows->Fields(0).AsString() + u'\n';
        } catch (const std::exception &) {
        }
        // The program's text matches because CREATE is the one server-wide right it may hold; with
        // a second one, the server would list both before ON and the search would fail.
        const QString needed = IsAdmin(a, admin) ? QStringLiteral("WITH GRANT OPTION") : QStringLiteral("GRANT CREATE ON *.*");
        if (!grants.contains(needed))
            result.Missing << AccountName(a);
    }
    return result;
}
