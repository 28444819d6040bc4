#pragma once
// What the write gate reads about the rows of a write: the lock of many vouchers in one
// statement, and the vouchers a write reaches besides those it names, through the schema's
// cascades (a deleted voucher's linked vouchers, another voucher's lines that name it) and the
// rows of other tables a road updates. Used by the gate only.
#include "db/QorDatabase.h"
#include "framework/QorWriteGate.h"

#include <QHash>
#include <QList>
#include <QString>

namespace qorgate {

// A voucher's own lock and its period's, as one row of the voucher table shows them.
struct TVoucherLock
{
    bool Locked = false;
};

// The lock of each existing voucher of AIDs in ATable, in one statement joined with its period;
// with ALock the rows of both are read FOR UPDATE.
QHash<qint64, TVoucherLock> VoucherLocks(TQorConnection &AConnection, const QString &ATable, const QList<qint64> &AIDs,
                                         bool ALock);

// The voucher's number as its message names it (its CODE, else "#ID").
QString VoucherName(TQorConnection &AConnection, const QString &ATable, qint64 AID);

// Whether the period's lock holds (read FOR UPDATE with ALock); false for no such period.
bool PeriodLocked(TQorConnection &AConnection, int APeriodID, bool ALock);

// A voucher the write reaches besides the records named: deleted with them (a linked voucher) or
// changed (a line of it goes or changes). Root is the named record it comes from, 0 when it
// comes from the write as a whole (rows of other tables a road updates).
struct TReachedVoucher
{
    QString Table;
    qint64 ID = 0;
    qint64 Root = 0;
    bool Deleted = false;
};

// The vouchers reached by deleting ADeleted of ATable (empty: nothing deleted) and by changing
// the rows of ATouched; a voucher both deleted and changed counts as deleted, one of the named
// records not at all. With ALock every row read is read FOR UPDATE.
QList<TReachedVoucher> ReachedVouchers(TQorConnection &AConnection, const QString &ATable, const QList<qint64> &ADeleted,
                                       const QList<TQorTouchedRows> &ATouched, bool ALock);

} // namespace qorgate
