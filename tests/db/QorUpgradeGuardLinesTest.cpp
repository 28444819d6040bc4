// Which comment lines guard a statement of an upgrade script: a guard parted from its statement
// by blank lines still holds it back on a second run, a "-- @" line inside a statement guards
// nothing, and every guard of the shipped scripts reaches its statement.
#include "support/TemplateDatabase.h"

#include "db/QorSchema.h"
#include "db/QorUpgradeScript.h"
#include "platform/dac/SqlSplitter.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace qortest;

namespace {

// Both script tests of this fixture judge a run by its outcome: the table starts with the one
// column ID, a script goes through RunUpgradeScript, and the columns found afterwards tell which
// of its statements ran.
class GuardedUpgradeScript : public DatabaseFixture
{
protected:
    void SetUp() override
    {
        Exec(QStringLiteral("DROP TABLE IF EXISTS guarded; CREATE TABLE guarded (ID INT)"));
        cnn = OpenQorConnection(Params());
    }

    // Answers 1 when the table has the column and 0 when it has not, as a column name can occur
    // only once in a table.
    static int columnsNamed(const char *AColumn)
    {
        return Scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() "
                                     "AND TABLE_NAME = 'guarded' AND COLUMN_NAME = '%1'")
                          .arg(QLatin1String(AColumn)))
            .toInt();
    }

    std::unique_ptr<TQorConnection> cnn;
};

TEST_F(GuardedUpgradeScript, AGuardPartedByBlankLinesHoldsItsStatementOnASecondRun)
{
    const struct
    {
        const char *what;
        const char *script;
    } cases[] = {
        {"one blank line", "-- @unless-column guarded NOTE\n\nALTER TABLE guarded ADD COLUMN NOTE INT"},
        {"blank lines around a plain comment",
         "SELECT 1;\n\n-- @unless-column guarded NOTE\n\n-- the note column\n\n\nALTER TABLE guarded ADD COLUMN NOTE INT;\n"},
        {"two guards parted by a blank line",
         "-- @if-table guarded\n\n-- @unless-column guarded NOTE\nALTER TABLE guarded ADD COLUMN NOTE INT"},
        {"blank lines holding spaces", "-- @unless-column guarded NOTE\n   \n\t\nALTER TABLE guarded ADD COLUMN NOTE INT"},
    };
    for (const auto &c : cases) {
        // Each case starts without NOTE, so run 1 has to add it. On run 2 the column is there, and
        // an ALTER TABLE that its guard failed to hold back would throw for the duplicate name.
        Exec(QStringLiteral("ALTER TABLE guarded DROP COLUMN IF EXISTS NOTE"));
        for (int run = 1; run <= 2; ++run) {
            try {
                RunUpgradeScript(*cnn, QString::fromUtf8(c.script));
            } catch (const std::exception &e) {
                ADD_FAILURE() << c.what << ", run " << run << ": " << e.what();
            }
        }
        EXPECT_EQ(columnsNamed("NOTE"), 1) << c.what;
    }
}

TEST_F(GuardedUpgradeScript, AGuardThatHoldsNotStillSkipsItsStatementPastBlankLines)
{
    // The guard covers the first ALTER TABLE only. KEPT shows that the script goes on with the
    // next statement after one was skipped.
    RunUpgradeScript(*cnn, QStringLiteral("-- @if-table no_such_table\n\nALTER TABLE guarded ADD COLUMN NOTE INT;\n"
                                          "ALTER TABLE guarded ADD COLUMN KEPT INT"));
    EXPECT_EQ(columnsNamed("NOTE"), 0);
    EXPECT_EQ(columnsNamed("KEPT"), 1);
}

TEST_F(GuardedUpgradeScript, AGuardLineInsideAStatementGuardsNothing)
{
    // The server reads the line as a comment of the statement, which runs.
    RunUpgradeScript(*cnn, QStringLiteral("ALTER TABLE guarded\n-- @if-table no_such_table\nADD COLUMN INNER_NOTE INT"));
    EXPECT_EQ(columnsNamed("INNER_NOTE"), 1);
    // The same text asked directly: a line that comes after the first words of the statement is
    // not counted among its guards.
    EXPECT_EQ(UpgradeGuardLines(QStringLiteral("ALTER TABLE guarded\n-- @if-table no_such_table\nADD COLUMN B INT")),
              QStringList());
}

TEST(UpgradeGuardLinesOfShippedScripts, EveryGuardReachesItsStatement)
{
    SchemaScript(QStringLiteral("upgrade/dbinfo.sql")); // makes the scripts' resources known
    const QStringList files = QDir(QStringLiteral(":/schema/upgrade")).entryList({QStringLiteral("*.sql")}, QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    int guards = 0;
    for (const QString &file : files) {
        for (const QString &statement : dac::splitStatements(SchemaScript(QStringLiteral("upgrade/") + file))) {
            // Collects the guard lines wherever they stand in the statement. UpgradeGuardLines
            // leaves out those inside the statement, so a shipped guard written after the
            // statement's first words makes the two lists differ.
            QStringList written;
            for (const QString &line : statement.split(QLatin1Char('\n')))
                if (line.trimmed().startsWith(QLatin1String("-- @")))
                    written.append(line.trimmed());
            EXPECT_EQ(UpgradeGuardLines(statement), written) << file.toStdString() << ": " << statement.left(300).toStdString();
            guards += int(written.size());
        }
    }
    // Without this the loop would also pass if it had met no guard line at all.
    EXPECT_GT(guards, 0) << "the shipped scripts carry guards";
}

} // namespace
