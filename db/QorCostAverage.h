#pragma once
// The moving average of one item: the running quantity, value and average cost that every stock
// line leaves behind, and the cost of every issue, computed over the item's lines in posting
// order. A pure function of the lines, so that it can be checked by hand and run over millions
// of lines without a statement per line.
//
// The stock of an item is that of all the company's stores together. Its value is always its
// quantity × average at the stored precision of amounts (db/QorCostAmount.h), so that a walk
// started from any stored line (which holds quantity and average) goes on exactly as the walk
// from the beginning. For each line (base quantity q = QTY × RATE):
// - a receipt adds q to the quantity; while the quantity after it is above zero the average
//   becomes (value + QTY × UNITCOST) ÷ quantity (the weighted average, also when the stock was
//   negative before it); otherwise the average stays the last known one;
// - an issue takes q out; its amount is what the stock's value falls by: the average for each
//   unit (the last known one, 0 when there never was one, while the stock is not above zero),
//   and for an issue that empties the stock exactly the value left, so that zero units never
//   carry a value and the issues' amounts and the value left always add up to what came in;
// - a transfer (a line that is both a receipt and an issue: goods moved between stores) leaves
//   quantity and average as they are and carries what an issue of it would take;
// - goods sent back to their supplier (an issue at its own cost, IsReturn) take q out at the
//   value they came in at, QTY × UNITCOST: the purchase is undone for them, and the average
//   becomes what is left of the value ÷ what is left of the quantity (unchanged while nothing is
//   left); the line keeps its cost;
// - a line that is neither moves nothing.
// An issue's cost per line unit is its amount ÷ QTY (the average × RATE for a quantity of 0).
// A receipt that leaves the stock at zero or below changes no average and carries no value of
// its own forward: no unit is left to hold it.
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
    bool IsReturn = false;  // an issue that leaves at its own UnitCost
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
    bool HasCost = false;    // an issue or transfer: UnitCost and Amount are its new cost
    TQorDecimal UnitCost;    // per line unit
    TQorDecimal Amount;      // at the stored precision
};

// Moves the running values over one line and answers what the line stores.
TAverageResult AdvanceAverage(TAverageState &AState, const TAverageLine &ALine);

// The whole walk from an opening state.
std::vector<TAverageResult> RunMovingAverage(TAverageState AOpening, std::span<const TAverageLine> ALines);
