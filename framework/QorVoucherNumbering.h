#pragma once
// Voucher numbers are proposed before the save and written inside its transaction, so two
// clients saving at once may write the same number. Each client therefore looks again right
// after its own commit and, when its number is used more than once in the period, gives its
// voucher the next free number. A number found taken twice is looked at again in turns among all
// clients of one database (a named server lock), so that of two vouchers sharing a number the
// later one to look always sees the other and moves. On a cluster the lock holds on one node only, and two nodes may move two
// vouchers to the same number at once; each client then looks again after its move until its
// number is its voucher's alone.
#include "db/QorDatabase.h"

#include <QString>

// The number of voucher AID of ATable after the look: ACode when no other voucher of the working
// company and period has it, else the next free number of the voucher kind, which is written
// into the voucher in a retried transaction of its own. Raises when the server fails, or when
// another client keeps the turn longer than half a minute.
QString RenumberTakenVoucherCode(TQorConnection &AConnection, int APeriodID, const QString &ATable, int ATransTypeID,
                                 qint64 AID, const QString &ACode);
