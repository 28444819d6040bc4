// The moving-average walk over lines that do not all count or do not fit one page: a purchase
// line kept apart (its goods come on a receipt of their own) is neither walked nor an opening, and
// a save's walk longer than one page of rows is read to its end.
#include "db/QorCostRecalc.h"
#include "db/QorCostRows.h"

#include "CostFixture.h"

#include <gtest/gtest.h>

using qortest::CostFixture;
using qortest::LineKind;

namespace {

constexpr int kAverage = 1;

class QorCostAverageWalkTest : public CostFixture
{
protected:
    void SetUp() override
    {
        CostFixture::SetUp();
        AddItem(kAverage, 1);
    }
    static QString balance(int ALine) { return LineValue(ALine, "QTY_BALANCE") + u'@' + LineValue(ALine, "COST_BALANCE"); }
    static QString cost(int ALine) { return LineValue(ALine, "UNITCOST") + u'/' + LineValue(ALine, "AMOUNT"); }
    // A save's recalculation: the item, from the voucher's date.
    void saved(int AVoucher, const QString &ADay) { RecalcCost(cnn, 1, Date(ADay), AVoucher, kAverage, 1); }
};

} // namespace

// A purchase of 10 @ 1,200 on day 1 whose goods are not received by the invoice itself (its line
// is kept apart), and their own receipt of 10 @ 1,000 on day 2; 4 issued on day 3. Only the
// receipt counts: it leaves 10 @ 1,000 (not 20 @ 1,100), the issue costs 4 × 1,000 = 4,000 and
// leaves 6 @ 1,000; the purchase line keeps no balance, whether it lies before the range or in
// it. Eight more goods received on day 2 make the recalculation of all goods find its openings in
// one pass.
TEST_F(QorCostAverageWalkTest, APurchaseLineKeptApartNeitherWalksNorOpens)
{
    AddVoucher(1, QStringLiteral("2024-04-01"), 1);
    AddLine({.ID = 1, .Voucher = 1, .Item = kAverage, .Qty = "10", .UnitCost = "1200"});
    Exec(QStringLiteral("UPDATE tblstockreceive SET FLAT = 2 WHERE ID = 1"));
    AddVoucher(2, QStringLiteral("2024-04-02"));
    AddLine({.ID = 2, .Voucher = 2, .Item = kAverage, .Qty = "10", .UnitCost = "1000"});
    AddVoucher(3, QStringLiteral("2024-04-03"));
    AddLine({.ID = 3, .Voucher = 3, .Item = kAverage, .Kind = LineKind::Issue, .Qty = "4"});
    for (int other = 2; other <= 9; ++other) {
        AddItem(other, 1);
        AddLine({.ID = 10 + other, .Voucher = 2, .Item = other, .Qty = "1", .UnitCost = "50"});
    }

    const struct
    {
        const char *Way;
        std::function<void()> Run;
    } ways[] = {
        {"the receipt's save", [this] { saved(2, QStringLiteral("2024-04-02")); }},
        // The purchase's own day, its lines read in one page as in use.
        {"a save from day 1",
         [this] {
             CostRowsPageSize = 1000;
             saved(2, QStringLiteral("2024-04-01"));
             CostRowsPageSize = 2;
         }},
        {"the recalculation of the period",
         [this] { RecalcAllCosts(cnn, 1, Date("2024-04-01"), nullptr, nullptr, QString(), rcmFromBalance); }},
        {"the goods recalculated from day 2", [this] { RecalcCost(cnn, 1, Date("2024-04-02"), 0, kAverage, 1); }},
        {"all goods recalculated from day 2", [this] { RecalcCost(cnn, 1, Date("2024-04-02"), 0, 0, 1); }},
    };
    for (const auto &w : ways) {
        SCOPED_TRACE(w.Way);
        Exec(QStringLiteral("UPDATE tblstockreceive SET QTY_BALANCE = NULL, COST_BALANCE = NULL; "
                            "UPDATE tblstockreceive SET UNITCOST = 0, AMOUNT = 0, AMOUNT2 = 0 WHERE ID = 3"));
        w.Run();
        EXPECT_EQ(balance(2), QStringLiteral("10@1000"));
        EXPECT_EQ(cost(3), QStringLiteral("1000/4000"));
        EXPECT_EQ(balance(3), QStringLiteral("6@1000"));
        EXPECT_EQ(balance(1), QStringLiteral("NULL@NULL"));
        EXPECT_EQ(cost(1), QStringLiteral("1200/12000"));
    }
}

// 10 @ 200 on day 1 and one issued on each of days 3 to 6, all at 200; then 10 @ 400 received on
// day 2 and saved. Its walk (the receipt and the four issues: five rows) spans three pages of
// two rows: (2,000 + 4,000) / 20 = 300, and every issue takes one at 300, issues 3 and 4 as
// much as 1 and 2 (not the 200 they held); 20 − 4 = 16 left.
TEST_F(QorCostAverageWalkTest, ASavesWalkReadsEveryPage)
{
    ASSERT_EQ(CostRowsPageSize, 2);
    AddVoucher(1, QStringLiteral("2024-03-01"));
    AddLine({.ID = 1, .Voucher = 1, .Item = kAverage, .Qty = "10", .UnitCost = "200"});
    for (int k = 1; k <= 4; ++k) {
        AddVoucher(10 + k, QStringLiteral("2024-03-0%1").arg(k + 2));
        AddLine({.ID = 10 + k, .Voucher = 10 + k, .Item = kAverage, .Kind = LineKind::Issue, .Qty = "1"});
    }
    saved(1, QStringLiteral("2024-03-01"));
    ASSERT_EQ(cost(14), QStringLiteral("200/200"));

    AddVoucher(2, QStringLiteral("2024-03-02"));
    AddLine({.ID = 2, .Voucher = 2, .Item = kAverage, .Qty = "10", .UnitCost = "400"});
    saved(2, QStringLiteral("2024-03-02"));
    EXPECT_EQ(balance(2), QStringLiteral("20@300"));
    for (int k = 1; k <= 4; ++k)
        EXPECT_EQ(cost(10 + k), QStringLiteral("300/300")) << "issue " << k;
    EXPECT_EQ(balance(14), QStringLiteral("16@300"));
}
