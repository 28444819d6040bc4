// The program's upgrade steps from the base schema: each version they reach holds what the
// schema manifest gives, and a run stopped by a failure converges when run again.
#include "UpgradeRecorder.h"
#include "support/SchemaManifest.h"
#include "support/TemplateDatabase.h"

#include "db/QorDBUtils.h"
#include "db/QorUpgrade.h"

#include <gtest/gtest.h>

using namespace qortest;

namespace {
// The last version the schema manifest describes; later steps are checked by their own tests.
const QString kLastVersion = QStringLiteral("1.1.2.1");
}

class UpgradeChain : public TemplateDatabase
{
protected:
    void SetUp() override { cnn = OpenConnection(); }

    bool upgradeTo(const QString &target, const TQorUpgradeSteps &steps = QorUpgradeSteps())
    {
        TQorDBInfo info;
        EXPECT_TRUE(ReadDBInfo(*cnn, QorAppCode(), 0, info));
        return UpgradeDatabase(*cnn, info, steps, target);
    }

    QString storedVersion() { return Scalar(QStringLiteral("SELECT VERSION FROM tbldbinfo")).toString(); }

    void expectManifest(const QString &version)
    {
        EXPECT_EQ(SchemaDifferences(Admin(), version), QStringList()) << "at " << version.toStdString();
        EXPECT_EQ(RowDifferences(Admin(), version), QStringList()) << "at " << version.toStdString();
    }

    void expectCleanSession()
    {
        EXPECT_FALSE(cnn->InTransaction());
        EXPECT_EQ(GetSqlValue(*cnn, QStringLiteral("SELECT @@FOREIGN_KEY_CHECKS")).toInt(), 1);
    }

    bool hasColumn(const char *table, const char *column)
    {
        return Scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() "
                                     "AND TABLE_NAME = '%1' AND COLUMN_NAME = '%2'").arg(QLatin1String(table), QLatin1String(column)))
                   .toInt() > 0;
    }

    std::unique_ptr<TQorConnection> cnn;
};

TEST_F(UpgradeChain, EachVersionReachedHoldsWhatTheManifestGives)
{
    UpgradeRecorder rec;
    for (const char *target : {"1.0.0.0", "1.0.0.4", "1.0.0.8", "1.0.0.9", "1.0.1.0", "1.1.1.1", "1.1.1.2", "1.1.1.3", "1.1.1.4", "1.1.1.5", "1.1.1.7", "1.1.1.8", "1.1.1.9", "1.1.2.0", "1.1.2.1"}) {
        SCOPED_TRACE(target);
        ASSERT_TRUE(upgradeTo(QLatin1String(target))) << (rec.Messages.isEmpty() ? std::string() : rec.Messages.last().Text.toStdString());
        EXPECT_EQ(storedVersion(), QLatin1String(target));
        expectManifest(QLatin1String(target));
        expectCleanSession();
    }
}

TEST_F(UpgradeChain, ARunStoppedInAnyStepConvergesWhenRunAgain)
{
    ReloadBase();
    cnn = OpenConnection();
    UpgradeRecorder rec;
    const TQorUpgradeSteps &program = QorUpgradeSteps();
    for (size_t failing = 0; failing < program.size() && CompareVersions(program[failing].Version, kLastVersion) <= 0; ++failing) {
        SCOPED_TRACE(program[failing].Version.toStdString());
        // The step does all its work, then fails: its table changes stay, its row changes go.
        TQorUpgradeSteps steps = program;
        steps[failing].Parts.push_back({QStringLiteral("SELECT * FROM tno_such_table"), uoeRaise});
        if (steps[failing].Run)
            steps[failing].Run = [run = steps[failing].Run](TQorConnection &c) { return run(c) && false; };
        EXPECT_FALSE(upgradeTo(kLastVersion, steps));
        EXPECT_EQ(storedVersion(), QStringLiteral("1.0.0.0"));
        expectCleanSession();
    }
    TQorDBInfo info;
    ASSERT_TRUE(ReadDBInfo(*cnn, QorAppCode(), 0, info));
    ASSERT_TRUE(UpgradeDatabase(*cnn, info, program, kLastVersion)) << rec.Messages.last().Text.toStdString();
    EXPECT_EQ(storedVersion(), kLastVersion) << "the chain ends there for now";
    expectManifest(kLastVersion);
}

TEST_F(UpgradeChain, AScreenTypeExchangeThatFailsIsMadeByTheNextRun)
{
    ReloadBase();
    cnn = OpenConnection();
    Exec(QStringLiteral("INSERT INTO tblscreentype (ID, NAME) VALUES (22, 'Tạm')"));
    UpgradeRecorder rec;
    EXPECT_FALSE(upgradeTo(QStringLiteral("1.1.1.1")));
    EXPECT_TRUE(rec.Messages.isEmpty()) << "the step is caught: no message";
    expectCleanSession();
    EXPECT_EQ(storedVersion(), QStringLiteral("1.0.0.0"));

    Exec(QStringLiteral("DELETE FROM tblscreentype WHERE ID = 22"));
    ASSERT_TRUE(upgradeTo(QStringLiteral("1.1.1.1")));
    expectManifest(QStringLiteral("1.1.1.1"));
}

TEST_F(UpgradeChain, ColumnsAlreadyPresentDoNotHoldBackTheOthers)
{
    ReloadBase();
    cnn = OpenConnection();
    Exec(QStringLiteral("ALTER TABLE tblinvoiceheader ADD COLUMN `INDEX` INT(11) DEFAULT NULL"));
    Exec(QStringLiteral("ALTER TABLE tblinventory ADD COLUMN EXCISETAX_ID INT(11) DEFAULT NULL COMMENT 'Thuế TTĐB'"));
    UpgradeRecorder rec;
    ASSERT_TRUE(upgradeTo(QStringLiteral("1.0.0.9")));
    EXPECT_TRUE(hasColumn("tblstockreceive", "ACTQTY"));
    EXPECT_TRUE(hasColumn("tblcompany", "AMOUNT"));
    expectManifest(QStringLiteral("1.0.0.9"));
}

TEST_F(UpgradeChain, JournalLinesThatHoldRowsAreKept)
{
    ReloadBase();
    cnn = OpenConnection();
    UpgradeRecorder rec;
    ASSERT_TRUE(upgradeTo(QStringLiteral("1.0.0.9")));
    // A marker column shows whether the step made the table again.
    Exec(QStringLiteral("ALTER TABLE tbljournaldetails ADD COLUMN MARKER INT"));
    Exec(QStringLiteral("INSERT INTO tbljournaldetails (NAME) VALUES ('kept')"));
    ASSERT_TRUE(upgradeTo(QStringLiteral("1.0.1.0")));
    EXPECT_TRUE(hasColumn("tbljournaldetails", "MARKER")) << "a table with rows is kept";
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM tbljournaldetails")).toInt(), 1);

    Exec(QStringLiteral("DELETE FROM tbljournaldetails; UPDATE tbldbinfo SET VERSION = '1.0.0.9'"));
    ASSERT_TRUE(upgradeTo(QStringLiteral("1.0.1.0")));
    EXPECT_FALSE(hasColumn("tbljournaldetails", "MARKER")) << "an empty table is made again";
    expectManifest(QStringLiteral("1.0.1.0"));
}
