#pragma once
// The one check every write of a form passes, whatever road it comes by: the card's or voucher's
// save, New with pending changes, closing and saving, deleting from a card or a list, a list's
// status change, a tool that writes at once, an import. It answers from the command's rights,
// the table, the stored records' IDs and the period, so a road with no card open asks it the same
// way as the save button does:
//   1. the right of the action: INSERT; EDIT; DELETE with EDIT; APPROVAL (NotCheckRights grants
//      them all), with the form's last word (an approver may save a voucher's status);
//   2. each stored record's lock: who made it, his department and groups, its age (a record
//      another user made is not a clerk's to change);
//   3. for a voucher, its own lock and its period's lock, or for a new one the lock of the
//      period it goes into;
//   4. the table's own checks (a user who holds more than the editor, deleting oneself…),
//      registered once per table and run by every road.
// A delete also reaches the rows the schema takes with it: vouchers made from the deleted one
// (their link cascades) are deleted too and pass the same checks; lines of another voucher that
// name a deleted one (a payment's journal line naming an invoice) change that voucher, which must
// be open to the user. Rows of other tables a road updates are named in Touched and pass the
// same way. A named record held by any of them is refused, and the message names the voucher
// that holds it.
// A refusal names its message; shown, it is the very message the save button shows. Nothing is
// written by the gate: the road writes only what passed. A road that asks the user first, or
// writes many rows, asks again inside its own transaction with the rows read FOR UPDATE
// (RunGatedWrite), so that what it writes is what was checked.
#include "db/QorDatabase.h"
#include "db/QorTypes.h"

#include <QList>
#include <QString>

#include <functional>
#include <stdexcept>

// What the save and the delete of a voucher say when the voucher or its period is locked.
inline const QString kPeriodLockedText =
    QStringLiteral("Kỳ làm việc đã bị khóa vì vậy bạn không thể thêm/sửa/xóa đối tượng được.");

enum class TQorWriteAction { Insert, Edit, Delete, Approval };

// Rows of another table a road changes besides the records it names: the statement that selects
// their IDs (read again, locked, inside the write's transaction). Each changes its own voucher:
// the row itself when the table is a voucher table, else the voucher its line belongs to.
struct TQorTouchedRows
{
    QString Table;
    QString IdsSql;
};

struct TQorWriteRequest
{
    TQorWriteAction Action = TQorWriteAction::Edit;
    // The command's card details: RightDetails (the rights of its command), TABLENAME (else the
    // table of CardType), UserDetails (who writes).
    TQorCardDetails Card;
    // The stored records written; none for a new record.
    QList<qint64> IDs;
    // A statement selecting the IDs instead (read again by every check, so a check inside the
    // write's transaction sees the rows as they are then, vouchers added meanwhile included).
    QString IdsSql;
    // Rows of other tables the write changes.
    QList<TQorTouchedRows> Touched;
    // Read the rows checked and their periods FOR UPDATE: set inside the
    // write's own transaction, so that no other client changes a lock between check and write.
    bool LockRows = false;
    // Vouchers are held by their own lock and their period's.
    bool Voucher = false;
    // The period a new voucher goes into; 0: the working period.
    int PeriodID = 0;
    // A form that refuses a new voucher of a locked working period with its own message.
    bool FormChecksNewPeriod = false;
    // The form's last word on the right, given what the rights and the record's lock said.
    std::function<void(bool &AAllowed)> FormRight;
    // Whether the record lock may be passed by the approver's right (the form's setting).
    bool ApprovalPassesRecordLock = false;

    QString Table() const;
};

enum class TQorRefusal { None, Right, Lock, Own };

struct TQorWriteVerdict
{
    // The IDs that passed (for a new record: none, and Refused None says it passed).
    QList<qint64> Allowed;
    // The first refusal met, its kind and its message.
    TQorRefusal Refused = TQorRefusal::None;
    QString Message;
    // What holds the first refusal when it is not the record named: the linked or changed
    // voucher, in words shown under the message.
    QString Holder;
    int RefusedCount = 0;

    bool Passed() const { return Refused == TQorRefusal::None; }
};

// The table's own check of one record (ID 0: a new record): empty when it may be written, else
// the message that refuses it. It may read the database; it must not write.
using TQorWriteCheck = std::function<QString(TQorConnection &, const TQorWriteRequest &, qint64 AID)>;

// Adds a check to every write of ATable (case-insensitive). Subsystems register theirs once, when
// their forms are registered; a table may have several.
void RegisterWriteCheck(const QString &ATable, const TQorWriteCheck &ACheck);

// Checks every ID (or the new record) and says which passed; shows nothing, writes nothing.
TQorWriteVerdict CheckWrite(TQorConnection &AConnection, const TQorWriteRequest &ARequest);

// Shows the verdict's refusal as the save button shows it: the rights message for a right or a
// record lock, the lock message for a voucher or its period, the table's own message.
void ShowRefusal(const TQorWriteVerdict &AVerdict);

// All or nothing: true when every record passes; else the first refusal is shown.
bool PassWriteGate(TQorConnection &AConnection, const TQorWriteRequest &ARequest);

// The refusal's text as ShowRefusal shows it.
QString RefusalText(const TQorWriteVerdict &AVerdict);

// A refusal met inside a caller's transaction: its text is the refusal's; the caller rolls back.
class TQorWriteRefused : public std::runtime_error
{
public:
    explicit TQorWriteRefused(const TQorWriteVerdict &AVerdict);
    TQorWriteVerdict Verdict;
};

// Asks the gate again inside the caller's transaction, the rows read FOR UPDATE (the check a
// write makes after its question, before it writes): a refusal raises TQorWriteRefused, and the
// caller rolls back.
void PassWriteGateWithin(TQorConnection &AConnection, TQorWriteRequest ARequest);

// What a write needs of the gate's verdict to go ahead.
enum class TQorGatePass {
    AllOrNothing, // every record passes
    AnyPassed,    // at least one record passes (a list's delete: the others are counted)
    WhatPasses    // the write takes what passed, nothing too, and names what it left itself
};

// The write as a whole: inside a transaction of its own (or the caller's, when one is open), the
// gate checks ARequest again with LockRows; when it passes as APass asks, AWrite writes what
// passed and answers whether it wrote. A refusal in a transaction of its own is rolled back and
// shown, and the answer is false; in the caller's transaction it raises TQorWriteRefused.
// AVerdict, when given, gets the verdict of that check.
bool RunGatedWrite(TQorConnection &AConnection, const TQorWriteRequest &ARequest, TQorGatePass APass,
                   const std::function<bool(const TQorWriteVerdict &)> &AWrite, TQorWriteVerdict *AVerdict = nullptr);

// The IDs as a list's text ("1,2,3"), for a statement's IN.
QString IdListText(const QList<qint64> &AIDs);

// A road with no form open: the rights of ACommandID for the signed-in user, the table, the IDs.
TQorWriteRequest WriteRequestForCommand(TQorConnection &AConnection, int ACommandID, const QString &ATable,
                                        TQorWriteAction AAction, const QList<qint64> &AIDs = {});

// The IDs of a list's comma-separated ID text.
QList<qint64> IdsOfList(const QString &AIds);
