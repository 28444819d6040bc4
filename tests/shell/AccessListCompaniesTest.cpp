// The lists of users and of groups over two companies whose users and groups are bound to their
// company: an editor who is no administrator, working for the first company, sees only its users
// and groups; an administrator sees those of both.
#include "ShellCardFixture.h"

#include "shell/QorAccessLists.h"

#include <QDir>

using namespace shelltest;

namespace {

class AccessListCompaniesTest : public ShellCardFixture
{
protected:
    void SetUp() override
    {
        ShellCardFixture::SetUp();
        savedCompanies = UserCompanyIDList;
        Exec(QStringLiteral("INSERT IGNORE INTO tblcompany (ID, NAME, CODE, ADDRESS, PROVINCE_ID, COUNTRY_ID, CURRENCY_ID, "
                            "PERIOD_ID, PERIODS, BOOKTYPE_ID, INACTIVE) VALUES (2, 'Công ty thứ hai', 'CTY2', '', 1, 1, 1, 1, "
                            "12, 1, 0)"));
        Exec(QStringLiteral("UPDATE tblcards SET CHECK_COMPANY = 1 WHERE CODE IN ('tbluser', 'tblgroup')"));
        for (int company : {1, 2}) {
            const QString suffix = QString::number(company);
            groups[company - 1] = insert(QStringLiteral("tblgroup"), QStringLiteral("INSERT INTO tblgroup (NAME, ISADMIN, INACTIVE) VALUES ('Bán hàng %1', 0, 0)")
                                             .arg(suffix));
            users[company - 1] = insert(QStringLiteral("tbluser"), QStringLiteral("INSERT INTO tbluser (NAME, PASSWORD, INACTIVE) VALUES ('nhanvien%1', '', 0)")
                                            .arg(suffix));
            Exec(QStringLiteral("INSERT INTO tblusergroup (USER_ID, GROUP_ID) VALUES (%1, %2)").arg(users[company - 1]).arg(groups[company - 1]));
            for (const auto &[table, id] : {std::pair{"tbluser", users[company - 1]}, std::pair{"tblgroup", groups[company - 1]}})
                Exec(QStringLiteral("INSERT INTO tblcardcard (TABLENAME, CARD_ID, COMPANY_ID) VALUES ('%1', %2, %3)")
                         .arg(QLatin1String(table))
                         .arg(id)
                         .arg(company));
        }
    }
    void TearDown() override
    {
        Exec(QStringLiteral("UPDATE tblcards SET CHECK_COMPANY = 0 WHERE CODE IN ('tbluser', 'tblgroup')"));
        UserCompanyIDList = savedCompanies;
        ShellCardFixture::TearDown();
    }
    // Inserts a row into ATable and answers its ID.
    static qint64 insert(const QString &ATable, const QString &ASql)
    {
        Exec(ASql);
        return Scalar(QStringLiteral("SELECT MAX(ID) FROM %1").arg(ATable)).toLongLong();
    }
    // The clerk of the first company, who manages users without being an administrator.
    void signInAsClerkOfCompanyOne()
    {
        UserDetails.UserName = QStringLiteral("nhanvien1");
        UserDetails.UserID = int(users[0]);
        UserDetails.IsAdmin = false;
        UserDetails.GroupID = int(groups[0]);
        UserDetails.GroupIDs = {int(groups[0])};
        UserCompanyIDList = QStringLiteral("1");
    }
    template <typename List>
    std::unique_ptr<List> openList(int ACommand)
    {
        TQorCardDetails details;
        details.Tag = ACommand;
        details.CommandInfo.COMMAND_ID = ACommand;
        details.RightDetails.VIEW = details.RightDetails.EDIT = true;
        details.RightDetails.NotCheckRights = true;
        auto list = std::make_unique<List>();
        list->construct(nullptr, details, cnn.get());
        return list;
    }
    // Which of the two companies' rows the list shows.
    template <typename List>
    std::pair<bool, bool> shows(List &AList, const qint64 (&AIDs)[2])
    {
        const bool first = AList.FindRecord(int(AIDs[0]));
        const bool second = AList.FindRecord(int(AIDs[1]));
        return {first, second};
    }

    QString savedCompanies;
    qint64 groups[2] = {};
    qint64 users[2] = {};
};

TEST_F(AccessListCompaniesTest, AnEditorWhoIsNoAdministratorSeesOnlyHisCompanysUsersAndGroups)
{
    signInAsClerkOfCompanyOne();
    auto userList = openList<TfrmListUsers>(110);
    EXPECT_EQ(shows(*userList, users), std::pair(true, false));
    auto groupList = openList<TfrmGroupAndRights>(109);
    EXPECT_EQ(shows(*groupList, groups), std::pair(true, false));

    QDir().mkpath(QStringLiteral("/tmp/shots-iso"));
    userList->resize(1100, 420);
    userList->show();
    EXPECT_TRUE(userList->grab().save(QStringLiteral("/tmp/shots-iso/user-list-clerk-company-one.png")));

    // The administrator is not bound to a company.
    UserDetails.IsAdmin = true;
    EXPECT_EQ(shows(*openList<TfrmListUsers>(110), users), std::pair(true, true));
    EXPECT_EQ(shows(*openList<TfrmGroupAndRights>(109), groups), std::pair(true, true));
}

} // namespace
