// Goods sent back to their supplier leave from the layers of the purchase they name, and within
// that purchase in the method's own order: the first line first for first in first out, the last
// line first for last in first out.
#include "db/QorCostLayers.h"

#include <QStringList>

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

// An opening voucher holds three layers of 5, of two purchases. Earlier issues took 4 of the
// voucher, 2 of them sent back to the supplier of purchase 2. The 2 sent back are laid once on
// purchase 2's layers, the other 2 in the method's order over all of them:
// - first in first out, layers of purchases 1, 2, 2: the 2 back on purchase 2's oldest layer
//   (5 - 2 = 3), the 2 others on the voucher's oldest layer (5 - 2 = 3): 3 3 5;
// - last in first out, layers of purchases 2, 2, 1: the 2 back on purchase 2's newest layer
//   (5 - 2 = 3), the 2 others on the voucher's newest layer (5 - 2 = 3): 5 3 3.
// Laid again for purchase 2's second layer, the returns would take all 4 from one layer: 5 1 5.
TEST(CostChainReturn, ThePurchasesReturnsAreLaidOnceOnItsLayers)
{
    struct Case
    {
        bool FromNewest;
        std::vector<int> Sources;
        const char *Balances;
    };
    for (const Case &c : {Case{false, {1, 2, 2}, "3 3 5"}, Case{true, {2, 2, 1}, "5 3 3"}}) {
        SCOPED_TRACE(c.FromNewest ? "last in first out" : "first in first out");
        std::vector<TCostLayer> layers;
        std::vector<TLayerTaken> taken;
        for (const int source : c.Sources) {
            TCostLayer l;
            l.InvoiceID = 9;
            l.SourceID = source;
            l.Qty = TQorDecimal(5);
            layers.push_back(l);
            taken.push_back({TQorDecimal(4), TQorDecimal(source == 2 ? 2 : 0)});
        }
        LayTakenOnVoucher(layers, taken, c.FromNewest);
        QStringList balances;
        for (const TCostLayer &l : layers)
            balances << l.Balance.ToString();
        EXPECT_EQ(balances.join(u' '), QString::fromLatin1(c.Balances));
    }
}
