#pragma once
// What a saved voucher or card carries of who wrote it, and a voucher's approval status.
//
// The stamps are SET-clause tails (each begins with a comma) that the forms append behind the
// last column of their INSERT or UPDATE; the status service writes the voucher's STATUS_ID and
// keeps one history row per voucher and status in tblinvoicestatus. The forms call them inside
// their save transaction; server errors reach the caller, which rolls back.
#include "db/QorDatabase.h"
#include "db/QorTypes.h"

#include <QString>

// The approval statuses of tblstatus; only approved vouchers count while approval is on.
enum TQorTransStatus : int { tsWaiting = 1, tsApproving = 2, tsApproved = 3, tsCancelled = 4 };

// For a voucher already stored: its modify and access times. For a new one also the working
// period, the signed-in user, the shift (NULL when none is chosen), the version 1 and the working
// company; the creation time comes from the column's default.
QString GetTransStampSQL(bool AIsEdit);

// Sets the status of voucher AID of the card details' TABLENAME and refreshes (or adds) its
// history row for that status with the signed-in user and the time; AIsInvoice tells a voucher
// of tblinvoiceheader from an order of tblorderheader. False, with no history written, when there
// is no such voucher; true when the history row was written.
bool SetTransStatus(TQorConnection &AConnection, const TQorCardDetails &ACardDetails, int AID, int AStatusID,
                    bool AIsInvoice);

// SetTransStatus for the vouchers AIDs as one change of three statements (statuses, refreshed
// history rows, added history rows), writing what SetTransStatus writes for each in turn. Answers
// the vouchers given; run inside the caller's transaction.
int SetTransStatuses(TQorConnection &AConnection, const TQorCardDetails &ACardDetails, const QList<qint64> &AIDs,
                     int AStatusID, bool AIsInvoice);

// Whether the signed-in user may change a voucher's status: an administrator, or the APPROVAL
// right of the form's command.
bool CanApprove(const TQorCardDetails &ACardDetails);

// The stamp of a new card of the construction-contract module: user, working company, the user's
// active stock, working period and department (NULL for each one that is 0), and the company
// code as DBKEY (NULL when empty). The card details are not read.
QString GetRowStampSQL(const TQorCardDetails &ACardDetails);

// Whether the catalog table carries the audit stamp (compared without regard to case).
bool HasRowStamp(const QString &ATableName);
