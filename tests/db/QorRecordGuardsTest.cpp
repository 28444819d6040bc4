/*
 * Checks who may change a record, when a record counts as locked and which audit columns a save
 * writes. The first two are tried on invoice headers, periods and an extra user that SetUp
 * inserts, with tables that pair a record with the expected answer. CanChangeRecord takes the
 * user's rights from the card details passed in but obeys the administrator flag of the global
 * UserDetails. GetAuditSetClause depends on that global together with CurrentCompanyID and
 * CurrentPeriodID, so the test sets them before the call.
 */
#include "UserTablesFixture.h"
#include "db/QorDBUtils.h"
#include "db/QorRecordGuards.h"

#include <gtest/gtest.h>

using namespace qortest;

namespace {

enum : int { recNew = 1, recTwoHoursOld = 2, recNoCreator = 3, recOtherGroupCreator = 4, recNoDepartment = 6 };
enum : int { perOpen = 1, perLocked = 2 };

class QorRecordGuardsTest : public UserTablesFixture
{
protected:
    void SetUp() override
    {
        UserTablesFixture::SetUp();
        // Ages are taken from NOW(), so record 2 is two hours old whenever the tests run. Record 3
        // carries its own lock in an open period, record 2 has none but lies in a locked one, and
        // record 4 has no period.
        Exec(QStringLiteral(
            "INSERT INTO tblperiod (ID, NAME, ISLOCKED) VALUES (1, 'Mở', 0), (2, 'Khóa', 1);"
            "INSERT INTO tblinvoiceheader (ID, CODE, USER_ID, PERIOD_ID, ISLOCKED, CREATEDTIME, ACCESSTIME) VALUES"
            " (1, 'HD1', 1, 1, 0, NOW(), NOW()),"
            " (2, 'HD2', 1, 2, 0, NOW() - INTERVAL 2 HOUR, NOW()),"
            " (3, 'HD3', NULL, 1, 1, NOW() - INTERVAL 2 HOUR, NOW()),"
            " (4, 'HD4', 9, NULL, 0, NOW(), NOW()),"
            " (6, 'HD6', 10, 1, 0, NOW(), NOW());"
            // Em works in no department.
            "INSERT INTO tblemployee (ID, LASTNAME, NAME, DEPARTMENT_ID) VALUES (14, 'Võ', 'Em', NULL);"
            "INSERT INTO tbluser (ID, NAME, EMPLOYEE_ID) VALUES (10, 'Em', 14);"
            "INSERT INTO tblusergroup (USER_ID, GROUP_ID) VALUES (10, 5)"));
    }

    // The card details a voucher form holds for its user.
    static TQorCardDetails form(int user, bool leader, int department, TNativeIntArray groups, bool edit,
                                bool otherGroups, int lockMinutes)
    {
        TQorCardDetails cd;
        cd.TABLENAME = QStringLiteral("tblinvoiceheader");
        cd.UserDetails.UserID = user;
        cd.UserDetails.IsLeader = leader;
        cd.UserDetails.DepartmentID = department;
        cd.UserDetails.GroupIDs = std::move(groups);
        cd.RightDetails.EDIT = edit;
        cd.RightDetails.ALLOWCHANGETRANSOTHERCGROUP = otherGroups;
        // Minutes a record stays open to change after its creation: -1 sets no limit, and 0 leaves
        // only the minute it was made in.
        cd.RightDetails.TIMETOLOCKTRANS = lockMinutes;
        return cd;
    }
};

} // namespace

TEST_F(QorRecordGuardsTest, CanChangeRecordOverCreatorAndAge)
{
    // Lan created records 1 (now) and 2 (two hours ago); she is in Accounting and Stock and leads
    // Sales. Binh: Sales, Accounting. Chi: leads Sales, Stock. Dung: Store, Other (shares no group).
    const TNativeIntArray lanGroups{1, 2}, binhGroups{1}, chiGroups{2}, dungGroups{5};
    struct Case
    {
        const char *what;
        TQorCardDetails details;
        int record;
        bool allowed;
    };
    // Record 2 is 120 minutes old, so a limit of 180 lets its creator change it and 60 does not;
    // the limit binds a leader too. Sharing a group is not enough, and the other-group option does
    // not help a user who shares one. An unknown creator is refused even with that option. In the
    // last case the leader's department is 0 and the creator's is NULL, and these must not pass
    // for the same department.
    const Case cases[] = {
        {"no EDIT right", form(usrLan, true, depSales, lanGroups, false, false, -1), recNew, false},
        {"creator, no time limit", form(usrLan, true, depSales, lanGroups, true, false, -1), recTwoHoursOld, true},
        {"creator, within the limit", form(usrLan, true, depSales, lanGroups, true, false, 180), recTwoHoursOld, true},
        {"creator, past the limit", form(usrLan, true, depSales, lanGroups, true, false, 60), recTwoHoursOld, false},
        {"creator, limit 0, same minute", form(usrLan, true, depSales, lanGroups, true, false, 0), recNew, true},
        {"creator, limit 0, older", form(usrLan, true, depSales, lanGroups, true, false, 0), recTwoHoursOld, false},
        {"same group, not leader", form(usrBinh, false, depSales, binhGroups, true, false, -1), recNew, false},
        {"same group, other-group option", form(usrBinh, false, depSales, binhGroups, true, true, -1), recNew, false},
        {"leader of the creator's department", form(usrChi, true, depSales, chiGroups, true, false, -1), recNew, true},
        {"leader, past the limit", form(usrChi, true, depSales, chiGroups, true, false, 60), recTwoHoursOld, false},
        {"leader of another department", form(usrDung, true, depStore, dungGroups, true, false, -1), recNew, false},
        {"other group, no option", form(usrDung, false, depStore, dungGroups, true, false, -1), recNew, false},
        {"other group, with option", form(usrDung, false, depStore, dungGroups, true, true, -1), recNew, true},
        {"creator unknown, with option", form(usrDung, false, depStore, dungGroups, true, true, -1), recNoCreator, false},
        {"creator has no employee", form(usrDung, false, depStore, dungGroups, true, true, -1), 99, false},
        {"no department has no leader", form(usrBinh, true, 0, binhGroups, true, false, -1), recNoDepartment, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CanChangeRecord(cnn, c.details, c.record), c.allowed) << c.what;

    // Set on the global, not in the form, which here has neither the EDIT right nor the
    // other-group option, for a record whose creator is unknown: the flag alone must be enough.
    UserDetails.IsAdmin = true;
    EXPECT_TRUE(CanChangeRecord(cnn, form(usrDung, false, depStore, dungGroups, false, false, 0), recNoCreator))
        << "an administrator may change anything";
}

TEST_F(QorRecordGuardsTest, PeriodLock)
{
    struct Case
    {
        const char *what;
        int record;
        bool locked;
    };
    Exec(QStringLiteral("INSERT INTO tblinvoiceheader (ID, USER_ID, PERIOD_ID, ISLOCKED) VALUES (5, 1, 1, 0)"));
    // Either lock is enough: the record's own ISLOCKED or that of its period. A missing period or
    // a missing record counts as not locked and raises no error.
    const Case cases[] = {
        {"locked record in an open period", recNoCreator, true},
        {"open record in a locked period", recTwoHoursOld, true},
        {"open record in an open period", 5, false},
        {"record without a period", recOtherGroupCreator, false},
        {"no such record", 99, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(IsRecordPeriodLocked(cnn, c.record, QStringLiteral("tblinvoiceheader")), c.locked) << c.what;
    // The table must be a single name; text with an alias and a second table raises an error.
    EXPECT_ANY_THROW(IsRecordPeriodLocked(cnn, 1, QStringLiteral("tblinvoiceheader t, tblperiod")));
}

TEST_F(QorRecordGuardsTest, AuditSetClause)
{
    UserDetails.UserID = usrLan;
    CurrentCompanyID = companyNorth;
    CurrentPeriodID = 7;
    // With the first argument false, user, company and both times are set, and the second argument
    // decides whether the period is too. The clause starts with a comma so that it can follow
    // other assignments.
    EXPECT_EQ(GetAuditSetClause(false, true, false, -1, -1),
              QStringLiteral(",USER_ID = 1,COMPANY_ID = 3,MODIFYTIME = CURRENT_TIMESTAMP,ACCESSTIME = CURRENT_TIMESTAMP"
                             ",PERIOD_ID = 7"));
    EXPECT_EQ(GetAuditSetClause(false, false, false, -1, -1),
              QStringLiteral(",USER_ID = 1,COMPANY_ID = 3,MODIFYTIME = CURRENT_TIMESTAMP,ACCESSTIME = CURRENT_TIMESTAMP"));
    // With the first argument true, the times are still set, and the third argument adds company,
    // period and user.
    EXPECT_EQ(GetAuditSetClause(true, true, true, -1, -1),
              QStringLiteral(",MODIFYTIME = CURRENT_TIMESTAMP,ACCESSTIME = CURRENT_TIMESTAMP,COMPANY_ID = 3"
                             ",PERIOD_ID = 7,USER_ID = 1"));
    // Company 2 and period 5 are already there, so neither is replaced by the working 3 and 7.
    EXPECT_EQ(GetAuditSetClause(true, true, false, 2, 5),
              QStringLiteral(",MODIFYTIME = CURRENT_TIMESTAMP,ACCESSTIME = CURRENT_TIMESTAMP"));
    // A row saved without company or period (0) gets the working ones, each on its own.
    EXPECT_EQ(GetAuditSetClause(true, true, false, 0, 0),
              QStringLiteral(",MODIFYTIME = CURRENT_TIMESTAMP,ACCESSTIME = CURRENT_TIMESTAMP,COMPANY_ID = 3,PERIOD_ID = 7"));
    EXPECT_EQ(GetAuditSetClause(true, true, false, 0, 5),
              QStringLiteral(",MODIFYTIME = CURRENT_TIMESTAMP,ACCESSTIME = CURRENT_TIMESTAMP,COMPANY_ID = 3"));
    EXPECT_EQ(GetAuditSetClause(true, true, false, 2, 0),
              QStringLiteral(",MODIFYTIME = CURRENT_TIMESTAMP,ACCESSTIME = CURRENT_TIMESTAMP,PERIOD_ID = 7"));

    // A user or period of 0 stands for none and is written as NULL, not as 0.
    UserDetails.UserID = 0;
    CurrentPeriodID = 0;
    EXPECT_EQ(GetAuditSetClause(false, true, false, -1, -1),
              QStringLiteral(",USER_ID = NULL,COMPANY_ID = 3,MODIFYTIME = CURRENT_TIMESTAMP,ACCESSTIME = CURRENT_TIMESTAMP"
                             ",PERIOD_ID = NULL"));
}
