#pragma once
// The moving average of one item: the running quantity and average cost that every stock line
// leaves behind, and the cost of every issue, computed over the item's lines in posting order.
// A pure function of the lines, so that it can be checked by hand and run over millions of lines
// without a statement per line.
//
// For each line (base quantity q = QTY × RATE):
// - a receipt adds q to the quantity; the average becomes (quantity × average + QTY × UNITCOST)
//   ÷ (quantity + q), or the receipt's own cost per base unit when there was no stock before it
//   (a quantity of 0 or less: negative stock is allowed and must not turn the average into
//   nonsense);
// - an issue takes q out at the current average: its cost per line unit is the average × RATE
//   and its amount the average × q;
// - a line that is both (a transfer) is a receipt for the balance and takes the average after
//   it as its cost;
// - a line that is neither moves nothing.
// Every result is rounded once to the nine decimals of the columns it is stored in, and the
// running values carried to the next line are those stored values, so that a recalculation
// started from any stored line gives what a recalculation from the beginning gives.
#include "util/QorDecimal.h"

#include <span>
#include <vector>

struct TAverageLine
{
    TQorDecimal Qty;        // in the line's unit
    TQorDecimal UnitCost;   // per line unit: what a receipt cost
    TQorDecimal Rate = 1;   // base units in one line unit (0 read as 1)
    bool IsReceipt = false;
    bool IsIssue = false;
};

// The running values after a line: base quantity and average cost per base unit.
struct TAverageState
{
    TQorDecimal Qty;
    TQorDecimal Cost;
};

struct TAverageResult
{
    TQorDecimal QtyBalance;
    TQorDecimal CostBalance;
    bool HasCost = false;    // an issue: UnitCost and Amount are its new cost
    TQorDecimal UnitCost;    // per line unit
    TQorDecimal Amount;
};

// Moves the running values over one line and answers what the line stores.
TAverageResult AdvanceAverage(TAverageState &AState, const TAverageLine &ALine);

// The whole walk from an opening state.
std::vector<TAverageResult> RunMovingAverage(TAverageState AOpening, std::span<const TAverageLine> ALines);
