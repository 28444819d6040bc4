#include "db/QorCostAverage.h"

TAverageResult AdvanceAverage(TAverageState &AState, const TAverageLine &ALine)
{
    const TQorDecimal rate = ALine.Rate.IsZero() ? TQorDecimal(1) : ALine.Rate;
    const TQorDecimal q = TQorDecimal::Mul(ALine.Qty, rate);
    if (ALine.IsReceipt) {
        const TQorDecimal after = AState.Qty + q;
        if (AState.Qty.Sign() > 0 && after.Sign() > 0)
            AState.Cost = TQorDecimal::SumMulDiv(AState.Qty, AState.Cost, ALine.Qty, ALine.UnitCost, after);
        else if (q.Sign() > 0)
            AState.Cost = TQorDecimal::MulDiv(ALine.Qty, ALine.UnitCost, q);
        AState.Qty = after;
    } else if (ALine.IsIssue) {
        AState.Qty -= q;
    }
    TAverageResult r;
    r.QtyBalance = AState.Qty;
    r.CostBalance = AState.Cost;
    if (ALine.IsIssue) {
        r.HasCost = true;
        r.UnitCost = TQorDecimal::Mul(AState.Cost, rate);
        r.Amount = TQorDecimal::Mul(AState.Cost, q);
    }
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
