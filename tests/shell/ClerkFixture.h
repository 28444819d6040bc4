#pragma once
// A clerk given the user and group lists, as an owner's new group gets them when it starts as a
// copy of the administrators' group, signed in with his own name and password: `lan` of the group
// "Thu ngân kho 1" (store 6, company 1). Beside him the groups "Kế toán trưởng", which holds the
// system settings he lacks, and "Thu ngân kho 2", which holds exactly his command rights but
// store 9731 ("Kho Thủ Đức") instead of his, with its user `binh`; and a company "Chi nhánh Huế"
// that no group of his is given.
#include "ShellCardFixture.h"

#include "controls/QorEdit.h"
#include "controls/QorEditBtn.h"
#include "controls/QorSQLLookup.h"
#include "db/QorSignIn.h"
#include "framework/QorTransCard.h"
#include "shell/QorGroupDetails.h"
#include "shell/QorStartup.h"
#include "shell/QorUser.h"

namespace shelltest {

constexpr int kAdminGroup = 28;    // "Quản trị hệ thống"
constexpr int kStoreGroup = 12;    // every right but administration
constexpr int kCashiers = 9701;    // the clerk's group
constexpr int kChiefs = 9702;      // a group holding the system settings (155), which the clerk lacks
constexpr int kClerk = 9711;
constexpr int kCashiers2 = 9703;   // his colleagues' group: his command rights, another store
constexpr int kBinh = 9712;        // a user of the colleagues' group
constexpr int kOtherStore = 9731;  // "Kho Thủ Đức", the colleagues' store
constexpr int kHue = 9751;         // "Chi nhánh Huế", a company none of his groups is given
constexpr int kSettings = 155;
constexpr int kUserCommand = 110, kGroupCommand = 109;
const QString kPassword = QStringLiteral("thu-ngân-1");

class ClerkFixture : public ShellCardFixture
{
public:
    static void SetUpTestSuite()
    {
        ShellCardFixture::SetUpTestSuite();
        RegisterProgramForms(); // the group list the user card picks from
    }

protected:
    void SetUp() override
    {
        ShellCardFixture::SetUp();
        // The clerk's group holds what the store group holds and, as the owner left it, the user
        // and group lists and the change of other groups' records; the chiefs' group holds the
        // settings besides. The administrator made the groups and himself.
        Exec(QStringLiteral(
                 "INSERT IGNORE INTO tblemployee (ID, NAME, LASTNAME, CODE, USER_ID) VALUES (501, 'An', 'Nguyễn Văn', 'NV501', 1);"
                 "INSERT INTO tblgroup (ID, NAME, ISADMIN, INACTIVE, TRANSVIEWTYPE, TIMETOLOCKTRANS) VALUES"
                 " (%1, 'Thu ngân kho 1', 0, 0, 4, -1), (%2, 'Kế toán trưởng', 0, 0, 4, -1);"
                 "UPDATE tblgroup SET ALLOWCHANGETRANSOTHERCGROUP = 1 WHERE ID = %1;"
                 "UPDATE tblgroup SET USER_ID = 1 WHERE ID IN (%2, 28); UPDATE tbluser SET USER_ID = 1, EMPLOYEE_ID = 501 WHERE ID = 1;"
                 "INSERT INTO tblgroupfunction (GROUP_ID, COMMAND_ID, MENU, VIEW, PRINT, `INSERT`, EDIT, `DELETE`, APPROVAL)"
                 " SELECT %1, COMMAND_ID, MENU, VIEW, PRINT, `INSERT`, EDIT, `DELETE`, APPROVAL FROM tblgroupfunction"
                 " WHERE GROUP_ID = %3 AND COMMAND_ID NOT IN (%4, %5, %6);"
                 "INSERT INTO tblgroupfunction (GROUP_ID, COMMAND_ID, MENU, VIEW, PRINT, `INSERT`, EDIT, `DELETE`, APPROVAL) VALUES"
                 " (%1, %4, 1, 1, 1, 1, 1, 0, 0), (%1, %5, 1, 1, 1, 1, 1, 0, 0),"
                 " (%2, %4, 1, 1, 0, 0, 0, 0, 0), (%2, %6, 1, 1, 0, 0, 1, 0, 0);"
                 "INSERT INTO tblcardcard (TABLENAME, CARD_ID, COMPANY_ID) VALUES ('tblgroup', %1, 1), ('tblgroup', %2, 1);"
                 "INSERT INTO tblcardcard (TABLENAME, CARD_ID, GROUP_ID) VALUES ('tblstock', 6, %1), ('tblstock', 6, %2);"
                 "INSERT INTO tbluser (ID, NAME, PASSWORD, EMPLOYEE_ID, INACTIVE) VALUES (%7, 'lan', '%8', 501, 0);"
                 "INSERT INTO tblusergroup (USER_ID, GROUP_ID) VALUES (%7, %1)")
                 .arg(kCashiers)
                 .arg(kChiefs)
                 .arg(kStoreGroup)
                 .arg(kUserCommand)
                 .arg(kGroupCommand)
                 .arg(kSettings)
                 .arg(kClerk)
                 .arg(kPassword));
        Exec(QStringLiteral(
                 "INSERT INTO tblstock (ID, NAME, CODE, INACTIVE) VALUES (%1, 'Kho Thủ Đức', 'KHO9731', 0);"
                 "INSERT INTO tblcompany (ID, NAME, CODE, INACTIVE) VALUES (%2, 'Chi nhánh Huế', 'CNHUE', 0);"
                 "INSERT INTO tblgroup (ID, NAME, ISADMIN, INACTIVE, TRANSVIEWTYPE, TIMETOLOCKTRANS, USER_ID) VALUES"
                 " (%3, 'Thu ngân kho 2', 0, 0, 4, -1, 1);"
                 "INSERT INTO tblgroupfunction (GROUP_ID, COMMAND_ID, MENU, VIEW, PRINT, `INSERT`, EDIT, `DELETE`, APPROVAL)"
                 " SELECT %3, COMMAND_ID, MENU, VIEW, PRINT, `INSERT`, EDIT, `DELETE`, APPROVAL FROM tblgroupfunction"
                 " WHERE GROUP_ID = %4;"
                 "INSERT INTO tblcardcard (TABLENAME, CARD_ID, COMPANY_ID) VALUES ('tblgroup', %3, 1);"
                 "INSERT INTO tblcardcard (TABLENAME, CARD_ID, GROUP_ID) VALUES ('tblstock', %1, %3);"
                 "INSERT INTO tbluser (ID, NAME, PASSWORD, EMPLOYEE_ID, INACTIVE, USER_ID) VALUES (%5, 'binh', 'x', 501, 0, 1);"
                 "INSERT INTO tblusergroup (USER_ID, GROUP_ID) VALUES (%5, %3)")
                 .arg(kOtherStore)
                 .arg(kHue)
                 .arg(kCashiers2)
                 .arg(kCashiers)
                 .arg(kBinh));
        ASSERT_EQ(GetLoginUser(*cnn, QStringLiteral("lan"), kPassword, UserDetails), lrSignedIn);
        ASSERT_FALSE(UserDetails.IsAdmin);
        ASSERT_EQ(UserDetails.GroupIDs, TNativeIntArray{kCashiers});
        before = tables();
    }
    void TearDown() override
    {
        card.reset();
        Exec(QStringLiteral("DELETE FROM tblusergroup WHERE USER_ID >= %1 OR GROUP_ID IN (%2, %3);"
                            " DELETE FROM tbluser WHERE ID >= %1;"
                            " DELETE FROM tblgroupfunction WHERE GROUP_ID >= %2;"
                            " DELETE FROM tblcardcard WHERE (TABLENAME = 'tblgroup' AND CARD_ID >= %2) OR GROUP_ID >= %2;"
                            " DELETE FROM tbltranstypecolumns WHERE GROUP_ID >= %2;"
                            " DELETE FROM tblgroup WHERE ID >= %2;"
                            " DELETE FROM tbljournaldetails WHERE INVOICEHEADER_ID >= 9741 AND INVOICEHEADER_ID <= 9749;"
                            " DELETE FROM tblinvoiceheader WHERE ID >= 9741 AND ID <= 9749;"
                            " DELETE FROM tblcustomer WHERE ID = 9721; DELETE FROM tblstock WHERE ID = 9731;"
                            " DELETE FROM tblcompany WHERE ID = 9751")
                 .arg(kClerk)
                 .arg(kCashiers)
                 .arg(kChiefs));
        ShellCardFixture::TearDown();
    }

    // Every row of the users, their groups, the groups and their rights and links, as one text.
    static QString tables()
    {
        return Scalar(QStringLiteral(
                          "SELECT CONCAT_WS('#',"
                          " (SELECT GROUP_CONCAT(CONCAT_WS(':', ID, NAME, PASSWORD, INACTIVE, NOTE) ORDER BY ID) FROM tbluser),"
                          " (SELECT GROUP_CONCAT(CONCAT(USER_ID, ':', GROUP_ID) ORDER BY USER_ID, GROUP_ID) FROM tblusergroup),"
                          " (SELECT GROUP_CONCAT(CONCAT_WS(':', ID, NAME, ISADMIN, INACTIVE) ORDER BY ID) FROM tblgroup),"
                          " (SELECT COUNT(*) FROM tblgroupfunction), (SELECT SUM(GROUP_ID * COMMAND_ID * (MENU + 2 * VIEW + 4 * PRINT"
                          " + 8 * `INSERT` + 16 * EDIT + 32 * `DELETE` + 64 * APPROVAL)) FROM tblgroupfunction),"
                          " (SELECT COUNT(*) FROM tblcardcard), (SELECT COUNT(*) FROM tbltranstypecolumns))"))
            .toString();
    }
    QString lastText() const { return sink.shown().isEmpty() ? QString() : sink.last().text; }

    TfrmUser &openUser(qint64 AID = 0) { return open<TfrmUser>(kUserCommand, QStringLiteral("tbluser"), AID > 0, AID); }
    TfrmGroup &openGroup(qint64 AID) { return open<TfrmGroup>(kGroupCommand, QStringLiteral("tblgroup"), AID > 0, AID); }
    // The card copied as its command bar's copy does.
    static void copy(TfrmCustomCard &ACard)
    {
        bool isDefault = true;
        ACard.DoTranCardDetailsCopy(nullptr, isDefault);
    }
    static void fillNewUser(TfrmUser &AUser, const QString &AName)
    {
        AUser.edtNAME->setText(AName);
        AUser.ebtEMPLOYEE_ID->SQLLookup()->SetID(501);
        AUser.edtPASSWORD->setText(QStringLiteral("Mật-khẩu-mới-9712"));
        AUser.edtReenterPass->setText(QStringLiteral("Mật-khẩu-mới-9712"));
        AUser.DoDirty(nullptr, true);
    }

    QString before;
};

} // namespace shelltest
