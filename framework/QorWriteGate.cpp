/*
 * Decides record by record whether a write may go ahead, and runs the write only on that decision.
 * CheckWrite gathers the IDs, tests right, creator's lock, form, voucher lock and registered
 * checks in that order, then checkReached withdraws records whose deletion or side updates would
 * hit a voucher held elsewhere. The verdict carries the outcome to a message, an exception or the
 * writing callback. RunGatedWrite and PassWriteGateWithin check with row locks inside a
 * transaction; PassWriteGate takes the request as given, so without locks its answer can go stale
 * before the write.
 */
#include "framework/QorWriteGate.h"

#include "framework/QorWriteGateRows.h"

#include "controls/QorMsgBox.h"
#include "db/QorDBUtils.h"
#include "db/QorRecordGuards.h"
#include "db/QorRetriedTransaction.h"
#include "db/QorRights.h"
#include "db/QorSchemaCache.h"
#include "util/QorMessageTypes.h"
#include "util/SqlGuards.h"

#include <QHash>
#include <QSet>

namespace {

using namespace MsgType;

// The map lives inside the function so that it is built on first use: kBuiltinChecks registers
// while static objects are still being initialised, when a map at namespace level might not exist
// yet for another source file.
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

// What the table keeps: who made a record and when (the creator's lock), a record's own lock
// and its period (a voucher, held by both locks whatever road writes it).
struct TableTraits
{
    bool Creator = false;
    bool Voucher = false;
};

TableTraits tableTraits(TQorConnection &AConnection, const QString &ATable)
{
    // Asked on every save: the table's columns are read once a session and kept with it.
    const QStringList columns = CachedTableColumns(AConnection, ATable);
    const auto has = [&](const char *AColumn) { return columns.contains(QLatin1String(AColumn)); };
    TableTraits traits;
    traits.Creator = has("USER_ID") && has("CREATEDTIME") && has("ACCESSTIME");
    traits.Voucher = has("ISLOCKED") && has("PERIOD_ID") && ATable.compare(QStringLiteral("tblperiod"), Qt::CaseInsensitive) != 0;
    return traits;
}

// Runs the table's checks in the order they were registered and stops at the first that answers
// with text. The name is lowered just as RegisterWriteCheck lowers it; a table with no registered
// check passes.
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

// Counts each refusal but keeps the kind and message of the first: one refused by right and then
// two by lock end with RefusedCount 3 and Refused at Right.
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
        // The user is the one in the request's card when its UserID is above 0, otherwise the
        // signed-in one.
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

// Registers while static objects are initialised; the bool only gives the lambda something to
// initialise. One function serves the three tables and tells them apart by the request's table
// name.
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

namespace {

const QString kNoRightText = QStringLiteral("Quyền của bạn không được thực hiện chức năng này.\r\n"
                                            "Bạn hãy liên hệ với người quản trị hệ thống đề nghị được cấp quyền.");

// IdsSql takes precedence: when it is set, IDs is not read.
QList<qint64> requestedIds(TQorConnection &AConnection, const TQorWriteRequest &ARequest)
{
    if (ARequest.IdsSql.isEmpty()) {
        // Inside the write the named rows are locked first, so that what the checks below read of
        // them (their maker, their locks) stays as read until the write commits.
        if (ARequest.LockRows && !ARequest.IDs.isEmpty() && CachedTableColumns(AConnection, ARequest.Table()).contains(QLatin1String("ID")))
            ExecuteOrRaise(AConnection, QStringLiteral("SELECT ID FROM `%1` WHERE ID IN (%2) FOR UPDATE")
                                            .arg(SqlIdent(ARequest.Table()), IdListText(ARequest.IDs)));
        return ARequest.IDs;
    }
    QList<qint64> ids;
    // The clause is added at the very end, so IdsSql must finish where FOR UPDATE may follow,
    // without a semicolon, and must select the ID as its first column.
    const auto found = ExecuteOrRaise(AConnection, ARequest.IdsSql + (ARequest.LockRows ? QStringLiteral(" FOR UPDATE") : QString()));
    for (found->First(); !found->Eof(); found->Next())
        ids << found->Fields(0).AsLargeInt();
    return ids;
}

// The vouchers the write reaches besides the records it names pass as the named ones do: the
// record lock (with the command's right to change them), their own lock and their period's. One
// held refuses the named record it comes from, or the whole write when it comes from the write.
void checkReached(TQorConnection &AConnection, const TQorWriteRequest &ARequest, const QList<qint64> &ADeleted,
                  TQorWriteVerdict &AVerdict)
{
    const QList<qorgate::TReachedVoucher> reached =
        qorgate::ReachedVouchers(AConnection, ARequest.Table(), ADeleted, ARequest.Touched, ARequest.LockRows);
    QHash<QString, QList<qint64>> byTable;
    for (const qorgate::TReachedVoucher &voucher : reached)
        byTable[voucher.Table] << voucher.ID;
    QHash<QString, QHash<qint64, qorgate::TVoucherLock>> locks;
    QHash<QString, QSet<qint64>> changeable;
    const bool recordLock = !ARequest.Card.RightDetails.NotCheckRights;
    for (auto it = byTable.constBegin(); it != byTable.constEnd(); ++it) {
        locks.insert(it.key(), qorgate::VoucherLocks(AConnection, it.key(), it.value(), ARequest.LockRows));
        if (recordLock) {
            // ChangeableRecords takes its table from the card, so a copy is pointed at the reached
            // table while the request goes on naming its own.
            TQorCardDetails card = ARequest.Card;
            card.TABLENAME = it.key();
            // Deleting changes the voucher: the right to change it goes with the right to delete.
            card.RightDetails.EDIT = card.RightDetails.EDIT && holdsActionRight(ARequest.Card.RightDetails, ARequest.Action);
            changeable.insert(it.key(), ChangeableRecords(AConnection, card, it.value()));
        }
    }
    // Named records already refused in this loop. If record 5 reaches locked vouchers 8 and 9,
    // voucher 8 refuses it and 9 is passed over, so RefusedCount rises by one, not two.
    QSet<qint64> refusedRoots;
    for (const qorgate::TReachedVoucher &voucher : reached) {
        const auto lock = locks[voucher.Table].constFind(voucher.ID);
        if (lock == locks[voucher.Table].constEnd())
            continue; // gone meanwhile: nothing of it is written
        TQorRefusal kind = TQorRefusal::None;
        if (recordLock && !changeable[voucher.Table].contains(voucher.ID))
            kind = TQorRefusal::Right;
        else if (lock->Locked)
            kind = TQorRefusal::Lock;
        if (kind == TQorRefusal::None || (voucher.Root != 0 && refusedRoots.contains(voucher.Root)))
            continue;
        // Must be read before refuse sets Refused. Holder belongs to the first refusal alone;
        // after an earlier one, a voucher named here would be shown under the wrong message.
        const bool first = AVerdict.Refused == TQorRefusal::None;
        refuse(AVerdict, kind, kind == TQorRefusal::Lock ? kPeriodLockedText : QString());
        if (first)
            AVerdict.Holder = QStringLiteral("Chứng từ liên quan: %1.")
                                  .arg(qorgate::VoucherName(AConnection, voucher.Table, voucher.ID));
        // Root 0 marks a voucher reached through Touched and not through one named record, so no
        // single ID can be dropped: nothing stays allowed and the search ends.
        if (voucher.Root == 0) {
            AVerdict.Allowed.clear();
            return;
        }
        refusedRoots.insert(voucher.Root);
        AVerdict.Allowed.removeAll(voucher.Root);
    }
}

} // namespace

TQorWriteVerdict CheckWrite(TQorConnection &AConnection, const TQorWriteRequest &ARequest)
{
    TQorWriteVerdict verdict;
    const TQorRightDetails &rights = ARequest.Card.RightDetails;
    const QString table = ARequest.Table();
    const bool stored = ARequest.Action != TQorWriteAction::Insert;
    // A new record is judged as a single ID 0, which lets one loop serve every action; the 0 is
    // kept out of Allowed.
    const QList<qint64> ids = stored ? requestedIds(AConnection, ARequest) : QList<qint64>{0};
    // With nothing named and nothing touched the verdict passes with Allowed empty, so Passed
    // alone does not prove that there are rows to write.
    if (stored && ids.isEmpty() && ARequest.Touched.isEmpty())
        return verdict;

    const bool right = holdsActionRight(rights, ARequest.Action);
    const TableTraits traits = tableTraits(AConnection, table);
    // The creator's lock is asked only where it can alter the answer: not for a new row, an
    // approval, a user freed of rights checks, one who lacks the right anyway, or a table without
    // the maker's columns.
    const bool lockedByCreator =
        stored && ARequest.Action != TQorWriteAction::Approval && !rights.NotCheckRights && right && traits.Creator;
    // A stored voucher is held by its locks on every road, a list's as its form's.
    const bool voucher = ARequest.Voucher || (stored && traits.Voucher);
    // One statement for the creators of all the records and one for their locks, not one per record.
    QSet<qint64> changeable;
    // The set stays empty when the approver's right passes the lock; the loop tests the same
    // condition again, so the empty set is not taken for a refusal.
    if (lockedByCreator && !(ARequest.ApprovalPassesRecordLock && rights.APPROVAL))
        changeable = ChangeableRecords(AConnection, ARequest.Card, ids);
    QHash<qint64, qorgate::TVoucherLock> locks;
    if (voucher && stored)
        locks = qorgate::VoucherLocks(AConnection, table, ids, ARequest.LockRows);
    // Concerns a new voucher alone. With PeriodID 0 the working period is asked;
    // FormChecksNewPeriod leaves this false, so that the form's own message is the one given.
    const bool newLocked = ARequest.Voucher && !stored && !ARequest.FormChecksNewPeriod &&
                           qorgate::PeriodLocked(AConnection, ARequest.PeriodID > 0 ? ARequest.PeriodID : CurrentPeriodID,
                                                 ARequest.LockRows);
    for (const qint64 id : ids) {
        bool allowed = right;
        // A record another user made is not the clerk's to change, nor to delete.
        if (allowed && lockedByCreator && id > 0)
            allowed = changeable.contains(id) || (ARequest.ApprovalPassesRecordLock && rights.APPROVAL);
        // The form gets the answer by reference and may turn it either way, a refusal into a pass
        // too, but it cannot lift the voucher lock tested after it.
        if (ARequest.FormRight)
            ARequest.FormRight(allowed);
        if (!allowed) {
            refuse(verdict, TQorRefusal::Right, QString());
            continue;
        }
        if (voucher) {
            // A voucher gone meanwhile holds nothing; its write finds no row.
            const bool locked = id > 0 ? locks.value(id).Locked : newLocked;
            if (locked) {
                refuse(verdict, TQorRefusal::Lock, kPeriodLockedText);
                continue;
            }
        }
        // Comes last, so a registered check sees only records that passed right and lock. It runs
        // for a new record too, with ID 0.
        if (const QString own = ownRefusal(AConnection, ARequest, id); !own.isEmpty()) {
            refuse(verdict, TQorRefusal::Own, own);
            continue;
        }
        if (id > 0)
            verdict.Allowed << id;
    }
    const bool deleting = ARequest.Action == TQorWriteAction::Delete;
    // Only records still allowed are followed, since a refused one is not deleted. The conditional
    // hands over a copy of Allowed, which keeps that list whole while checkReached removes IDs
    // from the verdict.
    if ((deleting && !verdict.Allowed.isEmpty()) || !ARequest.Touched.isEmpty())
        checkReached(AConnection, ARequest, deleting ? verdict.Allowed : QList<qint64>(), verdict);
    return verdict;
}

// A refusal by right is stored without a message, so its text is filled in here; a passed verdict
// gives an empty string.
QString RefusalText(const TQorWriteVerdict &AVerdict)
{
    QString text = AVerdict.Refused == TQorRefusal::Right ? kNoRightText : AVerdict.Message;
    if (!AVerdict.Holder.isEmpty())
        text += QStringLiteral("\r\n") + AVerdict.Holder;
    return text;
}

void ShowRefusal(const TQorWriteVerdict &AVerdict)
{
    switch (AVerdict.Refused) {
    case TQorRefusal::None: break;
    case TQorRefusal::Right:
        if (AVerdict.Holder.isEmpty())
            MsgUserNotExists();
        else
            MsgBox(RefusalText(AVerdict), kError);
        break;
    case TQorRefusal::Lock:
    case TQorRefusal::Own: MsgBox(RefusalText(AVerdict), kError); break;
    }
}

bool PassWriteGate(TQorConnection &AConnection, const TQorWriteRequest &ARequest)
{
    const TQorWriteVerdict verdict = CheckWrite(AConnection, ARequest);
    ShowRefusal(verdict);
    return verdict.Passed();
}

TQorWriteRefused::TQorWriteRefused(const TQorWriteVerdict &AVerdict)
    : std::runtime_error(RefusalText(AVerdict).toStdString())
    , Verdict(AVerdict)
{
}

// The request comes by value, so LockRows is switched on in a copy. Row locks last only as long as
// the transaction, so the call needs one already open.
void PassWriteGateWithin(TQorConnection &AConnection, TQorWriteRequest ARequest)
{
    ARequest.LockRows = true;
    if (const TQorWriteVerdict verdict = CheckWrite(AConnection, ARequest); !verdict.Passed())
        throw TQorWriteRefused(verdict);
}

bool RunGatedWrite(TQorConnection &AConnection, const TQorWriteRequest &ARequest, TQorGatePass APass,
                   const std::function<bool(const TQorWriteVerdict &)> &AWrite, TQorWriteVerdict *AVerdict)
{
    TQorWriteRequest locked = ARequest;
    locked.LockRows = true;
    // Taken before RunInOwnTransaction: inside the lambda a transaction is open in either case,
    // and the two could no longer be told apart.
    const bool callers = AConnection.InTransaction();
    // Both are read after the lambda, and each run of it assigns them anew, so nothing of an
    // earlier run survives should the body be run again.
    TQorWriteVerdict verdict;
    bool refused = false;
    const bool written = RunInOwnTransaction(AConnection, true, [&] {
        verdict = CheckWrite(AConnection, locked);
        const bool stored = locked.Action != TQorWriteAction::Insert;
        switch (APass) {
        case TQorGatePass::AllOrNothing: refused = !verdict.Passed(); break;
        // With IDs 4, 5 and 6 of which only 5 is refused, a delete goes ahead with 4 and 6 here
        // but stops under AllOrNothing. When no row is found at all the verdict has passed, and
        // AWrite is called with Allowed empty.
        case TQorGatePass::AnyPassed: refused = stored && verdict.Allowed.isEmpty() && !verdict.Passed(); break;
        case TQorGatePass::WhatPasses: refused = false; break;
        }
        if (refused) {
            // Throwing stops the caller's whole transaction, where a plain false could leave its
            // earlier statements to be committed. The code after the lambda is then skipped, so
            // AVerdict is not filled.
            if (callers)
                throw TQorWriteRefused(verdict);
            return false;
        }
        return AWrite(verdict);
    });
    if (AVerdict)
        *AVerdict = verdict;
    // Shown only after the transaction has ended, so that no row locks are held while a message
    // box waits for the user.
    if (refused)
        ShowRefusal(verdict);
    return written && !refused;
}

// An empty list gives an empty text, and IN () is an error in MySQL, so callers must rule out the
// empty list first.
QString IdListText(const QList<qint64> &AIDs)
{
    QStringList ids;
    ids.reserve(AIDs.size());
    for (const qint64 id : AIDs)
        ids << QString::number(id);
    return ids.join(u',');
}

TQorWriteRequest WriteRequestForCommand(TQorConnection &AConnection, int ACommandID, const QString &ATable,
                                        TQorWriteAction AAction, const QList<qint64> &AIDs)
{
    // Voucher and PeriodID keep their defaults. A stored voucher is still recognised by its
    // columns, but a new one is held by its period only when the caller sets Voucher.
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
    // Empty pieces are skipped and blanks trimmed, so a text of 4, 7,,9 at this point gives 4, 7
    // and 9. A piece that is no number becomes 0, toLongLong's answer on failure.
    for (const QString &piece : SqlIdList(AIds).split(u',', Qt::SkipEmptyParts))
        ids << piece.trimmed().toLongLong();
    return ids;
}
