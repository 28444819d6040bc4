/*
 * Builds the tables once per suite, then empties and refills them before each test, so tests may
 * change rows freely. Seeding happens before the message handler is installed, and the handler and
 * the global user state are reset in TearDown, so neither reaches the next test. The constants
 * below name the seeded rows by ID, while the SQL writes the same numbers out, so the two must be
 * changed together.
 */
#pragma once
// The user, group, rights, link and settings tables with a small world of users in them, for the
// tests of sign-in, rights, card links, settings and record guards. The tables are made once per
// suite; every test starts from the same rows. Messages of the database layer are collected in
// `messages` instead of being shown.
#include "QorConnectionFixture.h"
#include "db/QorDbMessages.h"
#include "db/QorPasswords.h"
#include "db/QorTypes.h"
#include "support/SchemaStatements.h"

#include <QStringList>

namespace qortest {

// Passwords of the world. Hashes are made with few iterations so that the tests stay quick.
inline const QString LanPassword = QStringLiteral("Mk-Lan1");
// Stored in the user table as it stands, unlike the other passwords, which go in as hashes. It
// also holds a letter outside ASCII.
inline const QString LegacyPassword = QStringLiteral("Cũ123");

// IDs of the world.
enum : int {
    // These values repeat the IDs written as literals in seedWorld. Each prefix counts within its
    // own table, so equal numbers such as grpStock and usrOnlyRetired do not clash. companyNorth
    // is the company linked to group 1; no seeded row uses companyWorking.
    grpAccounting = 1, grpStock = 2, grpRetired = 3, grpAdmin = 4, grpOther = 5,
    usrLan = 1, usrOnlyRetired = 2, usrSwitchedOff = 3, usrLegacy = 4, usrAdmin = 5, usrMixed = 6,
    usrBinh = 7, usrChi = 8, usrDung = 9,
    empLan = 10, empBinh = 11, empChi = 12, empDung = 13,
    depSales = 7, depStore = 8,
    stkMain = 20, stkBranch = 21,
    companyNorth = 3, companyWorking = 9,
};

class UserTablesFixture : public QorConnectionFixture
{
public:
    static void SetUpTestSuite()
    {
        // The database must be there before the tables can be made in it.
        DatabaseFixture::SetUpTestSuite();
        // These tables declare no foreign keys, so they can be emptied and filled in any order and
        // tests may plant links to rows that do not exist. INSERT and DELETE are reserved words
        // and need back quotes as column names.
        Exec(QStringLiteral(
            "CREATE TABLE tblgroup (ID INT AUTO_INCREMENT PRIMARY KEY, NAME VARCHAR(125), ISADMIN TINYINT(1) DEFAULT 0,"
            " INACTIVE TINYINT(1) NOT NULL DEFAULT 0, ALLOWCHANGETRANSOTHERCGROUP TINYINT(1) DEFAULT 0,"
            " TRANSVIEWTYPE INT DEFAULT 4, TIMETOLOCKTRANS INT DEFAULT -1) ENGINE=InnoDB;"
            "CREATE TABLE tbluser (ID INT AUTO_INCREMENT PRIMARY KEY, NAME VARCHAR(50), PASSWORD VARCHAR(255),"
            " INACTIVE TINYINT(1) NOT NULL DEFAULT 0, EMPLOYEE_ID INT NULL, NOTE TEXT, USER_ID INT NULL,"
            " COMPANY_ID INT NULL, PERIOD_ID INT NULL) ENGINE=InnoDB;"
            "CREATE TABLE tblusergroup (ID INT AUTO_INCREMENT PRIMARY KEY, USER_ID INT, GROUP_ID INT) ENGINE=InnoDB;"
            "CREATE TABLE tblgroupfunction (ID INT AUTO_INCREMENT PRIMARY KEY, GROUP_ID INT, COMMAND_ID INT,"
            " MENU TINYINT(1) DEFAULT 0, VIEW TINYINT(1) DEFAULT 0, `INSERT` TINYINT(1) DEFAULT 0,"
            " EDIT TINYINT(1) DEFAULT 0, `DELETE` TINYINT(1) DEFAULT 0, PRINT TINYINT(1) DEFAULT 0,"
            " APPROVAL TINYINT(1) DEFAULT 0) ENGINE=InnoDB;"
            "CREATE TABLE tblemployee (ID INT AUTO_INCREMENT PRIMARY KEY, LASTNAME VARCHAR(125), NAME VARCHAR(125),"
            " DEPARTMENT_ID INT NULL, ISLEADER TINYINT(1) DEFAULT 0, JOB_ID INT NULL, LOCATION_ID INT NULL,"
            " INACTIVE TINYINT(1) DEFAULT 0) ENGINE=InnoDB;"
            "CREATE TABLE tbldepartment (ID INT AUTO_INCREMENT PRIMARY KEY, NAME VARCHAR(125)) ENGINE=InnoDB;"
            "CREATE TABLE tblstock (ID INT AUTO_INCREMENT PRIMARY KEY, CODE VARCHAR(25), NAME VARCHAR(125),"
            " EMPLOYEE_ID INT NULL, INACTIVE TINYINT(1) DEFAULT 0) ENGINE=InnoDB;"
            "CREATE TABLE tblcardcard (ID INT AUTO_INCREMENT PRIMARY KEY, TABLENAME VARCHAR(25) NOT NULL,"
            " CARD_ID INT NOT NULL, COMPANY_ID INT NULL, GROUP_ID INT NULL, USER_ID INT NULL, STOCK_ID INT NULL,"
            " JOB_ID INT NULL, DEPARTMENT_ID INT NULL, CUSTOMER_ID INT NULL) ENGINE=InnoDB;"
            "CREATE TABLE tblcarduser (ID INT AUTO_INCREMENT PRIMARY KEY, TABLENAME VARCHAR(25) NOT NULL,"
            " CARD_ID INT NOT NULL, USER_ID INT NOT NULL) ENGINE=InnoDB;"
            "CREATE TABLE tblcards (ID INT AUTO_INCREMENT PRIMARY KEY, CODE VARCHAR(125) NOT NULL,"
            " NAME VARCHAR(125) NOT NULL, CHECK_COMPANY TINYINT(1) DEFAULT 0) ENGINE=InnoDB;"
            "CREATE TABLE tblperiod (ID INT AUTO_INCREMENT PRIMARY KEY, NAME VARCHAR(125),"
            " ISLOCKED TINYINT(1) DEFAULT 0) ENGINE=InnoDB;"
            "CREATE TABLE tbltranstypecolumns (ID INT AUTO_INCREMENT PRIMARY KEY, TRANSTYPE_ID INT, COLUMN_ID INT,"
            " VIEW TINYINT(1) DEFAULT 1, READONLY TINYINT(1) DEFAULT 0, GROUP_ID INT NULL) ENGINE=InnoDB;"
            "CREATE TABLE tblcustomer (ID INT AUTO_INCREMENT PRIMARY KEY, CODE VARCHAR(25), NAME VARCHAR(125),"
            " INACTIVE TINYINT(1) DEFAULT 0) ENGINE=InnoDB;"
            "CREATE TABLE tblinvoiceheader (ID INT AUTO_INCREMENT PRIMARY KEY, CODE VARCHAR(25), USER_ID INT NULL,"
            " PERIOD_ID INT NULL, ISLOCKED TINYINT(1) DEFAULT 0, CREATEDTIME DATETIME NULL,"
            " ACCESSTIME DATETIME NULL) ENGINE=InnoDB"));
        // The settings table as company databases have it (one row per code); its account and
        // cost-method keys point at tables this world does not need.
        Exec(QStringLiteral("SET FOREIGN_KEY_CHECKS = 0;")
             + SchemaStatement(QStringLiteral("upgrade/1.1.2.2-settings.sql"), QStringLiteral("CREATE TABLE tblsystem"))
             + QStringLiteral(";SET FOREIGN_KEY_CHECKS = 1"));
    }

protected:
    // The order matters: the base class prepares its part first, then the rows are replaced, and
    // the handler comes last so that messages from the setup do not end up in a test's list.
    void SetUp() override
    {
        QorConnectionFixture::SetUp();
        // A table added in SetUpTestSuite must be listed here too, or its rows would carry over to
        // the next test. DELETE does not reset the AUTO_INCREMENT counters, so a row inserted
        // without an ID may get a different number from test to test.
        for (const char *table : {"tblgroup", "tbluser", "tblusergroup", "tblgroupfunction", "tblemployee",
                                  "tbldepartment", "tblstock", "tblcardcard", "tblcarduser", "tblsystem", "tblcards",
                                  "tblperiod", "tbltranstypecolumns", "tblcustomer", "tblinvoiceheader"})
            Exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        seedWorld();
        // Text and flags are appended together, so the same index in both lists belongs to one
        // message. A message with a title fails the running test, and each one is answered with 0.
        m_previousHandler = SetDbMessageHandler([this](const QString &text, int flags, const QString &title) {
            messages.append(text);
            messageFlags.append(flags);
            EXPECT_TRUE(title.isEmpty()) << "messages carry the application's title";
            return 0;
        });
    }

    void TearDown() override
    {
        // The installed handler points to this fixture object, which is destroyed after the test,
        // so it has to be replaced before then.
        SetDbMessageHandler(m_previousHandler);
        // The signed-in user and the ID lists are globals that outlive the fixture. Left filled,
        // they would give the next test the rights of this test's user.
        UserDetails = TQorUserDetails{};
        UserGroupIDList.clear();
        UserCompanyIDList.clear();
        UserStockIDList.clear();
        QorConnectionFixture::TearDown();
    }

    // Uses 1000 iterations, as seedWorld hashes eight passwords before each test.
    static QString quickHash(const QString &password) { return HashPassword(password, 1000); }

    // Users, groups, employees, stocks and links:
    //   Lan: Accounting and Stock; employee Nguyễn Lan, leader of Sales, keeps two stocks.
    //   OnlyRetired: only in the inactive group. SwitchedOff: user switched off, active group.
    //   Legacy: clear password. Admin: the administrator group. Mixed: Accounting and Retired.
    //   Binh (Sales, Accounting), Chi (leads Sales, Stock), Dung (Store, Other).
    void seedWorld()
    {
        // Lan's membership in group 2 is inserted before the one in group 1, so reading them in
        // row order gives 2, 1 and not the order of the group IDs. Stock 20 is linked to group 2
        // and stock 21 to group 5: Lan, in groups 1 and 2, is linked to stock 20 through a group
        // but not to 21, although employee 10 keeps both.
        Exec(QStringLiteral(
            "INSERT INTO tblgroup (ID, NAME, ISADMIN, INACTIVE, ALLOWCHANGETRANSOTHERCGROUP, TRANSVIEWTYPE, TIMETOLOCKTRANS)"
            " VALUES (1, 'Kế toán', 0, 0, 0, 2, 30), (2, 'Kho', 0, 0, 1, 3, 10), (3, 'Nghỉ', 0, 1, 1, 4, 500),"
            " (4, 'Quản trị', 1, 0, 0, 4, -1), (5, 'Khác', 0, 0, 0, 1, -1);"
            "INSERT INTO tbldepartment (ID, NAME) VALUES (7, 'Phòng bán hàng'), (8, 'Kho hàng');"
            "INSERT INTO tblemployee (ID, LASTNAME, NAME, DEPARTMENT_ID, ISLEADER, JOB_ID, LOCATION_ID) VALUES"
            " (10, 'Nguyễn', 'Lan', 7, 1, 5, 6), (11, 'Trần', 'Bình', 7, 0, NULL, NULL),"
            " (12, 'Lê', 'Chi', 7, 1, NULL, NULL), (13, 'Phạm', 'Dũng', 8, 0, NULL, NULL);"
            "INSERT INTO tblstock (ID, CODE, NAME, EMPLOYEE_ID) VALUES (21, 'K2', 'Kho nhánh', 10), (20, 'K1', 'Kho chính', 10);"
            "INSERT INTO tblusergroup (USER_ID, GROUP_ID) VALUES (1, 2), (1, 1), (2, 3), (3, 1), (4, 1), (5, 4),"
            " (6, 3), (6, 1), (7, 1), (8, 2), (9, 5);"
            "INSERT INTO tblcardcard (TABLENAME, CARD_ID, COMPANY_ID, GROUP_ID) VALUES"
            " ('tblgroup', 1, 3, NULL), ('tblgroup', 2, NULL, NULL), ('tblstock', 20, NULL, 2), ('tblstock', 21, NULL, 5)"));
        // Users are built apart from the other rows because their hashes are computed here and not
        // written in the SQL. An employee of 0 stands for none.
        const QStringList users{
            userRow(usrLan, QStringLiteral("Lan"), quickHash(LanPassword), 0, empLan),
            userRow(usrOnlyRetired, QStringLiteral("OnlyRetired"), quickHash(QStringLiteral("pw")), 0, 0),
            userRow(usrSwitchedOff, QStringLiteral("SwitchedOff"), quickHash(QStringLiteral("pw")), 1, 0),
            userRow(usrLegacy, QStringLiteral("Legacy"), LegacyPassword, 0, 0),
            userRow(usrAdmin, QStringLiteral("Admin"), quickHash(QStringLiteral("pw")), 0, 0),
            userRow(usrMixed, QStringLiteral("Mixed"), quickHash(QStringLiteral("pw")), 0, 0),
            userRow(usrBinh, QStringLiteral("Binh"), quickHash(QStringLiteral("pw")), 0, empBinh),
            userRow(usrChi, QStringLiteral("Chi"), quickHash(QStringLiteral("pw")), 0, empChi),
            userRow(usrDung, QStringLiteral("Dung"), quickHash(QStringLiteral("pw")), 0, empDung),
        };
        Exec(QStringLiteral("INSERT INTO tbluser (ID, NAME, PASSWORD, INACTIVE, EMPLOYEE_ID) VALUES ")
             + users.join(QLatin1Char(',')));
    }

    // Makes one VALUES tuple: user 4 with password Cũ123 and no employee becomes (4, 'Legacy',
    // 'Cũ123', 0, NULL). Name and password are placed between the quotes unchanged, so they must
    // contain no quote and no percent sign followed by a digit, which a later arg call would take
    // for a placeholder.
    static QString userRow(int id, const QString &name, const QString &password, int inactive, int employee)
    {
        return QStringLiteral("(%1, '%2', '%3', %4, %5)")
            .arg(id)
            .arg(name, password)
            .arg(inactive)
            .arg(employee ? QString::number(employee) : QStringLiteral("NULL"));
    }

    // Returns the column as stored, hash or clear text, so a test can tell whether a sign-in or a
    // password change rewrote it.
    QString storedPassword(int userID)
    {
        return Scalar(QStringLiteral("SELECT PASSWORD FROM tbluser WHERE ID = %1").arg(userID)).toString();
    }

    // Starts empty in each test, because the framework makes a new fixture object for every one.
    QStringList messages;
    QList<int> messageFlags;

private:
    // Held from SetUp to TearDown, which hands it back.
    TQorMessageHandler m_previousHandler;
};

} // namespace qortest
