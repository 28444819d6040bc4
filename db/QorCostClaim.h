#pragma once
// Two saves that recalculate the costs of one item at once must not both commit: each computes
// the running balances without the other's lines, and the later commit leaves them wrong. A
// single server only orders them when they lock a common row, and a Galera cluster only when
// their changes share one, which two saves of one item need not do (each may write no line but
// its own). So every recalculation first writes the goods rows of its items: the row is changed
// and put back within the transaction, so that the catalog keeps what it held while the server
// keeps the row locked until the commit and the cluster certifies the two saves against each
// other. The later save then waits on one server, or on a cluster is given up as a deadlock
// (1213); either way the save road runs it again on top of the first.
// The rows are written in the order of their IDs. A save whose lines reference the item already
// holds a shared lock on its row, so two saves of one item that both got that far deadlock on
// the row instead of waiting: the server gives one of them up, and it is run again.
#include "db/QorDatabase.h"

#include <QString>

// AItemIDs: a comma list of goods IDs (SqlIdList form); empty: every item.
void ClaimItemsForCostRecalc(TQorConnection &AConnection, const QString &AItemIDs);
// The claim's statements, for a caller that sends them together with its own; they answer no rows.
QString ClaimItemsSql(const QString &AItemIDs);
