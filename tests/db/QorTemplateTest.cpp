// The template database made from the program's scripts, and its packed backup as the database
// manager uses it to create a company database.
#include "BackupFixture.h"
#include "support/TemplateDatabase.h"
#include "db/QorBackup.h"
#include "db/QorContractViews.h"
#include "db/QorDBInfo.h"
#include "db/QorTemplate.h"
#include "db/QorUpgrade.h"
#include "platform/core/QorError.h"

#include <QSet>

using namespace qortest;

namespace {

// The template is made once, in the suite's database, and packed into a folder that stands for
// the program's folder.
class QorTemplate : public BackupFixture
{
public:
    static void SetUpTestSuite()
    {
        BackupFixture::SetUpTestSuite();
        programFolder = new QTemporaryDir;
        const auto c = OpenQorConnection(Params());
        const TQorMessageHandler previous = SetDbMessageHandler([](const QString &text, int flags, const QString &) {
            if (flags & MsgIconError)
                ADD_FAILURE() << text.toStdString();
            return 0;
        });
        try {
            BuildTemplateDatabase(*c);
            WriteTemplateBackup(*c, programFolder->filePath(QStringLiteral("sysdb.qrd")));
        } catch (const std::exception &e) {
            ADD_FAILURE() << e.what();
        }
        SetDbMessageHandler(previous);
    }

    static void TearDownTestSuite()
    {
        delete programFolder;
        programFolder = nullptr;
        BackupFixture::TearDownTestSuite();
    }

protected:
    // The menu rows the main window shows to members of the group (its panel query), with the
    // commands the group's rights rows put in its menus; the menu right is VIEW on a structure
    // from before the separate MENU right.
    static std::unique_ptr<dac::DataSet> MenuRows(int groupID)
    {
        const bool hasMenuRight =
            Scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE()"
                                  " AND TABLE_NAME = 'tblgroupfunction' AND COLUMN_NAME = 'MENU'"))
                .toInt()
            > 0;
        return Admin().Query(
            QStringLiteral(
                "select tblpanel.COMMAND_ID AS PNCOMMAND_ID, tblpanel.ID, tblcommands.ID AS COMMAND_ID from tblpanel"
                " inner join tblpanelcat on (tblpanel.PANELCAT_ID = tblpanelcat.ID)"
                " inner join tblmodule on (tblpanelcat.MODULE_ID = tblmodule.ID)"
                " left join (SELECT DISTINCT c.* FROM tblcommands c INNER JOIN tblgroupfunction gf ON c.ID=gf.COMMAND_ID"
                " WHERE gf.GROUP_ID IN (%1) AND gf.%2=1) tblcommands on (tblpanel.COMMAND_ID = tblcommands.ID)"
                " where tblmodule.INACTIVE <> 1 AND tblpanelcat.INACTIVE <> 1 AND tblpanel.INACTIVE <> 1")
                .arg(groupID)
                .arg(hasMenuRight ? QStringLiteral("MENU") : QStringLiteral("VIEW")));
    }

    static QTemporaryDir *programFolder;
};

QTemporaryDir *QorTemplate::programFolder = nullptr;

TEST_F(QorTemplate, PackedTemplateCreatesACompanyDatabaseThatNeedsNoUpgrade)
{
    session.ProgramFolder = programFolder->path();
    TQorDBManager manager(cnn, session);
    TQorDBManagerInput in;
    in.Mode = ftCreate;
    in.NewDatabase = NewDatabaseName(QStringLiteral("tpl"));
    in.RestoreFile = manager.TemplateBackupFile();
    bool viewsMade = false;
    manager.OnCreateContractViews = [&](TQorConnection &c) { viewsMade = CreateContractViews(c); };
    ASSERT_TRUE(manager.CheckData(in)) << MessageTexts().toStdString();
    ASSERT_TRUE(manager.RunOperation(in)) << MessageTexts().toStdString();
    EXPECT_TRUE(viewsMade);

    ASSERT_EQ(cnn.Native().Query(QStringLiteral("SELECT DATABASE()"))->Fields(0).AsString(), in.NewDatabase);
    TQorDBInfo info;
    ASSERT_TRUE(ReadDBInfo(cnn, QorAppCode(), 1, info));
    EXPECT_EQ(info.APPCODE, QorAppCode());
    EXPECT_EQ(info.VERSION, TemplateStructureVersion());
    // The sign-in upgrades a database whose version is below the program's; no step is left
    // for this one.
    for (const TQorUpgradeStep &step : QorUpgradeSteps())
        EXPECT_FALSE(UpgradeStepApplies(step, info.VERSION, QorStructureVersion())) << step.Version.toStdString();

    // A copy of the template, row for row, but for the company's period: the one that holds the
    // day the database was made.
    QMap<QString, QString> made = TableChecksums(Admin(), in.NewDatabase);
    QMap<QString, QString> copied = TableChecksums(Admin(), DatabaseName());
    for (const char *moved : {"tblcompany", "tblperiod"}) {
        made.remove(QString::fromLatin1(moved));
        copied.remove(QString::fromLatin1(moved));
    }
    EXPECT_EQ(made, copied);
    const auto period = cnn.Native().Query(QStringLiteral("SELECT p.`DATE`, p.MONTHS FROM tblcompany c INNER JOIN tblperiod p "
                                                          "ON p.ID = c.PERIOD_ID WHERE c.ID = 1"));
    const QDate start = period->Fields(0).AsDateTime().date();
    const QDate today = QDate::currentDate();
    EXPECT_TRUE(start <= today && today < start.addMonths(period->Fields(1).AsInteger())) << start.toString().toStdString();
    EXPECT_EQ(cnn.Native().Query(QStringLiteral("SELECT COUNT(*) FROM tblcommands WHERE ID BETWEEN 230 AND 241"))
                  ->Fields(0)
                  .AsInteger(),
              12);
}

TEST_F(QorTemplate, EveryActivePanelIsInTheAdministratorsMenus)
{
    auto rows = MenuRows(AdministratorsGroupID);
    QStringList hidden;
    QSet<int> commands;
    for (rows->First(); !rows->Eof(); rows->Next()) {
        if (!rows->Fields(0).IsNull() && rows->Fields(2).IsNull())
            hidden.append(rows->Fields(1).AsString());
        else if (!rows->Fields(2).IsNull())
            commands.insert(rows->Fields(2).AsInteger());
    }
    EXPECT_TRUE(hidden.isEmpty()) << "panels left out: " << hidden.join(u',').toStdString();
    for (int command = 230; command <= 241; ++command)
        EXPECT_TRUE(commands.contains(command)) << command;
}

TEST_F(QorTemplate, GrantingAgainKeepsOneFullRowPerCommand)
{
    Exec(QStringLiteral("UPDATE tblgroupfunction SET `VIEW` = 0, `DELETE` = 0 WHERE GROUP_ID = 28 AND COMMAND_ID = 239"));
    GrantAllCommandRights(*OpenQorConnection(Params()), AdministratorsGroupID);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM tblgroupfunction WHERE GROUP_ID = 28 AND COMMAND_ID = 239")).toInt(), 1);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT `VIEW` + `DELETE` FROM tblgroupfunction WHERE GROUP_ID = 28 AND COMMAND_ID = 239")).toInt(), 2);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM tblcommands")).toInt(),
              Scalar(QStringLiteral("SELECT COUNT(*) FROM tblgroupfunction WHERE GROUP_ID = 28")).toInt());
}

TEST_F(QorTemplate, AFailedBuildOrBackupIsRaisedAndLeavesNoFile)
{
    // The suite's database already holds a template: the base cannot go in again.
    try {
        BuildTemplateDatabase(*OpenQorConnection(Params()));
        ADD_FAILURE() << "a second build into the same database succeeded";
    } catch (const qor::Error &e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("cấu trúc gốc"))) << e.text().toStdString();
    }

    // A backup that cannot be made (no database to read) keeps the template there was and
    // leaves nothing of its own.
    const QString file = settingsDir.filePath(QStringLiteral("sysdb.qrd"));
    {
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    const QStringList before = QDir(settingsDir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    EXPECT_ANY_THROW(WriteTemplateBackup(*OpenQorConnection(AppParams()), file));
    EXPECT_EQ(QDir(settingsDir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before);
    QFile kept(file);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("old"));
    kept.close();

    // A backup that can be made takes the old file's place and leaves nothing else behind.
    WriteTemplateBackup(*OpenQorConnection(Params()), file);
    EXPECT_EQ(QDir(settingsDir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before);
    EXPECT_TRUE(OpenBackup(file).HasInfo());
}

} // namespace

namespace {

// A company made from the template is given a period that holds the day it is made on: the year
// of that day from January, made once and then reused; the template's own year is found again.
TEST_F(QorTemplate, ACompanyMadeFromTheTemplateWorksInAPeriodHoldingThatDay)
{
    const auto c = OpenQorConnection(Params());
    const auto period = [] {
        return Scalar(QStringLiteral("SELECT CONCAT(p.ID, '|', p.NAME, '|', p.CODE, '|', p.`DATE`, '|', p.MONTHS) FROM "
                                     "tblcompany c INNER JOIN tblperiod p ON p.ID = c.PERIOD_ID WHERE c.ID = 1"))
            .toString();
    };
    const QString templateYear = period();
    ASSERT_TRUE(templateYear.startsWith(QStringLiteral("1|Năm 2025|2025|2025-01-01|12"))) << templateYear.toStdString();

    EXPECT_TRUE(GiveCompanyPeriodHolding(*c, 1, QDate(2026, 12, 14)));
    const QString year2026 = period();
    EXPECT_TRUE(year2026.endsWith(QStringLiteral("|Năm 2026|2026|2026-01-01|12"))) << year2026.toStdString();
    EXPECT_FALSE(GiveCompanyPeriodHolding(*c, 1, QDate(2026, 1, 1))) << "the first day is held already";
    EXPECT_TRUE(GiveCompanyPeriodHolding(*c, 1, QDate(2025, 12, 31)));
    EXPECT_EQ(period(), templateYear);
    EXPECT_TRUE(GiveCompanyPeriodHolding(*c, 1, QDate(2026, 2, 1)));
    EXPECT_EQ(period(), year2026) << "the period made before is reused";
    EXPECT_FALSE(GiveCompanyPeriodHolding(*c, 99, QDate(2026, 2, 1))) << "no such company";
    GiveCompanyPeriodHolding(*c, 1, QDate(2025, 6, 1));
}

} // namespace
