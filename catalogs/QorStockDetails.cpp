/*
 * Saves a store together with two sets of links: the groups ticked in chlGroup, kept in
 * tblcardcard, and the barred users, kept in tblcarduser and edited through CardRights. An editor
 * who is no admin may change a stored store's links only for groups and users within his reach.
 * DoCheckData asks this first and shows the refusal; DoRecordData asks again with the links locked
 * and throws before anything is written. The save then goes from the store row to its ID, the bars
 * and the groups, because the link rows need that ID.
 */
#include "catalogs/QorStockDetails.h"

#include "catalogs/QorCardDetailsRights.h"
#include "catalogs/QorCatalogDescriptions.h"
#include "controls/QorCheckListEdit.h"
#include "controls/QorMsgBox.h"
#include "util/QorMessageTypes.h"
#include "db/QorDBUtils.h"
#include "framework/QorPlaceControl.h"
#include "framework/QorWriteGate.h"
#include "platform/dac/DataSet.h"
#include "shell/QorUserReach.h"
#include "util/SqlGuards.h"

#include <QSet>
#include <stdexcept>

namespace {

const QString kLinkTable = QStringLiteral("tblcardcard");
const QString kOwnerTable = QStringLiteral("tblstock");

// The IDs a statement selects (its first column).
QSet<qint64> idsOf(TQorConnection &ACnn, const QString &ASql)
{
    QSet<qint64> ids;
    const auto rows = ExecuteOrRaise(ACnn, ASql);
    for (rows->First(); !rows->Eof(); rows->Next())
        ids.insert(rows->Fields(0).AsLargeInt());
    return ids;
}

// The IDs ticked or listed on one side only: those the save changes.
QList<qint64> changedIds(const QSet<qint64> &AStored, const QSet<qint64> &AShown)
{
    // What is on both sides is taken out of the union: stored {1,2,3} and shown {2,3,4} give
    // {1,4}, one ID removed and one added.
    QSet<qint64> changed = AStored;
    changed.unite(AShown).subtract(QSet<qint64>(AStored).intersect(AShown));
    QList<qint64> list(changed.cbegin(), changed.cend());
    // A QSet has no fixed order; sorting makes the checks run, and the first refusal appear, in
    // ascending order of ID.
    std::sort(list.begin(), list.end());
    return list;
}

} // namespace

// Groups are asked before users, and the first refusal ends the check, so one reason is reported
// at a time. Within a transaction, the rows read FOR UPDATE stay locked until it ends, so the
// links compared here are still the stored ones when the save rewrites them.
QString TfrmStockDetails::ReachRefusal(bool ALock)
{
    // A new store changes no group's stores but its own; its ID is read only after its insert.
    if (!IsEdit() || UserDetails.IsAdmin)
        return QString();
    TQorConnection &cnn = *Connection();
    const qint64 id = GetCardID();
    // A group ticked or unticked gains or loses this store, a user listed or taken off gains or
    // loses a bar: each is a change of that group or user, which the editor may make only within
    // his reach, as the group and user cards allow it.
    const QString lock = ALock ? QStringLiteral(" FOR UPDATE") : QString();
    // An untouched group list is not rewritten for a stored store, so there is nothing to check.
    if (chlGroup->IsDirty()) {
        QString listed;
        chlGroup->GetIDStrings(true, false, listed);
        QSet<qint64> shown;
        for (const qint64 group : IdsOfList(listed))
            shown.insert(group);
        const QSet<qint64> stored = idsOf(cnn, QStringLiteral("SELECT GROUP_ID FROM `%1` WHERE CARD_ID = %2 AND TABLENAME='%3' "
                                                              "AND GROUP_ID IS NOT NULL%4")
                                                   .arg(kLinkTable)
                                                   .arg(id)
                                                   .arg(kOwnerTable, lock));
        for (const qint64 group : changedIds(stored, shown))
            if (const QString refusal = GroupChangeRefusal(cnn, UserDetails, group); !refusal.isEmpty())
                return refusal;
    }
    // The barred users are compared without asking for a change flag: with 5 and 7 stored and 7
    // and 9 listed, users 5 and 9 are checked.
    const QList<qint64> listedUsers = CardRights->UserIDs();
    const QSet<qint64> shownUsers(listedUsers.cbegin(), listedUsers.cend());
    const QSet<qint64> barred = idsOf(cnn, QStringLiteral("SELECT USER_ID FROM tblcarduser WHERE CARD_ID = %1 AND TABLENAME='%2'%3")
                                               .arg(id)
                                               .arg(kOwnerTable, lock));
    for (const qint64 user : changedIds(barred, shownUsers))
        if (const QString refusal = UserChangeRefusal(cnn, UserDetails, user); !refusal.isEmpty())
            return refusal;
    return QString();
}

bool TfrmStockDetails::DoCheckData()
{
    if (!TfrmDescribedCard::DoCheckData())
        return false;
    // No lock is taken here, as this answer only decides whether the save starts.
    if (const QString refusal = ReachRefusal(false); !refusal.isEmpty()) {
        MsgBox(refusal, MsgType::kError);
        return false;
    }
    return true;
}

TfrmStockDetails::TfrmStockDetails(QWidget *AParent)
    : TfrmDescribedCard(AParent, StockDescription())
{
    QWidget *name = Control(QStringLiteral("edtNAME"));
    chlGroup = new TQorCheckListEdit(ProfilePage());
    chlGroup->setObjectName(QStringLiteral("chlGroup"));
    chlGroup->SetLabelCaption(QStringLiteral("Cho nhóm:"));
    chlGroup->SetAllowEmpty(false);
    // The list stands under the name with the same left edge and width. The next free place and
    // the window height both move by 30, so the page keeps room for it.
    chlGroup->setGeometry(name->x(), NextTop(), name->width(), 24);
    AdvanceTop(30);
    resize(width(), height() + 30);
    CardRights = new TfrmCardDetailsRights;
    CardRights->SetHost(this);
    CardRights->SetPatent(AddTabPage(Pages(), "tabCardRights", QStringLiteral("THIẾT LẬP KHÔNG TRUY CẬP ")), true);
}

bool TfrmStockDetails::DoSetConnectionToCtrls()
{
    TfrmDescribedCard::DoSetConnectionToCtrls();
    CardRights->construct(nullptr, CardDetails(), Connection());
    TQorSQLLookup *lookup = chlGroup->SQLLookup();
    lookup->SetConnection(Connection());
    lookup->SetSQL(QStringLiteral("SELECT ID,NAME FROM tblgroup ORDER BY NAME"));
    lookup->SetTableName(QStringLiteral("tblgroup"));
    lookup->ShowSelectAll = true;
    lookup->SetEnableSQLLookup(true);
    lookup->EnableCheck = true;
    // The user's own group is ticked as a preset; for a stored store DoLoadData puts the stored
    // groups in its place.
    if (UserDetails.GroupID > 0)
        lookup->SetListIDs(QString::number(UserDetails.GroupID));
    return true;
}

bool TfrmStockDetails::DoLoadData()
{
    if (!TfrmDescribedCard::DoLoadData())
        return false;
    CardRights->SetCardDetails(CardDetails());
    CardRights->SetCardID(GetCardID());
    CardRights->SetIsEdit(true);
    CardRights->DoLoadData();
    // DISTINCT keeps a group that is linked twice from being listed twice.
    auto groups = ExecuteOrRaise(*Connection(), QStringLiteral("SELECT DISTINCT GROUP_ID FROM `%1` WHERE CARD_ID = %2 AND "
                                                               "TABLENAME='%3' AND GROUP_ID IS NOT NULL ORDER BY GROUP_ID")
                                                    .arg(kLinkTable)
                                                    .arg(GetCardID())
                                                    .arg(kOwnerTable));
    QStringList ids;
    for (groups->First(); !groups->Eof(); groups->Next())
        ids << groups->FieldByName(QStringLiteral("GROUP_ID")).AsString();
    chlGroup->SQLLookup()->SetListIDs(ids.join(u','));
    // Cleared after the list is filled, so that only later changes count as the user's.
    // ReachRefusal and DoRecordData both rely on this flag to leave the groups of a stored store
    // alone.
    chlGroup->SetIsDirty(false);
    return true;
}

bool TfrmStockDetails::DoRecordData()
{
    TQorConnection *cnn = Connection();
    // Asked again inside the save, the links read FOR UPDATE.
    if (const QString refusal = ReachRefusal(true); !refusal.isEmpty())
        throw std::runtime_error(refusal.toStdString());
    const bool existing = IsEdit();
    const int changed = cnn->ExecuteDirect(BuildStatement());
    // A stored store is judged by the rows matched, since an update that alters no value changes 0
    // rows although it finds 1; its links must still be saved. When no row was matched or
    // inserted, the links are left as they are.
    if (!(existing ? cnn->RowsMatched() > 0 : changed > 0))
        return true;
    // The store's ID before any link row is inserted.
    const qint64 id = GetCardID();
    // A copied store is new: its bars are inserted without touching those of the store it came from.
    CardRights->SetCardDetails(CardDetails());
    CardRights->SetCardID(id);
    CardRights->SetIsEdit(existing);
    CardRights->DoRecordData();
    // A new store has no links yet, so its groups are written even when the preset was left
    // untouched.
    if (!chlGroup->IsDirty() && existing)
        return true;
    QString listed;
    chlGroup->GetIDStrings(true, false, listed);
    const QString ids = SqlIdList(listed);
    if (existing)
        cnn->ExecuteDirect(QStringLiteral("DELETE FROM `%1` WHERE CARD_ID = %2 AND TABLENAME='%3'")
                               .arg(kLinkTable)
                               .arg(id)
                               .arg(kOwnerTable));
    // With no group ticked the save ends after the delete, because an INSERT without any row of
    // values is not valid SQL.
    if (IsEmptyIdList(ids))
        return true;
    QStringList rows;
    // Groups 3 and 8 of store 12 become ('tblstock', 12, 3) and ('tblstock', 12, 8), sent in one
    // INSERT.
    for (const QString &group : ids.split(u','))
        rows << QStringLiteral("('%1', %2, %3)").arg(kOwnerTable).arg(id).arg(group);
    cnn->ExecuteDirect(QStringLiteral("INSERT INTO `%1` (TABLENAME, CARD_ID, GROUP_ID) VALUES").arg(kLinkTable) +
                       rows.join(QStringLiteral(",\r\n")));
    return true;
}
