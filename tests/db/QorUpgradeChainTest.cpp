// The program's upgrade steps from the base schema: each version they reach holds what the
// schema manifest gives, and a run stopped by a failure converges when run again.
#include "FailingUpgradeStep.h"
#include "UpgradeRecorder.h"
#include "support/SchemaManifest.h"
#include "support/TemplateDatabase.h"

#include "db/QorDBUtils.h"
#include "db/QorSchema.h"
#include "db/QorUpgrade.h"

#include <QRegularExpression>

#include <algorithm>
#include <utility>

#include <gtest/gtest.h>

using namespace qortest;

namespace {

// The version the record holds once the step of the version is done.
QString doneVersionOf(const QString &AVersion)
{
    for (const TQorUpgradeStep &step : QorUpgradeSteps())
        if (step.Version == AVersion)
            return UpgradeStepDoneVersion(step);
    return AVersion;
}

// Every version the program's step table reaches, in its order.
QStringList stepVersions()
{
    QStringList versions;
    for (const TQorUpgradeStep &step : QorUpgradeSteps())
        versions.append(step.Version);
    return versions;
}

} // namespace

// No step makes a text column narrower than it was: a name typed at its full width would be cut.
TEST(UpgradeColumnWidths, NoVersionNarrowsATextColumn)
{
    struct Width
    {
        QString Since;
        int Characters;
    };
    QMap<QString, QList<Width>> widths;
    const QRegularExpression chars(QStringLiteral("char\\((\\d+)\\)"));
    bool heading = true;
    for (const QString &line : SchemaScript(QStringLiteral("manifest.columns.tsv")).split(QLatin1Char('\n'))) {
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')) || std::exchange(heading, false))
            continue;
        const QStringList f = line.split(QLatin1Char('\t'));
        const QRegularExpressionMatch m = chars.match(f.value(4));
        if (m.hasMatch())
            widths[f[0] + QLatin1Char('.') + f[1]].append({f[2] == QLatin1String("base") ? QString() : f[2], m.captured(1).toInt()});
    }
    ASSERT_FALSE(widths.isEmpty());
    for (auto it = widths.begin(); it != widths.end(); ++it) {
        std::sort(it->begin(), it->end(), [](const Width &a, const Width &b) { return a.Since < b.Since; });
        for (int i = 1; i < it->size(); ++i)
            EXPECT_GE((*it)[i].Characters, (*it)[i - 1].Characters) << it.key().toStdString() << " at " << (*it)[i].Since.toStdString();
    }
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

    static std::string lastMessage(const UpgradeRecorder &rec)
    {
        return rec.Messages.isEmpty() ? std::string() : rec.Messages.last().Text.toStdString();
    }

    std::unique_ptr<TQorConnection> cnn;
};

TEST_F(UpgradeChain, EachVersionReachedHoldsWhatTheManifestGives)
{
    UpgradeRecorder rec;
    for (const QString &target : stepVersions()) {
        SCOPED_TRACE(target.toStdString());
        ASSERT_TRUE(upgradeTo(target)) << lastMessage(rec);
        EXPECT_EQ(storedVersion(), doneVersionOf(target));
        expectManifest(target);
        expectCleanSession();
    }
}

TEST_F(UpgradeChain, ARunStoppedInAnyStepConvergesWhenRunAgain)
{
    ReloadBase();
    cnn = OpenConnection();
    UpgradeRecorder rec;
    const TQorUpgradeSteps &program = QorUpgradeSteps();
    QString reached = QStringLiteral("1.0.0.0");   // the base
    for (size_t i = 0; i < program.size(); ++i) {
        const QString &version = program[i].Version;
        SCOPED_TRACE(version.toStdString());
        EXPECT_FALSE(upgradeTo(version, StepsFailingAt(i)));
        EXPECT_EQ(storedVersion(), reached) << "a failed step leaves the version where it was";
        expectCleanSession();

        ASSERT_TRUE(upgradeTo(version)) << lastMessage(rec);
        reached = UpgradeStepDoneVersion(program[i]);
        EXPECT_EQ(storedVersion(), reached);
        expectManifest(version);
    }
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
    EXPECT_EQ(storedVersion(), QStringLiteral("1.0.1.0")) << "the steps before it are done";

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
    StartAtVersion(QStringLiteral("1.0.0.9"));
    cnn = OpenConnection();
    UpgradeRecorder rec;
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
