/*
 * Checks signing in with a name and a password against the user tables. The tests go through the
 * signIn helpers to GetLoginUser, then look at the result code, the filled TQorUserDetails, the
 * shared ID lists such as UserGroupIDList, and what is stored in tbluser afterwards.
 * CurrentCompanyID has to be set before a sign-in whose company list is checked. Several tests
 * change rows or the table itself through Exec to set up their case.
 */
#include "UserTablesFixture.h"
#include "db/QorPasswords.h"
#include "db/QorSignIn.h"

#include <gtest/gtest.h>

using namespace qortest;

namespace {

class QorSignInTest : public UserTablesFixture
{
protected:
    int signIn(const QString &name, const QString &password, TQorUserDetails &user)
    {
        return GetLoginUser(cnn, name, password, user);
    }
    // For tests that need just the result code; the filled record is dropped.
    int signIn(const QString &name, const QString &password)
    {
        TQorUserDetails user;
        return signIn(name, password, user);
    }
};

// The name and password are as the user types them, and result is one of the lr codes.
struct SignInCase
{
    const char *what;
    QString name;
    QString password;
    int result;
};

} // namespace

// The name is matched without regard to case, the password exactly. A user whose groups are all
// inactive gets the same answer as an unknown name, while one active group is enough to sign in.
// The stored hash does not pass as a password.
TEST_F(QorSignInTest, ResultsAndTheirMessages)
{
    const QString pw = QStringLiteral("pw");
    const SignInCase cases[] = {
        {"name in another case", QStringLiteral("lAN"), LanPassword, lrSignedIn},
        {"unknown name", QStringLiteral("Nobody"), pw, lrUnknownUser},
        {"only group inactive", QStringLiteral("OnlyRetired"), pw, lrUnknownUser},
        {"password differs in case", QStringLiteral("Lan"), LanPassword.toLower(), lrWrongPassword},
        {"password empty", QStringLiteral("Lan"), QString(), lrWrongPassword},
        {"hash typed as password", QStringLiteral("Lan"), storedPassword(usrLan), lrWrongPassword},
        {"user switched off", QStringLiteral("SwitchedOff"), pw, lrLocked},
        {"one group inactive", QStringLiteral("Mixed"), pw, lrSignedIn},
    };
    for (const SignInCase &c : cases)
        EXPECT_EQ(signIn(c.name, c.password), c.result) << c.what;

    EXPECT_EQ(GetLoginResultMessage(lrSignedIn), QString());
    EXPECT_EQ(GetLoginResultMessage(lrUnknownUser), QStringLiteral("Tên đăng nhập sai. Bạn hãy kiểm tra lại."));
    EXPECT_EQ(GetLoginResultMessage(lrWrongPassword), QStringLiteral("Mật khẩu đăng nhập sai. Bạn hãy kiểm tra lại."));
    EXPECT_EQ(GetLoginResultMessage(lrLocked),
              QStringLiteral("Tên đăng nhập đang bị khóa. Bạn hãy liên hệ người quản trị hệ thống để giải quyết."));
    EXPECT_EQ(GetLoginResultMessage(lrLoginError), QStringLiteral("Lỗi đăng nhập hệ thống."));
}

TEST_F(QorSignInTest, TypedNameCannotChangeTheStatement)
{
    // Ordering by ID gives the same text for the same rows, so comparing it after the loop shows
    // whether a typed name changed any of them.
    const QString before = Scalar(QStringLiteral("SELECT GROUP_CONCAT(ID, NAME, PASSWORD ORDER BY ID) FROM tbluser")).toString();
    for (const QString &name : {QStringLiteral("Lan'"), QStringLiteral("Lan\\"), QStringLiteral("' OR '1'='1"),
                                QStringLiteral("x') OR 1=1 -- "), QStringLiteral("Lan\\' OR 1=1 #")}) {
        EXPECT_EQ(signIn(name, QStringLiteral("' OR '1'='1")), lrUnknownUser) << qPrintable(name);
        // Lan's real password is tried too: a name that lost its extra characters on the way to
        // the server would sign in as Lan here.
        EXPECT_EQ(signIn(name, LanPassword), lrUnknownUser) << qPrintable(name);
    }
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(ID, NAME, PASSWORD ORDER BY ID) FROM tbluser")).toString(), before);

    // A stored name with a quote and a backslash signs in as typed.
    Exec(QStringLiteral("UPDATE tbluser SET NAME = 'O\\'Brien\\\\x' WHERE ID = %1").arg(usrLan));
    // After C++ and SQL escaping the stored name is O'Brien\x. The typed o'brien\X differs from it
    // in case alone.
    EXPECT_EQ(signIn(QStringLiteral("o'brien\\X"), LanPassword), lrSignedIn);
}

TEST_F(QorSignInTest, SignedInRecordAndUserLists)
{
    // The working company is a fallback. Lan has a linked company, so the list below must be 3 and
    // not the working company's 9.
    CurrentCompanyID = companyWorking;
    TQorUserDetails u;
    ASSERT_EQ(signIn(QStringLiteral("lan"), LanPassword, u), lrSignedIn);

    EXPECT_EQ(u.UserName, QStringLiteral("Lan")) << "the name as stored";
    EXPECT_EQ(u.UserID, int(usrLan));
    // The typed password must not stay in the record that the program keeps after signing in.
    EXPECT_TRUE(u.Password.isEmpty());
    EXPECT_TRUE(u.TimeCheckIn.isValid());
    EXPECT_EQ(u.EmployeeID, int(empLan));
    EXPECT_EQ(u.EmployeeName, QStringLiteral("Nguyễn Lan"));
    EXPECT_EQ(u.DepartmentID, int(depSales));
    EXPECT_EQ(u.DepartmentName, QStringLiteral("Phòng bán hàng"));
    EXPECT_TRUE(u.IsLeader);
    EXPECT_FALSE(u.IsAdmin);
    EXPECT_EQ(u.ActiveJobID, 5);
    EXPECT_EQ(u.ActiveLocationID, 6);

    // Two stocks kept: every group appears twice, in group order whatever order the rows were
    // stored in; the active stock is the lower stock ID.
    EXPECT_EQ(u.GroupID, int(grpAccounting));
    // Two groups times two stocks make four rows, and the repeats are kept: 1,1,2,2 here, in
    // GroupNames, in the joined GroupName and in UserGroupIDList. Code that counts groups by the
    // length of these lists would count 4.
    EXPECT_EQ(u.GroupIDs, (TNativeIntArray{1, 1, 2, 2}));
    EXPECT_EQ(u.GroupNames, (QStringList{QStringLiteral("Kế toán"), QStringLiteral("Kế toán"), QStringLiteral("Kho"),
                                         QStringLiteral("Kho")}));
    EXPECT_EQ(u.GroupName, QStringLiteral("Kế toán;Kế toán;Kho;Kho"));
    EXPECT_EQ(u.ActiveStockID, int(stkMain));

    EXPECT_EQ(UserGroupIDList, QStringLiteral("1,1,2,2"));
    EXPECT_EQ(UserCompanyIDList, QStringLiteral("3")) << "a link row of another kind links no company";
    EXPECT_EQ(u.CompanyIDs, (TNativeIntArray{companyNorth}));
    // Two stocks are kept, yet the list and StockIDs hold just the active one.
    EXPECT_EQ(UserStockIDList, QStringLiteral("20"));
    EXPECT_EQ(u.StockIDs, (TNativeIntArray{stkMain}));

    // The group options are loaded into the user's own rights record.
    EXPECT_TRUE(u.RightDetails.HasQuery);
    EXPECT_TRUE(u.RightDetails.ALLOWCHANGETRANSOTHERCGROUP);
    EXPECT_EQ(u.RightDetails.TransViewType, tvtGroup);
    EXPECT_EQ(u.RightDetails.TIMETOLOCKTRANS, 30);
}

TEST_F(QorSignInTest, GroupsOfInactiveOrUnlinkedKinds)
{
    CurrentCompanyID = companyWorking;
    TQorUserDetails mixed;
    ASSERT_EQ(signIn(QStringLiteral("Mixed"), QStringLiteral("pw"), mixed), lrSignedIn);
    // Mixed also belongs to an inactive group. It neither blocks the sign-in nor shows up in the
    // record.
    EXPECT_EQ(mixed.GroupIDs, (TNativeIntArray{grpAccounting})) << "the inactive group is left out";
    EXPECT_EQ(mixed.GroupName, QStringLiteral("Kế toán"));
    EXPECT_EQ(mixed.ActiveStockID, 0);
    EXPECT_EQ(mixed.EmployeeID, 0);

    TQorUserDetails admin;
    ASSERT_EQ(signIn(QStringLiteral("Admin"), QStringLiteral("pw"), admin), lrSignedIn);
    EXPECT_TRUE(admin.IsAdmin);
    // The fallback reaches the text list alone: it gets the working company's 9 while CompanyIDs
    // in the record stays empty, so the two must not be taken as equal.
    EXPECT_EQ(UserCompanyIDList, QStringLiteral("9")) << "no company linked: the working company";
    EXPECT_TRUE(admin.CompanyIDs.empty());
    // Stocks have no such fallback; without one, both the list and the record are empty.
    EXPECT_EQ(UserStockIDList, QString());
    EXPECT_TRUE(admin.StockIDs.empty());
}

// A password still stored in clear is compared as it is, and the first successful sign-in replaces
// it with a hash. Later sign-ins are checked against that hash.
TEST_F(QorSignInTest, ClearPasswordSignsInOnceAndIsStoredHashed)
{
    // The test means nothing unless the password starts out in clear, so it stops here otherwise.
    ASSERT_EQ(storedPassword(usrLegacy), LegacyPassword);
    EXPECT_EQ(signIn(QStringLiteral("legacy"), QStringLiteral("cũ123")), lrWrongPassword);
    EXPECT_EQ(storedPassword(usrLegacy), LegacyPassword) << "a wrong password changes nothing";

    EXPECT_EQ(signIn(QStringLiteral("legacy"), LegacyPassword), lrSignedIn);
    const QString stored = storedPassword(usrLegacy);
    EXPECT_TRUE(stored.startsWith(QStringLiteral("pbkdf2-sha256$")));
    EXPECT_FALSE(stored.contains(LegacyPassword));

    EXPECT_EQ(signIn(QStringLiteral("legacy"), LegacyPassword), lrSignedIn);
    EXPECT_EQ(storedPassword(usrLegacy), stored) << "a hash is not written again";
    // The wrong password was refused above against the clear text; here it must be refused against
    // the hash as well.
    EXPECT_EQ(signIn(QStringLiteral("legacy"), QStringLiteral("cũ123")), lrWrongPassword);
}

// The sign-in has to succeed even though the hash cannot be stored, and the clear password has to
// stay whole so that the next sign-in works too.
TEST_F(QorSignInTest, ClearPasswordStaysWhereTheColumnCannotHoldTheHash)
{
    // An older, narrower column; the other users' passwords it could not hold go first (the
    // server would cut them, and the connection refuses a write that cuts).
    Exec(QStringLiteral("UPDATE tbluser SET PASSWORD = NULL WHERE CHAR_LENGTH(PASSWORD) > 40;"
                        "ALTER TABLE tbluser MODIFY PASSWORD VARCHAR(40)"));
    // The two results and the stored value are taken while the column is narrow, and compared
    // after it has been widened again.
    const int first = signIn(QStringLiteral("Legacy"), LegacyPassword);
    const QString stored = storedPassword(usrLegacy);
    const int second = signIn(QStringLiteral("Legacy"), LegacyPassword);
    Exec(QStringLiteral("ALTER TABLE tbluser MODIFY PASSWORD VARCHAR(255)"));

    EXPECT_EQ(first, lrSignedIn);
    EXPECT_EQ(stored, LegacyPassword) << "a cut-off hash would lock the user out";
    EXPECT_EQ(second, lrSignedIn);
}

TEST_F(QorSignInTest, OnlyTheUserWhosePasswordMatchedSignsIn)
{
    // Two users whose names differ only in case, each with his own password.
    Exec(QStringLiteral("INSERT INTO tbluser (ID, NAME, PASSWORD) VALUES (30, 'Hoa', '%1'), (31, 'HOA', '%2');"
                        "INSERT INTO tblusergroup (USER_ID, GROUP_ID) VALUES (30, 1), (31, 4)")
             .arg(quickHash(QStringLiteral("hoa-1")), quickHash(QStringLiteral("hoa-2"))));
    TQorUserDetails second;
    // The typed "hoa" matches both rows, and the password decides which user it is: hoa-2 belongs
    // to 31.
    ASSERT_EQ(signIn(QStringLiteral("hoa"), QStringLiteral("hoa-2"), second), lrSignedIn);
    EXPECT_EQ(second.UserID, 31);
    EXPECT_EQ(second.UserName, QStringLiteral("HOA"));
    // Group 4 comes from user 31's own link row; group 1 of user 30 must not be mixed in.
    EXPECT_EQ(second.GroupIDs, (TNativeIntArray{grpAdmin}));

    TQorUserDetails first;
    ASSERT_EQ(signIn(QStringLiteral("hoa"), QStringLiteral("hoa-1"), first), lrSignedIn);
    EXPECT_EQ(first.UserID, 30);
    // The admin group belongs to the other user of that name, so its rights must not carry over.
    EXPECT_FALSE(first.IsAdmin);

    // The switched-off one of the two does not get in through the other's active row.
    Exec(QStringLiteral("UPDATE tbluser SET INACTIVE = 1 WHERE ID = 31"));
    // The password still picks user 31, whose row is now inactive, so the answer is locked rather
    // than wrong password, although user 30 is active under the same name.
    EXPECT_EQ(signIn(QStringLiteral("hoa"), QStringLiteral("hoa-2")), lrLocked);
}

// A database error has to reach the caller as an exception, not as a result code that looks like a
// refused sign-in.
TEST_F(QorSignInTest, FailingStatementRaises)
{
    Exec(QStringLiteral("RENAME TABLE tblusergroup TO tblusergroup_away"));
    EXPECT_ANY_THROW(signIn(QStringLiteral("Lan"), LanPassword));
    // EXPECT_ANY_THROW catches the exception, so this line still runs and gives the table its name
    // back.
    Exec(QStringLiteral("RENAME TABLE tblusergroup_away TO tblusergroup"));
}
