#include "MainWindowFixture.h"

#include "db/QorDBInfo.h"
#include "db/QorDbMessages.h"
#include "db/QorSignIn.h"
#include "db/QorUpgrade.h"
#include "shell/QorAppIdentity.h"
#include "shell/QorSessionInfo.h"

namespace shelltest {

void MainWindowFixture::SetUpTestSuite()
{
    TemplateDatabase::SetUpTestSuite();
    const TQorMessageHandler previous = SetDbMessageHandler([](const QString &, int, const QString &) { return 0; });
    {
        auto upgrading = OpenConnection();
        TQorDBInfo info;
        if (ReadDBInfo(*upgrading, QorAppCode(), 0, info))
            UpgradeDatabase(*upgrading, info, QorUpgradeSteps(), QorUpgradeSteps().back().Version);
    }
    SetDbMessageHandler(previous);
    // What the sign-in and the menus read that steps later than the chain's present end bring:
    // the menu right takes the view right, as its step does.
    if (Scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() "
                              "AND TABLE_NAME = 'tblgroupfunction' AND COLUMN_NAME = 'MENU'"))
            .toInt()
        == 0)
        Exec(QStringLiteral("ALTER TABLE tblgroupfunction ADD COLUMN `MENU` TINYINT(1) DEFAULT 1;"
                            "UPDATE tblgroupfunction SET `MENU` = `VIEW`"));
    Exec(QStringLiteral(
        "ALTER TABLE tblgroupfunction ADD COLUMN IF NOT EXISTS APPROVAL TINYINT(1) DEFAULT 0;"
        "ALTER TABLE tblgroup ADD COLUMN IF NOT EXISTS ISADMIN TINYINT(1) DEFAULT 0,"
        " ADD COLUMN IF NOT EXISTS ALLOWCHANGETRANSOTHERCGROUP TINYINT(1) DEFAULT 0,"
        " ADD COLUMN IF NOT EXISTS TRANSVIEWTYPE INT DEFAULT 4, ADD COLUMN IF NOT EXISTS TIMETOLOCKTRANS INT DEFAULT -1;"
        "ALTER TABLE tblemployee ADD COLUMN IF NOT EXISTS ISLEADER TINYINT(1) DEFAULT 0,"
        " ADD COLUMN IF NOT EXISTS JOB_ID INT NULL, ADD COLUMN IF NOT EXISTS LOCATION_ID INT NULL;"
        "CREATE TABLE IF NOT EXISTS tblcardcard (ID INT AUTO_INCREMENT PRIMARY KEY, TABLENAME VARCHAR(25) NOT NULL,"
        " CARD_ID INT NOT NULL, COMPANY_ID INT NULL, GROUP_ID INT NULL, USER_ID INT NULL, STOCK_ID INT NULL,"
        " JOB_ID INT NULL, DEPARTMENT_ID INT NULL, CUSTOMER_ID INT NULL) ENGINE=InnoDB;"
        "CREATE TABLE IF NOT EXISTS tblshift (ID INT AUTO_INCREMENT PRIMARY KEY, NAME VARCHAR(50) NOT NULL,"
        " STARTHOUR TIME NULL, ENDHOUR TIME NULL, INACTIVE TINYINT(1) DEFAULT 0) ENGINE=InnoDB;"
        "UPDATE tblgroup SET ISADMIN = 1 WHERE ID = 28;"
        // The administrators' group has every command in its menus.
        "INSERT INTO tblgroupfunction (GROUP_ID, COMMAND_ID, `VIEW`, `MENU`)"
        " SELECT 28, c.ID, 1, 1 FROM tblcommands c"
        " WHERE c.ID NOT IN (SELECT COMMAND_ID FROM tblgroupfunction WHERE GROUP_ID = 28)"));
}

void MainWindowFixture::SetUp()
{
    SessionInfo.fill(QVariant());
    UserDetails = TQorUserDetails();
    cnn = OpenConnection();
    previousDispatcher = SetCommandDispatcher([this](QWidget *, const TQorCommandInfo &info,
                                                     const TProcBeforeShowForm &beforeShow, QWidget *&form) {
        dispatched << info.COMMAND_ID;
        auto *f = new TfrmQorForm;
        f->setWindowTitle(nextCaption.isEmpty() ? QStringLiteral("Lệnh %1").arg(info.COMMAND_ID) : nextCaption);
        f->IsCenterForm = info.COMMANDTYPE_ID == 5000;
        if (beforeShow)
            beforeShow(f, true);
        form = f;
        return true;
    });
    main = std::make_unique<TfrmMain>();
    main->SetConnection(cnn.get());
}

void MainWindowFixture::TearDown()
{
    main.reset();
    SetCommandDispatcher(previousDispatcher);
    cnn.reset();
    SessionInfo.fill(QVariant());
    UserDetails = TQorUserDetails();
}

void MainWindowFixture::signInAdministrator()
{
    ASSERT_EQ(GetLoginUser(*cnn, QStringLiteral("admin"), QString(), UserDetails), lrSignedIn);
    SessionInfo[lrUserName] = UserDetails.UserName;
    SessionInfo[lrUserID] = UserDetails.UserID;
    SessionInfo[lrGroupName] = UserDetails.GroupName;
    SessionInfo[lrDatabase] = DatabaseName();
    SessionInfo[lrServer] = qortest::Server().host;
    SessionInfo[lrCompanyName] = QStringLiteral("Công ty của bạn");
    SessionInfo[lrPeriodName] = QStringLiteral("Năm 2025");
}

void MainWindowFixture::signInGroups(const std::vector<int> &AGroupIDs)
{
    UserDetails = TQorUserDetails();
    UserDetails.UserName = QStringLiteral("thu-nghiem");
    UserDetails.UserID = 9999;
    UserDetails.GroupIDs = AGroupIDs;
}

} // namespace shelltest
