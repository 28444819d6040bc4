#pragma once
// Recalculation of issue costs from a date on, when a voucher is saved, changed or deleted, or
// when the user asks for it. Every later issue may take its cost from what came before, so
// everything of the chosen items posted on or after the date is computed again. An item is
// recalculated in all the stores of the company, whoever recalculates: a list of stocks only
// chooses the items (those with lines in the stocks), and a recalculation run twice changes
// nothing.
// - Items costed by moving average (COS_ID 1): the running quantity and average cost stored on
//   every stock line (QTY_BALANCE, COST_BALANCE) and the cost of every issue and transfer
//   (UNITCOST, AMOUNT, AMOUNT2), by the recurrence of db/QorCostAverage.h over the lines in
//   posting order (date, screen type, voucher, line), starting from the balance of the last line
//   before the date.
// - Items costed first in first out or last in first out (COS_ID 2, 3): the cost items of the
//   lines of the range are removed, all at once, then each issue line in posting order (date,
//   voucher, line) takes its batches again from the layers of the store it takes its goods from,
//   by the rule of db/QorCostLayers.h, the layers' balances kept in memory, and gets the cost of
//   what they cover; a transfer gets the cost of what it moves, which becomes layers of the store
//   it moves the goods to. Goods sent back to their supplier keep their own amount, what the
//   supplier refunds, and get the cost of their units; the difference goes to the cost of goods
//   sold (db/QorCostReturnJournal.h). The range
//   starts earlier when an issue before the date took
//   goods from a receipt posted on or after it, or is not wholly covered (a receipt of the range
//   may now cover it): a recalculation from a date gives what one from the start gives. Items
//   costed by package (COS_ID 4) are left as saved.
// Precision: amounts (AMOUNT, AMOUNT2) are stored to four decimals, unit costs and average costs
// (UNITCOST, COST_BALANCE) to nine, running quantities (QTY_BALANCE) to four. Every amount is
// worked out at those four decimals, and an issue that takes the whole remaining quantity of a
// moving-average item takes exactly the value that remains, so that an empty stock always carries
// a value of exactly zero (no residue such as 0.0001 from an average of thirds).
// The lines are read in one pass of the server, whatever the number of items, and the results
// are written back in bulk. The recalculation runs inside the caller's transaction and has none
// of its own; server errors reach the caller, who rolls back.
#include "db/QorDatabase.h"
#include "db/QorProgress.h"
#include "db/QorTypes.h"

#include <QDateTime>
#include <QSet>

// How the moving average of the range starts: from the stock left by the lines before the date
// (rcmFromBalance; the voucher forms and the period options pass it), or from an empty stock
// (rcmFromEmpty: each item's average restarts from its first receipt in the range).
enum TRecalcCostMode : int { rcmFromEmpty = 0, rcmFromPeriodStart = 1, rcmFromBalance = 2 };

// APeriodID > 0 limits everything to that period. AFromDate: lines posted on or after it.
// AInvoiceID is the voucher the caller saved or deleted; the range is decided by the date alone,
// so that vouchers entered earlier but dated later are recalculated too. AItemID > 0: that item
// only; else the items of AItems (a card list's choice: HasList, IsCheckAll, CountChecked, ID,
// ListIDs) or, without a choice, all items. ACostSelector 1 recalculates the moving-average
// items, any other value the others. AStockList: comma list of stock IDs whose items are
// recalculated; empty: the stocks the signed-in user may use. AProgress, when given, gets the
// count of items (moving average) or issue lines (the others) as its maximum, a position per
// item or line, and a chance to process events after each.
// Answers, with selector 1, the stock lines whose values changed; otherwise the issue lines
// whose cost changed.
int RecalcCost(TQorConnection &AConnection, int APeriodID, const QDateTime &AFromDate, int AInvoiceID, int AItemID,
               int ACostSelector, TQorProgress *AProgress = nullptr, const TQorCardDetails *AItems = nullptr,
               const QString &AStockList = QString(), int AMode = rcmFromBalance);

// The items a run over several stocks has recalculated already (All: every item).
struct TRecalcDone
{
    bool All = false;
    QSet<int> Items;
};

// Both passes over one choice of items, the moving-average items first, as RecalcCost with
// selector 1 and then with selector 0 would do, but with the items of the stocks found and
// claimed once. With ADone, the items it holds are left out (an item is recalculated in all the
// stores at once, so one recalculated for an earlier stock of the run has nothing left to change) and
// those recalculated now are added. Answers the stock lines and issue lines changed, together.
int RecalcAllCosts(TQorConnection &AConnection, int APeriodID, const QDateTime &AFromDate, TQorProgress *AProgress,
                   const TQorCardDetails *AItems, const QString &AStockList, int AMode, TRecalcDone *ADone = nullptr);
