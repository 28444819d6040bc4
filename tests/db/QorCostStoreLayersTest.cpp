// First-in-first-out layers that one voucher puts into two stores, and layers a transfer carries
// over from two batches: an issue takes what is left of them in its own store, in the order the
// goods arrived there, whichever way it is costed (the batch search of a save, a recalculation
// from a later date that reads what earlier issues took, or one from the start).
#include "db/QorCostItems.h"
#include "db/QorCostRecalc.h"

#include "CostFixture.h"

#include <gtest/gtest.h>

using qortest::CostFixture;
using qortest::LineKind;

namespace {

constexpr int kFifo = 1;

// A way the issues are costed again: from the day, for the voucher's goods when one is named (as
// its save does) or for all goods.
struct TRecalcWay
{
    const char *Way;
    QString From;
    int Voucher;
};

class QorCostStoreLayersTest : public CostFixture
{
protected:
    void SetUp() override
    {
        CostFixture::SetUp();
        AddItem(kFifo, 2);
    }

    // The batches a save of an issue of AQty from the store finds on the day: "voucher:qty@cost".
    QString batchesFor(const char *AQty, int AStore, const QString &ADay)
    {
        TQorDecimal total;
        int count = 0;
        TCostItemInfoArray items;
        GetCostItems(cnn, 1, 0, Date(ADay), 2, kFifo, TQorDecimal::Parse(QString::fromLatin1(AQty)), total, count, AStore,
                     0, QString(), items);
        QStringList out;
        for (const TCostItemInfo &b : items)
            out << QStringLiteral("%1:%2@%3").arg(b.FROM_INVOICEHEADER_ID).arg(b.QTY.ToString(), b.COST.ToString());
        return out.join(u' ') + QStringLiteral(" = ") + total.ToString();
    }
    int recalcFrom(const QString &ADay, int AVoucher = 0)
    {
        return RecalcCost(cnn, 1, Date(ADay), AVoucher, AVoucher > 0 ? kFifo : 0, 0);
    }
    // The issue line's cost items and amount: "voucher:qty@cost ... = amount".
    static QString costOf(int ALine) { return CostItemsOf(ALine) + QStringLiteral(" = ") + LineValue(ALine, "AMOUNT"); }
};

} // namespace

// Voucher 1 brings 10 @ 100 into store 1 and 10 @ 200 into store 2 on day 1; on day 2 store 1
// sells 5 and store 2 sells 3; voucher 4 brings 10 @ 300 into store 1 and 10 @ 400 into store 2
// on day 3. What the day 2 sales took is counted in the store each took it from: voucher 1
// still holds 5 in store 1 and 7 in store 2.
// - day 4, store 1 sells 8: 5 × 100 + 3 × 300 = 1,400 (not 2 × 100 + 6 × 300 = 2,000, as if the
//   8 taken of voucher 1 were all store 1's);
// - day 4, store 2 sells 9: 7 × 200 + 2 × 400 = 2,200 (not 9 × 200 = 1,800, as if the 5 taken of
//   voucher 1 in store 1 were store 2's).
TEST_F(QorCostStoreLayersTest, AVoucherInTwoStoresIsTakenStoreByStore)
{
    AddVoucher(1, QStringLiteral("2024-05-01"));
    AddLine({.ID = 11, .Voucher = 1, .Item = kFifo, .Qty = "10", .UnitCost = "100", .Stock = 1});
    AddLine({.ID = 12, .Voucher = 1, .Item = kFifo, .Qty = "10", .UnitCost = "200", .Stock = 2});
    AddVoucher(2, QStringLiteral("2024-05-02"));
    AddLine({.ID = 21, .Voucher = 2, .Item = kFifo, .Kind = LineKind::Issue, .Qty = "5", .Stock = 1});
    AddVoucher(3, QStringLiteral("2024-05-02"));
    AddLine({.ID = 31, .Voucher = 3, .Item = kFifo, .Kind = LineKind::Issue, .Qty = "3", .Stock = 2});
    AddVoucher(4, QStringLiteral("2024-05-03"));
    AddLine({.ID = 41, .Voucher = 4, .Item = kFifo, .Qty = "10", .UnitCost = "300", .Stock = 1});
    AddLine({.ID = 42, .Voucher = 4, .Item = kFifo, .Qty = "10", .UnitCost = "400", .Stock = 2});
    recalcFrom(QStringLiteral("2024-05-01"));
    ASSERT_EQ(costOf(21), QStringLiteral("1:5@100 = 500"));
    ASSERT_EQ(costOf(31), QStringLiteral("1:3@200 = 600"));

    // As a save of each day 4 sale finds its batches.
    EXPECT_EQ(batchesFor("8", 1, QStringLiteral("2024-05-04")), QStringLiteral("1:5@100 4:3@300 = 1400"));
    EXPECT_EQ(batchesFor("9", 2, QStringLiteral("2024-05-04")), QStringLiteral("1:7@200 4:2@400 = 2200"));

    AddVoucher(5, QStringLiteral("2024-05-04"));
    AddLine({.ID = 51, .Voucher = 5, .Item = kFifo, .Kind = LineKind::Issue, .Qty = "8", .Stock = 1});
    AddVoucher(6, QStringLiteral("2024-05-04"));
    AddLine({.ID = 61, .Voucher = 6, .Item = kFifo, .Kind = LineKind::Issue, .Qty = "9", .Stock = 2});
    const TRecalcWay ways[] = {{"a save's recalculation from day 4", QStringLiteral("2024-05-04"), 6},
                               {"a recalculation of all goods from day 4", QStringLiteral("2024-05-04"), 0},
                               {"a recalculation from day 1", QStringLiteral("2024-05-01"), 0}};
    for (const auto &w : ways) {
        SCOPED_TRACE(w.Way);
        recalcFrom(w.From, w.Voucher);
        EXPECT_EQ(costOf(51), QStringLiteral("1:5@100 4:3@300 = 1400"));
        EXPECT_EQ(costOf(61), QStringLiteral("1:7@200 4:2@400 = 2200"));
        EXPECT_EQ(costOf(21), QStringLiteral("1:5@100 = 500"));
        EXPECT_EQ(costOf(31), QStringLiteral("1:3@200 = 600"));
    }
}

// 10 @ 100 (day 1) and 10 @ 200 (day 2) in store 1; on day 3 a transfer moves 15 to store 2,
// taking 10 × 100 + 5 × 200 = 2,000; on day 4 store 2 issues 5. The moved goods arrive in the
// order they left: the 5 are the first batch's, 5 × 100 = 500 (not 5 × 200 = 1,000), and store
// 2 keeps 5 @ 100 and 5 @ 200.
TEST_F(QorCostStoreLayersTest, ATransferOfTwoBatchesArrivesInTheOrderTheyLeft)
{
    AddVoucher(1, QStringLiteral("2024-05-01"));
    AddLine({.ID = 11, .Voucher = 1, .Item = kFifo, .Qty = "10", .UnitCost = "100", .Stock = 1});
    AddVoucher(2, QStringLiteral("2024-05-02"));
    AddLine({.ID = 21, .Voucher = 2, .Item = kFifo, .Qty = "10", .UnitCost = "200", .Stock = 1});
    // Typed on its receipt side: store 2 is the voucher's own, store 1 the one the goods leave.
    AddVoucher(3, QStringLiteral("2024-05-03"));
    Exec(QStringLiteral("UPDATE tblinvoiceheader SET TRANSTYPE_ID = 15 WHERE ID = 3"));
    AddLine({.ID = 31, .Voucher = 3, .Item = kFifo, .Kind = LineKind::Transfer, .Qty = "15", .Stock = 2, .StockIssue = 1});
    recalcFrom(QStringLiteral("2024-05-03"), 3);
    ASSERT_EQ(costOf(31), QStringLiteral("1:10@100 2:5@200 = 2000"));

    EXPECT_EQ(batchesFor("5", 2, QStringLiteral("2024-05-04")), QStringLiteral("3:5@100 = 500"));
    EXPECT_EQ(batchesFor("15", 2, QStringLiteral("2024-05-04")), QStringLiteral("3:10@100 3:5@200 = 2000"));
    // Store 1 keeps the 5 of the second batch the transfer left: 5 × 200 = 1,000.
    EXPECT_EQ(batchesFor("5", 1, QStringLiteral("2024-05-04")), QStringLiteral("2:5@200 = 1000"));

    AddVoucher(4, QStringLiteral("2024-05-04"));
    AddLine({.ID = 41, .Voucher = 4, .Item = kFifo, .Kind = LineKind::Issue, .Qty = "5", .Stock = 2});
    const TRecalcWay ways[] = {{"the issue's save", QStringLiteral("2024-05-04"), 4},
                               {"a recalculation from day 1", QStringLiteral("2024-05-01"), 0},
                               {"a recalculation from day 4", QStringLiteral("2024-05-04"), 0}};
    for (const auto &w : ways) {
        SCOPED_TRACE(w.Way);
        recalcFrom(w.From, w.Voucher);
        EXPECT_EQ(costOf(41), QStringLiteral("3:5@100 = 500"));
        EXPECT_EQ(costOf(31), QStringLiteral("1:10@100 2:5@200 = 2000"));
    }
    // What store 2 keeps: 5 @ 100, then 5 @ 200.
    EXPECT_EQ(batchesFor("10", 2, QStringLiteral("2024-05-05")), QStringLiteral("3:5@100 3:5@200 = 1500"));
}
