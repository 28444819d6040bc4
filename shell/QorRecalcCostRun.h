#pragma once
// The cost recalculation the user asks for at the end of a period: the stock lines are repaired,
// the cost engine runs again for each chosen stock from a date (moving-average items first, then
// the others), and the issue vouchers' totals are rewritten from their lines. Everything runs
// inside the caller's transaction; server errors reach the caller, who rolls back.
#include "db/QorDatabase.h"
#include "db/QorProgress.h"
#include "db/QorTypes.h"

#include <QDateTime>
#include <QStringList>

// Rewrites ITEMSAMOUNT of the working company's vouchers (type 14 keeps its own) as the sum of
// their issue lines' QTY × UNITCOST: of the voucher's own lines, or with AToLinked of the lines of
// the voucher it was made from (INVOICELINK_ID). APeriodID > 0 and ADate limit the vouchers;
// AItems is accepted and not used. Answers the rows changed.
int UpdateIssueAmounts(TQorConnection &AConnection, int APeriodID, const QDateTime *ADate, const TQorCardDetails *AItems,
                       bool AToLinked, int AFromHeaderID);

// The stocks a recalculation covers when the user ticked none: the user's stocks, else every
// stock when the stock catalog is not bound to companies.
QStringList RecalcStockList(TQorConnection &AConnection, const QString &ATicked);

// The whole run over the stocks: the repair of the working period's lines, the engine twice per
// stock (AMode: 0 from an empty stock, 1 from the period's start, 2 from the balance before ADate),
// then the totals of the vouchers and of the vouchers linked to them. AProgress shows
// "Đang thực hiện [i/n] ... " per stock.
void RecalcStockCosts(TQorConnection &AConnection, const QDateTime &ADate, int AMode, const QStringList &AStocks,
                      const TQorCardDetails *AItems, TQorProgress &AProgress);
