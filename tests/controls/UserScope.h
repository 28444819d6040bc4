/*
 * Copies five global sign-in values when constructed and writes them back when destroyed. The
 * static sign-in methods overwrite those same globals without saving anything, so a scope object
 * must already exist when they are called. They can be called repeatedly within one scope, since
 * the copies date from its construction.
 */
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
    // A copy would write the saved values back a second time, possibly over a later sign-in.
    UserScope(const UserScope &) = delete;
    UserScope &operator=(const UserScope &) = delete;

    static void Administrator() { SignIn(1, QStringLiteral("admin"), true, false, tvtAll, QStringLiteral("28")); }

    // A user of company 1 and group 2 only.
    static void User(TQorTransViewType AView, bool ALeader)
    {
        SignIn(5, QStringLiteral("thu.ngan"), false, ALeader, AView, QStringLiteral("2"));
    }

private:
    static void SignIn(int AUserID, const QString &AName, bool AAdmin, bool ALeader, TQorTransViewType AView,
                       const QString &AGroups)
    {
        // Starts from a default record, so that fields not set below keep nothing of the previous
        // user.
        UserDetails = TQorUserDetails();
        UserDetails.UserID = AUserID;
        UserDetails.UserName = AName;
        UserDetails.EmployeeID = 9;
        UserDetails.IsAdmin = AAdmin;
        UserDetails.IsLeader = ALeader;
        UserDetails.RightDetails.TransViewType = AView;
        UserCompanyIDList = QStringLiteral("1");
        UserGroupIDList = AGroups;
        CurrentCompanyID = 1;
        CurrentPeriodID = 1;
    }

    TQorUserDetails FUser;
    QString FCompanies;
    QString FGroups;
    int FCompany;
    int FPeriod;
};

} // namespace controlstest
