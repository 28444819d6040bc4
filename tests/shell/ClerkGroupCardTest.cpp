// The group card in the hands of a clerk who may make groups but is no administrator: a right he
// lacks forced on through the rights grid is refused, the approval as much as any other, and a
// group he copies never takes the administrators' flag. Each checked in the database.
#include "ShellCardFixture.h"

#include "controls/QorCheckBox.h"
#include "controls/QorCheckListEdit.h"
#include "controls/QorEdit.h"
#include "controls/QorSQLLookup.h"
#include "shell/QorAccessLists.h"
#include "shell/QorGroupDetails.h"

#include <QTreeWidget>

using namespace shelltest;

namespace clerkgroupcard {

constexpr int kGroupCommand = 109;
constexpr int kStore = 6;
constexpr int kClerks = 9791;  // the clerk's group, switched on
constexpr int kFormer = 9792;  // his old administrators' group, switched off
constexpr int kClerk = 9793;

class ClerkGroupCardTest : public ShellCardFixture
{
protected:
    void SetUp() override
    {
        ShellCardFixture::SetUp();
        command = Scalar(QStringLiteral("SELECT MIN(c.ID) FROM tblcommands c INNER JOIN tblcommandcat cc ON c.COMMANDCAT_ID = "
                                        "cc.ID WHERE cc.INACTIVE <> 1 AND c.INACTIVE <> 1"))
                      .toInt();
        // The clerk's group works in company 1 and store 6, may make groups, and holds MENU and
        // VIEW of one more command.
        Exec(QStringLiteral("INSERT INTO tblgroup (ID, NAME, ISADMIN, INACTIVE, TRANSVIEWTYPE, TIMETOLOCKTRANS) VALUES"
                            " (%1, 'Thủ kho', 0, 0, 4, -1), (%2, 'Quản trị cũ', 1, 1, 2, 30);"
                            "INSERT INTO tblgroupfunction (GROUP_ID, COMMAND_ID, MENU, VIEW, PRINT, `INSERT`, EDIT, `DELETE`, APPROVAL)"
                            " VALUES (%1, %3, 1, 1, 0, 0, 0, 0, 0), (%1, %4, 1, 1, 0, 1, 1, 0, 0);"
                            "INSERT INTO tblcardcard (TABLENAME, CARD_ID, COMPANY_ID) VALUES ('tblgroup', %1, 1);"
                            "INSERT INTO tblcardcard (TABLENAME, CARD_ID, GROUP_ID) VALUES ('tblstock', %5, %1);"
                            "INSERT INTO tbluser (ID, NAME, PASSWORD, INACTIVE) VALUES (%6, 'thu-kho-9793', '', 0);"
                            "INSERT INTO tblusergroup (USER_ID, GROUP_ID) VALUES (%6, %1)")
                 .arg(kClerks)
                 .arg(kFormer)
                 .arg(command)
                 .arg(kGroupCommand)
                 .arg(kStore)
                 .arg(kClerk));
        UserDetails = TQorUserDetails();
        UserDetails.UserName = QStringLiteral("thu-kho-9793");
        UserDetails.UserID = kClerk;
        UserDetails.IsAdmin = false;
        UserDetails.GroupID = kClerks;
        UserDetails.GroupIDs = {kClerks};
        UserDetails.StockIDs = {kStore};
        UserStockIDList = QString::number(kStore);
        UserCompanyIDList = QStringLiteral("1");
        UserGroupIDList = QString::number(kClerks);
        before = tables();
    }
    void TearDown() override
    {
        card.reset();
        Exec(QStringLiteral("DELETE FROM tblusergroup WHERE USER_ID = %1; DELETE FROM tbluser WHERE ID = %1;"
                            " DELETE FROM tblgroupfunction WHERE GROUP_ID >= %2;"
                            " DELETE FROM tblcardcard WHERE (TABLENAME = 'tblgroup' AND CARD_ID >= %2) OR GROUP_ID >= %2;"
                            " DELETE FROM tbltranstypecolumns WHERE GROUP_ID >= %2; DELETE FROM tblgroup WHERE ID >= %2")
                 .arg(kClerk)
                 .arg(kClerks));
        UserStockIDList.clear();
        UserCompanyIDList.clear();
        UserGroupIDList.clear();
        ShellCardFixture::TearDown();
    }

    TfrmGroup &openGroup(qint64 AID = 0)
    {
        TfrmGroup &g = open<TfrmGroup>(kGroupCommand, QStringLiteral("tblgroup"), AID > 0, AID);
        g.chlStock->SQLLookup()->SetListIDs(QString::number(kStore));
        if (g.FComapnyRights->ListedIDs().isEmpty())
            g.FComapnyRights->AddCard(1, QStringLiteral("Công ty 1"));
        return g;
    }
    static qint64 groupID(const QString &AName)
    {
        return Scalar(QStringLiteral("SELECT IFNULL(MAX(ID), 0) FROM tblgroup WHERE NAME = '%1'").arg(AName)).toLongLong();
    }
    // The groups and their rights, as one text.
    static QString tables()
    {
        return Scalar(QStringLiteral("SELECT CONCAT_WS('#', (SELECT GROUP_CONCAT(CONCAT_WS(':', ID, NAME, ISADMIN, INACTIVE) ORDER BY "
                                     "ID) FROM tblgroup), (SELECT GROUP_CONCAT(CONCAT(GROUP_ID, ':', COMMAND_ID, ':', MENU, VIEW, PRINT,"
                                     " `INSERT`, EDIT, `DELETE`, APPROVAL) ORDER BY GROUP_ID, COMMAND_ID) FROM tblgroupfunction))"))
            .toString();
    }
    QString lastText() const { return sink.shown().isEmpty() ? QString() : sink.last().text; }

    int command = 0;
    QString before;
};

// A new group of his own: the locks taken off the command's row, as a forged grid would, VIEW
// ticked and beside it one right he lacks. The approval is refused at the save as the delete
// right is, each named, and no group is written.
TEST_F(ClerkGroupCardTest, ARightForcedBeyondHisOwnIsRefusedTheApprovalToo)
{
    const QString name = Scalar(QStringLiteral("SELECT IFNULL(DESCRIPTION, NAME) FROM tblcommands WHERE ID = %1").arg(command))
                             .toString();
    for (const auto &[kind, caption] : {std::pair{int(rkApproval), "PHÊ DUYỆT"}, std::pair{int(rkDelete), "XÓA"}}) {
        SCOPED_TRACE(caption);
        sink.clear();
        TfrmGroup &group = openGroup();
        group.edtNAME->setText(QStringLiteral("Nhóm ép quyền"));
        QTreeWidgetItem *row = group.CommandItem(command);
        ASSERT_NE(row, nullptr);
        row->setData(TfrmGroup::colNode, Qt::UserRole + 1, 0);
        row->setCheckState(TfrmGroup::colFirstRight + rkView, Qt::Checked);
        row->setCheckState(TfrmGroup::colFirstRight + kind, Qt::Checked);
        group.DoDirty(nullptr, true);
        save();
        EXPECT_EQ(lastText(), QStringLiteral("Bạn không được giao cho nhóm quyền \"%1\" ở lệnh \"%2\" (%3) mà bạn không có. "
                                             "Hãy bỏ chọn quyền này rồi lưu lại.")
                                  .arg(QString::fromUtf8(caption), name)
                                  .arg(command));
        EXPECT_EQ(tables(), before) << "nothing written";
    }
}

// His own group is the old administrators' group, switched off (so he is no administrator; his
// rights come from his other group). He copies that other group: the copy takes his own group's
// options, as any new group of his does (all records shown, locked after 30 minutes), but never
// its administrators' flag, and the rights of the group copied.
TEST_F(ClerkGroupCardTest, AGroupHeCopiesNeverTakesTheAdministratorsFlag)
{
    Exec(QStringLiteral("INSERT INTO tblusergroup (USER_ID, GROUP_ID) VALUES (%1, %2)").arg(kClerk).arg(kFormer));
    UserDetails.GroupID = kFormer;
    UserDetails.GroupIDs = {kFormer, kClerks};
    UserGroupIDList = QStringLiteral("%1,%2").arg(kFormer).arg(kClerks);

    TfrmGroup &group = openGroup(kClerks);
    bool isDefault = true;
    group.DoTranCardDetailsCopy(nullptr, isDefault);
    EXPECT_FALSE(group.chkIsAdmin->isChecked());
    save();
    EXPECT_EQ(lastText(), QString());
    const qint64 copy = groupID(QStringLiteral("Thủ kho - Copy"));
    ASSERT_GT(copy, kFormer);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(ISADMIN, TRANSVIEWTYPE, '/', TIMETOLOCKTRANS) FROM tblgroup WHERE ID = %1")
                         .arg(copy))
                  .toString(),
              QStringLiteral("02/30"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(COMMAND_ID, ':', MENU, VIEW, PRINT, `INSERT`, EDIT, `DELETE`, "
                                    "APPROVAL) ORDER BY COMMAND_ID) FROM tblgroupfunction WHERE GROUP_ID = %1")
                         .arg(copy))
                  .toString(),
              QStringLiteral("%1:1100000,%2:1101100").arg(command).arg(kGroupCommand));
}

} // namespace clerkgroupcard
