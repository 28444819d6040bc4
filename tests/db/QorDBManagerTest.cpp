// The database manager's checks, deletes, refusals and settings, on a small company database.
#include "BackupFixture.h"

#include "db/QorBackup.h"
#include "db/QorDBInfoIni.h"
#include "db/QorDBManagerStaging.h"
#include "db/QorDump.h"

#include <QFileInfo>

using namespace qortest;

namespace {

// The fixture shares one company database among its tests, so a test that needs a database to
// delete or fill takes a name of its own from NewDatabaseName. Backup and Restore only fill in an
// input record; nothing happens until a test hands it to CheckData or RunOperation. The replies to
// the manager's questions are queued in answers beforehand, and what it showed is read from
// messages afterwards, so tests clear messages between two operations.
class QorDBManagerTest : public BackupFixture
{
public:
    // googletest calls the SetUpTestSuite it finds by name in the test class, and this one hides
    // the inherited one. It must therefore call the base itself, and do so before the company
    // tables are made through Admin().
    static void SetUpTestSuite()
    {
        DatabaseFixture::SetUpTestSuite();
        CreateCompanyFixture(Admin(), 300);
    }

protected:
    // Builds the input of a backup whose file name a test can foretell: folder "F" and name "tiny"
    // give "F/tiny.qrd".
    TQorDBManagerInput Backup(const QString &folder, const QString &name)
    {
        TQorDBManagerInput in;
        in.Mode = ftBackup;
        in.Database = DatabaseName();
        in.BackupFolder = folder;
        in.BackupName = name;
        in.IncludeTime = false;
        // With the stamp off the suffix is plain ".qrd", so the clock read here does not reach the
        // file name.
        in.NameSuffix = TQorDBManager::NameSuffix(false, QDateTime::currentDateTime());
        return in;
    }

    // An empty newDatabase leaves RestoreIntoNew false and the fixture's own database in Database.
    // A given one asks for a restore into a database that must not exist yet, which CheckData
    // tests.
    TQorDBManagerInput Restore(const QString &file, const QString &newDatabase = QString())
    {
        TQorDBManagerInput in;
        in.Mode = ftRestore;
        in.Database = DatabaseName();
        in.RestoreFile = file;
        in.RestoreIntoNew = !newDatabase.isEmpty();
        in.RestoreTarget = newDatabase;
        return in;
    }

    // A database with only the structure record: a program database whose dump is tiny.
    QString TinyProgramDatabase(const QString &tag)
    {
        // The result serves two tests: as a database that DeleteDatabase accepts as the program's
        // own, and as one whose dump stays under the 10000 bytes a backup must reach.
        const QString name = NewDatabaseName(tag);
        CreateProgramDatabase(name);
        dac::Connection c;
        c.Open(AdminParams(name));
        c.Execute(SchemaScript(QStringLiteral("upgrade/dbinfo.sql")));
        return name;
    }

    // Asks the server over the program's own connection, so a USE that an operation left behind
    // shows here, even if the program's settings still name the old database.
    QString CurrentDatabase()
    {
        return cnn.Native().Query(QStringLiteral("SELECT DATABASE()"))->Fields(0).AsString();
    }

    // googletest makes a new fixture object for each test, so every test starts with an empty
    // folder. The tests of failed backups rely on that when they expect the folder to be empty
    // afterwards.
    QTemporaryDir files;
};

// Runs without 7-Zip on the search path.
class WithoutSevenZip
{
public:
    // The old path is saved in the initializer, before the body replaces it. The environment
    // belongs to the whole process, so the object should live just as long as the one call under
    // test.
    WithoutSevenZip() : FPath(qgetenv("PATH")) { qputenv("PATH", FEmpty.path().toUtf8()); }
    // Putting the path back in the destructor covers a scope left by an exception too. FEmpty is
    // removed after this body has run, so the path never names a deleted folder.
    ~WithoutSevenZip() { qputenv("PATH", FPath); }

private:
    QByteArray FPath;
    QTemporaryDir FEmpty;
};

// Checks how a backup's file name is put together from folder, name and suffix, and how the name
// of the information file is derived from it.
TEST_F(QorDBManagerTest, BackupNamesFollowTheStampChoice)
{
    TQorDBManager manager(cnn, session);
    // A fixed moment with a one-digit month, day, hour and minute, so that a lost leading zero
    // would show: 3 January 2026, 9:05 must give "20260103 0905".
    const QDateTime at(QDate(2026, 1, 3), QTime(9, 5));
    EXPECT_EQ(TQorDBManager::NameSuffix(true, at), QStringLiteral("20260103 0905.qrd"));
    EXPECT_EQ(TQorDBManager::NameSuffix(false, at), QStringLiteral(".qrd"));
    TQorDBManagerInput in = Backup(QStringLiteral("/srv/backups"), QStringLiteral("mydb"));
    EXPECT_EQ(manager.BackupFileName(in), QStringLiteral("/srv/backups/mydb.qrd"));
    // The suffix itself starts without a blank. BackupFileName puts one between name and stamp,
    // and puts none when the stamp is off, as "mydb.qrd" above shows.
    in.IncludeTime = true;
    in.NameSuffix = TQorDBManager::NameSuffix(true, at);
    EXPECT_EQ(manager.BackupFileName(in), QStringLiteral("/srv/backups/mydb 20260103 0905.qrd"));
    // A folder of blanks counts as no folder, and the backup then goes to the program's folder.
    in.BackupFolder = QStringLiteral("  ");
    EXPECT_EQ(manager.BackupFileName(in), session.ProgramFolder + QStringLiteral("/mydb 20260103 0905.qrd"));
    EXPECT_EQ(manager.TemplateBackupFile(), session.ProgramFolder + QStringLiteral("/sysdb.qrd"));
    // Just the ending of the last path part is exchanged, whatever its case: ".QRD" becomes ".ini"
    // while the folder "a.qrd" keeps its name.
    EXPECT_EQ(ChangeFileExtText(QStringLiteral("/a.qrd/mydb 20260103 0905.QRD"), QStringLiteral(".ini")),
              QStringLiteral("/a.qrd/mydb 20260103 0905.ini"));
    // A name without an ending comes back unchanged, with nothing added. The dot in "a.b" belongs
    // to the folder and must not be taken for the start of an ending.
    EXPECT_EQ(ChangeFileExtText(QStringLiteral("/a.b/name"), QStringLiteral(".ini")), QStringLiteral("/a.b/name"));
}

TEST_F(QorDBManagerTest, SetUpReadsTheServerAndTheSettings)
{
    TQorDBManager manager(cnn, session);
    // Compared without regard to case, because a server may be set to store database names in
    // lower case. The server's own databases must be left out of the list.
    const QStringList names = manager.DatabaseNames();
    EXPECT_TRUE(names.contains(DatabaseName(), Qt::CaseInsensitive));
    for (const char *own : {"information_schema", "mysql", "performance_schema", "sys"})
        EXPECT_FALSE(names.contains(QString::fromLatin1(own))) << own;

    // The settings are written between calls on the same manager, so SavedBackupFolder has to read
    // them afresh each time. A folder that was saved but has since gone gives an empty text, just
    // as a missing setting does.
    TIniFile settings(SysInfoFileName);
    EXPECT_EQ(manager.SavedBackupFolder(), QString());
    settings.WriteString(QStringLiteral("DATABASE"), QStringLiteral("PATHDB"), files.path());
    EXPECT_EQ(manager.SavedBackupFolder(), files.path());
    settings.WriteString(QStringLiteral("DATABASE"), QStringLiteral("PATHDB"), files.filePath(QStringLiteral("gone")));
    EXPECT_EQ(manager.SavedBackupFolder(), QString());
}

// Each wrong input must give exactly one message and name the field to go to. Some inputs are
// wrong in two ways, which fixes the order of the checks.
TEST_F(QorDBManagerTest, ChecksRefuseWithTheirMessages)
{
    // Opening for writing creates an empty file, and the temporary QFile closes it at the end of
    // the statement. That is enough here, since the check asks whether the file is there and not
    // what it holds.
    QFile(files.filePath(QStringLiteral("taken.qrd"))).open(QIODevice::WriteOnly);
    QFile(session.ProgramFolder + QStringLiteral("/inprogram.qrd")).open(QIODevice::WriteOnly);
    const QString missingFolder = files.filePath(QStringLiteral("nowhere"));
    const QString missingFile = files.filePath(QStringLiteral("none.qrd"));

    TQorDBManagerInput create;
    create.Mode = ftCreate;
    // The template is missing in all the create cases, so the two with a bad name also prove that
    // the name is judged before the file. The restore into an existing name does the same with its
    // missing file.
    create.RestoreFile = missingFile;
    TQorDBManagerInput remove;
    remove.Mode = ftDelete;

    struct Case
    {
        const char *what;
        TQorDBManagerInput input;
        QString message;
        TQorDBManagerField focus;
    };
    // Takes the input by value, so each case changes a copy, and create and remove stay as they
    // were for the next case.
    const auto with = [](TQorDBManagerInput in, const std::function<void(TQorDBManagerInput &)> &change) {
        change(in);
        return in;
    };
    const QList<Case> cases{
        {"backup into a missing folder", Backup(missingFolder, QStringLiteral("x")),
         QStringLiteral("Đường dẫn \"%1\" không hợp lệ.").arg(missingFolder), TQorDBManagerField::BackupFolder},
        {"backup over a file", Backup(files.path(), QStringLiteral("taken")),
         QStringLiteral("Tệp \"%1\" đã có. Bạn cần đổi tên tệp hoặc địa chỉ lưu trữ.").arg(files.filePath(QStringLiteral("taken.qrd"))),
         TQorDBManagerField::BackupName},
        {"backup over a file in the program's folder", Backup(QString(), QStringLiteral("inprogram")),
         QStringLiteral("Tệp \"%1/inprogram.qrd\" đã có. Bạn cần đổi tên tệp hoặc địa chỉ lưu trữ.").arg(session.ProgramFolder),
         TQorDBManagerField::BackupName},
        {"backup name with a folder in it", Backup(files.path(), QStringLiteral("../up")),
         QStringLiteral("Tên tệp \"../up\" không hợp lệ: tên tệp không được chứa dấu \"/\" hoặc \"\\\"."),
         TQorDBManagerField::BackupName},
        {"create with a name that exists", with(create, [&](auto &in) { in.NewDatabase = DatabaseName(); }),
         QStringLiteral("Tên CSDL \"%1\" đã có trong máy. Bạn hãy chọn lại tên.").arg(DatabaseName()),
         TQorDBManagerField::NewDatabase},
        {"create with a name that is not a name", with(create, [&](auto &in) { in.NewDatabase = QStringLiteral("a`b"); }),
         QStringLiteral("Tên CSDL \"a`b\" không hợp lệ. Tên chỉ được gồm chữ cái không dấu, chữ số, dấu \"_\" hoặc \"$\" (tối đa 64 ký tự)."),
         TQorDBManagerField::NewDatabase},
        {"create from a missing template", with(create, [&](auto &in) { in.NewDatabase = QStringLiteral("qt_h9_free"); }),
         QStringLiteral("Tệp \"%1\" không tồn tại.").arg(missingFile), TQorDBManagerField::RestoreFile},
        {"restore of a missing file", Restore(missingFile),
         QStringLiteral("Tệp \"%1\" không tồn tại.").arg(missingFile), TQorDBManagerField::RestoreFile},
        {"restore into a name that exists", Restore(missingFile, DatabaseName()),
         QStringLiteral("Tên CSDL \"%1\" đã có trong máy. Bạn hãy chọn lại tên.").arg(DatabaseName()),
         TQorDBManagerField::RestoreTarget},
        {"delete without a database", remove, QStringLiteral("Bạn hãy chọn một CSDL."), TQorDBManagerField::Database},
        {"delete of the open database", with(remove, [&](auto &in) { in.Database = DatabaseName().toUpper(); }),
         QStringLiteral("CSDL \"%1\" đang đang mở bạn không được xóa.").arg(DatabaseName().toUpper()),
         TQorDBManagerField::None},
    };
    TQorDBManager manager(cnn, session);
    for (const Case &c : cases) {
        messages.clear();
        // Reset for each case, so a field named by the case before cannot pass for this one's.
        // Deleting the open database expects None: no single field is at fault there.
        TQorDBManagerField focus = TQorDBManagerField::None;
        EXPECT_FALSE(manager.CheckData(c.input, &focus)) << c.what;
        // An ASSERT, because messages[0] is read next and must exist.
        ASSERT_EQ(messages.size(), 1) << c.what;
        EXPECT_EQ(messages[0].text, c.message) << c.what;
        EXPECT_EQ(messages[0].flags, MsgIconError) << c.what;
        EXPECT_EQ(focus, c.focus) << c.what;
    }
    // The existence test left the program's connection where it was, and wrote nothing.
    EXPECT_EQ(CurrentDatabase(), DatabaseName());
    // The check must refuse a missing folder without creating it.
    EXPECT_FALSE(QFileInfo::exists(missingFolder));

    // A server that does not answer.
    session.Port = 1;
    // The open connection stays as it is, and just the port in the session is changed. The refusal
    // therefore shows that the check makes a connection of its own from the session's settings.
    messages.clear();
    TQorDBManagerInput backup = Backup(files.path(), QStringLiteral("ok"));
    EXPECT_FALSE(manager.CheckData(backup));
    EXPECT_EQ(messages.last().text, QStringLiteral("Không kết nối được với máy chủ \"%1\".").arg(session.Server));
}

// A failed look-up must raise. If it answered "false" instead, a create or a restore could go
// ahead under a name that is already in use.
TEST_F(QorDBManagerTest, ExistenceTestNeverTakesAnErrorForAFreeName)
{
    TQorDBManager manager(cnn, session);
    EXPECT_TRUE(manager.DatabaseExists(DatabaseName()));
    EXPECT_FALSE(manager.DatabaseExists(QStringLiteral("qt_h9_no_such_database")));

    // An account that may not look: "access denied" is an error, not "the name is free".
    Exec(QStringLiteral("DROP USER IF EXISTS 'qt_h9_limited'@'%'; CREATE USER 'qt_h9_limited'@'%' IDENTIFIED BY 'Hạn chế'"));
    // The manager already exists when these settings are written, so the account has to be read at
    // the time of the look-up and not when the manager is made.
    TIniFile settings(SysInfoFileName);
    settings.WriteString(QStringLiteral("SECURITY"), QStringLiteral("APPUSER"), QStringLiteral("qt_h9_limited"));
    settings.WriteString(QStringLiteral("SECURITY"), QStringLiteral("APPPASSWORD"), QStringLiteral("Hạn chế"));
    EXPECT_THROW(manager.DatabaseExists(DatabaseName()), dac::DbError);
    TQorDBManagerInput create;
    create.Mode = ftCreate;
    create.NewDatabase = DatabaseName();
    create.RestoreFile = manager.TemplateBackupFile();
    // CheckData has to let the error through as well, and must turn it neither into a refusal nor
    // into consent.
    EXPECT_THROW(manager.CheckData(create), dac::DbError);
    // An account belongs to the server and not to the test database, so it is removed by name. The
    // DROP USER IF EXISTS at the start clears one left by a run that broke off before this line.
    Exec(QStringLiteral("DROP USER 'qt_h9_limited'@'%'"));
}

TEST_F(QorDBManagerTest, DeleteAsksAndDropsOnlyDatabasesOfThisProgram)
{
    TQorDBManager manager(cnn, session);
    const QString victim = TinyProgramDatabase(QStringLiteral("victim"));
    // Looks through the administrator's connection, so the answer does not depend on the manager
    // under test.
    const auto exists = [&](const QString &db) { return !DatabasesLike(Admin(), db).isEmpty(); };

    // The question asks whether to cancel the delete, so the replies work the other way round from
    // what one expects: Yes keeps the database and No drops it.
    answers = {6}; // Yes: cancel the delete
    EXPECT_FALSE(manager.DeleteDatabase(victim));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].text,
              QStringLiteral("Bạn NÊN SAO LƯU CSDL trước khi xóa.\r\nBạn có muốn HỦY lệnh xóa CSDL \"%1\" không?").arg(victim));
    EXPECT_EQ(messages[0].title, QStringLiteral("CHÚ Ý: XÓA CSDL"));
    EXPECT_EQ(messages[0].flags, 52);
    EXPECT_TRUE(exists(victim));

    messages.clear();
    answers = {7}; // No: go on
    TQorDBManagerInput remove;
    remove.Mode = ftDelete;
    remove.Database = victim;
    ASSERT_TRUE(manager.CheckData(remove));
    // RunOperation puts the same question, which uses up the queued No. The report therefore comes
    // after the question and is read with last().
    EXPECT_TRUE(manager.RunOperation(remove)) << MessageTexts().toStdString();
    EXPECT_EQ(messages.last().text, QStringLiteral("CSDL \"%1\" đã bị xóa khỏi hệ thống.").arg(victim));
    EXPECT_EQ(messages.last().flags, MsgIconInformation);
    EXPECT_FALSE(exists(victim));

    // A database of another program is never offered for deletion.
    const QString foreign = NewDatabaseName(QStringLiteral("foreign"));
    // A bare database without a structure record, which is how the manager tells that it is not
    // the program's own.
    Exec(QStringLiteral("CREATE DATABASE `%1`").arg(foreign));
    messages.clear();
    // A No is ready that would let the delete go on, yet the refusal is the sole message expected:
    // the structure is examined before the question is put.
    answers = {7};
    EXPECT_FALSE(manager.DeleteDatabase(foreign));
    EXPECT_EQ(MessageTexts(), QStringLiteral("CSDL không đúng cấu trúc của \"Qorvelmar\"."));
    EXPECT_TRUE(exists(foreign));
    EXPECT_EQ(CurrentDatabase(), DatabaseName());
}

TEST_F(QorDBManagerTest, FailedBackupsLeaveNoFile)
{
    TQorDBManager manager(cnn, session);
    // Too small a dump to be a company database.
    OpenProgramConnection(TinyProgramDatabase(QStringLiteral("tiny")));
    // RunOperation is called without CheckData, because the size of the dump is known only after
    // it has been made.
    EXPECT_FALSE(manager.RunOperation(Backup(files.path(), QStringLiteral("tiny"))));
    EXPECT_TRUE(messages.last().text.startsWith(QStringLiteral("Lỗi sao lưu dữ liệu.\r\n"))) << MessageTexts().toStdString();
    EXPECT_TRUE(messages.last().text.contains(QStringLiteral("nhỏ hơn 10000 byte"))) << MessageTexts().toStdString();
    // Neither the dump, nor the information file, nor a half-made archive may stay behind.
    EXPECT_TRUE(QDir(files.path()).isEmpty());
    // The backup folder is not remembered when the backup fails.
    EXPECT_EQ(Setting("DATABASE", "PATHDB"), QString());

    // Without 7-Zip no backup is made: an unencrypted dump under an archive's name would be
    // refused by every restore.
    OpenProgramConnection(DatabaseName());
    messages.clear();
    {
        // The inner block limits the changed search path to this one operation; the path is back
        // before the messages are examined.
        WithoutSevenZip noArchiver;
        EXPECT_FALSE(manager.RunOperation(Backup(files.path(), QStringLiteral("plain"))));
    }
    EXPECT_TRUE(messages.last().text.startsWith(QStringLiteral("Lỗi sao lưu dữ liệu.\r\nKhông tìm thấy chương trình nén 7-Zip")))
        << MessageTexts().toStdString();
    EXPECT_TRUE(QDir(files.path()).isEmpty());
}

// The refusals rest on the information file inside the archive. Both archives hold a real dump and
// are packed with the right password, so nothing else can be the cause.
TEST_F(QorDBManagerTest, BackupsOfAnotherKindAreRefused)
{
    // The pieces of a backup: a dump and information files.
    const QString dump = files.filePath(QStringLiteral("x.qrd"));
    DumpDatabase(AppParams(DatabaseName()), dump);
    TQorDBInfo info;
    // Another program's code in an otherwise readable information file.
    info.APPCODE = QStringLiteral("2000");
    ASSERT_TRUE(SaveDBInfoToIni(files.filePath(QStringLiteral("x.ini")), info));
    const QString otherProgram = files.filePath(QStringLiteral("other.qrd"));
    TQorSevenZip::Create(otherProgram, files.path(), {QStringLiteral("x.qrd"), QStringLiteral("x.ini")}, ArchivePassword());
    const QString noInfo = files.filePath(QStringLiteral("noinfo.qrd"));
    // The same dump without the information file: a backup that does not say whose it is gets the
    // same refusal.
    TQorSevenZip::Create(noInfo, files.path(), {QStringLiteral("x.qrd")}, ArchivePassword());

    TQorDBManager manager(cnn, session);
    const QString notOurs = QStringLiteral("Tệp CSDL không đúng cấu trúc của \"Qorvelmar\".");
    for (const QString &file : {otherProgram, noInfo}) {
        messages.clear();
        EXPECT_FALSE(manager.RunOperation(Restore(file, QStringLiteral("qt_h9_never"))));
        EXPECT_EQ(MessageTexts(), notOurs) << file.toStdString();
    }
    messages.clear();
    {
        // This archive would be refused for its code anyway. The other message shows that the
        // archiver is looked for before the contents can be judged.
        WithoutSevenZip noArchiver;
        EXPECT_FALSE(manager.RunOperation(Restore(otherProgram, QStringLiteral("qt_h9_never"))));
    }
    EXPECT_EQ(MessageTexts(), QStringLiteral("Thư viện hỗ trợ cho khôi phục dữ liệu bị lỗi."));
    // In a LIKE pattern "_" matches any one character, so it is escaped here to stand for itself.
    // The target must not have been created by any of the refused restores.
    EXPECT_TRUE(DatabasesLike(Admin(), QStringLiteral("qt\\_h9\\_never")).isEmpty());
    EXPECT_EQ(CurrentDatabase(), DatabaseName());
}

// Changing the archive password must not make the template useless: it keeps the password it was
// packed with, and the create has to open it all the same.
TEST_F(QorDBManagerTest, CreateFromTheTemplateMadeWithAnEarlierPassword)
{
    TQorDBManager manager(cnn, session);
    // The template, made while the archive password was still the built-in one.
    TQorDBManagerInput makeTemplate = Backup(session.ProgramFolder, QStringLiteral("sysdb"));
    // The program's folder and the name "sysdb" together give just the path that
    // TemplateBackupFile returns, so an ordinary backup becomes the template.
    ASSERT_TRUE(manager.RunOperation(makeTemplate)) << MessageTexts().toStdString();
    ASSERT_TRUE(QFileInfo(manager.TemplateBackupFile()).isFile());
    TIniFile(SysInfoFileName).WriteString(QStringLiteral("SECURITY"), QStringLiteral("ARCHIVEPASSWORD"),
                                         QStringLiteral("Mật khẩu mới 2026"));

    const QString created = NewDatabaseName(QStringLiteral("created"));
    TQorDBManagerInput create;
    create.Mode = ftCreate;
    // The blanks in front must be dropped from the name; the comparisons below look for the
    // database under the name without them.
    create.NewDatabase = QStringLiteral("  ") + created;
    create.RestoreFile = manager.TemplateBackupFile();
    messages.clear();
    ASSERT_TRUE(manager.CheckData(create)) << MessageTexts().toStdString();
    ASSERT_TRUE(manager.RunOperation(create)) << MessageTexts().toStdString();
    EXPECT_EQ(MessageTexts(), QStringLiteral("Tạo CSDL mới thành công.")); // no question for a create
    // Equal checksums show that the tables arrived with their contents and not just with their
    // structure.
    EXPECT_EQ(TableChecksums(Admin(), created), TableChecksums(Admin(), DatabaseName()));
    // After a create the program works in the new database: its name is saved for the next login,
    // and the program's connection has moved to it.
    EXPECT_EQ(Setting("LOGIN", "DB"), created);
    EXPECT_EQ(CurrentDatabase(), created);

    // A backup made now carries the new password.
    const QString fresh = files.filePath(QStringLiteral("fresh.qrd"));
    ASSERT_TRUE(manager.RunOperation(Backup(files.path(), QStringLiteral("fresh")))) << MessageTexts().toStdString();
    QTemporaryDir out;
    try {
        // Must throw. Line ADD_FAILURE is reached only if the old password opened the archive, and
        // the kind of failure is compared so that a damaged file does not pass for a wrong
        // password.
        TQorSevenZip::Extract(fresh, out.path(), DefaultArchivePassword());
        ADD_FAILURE() << "the built-in password opened the new backup";
    } catch (const TQorArchiveError &e) {
        EXPECT_EQ(e.Failure(), TQorArchiveFailure::WrongPassword);
    }
    EXPECT_NO_THROW(TQorSevenZip::Extract(fresh, out.path(), QStringLiteral("Mật khẩu mới 2026")));
}

// A script may change just the database it is restored into. Each script here must be stopped at
// the forbidden statement, and the connection must come back as it was.
TEST_F(QorDBManagerTest, ScriptsCannotLeaveTheirDatabase)
{
    // An administrator's connection, so that a refusal comes from the reader of the script and not
    // from missing rights on the server.
    dac::Connection c;
    c.Open(AdminParams(DatabaseName()));
    // Joins the three things a script could leave changed on the connection: current database,
    // sql_mode and client character set. One comparison after each attempt then covers them all.
    const auto session = [&c] {
        auto ds = c.Query(QStringLiteral("SELECT DATABASE(), @@SESSION.sql_mode, @@SESSION.character_set_client"));
        return ds->Fields(0).AsString() + QLatin1Char('|') + ds->Fields(1).AsString() + QLatin1Char('|') + ds->Fields(2).AsString();
    };
    const QString before = session();
    // Among them are a statement inside a version comment, which the server would execute, and one
    // in lower case. The reader has to recognise both.
    const char *statements[] = {"USE `mysql`", "/*!40000 DROP DATABASE `mysql` */", "GRANT ALL ON *.* TO 'x'@'%'",
                                "create user 'x'@'%'", "SET PASSWORD FOR 'x'@'%' = PASSWORD('y')",
                                "CREATE SCHEMA IF NOT EXISTS other"};
    for (const char *statement : statements) {
        const QString script = files.filePath(QStringLiteral("leave.sql"));
        QFile f(script);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write("SET SESSION sql_mode = 'NO_AUTO_VALUE_ON_ZERO';\r\nSET NAMES latin1;\r\nCREATE TABLE t1 (ID INT);\r\n");
        f.write(statement);
        f.write(";\r\n");
        f.close();
        try {
            RestoreIntoDatabase(c, QStringLiteral("qt_h9_never"), script);
            ADD_FAILURE() << statement;
        } catch (const qor::Error &e) {
            EXPECT_TRUE(e.text().contains(QStringLiteral("không được phép chạy khi khôi phục (câu lệnh thứ 4, dòng 4;")))
                << e.text().toStdString();
        }
        // The mode and the character set that the script did get to set must have been undone,
        // although the restore failed.
        EXPECT_EQ(session(), before) << statement;
    }
    // A session in which the server would cut statements elsewhere than the reader does: a mode
    // that reads text otherwise is refused at once, a character set at the next statement.
    const struct
    {
        const char *mode;
        const char *refusal;
    } modes[] = {
        {"SET sql_mode = 'NO_BACKSLASH_ESCAPES'", "(câu lệnh thứ 1, dòng 1; đặt chế độ sql_mode NO_BACKSLASH_ESCAPES"},
        {"/*!40101 SET SQL_MODE='ANSI_QUOTES' */", "(câu lệnh thứ 1, dòng 1; đặt chế độ sql_mode ANSI_QUOTES"},
        {"SET NAMES sjis", "không đọc được an toàn trong chế độ làm việc mà tệp đã đặt"},
    };
    // Destructuring works because the entries are plain structs of two texts: the first line of
    // the script, and a part of the message expected for it.
    for (const auto &[mode, refusal] : modes) {
        const QString script = files.filePath(QStringLiteral("mode.sql"));
        QFile f(script);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(mode);
        f.write(";\nSELECT 'a\\'; USE mysql; -- ';\n");
        f.close();
        try {
            RestoreIntoDatabase(c, QStringLiteral("qt_h9_never"), script);
            ADD_FAILURE() << mode;
        } catch (const qor::Error &e) {
            EXPECT_TRUE(e.text().contains(QString::fromUtf8(refusal))) << e.text().toStdString();
        }
        EXPECT_EQ(session(), before) << mode;
    }
    // No working database whose name starts with "qor_restore_" and no target may be left after
    // all these refusals.
    EXPECT_TRUE(DatabasesLike(Admin(), QStringLiteral("qor\\_restore\\_%")).isEmpty());
    EXPECT_TRUE(DatabasesLike(Admin(), QStringLiteral("qt\\_h9\\_never")).isEmpty());
}

} // namespace
