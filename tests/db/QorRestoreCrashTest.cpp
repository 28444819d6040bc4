// A restore that dies half way, and two programs at work on one database. The programs are
// real processes: this test program started again with QOR_CHILD naming what it is to do, so
// that a program dies (or two work at once) as they would on a user's machine. A program
// stopped between the steps of a swap is a client killed there: its session ends, the server
// drops its locks, nothing of its clean-up runs.
#include "BackupFixture.h"

#include "db/QorDBInfo.h"
#include "db/QorDBManagerStaging.h"
#include "db/QorDatabaseLock.h"
#include "db/QorDump.h"
#include "db/QorRestoreSwap.h"
#include "db/QorStatusProgress.h"
#include "db/QorUpgrade.h"
#include "db/QorWorkFolder.h"

#include <QProcess>
#include <QScopeGuard>
#include <QThread>
#include <QProcessEnvironment>

#include <cstdio>
#include <unistd.h>

using namespace qortest;

namespace {

// Differs from the 0, 1 and 2 that the child roles return, so the parent can tell a stop at the
// wanted step from a child that finished or failed.
constexpr int kStoppedExit = 77;

// ---- the child programs ----------------------------------------------------------------------

void printMessages()
{
    // A child has nobody to answer a dialog, so each message goes to standard output, where the
    // parent test searches for it, and the handler returns at once.
    SetDbMessageHandler([](const QString &text, int, const QString &) {
        std::printf("MESSAGE: %s\n", qPrintable(text));
        return 0;
    });
}

int restoreChild()
{
    const QString target = qEnvironmentVariable("QOR_TARGET");
    const QString stopAt = qEnvironmentVariable("QOR_STOP_AT");
    // The hook compares each step name the restore reports with QOR_STOP_AT. A name that never
    // comes lets the restore run to its end and the child exit with 0, which the parent's check
    // for 77 catches. The name is captured by value because the hook stays set after this function
    // returns.
    SetRestoreStepHook([stopAt](const QString &step) {
        if (step == stopAt)
            ::_exit(kStoppedExit); // the program dies here: no destructor, no clean-up
    });
    dac::Connection admin;
    admin.Open(AdminParams());
    // The parent needs this id to wait for the session's end. It is flushed before the restore
    // starts because _exit drops whatever is still in the stdio buffer, and output to a pipe is
    // not flushed line by line.
    std::printf("SESSION: %lu\n", admin.ThreadId());
    std::fflush(stdout);
    // The target's lock is the test's: it keeps other programs' start-up away from this restore.
    RestoreIntoDatabase(admin, target, qEnvironmentVariable("QOR_DUMP"));
    return 0;
}

// Leaves a work folder with a dump in it, as a program killed during a restore does.
int folderChild()
{
    // Still alive at the _exit below, so its destructor never runs and the folder stays on disk
    // for the parent to find.
    TQorWorkFolder folder;
    QFile dump(folder.filePath(QStringLiteral("x.qrd")));
    dump.open(QIODevice::WriteOnly);
    dump.write("INSERT INTO tbluser VALUES (1);\n");
    dump.close();
    std::printf("FOLDER: %s\n", qPrintable(folder.path()));
    std::fflush(stdout);
    ::_exit(kStoppedExit);
}

int createChild()
{
    // Gives each process a settings file of its own, so two children at work at once do not share
    // one. The folder is removed when this function returns, before the caller's _exit.
    QTemporaryDir settings;
    SysInfoFileName = settings.filePath(QStringLiteral("sysinfo.ini"));
    printMessages();
    TQorConnection cnn;
    TQorDBManagerSession session;
    session.Server = Server().host;
    session.Port = Server().port;
    session.ApplicationTitle = QStringLiteral("Qorvelmar");
    TQorDBManager manager(cnn, session);
    manager.OnCreateContractViews = nullptr;
    // An unset or non-numeric QOR_WAIT gives 0 here.
    manager.LockWaitSeconds = qEnvironmentVariableIntValue("QOR_WAIT");
    TQorDBManagerInput in;
    in.Mode = ftCreate;
    in.NewDatabase = qEnvironmentVariable("QOR_TARGET");
    in.RestoreFile = qEnvironmentVariable("QOR_DUMP");
    // RunOperation is reached only when CheckData accepts the input. A refusal by either gives
    // exit code 1, and the reason is in the printed messages.
    return manager.CheckData(in) && manager.RunOperation(in) ? 0 : 1;
}

int upgradeChild()
{
    printMessages();
    TQorConnection cnn;
    SetConnectParams(cnn, AppParams(qEnvironmentVariable("QOR_TARGET")));
    cnn.Open();
    TQorDBInfo info;
    // The version is read before UpgradeDatabase is called, so two children started together can
    // both arrive there holding the old version.
    if (!ReadDBInfo(cnn, QorAppCode(), 0, info))
        return 2;
    TQorUpgradeStep step;
    step.Version = QStringLiteral("9.9.9.1");
    // The sleep keeps the first upgrade under way for a second, so that the other child runs into
    // it. CREATE TABLE has no IF NOT EXISTS, so running the script twice on one database would
    // fail instead of passing unnoticed.
    step.Parts = {{QStringLiteral("CREATE TABLE qt_upgraded (ID INT);\nDO SLEEP(1)"), uoeRaise}};
    return UpgradeDatabase(cnn, info, {step}, QStringLiteral("9.9.9.1")) ? 0 : 1;
}

// Entry point of the child programs. In an ordinary run QOR_CHILD is unset and the test skips
// itself; in a child it picks the role, and a role that matches none of the three names runs the
// upgrade.
TEST(QorRestoreChild, Run)
{
    const QString role = qEnvironmentVariable("QOR_CHILD");
    if (role.isEmpty())
        GTEST_SKIP() << "run by the other tests of this file as a program of its own";
    int code = 3;
    try {
        code = role == QLatin1String("restore")  ? restoreChild()
               : role == QLatin1String("create") ? createChild()
               : role == QLatin1String("folder") ? folderChild()
                                                 : upgradeChild();
    } catch (const std::exception &e) {
        // An exception becomes a line of output and exit code 1, so the parent can show it in its
        // own failure text.
        std::printf("ERROR: %s\n", e.what());
        code = 1;
    }
    // Leaving through _exit skips the test framework's own ending, so the exit status is the
    // role's result. The buffer must be flushed first or the last messages would be lost.
    std::fflush(stdout);
    ::_exit(code);
}

// ---- the tests -------------------------------------------------------------------------------

struct ChildResult
{
    // Is -1 when the child crashed instead of exiting.
    int exitCode = -1;
    QString output;
};

// The suite's own database is the source of the dump, so a target that took the new data has the
// same table checksums as that database. Each test gets a fresh dump and runs its children through
// startChild and finished.
class QorRestoreCrash : public BackupFixture
{
public:
    static void SetUpTestSuite()
    {
        // The test framework calls only the most derived version of this static function, so the
        // base set-up is called by name, before Admin() is used.
        DatabaseFixture::SetUpTestSuite();
        CreateCompanyFixture(Admin(), 300);
    }

protected:
    void SetUp() override
    {
        BackupFixture::SetUp();
        newDump = files.filePath(QStringLiteral("new.sql"));
        DumpDatabase(AppParams(DatabaseName()), newDump);
    }

    // Starts this same executable again and returns without waiting, so a test can have two
    // children running. The fixture owns the process; callers must not delete it.
    QProcess *startChild(const QString &role, const QMap<QString, QString> &vars)
    {
        auto *p = new QProcess;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The child runs its one test, whatever share of the tests this program was given.
        for (const char *gtest : {"GTEST_FILTER", "GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX"})
            env.remove(QString::fromLatin1(gtest));
        env.insert(QStringLiteral("QOR_CHILD"), role);
        for (auto it = vars.cbegin(); it != vars.cend(); ++it)
            env.insert(it.key(), it.value());
        p->setProcessEnvironment(env);
        // Merging the channels puts error output into the same text that the tests print when a
        // check fails.
        p->setProcessChannelMode(QProcess::MergedChannels);
        p->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=QorRestoreChild.Run")});
        children.emplace_back(p);
        return p;
    }

    static ChildResult finished(QProcess *p)
    {
        // Blocks for up to two minutes. The output is read only afterwards, so it includes what
        // the child wrote just before its end.
        p->waitForFinished(120000);
        return ChildResult{p->exitStatus() == QProcess::NormalExit ? p->exitCode() : -1,
                           QString::fromUtf8(p->readAll())};
    }

    // Lists databases named qor_ and accounts named qor_rs_ that are still on the server; an empty
    // string means none remain. Accounts named qor_obj_ are not looked for.
    QString leftOvers()
    {
        QStringList found = DatabasesLike(Admin(), QStringLiteral("qor\\_%"));
        // The backslashes are halved twice: C++ passes on qor\\_rs\\_%, and the server's string
        // literal turns that into qor\_rs\_%, where each underscore stands for itself and not for
        // any character.
        auto users = Admin().Query(QStringLiteral("SELECT User FROM mysql.user WHERE User LIKE 'qor\\\\_rs\\\\_%'"));
        for (users->First(); !users->Eof(); users->Next())
            found.append(users->Fields(0).AsString());
        return found.join(QLatin1Char(','));
    }

    // The views and the trigger of the company fixture work in the database.
    void expectObjectsWork(const QString &database)
    {
        // Querying the view makes the server resolve it, so a view that points at missing tables
        // fails here.
        EXPECT_GT(Admin().Query(QStringLiteral("SELECT COUNT(*) FROM `%1`.vw_a_count").arg(database))->Fields(0).AsInteger(), 0);
        Admin().Execute(QStringLiteral("INSERT INTO `%1`.tblstockreceive (NOTE) VALUES ('a')").arg(database));
        // The newest row is the one just inserted. It went in as "a", so reading back "a;ok"
        // proves that the trigger ran.
        EXPECT_EQ(Admin().Query(QStringLiteral("SELECT NOTE FROM `%1`.tblstockreceive ORDER BY ID DESC LIMIT 1").arg(database))
                      ->Fields(0)
                      .AsString(),
                  QStringLiteral("a;ok"));
        // Empties the table, so compare checksums before calling expectObjectsWork, not after.
        Admin().Execute(QStringLiteral("DELETE FROM `%1`.tblstockreceive").arg(database));
    }

    QTemporaryDir files;
    QString newDump;
    // Declared last and so destroyed first: child processes are ended before the folder holding
    // their dump is removed.
    std::vector<std::unique_ptr<QProcess>> children;
};

TEST_F(QorRestoreCrash, AProgramKilledAtAnyStepIsFinishedOrUndoneAtTheNextStart)
{
    // What a target must hold once its restore counts as finished.
    const QMap<QString, QString> newData = TableChecksums(Admin(), DatabaseName());
    // The outcome turns at "swapped". A stop at an earlier step must leave the old data, or no
    // database when the target was new; a stop there or later must leave the new data. The quiet
    // cases are "restored" and "done", where the next start has nothing to tell.
    const struct
    {
        const char *step;
        bool newTarget;
        bool newDataExpected;
        QString message; // part of the message of the next start; empty: nothing to tell
    } cases[] = {
        {"restored", false, false, QString()},
        {"recorded", false, false, QStringLiteral("vẫn giữ dữ liệu cũ")},
        {"cleared", false, false, QStringLiteral("vẫn giữ dữ liệu cũ")},
        {"swapped", false, true, QStringLiteral("đã hoàn tất lần khôi phục đó")},
        {"objects", false, true, QStringLiteral("đã hoàn tất lần khôi phục đó")},
        {"done", false, true, QString()},
        {"cleared", true, false, QStringLiteral("không được tạo")},
        {"swapped", true, true, QStringLiteral("đã hoàn tất lần khôi phục đó")},
    };
    // One counter serves both kinds of name, so the cases get crash1 to crash6 and then crashnew7
    // and crashnew8.
    int n = 0;
    for (const auto &c : cases) {
        const std::string label = std::string(c.step) + (c.newTarget ? " (new)" : "");
        QString target;
        QMap<QString, QString> oldData;
        if (c.newTarget) {
            // Only a name is made here, so oldData stays empty for these cases and is never
            // compared.
            target = NewDatabaseName(QStringLiteral("crashnew%1").arg(++n));
        } else {
            target = NewCompanyDatabase(QStringLiteral("crash%1").arg(++n), 40);
            oldData = TableChecksums(Admin(), target);
        }
        dac::Connection admin;
        admin.Open(AdminParams());
        // Held by this process until the end of the round, also when the round ends early. It is
        // declared after the connection so that it is destroyed before it.
        TQorDatabaseLock targetLock(admin, target);
        const ChildResult r = finished(startChild(QStringLiteral("restore"), {{QStringLiteral("QOR_TARGET"), target},
                                                                             {QStringLiteral("QOR_DUMP"), newDump},
                                                                             {QStringLiteral("QOR_STOP_AT"), QString::fromLatin1(c.step)}}));
        // Exit code 77 proves that the step was reached; without it the checks below would say
        // nothing about that step.
        ASSERT_EQ(r.exitCode, kStoppedExit) << label << r.output.toStdString();
        // The server ends the dead program's session, and frees its locks, as it notices.
        const QString childSession = r.output.section(QStringLiteral("SESSION: "), 1).section(QLatin1Char('\n'), 0, 0);
        // Asks up to 100 times with a pause of 100 ms, about ten seconds in all, then goes on
        // regardless.
        for (int i = 0; i < 100; ++i) {
            if (admin.Query(QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID = %1")
                                .arg(childSession.toULong()))
                    ->Fields(0)
                    .AsInteger()
                == 0)
                break;
            QThread::msleep(100);
        }

        // The next start.
        const QStringList found = FinishInterruptedRestores(admin);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(found.isEmpty()) << label << found.join(QLatin1Char('\n')).toStdString();
        } else {
            // Stops the test when the count is wrong, because found[0] is read next.
            ASSERT_EQ(found.size(), 1) << label;
            EXPECT_TRUE(found[0].contains(c.message)) << label << found[0].toStdString();
            EXPECT_TRUE(found[0].contains(QLatin1Char('"') + target + QLatin1Char('"'))) << label;
        }
        EXPECT_EQ(leftOvers(), QString()) << label;
        // A new target undone before the swap must be gone entirely, so there are no tables to
        // compare and no objects to try.
        if (c.newTarget && !c.newDataExpected) {
            EXPECT_TRUE(DatabasesLike(Admin(), target).isEmpty()) << label;
            continue;
        }
        // Compared before expectObjectsWork, which changes a table.
        EXPECT_EQ(TableChecksums(Admin(), target), c.newDataExpected ? newData : oldData) << label;
        expectObjectsWork(target);
    }
}

TEST_F(QorRestoreCrash, AKilledRestoreConnectionFailsTheRestoreAndSaysSo)
{
    const QString open = NewCompanyDatabase(QStringLiteral("killed"), 40);
    const QMap<QString, QString> before = TableChecksums(Admin(), open);
    OpenProgramConnection(open);
    // Kills the restore's session as soon as the script is under way.
    class Killer : public TQorProgress
    {
    public:
        void SetPrefix(const QString &) override {}
        void SetShowPercent(bool) override {}
        void SetMax(int) override {}
        void SetPosition(int position) override
        {
            // Acts once, and not before the position has moved past zero.
            if (killed || position <= 0)
                return;
            // Only the server's owner sees and ends another account's session.
            dac::Connection owner;
            owner.Open(ServerOwnerParams());
            // Restore sessions are recognised by their account name, so the program's own
            // connection is not hit. If none is there yet, killed stays false and the next
            // position tries again.
            auto ds = owner.Query(
                QStringLiteral("SELECT ID FROM information_schema.PROCESSLIST WHERE USER LIKE 'qor\\\\_rs\\\\_%'"));
            if (ds->IsEmpty())
                return;
            owner.Execute(QStringLiteral("KILL CONNECTION %1").arg(ds->Fields(0).AsLargeInt()));
            killed = true;
        }
        void ProcessEvents() override {}
        bool killed = false;
    } killer;
    // The progress object is local to this test, so it is taken out again right after the
    // operation, ahead of the ASSERT lines that could leave the function early.
    SetStatusProgress(&killer);
    TQorDBManager manager(cnn, session);
    TQorDBManagerInput restore;
    restore.Mode = ftRestore;
    restore.Database = open;
    restore.RestoreFile = newDump;
    answers = {6};
    const bool restored = manager.RunOperation(restore);
    SetStatusProgress(nullptr);
    // Without a kill the restore was never disturbed, and the checks that follow would prove
    // nothing.
    ASSERT_TRUE(killer.killed);
    EXPECT_FALSE(restored);
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_TRUE(messages.last().text.startsWith(QStringLiteral("Lỗi khôi phục dữ liệu.\r\n"))) << MessageTexts().toStdString();
    EXPECT_EQ(messages.last().flags, MsgIconError);
    // The failed restore must leave the database that was open exactly as it was, with no
    // temporary database or account behind.
    EXPECT_EQ(TableChecksums(Admin(), open), before);
    EXPECT_EQ(leftOvers(), QString());
}

TEST_F(QorRestoreCrash, WorkFoldersOfDeadProgramsAreRemoved)
{
    const ChildResult r = finished(startChild(QStringLiteral("folder"), {}));
    ASSERT_EQ(r.exitCode, kStoppedExit) << r.output.toStdString();
    const QString left = r.output.section(QStringLiteral("FOLDER: "), 1).section(QLatin1Char('\n'), 0, 0);
    // Makes sure the folder really was left behind; otherwise the check that it is gone would pass
    // for nothing.
    ASSERT_TRUE(QFileInfo(left).isDir()) << left.toStdString();
    TQorWorkFolder mine;
    ASSERT_TRUE(mine.isValid());
    // Private to this user.
    EXPECT_EQ(QFileInfo(mine.path()).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::ExeOther), 0);

    // Two folders exist at this point, one of an ended program and one of this running program.
    // Only the first may go.
    RemoveLeftOverWorkFolders();
    EXPECT_FALSE(QFileInfo::exists(left));
    EXPECT_TRUE(QFileInfo(mine.path()).isDir());
}

// The start-up locks the object accounts it listed; one that another program dropped with its
// database meanwhile is no failure. A row written straight into the account table, which the
// server never loaded, is listed but unknown to the server, as a dropped account is.
TEST_F(QorRestoreCrash, AnObjectAccountGoneSinceItWasListedIsNoFailure)
{
    const QString gone = QStringLiteral("qor_obj_00000000deadbeef");
    Admin().Execute(QStringLiteral("INSERT INTO mysql.global_priv (Host, User, Priv) VALUES ('127.0.0.9', '%1', '{}')").arg(gone));
    // Runs on every way out of the test, so a failed ASSERT does not leave the row in the server's
    // account table.
    const auto cleanUp = qScopeGuard([&] {
        Admin().Execute(QStringLiteral("DELETE FROM mysql.global_priv WHERE User = '%1'").arg(gone));
    });
    // On MariaDB mysql.user is a view over global_priv, so the row shows up in the account list
    // although no account was created.
    ASSERT_EQ(Admin().Query(QStringLiteral("SELECT COUNT(*) FROM mysql.user WHERE User = '%1'").arg(gone))->Fields(0).AsInteger(), 1);
    EXPECT_NO_THROW(FinishInterruptedRestores(Admin()));
}

TEST_F(QorRestoreCrash, TwoCreatesOfOneDatabaseAtOnce)
{
    // A few rounds: each program either creates the database or says plainly why not.
    for (int round = 1; round <= 3; ++round) {
        const QString target = NewDatabaseName(QStringLiteral("twice%1").arg(round));
        const QMap<QString, QString> vars{{QStringLiteral("QOR_TARGET"), target},
                                          {QStringLiteral("QOR_DUMP"), newDump},
                                          {QStringLiteral("QOR_WAIT"), QStringLiteral("1")}};
        // Both are started before either is waited for; otherwise they would run one after the
        // other and never compete.
        QProcess *a = startChild(QStringLiteral("create"), vars);
        QProcess *b = startChild(QStringLiteral("create"), vars);
        const ChildResult ra = finished(a), rb = finished(b);
        const std::string both = (ra.output + QStringLiteral("\n---\n") + rb.output).toStdString();
        // Each comparison counts as 0 or 1, so the sum is 1 when exactly one program succeeded, 2
        // when both did and 0 when neither did.
        EXPECT_EQ((ra.exitCode == 0) + (rb.exitCode == 0), 1) << both;
        const ChildResult &loser = ra.exitCode == 0 ? rb : ra;
        // Which text comes depends on timing: the loser finds the database already there, or finds
        // the other program still at work on it.
        EXPECT_TRUE(loser.output.contains(QStringLiteral(" đã có trong máy."))
                    || loser.output.contains(QStringLiteral("Một chương trình khác đang")))
            << both;
        EXPECT_FALSE(loser.output.contains(QStringLiteral("#42"))) << both;
        // The winner's database must be complete, which shows that the loser neither overwrote nor
        // removed part of it.
        EXPECT_EQ(TableChecksums(Admin(), target), TableChecksums(Admin(), DatabaseName()));
        EXPECT_EQ(leftOvers(), QString()) << both;
    }
}

TEST_F(QorRestoreCrash, TwoUpgradesOfOneDatabaseAtOnce)
{
    for (int round = 1; round <= 3; ++round) {
        const QString target = NewDatabaseName(QStringLiteral("upgrade%1").arg(round));
        CreateProgramDatabase(target);
        {
            dac::Connection c;
            c.Open(AdminParams(target));
            c.Execute(SchemaScript(QStringLiteral("upgrade/dbinfo.sql")));
            c.Execute(QStringLiteral("UPDATE tbldbinfo SET VERSION = '9.9.9.0'"));
        }
        const QMap<QString, QString> vars{{QStringLiteral("QOR_TARGET"), target}};
        QProcess *a = startChild(QStringLiteral("upgrade"), vars);
        QProcess *b = startChild(QStringLiteral("upgrade"), vars);
        const ChildResult ra = finished(a), rb = finished(b);
        const std::string both = (ra.output + QStringLiteral("\n---\n") + rb.output).toStdString();
        // The second waits for the first and finds the work done, or starts after it: either way
        // it succeeds and says nothing of an upgrade it did not make.
        EXPECT_EQ(ra.exitCode, 0) << both;
        EXPECT_EQ(rb.exitCode, 0) << both;
        // Counted over both outputs together: 2 would mean that both programs claimed the upgrade,
        // 0 that neither reported it.
        EXPECT_EQ((ra.output + rb.output).count(QStringLiteral("nâng cấp cấu trúc CSDL thành công")), 1) << both;
        EXPECT_FALSE((ra.output + rb.output).contains(QStringLiteral("#42"))) << both;
        EXPECT_EQ(Scalar(QStringLiteral("SELECT VERSION FROM `%1`.tbldbinfo").arg(target)).toString(), QStringLiteral("9.9.9.1"));
    }
}

} // namespace
