#include "framework/QorWriteGate.h"

#include "controls/QorMsgBox.h"
#include "db/QorDBUtils.h"
#include "db/QorRecordGuards.h"
#include "db/QorRights.h"
#include "util/QorMessageTypes.h"
#include "util/SqlGuards.h"

#include <QHash>

namespace {

using namespace MsgType;

QHash<QString, QList<TQorWriteCheck>> &registeredChecks()
{
    static QHash<QString, QList<TQorWriteCheck>> checks;
    return checks;
}

bool holdsActionRight(const TQorRightDetails &ARights, TQorWriteAction AAction)
{
    if (ARights.NotCheckRights)
        return true;
    switch (AAction) {
    case TQorWriteAction::Insert: return ARights.INSERT;
    case TQorWriteAction::Edit: return ARights.EDIT;
    // Deleting a record changes it: the right to change it goes with the right to delete.
    case TQorWriteAction::Delete: return ARights.DELETE && ARights.EDIT;
    case TQorWriteAction::Approval: return ARights.APPROVAL;
    }
    return false;
}

// The creator's lock needs the columns that say who made the record and when.
bool hasCreatorColumns(TQorConnection &AConnection, const QString &ATable)
{
    const QVariant found = GetSqlValue(
        AConnection, QStringLiteral("SELECT COUNT(*) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND "
                                    "TABLE_NAME = '%1' AND COLUMN_NAME IN ('USER_ID','CREATEDTIME','ACCESSTIME')")
                         .arg(SqlEscape(ATable)));
    return found.toInt() == 3;
}

bool periodLocked(TQorConnection &AConnection, int APeriodID)
{
    const QVariant locked = GetSqlValue(AConnection, QStringLiteral("SELECT ISLOCKED FROM tblperiod WHERE ID=%1").arg(APeriodID));
    return locked.isValid() && !locked.isNull() && locked.toInt() == 1;
}

QString ownRefusal(TQorConnection &AConnection, const TQorWriteRequest &ARequest, qint64 AID)
{
    const auto found = registeredChecks().constFind(ARequest.Table().toLower());
    if (found == registeredChecks().constEnd())
        return QString();
    for (const TQorWriteCheck &check : *found) {
        const QString refusal = check(AConnection, ARequest, AID);
        if (!refusal.isEmpty())
            return refusal;
    }
    return QString();
}

void refuse(TQorWriteVerdict &AVerdict, TQorRefusal AKind, const QString &AMessage)
{
    ++AVerdict.RefusedCount;
    if (AVerdict.Refused != TQorRefusal::None)
        return;
    AVerdict.Refused = AKind;
    AVerdict.Message = AMessage;
}

// The guards of the catalogs that keep the program usable: one's own company, group and user,
// and the last of each.
QString keepsTheProgramUsable(TQorConnection &AConnection, const TQorWriteRequest &ARequest, qint64 AID)
{
    if (ARequest.Action != TQorWriteAction::Delete || AID <= 0)
        return QString();
    const QString table = ARequest.Table();
    const auto onlyRow = [&] { return GetRecordCount(AConnection, table) <= 1; };
    if (table.compare(QStringLiteral("tblcompany"), Qt::CaseInsensitive) == 0) {
        if (AID == CurrentCompanyID)
            return QStringLiteral("Bạn không thể xóa tự xóa công ty của mình. Muốn xóa bạn hãy đăng nhập bằng tài khoản của "
                                  "công ty khác.");
        if (onlyRow())
            return QStringLiteral("Bạn không thể xóa công ty duy nhất.");
    } else if (table.compare(QStringLiteral("tblgroup"), Qt::CaseInsensitive) == 0) {
        if (UserInGroup(int(AID), ARequest.Card.UserDetails.UserID > 0 ? ARequest.Card.UserDetails : UserDetails))
            return QStringLiteral("Bạn không thể xóa tự xóa nhóm mà mình nằm trong nó.");
        if (onlyRow())
            return QStringLiteral("Bạn không thể xóa nhóm duy nhất.");
    } else if (table.compare(QStringLiteral("tbluser"), Qt::CaseInsensitive) == 0) {
        if (AID == UserDetails.UserID)
            return QStringLiteral("Bạn không thể xóa tự xóa chính mình.");
        if (onlyRow())
            return QStringLiteral("Bạn không thể xóa tài khoản duy nhất.");
    }
    return QString();
}

const bool kBuiltinChecks = [] {
    for (const char *table : {"tblcompany", "tblgroup", "tbluser"})
        RegisterWriteCheck(QString::fromLatin1(table), keepsTheProgramUsable);
    return true;
}();

} // namespace

QString TQorWriteRequest::Table() const
{
    return Card.TABLENAME.isEmpty() ? CardTableNames[Card.CardType].toString() : Card.TABLENAME;
}

void RegisterWriteCheck(const QString &ATable, const TQorWriteCheck &ACheck)
{
    registeredChecks()[ATable.toLower()].append(ACheck);
}

TQorWriteVerdict CheckWrite(TQorConnection &AConnection, const TQorWriteRequest &ARequest)
{
    TQorWriteVerdict verdict;
    const TQorRightDetails &rights = ARequest.Card.RightDetails;
    const QString table = ARequest.Table();
    const bool stored = ARequest.Action != TQorWriteAction::Insert;
    const QList<qint64> ids = stored ? ARequest.IDs : QList<qint64>{0};
    if (stored && ids.isEmpty())
        return verdict;

    bool right = holdsActionRight(rights, ARequest.Action);
    const bool lockedByCreator = stored && ARequest.Action != TQorWriteAction::Approval && !rights.NotCheckRights &&
                                 right && hasCreatorColumns(AConnection, table);
    for (const qint64 id : ids) {
        bool allowed = right;
        // A record another user made is not the clerk's to change, nor to delete.
        if (allowed && lockedByCreator && id > 0)
            allowed = CanChangeRecord(AConnection, ARequest.Card, int(id)) ||
                      (ARequest.ApprovalPassesRecordLock && rights.APPROVAL);
        if (ARequest.FormRight)
            ARequest.FormRight(allowed);
        if (!allowed) {
            refuse(verdict, TQorRefusal::Right, QString());
            continue;
        }
        if (ARequest.Voucher) {
            const bool locked = id > 0 ? IsRecordPeriodLocked(AConnection, int(id), table)
                                       : !ARequest.FormChecksNewPeriod &&
                                             periodLocked(AConnection, ARequest.PeriodID > 0 ? ARequest.PeriodID : CurrentPeriodID);
            if (locked) {
                refuse(verdict, TQorRefusal::Lock, kPeriodLockedText);
                continue;
            }
        }
        if (const QString own = ownRefusal(AConnection, ARequest, id); !own.isEmpty()) {
            refuse(verdict, TQorRefusal::Own, own);
            continue;
        }
        if (id > 0)
            verdict.Allowed << id;
    }
    return verdict;
}

void ShowRefusal(const TQorWriteVerdict &AVerdict)
{
    switch (AVerdict.Refused) {
    case TQorRefusal::None: break;
    case TQorRefusal::Right: MsgUserNotExists(); break;
    case TQorRefusal::Lock:
    case TQorRefusal::Own: MsgBox(AVerdict.Message, kError); break;
    }
}

bool PassWriteGate(TQorConnection &AConnection, const TQorWriteRequest &ARequest)
{
    const TQorWriteVerdict verdict = CheckWrite(AConnection, ARequest);
    ShowRefusal(verdict);
    return verdict.Passed();
}

TQorWriteRequest WriteRequestForCommand(TQorConnection &AConnection, int ACommandID, const QString &ATable,
                                        TQorWriteAction AAction, const QList<qint64> &AIDs)
{
    TQorWriteRequest request;
    request.Action = AAction;
    request.IDs = AIDs;
    request.Card.TABLENAME = ATable;
    request.Card.UserDetails = UserDetails;
    request.Card.CommandInfo.ID = ACommandID;
    request.Card.CommandInfo.COMMAND_ID = ACommandID;
    if (UserDetails.RightDetails.HasQuery)
        request.Card.RightDetails = UserDetails.RightDetails;
    // Rights not found grant nothing: the record stays cleared.
    if (!GetCommandRights(&AConnection, UserDetails.UserID, ACommandID, request.Card.RightDetails))
        request.Card.RightDetails = TQorRightDetails();
    return request;
}

QList<qint64> IdsOfList(const QString &AIds)
{
    QList<qint64> ids;
    if (IsEmptyIdList(AIds))
        return ids;
    for (const QString &piece : SqlIdList(AIds).split(u',', Qt::SkipEmptyParts))
        ids << piece.trimmed().toLongLong();
    return ids;
}
