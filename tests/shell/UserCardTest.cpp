// Users over the template database: the list with each user once and his groups joined, a user
// saved with his groups and his password as a hash (never shown again), the refusals (a
// repetition that differs, no group, oneself, the last active administrator), a password with a
// quote and Vietnamese letters set through the change of password signing in, a clear password
// of an old database signing in once and hashed, and a screenshot of the card.
#include "ShellCardFixture.h"

#include "controls/QorCheckBox.h"
#include "controls/QorEdit.h"
#include "controls/QorMemo.h"
#include "controls/QorEditBtn.h"
#include "controls/QorItemsGrid.h"
#include "controls/QorSQLLookup.h"
#include "db/QorPasswords.h"
#include "db/QorSignIn.h"
#include "framework/QorCardButtons.h"
#include "shell/QorAccessLists.h"
#include "shell/QorChangePass.h"
#include "shell/QorGroupRights.h"
#include "shell/QorSessionInfo.h"
#include "shell/QorUser.h"
#include "util/SqlGuards.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>

using namespace shelltest;

namespace {

// Command number of the user screens. The card, the list and the manager's row in tblgroupfunction
// must all use the same one, or the rights would be given for another command.
constexpr int kUserCommand = 110;

// Drives the user card, the user list and the password change as a user would, then reads the
// tables directly to see what was really written. Helpers that insert rows go around the card and
// its checks, so they can build states the card refuses, such as a user without a group. Messages
// shown on the way are collected in sink, and a test clears it before a step that must stay silent
// or whose own message matters.
class UserCardTest : public ShellCardFixture
{
protected:
    void SetUp() override
    {
        ShellCardFixture::SetUp();
        // SetUp runs for each test, so IGNORE lets the insert pass when employee 501 is already
        // there.
        Exec(QStringLiteral("INSERT IGNORE INTO tblemployee (ID, NAME, LASTNAME, CODE, USER_ID) VALUES (501, 'An', 'Nguyễn Văn', "
                            "'NV501', 1)"));
        UserDetails.RightDetails.TransViewType = tvtAll;
    }
    // Without an id the card opens for a new user; with an id above 0 it opens that user for
    // editing.
    TfrmUser &openUser(qint64 AID = 0)
    {
        return open<TfrmUser>(kUserCommand, QStringLiteral("tbluser"), AID > 0, AID);
    }
    // MAX over no rows is NULL, which IFNULL turns into 0, so 0 means there is no such user. The
    // name is escaped because a test uses one with a quote and a backslash.
    static qint64 userID(const QString &AName)
    {
        return Scalar(QStringLiteral("SELECT IFNULL(MAX(ID), 0) FROM tbluser WHERE NAME = '%1'").arg(SqlEscape(AName))).toLongLong();
    }
    // The name goes into the SQL as it is, so it must hold no quote or backslash.
    static qint64 newUser(const QString &AName, const QList<int> &AGroups, int AInactive = 0)
    {
        Exec(QStringLiteral("INSERT INTO tbluser (NAME, PASSWORD, EMPLOYEE_ID, INACTIVE) VALUES ('%1', '', 501, %2)")
                 .arg(AName)
                 .arg(AInactive));
        const qint64 id = userID(AName);
        for (int g : AGroups)
            Exec(QStringLiteral("INSERT INTO tblusergroup (USER_ID, GROUP_ID) VALUES (%1, %2)").arg(id).arg(g));
        return id;
    }
    // Groups made here are never administrators (ISADMIN is 0). If the name is used twice, MAX(ID)
    // gives the newer group.
    static int group(const QString &AName)
    {
        Exec(QStringLiteral("INSERT INTO tblgroup (NAME, ISADMIN, INACTIVE) VALUES ('%1', 0, 0)").arg(AName));
        return Scalar(QStringLiteral("SELECT MAX(ID) FROM tblgroup WHERE NAME = '%1'").arg(AName)).toInt();
    }
    // Gives the column exactly as stored, so a test can tell a hash from clear text.
    static QString stored(qint64 AID)
    {
        return Scalar(QStringLiteral("SELECT PASSWORD FROM tbluser WHERE ID = %1").arg(AID)).toString();
    }
    bool recordEnabled() const { return card->CardRecord()->RecordButton()->isEnabled(); }
    // The last message shown, empty when none was: a refusal that went missing fails the check
    // that expects it instead of stopping the program.
    QString lastText() const { return sink.shown().isEmpty() ? QString() : sink.last().text; }
};

TEST_F(UserCardTest, TheListShowsEachUserOnceWithHisGroupsJoined)
{
    const int a = group(QStringLiteral("A")), b = group(QStringLiteral("B")), c = group(QStringLiteral("C"));
    const qint64 three = newUser(QStringLiteral("ba-nhom"), {a, b, c});
    const qint64 none = newUser(QStringLiteral("khong-nhom"), {});
    TQorCardDetails details;
    details.Tag = kUserCommand;
    details.CommandInfo.COMMAND_ID = kUserCommand;
    details.RightDetails.VIEW = details.RightDetails.DELETE = details.RightDetails.EDIT = true;
    details.RightDetails.NotCheckRights = true;
    TfrmListUsers list;
    list.construct(nullptr, details, cnn.get());
    EXPECT_EQ(list.windowTitle(), QStringLiteral("DANH SÁCH NGƯỜI TRUY CẬP"));
    EXPECT_EQ(list.ColCaptions[5], QStringLiteral("NHÓM/QUYỀN"));
    EXPECT_EQ(list.ColWidths[5], 400);
    ASSERT_TRUE(list.FindRecord(int(three)));
    // Three groups must still give one row. FindRecord leaves the grid on the row it found, and
    // that is the row read here.
    EXPECT_EQ(list.grd->Cells(5, list.grd->Row()), QStringLiteral("A, B, C"));
    // The full name is built from the employee's LASTNAME followed by NAME.
    EXPECT_EQ(list.grd->Cells(4, list.grd->Row()), QStringLiteral("Nguyễn Văn An"));
    // A user without a group does not appear in the list at all, which matches the card's refusal
    // to save one.
    EXPECT_FALSE(list.FindRecord(int(none)));

    ASSERT_TRUE(list.FindRecord(1));
    bool isDefault = true;
    bool deleted = false;
    list.DoDeleteCommand(nullptr, isDefault, deleted);
    EXPECT_FALSE(deleted);
    // The message says that one may not delete oneself; user 1 is the one signed in here. The row
    // is then looked up to show that it is still there.
    EXPECT_EQ(sink.last().text, QStringLiteral("Bạn không được xóa chính mình."));
    EXPECT_EQ(userID(QStringLiteral("admin")), 1);
}

TEST_F(UserCardTest, ANewUserIsSavedWithHisGroupsAndHisPasswordOnlyAsAHash)
{
    const int a = group(QStringLiteral("Thu ngân")), b = group(QStringLiteral("Kho"));
    TfrmUser &user = openUser();
    // The name is lan'o\b: its quote and backslash must reach the table unchanged.
    user.edtNAME->setText(QStringLiteral("lan'o\\b"));
    user.ebtEMPLOYEE_ID->SQLLookup()->SetID(501);
    user.memNOTE->setPlainText(QStringLiteral("ghi chú"));
    user.edtPASSWORD->setText(QStringLiteral("mật'khẩu"));
    // Differs from the password only in the case of the last letter, so the two fields must be
    // compared exactly before saving is allowed.
    user.edtReenterPass->setText(QStringLiteral("mật'khẩU"));
    EXPECT_FALSE(recordEnabled());
    user.edtReenterPass->setText(QStringLiteral("mật'khẩu"));
    EXPECT_TRUE(recordEnabled());

    // Without a group nothing is kept.
    save();
    // The message asks for a group to be chosen. The passwords match by now, so the missing group
    // is the reason for the refusal.
    EXPECT_EQ(sink.last().text, QStringLiteral("Hãy chọn nhóm & quyền cho Người truy cập (user)."));
    EXPECT_EQ(userID(QStringLiteral("lan'o\\b")), 0);

    // The refusal above must be cleared, as the next save is expected to show no message at all.
    sink.clear();
    user.SetGroups({{a, QStringLiteral("Thu ngân")}, {b, QStringLiteral("Kho")}});
    user.DoDirty(nullptr, true);
    save();
    EXPECT_TRUE(sink.shown().isEmpty()) << sink.last().text.toStdString();
    const qint64 id = userID(QStringLiteral("lan'o\\b"));
    ASSERT_GT(id, 0);
    EXPECT_TRUE(IsPasswordHash(stored(id)));
    // The form of a hash alone proves little, so the stored value is also checked against the
    // password that was typed.
    EXPECT_TRUE(VerifyPassword(QStringLiteral("mật'khẩu"), stored(id)));
    // The last field is the user who saved the record, 1. CONCAT gives NULL as soon as one part is
    // NULL, so this also shows that all four columns were filled.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(EMPLOYEE_ID, '|', NOTE, '|', INACTIVE, '|', USER_ID) FROM tbluser WHERE ID = %1")
                         .arg(id))
                  .toString(),
              QStringLiteral("501|ghi chú|0|1"));
    // Group a was created before b and has the smaller id, so sorting by id gives "a,b".
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(GROUP_ID ORDER BY GROUP_ID) FROM tblusergroup WHERE USER_ID = %1").arg(id))
                  .toString(),
              QStringLiteral("%1,%2").arg(a).arg(b));

    // Opened again: the stored password is not read back; saved without typing one, it stays.
    const QString hash = stored(id);
    TfrmUser &again = openUser(id);
    EXPECT_TRUE(again.edtPASSWORD->text().isEmpty());
    EXPECT_EQ(again.Groups().size(), 2);
    again.memNOTE->setPlainText(QStringLiteral("đổi ghi chú"));
    save();
    EXPECT_TRUE(sink.shown().isEmpty()) << sink.last().text.toStdString();
    // The stored text itself must be the same, not just a password that still verifies: an empty
    // field may neither clear the hash nor write a new one.
    EXPECT_EQ(stored(id), hash);
}

TEST_F(UserCardTest, OneselfAndTheLastActiveAdministratorAreKept)
{
    // Gives the administrator an employee, which the lookup on the card must then show.
    Exec(QStringLiteral("UPDATE tbluser SET EMPLOYEE_ID = 501 WHERE ID = 1"));
    TfrmUser &self = openUser(1);
    EXPECT_EQ(self.ebtEMPLOYEE_ID->SQLLookup()->ID(), 501);
    self.memNOTE->setPlainText(QStringLiteral("x"));
    save();
    // The message says that the signed-in user cannot be edited and that another user with equal
    // administrator rights has to do it.
    EXPECT_EQ(lastText(), QStringLiteral("Bạn không được sửa user đang đăng nhập. Muốn sửa, xóa bạn phải đăng nhập với user "
                                         "khác có quyền quản trị tương đương."));
    self.CardButtons()->ClickButton(cbtDelete);
    EXPECT_EQ(lastText(), QStringLiteral("Bạn không được xóa chính mình. Muốn sửa, xóa bạn phải đăng nhập với user khác có "
                                         "quyền quản trị tương đương."));

    // A manager with the rights on users, not an administrator himself.
    const int managers = group(QStringLiteral("Quản lý người dùng"));
    // He may change users made by others, at any age.
    Exec(QStringLiteral("UPDATE tblgroup SET ALLOWCHANGETRANSOTHERCGROUP = 1, TIMETOLOCKTRANS = -1 WHERE ID = %1").arg(managers));
    // Makes user 1 the creator of the administrator's record, so for the manager it is a record
    // made by someone else, which his group has just been allowed to change.
    Exec(QStringLiteral("UPDATE tbluser SET USER_ID = 1 WHERE ID = 1"));
    // Gives the group every right on the user command, so that the refusals below come from the
    // rules on administrators and not from a missing right.
    Exec(QStringLiteral("INSERT INTO tblgroupfunction (GROUP_ID, COMMAND_ID, MENU, VIEW, `INSERT`, EDIT, `DELETE`) VALUES"
                        " (%1, %2, 1, 1, 1, 1, 1)")
             .arg(managers)
             .arg(kUserCommand));
    const qint64 manager = newUser(QStringLiteral("quan-ly"), {managers});
    // The manager does not sign in; the session details are changed in place. The id, the
    // administrator flag and the groups must change together, or he would keep part of the
    // administrator's rights.
    UserDetails.UserID = int(manager);
    UserDetails.IsAdmin = false;
    UserDetails.GroupIDs = {managers};
    sink.clear();
    TfrmUser &admin = openUser(1);
    admin.chbINACTIVE->setChecked(true);
    save();
    // No one but an administrator changes an administrator.
    EXPECT_EQ(lastText(), QStringLiteral("Bạn không được sửa người truy cập này: người này thuộc nhóm \"Quản trị hệ thống\" có "
                                         "quyền Admin."));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT INACTIVE FROM tbluser WHERE ID = 1")).toInt(), 0);
    admin.CardButtons()->ClickButton(cbtDelete);
    // Deleting is refused by a different rule from editing: this text is the one for the last
    // administrator, while the edit above was stopped because the user belongs to an
    // administrators' group.
    EXPECT_EQ(lastText(), LastAdministratorText());
    EXPECT_EQ(userID(QStringLiteral("admin")), 1);
}

TEST_F(UserCardTest, APasswordWithAQuoteAndVietnameseLettersSetByTheChangeSignsIn)
{
    // Holds both kinds of quote, spaces and letters with stacked marks, so a slip in escaping or
    // encoding on the way to the table would make the sign-in fail.
    const QString password = QStringLiteral("Mật'khẩu \"Đặng\" ửự");
    // The session points at user 1, the same account that signs in as admin below.
    SessionInfo[lrUserID] = 1;
    Exec(QStringLiteral("UPDATE tbluser SET PASSWORD = '' WHERE ID = 1"));
    TQorCardDetails details;
    details.Tag = 117;
    TfrmChangePass change;
    change.construct(nullptr, details, cnn.get());
    change.edtOldPass->clear();
    change.edtNewPass->setText(password);
    change.edtReenterNewPass->setText(password);
    bool isDefault = true;
    // The handler is called directly, as if the command had been chosen on the form.
    change.QorTransCard1Select(nullptr, isDefault);
    EXPECT_EQ(sink.last().text, QStringLiteral("Đã thay đổi mật khẩu thành công!"));

    TQorUserDetails signedIn;
    EXPECT_EQ(GetLoginUser(*cnn, QStringLiteral("admin"), password, signedIn), lrSignedIn);
    // Only one letter differs, ư in place of ử. A comparison that ignores accents would take the
    // two as equal, so this must be refused.
    EXPECT_EQ(GetLoginUser(*cnn, QStringLiteral("admin"), QStringLiteral("Mật'khẩu \"Đặng\" ưự"), signedIn), lrWrongPassword);
    // The new password is really in the database, so it is taken off the administrator again
    // before later tests.
    Exec(QStringLiteral("UPDATE tbluser SET PASSWORD = '' WHERE ID = 1"));
}

TEST_F(UserCardTest, AClearPasswordOfAnOldDatabaseSignsInOnceAndIsHashed)
{
    const qint64 id = newUser(QStringLiteral("cu"), {27});
    Exec(QStringLiteral("UPDATE tbluser SET PASSWORD = 'mật khẩu cũ' WHERE ID = %1").arg(id));
    TQorUserDetails signedIn;
    // The attempt is only the first part of the stored text, so a partial match must not be
    // enough.
    EXPECT_EQ(GetLoginUser(*cnn, QStringLiteral("cu"), QStringLiteral("mật khẩu"), signedIn), lrWrongPassword);
    // A failed attempt must leave the stored text alone; it is replaced only after the right
    // password has been given.
    EXPECT_EQ(stored(id), QStringLiteral("mật khẩu cũ"));
    EXPECT_EQ(GetLoginUser(*cnn, QStringLiteral("cu"), QStringLiteral("mật khẩu cũ"), signedIn), lrSignedIn);
    EXPECT_TRUE(IsPasswordHash(stored(id)));
    EXPECT_TRUE(VerifyPassword(QStringLiteral("mật khẩu cũ"), stored(id)));
    // The same password is now checked against the hash, so the user can go on signing in with it
    // as before.
    EXPECT_EQ(GetLoginUser(*cnn, QStringLiteral("cu"), QStringLiteral("mật khẩu cũ"), signedIn), lrSignedIn);
}

TEST_F(UserCardTest, Screenshot)
{
    const int a = group(QStringLiteral("Bán lẻ")), b = group(QStringLiteral("Kế toán tổng hợp"));
    const qint64 id = newUser(QStringLiteral("anh-chup"), {a, b});
    TfrmUser &user = openUser(id);
    user.show();
    // Lets pending layout and paint events run, so the picture shows the finished card.
    QApplication::processEvents();
    // The picture is written next to the test program. The test fails only if it cannot be saved;
    // its content is not compared with anything.
    EXPECT_TRUE(user.grab().save(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("screenshot-user-card.png"))));
}

} // namespace
