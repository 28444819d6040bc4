#include "SignInDatabase.h"

#include "db/QorDBInfo.h"
#include "db/QorDbMessages.h"
#include "db/QorUpgrade.h"
#include "shell/QorAppIdentity.h"
#include "support/TemplateDatabase.h"

namespace shelltest {

namespace {

using qortest::TemplateDatabase;

bool columnExists(const char *ATable, const char *AColumn)
{
    return TemplateDatabase::Scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = "
                                                   "DATABASE() AND TABLE_NAME = '%1' AND COLUMN_NAME = '%2'")
                                        .arg(QLatin1String(ATable), QLatin1String(AColumn)))
               .toInt()
           > 0;
}

} // namespace

void BringUpForSignIn()
{
    const TQorMessageHandler previous = SetDbMessageHandler([](const QString &, int, const QString &) { return 0; });
    {
        auto cnn = TemplateDatabase::OpenConnection();
        TQorDBInfo info;
        if (ReadDBInfo(*cnn, QorAppCode(), 0, info))
            UpgradeDatabase(*cnn, info, QorUpgradeSteps(), QorUpgradeSteps().back().Version);
    }
    SetDbMessageHandler(previous);

    // The menu right takes the view right, as its step does.
    if (!columnExists("tblgroupfunction", "MENU"))
        TemplateDatabase::Exec(QStringLiteral("ALTER TABLE tblgroupfunction ADD COLUMN `MENU` TINYINT(1) DEFAULT 1;"
                                              "UPDATE tblgroupfunction SET `MENU` = `VIEW`"));
    TemplateDatabase::Exec(QStringLiteral(
        "ALTER TABLE tblperiod ADD COLUMN IF NOT EXISTS `MONTHS` INT(11) DEFAULT 12,"
        " ADD COLUMN IF NOT EXISTS ISLOCKED TINYINT(1) DEFAULT 0;"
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
        "CREATE TABLE IF NOT EXISTS tbltranstypecatcompany (ID INT AUTO_INCREMENT PRIMARY KEY,"
        " NAME VARCHAR(50) DEFAULT NULL, TABLENAME VARCHAR(50) DEFAULT NULL, TRANSTYPECAT_ID INT DEFAULT NULL,"
        " COMPANY_ID INT DEFAULT NULL, CODE_FIRSTSTR VARCHAR(6) DEFAULT NULL, CODE_COUNTCHARS TINYINT(4) NOT NULL DEFAULT 8,"
        " CODE_FROM INT NOT NULL DEFAULT 1, CODE_AUTO TINYINT(1) NOT NULL DEFAULT 1,"
        " CODE_AUTO_NAME TINYINT(1) NOT NULL DEFAULT 0, RECORDANDPRINT TINYINT(1) DEFAULT 0, PRINTCOUNT INT DEFAULT 1,"
        " INACTIVE TINYINT(1) DEFAULT 0, NOTE TEXT DEFAULT NULL) ENGINE=InnoDB;"
        "CREATE TABLE IF NOT EXISTS tblsystem (ID INT AUTO_INCREMENT PRIMARY KEY, CODE VARCHAR(15) NOT NULL,"
        " NAME VARCHAR(125) NOT NULL, VALUE VARCHAR(255) DEFAULT NULL) ENGINE=InnoDB;"
        "UPDATE tblgroup SET ISADMIN = 1 WHERE ID = 28;"
        // The administrators' group has every command in its menus.
        "INSERT INTO tblgroupfunction (GROUP_ID, COMMAND_ID, `VIEW`, `MENU`)"
        " SELECT 28, c.ID, 1, 1 FROM tblcommands c"
        " WHERE c.ID NOT IN (SELECT COMMAND_ID FROM tblgroupfunction WHERE GROUP_ID = 28)"));
}

} // namespace shelltest
