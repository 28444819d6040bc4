/*
 * Checks how a user's rights on one command are worked out from the rows of his active groups, and
 * when an answer comes from the record passed in instead of the database. SetUp grants two
 * commands to three groups, and the tests ask GetCommandRights and compare the flags as a row of
 * seven digits. The signed-in user lives in the global UserDetails, which changes the result: an
 * administrator gets all rights, and a signed-in user's group options replace those of the user
 * asked about. Tests that depend on this sign someone in first.
 */
#include "UserTablesFixture.h"
#include "db/QorRights.h"
#include "db/QorSignIn.h"

#include <gtest/gtest.h>

using namespace qortest;

namespace {

constexpr int cmdVoucher = 50;
constexpr int cmdRetiredOnly = 60;
// SetUp grants this command to no group; the cache test adds a row for it halfway through.
constexpr int cmdNoRows = 70;

class QorRightsTest : public UserTablesFixture
{
protected:
    void SetUp() override
    {
        UserTablesFixture::SetUp();
        // Command 50: Accounting may view and print, Stock may insert and edit, the inactive
        // group may delete. Command 60 is granted only through the inactive group.
        Exec(QStringLiteral(
            "INSERT INTO tblgroupfunction (GROUP_ID, COMMAND_ID, MENU, VIEW, `INSERT`, EDIT, `DELETE`, PRINT, APPROVAL) VALUES"
            " (1, 50, 1, 1, 0, 0, 0, 1, 0), (2, 50, 1, 0, 1, 1, 0, 0, 0), (3, 50, 1, 1, 1, 1, 1, 1, 1),"
            " (3, 60, 1, 1, 1, 1, 1, 1, 1)"));
    }

    // Signs the user in and makes him the program's signed-in user.
    void becomeSignedIn(const QString &name, const QString &password)
    {
        // Signs in to a local record first, so a refused sign-in leaves UserDetails unchanged. A
        // failed ASSERT returns from this helper only, and the calling test goes on.
        TQorUserDetails u;
        ASSERT_EQ(GetLoginUser(cnn, name, password, u), lrSignedIn);
        UserDetails = u;
    }

    // One digit per flag in the column order of SetUp's INSERT, so a mismatch shows which right
    // differs. Group 1's row for command 50 reads 1100010.
    static QString rightsText(const TQorRightDetails &r)
    {
        return QStringLiteral("%1%2%3%4%5%6%7")
            .arg(r.MENU)
            .arg(r.VIEW)
            .arg(r.INSERT)
            .arg(r.EDIT)
            .arg(r.DELETE)
            .arg(r.PRINT)
            .arg(r.APPROVAL);
    }
};

} // namespace

TEST_F(QorRightsTest, HighestRightOverActiveGroups)
{
    struct Case
    {
        const char *what;
        int user;
        int command;
        bool found;
        const char *rights;   // MENU VIEW INSERT EDIT DELETE PRINT APPROVAL
    };
    // Rights are joined flag by flag: 1100010 from group 1 and 1011000 from group 2 give 1111010.
    // Group 3 would turn on all seven, so 1100010 for the second user shows that its row was left
    // out.
    const Case cases[] = {
        {"two groups add up", usrLan, cmdVoucher, true, "1111010"},
        {"inactive group's delete is not granted", usrMixed, cmdVoucher, true, "1100010"},
        {"granted only through an inactive group", usrMixed, cmdRetiredOnly, false, "0000000"},
        {"no row for the command", usrLan, cmdNoRows, false, "0000000"},
    };
    for (const Case &c : cases) {
        TQorRightDetails r;
        EXPECT_EQ(GetCommandRights(&cnn, c.user, c.command, r), c.found) << c.what;
        EXPECT_EQ(rightsText(r), QLatin1String(c.rights)) << c.what;
        EXPECT_EQ(r.HasQueryCmdRights, c.found) << c.what;
        // HasQuery tells that the database was asked, even when no right was found;
        // HasQueryCmdRights tells that rights were found.
        EXPECT_TRUE(r.HasQuery) << c.what;
        if (c.found)
            EXPECT_EQ(r.CommandInfo.COMMAND_ID, c.command) << c.what;
    }
}

TEST_F(QorRightsTest, GroupOptionsComeFromActiveGroups)
{
    TQorRightDetails lan;
    GetCommandRights(&cnn, usrLan, cmdVoucher, lan);
    EXPECT_TRUE(lan.ALLOWCHANGETRANSOTHERCGROUP);
    EXPECT_EQ(lan.TransViewType, tvtGroup);
    EXPECT_EQ(lan.TIMETOLOCKTRANS, 30);

    TQorRightDetails mixed;
    GetCommandRights(&cnn, usrMixed, cmdVoucher, mixed);
    EXPECT_FALSE(mixed.ALLOWCHANGETRANSOTHERCGROUP) << "the inactive group's options are not taken";
    EXPECT_EQ(mixed.TransViewType, tvtStock);
    EXPECT_EQ(mixed.TIMETOLOCKTRANS, 30);
}

TEST_F(QorRightsTest, AdministratorHasEveryRight)
{
    becomeSignedIn(QStringLiteral("Admin"), QStringLiteral("pw"));
    TQorRightDetails r;
    EXPECT_TRUE(GetCommandRights(&cnn, usrAdmin, cmdNoRows, r));
    EXPECT_EQ(rightsText(r), QStringLiteral("1111111"));
    EXPECT_EQ(r.CommandInfo.COMMAND_ID, cmdNoRows);

    // An administrator group that is switched off grants nothing: its member is no administrator.
    Exec(QStringLiteral("UPDATE tblgroup SET INACTIVE = 1 WHERE ID = 4;"
                        "INSERT INTO tblusergroup (USER_ID, GROUP_ID) VALUES (5, 5)"));
    // IsAdmin is settled at sign-in, so the changed group shows only after signing in again.
    becomeSignedIn(QStringLiteral("Admin"), QStringLiteral("pw"));
    EXPECT_FALSE(UserDetails.IsAdmin);
    // A fresh record, so the earlier administrator answer for the same command cannot be reused.
    TQorRightDetails after;
    EXPECT_FALSE(GetCommandRights(&cnn, usrAdmin, cmdNoRows, after));
    EXPECT_EQ(rightsText(after), QStringLiteral("0000000"));
}

TEST_F(QorRightsTest, CachedRecordIsAnsweredWithoutReading)
{
    TQorRightDetails r;
    ASSERT_TRUE(GetCommandRights(&cnn, usrLan, cmdVoucher, r));
    // MENU stays 1, so a new read would give 1000000 and can be told apart from the kept 1111010.
    Exec(QStringLiteral("UPDATE tblgroupfunction SET VIEW = 0, `INSERT` = 0, EDIT = 0, PRINT = 0"));

    EXPECT_TRUE(GetCommandRights(&cnn, usrLan, cmdVoucher, r));
    EXPECT_EQ(rightsText(r), QStringLiteral("1111010")) << "the record still holds what was read";
    EXPECT_TRUE(GetCommandRights(nullptr, usrLan, cmdVoucher, r)) << "the cache needs no connection";

    // Another command on the same record reads again.
    EXPECT_FALSE(GetCommandRights(&cnn, usrLan, cmdNoRows, r));
    // The question about command 70 displaced the kept answer, so this one reads the changed rows.
    // MENU alone is enough for the result to be true.
    EXPECT_TRUE(GetCommandRights(&cnn, usrLan, cmdVoucher, r));
    EXPECT_EQ(rightsText(r), QStringLiteral("1000000"));

    // A record without rights found is not a cache.
    TQorRightDetails none;
    EXPECT_FALSE(GetCommandRights(&cnn, usrLan, cmdNoRows, none));
    Exec(QStringLiteral("INSERT INTO tblgroupfunction (GROUP_ID, COMMAND_ID, VIEW) VALUES (1, 70, 1)"));
    EXPECT_TRUE(GetCommandRights(&cnn, usrLan, cmdNoRows, none));
    EXPECT_TRUE(none.VIEW);
}

TEST_F(QorRightsTest, WithoutConnectionTheRecordIsCleared)
{
    TQorRightDetails r;
    // Values are set beforehand so that the clearing can be seen.
    r.VIEW = true;
    r.TIMETOLOCKTRANS = 15;
    r.CommandInfo.COMMAND_ID = 99;
    EXPECT_FALSE(GetCommandRights(nullptr, usrLan, cmdVoucher, r));
    EXPECT_FALSE(r.VIEW);
    EXPECT_EQ(r.TIMETOLOCKTRANS, 0);
    EXPECT_EQ(r.CommandInfo.COMMAND_ID, 0);
    EXPECT_FALSE(r.HasQuery);
}

TEST_F(QorRightsTest, SignedInUsersOptionsAreTakenOver)
{
    becomeSignedIn(QStringLiteral("Lan"), LanPassword);
    TQorRightDetails r;
    // Asked with Lan signed in: the same user's own options have ALLOWCHANGETRANSOTHERCGROUP
    // false, as GroupOptionsComeFromActiveGroups shows.
    EXPECT_TRUE(GetCommandRights(&cnn, usrMixed, cmdVoucher, r));
    EXPECT_EQ(rightsText(r), QStringLiteral("1100010")) << "the rights are the given user's";
    EXPECT_TRUE(r.ALLOWCHANGETRANSOTHERCGROUP) << "the options are the signed-in user's";
    EXPECT_EQ(r.TIMETOLOCKTRANS, 30);

    // The signed-in user's own record may be passed as the record.
    EXPECT_TRUE(GetCommandRights(&cnn, usrLan, cmdVoucher, UserDetails.RightDetails));
    // Source and target of the options are one object here, so clearing it before they are copied
    // would lose tvtGroup.
    EXPECT_EQ(UserDetails.RightDetails.TransViewType, tvtGroup);
}

TEST_F(QorRightsTest, NextUserGetsOnlyHisOwnOptionsAndFlags)
{
    // The administrator signs in, then logs off; the global record still holds him.
    becomeSignedIn(QStringLiteral("Admin"), QStringLiteral("pw"));
    ASSERT_TRUE(UserDetails.IsAdmin);
    // Confirms that the global record differs from what the next user must get; otherwise the
    // checks below would prove nothing.
    ASSERT_EQ(UserDetails.RightDetails.TransViewType, tvtAll);

    TQorUserDetails mixed;
    ASSERT_EQ(GetLoginUser(cnn, QStringLiteral("Mixed"), QStringLiteral("pw"), mixed), lrSignedIn);
    EXPECT_EQ(mixed.RightDetails.TransViewType, tvtStock);
    EXPECT_EQ(mixed.RightDetails.TIMETOLOCKTRANS, 30);
    EXPECT_EQ(rightsText(mixed.RightDetails), QStringLiteral("0000000")) << "no administrator rights taken over";
}
