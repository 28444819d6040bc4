// The accounts of the server that scripts/db-server starts (the tests run against one), and the
// grants through which the program's account reaches a company database.
#include "db/QorAccountGrants.h"
#include "db/QorObjectAccount.h"
#include "db/QorRestoreAccount.h"
#include "support/DatabaseFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <mysqld_error.h>

using namespace qortest;

namespace {

// The privileges of the account's grants on *.*, and whether one of those carries the grant
// option.
struct GlobalGrants
{
    QStringList privileges;
    bool grantOption = false;
};

// SHOW GRANTS without a name lists the grants of the account that is connected, one per row. For
// "GRANT SELECT, CREATE ON *.* TO ..." the " ON" is found at 20, and the 14 characters from
// position 6, after "GRANT ", are the privilege list.
GlobalGrants GlobalGrantsOf(dac::Connection &c)
{
    GlobalGrants g;
    auto ds = c.Query(QStringLiteral("SHOW GRANTS"));
    for (ds->First(); !ds->Eof(); ds->Next()) {
        const QString line = ds->Fields(0).AsString();
        // Grants on a single database name it in place of *.*, so indexOf gives -1 and the row is
        // skipped.
        const qsizetype on = line.indexOf(QLatin1String(" ON *.* TO "));
        if (!line.startsWith(QLatin1String("GRANT ")) || on < 0)
            continue;
        // Splitting at the commas leaves a space before the second and later names; without
        // trimming, the whole-name lookups in the tests would miss them.
        for (const QString &p : line.mid(6, on - 6).split(QLatin1Char(',')))
            g.privileges.append(p.trimmed());
        // One global row with the option is enough, and a later row without it does not clear the
        // flag.
        g.grantOption = g.grantOption || line.endsWith(QLatin1String("WITH GRANT OPTION"));
    }
    return g;
}

class QorServerAccountsTest : public DatabaseFixture
{
};

TEST_F(QorServerAccountsTest, NeitherAccountHoldsPowerOverTheServer)
{
    dac::Connection app;
    app.Open(AppParams());
    const GlobalGrants program = GlobalGrantsOf(app);
    // contains compares whole entries, so "CREATE USER" in the list does not count as "CREATE",
    // nor the other way round.
    for (const char *p : {"ALL PRIVILEGES", "FILE", "SUPER", "PROCESS", "SHUTDOWN", "CREATE USER", "RELOAD"})
        EXPECT_FALSE(program.privileges.contains(QLatin1String(p))) << p << " for the program's account";
    EXPECT_FALSE(program.grantOption);
    EXPECT_TRUE(program.privileges.contains(QLatin1String("CREATE"))) << "it creates company databases";

    const GlobalGrants admin = GlobalGrantsOf(Admin());
    // CREATE USER is left out of this list because the administrator's account must hold it, as
    // checked below.
    for (const char *p : {"ALL PRIVILEGES", "FILE", "SUPER", "PROCESS", "SHUTDOWN"})
        EXPECT_FALSE(admin.privileges.contains(QLatin1String(p))) << p << " for the administrator's account";
    // It grants databases and makes the account a restore works under.
    EXPECT_TRUE(admin.privileges.contains(QLatin1String("CREATE USER")));
    EXPECT_TRUE(admin.grantOption);

    // The accounts are read from the server's own table, so every host entry under the two names
    // is checked, not just the one this connection came in by.
    auto hosts = Admin().Query(QStringLiteral("SELECT DISTINCT Host FROM mysql.user WHERE User IN ('%1', '%2')")
                                   .arg(Server().appUser, Server().adminUser));
    // Without a row the loop below would pass without having checked anything.
    ASSERT_FALSE(hosts->IsEmpty());
    for (hosts->First(); !hosts->Eof(); hosts->Next())
        EXPECT_TRUE(QStringList({QStringLiteral("localhost"), QStringLiteral("127.0.0.1"), QStringLiteral("::1")})
                        .contains(hosts->Fields(0).AsString()))
            << hosts->Fields(0).AsString().toStdString();
}

TEST_F(QorServerAccountsTest, TheServerKeepsItsFilesToItself)
{
    // NULL is turned into an empty string, so an unset value fails the same way as an empty one.
    EXPECT_FALSE(Scalar(QStringLiteral("SELECT IFNULL(@@secure_file_priv, '')")).toString().isEmpty())
        << "the server may read and write files anywhere";
    const QString socket = qEnvironmentVariable("QOR_DB_SOCKET");
    // The checks below start from the socket's folder, so without the variable they are skipped;
    // the one above has run by then.
    if (socket.isEmpty())
        GTEST_SKIP() << "the server's socket is not known";
    const QFileInfo folder(QFileInfo(socket).absolutePath());
    // The mask keeps the read and enter bits of group and others, and the result must be empty. A
    // folder with mode 0700 passes; with 0750 the two group bits remain and the check fails.
    EXPECT_EQ(folder.permissions() & (QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                      QFileDevice::ExeOther),
              QFileDevice::Permissions())
        << "others reach the socket in " << folder.filePath().toStdString();
    // The owner of the socket's folder is taken as the account the server runs under; user ID 0 is
    // root.
    EXPECT_NE(folder.ownerId(), 0u) << "the server runs as root";

    // Temporary tables in the system's shared folder may be removed by others under a statement.
    const QFileInfo temporary(QDir::cleanPath(Scalar(QStringLiteral("SELECT @@tmpdir")).toString()));
    // absolutePath gives the parent folder, so the two folders must be siblings: a socket in
    // /a/run and a tmpdir of /a/tmp both give /a. cleanPath drops a trailing slash, with which
    // absolutePath would return the temporary folder itself.
    EXPECT_EQ(temporary.absolutePath(), folder.absolutePath())
        << temporary.filePath().toStdString() << " lies outside the server's folder";
    EXPECT_EQ(temporary.permissions() & (QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                         QFileDevice::ExeOther),
              QFileDevice::Permissions())
        << "others reach the temporary files in " << temporary.filePath().toStdString();
}

// One database goes through four states: not granted, granted, dropped with its grant revoked, and
// created again under the same name. The program's account may read it in the second state alone.
TEST_F(QorServerAccountsTest, TheProgramsAccountReachesOnlyTheDatabasesItWasGranted)
{
    const QString other = DatabaseName() + QStringLiteral("_o");
    Admin().Execute(QStringLiteral("DROP DATABASE IF EXISTS `%1`; CREATE DATABASE `%1`; "
                                   "CREATE TABLE `%1`.tbluser (ID INT, NAME VARCHAR(50)); "
                                   "INSERT INTO `%1`.tbluser VALUES (1, 'admin')")
                        .arg(other));
    // This connection stays open to the end, so the grant and the revoke must both take effect on
    // a running session.
    dac::Connection app;
    app.Open(AppParams(DatabaseName()));
    // Gives LOAD DATA below an existing target in the account's own database, so its refusal does
    // not come from a missing table.
    app.Execute(QStringLiteral("CREATE TABLE IF NOT EXISTS t (A VARCHAR(10))"));
    // The first four statements aim at the other database, the rename by trying to move its table
    // into the account's own. The rest aim at the server: its accounts, its settings and its
    // files.
    const QString refused[] = {
        QStringLiteral("SELECT * FROM `%1`.tbluser").arg(other),
        QStringLiteral("INSERT INTO `%1`.tbluser VALUES (2, 'x')").arg(other),
        QStringLiteral("DROP DATABASE `%1`").arg(other),
        QStringLiteral("RENAME TABLE `%1`.tbluser TO t2").arg(other),
        QStringLiteral("SELECT User FROM mysql.user"),
        QStringLiteral("CREATE USER 'qt_intruder'@'localhost'"),
        QStringLiteral("SET GLOBAL max_connections = 3"),
        QStringLiteral("SELECT 'x' INTO OUTFILE '/tmp/qt_accounts_outfile'"),
        QStringLiteral("LOAD DATA INFILE '/etc/passwd' INTO TABLE t"),
    };
    for (const QString &sql : refused)
        EXPECT_THROW(app.Execute(sql), dac::DbError) << sql.toStdString();

    GrantProgramAccess(Admin(), other, Server().appUser);
    EXPECT_EQ(app.Query(QStringLiteral("SELECT NAME FROM `%1`.tbluser").arg(other))->Fields(0).AsString(),
              QStringLiteral("admin"));
    // Dropping a database leaves the grants on it in place on the server. Without the revoke that
    // follows, a new database of the same name would be open to the account at once.
    Admin().Execute(QStringLiteral("DROP DATABASE `%1`").arg(other));
    RevokeProgramAccess(Admin(), other, Server().appUser);
    Admin().Execute(QStringLiteral("CREATE DATABASE `%1`; CREATE TABLE `%1`.t (A INT)").arg(other));
    try {
        app.Query(QStringLiteral("SELECT * FROM `%1`.t").arg(other));
        ADD_FAILURE() << "a grant outlived its database";
    } catch (const dac::DbError &e) {
        // The error code tells a refused account from a table that does not exist.
        EXPECT_EQ(e.code(), unsigned(ER_TABLEACCESS_DENIED_ERROR));
    }
    Admin().Execute(QStringLiteral("DROP DATABASE `%1`").arg(other));
}

// In a grant a database's "_" matches any character: granted "<name>_co", every account must
// still be refused "<name>xco", its look-alike neighbour, whoever granted it: the program's
// grants, the restore's account, a database's object account. A program's grant made before
// names were escaped is taken back by the next grant.
TEST_F(QorServerAccountsTest, AGrantReachesItsDatabaseAndNotALookAlike)
{
    const QString granted = DatabaseName() + QStringLiteral("_co");
    // Differs from the granted name just where that one has its "_", so a grant that reads the
    // name as a pattern covers both.
    const QString neighbour = DatabaseName() + QStringLiteral("xco");
    for (const QString &db : {granted, neighbour})
        Admin().Execute(QStringLiteral("DROP DATABASE IF EXISTS `%1`; CREATE DATABASE `%1`; CREATE TABLE `%1`.t (A INT); "
                                       "INSERT INTO `%1`.t VALUES (7)")
                            .arg(db));
    // One statement for each privilege in the pattern grant made below. If that grant stayed in
    // force, these would succeed on the neighbour.
    const QString attacks[] = {
        QStringLiteral("SELECT * FROM `%1`.t").arg(neighbour),
        QStringLiteral("INSERT INTO `%1`.t VALUES (9)").arg(neighbour),
        QStringLiteral("DELETE FROM `%1`.t").arg(neighbour),
        QStringLiteral("DROP TABLE `%1`.t").arg(neighbour),
    };
    // Reading the 7 from the granted database comes first: it shows that the account works, so the
    // refusals after it are not those of an account that can reach nothing.
    const auto refusedTheNeighbour = [&](dac::Connection &c, const char *who) {
        EXPECT_EQ(c.Query(QStringLiteral("SELECT A FROM `%1`.t").arg(granted))->Fields(0).AsInteger(), 7) << who;
        for (const QString &attack : attacks)
            EXPECT_THROW(c.Execute(attack), dac::DbError) << who << ": " << attack.toStdString();
    };
    // As older versions granted: the name as a pattern.
    Admin().Execute(QStringLiteral("GRANT SELECT, INSERT, DELETE, DROP ON `%1`.* TO '%2'@'localhost', '%2'@'127.0.0.1'")
                        .arg(granted, Server().appUser));
    GrantProgramAccess(Admin(), granted, Server().appUser);
    {
        dac::Connection app;
        app.Open(AppParams(granted));
        refusedTheNeighbour(app, "the program's account");
    }
    {
        // The process ID in the name keeps test processes running at the same time from using the
        // same account. The connection is declared after the account, so it is destroyed first.
        TQorRestoreAccount account(Admin(), QStringLiteral("qt_rs_la_%1").arg(QCoreApplication::applicationPid()), granted);
        dac::Connection restore;
        restore.Open(account.Params());
        refusedTheNeighbour(restore, "the restore's account");
    }
    // The account's parameters arrive through the callback, so the connection is opened, used and
    // closed inside it.
    WithObjectAccount(Admin(), granted, [&](const dac::ConnectParams &params) {
        dac::Connection objects;
        objects.Open(params);
        refusedTheNeighbour(objects, "the object account");
    });
    // The neighbour still holds its single row. An insert that got through would make it 2, a
    // delete 0, and a drop would make this query fail.
    EXPECT_EQ(Admin().Query(QStringLiteral("SELECT COUNT(*) FROM `%1`.t").arg(neighbour))->Fields(0).AsInteger(), 1);
    // The grants on the name go before the databases do, so a database made later under it does
    // not inherit them.
    RevokeProgramAccess(Admin(), granted, Server().appUser);
    DropObjectAccount(Admin(), granted);
    for (const QString &db : {granted, neighbour})
        Admin().Execute(QStringLiteral("DROP DATABASE `%1`").arg(db));
}

} // namespace
