#pragma once
// Signing a user in against tbluser, tblusergroup and tblgroup.
#include "db/QorDatabase.h"
#include "db/QorTypes.h"

#include <QString>

// What GetLoginUser answers. lrLoginError is the login dialog's own result for a sign-in that
// failed with an error; GetLoginUser raises instead.
enum TQorLoginResult : int {
    lrSignedIn = 0,       // the record is filled
    lrUnknownUser = 1,    // no membership of that user name in an active group
    lrWrongPassword = 2,  // the password matches none of the user's rows
    lrLocked = 3,         // the user (or every group he is in) is switched off
    lrLoginError = 4,
};

// The message the login dialog shows for a sign-in result; empty for lrSignedIn.
QString GetLoginResultMessage(int AResult);

// Signs AUserName in with APassword. The name is compared without regard to letter case, the
// password exactly. Passwords are kept hashed (db/QorPasswords.h); a row that still holds the
// clear password signs in when it matches and has the hash stored in its place at once.
//
// On lrSignedIn AUserDetails is filled (the name as stored, groups, employee, department, stocks,
// companies, the group options in RightDetails) and the globals UserGroupIDList,
// UserCompanyIDList and UserStockIDList are rewritten. The password itself is never put into the
// record. A failing statement raises.
int GetLoginUser(TQorConnection &AConnection, const QString &AUserName, const QString &APassword,
                 TQorUserDetails &AUserDetails);

// Makes ACompanyID the company the session works in. A user whose groups link no company sees
// the rows of the company he works in, so UserCompanyIDList follows it; a user with linked
// companies keeps his list.
void SetWorkingCompany(int ACompanyID);
