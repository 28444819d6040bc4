#pragma once
// Which store a stock line's goods come into and which they leave. A line that debits an
// inventory account brings goods in, one that credits it takes them out; a store transfer's line
// does both, and carries both stores: the voucher's own store in STOCK_ID and the other one in
// STOCKISSUE_ID. On the issue side of a transfer (type 10) the own store is the one the goods
// leave, on its receipt side (type 15) the one they come into. Every other line moves goods in and
// out of its STOCK_ID alone. Program text only: the aliases are the caller's.
#include <QString>

// The transaction types of a store transfer: its issue side and its receipt side.
inline bool IsStoreTransferType(int ATransType)
{
    return ATransType == 10 || ATransType == 15;
}

// The store the goods of line ALine (of voucher header AHeader) come into.
QString ReceivingStoreSql(const QString &ALine, const QString &AHeader);
// The store the goods of line ALine (of voucher header AHeader) leave.
QString IssuingStoreSql(const QString &ALine, const QString &AHeader);

// Reads every line twice, once per side, so that a transfer counts in both its stores: joined to
// the lines, it gives the column ASides.SIDE, 1 on the receipt side and 2 on the issue side.
QString StoreSidesJoinSql(const QString &ASides);
// The store of the side ASides.SIDE of line ALine: the receiving store on side 1, the issuing one
// on side 2.
QString SideStoreSql(const QString &ASides, const QString &ALine, const QString &AHeader);
