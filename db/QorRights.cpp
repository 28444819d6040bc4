/*
 * Works out what a user may do with a command and keeps the answer in the caller's
 * TQorRightDetails. GetCommandRightsAs first tries the record as a cache, then starts it afresh
 * from the signed-in user's record, reads the command's row, lets an administrator override it,
 * and reads the group options only if they are still lacking. Two flags carry the state:
 * HasQueryCmdRights for the command's rights and HasQuery for the group options. The rest maps
 * card kinds to their commands and tests group membership.
 */
#include "db/QorRights.h"

#include "db/QorDBUtils.h"
#include "util/QorFormat.h"

#include <algorithm>
#include <array>

#include <QHash>

namespace {

// Ties a column of CommandRightsSql to the field it fills, so reading the rights and granting them
// all to an administrator go through the same list. A right needs both its column in the query and
// its entry there.
struct RightColumn
{
    const char16_t *name;
    bool TQorRightDetails::*member;
};

constexpr std::array<RightColumn, 7> RightColumns{{
    {u"MENU", &TQorRightDetails::MENU},
    {u"VIEW", &TQorRightDetails::VIEW},
    {u"INSERT", &TQorRightDetails::INSERT},
    {u"EDIT", &TQorRightDetails::EDIT},
    {u"DELETE", &TQorRightDetails::DELETE},
    {u"PRINT", &TQorRightDetails::PRINT},
    {u"APPROVAL", &TQorRightDetails::APPROVAL},
}};

// Only active groups take part: a group switched off grants nothing.
const QString CommandRightsSql = QStringLiteral(
    "SELECT u.ID, gf.COMMAND_ID, MAX(gf.MENU) AS MENU, MAX(gf.VIEW) AS VIEW, MAX(gf.`INSERT`) AS `INSERT`, "
    "MAX(gf.EDIT) AS EDIT, MAX(gf.`DELETE`) AS `DELETE`, MAX(gf.PRINT) AS PRINT, MAX(gf.APPROVAL) AS APPROVAL\r\n"
    "FROM tblusergroup\r\n"
    "INNER JOIN tbluser u ON tblusergroup.USER_ID = u.ID\r\n"
    "INNER JOIN tblgroupfunction gf ON tblusergroup.GROUP_ID = gf.GROUP_ID\r\n"
    "INNER JOIN tblgroup gp ON tblusergroup.GROUP_ID = gp.ID\r\n"
    "WHERE u.ID = %d AND gf.COMMAND_ID = %d AND gp.INACTIVE<>1\r\n"
    "GROUP BY u.ID, gf.COMMAND_ID");

// Without GROUP BY the aggregates give one row even when the user has no active group, with NULL
// in its columns. Each option is the highest over the groups: TIMETOLOCKTRANS of 3 and 7 gives 7.
const QString GroupOptionsSql = QStringLiteral(
    "SELECT max(gp.ALLOWCHANGETRANSOTHERCGROUP) AS ALLOWCHANGETRANSOTHERCGROUP, "
    "max(gp.TRANSVIEWTYPE) AS TRANSVIEWTYPE, max(gp.TIMETOLOCKTRANS) AS TIMETOLOCKTRANS\r\n"
    "FROM tblusergroup ug\r\n"
    "INNER JOIN tblgroup gp ON ug.GROUP_ID = gp.ID\r\n"
    "WHERE ug.USER_ID = %d AND gp.INACTIVE<>1");

void setCommand(TQorRightDetails &r, int commandID)
{
    r.CommandInfo = TQorCommandInfo{};
    r.CommandInfo.COMMAND_ID = commandID;
}

// Reads the command's rights into the record; false (rights untouched) when there is no row.
bool readCommandRights(TQorConnection &cnn, int userID, int commandID, TQorRightDetails &r)
{
    std::unique_ptr<TQorQuery> q = ExecuteOrRaise(cnn, FormatSql(CommandRightsSql, {userID, commandID}));
    if (q->IsEmpty())
        return false;
    setCommand(r, commandID);
    for (const RightColumn &c : RightColumns)
        r.*c.member = q->FieldByName(QString::fromUtf16(c.name)).AsInteger() != 0;
    r.HasQueryCmdRights = true;
    return true;
}

// A stored number outside the enum's range becomes tvtUnkbown instead of being cast as it stands.
TQorTransViewType viewType(int value)
{
    return value >= tvtUnkbown && value <= tvtAll ? TQorTransViewType(value) : tvtUnkbown;
}

void readGroupOptions(TQorConnection &cnn, int userID, TQorRightDetails &r)
{
    std::unique_ptr<TQorQuery> q = ExecuteOrRaise(cnn, FormatSql(GroupOptionsSql, {userID}));
    if (!q->IsEmpty()) {
        r.ALLOWCHANGETRANSOTHERCGROUP = q->FieldByName(QStringLiteral("ALLOWCHANGETRANSOTHERCGROUP")).AsInteger() != 0;
        r.TransViewType = viewType(q->FieldByName(QStringLiteral("TRANSVIEWTYPE")).AsInteger());
        r.TIMETOLOCKTRANS = q->FieldByName(QStringLiteral("TIMETOLOCKTRANS")).AsInteger();
    }
    // Set even when nothing was found, so the same record is not queried again.
    r.HasQuery = true;
}

} // namespace

bool GetCommandRightsAs(TQorConnection *AConnection, int AUserID, int ACommandID, TQorRightDetails &ARights,
                        const TQorUserDetails &ASignedIn)
{
    // AUserID is not compared, so a record kept for reuse must stay with one user.
    if (ARights.CommandInfo.COMMAND_ID == ACommandID && ARights.HasQueryCmdRights && ARights.HasQuery)
        return true;

    // Copied first: the caller may pass the signed-in user's own record as ARights.
    const TQorRightDetails signedInRights = ASignedIn.RightDetails;
    const bool signedInIsAdmin = ASignedIn.IsAdmin;

    ARights = TQorRightDetails{};
    if (!AConnection)
        return false;
    if (signedInRights.HasQuery)
        ARights = signedInRights;

    bool found = readCommandRights(*AConnection, AUserID, ACommandID, ARights);
    if (signedInIsAdmin) {
        // Comes after the read, so that zeros in the command's row cannot take rights from an
        // administrator; the command is set here too because the read leaves it alone when there
        // is no row.
        setCommand(ARights, ACommandID);
        for (const RightColumn &c : RightColumns)
            ARights.*c.member = true;
        found = true;
    }
    if (!ARights.HasQuery)
        readGroupOptions(*AConnection, AUserID, ARights);
    return found;
}

bool GetCommandRights(TQorConnection *AConnection, int AUserID, int ACommandID, TQorRightDetails &ARights)
{
    return GetCommandRightsAs(AConnection, AUserID, ACommandID, ARights, UserDetails);
}

int GetCardTypeCommandID(TQorCardDetails &ACardDetails)
{
    // Kind ordinal -> guarding command.
    static const QHash<int, int> commands{
        {1, 22},  {2, 22},  {3, 4},   {4, 4},   {5, 27},  {6, 27},  {7, 12},   {8, 12},   {9, 10},  {10, 17},
        {11, 18}, {12, 29}, {13, 29}, {14, 9},  {15, 9},  {16, 14}, {17, 15},  {24, 15},  {18, 26}, {19, 24},
        {20, 25}, {57, 25}, {21, 16}, {25, 36}, {26, 20}, {27, 5},  {28, 3},   {29, 1},   {30, 1},  {31, 2},
        {32, 2},  {36, 216}, {42, 31}, {43, 37}, {44, 19}, {46, 32}, {52, 7},  {63, 157}, {64, 158}, {65, 121},
        {66, 194},
    };
    // Kind 7 gives command 12; kind 40 is not in the table, so the COMMAND_ID already held is kept
    // and also copied into ID.
    const int command = commands.value(int(ACardDetails.CardType), ACardDetails.CommandInfo.COMMAND_ID);
    ACardDetails.CommandInfo.ID = command;
    ACardDetails.CommandInfo.COMMAND_ID = command;
    return command;
}

bool UserInGroup(int AGroupID, const TQorUserDetails &AUserDetails)
{
    return IntInArray(AGroupID, AUserDetails.GroupIDs);
}

bool IntInArray(int AID, const TNativeIntArray &AArray)
{
    return std::find(AArray.begin(), AArray.end(), AID) != AArray.end();
}
