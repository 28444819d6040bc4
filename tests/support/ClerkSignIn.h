#pragma once
// A clerk signed in over a company database: a group of his own (no administrator, no time lock
// on records, no change of other groups' records) holding, per command, the rights given, and a
// user in it. Rights are letters: V view, I insert, E edit, D delete, A approval, P print, M menu.
// Records the administrator made are then not the clerk's to change; his own are.
#include "db/QorDatabase.h"
#include "db/QorSignIn.h"
#include "db/QorTypes.h"

#include <QString>
#include <QStringList>

#include <initializer_list>

namespace qortest {

struct TClerkRight
{
    int Command;
    const char *Letters;
};

inline constexpr int kClerkGroupID = 9851;
inline constexpr int kClerkUserID = 9852;
inline constexpr int kClerkEmployeeID = 9853;

// Removes what SignInClerk made; the records that name him must be gone first.
inline void RemoveClerk(TQorConnection &AConnection)
{
    AConnection.ExecuteDirect(QStringLiteral("DELETE FROM tblusergroup WHERE USER_ID = %1 OR GROUP_ID = %2;"
                                             " DELETE FROM tblgroupfunction WHERE GROUP_ID = %2; DELETE FROM tblcardcard WHERE GROUP_ID = %2;"
                                             " DELETE FROM tbluser WHERE ID = %1; DELETE FROM tblgroup WHERE ID = %2;"
                                             " DELETE FROM tblemployee WHERE ID = %3")
                                  .arg(kClerkUserID)
                                  .arg(kClerkGroupID)
                                  .arg(kClerkEmployeeID));
}

// Makes the clerk (once) with ARights in place of the rights he held, and signs him in
// (UserDetails and the user's lists); false when the sign-in did not succeed. Records that name
// him stay his from one call to the next.
inline bool SignInClerk(TQorConnection &AConnection, std::initializer_list<TClerkRight> ARights)
{
    QStringList rows;
    for (const TClerkRight &right : ARights) {
        const QString letters = QString::fromLatin1(right.Letters);
        const auto flag = [&](char ALetter) { return letters.contains(QLatin1Char(ALetter)) ? 1 : 0; };
        rows << QStringLiteral("(%1, %2, %3, %4, %5, %6, %7, %8, %9)")
                    .arg(kClerkGroupID)
                    .arg(right.Command)
                    .arg(flag('M'))
                    .arg(flag('V'))
                    .arg(flag('P'))
                    .arg(flag('I'))
                    .arg(flag('E'))
                    .arg(flag('D'))
                    .arg(flag('A'));
    }
    AConnection.ExecuteDirect(
        QStringLiteral("INSERT IGNORE INTO tblgroup (ID, NAME, ISADMIN, INACTIVE, TRANSVIEWTYPE, TIMETOLOCKTRANS,"
                       " ALLOWCHANGETRANSOTHERCGROUP) VALUES (%1, 'Thủ kho thử', 0, 0, 4, -1, 0);"
                       "INSERT IGNORE INTO tblemployee (ID, NAME, LASTNAME, CODE) VALUES (%3, 'Bình', 'Trần Thị', 'NV9853');"
                       "INSERT IGNORE INTO tbluser (ID, NAME, PASSWORD, EMPLOYEE_ID, INACTIVE) VALUES (%2, 'thukho', 'kho-1', %3, 0);"
                       "INSERT IGNORE INTO tblusergroup (USER_ID, GROUP_ID) VALUES (%2, %1);"
                       "DELETE FROM tblgroupfunction WHERE GROUP_ID = %1")
            .arg(kClerkGroupID)
            .arg(kClerkUserID)
            .arg(kClerkEmployeeID));
    if (!rows.isEmpty())
        AConnection.ExecuteDirect(QStringLiteral("INSERT INTO tblgroupfunction (GROUP_ID, COMMAND_ID, MENU, VIEW, PRINT,"
                                                 " `INSERT`, EDIT, `DELETE`, APPROVAL) VALUES ")
                                  + rows.join(u','));
    return GetLoginUser(AConnection, QStringLiteral("thukho"), QStringLiteral("kho-1"), UserDetails) == lrSignedIn &&
           !UserDetails.IsAdmin;
}

// The three cases of a write to a stored record: the clerk may only view the command; the record
// is the administrator's (user 1), which the clerk may not change; the record is his own and he
// may edit. Only the last writes. Maker 0 stands for the clerk.
struct TClerkRecordCase
{
    const char *Name;
    const char *Rights;
    int Maker;
    bool Passes;

    int MakerID() const { return Maker > 0 ? Maker : kClerkUserID; }
};

inline constexpr TClerkRecordCase kClerkRecordCases[] = {
    {"the view right only", "MV", 0, false},
    {"a record the administrator made", "MVE", 1, false},
    {"his own record with the right to edit", "MVE", 0, true},
};

} // namespace qortest
