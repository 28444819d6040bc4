// Goods sent back to their supplier leave from the layers of the purchase they name, and within
// that purchase in the method's own order: the first line first for first in first out, the last
// line first for last in first out.
#include "db/QorCostLayers.h"

#include <gtest/gtest.h>

namespace {

// Purchase 7 brings the goods on two lines, 10 at 100 then 10 at 140; purchase 8, a day later,
// 5 at 120.
std::vector<TCostLayer> purchasesOfTheGoods()
{
    const QDateTime day(QDate(2026, 3, 2), QTime(9, 0));
    auto layer = [](int AInvoice, int ALine, const QDateTime &ADate, int AQty, int ACost) {
        TCostLayer l;
        l.InvoiceID = l.SourceID = AInvoice;
        l.LineID = ALine;
        l.ItemID = 1;
        l.StockID = 1;
        l.PostedDate = ADate;
        l.Qty = l.Balance = TQorDecimal(AQty);
        l.UnitCost = TQorDecimal(ACost);
        return l;
    };
    return {layer(7, 1, day, 10, 100), layer(7, 2, day, 10, 140), layer(8, 3, day.addDays(1), 5, 120)};
}

} // namespace

TEST(CostChainReturn, AReturnTakesItsPurchasesLinesInTheMethodsOrder)
{
    const QDateTime returned(QDate(2026, 3, 5), QTime(9, 0));
    struct Case
    {
        bool NewestFirst;
        int Expected;
    };
    for (const Case c : {Case{false, 500},    // first in first out: 5 of line 1, 5 x 100
                         Case{true, 700}}) {  // last in first out: 5 of line 2, 5 x 140
        SCOPED_TRACE(c.NewestFirst ? "last in first out" : "first in first out");
        TCostChain chain(purchasesOfTheGoods(), c.NewestFirst);
        TCostCover cover(TQorDecimal(5));
        chain.TakeFromVoucher(cover, 7, returned);
        EXPECT_TRUE(cover.Done());
        EXPECT_EQ(cover.Total(), TQorDecimal(c.Expected));
        ASSERT_EQ(cover.Batches().size(), 1u);
    }
}
