#include "db/QorObjectAccount.h"

#include "db/QorAccountTools.h"
#include "db/QorDatabaseLock.h"
#include "platform/core/QorError.h"
#include "util/SqlGuards.h"

#include <QCryptographicHash>

namespace {

// What the objects of a company database do there: read and change its rows, and be made
// again (a view is replaced through DROP). Nothing of any other database, nothing global.
const char *const kObjectRights = "SELECT, INSERT, UPDATE, DELETE, DROP, CREATE VIEW, SHOW VIEW, TRIGGER";

// The host the account is defined for: the one it has, or else the administrator's own, from
// where the one-time sign-in comes.
QString hostOf(dac::Connection &admin, const QString &user, bool &exists)
{
    auto ds = admin.Query(QStringLiteral("SELECT Host FROM mysql.user WHERE User = '%1' ORDER BY Host").arg(SqlEscape(user)));
    exists = !ds->IsEmpty();
    return exists ? ds->Fields(0).AsString() : CurrentHostPattern(admin);
}

// AMayBeGone: the account was listed earlier, outside its window, and another program may have
// dropped it since with its database; an account that is gone needs no lock.
void lock(dac::Connection &admin, const QString &account, bool AMayBeGone = false)
{
    admin.Execute(QStringLiteral("ALTER USER %1%2 %3 ACCOUNT LOCK")
                      .arg(AMayBeGone ? QStringLiteral("IF EXISTS ") : QString(), account,
                           IdentifiedByHashSql(RandomAccountPassword())));
}

} // namespace

void DropStoredObjects(dac::Connection &AConnection, const QString &ADatabase, const TQorStoredObjects &AObjects,
                       bool AViews)
{
    for (const TQorDumpTrigger &t : AObjects.Triggers)
        AConnection.Execute(QStringLiteral("DROP TRIGGER IF EXISTS %1.%2").arg(QuoteName(ADatabase), QuoteName(t.Name)));
    if (AViews)
        for (const TQorDumpView &v : AObjects.Views)
            AConnection.Execute(QStringLiteral("DROP VIEW IF EXISTS %1.%2").arg(QuoteName(ADatabase), QuoteName(v.Name)));
}

TQorStoredObjects ReadStoredObjects(dac::Connection &AConnection, const QString &ADatabase)
{
    AConnection.SelectDatabase(ADatabase);
    const TQorSqlReader read = [&AConnection](const QString &sql) { return AConnection.Query(sql); };
    return TQorStoredObjects{ReadViews(read), ReadTriggers(read)};
}

QString ObjectAccountName(const QString &ADatabase)
{
    const QByteArray digest = QCryptographicHash::hash(ADatabase.toLower().toUtf8(), QCryptographicHash::Sha256);
    return QStringLiteral("qor_obj_") + QString::fromLatin1(digest.toHex().left(16));
}

void WithObjectAccount(dac::Connection &AAdmin, const QString &ADatabase,
                       const std::function<void(const dac::ConnectParams &)> &AWork)
{
    const QString database = SqlIdent(ADatabase);
    static const QStringList serverOwn{QStringLiteral("mysql"), QStringLiteral("information_schema"),
                                       QStringLiteral("performance_schema"), QStringLiteral("sys")};
    if (serverOwn.contains(database, Qt::CaseInsensitive))
        throw qor::Error(QStringLiteral("CSDL \"%1\" là CSDL riêng của máy chủ, không phải CSDL của công ty.").arg(database));
    const QString user = ObjectAccountName(database);
    // Held while the account is open: the start-up locks every object account nobody holds so,
    // whatever stopped its program inside the window.
    std::unique_ptr<TQorDatabaseLock> window;
    try {
        window = std::make_unique<TQorDatabaseLock>(AAdmin, user);
    } catch (const TQorDatabaseBusy &) {
        throw TQorDatabaseBusy(TQorDatabaseLock::BusyText(database));
    }
    bool exists = false;
    const QString account = AccountSql(user, hostOf(AAdmin, user, exists));
    const QString password = RandomAccountPassword();
    if (!exists)
        AAdmin.Execute(QStringLiteral("CREATE USER %1 %2 ACCOUNT LOCK").arg(account, IdentifiedByHashSql(RandomAccountPassword())));
    GrantOnDatabase(AAdmin, QLatin1String(kObjectRights), database, account);
    AAdmin.Execute(QStringLiteral("ALTER USER %1 %2 ACCOUNT UNLOCK").arg(account, IdentifiedByHashSql(password)));
    try {
        dac::ConnectParams params = AAdmin.Params();
        params.user = user;
        params.password = password;
        params.database = database;
        AWork(params);
    } catch (...) {
        try {
            lock(AAdmin, account);
        } catch (const std::exception &) {
            // The work's own error is the one to report; the password is known to nobody.
        }
        throw;
    }
    lock(AAdmin, account);
}

void DefineObjects(dac::Connection &AAdmin, const QString &ADatabase, const TQorStoredObjects &AObjects)
{
    WithObjectAccount(AAdmin, ADatabase, [&](const dac::ConnectParams &params) {
        dac::Connection c;
        c.Open(params);
        DropStoredObjects(c, params.database, AObjects, true);
        for (const TQorDumpView &v : AObjects.Views)
            for (const QString &s : CreateViewStatements(v))
                c.Execute(s);
        for (const TQorDumpTrigger &t : AObjects.Triggers)
            for (const QString &s : CreateTriggerStatements(t))
                c.Execute(s);
    });
}

bool GiveObjectsTheirAccount(dac::Connection &AAdmin, const QString &ADatabase)
{
    const QString database = SqlIdent(ADatabase);
    const QString user = ObjectAccountName(database);
    bool exists = false;
    const QString definer = user + QLatin1Char('@') + hostOf(AAdmin, user, exists);
    auto others = AAdmin.Query(QStringLiteral("SELECT COUNT(*) FROM (SELECT DEFINER FROM information_schema.TRIGGERS "
                                              "WHERE TRIGGER_SCHEMA = '%1' UNION ALL SELECT DEFINER FROM "
                                              "information_schema.VIEWS WHERE TABLE_SCHEMA = '%1') d WHERE DEFINER <> '%2'")
                                   .arg(SqlEscape(database), SqlEscape(definer)));
    const bool moved = others->Fields(0).AsInteger() > 0;
    if (moved)
        DefineObjects(AAdmin, database, ReadStoredObjects(AAdmin, database));
    else if (!exists)
        WithObjectAccount(AAdmin, database, [](const dac::ConnectParams &) {});
    return moved;
}

void LockIdleObjectAccounts(dac::Connection &AAdmin)
{
    auto accounts = AAdmin.Query(QStringLiteral("SELECT User, Host FROM mysql.user WHERE User LIKE 'qor\\_obj\\_%'"));
    for (accounts->First(); !accounts->Eof(); accounts->Next()) {
        const QString user = accounts->Fields(0).AsString();
        std::unique_ptr<TQorDatabaseLock> window;
        try {
            window = std::make_unique<TQorDatabaseLock>(AAdmin, user, 0);
        } catch (const TQorDatabaseBusy &) {
            continue; // its program is at work in the window
        }
        lock(AAdmin, AccountSql(user, accounts->Fields(1).AsString()), true);
    }
}

void DropObjectAccount(dac::Connection &AAdmin, const QString &ADatabase)
{
    const QString user = ObjectAccountName(SqlIdent(ADatabase));
    bool exists = false;
    const QString host = hostOf(AAdmin, user, exists);
    if (exists)
        AAdmin.Execute(QStringLiteral("DROP USER IF EXISTS %1").arg(AccountSql(user, host)));
}
