#pragma once
// Puts the signed-in user and his company and group lists in place for one test and gives the
// previous ones back afterwards.
#include "db/QorDBUtils.h"
#include "db/QorTypes.h"

namespace controlstest {

class UserScope
{
public:
    UserScope()
        : FUser(UserDetails)
        , FCompanies(UserCompanyIDList)
        , FGroups(UserGroupIDList)
        , FCompany(CurrentCompanyID)
        , FPeriod(CurrentPeriodID)
    {
    }
    ~UserScope()
    {
        UserDetails = FUser;
        UserCompanyIDList = FCompanies;
        UserGroupIDList = FGroups;
        CurrentCompanyID = FCompany;
        CurrentPeriodID = FPeriod;
    }
    UserScope(const UserScope &) = delete;
    UserScope &operator=(const UserScope &) = delete;

    static void Administrator()
    {
        UserDetails = TQorUserDetails();
        UserDetails.UserID = 1;
        UserDetails.UserName = QStringLiteral("admin");
        UserDetails.IsAdmin = true;
        UserDetails.RightDetails.TransViewType = tvtAll;
        UserCompanyIDList = QStringLiteral("1");
        UserGroupIDList = QStringLiteral("28");
        CurrentCompanyID = 1;
        CurrentPeriodID = 1;
    }

    // A user of company 1 and group 2 only.
    static void User(TQorTransViewType AView, bool ALeader)
    {
        UserDetails = TQorUserDetails();
        UserDetails.UserID = 5;
        UserDetails.UserName = QStringLiteral("thu.ngan");
        UserDetails.EmployeeID = 9;
        UserDetails.IsLeader = ALeader;
        UserDetails.RightDetails.TransViewType = AView;
        UserCompanyIDList = QStringLiteral("1");
        UserGroupIDList = QStringLiteral("2");
        CurrentCompanyID = 1;
        CurrentPeriodID = 1;
    }

private:
    TQorUserDetails FUser;
    QString FCompanies;
    QString FGroups;
    int FCompany;
    int FPeriod;
};

} // namespace controlstest
