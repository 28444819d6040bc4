#pragma once
// Deleting vouchers together with what their deletion does to costs. A voucher's lines go with
// its header (the schema cascades), its cost items go here, and the costs of everything posted
// from the voucher's date on are recalculated for both kinds of items (moving average, then the
// first in and last in first out ones), for the items of the user's stocks, in the working
// period. Issues that took goods from a deleted receipt are recalculated too, even when they are
// dated before it.
//
// With AOwnTransaction and no transaction open, the call runs in a transaction of its own: it
// commits when a voucher was deleted and rolls back otherwise (also on an error, which goes on to
// the caller). Without it, everything runs inside the caller's transaction, which the call never
// commits: a caller that rolls back leaves every cost as it was.
#include "db/QorDatabase.h"

#include <QDateTime>

// Deletes the voucher AInvoiceID and recalculates from its posting date (APostedDate, or read
// from the voucher when invalid). False, with nothing started, when there is no such voucher.
bool DeleteVoucherAndRecalc(TQorConnection &AConnection, int APeriodID, int AInvoiceID, bool AOwnTransaction,
                            const QDateTime &APostedDate = QDateTime());

// Deletes the vouchers that the condition (a whole WHERE clause of program text, never input)
// selects and recalculates from the earliest of their dates in the working period. Answers the
// vouchers deleted.
int DeleteVouchers(TQorConnection &AConnection, const QString &ACondition, bool AOwnTransaction);
