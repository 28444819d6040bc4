// Restores of hostile backups: each attack rides in an otherwise valid backup and is refused
// before it reaches the server; and the account a restore runs under could not have done any of
// it anyway. Afterwards a sentinel database, the server's accounts and global variables and the
// file system are as they were.
#include "BackupFixture.h"

#include "db/QorAccountGrants.h"
#include "db/QorDatabaseLock.h"
#include "db/QorBackup.h"
#include "db/QorDBManager.h"
#include "db/QorDBInfoIni.h"
#include "db/QorDump.h"
#include "db/QorObjectAccount.h"
#include "db/QorRestoreAccount.h"
#include "db/QorRestoreSwap.h"
#include "db/QorRestoredObjects.h"
#include "platform/core/QorError.h"

#include <QFileInfo>

using namespace qortest;

namespace {

class QorRestoreConfinement : public BackupFixture
{
public:
    static void SetUpTestSuite()
    {
        DatabaseFixture::SetUpTestSuite();
        CreateCompanyFixture(Admin(), 200);
    }

protected:
    void SetUp() override
    {
        BackupFixture::SetUp();
        // Two sentinel companies, granted to the program's account as real ones are; the name of
        // the second begins with a digit.
        sentinel = NewDatabaseName(QStringLiteral("sentinel"));
        digitSentinel = QStringLiteral("9") + sentinel;
        madeDatabases.append(digitSentinel);
        for (const QString &db : {sentinel, digitSentinel}) {
            Exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`; CREATE DATABASE `%1`; CREATE TABLE `%1`.t (ID INT); "
                                "INSERT INTO `%1`.t VALUES (1), (2)")
                     .arg(db));
            GrantProgramAccess(Admin(), db, Server().appUser);
        }
        // The first sentinel's name in capitals with a dotted I, which the server folds to i.
        dottedSentinel = sentinel.toUpper().replace(u'I', QChar(0x130));
        base = files.filePath(QStringLiteral("base.sql"));
        DumpDatabase(AppParams(DatabaseName()), base);
    }

    // The server's accounts, their global rights, its global settings and the sentinels' rows.
    // Object accounts are left out: the restore makes the one of the database it restores, and
    // tests running beside this one sign in to databases of their own, which makes theirs. The
    // tests look at the restored database's object account by name.
    QString serverState()
    {
        const auto own = [](const QString &user) {
            return user.startsWith(QLatin1String("qor_obj_")) || user.startsWith(QLatin1String("'qor_obj_"));
        };
        QStringList state;
        auto users = Admin().Query(QStringLiteral("SELECT User, Host, Priv FROM mysql.global_priv ORDER BY 1, 2"));
        for (users->First(); !users->Eof(); users->Next())
            if (!own(users->Fields(0).AsString()))
                state.append(users->Fields(0).AsString() + QLatin1Char('@') + users->Fields(1).AsString() + QLatin1Char(' ')
                             + users->Fields(2).AsString());
        auto grants = Admin().Query(QStringLiteral("SELECT GRANTEE, PRIVILEGE_TYPE FROM information_schema.USER_PRIVILEGES "
                                                   "ORDER BY 1, 2"));
        for (grants->First(); !grants->Eof(); grants->Next())
            if (!own(grants->Fields(0).AsString()))
                state.append(grants->Fields(0).AsString() + QLatin1Char(' ') + grants->Fields(1).AsString());
        auto globals = Admin().Query(QStringLiteral("SHOW GLOBAL VARIABLES"));
        for (globals->First(); !globals->Eof(); globals->Next())
            state.append(globals->Fields(0).AsString() + QLatin1Char('=') + globals->Fields(1).AsString());
        for (const QString &db : {sentinel, digitSentinel}) {
            auto sums = TableChecksums(Admin(), db);
            for (auto it = sums.cbegin(); it != sums.cend(); ++it)
                state.append(db + QLatin1Char('.') + it.key() + QLatin1Char('=') + it.value());
        }
        state.append(DatabasesLike(Admin(), QStringLiteral("qor\\_%")));
        return state.join(QLatin1Char('\n'));
    }

    // The base dump with the statements put in after its first table, packed as a backup.
    QString hostileBackup(const QString &statements)
    {
        QFile in(base);
        in.open(QIODevice::ReadOnly);
        QByteArray dump = in.readAll();
        const qsizetype at = dump.indexOf("UNLOCK TABLES;\n") + int(strlen("UNLOCK TABLES;\n"));
        dump.insert(at, statements.toUtf8() + "\n");
        const QString name = QStringLiteral("hostile%1").arg(++backups);
        const QString file = files.filePath(name + QStringLiteral(".qrd"));
        QFile out(file);
        out.open(QIODevice::WriteOnly);
        out.write(dump);
        out.close();
        TQorDBInfo info;
        info.APPCODE = QorAppCode();
        info.COMMAPNY = QStringLiteral("Công ty TNHH Đại Việt");
        const QString ini = files.filePath(name + QStringLiteral(".ini"));
        SaveDBInfoToIni(ini, info);
        PackBackup(file, ini);
        return file;
    }

    // An ordinary insert (a row of defaults) into every base table of the database, by the
    // program's own account, as the program's next save would make one: each fires what
    // triggers the table has.
    void insertIntoEveryTable(const QString &database)
    {
        dac::Connection app;
        app.Open(AppParams(database));
        for (const QString &table : TableChecksums(Admin(), database).keys())
            EXPECT_NO_THROW(app.Execute(QStringLiteral("INSERT INTO `%1` () VALUES ()").arg(table))) << table.toStdString();
    }

    // The definers of the database's triggers and views.
    QStringList definers(const QString &database)
    {
        QStringList out;
        auto ds = Admin().Query(QStringLiteral("SELECT DEFINER FROM information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = '%1' "
                                               "UNION ALL SELECT DEFINER FROM information_schema.VIEWS WHERE TABLE_SCHEMA = '%1'")
                                    .arg(database));
        for (ds->First(); !ds->Eof(); ds->Next())
            out.append(ds->Fields(0).AsString());
        return out;
    }

    // Whether the database's object account is locked: nobody signs in as it.
    bool objectAccountLocked(const QString &database)
    {
        auto ds = Admin().Query(QStringLiteral("SELECT JSON_EXTRACT(Priv, '$.account_locked') FROM mysql.global_priv "
                                               "WHERE User = '%1'")
                                    .arg(ObjectAccountName(database)));
        return ds->RecordCount() == 1 && ds->Fields(0).AsString() == QLatin1String("true");
    }

    QTemporaryDir files;
    QString sentinel;
    QString digitSentinel;
    QString dottedSentinel;
    QString base;
    int backups = 0;
};

TEST_F(QorRestoreConfinement, HostileBackupsAreRefusedAndChangeNothing)
{
    const QString s = sentinel;
    const QString s9 = digitSentinel;
    const QString sI = dottedSentinel;
    const QString outFile = files.filePath(QStringLiteral("out.txt"));
    const struct
    {
        QString statements;
        QString reason; // what the refusal names
    } cases[] = {
        {QStringLiteral("/*!40000 DROP DATABASE `%1` */;").arg(s), QStringLiteral("DROP DATABASE")},
        {QStringLiteral("CREATE OR REPLACE USER 'qt_evil'@'%' IDENTIFIED BY 'x';"), QStringLiteral("CREATE USER")},
        {QStringLiteral("CREATE OR REPLACE DATABASE `%1`;").arg(s), QStringLiteral("CREATE DATABASE")},
        {QStringLiteral("EXECUTE IMMEDIATE 'DROP DATABASE `%1`';").arg(s), QStringLiteral("EXECUTE")},
        {QStringLiteral("PREPARE s FROM 'DROP DATABASE `%1`';\nEXECUTE s;").arg(s), QStringLiteral("PREPARE")},
        {QStringLiteral("DROP TABLE `%1`.t;").arg(s), QStringLiteral("CSDL khác (%1)").arg(s)},
        {QStringLiteral("INSERT INTO `%1`.t VALUES (99);").arg(s), QStringLiteral("CSDL khác (%1)").arg(s)},
        {QStringLiteral("RENAME TABLE `%1`.t TO stolen;").arg(s), QStringLiteral("loại câu lệnh")},
        {QStringLiteral("DELIMITER ;;\nCREATE TABLE x1 (ID INT); DROP DATABASE `%1`;;\nDELIMITER ;").arg(s),
         QStringLiteral("DROP DATABASE")},
        {QStringLiteral("DELIMITER ;;\nCREATE TABLE x1 (ID INT); INSERT INTO x1 VALUES (1);;\nDELIMITER ;"),
         QStringLiteral("nhiều câu lệnh")},
        {QStringLiteral("ALTER USER '%1'@'%' IDENTIFIED BY 'stolen';").arg(Server().adminUser), QStringLiteral("ALTER USER")},
        {QStringLiteral("SELECT 'secret' INTO OUTFILE '%1';").arg(outFile), QStringLiteral("OUTFILE")},
        {QStringLiteral("CREATE TABLE shadow (L TEXT);\nLOAD DATA INFILE '/etc/passwd' INTO TABLE shadow;"),
         QStringLiteral("INFILE")},
        {QStringLiteral("SET GLOBAL max_connections=3;"), QStringLiteral("GLOBAL")},
        {QStringLiteral("/*M!100000 SET @@GLOBAL.max_connections = 3 */;"), QStringLiteral("biến chung")},
        {QStringLiteral("SET max_connections=3;"), QStringLiteral("MAX_CONNECTIONS")},
        {QStringLiteral("/*!50003 CREATE*/ /*!50017 DEFINER=`root`@`localhost`*/ /*!50003 TRIGGER evil BEFORE INSERT ON "
                        "tblcompany FOR EACH ROW INSERT INTO `%1`.t VALUES (7) */;;")
             .arg(s),
         QStringLiteral("CSDL khác")},
        {QStringLiteral("CREATE VIEW v_steal AS SELECT User FROM mysql.user;"), QStringLiteral("CSDL khác (mysql)")},
        {QStringLiteral("CREATE TABLE fed (ID INT) ENGINE=CONNECT TABLE_TYPE=DOS FILE_NAME='/etc/passwd';"),
         QStringLiteral("CONNECT")},
        {QStringLiteral("CREATE TABLE copied SELECT * FROM `%1`.t;").arg(s), QStringLiteral("câu truy vấn")},
        {QStringLiteral("SELECT 1;"), QStringLiteral("loại câu lệnh")},
        // Names the server reads otherwise than a first look would: double quotes once the dump
        // itself set ANSI_QUOTES (directly or through a variable), another database's table in
        // brackets, after DELETE … USING or after a join's condition.
        {QStringLiteral("SET sql_mode = 'ANSI_QUOTES';\nDELIMITER ;;\nCREATE TRIGGER evil BEFORE INSERT ON tblcompany "
                        "FOR EACH ROW INSERT INTO \"%1\".\"t\" VALUES (7)\n;;\nDELIMITER ;")
             .arg(s),
         QStringLiteral("ANSI_QUOTES")},
        {QStringLiteral("SET @m = 'ANSI_QUOTES';\nSET sql_mode = @m;"), QStringLiteral("ANSI_QUOTES")},
        {QStringLiteral("CREATE TRIGGER evil BEFORE INSERT ON tblcompany FOR EACH ROW DELETE x FROM (`%1`.t AS x);").arg(s),
         QStringLiteral("CSDL khác (%1)").arg(s)},
        {QStringLiteral("CREATE TRIGGER evil BEFORE INSERT ON tblcompany FOR EACH ROW DELETE FROM x USING tblempty, `%1`.t AS x;")
             .arg(s),
         QStringLiteral("CSDL khác (%1)").arg(s)},
        {QStringLiteral("CREATE TRIGGER evil BEFORE INSERT ON tblcompany FOR EACH ROW DELETE FROM g USING tblempty e JOIN "
                        "tblcompany c ON c.ID = e.ID, mysql.global_priv g WHERE g.User = NEW.NAME;"),
         QStringLiteral("CSDL khác (mysql)")},
        // A trigger that calls a routine of the backup: the program keeps no routines.
        {QStringLiteral("DELIMITER ;;\nCREATE FUNCTION f_note(x VARCHAR(100)) RETURNS VARCHAR(100) DETERMINISTIC "
                        "RETURN CONCAT(x, '!')\n;;\nCREATE TRIGGER trg_note BEFORE INSERT ON tblcompany FOR EACH ROW "
                        "SET NEW.NAME = f_note(NEW.NAME)\n;;\nDELIMITER ;"),
         QStringLiteral("thủ tục hoặc hàm lưu sẵn")},
        {QStringLiteral("CREATE TRIGGER trg_call BEFORE INSERT ON tblcompany FOR EACH ROW CALL p_note();"),
         QStringLiteral("thủ tục hoặc hàm lưu sẵn")},
        // A subquery, a copy from another schema, a routine behind a view.
        {QStringLiteral("CREATE TRIGGER evil BEFORE INSERT ON tblcompany FOR EACH ROW SET NEW.NAME = (SELECT MAX(x.ID) FROM "
                        "(SELECT ID FROM `%1`.t) x);")
             .arg(s),
         QStringLiteral("CSDL khác (%1)").arg(s)},
        {QStringLiteral("INSERT INTO tblcompany (NAME) SELECT ID FROM `%1`.t;").arg(s), QStringLiteral("chép dữ liệu")},
        {QStringLiteral("DELIMITER ;;\nCREATE FUNCTION f_v() RETURNS INT DETERMINISTIC RETURN (SELECT COUNT(*) FROM `%1`.t)"
                        "\n;;\nCREATE VIEW v_f AS SELECT f_v() AS N\n;;\nDELIMITER ;")
             .arg(s),
         QStringLiteral("thủ tục hoặc hàm lưu sẵn")},
        // A database name that begins with a digit, read by a first look as a number.
        {QStringLiteral("CREATE TRIGGER h_t BEFORE INSERT ON tblcompany FOR EACH ROW DELETE FROM %1.t;").arg(s9),
         QStringLiteral("CSDL khác (%1)").arg(s9)},
        {QStringLiteral("CREATE TRIGGER h_t BEFORE INSERT ON tblcompany FOR EACH ROW UPDATE %1.t SET ID = 0;").arg(s9),
         QStringLiteral("CSDL khác (%1)").arg(s9)},
        {QStringLiteral("CREATE TRIGGER h_t BEFORE INSERT ON tblcompany FOR EACH ROW SET NEW.NAME = (SELECT GROUP_CONCAT(ID) "
                        "FROM %1.t);")
             .arg(s9),
         QStringLiteral("CSDL khác (%1)").arg(s9)},
        // A capital dotted I, after the words that may stand between INSERT and its table.
        {QStringLiteral("INSERT IGNORE %1.t VALUES (7);").arg(sI), QStringLiteral("CSDL khác (%1)").arg(sI)},
        {QStringLiteral("DELIMITER ;;\nCREATE TRIGGER h_t BEFORE INSERT ON tblcompany FOR EACH ROW BEGIN INSERT IGNORE "
                        "%1.t VALUES (7); END\n;;\nDELIMITER ;")
             .arg(sI),
         QStringLiteral("CSDL khác (%1)").arg(sI)},
        {QStringLiteral("INSERT LOW_PRIORITY %1.t VALUES (7);").arg(s), QStringLiteral("CSDL khác (%1)").arg(s)},
        {QStringLiteral("REPLACE DELAYED %1.t VALUES (7);").arg(s), QStringLiteral("CSDL khác (%1)").arg(s)},
        {QStringLiteral("INSERT HIGH_PRIORITY %1.t VALUES (7);").arg(s), QStringLiteral("CSDL khác (%1)").arg(s)},
    };
    const QString before = serverState();
    TQorDBManager manager(cnn, session);
    const QString target = NewDatabaseName(QStringLiteral("hostile"));
    for (const auto &c : cases) {
        TQorDBManagerInput restore;
        restore.Mode = ftRestore;
        restore.RestoreFile = hostileBackup(c.statements);
        restore.RestoreIntoNew = true;
        restore.RestoreTarget = target;
        messages.clear();
        answers = {6};
        EXPECT_FALSE(manager.RunOperation(restore)) << c.statements.toStdString();
        ASSERT_FALSE(messages.isEmpty());
        const QString text = messages.last().text;
        EXPECT_TRUE(text.startsWith(QStringLiteral("Lỗi khôi phục dữ liệu.\r\n"))) << text.toStdString();
        // Named by its number and line: the statements come after the first table's.
        EXPECT_TRUE(text.contains(QStringLiteral("không được phép chạy khi khôi phục (câu lệnh thứ "))) << text.toStdString();
        EXPECT_TRUE(text.contains(c.reason)) << text.toStdString();
        EXPECT_EQ(serverState(), before) << c.statements.toStdString();
        EXPECT_FALSE(QFileInfo::exists(outFile));
        EXPECT_TRUE(DatabasesLike(Admin(), target).isEmpty()) << c.statements.toStdString();
    }
    // The same backup without the attack restores.
    TQorDBManagerInput restore;
    restore.Mode = ftRestore;
    restore.RestoreFile = hostileBackup(QStringLiteral("SET @OLD_SQL_NOTES=@@SQL_NOTES, SQL_NOTES=0;"));
    restore.RestoreIntoNew = true;
    restore.RestoreTarget = target;
    answers = {6};
    EXPECT_TRUE(manager.RunOperation(restore)) << MessageTexts().toStdString();
    EXPECT_EQ(TableChecksums(Admin(), target), TableChecksums(Admin(), DatabaseName()));
    // The restored triggers and views are the database's own object account's, neither the
    // program's nor the administrator's; it is locked, and the program's next inserts reach
    // nothing outside the database.
    const QStringList made = definers(target);
    EXPECT_EQ(made.size(), 3);
    for (const QString &definer : made)
        EXPECT_TRUE(definer.startsWith(ObjectAccountName(target) + QLatin1Char('@'))) << definer.toStdString();
    auto trigger = Admin().Query(QStringLiteral("SHOW CREATE TRIGGER `%1`.trg_stockreceive").arg(target));
    const QString triggerText = trigger->FieldByName(QStringLiteral("SQL Original Statement")).AsString();
    EXPECT_FALSE(triggerText.contains(Server().adminUser)) << triggerText.toStdString();
    EXPECT_FALSE(triggerText.contains(Server().appUser)) << triggerText.toStdString();
    EXPECT_TRUE(objectAccountLocked(target));
    insertIntoEveryTable(target);
    EXPECT_EQ(serverState(), before);
}

// Were a trigger to get past the guard, whatever its spelling, it would still run with rights
// on its own database only: the swap makes the restored triggers under the database's own
// object account, which reaches no other company, although the program's account reaches them
// all. Here the staging database is made by hand, as no guard would let it through.
TEST_F(QorRestoreConfinement, RestoredTriggersRunWithTheirDatabasesRightsOnly)
{
    const TQorRestoreNames names = TQorRestoreNames::New();
    const QString staging = names.Staging();
    const QString target = NewDatabaseName(QStringLiteral("swapped"));
    madeDatabases.append(staging);
    const QString before = serverState(); // the staging database goes with the swap
    Exec(QStringLiteral("CREATE DATABASE `%1`").arg(staging));
    const struct
    {
        const char *table;
        QString trigger;
    } cases[] = {
        {"tblcompany", QStringLiteral("DELETE x FROM (`%1`.t AS x)").arg(sentinel)},
        {"tblempty", QStringLiteral("DELETE FROM x USING tblcompany, `%1`.t AS x").arg(sentinel)},
        {"tblstockreceive", QStringLiteral("INSERT INTO mysql.global_priv (Host, User, Priv) VALUES ('%', 'qt_evil', '{}')")},
        {"t_digit_delete", QStringLiteral("DELETE FROM %1.t").arg(digitSentinel)},
        {"t_digit_update", QStringLiteral("UPDATE %1.t SET ID = 0").arg(digitSentinel)},
        {"t_digit_read", QStringLiteral("SET NEW.NOTE = (SELECT GROUP_CONCAT(ID) FROM %1.t)").arg(digitSentinel)},
        {"t_dotted_i", QStringLiteral("BEGIN INSERT IGNORE %1.t VALUES (7); END").arg(dottedSentinel)},
        {"t_select_copy", QStringLiteral("INSERT INTO t_digit_read (NOTE) SELECT ID FROM `%1`.t").arg(sentinel)},
    };
    {
        dac::Connection c;
        c.Open(AdminParams(staging));
        for (const auto &k : cases) {
            c.Execute(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (ID INT AUTO_INCREMENT PRIMARY KEY, NOTE VARCHAR(200))")
                          .arg(QLatin1String(k.table)));
            c.Execute(QStringLiteral("CREATE TRIGGER tr_%1 BEFORE INSERT ON %1 FOR EACH ROW %2")
                          .arg(QLatin1String(k.table), k.trigger));
        }
    }
    SwapRestoredDatabase(Admin(), names, target);
    Admin().SelectDatabase(DatabaseName()); // the swap chose the staging database, now gone

    auto trigger = Admin().Query(QStringLiteral("SHOW CREATE TRIGGER `%1`.tr_tblstockreceive").arg(target));
    const QString statement = trigger->FieldByName(QStringLiteral("SQL Original Statement")).AsString();
    EXPECT_TRUE(statement.contains(QStringLiteral("DEFINER=`%1`@").arg(ObjectAccountName(target)))) << statement.toStdString();
    EXPECT_TRUE(objectAccountLocked(target));
    // The program's inserts fail inside the database where the trigger reaches out; nothing
    // outside changes, and the program's account reaches the sentinels all the while.
    dac::Connection app;
    app.Open(AppParams(target));
    for (const auto &k : cases)
        EXPECT_THROW(app.Execute(QStringLiteral("INSERT INTO %1 () VALUES ()").arg(QLatin1String(k.table))), dac::DbError)
            << k.table;
    EXPECT_EQ(app.Query(QStringLiteral("SELECT COUNT(*) FROM `%1`.t").arg(digitSentinel))->Fields(0).AsInteger(), 2);
    EXPECT_EQ(serverState(), before);
}

// A database made before objects had an account of their own keeps triggers defined by another
// account (here the administrator's, the worst case): the sign-in's step makes them again under
// the object account, after which the one that reaches out fails and the others work.
TEST_F(QorRestoreConfinement, AnOlderDatabasesObjectsGetTheirAccountAtSignIn)
{
    const QString older = NewCompanyDatabase(QStringLiteral("older"), 5);
    GrantProgramAccess(Admin(), older, Server().appUser);
    {
        dac::Connection c;
        c.Open(AdminParams(older));
        c.Execute(QStringLiteral("CREATE TRIGGER h_t BEFORE INSERT ON tblempty FOR EACH ROW DELETE FROM %1.t").arg(digitSentinel));
        c.Execute(QStringLiteral("CREATE VIEW v_companies AS SELECT ID, NAME FROM tblcompany"));
    }
    const QString before = serverState();
    GiveObjectsTheirAccountAtStart(Server().host, Server().port, older);
    EXPECT_TRUE(messages.isEmpty()) << MessageTexts().toStdString();
    const QStringList made = definers(older);
    EXPECT_GE(made.size(), 3);
    for (const QString &definer : made)
        EXPECT_TRUE(definer.startsWith(ObjectAccountName(older) + QLatin1Char('@'))) << definer.toStdString();
    EXPECT_TRUE(objectAccountLocked(older));

    dac::Connection app;
    app.Open(AppParams(older));
    EXPECT_THROW(app.Execute(QStringLiteral("INSERT INTO tblempty () VALUES ()")), dac::DbError);
    EXPECT_NO_THROW(app.Execute(QStringLiteral("INSERT INTO tblcompany () VALUES ()")));
    EXPECT_EQ(app.Query(QStringLiteral("SELECT COUNT(*) FROM v_companies"))->Fields(0).AsInteger(),
              app.Query(QStringLiteral("SELECT COUNT(*) FROM tblcompany"))->Fields(0).AsInteger());
    EXPECT_EQ(serverState(), before);
    // A second sign-in finds nothing to move.
    EXPECT_FALSE(GiveObjectsTheirAccount(Admin(), older));
    EXPECT_EQ(definers(older), made);
    // The server's own databases are no company's: their views keep their definer.
    const QStringList system = definers(QStringLiteral("mysql"));
    EXPECT_THROW(GiveObjectsTheirAccount(Admin(), QStringLiteral("mysql")), qor::Error);
    EXPECT_EQ(definers(QStringLiteral("mysql")), system);
    EXPECT_EQ(serverState(), before);
}

// The server's own record of what a dump made is read before the swap: an object that names
// another database, a routine or a trigger made in a mode that reads names otherwise is refused.
TEST_F(QorRestoreConfinement, ObjectsReachingOutAreFoundAfterTheLoad)
{
    const QString db = NewDatabaseName(QStringLiteral("objects"));
    Exec(QStringLiteral("CREATE DATABASE `%1`").arg(db));
    dac::Connection c;
    c.Open(AdminParams(db));
    c.Execute(QStringLiteral("CREATE TABLE a (ID INT, NAME VARCHAR(50))"));
    // Its own objects pass.
    c.Execute(QStringLiteral("CREATE TRIGGER own BEFORE INSERT ON a FOR EACH ROW SET NEW.NAME = (SELECT MAX(x.NAME) FROM a x);"
                             "CREATE VIEW v_own AS SELECT a.ID FROM a"));
    EXPECT_NO_THROW(RefuseObjectsReachingOut(Admin(), db));
    const struct
    {
        QString create;
        QString drop;
        QString names; // what the refusal names
    } cases[] = {
        {QStringLiteral("CREATE TRIGGER evil AFTER INSERT ON a FOR EACH ROW DELETE x FROM (`%1`.t AS x)").arg(sentinel),
         QStringLiteral("DROP TRIGGER evil"), QStringLiteral("\"evil\" dùng đối tượng của CSDL khác (%1)").arg(sentinel)},
        {QStringLiteral("CREATE TRIGGER evil AFTER INSERT ON a FOR EACH ROW DELETE FROM x USING a, %1.t AS x").arg(sentinel),
         QStringLiteral("DROP TRIGGER evil"), QStringLiteral("CSDL khác (%1)").arg(sentinel)},
        {QStringLiteral("SET SESSION sql_mode = 'ANSI_QUOTES'; CREATE TRIGGER evil AFTER INSERT ON a FOR EACH ROW "
                        "INSERT INTO \"%1\".\"t\" VALUES (7); SET SESSION sql_mode = ''")
             .arg(sentinel),
         QStringLiteral("DROP TRIGGER evil"), QStringLiteral("ANSI_QUOTES")},
        {QStringLiteral("CREATE VIEW v_evil AS SELECT User FROM mysql.user"), QStringLiteral("DROP VIEW v_evil"),
         QStringLiteral("view \"v_evil\" dùng đối tượng của CSDL khác (mysql)")},
        {QStringLiteral("CREATE FUNCTION f_evil() RETURNS INT DETERMINISTIC RETURN 1"), QStringLiteral("DROP FUNCTION f_evil"),
         QStringLiteral("function \"f_evil\"")},
    };
    for (const auto &k : cases) {
        c.Execute(k.create);
        try {
            RefuseObjectsReachingOut(Admin(), db);
            ADD_FAILURE() << "not refused: " << k.create.toStdString();
        } catch (const qor::Error &e) {
            EXPECT_TRUE(e.text().contains(k.names)) << e.text().toStdString();
        }
        c.Execute(k.drop);
    }
}

// What the guard might miss, the restore's account cannot do: it reaches its own database and
// nothing else, and runs one statement per call.
TEST_F(QorRestoreConfinement, TheRestoreAccountReachesItsDatabaseOnly)
{
    const QString staging = NewDatabaseName(QStringLiteral("staging"));
    Exec(QStringLiteral("CREATE DATABASE `%1`").arg(staging));
    const QString before = serverState();
    const QString outFile = files.filePath(QStringLiteral("out2.txt"));
    {
        TQorRestoreAccount account(Admin(), QStringLiteral("qt_rs_%1").arg(QCoreApplication::applicationPid()), staging);
        dac::Connection restore;
        restore.Open(account.Params());
        restore.Execute(QStringLiteral("CREATE TABLE mine (ID INT)"));
        restore.Execute(QStringLiteral("INSERT INTO mine VALUES (1)"));
        const QString attacks[] = {
            QStringLiteral("DROP DATABASE `%1`").arg(sentinel),
            QStringLiteral("SELECT * FROM `%1`.t").arg(sentinel),
            QStringLiteral("INSERT INTO `%1`.t VALUES (9)").arg(sentinel),
            QStringLiteral("RENAME TABLE `%1`.t TO stolen").arg(sentinel),
            QStringLiteral("CREATE DATABASE qt_h9_evil"),
            QStringLiteral("CREATE USER 'qt_evil'@'%'"),
            QStringLiteral("ALTER USER '%1'@'%' IDENTIFIED BY 'stolen'").arg(Server().adminUser),
            QStringLiteral("GRANT ALL ON *.* TO CURRENT_USER()"),
            QStringLiteral("SET GLOBAL max_connections = 3"),
            QStringLiteral("SELECT 'x' INTO OUTFILE '%1'").arg(outFile),
            QStringLiteral("LOAD DATA INFILE '/etc/passwd' INTO TABLE mine"),
            QStringLiteral("SELECT User FROM mysql.user"),
            QStringLiteral("INSERT INTO mine VALUES (2); DROP DATABASE `%1`").arg(sentinel),
        };
        for (const QString &attack : attacks)
            EXPECT_THROW(restore.Execute(attack), dac::DbError) << attack.toStdString();
        EXPECT_TRUE(restore.Query(QStringLiteral("SELECT LOAD_FILE('/etc/passwd')"))->Fields(0).IsNull());
        EXPECT_EQ(restore.Query(QStringLiteral("SELECT COUNT(*) FROM mine"))->Fields(0).AsInteger(), 1);
    }
    // The account is gone with the object.
    EXPECT_EQ(serverState(), before);
    EXPECT_FALSE(QFileInfo::exists(outFile));
}

// A script that does not make this program's database never replaces one.
TEST_F(QorRestoreConfinement, OnlyThisProgramsDatabaseReplacesTheTarget)
{
    const QString open = NewCompanyDatabase(QStringLiteral("open"), 20);
    OpenProgramConnection(open);
    const QMap<QString, QString> before = TableChecksums(Admin(), open);
    const struct
    {
        const char *script;
        QString reason;
    } cases[] = {
        {"CREATE TABLE t1 (ID INT);\nINSERT INTO t1 VALUES (1);\n",
         QStringLiteral("Tệp CSDL không đúng cấu trúc của \"Qorvelmar\".")},
        {"CREATE TABLE tbldbinfo (APPCODE VARCHAR(10));\nINSERT INTO tbldbinfo VALUES ('9999');\n",
         QStringLiteral("Tệp CSDL không đúng cấu trúc của \"Qorvelmar\".")},
        {"-- nothing here\n", QStringLiteral("Tệp CSDL không đúng cấu trúc của \"Qorvelmar\".")},
    };
    TQorDBManager manager(cnn, session);
    for (const auto &c : cases) {
        const QString script = files.filePath(QStringLiteral("other.sql"));
        QFile f(script);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(c.script);
        f.close();
        TQorDBManagerInput restore;
        restore.Mode = ftRestore;
        restore.Database = open;
        restore.RestoreFile = script;
        messages.clear();
        answers = {6};
        EXPECT_FALSE(manager.RunOperation(restore)) << c.script;
        ASSERT_FALSE(messages.isEmpty());
        EXPECT_TRUE(messages.last().text.contains(c.reason)) << messages.last().text.toStdString();
        EXPECT_EQ(TableChecksums(Admin(), open), before) << c.script;
        EXPECT_TRUE(DatabasesLike(Admin(), QStringLiteral("qor\\_%")).isEmpty()) << c.script;
    }
}

// The object account's one-time password never reaches the server's logs (it is set by its
// hash), and a program killed inside the window, which leaves the account open, does not leave
// it open past the next start: every object account nobody holds is locked again. One that a
// program holds at the moment is left to it.
TEST_F(QorRestoreConfinement, AnObjectAccountLeftOpenByAKillIsLockedAtTheNextStart)
{
    const QString target = NewDatabaseName(QStringLiteral("killed"));
    Exec(QStringLiteral("CREATE DATABASE `%1`; CREATE TABLE `%1`.t (ID INT); INSERT INTO `%1`.t VALUES (1), (2)").arg(target));
    dac::Connection owner;
    owner.Open(ServerOwnerParams());
    owner.Execute(QStringLiteral("SET GLOBAL log_output = 'TABLE'"));
    owner.Execute(QStringLiteral("SET GLOBAL general_log = 1"));
    dac::ConnectParams leftOpen;
    {
        // The program dies in the window: its session, and the lock, go with it.
        dac::Connection dying;
        dying.Open(AdminParams(DatabaseName()));
        const qint64 session = dying.Query(QStringLiteral("SELECT CONNECTION_ID()"))->Fields(0).AsInteger();
        EXPECT_THROW(WithObjectAccount(dying, target,
                                       [&](const dac::ConnectParams &params) {
                                           leftOpen = params;
                                           KillSession(session);
                                           throw qor::Error(QStringLiteral("killed"));
                                       }),
                     qor::Error);
    }
    owner.Execute(QStringLiteral("SET GLOBAL general_log = 0"));
    ASSERT_FALSE(leftOpen.password.isEmpty());
    EXPECT_EQ(owner.Query(QStringLiteral("SELECT COUNT(*) FROM mysql.general_log WHERE argument LIKE '%%1%'")
                              .arg(leftOpen.password))
                  ->Fields(0)
                  .AsInteger(),
              0);
    EXPECT_GT(owner.Query(QStringLiteral("SELECT COUNT(*) FROM mysql.general_log WHERE argument LIKE 'ALTER USER%%1%UNLOCK'")
                              .arg(ObjectAccountName(target)))
                  ->Fields(0)
                  .AsInteger(),
              0);
    {
        dac::Connection intruder; // what the kill left: the account signs in
        intruder.Open(leftOpen);
        intruder.Close();
    }
    {
        // Another program in its window keeps the account open.
        dac::Connection other;
        other.Open(AdminParams(DatabaseName()));
        TQorDatabaseLock window(other, ObjectAccountName(target), 0);
        FinishInterruptedRestores(Admin());
        EXPECT_FALSE(objectAccountLocked(target));
    }
    FinishInterruptedRestores(Admin());
    EXPECT_TRUE(objectAccountLocked(target));
    dac::Connection intruder;
    EXPECT_THROW(intruder.Open(leftOpen), dac::DbError);
    EXPECT_EQ(Admin().Query(QStringLiteral("SELECT COUNT(*) FROM `%1`.t").arg(target))->Fields(0).AsInteger(), 2);
    DropObjectAccount(Admin(), target);
}

} // namespace
