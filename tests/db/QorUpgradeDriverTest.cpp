// The structure upgrade driver: which steps run, the error rules of their parts, the structure
// record it writes, and the session it leaves behind.
#include "UpgradeRecorder.h"
#include "support/TemplateDatabase.h"

#include "db/QorDBUtils.h"
#include "db/QorUpgrade.h"
#include "util/QorFormat.h"

#include <gtest/gtest.h>

using namespace qortest;

namespace {

// Makes a step from literal parts, leaving its other fields at their defaults, so the driver can
// be tested apart from the program's own step table.
TQorUpgradeStep stepOf(const char *version, std::vector<TQorUpgradePart> parts)
{
    TQorUpgradeStep s;
    s.Version = QLatin1String(version);
    s.Parts = std::move(parts);
    return s;
}

} // namespace

TEST(UpgradeStepSelection, FollowsTheStoredVersionAsText)
{
    TQorUpgradeSteps steps;
    for (const char *v : {"1.0.0.0", "1.0.0.2", "1.0.0.9", "1.0.1.0", "1.1.1.5", "1.1.1.7", "1.1.4.8"})
        steps.push_back(stepOf(v, {}));
    // This step runs only for a stored version of exactly 1.0.0.0. An empty version sorts before
    // it as text and still skips it, as the second case shows.
    steps[0].OnlyWhenEqual = true;
    struct Case { const char *stored; const char *target; const char *runs; };
    const Case cases[] = {
        {"1.0.0.0", "1.1.4.8", "1.0.0.0 1.0.0.2 1.0.0.9 1.0.1.0 1.1.1.5 1.1.1.7 1.1.4.8"},
        {"", "1.1.4.8", "1.0.0.2 1.0.0.9 1.0.1.0 1.1.1.5 1.1.1.7 1.1.4.8"},
        {"1.0.0.1", "1.1.4.8", "1.0.0.2 1.0.0.9 1.0.1.0 1.1.1.5 1.1.1.7 1.1.4.8"},
        {"1.1.1.5", "1.1.4.8", "1.1.1.7 1.1.4.8"},
        {"1.1.1.6", "1.1.4.8", "1.1.1.7 1.1.4.8"},
        {"1.1.4.8", "1.1.4.8", ""},
        {"2.0.0.0", "1.1.4.8", ""},
        {"1.0.0.0", "1.0.0.9", "1.0.0.0 1.0.0.2 1.0.0.9"},
    };
    for (const Case &c : cases) {
        QStringList runs;
        for (const TQorUpgradeStep &s : steps)
            if (UpgradeStepApplies(s, QLatin1String(c.stored), QLatin1String(c.target)))
                runs.append(s.Version);
        EXPECT_EQ(runs.join(QLatin1Char(' ')), QLatin1String(c.runs)) << "stored " << c.stored << ", target " << c.target;
    }
}

// Gives each test a scratch table whose rows tell which script parts ran and were kept, and a
// record with known values, so that any write to it shows.
class UpgradeDriver : public TemplateDatabase
{
protected:
    // Also called by hand for each case of a table-driven test, so it has to clear whatever an
    // earlier case left. tddl is dropped and not made again: its presence later shows that a
    // script created it.
    void SetUp() override
    {
        cnn = OpenConnection();
        Exec(QStringLiteral("DROP TABLE IF EXISTS tlog, tddl; CREATE TABLE tlog (N INT)"));
        // The old creation date makes the upgrade's own write of that field visible.
        Exec(QStringLiteral("UPDATE tbldbinfo SET VERSION = '1.0.0.0', CREATEDDATE = '2013-09-24'"));
    }

    bool upgrade(const TQorUpgradeSteps &steps, const char *target = "1.0.0.2")
    {
        TQorDBInfo info;
        EXPECT_TRUE(ReadDBInfo(*cnn, QorAppCode(), 0, info));
        return UpgradeDatabase(*cnn, info, steps, QLatin1String(target));
    }

    QString storedVersion() { return Scalar(QStringLiteral("SELECT VERSION FROM tbldbinfo")).toString(); }
    // Sorting makes the text independent of insertion order: rows 2 and 1 read "1,2". GROUP_CONCAT
    // gives NULL for an empty table, which IFNULL turns into an empty string.
    QString logged() { return Scalar(QStringLiteral("SELECT IFNULL(GROUP_CONCAT(N ORDER BY N), '') FROM tlog")).toString(); }

    // The program's connection after an upgrade, whatever its end: checks on, nothing open.
    void expectCleanSession()
    {
        // All three are asked on the connection that ran the upgrade, since transaction state and
        // session variables are its own.
        EXPECT_FALSE(cnn->InTransaction());
        EXPECT_EQ(GetSqlValue(*cnn, QStringLiteral("SELECT @@FOREIGN_KEY_CHECKS")).toInt(), 1);
        EXPECT_EQ(GetSqlValue(*cnn, QStringLiteral("SELECT @@autocommit")).toInt(), 1);
    }

    std::unique_ptr<TQorConnection> cnn;
};

// Scripts open with the frame that switches foreign-key checks off; the failing ones stop there.
const QString kFrame = QStringLiteral("/*!40014 SET @OLD_FOREIGN_KEY_CHECKS = @@FOREIGN_KEY_CHECKS, FOREIGN_KEY_CHECKS = 0 */;\n");
// Leaves the row 1 and puts the foreign-key checks back itself.
const QString kOk = kFrame + QStringLiteral("INSERT INTO tlog VALUES (1);\n/*!40014 SET FOREIGN_KEY_CHECKS = @OLD_FOREIGN_KEY_CHECKS */;");
// The row 2 is written before the error, so the log tells whether earlier work was kept. The last
// line is not reached, so the checks are still off when the script fails and the driver has to
// restore them.
const QString kFails = kFrame + QStringLiteral("INSERT INTO tlog VALUES (2);\nSELECT * FROM tno_such_table;\n"
                                               "/*!40014 SET FOREIGN_KEY_CHECKS = @OLD_FOREIGN_KEY_CHECKS */;");
// CREATE TABLE commits implicitly in MySQL, so the table outlives a rollback, while the row 3
// written after it does not.
const QString kTableThenFails = kFrame + QStringLiteral("CREATE TABLE IF NOT EXISTS tddl (X INT);\nINSERT INTO tlog VALUES (3);\n"
                                                        "SELECT * FROM tno_such_table;");

TEST_F(UpgradeDriver, AppliesTheErrorRuleOfEachPart)
{
    struct Case
    {
        const char *name;
        std::vector<TQorUpgradePart> parts;
        bool result;
        bool failureShown;   // the "Database Version" message
        const char *log;     // rows left in tlog
        // Defaults to false, so only the case that creates a table has to name it.
        bool tableMade = false;
    };
    // Caught and raised failures both end the upgrade and undo its rows; only the raised one shows
    // a message. An ignored failure lets the next part run and keeps the rows written before the
    // error: kFails then kOk leaves "1,2". If the next part raises, those rows are lost too, as in
    // the case that fails both times.
    const Case cases[] = {
        {"caught", {{kFails, uoeCatch}}, false, false, ""},
        {"raised", {{kFails, uoeRaise}}, false, true, ""},
        {"pre: first part ignored", {{kFails, uoeIgnore}, {kOk, uoeRaise}}, true, false, "1,2"},
        {"twice, failing both times", {{kFails, uoeIgnore}, {kFails, uoeRaise}}, false, true, ""},
        {"twice, passing", {{kOk, uoeIgnore}, {kOk, uoeRaise}}, true, false, "1,1"},
        {"caught after a table change: the table stays", {{kTableThenFails, uoeCatch}}, false, false, "", true},
        {"a caught step stops the upgrade", {{kFails, uoeCatch}, {kOk, uoeRaise}}, false, false, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        UpgradeRecorder rec;
        EXPECT_EQ(upgrade({stepOf("1.0.0.2", c.parts)}), c.result);
        EXPECT_EQ(logged(), QLatin1String(c.log)) << "row changes of a failed upgrade are rolled back";
        EXPECT_EQ(storedVersion(), QLatin1String(c.result ? "1.0.0.2" : "1.0.0.0"));
        // A successful upgrade also shows one message, so only the caught failures expect none.
        // ASSERT is needed because the next lines index the list.
        ASSERT_EQ(rec.Messages.size(), (c.result || c.failureShown) ? 1 : 0);
        if (c.failureShown) {
            // 42S02 is the SQL state for a missing table, here tno_such_table. The version shown
            // is the one the upgrade started from.
            EXPECT_TRUE(rec.Messages[0].Text.startsWith(QStringLiteral("Database Version: 1.0.0.0\r\n#42S02"))) << rec.Messages[0].Text.toStdString();
            EXPECT_EQ(rec.Messages[0].Flags, 16400);
        }
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() "
                                        "AND TABLE_NAME = 'tddl'")).toInt(), c.tableMade ? 1 : 0);
        expectCleanSession();
    }
}

TEST_F(UpgradeDriver, WritesTheRecordAndReportsSuccess)
{
    UpgradeRecorder rec;
    ASSERT_TRUE(upgrade({stepOf("1.0.0.2", {{kOk, uoeRaise}}), stepOf("1.0.0.3", {{kOk, uoeRaise}})}, "1.0.0.3"));
    auto row = cnn->Native().Query(QStringLiteral("SELECT VERSION, APPVERSION, DATE, CREATEDDATE, APPCODE FROM tbldbinfo"));
    EXPECT_EQ(row->Fields(0).AsString(), QStringLiteral("1.0.0.3"));
    EXPECT_EQ(row->Fields(1).AsString(), QStringLiteral("2.0.3.036"));
    EXPECT_EQ(row->Fields(2).AsDateTime().date(), QDate(2012, 9, 24)) << "the database's own date is kept";
    // SetUp stored 2013-09-24, so today's date can only come from the upgrade.
    EXPECT_EQ(row->Fields(3).AsDateTime().date(), QDate::currentDate());
    EXPECT_EQ(row->Fields(4).AsString(), QStringLiteral("1000"));
    EXPECT_EQ(logged(), QStringLiteral("1,1"));
    ASSERT_EQ(rec.Messages.size(), 1);
    EXPECT_EQ(rec.Messages[0].Text,
              QStringLiteral("Phần mềm vừa nâng cấp cấu trúc CSDL thành công từ phiên bản 1.0.0.0 lên 1.0.0.3. Nếu phiên bản "
                             "mới bổ sung thêm các lệnh, bạn phải vào chức năng phân quyền để thiết lập chúng."));
    EXPECT_EQ(rec.Messages[0].Flags, 64);
    expectCleanSession();
}

TEST_F(UpgradeDriver, AFailedWriteShowsTheNewVersion)
{
    UpgradeRecorder rec;
    const QString hideRecord = QStringLiteral("RENAME TABLE tbldbinfo TO tbldbinfo_hidden");
    EXPECT_FALSE(upgrade({stepOf("1.0.0.2", {{hideRecord, uoeRaise}})}));
    // RENAME TABLE commits implicitly, so no rollback brings the table back. It is restored before
    // the first ASSERT, which could otherwise end the test with the table still hidden.
    Exec(QStringLiteral("RENAME TABLE tbldbinfo_hidden TO tbldbinfo"));
    ASSERT_EQ(rec.Messages.size(), 1);
    EXPECT_TRUE(rec.Messages[0].Text.startsWith(QStringLiteral("Database Version: 1.0.0.2\r\n"))) << rec.Messages[0].Text.toStdString();
    EXPECT_EQ(storedVersion(), QStringLiteral("1.0.0.0"));
    expectCleanSession();
}

TEST_F(UpgradeDriver, RefusesAConnectionInATransaction)
{
    UpgradeRecorder rec;
    TQorDBInfo info;
    ASSERT_TRUE(ReadDBInfo(*cnn, QorAppCode(), 0, info));
    cnn->StartTransaction();
    int statements = 0;
    // Set after the record is read and the transaction begun, so only statements sent by
    // UpgradeDatabase are counted.
    cnn->Native().SetObserver([&](const QString &) { ++statements; });
    EXPECT_FALSE(UpgradeDatabase(*cnn, info, {stepOf("1.0.0.2", {{kOk, uoeRaise}})}, QStringLiteral("1.0.0.2")));
    // The observer refers to a local variable and has to be removed before that goes out of scope.
    cnn->Native().SetObserver(nullptr);
    EXPECT_EQ(statements, 0) << "nothing reaches the server";
    ASSERT_EQ(rec.Messages.size(), 1);
    EXPECT_EQ(rec.Messages[0].Text, QStringLiteral("Transaction đang làm việc. Bạn đợi vài giây rồi thực hiện lại lệnh."));
    EXPECT_EQ(rec.Messages[0].Flags, 16);
    // The refusal comes before any progress is shown.
    EXPECT_TRUE(rec.Positions.isEmpty());
    EXPECT_TRUE(cnn->InTransaction()) << "the caller's transaction is left alone";
    cnn->Rollback();
    EXPECT_EQ(logged(), QString());
}

TEST_F(UpgradeDriver, ShowsProgressAndGivesBackTheFormatSettings)
{
    // The separators are set the other way round from what the step should see, so that both the
    // switch during the upgrade and the return afterwards can be noticed.
    FormatSettings().ThousandSeparator = u'.';
    FormatSettings().DecimalSeparator = u',';
    QString seen;
    TQorUpgradeStep probe = stepOf("1.0.0.2", {});
    // A step can do its work in code through Run, without script parts. Answering false ends the
    // upgrade as failed.
    probe.Run = [&](TQorConnection &) {
        seen = QString(FormatSettings().ThousandSeparator) + FormatSettings().DecimalSeparator;
        return false;
    };
    UpgradeRecorder rec;
    EXPECT_FALSE(upgrade({probe}));
    EXPECT_EQ(seen, QStringLiteral(",."));
    EXPECT_EQ(FormatSettings().ThousandSeparator, u'.');
    EXPECT_EQ(FormatSettings().DecimalSeparator, u',');
    // The settings are shared beyond this test, so they are put back for whatever runs next.
    FormatSettings().ThousandSeparator = u',';
    FormatSettings().DecimalSeparator = u'.';
    // Announced, then gone once the upgrade is over, so that the panel shows its own text again.
    EXPECT_EQ(rec.Prefixes, (QStringList{QStringLiteral("Đang nâng cấp CSDL... "), QString()}));
    EXPECT_EQ(rec.Max, 100);
    // The bar reaches 100 and returns to 0 although the step failed, so the panel is released on
    // failure too.
    EXPECT_EQ(rec.Positions, (QList<int>{15, 100, 0}));
    EXPECT_EQ(rec.ShowPercent, (QList<bool>{true, false}));
    EXPECT_EQ(rec.EventRounds, 1);
    EXPECT_TRUE(rec.Messages.isEmpty()) << "a step that answers false shows nothing";
    expectCleanSession();
}

// A step that waited too long for another writer's row is rolled back and run again from its
// start once the row is free: its row changes land once, and the upgrade goes on.
TEST_F(UpgradeDriver, AStepThatCrossedAnotherWriterRunsAgain)
{
    Exec(QStringLiteral("INSERT INTO tlog VALUES (7)"));
    auto other = OpenConnection();
    other->StartTransaction();
    // Left uncommitted, this keeps the row locked, and the step's first run has to wait behind it.
    other->ExecuteDirect(QStringLiteral("UPDATE tlog SET N = 8 WHERE N = 7"));
    int runs = 0;
    TQorUpgradeStep step = stepOf("1.0.0.2", {});
    step.Run = [&](TQorConnection &c) {
        // The count rises first, so the lock is released at the start of the second run. The other
        // writer's 8 is undone and the row reads 7 again, which the UPDATE below looks for.
        if (++runs == 2)
            other->Rollback();
        // Shortens the wait to one second; InnoDB's default is 50.
        c.ExecuteDirect(QStringLiteral("SET SESSION innodb_lock_wait_timeout = 1"));
        c.ExecuteDirect(QStringLiteral("INSERT INTO tlog VALUES (1)"));
        c.ExecuteDirect(QStringLiteral("UPDATE tlog SET N = 9 WHERE N = 7"));
        return true;
    };
    UpgradeRecorder rec;
    EXPECT_TRUE(upgrade({step, stepOf("1.0.0.3", {{kOk, uoeRaise}})}, "1.0.0.3"));
    EXPECT_EQ(runs, 2);
    // One 1 comes from the repeated step, the other from kOk, and the 9 is the changed row. Had
    // the first run's insert survived, there would be a third 1.
    EXPECT_EQ(logged(), QStringLiteral("1,1,9"));
    EXPECT_EQ(storedVersion(), QStringLiteral("1.0.0.3"));
    expectCleanSession();
}

// A second program read the record before the first one upgraded the database, or after it: once
// it holds the lock it finds the target reached, runs no step, writes nothing and reports no
// upgrade it did not make.
TEST_F(UpgradeDriver, ADatabaseAlreadyAtTheTargetIsNeitherUpgradedNorReported)
{
    // An APPVERSION unlike the one the driver writes, together with the old date from SetUp, would
    // expose any write to the record.
    Exec(QStringLiteral("UPDATE tbldbinfo SET VERSION = '1.0.0.2', APPVERSION = '1.0.0.0'"));
    for (const char *read : {"1.0.0.0", "1.0.0.2"}) {
        SCOPED_TRACE(read);
        TQorDBInfo info;
        ASSERT_TRUE(ReadDBInfo(*cnn, QorAppCode(), 0, info));
        info.VERSION = QLatin1String(read);
        UpgradeRecorder rec;
        // Being at the target already counts as success, so the caller gets true although no step
        // ran.
        EXPECT_TRUE(UpgradeDatabase(*cnn, info, {stepOf("1.0.0.2", {{kOk, uoeRaise}})}, QStringLiteral("1.0.0.2")));
        EXPECT_TRUE(rec.Messages.isEmpty()) << rec.Messages.value(0).Text.toStdString();
        EXPECT_EQ(logged(), QString());
        EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(VERSION, ' ', APPVERSION, ' ', CREATEDDATE) FROM tbldbinfo")).toString(),
                  QStringLiteral("1.0.0.2 1.0.0.0 2013-09-24"));
        expectCleanSession();
    }
}
