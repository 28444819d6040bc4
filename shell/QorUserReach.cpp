/*
 * Compares what an editor's own active groups link to in tblcardcard with what a user or a group
 * links to, and words the first store or company that lies outside. The checks build on one
 * another: a stored user is resolved to his groups, GroupBeyondEditor judges those, and the
 * refusals wrap its answer in a sentence. An empty text means allowed, all the way up. At program
 * start one shared check is registered with the write gate for tbluser and tblgroup, and picks the
 * refusal by table and action.
 */
#include "shell/QorUserReach.h"

#include "db/QorDBUtils.h"
#include "framework/QorWriteGate.h"
#include "platform/dac/DataSet.h"
#include "shell/QorGroupRights.h"
#include "util/QorTextParts.h"
#include "util/SqlGuards.h"

#include <QSet>

#include <algorithm>

namespace {

// An empty list becomes NULL because MySQL rejects "IN ()", while "IN (NULL)" is valid and matches
// no row. {3, 7} gives "3,7".
QString idList(const QList<int> &AIDs)
{
    QStringList parts;
    for (int id : AIDs)
        parts << QString::number(id);
    return parts.isEmpty() ? QStringLiteral("NULL") : parts.join(u',');
}

// Takes the first column in the statement's own order, so the callers' ORDER BY decides the order
// of the list. NULL links are dropped instead of turning into ID 0.
QList<int> idsOf(TQorConnection &AConnection, const QString &ASql)
{
    QList<int> out;
    const auto rows = ExecuteOrRaise(AConnection, ASql);
    for (rows->First(); !rows->Eof(); rows->Next())
        if (!rows->Fields(0).IsNull())
            out << rows->Fields(0).AsInteger();
    return out;
}

// The editor's groups that grant anything: a switched-off group gives its users nothing.
QList<int> activeGroups(TQorConnection &AConnection, const TQorUserDetails &AEditor)
{
    const QList<int> groups(AEditor.GroupIDs.begin(), AEditor.GroupIDs.end());
    if (groups.isEmpty())
        return {};
    // IFNULL counts a group whose INACTIVE is NULL as active. A group ID without a row in tblgroup
    // drops out here too.
    return idsOf(AConnection, QStringLiteral("SELECT ID FROM tblgroup WHERE ID IN (%1) AND IFNULL(INACTIVE, 0) = 0 ORDER BY ID")
                                  .arg(idList(groups)));
}

// The first of AWanted outside AHeld, named from ATable as «<AWord> "<NAME>"».
QString firstBeyond(TQorConnection &AConnection, const QList<int> &AWanted, const QList<int> &AHeld, const char *ATable,
                    const char *AWord)
{
    QList<int> wanted = AWanted;
    // Sorting makes the lowest missing ID the one named, whatever order the caller passed: wanted
    // {9, 4, 6} against held {4} names 6.
    std::sort(wanted.begin(), wanted.end());
    const QSet<int> held(AHeld.begin(), AHeld.end());
    for (int id : wanted) {
        if (id <= 0 || held.contains(id))
            continue;
        const QVariant name =
            GetSqlValue(AConnection, QStringLiteral("SELECT NAME FROM `%1` WHERE ID = %2").arg(QLatin1String(ATable)).arg(id));
        // A row without a name to read is shown by its number. The text must not be empty here,
        // since the callers take an empty text as permission.
        return QStringLiteral("%1 \"%2\"").arg(QString::fromUtf8(AWord), name.isValid() ? name.toString() : QString::number(id));
    }
    return QString();
}

} // namespace

// In a store's link rows CARD_ID is the store and GROUP_ID the group; the company links of
// GroupsCompanies hold the group in CARD_ID instead.
QList<int> GroupsStores(TQorConnection &AConnection, const QList<int> &AGroupIDs)
{
    if (AGroupIDs.isEmpty())
        return {};
    return idsOf(AConnection, QStringLiteral("SELECT DISTINCT CARD_ID FROM tblcardcard WHERE TABLENAME = 'tblstock' AND GROUP_ID "
                                             "IN (%1) ORDER BY CARD_ID")
                                  .arg(idList(AGroupIDs)));
}

// An empty result is read in two ways: EditorCompanies replaces it with the working company, while
// GroupPlacesBeyondEditor takes it as no company to check.
QList<int> GroupsCompanies(TQorConnection &AConnection, const QList<int> &AGroupIDs)
{
    if (AGroupIDs.isEmpty())
        return {};
    return idsOf(AConnection, QStringLiteral("SELECT DISTINCT COMPANY_ID FROM tblcardcard WHERE TABLENAME = 'tblgroup' AND "
                                             "CARD_ID IN (%1) ORDER BY COMPANY_ID")
                                  .arg(idList(AGroupIDs)));
}

// There is no fallback as for companies: without a store link in his active groups the editor
// reaches no store, and each store asked about lies beyond him.
QList<int> EditorStores(TQorConnection &AConnection, const TQorUserDetails &AEditor)
{
    return GroupsStores(AConnection, activeGroups(AConnection, AEditor));
}

QList<int> EditorCompanies(TQorConnection &AConnection, const TQorUserDetails &AEditor)
{
    const QList<int> linked = GroupsCompanies(AConnection, activeGroups(AConnection, AEditor));
    // With links {2, 5} the working company is not added to them; with none and CurrentCompanyID 1
    // the answer is {1}.
    return linked.isEmpty() ? QList<int>{CurrentCompanyID} : linked;
}

QString StoreBeyondEditor(TQorConnection &AConnection, const TQorUserDetails &AEditor, const QList<int> &AStores)
{
    if (AEditor.IsAdmin || AStores.isEmpty())
        return QString();
    return firstBeyond(AConnection, AStores, EditorStores(AConnection, AEditor), "tblstock", "kho");
}

QString CompanyBeyondEditor(TQorConnection &AConnection, const TQorUserDetails &AEditor, const QList<int> &ACompanies)
{
    if (AEditor.IsAdmin || ACompanies.isEmpty())
        return QString();
    return firstBeyond(AConnection, ACompanies, EditorCompanies(AConnection, AEditor), "tblcompany", "công ty");
}

// Stores are judged before companies, so a group that goes beyond on both is refused with the
// store named. AGroupIDs is not filtered by INACTIVE as the editor's own groups are: a
// switched-off group counts with its links.
QString GroupPlacesBeyondEditor(TQorConnection &AConnection, const TQorUserDetails &AEditor, const QList<int> &AGroupIDs)
{
    if (AEditor.IsAdmin || AGroupIDs.isEmpty())
        return QString();
    const QString store = StoreBeyondEditor(AConnection, AEditor, GroupsStores(AConnection, AGroupIDs));
    if (!store.isEmpty())
        return store;
    return CompanyBeyondEditor(AConnection, AEditor, GroupsCompanies(AConnection, AGroupIDs));
}

// Judges the memberships stored in tblusergroup; groups listed on an open card but not yet saved
// are not seen here.
QString StoredUserBeyondEditor(TQorConnection &AConnection, const TQorUserDetails &AEditor, qint64 AUserID)
{
    if (AEditor.IsAdmin || AUserID <= 0)
        return QString();
    const QList<int> groups =
        idsOf(AConnection, QStringLiteral("SELECT GROUP_ID FROM tblusergroup WHERE USER_ID = %1 ORDER BY GROUP_ID").arg(AUserID));
    const QString beyond = GroupBeyondEditor(AConnection, AEditor, groups);
    return beyond.isEmpty() ? QString() : QStringLiteral("người này thuộc ") + beyond;
}

QString StoredGroupBeyondEditor(TQorConnection &AConnection, const TQorUserDetails &AEditor, qint64 AGroupID)
{
    if (AEditor.IsAdmin || AGroupID <= 0)
        return QString();
    return GroupBeyondEditor(AConnection, AEditor, {int(AGroupID)});
}

QString UserChangeRefusal(TQorConnection &AConnection, const TQorUserDetails &AEditor, qint64 AUserID)
{
    const QString beyond = StoredUserBeyondEditor(AConnection, AEditor, AUserID);
    return beyond.isEmpty() ? QString() : QStringLiteral("Bạn không được sửa người truy cập này: %1.").arg(beyond);
}

QString UserDeleteRefusal(TQorConnection &AConnection, const TQorUserDetails &AEditor, qint64 AUserID)
{
    const QString beyond = StoredUserBeyondEditor(AConnection, AEditor, AUserID);
    if (beyond.isEmpty())
        return QString();
    // The name is read only once a refusal is certain, so an allowed delete does not pay for this
    // query.
    const QVariant name = GetSqlValue(AConnection, QStringLiteral("SELECT NAME FROM tbluser WHERE ID = %1").arg(AUserID));
    return QStringLiteral("Bạn không được xóa người truy cập \"%1\": %2.").arg(name.toString(), beyond);
}

QString GroupChangeRefusal(TQorConnection &AConnection, const TQorUserDetails &AEditor, qint64 AGroupID)
{
    if (AEditor.IsAdmin || AGroupID <= 0)
        return QString();
    const auto stored =
        ExecuteOrRaise(AConnection, QStringLiteral("SELECT NAME, IFNULL(ISADMIN, 0) FROM tblgroup WHERE ID = %1").arg(AGroupID));
    // An administrator group is refused on its ISADMIN flag before its reach is compared, so the
    // refusal does not depend on which links it has.
    if (!stored->Eof() && stored->Fields(1).AsInteger() == 1)
        return QStringLiteral("Bạn không có quyền Admin nên không được sửa nhóm \"%1\" có quyền Admin.").arg(stored->Fields(0).AsString());
    const QString beyond = StoredGroupBeyondEditor(AConnection, AEditor, AGroupID);
    return beyond.isEmpty() ? QString() : QStringLiteral("Bạn không được sửa %1.").arg(beyond);
}

QString GroupDeleteRefusal(TQorConnection &AConnection, const TQorUserDetails &AEditor, qint64 AGroupID)
{
    const QString beyond = StoredGroupBeyondEditor(AConnection, AEditor, AGroupID);
    return beyond.isEmpty() ? QString() : QStringLiteral("Bạn không được xóa %1.").arg(beyond);
}

namespace {

// Every road that changes or deletes a stored user or group (the card's save, New with pending
// changes, the card's and the list's delete, a status change) asks these through the write gate.
QString storedReachCheck(TQorConnection &AConnection, const TQorWriteRequest &ARequest, qint64 AID)
{
    // A new card has no stored row to judge, so it passes here.
    if (AID <= 0 || (ARequest.Action != TQorWriteAction::Edit && ARequest.Action != TQorWriteAction::Delete))
        return QString();
    // The editor is the user carried by the request's card; a card without one is judged by the
    // signed-in user's details.
    const TQorUserDetails &editor = ARequest.Card.UserDetails.UserID > 0 ? ARequest.Card.UserDetails : UserDetails;
    const bool deleting = ARequest.Action == TQorWriteAction::Delete;
    if (ARequest.Table().compare(QStringLiteral("tbluser"), Qt::CaseInsensitive) == 0)
        return deleting ? UserDeleteRefusal(AConnection, editor, AID) : UserChangeRefusal(AConnection, editor, AID);
    // Whatever is not tbluser is taken as tblgroup. Registering this check for a third table would
    // judge its IDs as group IDs.
    return deleting ? GroupDeleteRefusal(AConnection, editor, AID) : GroupChangeRefusal(AConnection, editor, AID);
}

// The constant exists for the run of its initialiser, so RegisterWriteCheck has to work during
// static initialisation, before objects of other source files are sure to be built.
const bool kReachChecks = [] {
    RegisterWriteCheck(QStringLiteral("tbluser"), storedReachCheck);
    RegisterWriteCheck(QStringLiteral("tblgroup"), storedReachCheck);
    return true;
}();

} // namespace
