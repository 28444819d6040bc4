/*
 * Carries the quantity and average cost of an item from one stock line to the next. AdvanceAverage
 * changes the state it is given and returns the new balances with the line's cost;
 * RunMovingAverage repeats that on its own copy of the opening state. The stock value is worked
 * out again from the state at each line.
 */
#include "db/QorCostAverage.h"

#include "db/QorCostAmount.h"

namespace {

TQorDecimal stockValue(TQorDecimal qty, TQorDecimal cost) { return StoredAmount(TQorDecimal::Mul(qty, cost)); }

} // namespace

TAverageResult AdvanceAverage(TAverageState &AState, const TAverageLine &ALine)
{
    const TQorDecimal rate = ALine.Rate.IsZero() ? TQorDecimal(1) : ALine.Rate;
    const TQorDecimal q = TQorDecimal::Mul(ALine.Qty, rate);
    const TQorDecimal value = stockValue(AState.Qty, AState.Cost);
    TAverageResult r;
    // A return that is also a receipt counts as a transfer and goes to the next branch.
    if (ALine.IsIssue && ALine.IsReturn && !ALine.IsReceipt) {
        const TQorDecimal after = AState.Qty - q;
        const TQorDecimal left = value - StoredAmount(TQorDecimal::Mul(ALine.Qty, ALine.UnitCost));
        if (after.Sign() > 0)
            AState.Cost = TQorDecimal::Div(left, after);
        AState.Qty = after;
    } else if (ALine.IsIssue) {
        const TQorDecimal after = AState.Qty - q;
        r.HasCost = true;
        // For 3 units at 3.333333333 (value 10.0000), single issues take 3.3333, 3.3334 and
        // 3.3333, which add up to 10.
        r.Amount = value - stockValue(after, AState.Cost);
        r.UnitCost = ALine.Qty.IsZero() ? TQorDecimal::Mul(AState.Cost, rate) : TQorDecimal::Div(r.Amount, ALine.Qty);
        if (!ALine.IsReceipt)
            AState.Qty = after;
    } else if (ALine.IsReceipt) {
        const TQorDecimal after = AState.Qty + q;
        if (after.Sign() > 0)
            AState.Cost = TQorDecimal::Div(value + StoredAmount(TQorDecimal::Mul(ALine.Qty, ALine.UnitCost)), after);
        AState.Qty = after;
    }
    r.QtyBalance = AState.Qty;
    r.CostBalance = AState.Cost;
    return r;
}

std::vector<TAverageResult> RunMovingAverage(TAverageState AOpening, std::span<const TAverageLine> ALines)
{
    std::vector<TAverageResult> results;
    results.reserve(ALines.size());
    for (const TAverageLine &line : ALines)
        results.push_back(AdvanceAverage(AOpening, line));
    return results;
}
