#pragma once
// The command rights of one user group as the group card edits them, and their write into
// tblgroupfunction. The write is where nobody can hand out a right he does not hold: for an editor
// who is no administrator, a right is stored only when his own active groups hold it on that
// command, or the group held it already; anything else is written as 0, whatever the form sent.
#include "db/QorDatabase.h"
#include "db/QorTypes.h"

#include <QList>
#include <QString>

#include <array>

// The seven rights of a command, in the order of the rights grid and of the stored row.
enum TQorRightKind : int { rkMenu, rkView, rkPrint, rkInsert, rkEdit, rkDelete, rkApproval };
inline constexpr int RightKindCount = 7;
using TQorRightFlags = std::array<bool, RightKindCount>;

// The column names of tblgroupfunction in the order of TQorRightKind.
QString RightColumnName(int AKind);

// One command of the rights grid: its category, its text, the group's rights (GroupHasRow: the
// group has a row for it) and the editor's own.
struct TQorCommandRights
{
    QString Category;
    QString Description;
    int CommandID = 0;
    TQorRightFlags Group{};
    bool GroupHasRow = false;
    TQorRightFlags Editor{};
};

// The rights of the group AGroupID (editing) or, for a new group, of the editor's groups, with
// the editor's own rights beside them, over the active commands of the active categories. An
// administrator and any edit see every such command; a non-administrator creating a group only
// the commands his groups have rows for.
QList<TQorCommandRights> LoadGroupRights(TQorConnection &AConnection, const TQorUserDetails &AEditor, bool AEditing,
                                         int AGroupID);

// The highest value of each right per command over the editor's active groups.
QHash<int, TQorRightFlags> EditorCommandRights(TQorConnection &AConnection, const TQorUserDetails &AEditor);

// Replaces the rights of the group by ARights (one entry per command; Group holds the rights to
// store). A command whose only right is the approval gets no row. For an editor who is no
// administrator a right he lacks is stored only when the group held it before. Answers the rows
// written; 0 means the group would be left without rights, and nothing of the old rights is
// deleted then. A failing statement raises.
int WriteGroupRights(TQorConnection &AConnection, int AGroupID, bool AEditing, const QList<TQorCommandRights> &ARights,
                     const TQorUserDetails &AEditor);

// For an editor who is no administrator, what a user would gain beyond him in the groups
// AGroupIDs: the first of them that is an administrators' group, or that holds a right on a
// command none of the editor's active groups holds, or a store or a company they do not give him
// (an inactive group counts: switched on later, it would grant it), as a text such as «nhóm "Kế
// toán" có quyền Admin». Empty for an administrator and when every group stays within the
// editor's own reach.
QString GroupBeyondEditor(TQorConnection &AConnection, const TQorUserDetails &AEditor, const QList<int> &AGroupIDs);

// For an editor who is no administrator, the first right of ARights (Group: the rights to store)
// that he would hand out without holding it, the group AGroupID not holding it already
// (editing), as a text such as «quyền "SỬA" ở lệnh "Danh sách user truy cập" (110)». Empty when
// there is none, and for an administrator.
QString RightBeyondEditor(TQorConnection &AConnection, const TQorUserDetails &AEditor, int AGroupID, bool AEditing,
                          const QList<TQorCommandRights> &ARights);

// The number of active users in an active administrator group, leaving out the users and the
// groups a delete would take.
int CountActiveAdministrators(TQorConnection &AConnection, const QList<int> &AExceptUserIDs = {},
                              const QList<int> &AExceptGroupIDs = {});
// The text shown when a save or a delete would leave no active administrator.
QString LastAdministratorText();
