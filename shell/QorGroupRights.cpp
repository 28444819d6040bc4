/*
 * Reads the per-command rights of user groups from tblgroupfunction, compares them with what an
 * editor holds, and writes them back. The queries that read rights take the MAX of each right
 * column per command, so several rows or groups merge into one set of flags, which flagsAt turns
 * into an array by position. The list from LoadGroupRights, once edited, can be passed to
 * RightBeyondEditor, which names the first excess right, and to WriteGroupRights, which narrows
 * the list again by itself and does not rely on that check. GroupBeyondEditor applies the same
 * comparison to whole groups. Stored rights are read anew on each call.
 */
#include "shell/QorGroupRights.h"

#include "db/QorDBUtils.h"
#include "platform/dac/DataSet.h"
#include "shell/QorUserReach.h"
#include "util/QorTextParts.h"
#include "util/SqlGuards.h"

#include <QHash>
#include <QStringList>

#include <algorithm>

namespace {

// The order must stay that of TQorRightKind: flags are filled and written by position, so swapping
// two names here would store one right as another.
const char *const kRightColumns[RightKindCount] = {"MENU", "VIEW", "PRINT", "INSERT", "EDIT", "DELETE", "APPROVAL"};


// Gives "MAX(gf.`MENU`) AS `MENU`, MAX(gf.`VIEW`) AS `VIEW`, ..." for the alias gf. The backticks
// are needed because INSERT and DELETE are reserved words in SQL.
QString maxColumns(const QString &AAlias)
{
    QStringList out;
    for (const char *c : kRightColumns)
        out << QStringLiteral("MAX(%1.`%2`) AS `%2`").arg(AAlias, QString::fromLatin1(c));
    return out.join(QStringLiteral(", "));
}

// Reads seven consecutive fields from AFirstField on, so the query must have placed the output of
// maxColumns exactly there.
TQorRightFlags flagsAt(dac::DataSet &ARow, int AFirstField)
{
    TQorRightFlags flags{};
    for (int k = 0; k < RightKindCount; ++k)
        flags[std::size_t(k)] = ARow.Fields(AFirstField + k).AsInteger() != 0;
    return flags;
}

// Decides whether a command deserves a row: VIEW with APPROVAL gives true, APPROVAL alone gives
// false.
bool anyButApproval(const TQorRightFlags &AFlags)
{
    for (int k = 0; k < RightKindCount; ++k)
        if (k != rkApproval && AFlags[std::size_t(k)])
            return true;
    return false;
}

// The stored rights of one group per command.
QHash<int, TQorRightFlags> storedGroupRights(TQorConnection &AConnection, int AGroupID)
{
    QHash<int, TQorRightFlags> out;
    const auto rows = ExecuteOrRaise(AConnection, QStringLiteral("SELECT COMMAND_ID, %1 FROM tblgroupfunction gf WHERE "
                                                                 "gf.GROUP_ID = %2 GROUP BY COMMAND_ID")
                                                      .arg(maxColumns(QStringLiteral("gf")))
                                                      .arg(AGroupID));
    for (rows->First(); !rows->Eof(); rows->Next())
        out.insert(rows->Fields(0).AsInteger(), flagsAt(*rows, 1));
    return out;
}

// Indexed by TQorRightKind like the column names, but holding Vietnamese text, hence read as UTF-8
// and not as Latin-1.
const char *const kRightCaptions[RightKindCount] = {"MENU", "XEM", "PRINT", "TẠO MỚI", "SỬA", "XÓA", "PHÊ DUYỆT"};

// «quyền "SỬA" ở lệnh "Danh sách user truy cập" (110)», the command's text as the rights grid
// shows it.
QString rightText(TQorConnection &AConnection, int AKind, int ACommandID)
{
    const auto command = ExecuteOrRaise(AConnection, QStringLiteral("SELECT IFNULL(DESCRIPTION, NAME) FROM tblcommands "
                                                                     "WHERE ID = %1")
                                                          .arg(ACommandID));
    // A command that no longer exists leaves the name empty; the ID in brackets still identifies
    // it.
    const QString name = command->Eof() ? QString() : command->Fields(0).AsString();
    return QStringLiteral("quyền \"%1\" ở lệnh \"%2\" (%3)")
        .arg(QString::fromUtf8(kRightCaptions[AKind]), name)
        .arg(ACommandID);
}

// The first right of AWanted (per command) that neither AOwn nor AHeld holds: its kind and
// command, or a kind of -1.
std::pair<int, int> firstRightBeyond(const QHash<int, TQorRightFlags> &AWanted, const QHash<int, TQorRightFlags> &AOwn,
                                     const QHash<int, TQorRightFlags> &AHeld)
{
    // A QHash has no fixed key order; sorting makes the same data report the same right, that of
    // the lowest command ID.
    QList<int> commands = AWanted.keys();
    std::sort(commands.begin(), commands.end());
    for (int command : commands) {
        const TQorRightFlags wanted = AWanted.value(command);
        const TQorRightFlags own = AOwn.value(command);
        const TQorRightFlags held = AHeld.value(command);
        // A command missing from a hash yields all false flags, so it counts as not held. Example:
        // command 110 wants VIEW and EDIT, the editor has VIEW and the group held nothing; VIEW
        // passes, EDIT does not, and the result is {4, 110}.
        for (int k = 0; k < RightKindCount; ++k)
            if (wanted[std::size_t(k)] && !own[std::size_t(k)] && !held[std::size_t(k)])
                return {k, command};
    }
    return {-1, 0};
}

} // namespace

// Tests each group in ID order, first for the administrator flag, then for rights, then for
// places, and stops at the first excess. IDs without a row in tblgroup are passed over.
QString GroupBeyondEditor(TQorConnection &AConnection, const TQorUserDetails &AEditor, const QList<int> &AGroupIDs)
{
    if (AEditor.IsAdmin || AGroupIDs.isEmpty())
        return QString();
    TNativeIntArray ids(AGroupIDs.begin(), AGroupIDs.end());
    const auto groups = ExecuteOrRaise(AConnection, QStringLiteral("SELECT ID, NAME, IFNULL(ISADMIN, 0) FROM tblgroup WHERE ID "
                                                                   "IN (%1) ORDER BY ID")
                                                        .arg(IntArrayToStr(ids, QStringLiteral(","))));
    const QHash<int, TQorRightFlags> own = EditorCommandRights(AConnection, AEditor);
    for (groups->First(); !groups->Eof(); groups->Next()) {
        const QString name = QStringLiteral("nhóm \"%1\"").arg(groups->Fields(1).AsString());
        if (groups->Fields(2).AsInteger() != 0)
            return name + QStringLiteral(" có quyền Admin");
        // The held set is empty on purpose: what the group already has is just what a new member
        // would gain, so it excuses nothing here.
        const auto [kind, command] = firstRightBeyond(storedGroupRights(AConnection, groups->Fields(0).AsInteger()), own, {});
        if (kind >= 0)
            return name + QStringLiteral(" có ") + rightText(AConnection, kind, command) + QStringLiteral(" mà bạn không có");
        const QString place = GroupPlacesBeyondEditor(AConnection, AEditor, {groups->Fields(0).AsInteger()});
        if (!place.isEmpty())
            return name + QStringLiteral(" có ") + place + QStringLiteral(" mà bạn không có");
    }
    return QString();
}

// Works on the ticked rights before they are stored, so the user can be told which one is refused,
// whereas WriteGroupRights drops such a right silently.
QString RightBeyondEditor(TQorConnection &AConnection, const TQorUserDetails &AEditor, int AGroupID, bool AEditing,
                          const QList<TQorCommandRights> &ARights)
{
    if (AEditor.IsAdmin)
        return QString();
    QHash<int, TQorRightFlags> wanted;
    for (const TQorCommandRights &r : ARights)
        if (r.CommandID > 0)
            wanted.insert(r.CommandID, r.Group);
    // A new group has no earlier rights to keep, so only the editor's own rights count for it.
    const auto [kind, command] = firstRightBeyond(wanted, EditorCommandRights(AConnection, AEditor),
                                                  AEditing ? storedGroupRights(AConnection, AGroupID)
                                                           : QHash<int, TQorRightFlags>());
    return kind < 0 ? QString() : rightText(AConnection, kind, command);
}

QString RightColumnName(int AKind)
{
    return QString::fromLatin1(kRightColumns[AKind]);
}

QList<TQorCommandRights> LoadGroupRights(TQorConnection &AConnection, const TQorUserDetails &AEditor, bool AEditing,
                                         int AGroupID)
{
    // An edit shows the rights of that one group; a new group starts from the merged rights of all
    // the editor's groups.
    const QString compared = SqlIdList(AEditing ? QString::number(AGroupID) : IntArrayToStr(AEditor.GroupIDs, QStringLiteral(",")));
    const QString editorGroups = SqlIdList(IntArrayToStr(AEditor.GroupIDs, QStringLiteral(",")));
    const bool outer = AEditor.IsAdmin || AEditing;
    const QString join = outer ? QStringLiteral("LEFT OUTER JOIN") : QStringLiteral("INNER JOIN");
    // The group filter stands in the ON clause, not in WHERE, so that the outer join keeps
    // commands without a row in those groups. An empty list becomes IN (NULL), which matches
    // nothing, as IN () would be a syntax error. CHECKALL is not read below but occupies field 3,
    // which puts the seven rights at fields 4 to 10.
    const QString inner =
        QStringLiteral("SELECT cc.NAME, ifnull(c.DESCRIPTION,c.NAME) AS DESCRIPTION, c.ID, 0 AS CHECKALL, %1, "
                       "MAX(gf.GROUP_ID) AS GROUP_ID, MIN(cc.`INDEX`) AS CATINDEX, MIN(c.`INDEX`) AS CMDINDEX FROM tblcommands c INNER JOIN tblcommandcat cc ON c.COMMANDCAT_ID = "
                       "cc.ID %2 tblgroupfunction gf ON gf.COMMAND_ID = c.ID AND gf.GROUP_ID IN (%3) WHERE cc.INACTIVE <> 1 "
                       "AND c.INACTIVE <> 1 AND c.ID IS NOT NULL GROUP BY cc.NAME, c.DESCRIPTION, c.ID ORDER BY cc.`INDEX`, "
                       "cc.NAME, c.`INDEX`")
            .arg(maxColumns(QStringLiteral("gf")), join, compared.isEmpty() ? QStringLiteral("NULL") : compared);
    const QString own = QStringLiteral("SELECT %1, gf.COMMAND_ID FROM tblgroupfunction gf WHERE gf.GROUP_ID IN (%2) GROUP "
                                       "BY gf.COMMAND_ID")
                            .arg(maxColumns(QStringLiteral("gf")),
                                 editorGroups.isEmpty() ? QStringLiteral("NULL") : editorGroups);
    // The order of the inner selection is kept by sorting outside as well: the server may drop
    // an ORDER BY inside a derived table.
    const QString sql =
        QStringLiteral("SELECT gf.*, gf_c.* FROM (%1) gf LEFT OUTER JOIN (%2) gf_c ON (gf_c.COMMAND_ID = gf.ID) ORDER BY "
                       "gf.CATINDEX, gf.NAME, gf.CMDINDEX")
            .arg(inner, own);
    const auto rows = ExecuteOrRaise(AConnection, sql);
    QList<TQorCommandRights> out;
    for (rows->First(); !rows->Eof(); rows->Next()) {
        TQorCommandRights r;
        r.Category = rows->Fields(0).AsString();
        r.Description = rows->Fields(1).AsString();
        r.CommandID = rows->Fields(2).AsInteger();
        r.Group = flagsAt(*rows, 4);
        // Field 11 is MAX(gf.GROUP_ID), null only when the join found no row. This tells a command
        // without a row from one whose row holds only zeros.
        r.GroupHasRow = !rows->Fields(11).IsNull();
        // Fields 12 and 13 are the two sort columns, so the editor's rights from the second
        // derived table start at 14. A column added to the inner selection shifts this number.
        r.Editor = flagsAt(*rows, 14);
        out << r;
    }
    return out;
}

QHash<int, TQorRightFlags> EditorCommandRights(TQorConnection &AConnection, const TQorUserDetails &AEditor)
{
    QHash<int, TQorRightFlags> out;
    const QString groups = SqlIdList(IntArrayToStr(AEditor.GroupIDs, QStringLiteral(",")));
    // An editor without groups holds nothing, so every right then compares as lacking.
    if (groups.isEmpty())
        return out;
    const auto rows = ExecuteOrRaise(AConnection, QStringLiteral("SELECT gf.COMMAND_ID, %1 FROM tblgroupfunction gf INNER "
                                                                 "JOIN tblgroup g ON g.ID = gf.GROUP_ID WHERE gf.GROUP_ID IN "
                                                                 "(%2) AND IFNULL(g.INACTIVE, 0) = 0 GROUP BY gf.COMMAND_ID")
                                                      .arg(maxColumns(QStringLiteral("gf")), groups));
    for (rows->First(); !rows->Eof(); rows->Next())
        out.insert(rows->Fields(0).AsInteger(), flagsAt(*rows, 1));
    return out;
}

int WriteGroupRights(TQorConnection &AConnection, int AGroupID, bool AEditing, const QList<TQorCommandRights> &ARights,
                     const TQorUserDetails &AEditor)
{
    QHash<int, TQorRightFlags> own;
    QHash<int, TQorRightFlags> before;
    if (!AEditor.IsAdmin) {
        own = EditorCommandRights(AConnection, AEditor);
        // This must be read before the DELETE below, which removes the very rows it compares with.
        if (AEditing)
            before = storedGroupRights(AConnection, AGroupID);
    }
    QStringList rows;
    for (const TQorCommandRights &r : ARights) {
        if (r.CommandID <= 0)
            continue;
        TQorRightFlags granted = r.Group;
        if (!AEditor.IsAdmin) {
            const TQorRightFlags mine = own.value(r.CommandID);
            const TQorRightFlags held = before.value(r.CommandID);
            // The mask can only take rights away. A held right the editor lacks survives if it is
            // still ticked, and goes if he unticked it.
            for (int k = 0; k < RightKindCount; ++k)
                granted[std::size_t(k)] = granted[std::size_t(k)] && (mine[std::size_t(k)] || held[std::size_t(k)]);
        }
        // Tested after the mask, so a command reduced to its approval, or to nothing, gets no row
        // either.
        if (!anyButApproval(granted))
            continue;
        QStringList values{QString::number(AGroupID), QString::number(r.CommandID)};
        // The values follow the column list of the INSERT. Group 5 with VIEW and EDIT on command
        // 110 gives (5, 110, 0, 1, 0, 0, 1, 0, 0).
        for (bool g : granted)
            values << (g ? QStringLiteral("1") : QStringLiteral("0"));
        rows << QLatin1Char('(') + values.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    // Leaving before the DELETE is what keeps the old rights when no row remains.
    if (rows.isEmpty())
        return 0;
    if (AEditing)
        AConnection.ExecuteDirect(QStringLiteral("DELETE FROM `tblgroupfunction` WHERE GROUP_ID = %1").arg(AGroupID));
    return AConnection.ExecuteDirect(QStringLiteral("INSERT INTO `tblgroupfunction` (GROUP_ID,COMMAND_ID,MENU, "
                                                    "VIEW,PRINT,`INSERT`,EDIT,`DELETE`, `APPROVAL`) VALUES")
                                     + rows.join(QStringLiteral(",\r\n")));
}

// DISTINCT counts a user once even if he is in several administrator groups. Leaving out a group
// removes only that membership: a user in groups 1 and 2 still counts through 2 when 1 is
// excepted.
int CountActiveAdministrators(TQorConnection &AConnection, const QList<int> &AExceptUserIDs,
                              const QList<int> &AExceptGroupIDs)
{
    const auto notIn = [](const char *AColumn, const QList<int> &AIDs) {
        TNativeIntArray ids(AIDs.begin(), AIDs.end());
        // With nothing to leave out the condition is dropped altogether, since NOT IN () is not
        // valid SQL.
        return AIDs.isEmpty() ? QString() : QStringLiteral(" AND %1 NOT IN (%2)").arg(QLatin1String(AColumn), IntArrayToStr(ids, QStringLiteral(",")));
    };
    const auto rows = ExecuteOrRaise(
        AConnection, QStringLiteral("SELECT COUNT(DISTINCT u.ID) FROM tbluser u INNER JOIN tblusergroup ug ON ug.USER_ID = "
                                    "u.ID INNER JOIN tblgroup g ON g.ID = ug.GROUP_ID WHERE g.ISADMIN = 1 AND "
                                    "IFNULL(g.INACTIVE, 0) = 0 AND IFNULL(u.INACTIVE, 0) = 0")
                         + notIn("u.ID", AExceptUserIDs) + notIn("g.ID", AExceptGroupIDs));
    return rows->Eof() ? 0 : rows->Fields(0).AsInteger();
}

QString LastAdministratorText()
{
    return QStringLiteral("Hệ thống phải còn ít nhất một người truy cập đang hoạt động thuộc nhóm có quyền Admin.");
}
