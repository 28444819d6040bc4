#include "db/QorCostDelete.h"
#include "db/QorCostRecalc.h"
#include "db/QorCostRows.h"
#include "db/QorCostWriter.h"

#include "CostFixture.h"
#include "platform/core/QorError.h"

#include <gtest/gtest.h>

#include <tuple>

using qortest::CostFixture;
using qortest::LineKind;
using qortest::CostLine;

namespace {

class CostProgressRecorder : public TQorProgress
{
public:
    void SetMax(int max) override { maxima << max; }
    void SetPosition(int position) override { positions << position; }
    void ProcessEvents() override { ++events; }
    QList<int> maxima, positions;
    int events = 0;
};

class QorCostRecalcTest : public CostFixture
{
protected:
    int recalc(const QString &from, int selector, int mode = rcmFromBalance, int item = 0,
               const QString &stocks = QString(), TQorProgress *progress = nullptr, int voucher = 0)
    {
        return RecalcCost(cnn, 1, Date(from), voucher, item, selector, progress, nullptr, stocks, mode);
    }

    // "qty@cost" of the running balance after a line; with its cost when it is an issue.
    static QString balance(int line) { return LineValue(line, "QTY_BALANCE") + u'@' + LineValue(line, "COST_BALANCE"); }
    static QString cost(int line)
    {
        return LineValue(line, "UNITCOST") + u'/' + LineValue(line, "AMOUNT") + u'/' + LineValue(line, "AMOUNT2");
    }

    // Every stock line's costs and every cost item, to compare before and after.
    static QString snapshot()
    {
        return RowsOf({QStringLiteral("SELECT ID, UNITCOST, AMOUNT, AMOUNT2, QTY_BALANCE, COST_BALANCE FROM "
                                      "tblstockreceive ORDER BY ID"),
                       QStringLiteral("SELECT ID, FROM_INVOICEHEADER_ID, ITEM_ID, QTY, UNITCOST, INVOICEHEADER_ID, "
                                      "STOCKRECEIVE_ID FROM tblcositems ORDER BY ID"),
                       QStringLiteral("SELECT ID FROM tblinvoiceheader ORDER BY ID")});
    }
};

} // namespace

// Both ways of writing the costs: as rows sent from memory, and as the many-row INSERTs of a
// server that takes no local rows.
class QorCostRecalcWriteTest : public QorCostRecalcTest, public ::testing::WithParamInterface<bool>
{
protected:
    void SetUp() override
    {
        QorCostRecalcTest::SetUp();
        CostLinesAsLocalRows = GetParam();
    }
    void TearDown() override
    {
        CostLinesAsLocalRows = true;
        QorCostRecalcTest::TearDown();
    }
};

INSTANTIATE_TEST_SUITE_P(WritePaths, QorCostRecalcWriteTest, ::testing::Values(true, false),
                         [](const auto &info) { return info.param ? "LocalRows" : "Inserts"; });

TEST_P(QorCostRecalcWriteTest, MovingAverageFromAnEmptyStock)
{
    AddItem(1, 1);
    // Posted 1, 2, 3 March; IDs and insertion in the opposite order.
    AddVoucher(10, QStringLiteral("2024-03-03"));
    AddLine({.ID = 100, .Voucher = 10, .Item = 1, .Kind = LineKind::Issue, .Qty = "5"});
    AddVoucher(30, QStringLiteral("2024-03-01"));
    AddLine({.ID = 300, .Voucher = 30, .Item = 1, .Qty = "10", .UnitCost = "100"});
    AddVoucher(20, QStringLiteral("2024-03-02"));
    AddLine({.ID = 200, .Voucher = 20, .Item = 1, .Qty = "10", .UnitCost = "200"});

    EXPECT_EQ(recalc(QStringLiteral("2024-03-01"), 1, rcmFromEmpty), 3);
    EXPECT_EQ(balance(300), QStringLiteral("10@100"));
    EXPECT_EQ(balance(200), QStringLiteral("20@150"));
    EXPECT_EQ(balance(100), QStringLiteral("15@150"));
    EXPECT_EQ(cost(100), QStringLiteral("150/750/750"));
    EXPECT_EQ(cost(300), QStringLiteral("100/1000/1000")); // receipts keep their own cost
    // Nothing left to change.
    EXPECT_EQ(recalc(QStringLiteral("2024-03-01"), 1, rcmFromEmpty), 0);
}

// The cost items go two at a time (the fixture's load size), the walk's order of lines (60, 20,
// 10: by date) the opposite of their IDs, and the middle line's three batches across two loads.
TEST_P(QorCostRecalcWriteTest, BatchesOfLinesWrittenAcrossLoadsKeepEachLinesOrder)
{
    AddItem(1, 2);
    AddItem(2, 3);
    for (const auto &[voucher, date, cost] : {std::tuple{1, "2024-01-01", "100"}, {2, "2024-01-02", "200"},
                                              {3, "2024-01-03", "300"}}) {
        AddVoucher(voucher, QString::fromLatin1(date));
        AddLine({.ID = 60 - voucher * 10, .Voucher = voucher, .Item = 1, .Qty = "4", .UnitCost = cost});
        AddLine({.ID = 61 - voucher * 10, .Voucher = voucher, .Item = 2, .Qty = "4", .UnitCost = cost});
    }
    for (const auto &[voucher, date, line, qty] : {std::tuple{4, "2024-01-04", 60, "3"}, {5, "2024-01-05", 20, "6"},
                                                    {6, "2024-01-06", 10, "2"}}) {
        AddVoucher(voucher, QString::fromLatin1(date));
        AddLine({.ID = line, .Voucher = voucher, .Item = 1, .Kind = LineKind::Issue, .Qty = qty});
        AddLine({.ID = line + 1, .Voucher = voucher, .Item = 2, .Kind = LineKind::Issue, .Qty = qty});
    }

    EXPECT_EQ(recalc(QStringLiteral("2024-01-01"), 0), 6);
    // First in first out: 3 of voucher 1; then its last 1, 4 of voucher 2, 1 of voucher 3
    // (100 + 800 + 300 = 1200 for 6); then 2 of voucher 3.
    EXPECT_EQ(CostItemsOf(60), QStringLiteral("1:3@100"));
    EXPECT_EQ(CostItemsOf(20), QStringLiteral("1:1@100 2:4@200 3:1@300"));
    EXPECT_EQ(CostItemsOf(10), QStringLiteral("3:2@300"));
    EXPECT_EQ(cost(60), QStringLiteral("100/300/300"));
    EXPECT_EQ(cost(20), QStringLiteral("200/1200/1200"));
    EXPECT_EQ(cost(10), QStringLiteral("300/600/600"));
    // Last in first out: 3 of voucher 3; then its last 1, 4 of voucher 2, 1 of voucher 1
    // (300 + 800 + 100 = 1200 for 6); then 2 of voucher 1.
    EXPECT_EQ(CostItemsOf(61), QStringLiteral("3:3@300"));
    EXPECT_EQ(CostItemsOf(21), QStringLiteral("3:1@300 2:4@200 1:1@100"));
    EXPECT_EQ(CostItemsOf(11), QStringLiteral("1:2@100"));
    EXPECT_EQ(cost(21), QStringLiteral("200/1200/1200"));
    EXPECT_EQ(cost(11), QStringLiteral("100/200/200"));
    // 5 items a method, none written twice: a second run finds every one in place.
    EXPECT_EQ(Admin().Query(QStringLiteral("SELECT COUNT(*) FROM tblcositems"))->Fields(0).AsInteger(), 10);
    const QString before = snapshot();
    EXPECT_EQ(recalc(QStringLiteral("2024-01-01"), 0), 0);
    EXPECT_EQ(snapshot(), before);
}

// A cost item the server will not take (its voucher is gone) stops the write with an error on
// either path; the rows before it in the load are not kept once the caller rolls back.
TEST_P(QorCostRecalcWriteTest, ACostItemTheServerRefusesIsNeverDroppedInSilence)
{
    AddItem(1, 2);
    AddVoucher(1, QStringLiteral("2024-01-01"));
    AddLine({.ID = 1, .Voucher = 1, .Item = 1, .Qty = "4", .UnitCost = "100"});
    AddLine({.ID = 2, .Voucher = 1, .Item = 1, .Kind = LineKind::Issue, .Qty = "1"});
    CostItemsPerLoad = 10;
    cnn.StartTransaction();
    TCostItemInserter items(cnn);
    items.Add({2, 1, 1, 1, TQorDecimal(1), TQorDecimal(100)});
    items.Add({2, 1, 1, 999, TQorDecimal(1), TQorDecimal(100)}); // voucher 999 does not exist
    EXPECT_ANY_THROW(items.Flush());
    cnn.Rollback();
    EXPECT_EQ(Admin().Query(QStringLiteral("SELECT COUNT(*) FROM tblcositems"))->Fields(0).AsInteger(), 0);
}

// More changed lines than a save writes one by one: the cost items go with the UPDATEs of their
// lines (two lines a range here), and the items of lines whose cost stays the same with the range
// they fall in or after the last. Issue k of 120 (posted on day k) is line 1000 + k when k is odd,
// 2000 + k when even, so that every kind of line lies between and after the changed ones.
TEST_P(QorCostRecalcWriteTest, CostItemsGoWithTheRangesOfChangedLinesAndAfterThem)
{
    CostItemsPerLoad = 1000; // every item held until the lines are written
    AddItem(1, 2);
    AddVoucher(1, QStringLiteral("2024-01-01"));
    AddLine({.ID = 1, .Voucher = 1, .Item = 1, .Qty = "121", .UnitCost = "100"});
    const auto issueLine = [](int k) { return (k % 2 == 1 ? 1000 : 2000) + k; };
    for (int k = 1; k <= 120; ++k) {
        AddVoucher(10 + k, QDate(2024, 1, 1).addDays(k).toString(Qt::ISODate));
        AddLine({.ID = issueLine(k), .Voucher = 10 + k, .Item = 1, .Kind = LineKind::Issue, .Qty = k == 60 ? "2" : "1"});
    }
    EXPECT_EQ(recalc(QStringLiteral("2024-01-01"), 0), 120);
    // Two earlier receipts: issues 1-59 now take voucher 2 at 200, issue 60 (2 units) its last
    // unit and the first of voucher 3, (200 + 100) / 2 = 150 a unit: their costs change. Issues
    // 61-89 take the other 29 of voucher 3 at 100 (other items, the same cost), 90-120 the first
    // 31 units of voucher 1 (the same items as before: 1 unit at 100 each).
    AddVoucher(2, QStringLiteral("2023-12-01"));
    AddLine({.ID = 2, .Voucher = 2, .Item = 1, .Qty = "60", .UnitCost = "200"});
    AddVoucher(3, QStringLiteral("2023-12-15"));
    AddLine({.ID = 3, .Voucher = 3, .Item = 1, .Qty = "30", .UnitCost = "100"});
    EXPECT_EQ(recalc(QStringLiteral("2023-12-01"), 0), 60);

    for (const auto &[k, items, costs] :
         {std::tuple{1, "2:1@200", "200/200/200"}, {59, "2:1@200", "200/200/200"},
          {60, "2:1@200 3:1@100", "150/300/300"}, {61, "3:1@100", "100/100/100"}, {62, "3:1@100", "100/100/100"},
          {89, "3:1@100", "100/100/100"}, {90, "1:1@100", "100/100/100"}, {120, "1:1@100", "100/100/100"}}) {
        SCOPED_TRACE(k);
        EXPECT_EQ(CostItemsOf(issueLine(k)), QString::fromLatin1(items));
        EXPECT_EQ(cost(issueLine(k)), QString::fromLatin1(costs));
    }
    // None lost or written twice: 60 items from voucher 2 (issues 1-60), 30 from voucher 3
    // (60-89), 31 from voucher 1 (90-120), each of its own line.
    EXPECT_EQ(RowsOf({QStringLiteral("SELECT FROM_INVOICEHEADER_ID, COUNT(*), COUNT(DISTINCT STOCKRECEIVE_ID) "
                                     "FROM tblcositems GROUP BY 1 ORDER BY 1")}),
              RowsOf({QStringLiteral("SELECT 1, 31, 31 UNION ALL SELECT 2, 60, 60 UNION ALL SELECT 3, 30, 30")}));
}

// More lines than a save writes one by one go through the scratch table, added here from the
// highest ID down: each gets its own values.
TEST_P(QorCostRecalcWriteTest, LinesWrittenInBulkInAnyOrderGetTheirOwnValues)
{
    AddItem(1, 1);
    AddVoucher(1, QStringLiteral("2024-01-01"));
    constexpr int kLines = 60;
    for (int id = 1; id <= kLines; ++id)
        AddLine({.ID = id, .Voucher = 1, .Item = 1, .Kind = LineKind::Issue, .Qty = "1"});
    cnn.StartTransaction();
    TCostLineWriter writer(cnn);
    for (int id = kLines; id >= 1; --id) {
        TCostLineWriter::TValues values;
        values.UnitCost = TQorDecimal(id);
        writer.Add(id, values);
    }
    EXPECT_EQ(writer.Flush(), kLines);
    cnn.Commit();
    // Each line its own ID as its cost: their sum 1 + ... + 60 = 60 * 61 / 2 = 1830.
    EXPECT_EQ(Admin().Query(QStringLiteral("SELECT SUM(UNITCOST) FROM tblstockreceive"))->Fields(0).AsInteger(), 1830);
    EXPECT_EQ(LineValue(30, QStringLiteral("UNITCOST")), QStringLiteral("30"));
    EXPECT_EQ(LineValue(1, QStringLiteral("UNITCOST")), QStringLiteral("1"));
    EXPECT_EQ(LineValue(60, QStringLiteral("UNITCOST")), QStringLiteral("60"));
}

TEST_F(QorCostRecalcTest, MovingAverageLeavesNoValueOnAnEmptyStock)
{
    // 100 spread over 3 units gives an average of thirds; the issues must still take out exactly
    // the 100 that came in, so that the empty stock holds nothing at four decimals.
    AddItem(1, 1);
    AddVoucher(1, QStringLiteral("2024-03-01"));
    AddLine({.ID = 1, .Voucher = 1, .Item = 1, .Qty = "1", .UnitCost = "100"});
    AddVoucher(2, QStringLiteral("2024-03-02"));
    AddLine({.ID = 2, .Voucher = 2, .Item = 1, .Qty = "2", .UnitCost = "0"});
    for (int k = 3; k <= 5; ++k) {
        AddVoucher(k, QStringLiteral("2024-03-0%1").arg(k));
        AddLine({.ID = k, .Voucher = k, .Item = 1, .Kind = LineKind::Issue, .Qty = "1"});
    }
    recalc(QStringLiteral("2024-03-01"), 1, rcmFromEmpty);
    EXPECT_EQ(cost(3), QStringLiteral("33.3333/33.3333/33.3333"));
    EXPECT_EQ(cost(4), QStringLiteral("33.3334/33.3334/33.3334"));
    EXPECT_EQ(cost(5), QStringLiteral("33.3333/33.3333/33.3333"));
    EXPECT_EQ(LineValue(5, "QTY_BALANCE"), QStringLiteral("0"));
    const QVariant left =
        Scalar(QStringLiteral("SELECT SUM(CASE WHEN ID <= 2 THEN QTY * UNITCOST ELSE -AMOUNT END) FROM tblstockreceive"));
    EXPECT_EQ(TQorDecimal::FromVariant(left).ToString(), QStringLiteral("0"));
}

TEST_F(QorCostRecalcTest, MovingAverageFromADateStartsFromTheLinesBeforeIt)
{
    AddItem(1, 1);
    AddVoucher(1, QStringLiteral("2024-02-01"));
    AddLine({.ID = 1, .Voucher = 1, .Item = 1, .Qty = "20", .UnitCost = "105", .QtyBalance = "20", .CostBalance = "105"});
    // The first receipt of the range holds a stale stored balance: it is not kept.
    AddVoucher(2, QStringLiteral("2024-03-01"));
    AddLine({.ID = 2, .Voucher = 2, .Item = 1, .Qty = "10", .UnitCost = "150", .QtyBalance = "99", .CostBalance = "999"});
    AddVoucher(3, QStringLiteral("2024-03-02"));
    AddLine({.ID = 3, .Voucher = 3, .Item = 1, .Kind = LineKind::Issue, .Qty = "6"});

    EXPECT_EQ(recalc(QStringLiteral("2024-03-01"), 1, rcmFromBalance), 2);
    EXPECT_EQ(balance(2), QStringLiteral("30@120"));
    EXPECT_EQ(balance(3), QStringLiteral("24@120"));
    EXPECT_EQ(cost(3), QStringLiteral("120/720/720"));
    EXPECT_EQ(balance(1), QStringLiteral("20@105"));

    // From an empty stock the range restarts from its first receipt.
    recalc(QStringLiteral("2024-03-01"), 1, rcmFromEmpty);
    EXPECT_EQ(balance(2), QStringLiteral("10@150"));
    EXPECT_EQ(cost(3), QStringLiteral("150/900/900"));
}

// 10 @ 100 held before the date; the range opens with an issue of 4, then 10 come in at 200 and 5
// go. Whichever way the average starts, the issue takes from the 10 held: 6 @ 100 left, the issue
// 4 x 100 = 400; the receipt makes (600 + 2,000) / 16 = 162.5; the 5 cost 5 x 162.5 = 812.5 and 11
// are left. An average carried from a negative quantity would cost them 266.67, above both prices.
TEST_F(QorCostRecalcTest, MovingAverageFromADateInsideTheStockTakesTheUnitsHeldBeforeIt)
{
    for (const int mode : {int(rcmFromEmpty), int(rcmFromBalance)}) {
        SCOPED_TRACE(mode);
        EmptyVouchersAndGoods();
        AddItem(1, 1);
        AddVoucher(1, QStringLiteral("2024-02-01"));
        AddLine({.ID = 1, .Voucher = 1, .Item = 1, .Qty = "10", .UnitCost = "100", .QtyBalance = "10", .CostBalance = "100"});
        AddVoucher(2, QStringLiteral("2024-03-01"));
        AddLine({.ID = 2, .Voucher = 2, .Item = 1, .Kind = LineKind::Issue, .Qty = "4"});
        AddVoucher(3, QStringLiteral("2024-03-02"));
        AddLine({.ID = 3, .Voucher = 3, .Item = 1, .Qty = "10", .UnitCost = "200"});
        AddVoucher(4, QStringLiteral("2024-03-03"));
        AddLine({.ID = 4, .Voucher = 4, .Item = 1, .Kind = LineKind::Issue, .Qty = "5"});

        recalc(QStringLiteral("2024-03-01"), 1, mode);
        EXPECT_EQ(balance(2) + u' ' + cost(2), QStringLiteral("6@100 100/400/400"));
        EXPECT_EQ(balance(3), QStringLiteral("16@162.5"));
        EXPECT_EQ(balance(4) + u' ' + cost(4), QStringLiteral("11@162.5 162.5/812.5/812.5"));
    }
}

// The range opens with the balance stored on the last line before it in posting order: on the
// last day, the later screen type, then the higher voucher, then the higher line.
TEST_F(QorCostRecalcTest, MovingAverageOpensFromTheLastLineBeforeTheDateInPostingOrder)
{
    AddItem(1, 1);
    AddVoucher(4, QStringLiteral("2024-02-29"), 1);
    AddLine({.ID = 4, .Voucher = 4, .Item = 1, .Qty = "1", .UnitCost = "100", .QtyBalance = "10", .CostBalance = "100"});
    AddVoucher(2, QStringLiteral("2024-02-29"), 6);
    AddLine({.ID = 5, .Voucher = 2, .Item = 1, .Qty = "1", .UnitCost = "500", .QtyBalance = "6", .CostBalance = "500"});
    AddVoucher(3, QStringLiteral("2024-02-29"), 6);
    AddLine({.ID = 2, .Voucher = 3, .Item = 1, .Qty = "1", .UnitCost = "300", .QtyBalance = "8", .CostBalance = "300"});
    AddLine({.ID = 3, .Voucher = 3, .Item = 1, .Qty = "1", .UnitCost = "400", .QtyBalance = "7", .CostBalance = "400"});
    AddVoucher(5, QStringLiteral("2024-03-01"), 6);
    AddLine({.ID = 6, .Voucher = 5, .Item = 1, .Kind = LineKind::Issue, .Qty = "1"});

    recalc(QStringLiteral("2024-03-01"), 1, rcmFromBalance, 1);
    EXPECT_EQ(balance(6), QStringLiteral("6@400")); // 7 - 1 at line 3's 400
    EXPECT_EQ(cost(6), QStringLiteral("400/400/400"));
}

TEST_F(QorCostRecalcTest, MovingAverageOrderOnOneDateIsByScreenTypeThenVoucher)
{
    AddItem(1, 1);
    AddUnit(1, 2, QStringLiteral("12"));
    AddVoucher(5, QStringLiteral("2024-03-01"), 6);
    AddLine({.ID = 5, .Voucher = 5, .Item = 1, .Kind = LineKind::Issue, .Qty = "1", .Unit = 2});
    AddLine({.ID = 6, .Voucher = 5, .Item = 1, .Kind = LineKind::Issue, .Qty = "1"});
    AddVoucher(8, QStringLiteral("2024-03-01"), 1);
    AddLine({.ID = 8, .Voucher = 8, .Item = 1, .Qty = "1", .UnitCost = "120000", .Unit = 2});
    AddLine({.ID = 9, .Voucher = 8, .Item = 1, .Qty = "12", .UnitCost = "11000"});

    recalc(QStringLiteral("2024-03-01"), 1);
    EXPECT_EQ(balance(8), QStringLiteral("12@10000"));
    EXPECT_EQ(balance(9), QStringLiteral("24@10500"));
    EXPECT_EQ(cost(5), QStringLiteral("126000/126000/126000")); // one box of 12
    EXPECT_EQ(cost(6), QStringLiteral("10500/10500/10500"));
    EXPECT_EQ(balance(6), QStringLiteral("11@10500"));
    EXPECT_EQ(LineValue(8, "UNITCOST"), QStringLiteral("120000"));
    EXPECT_EQ(LineValue(9, "UNITCOST"), QStringLiteral("11000"));
}

TEST_F(QorCostRecalcTest, BackdatedReceiptChangesTheLaterIssues)
{
    AddItem(1, 1); // moving average
    AddItem(2, 2); // first in, first out
    AddVoucher(10, QStringLiteral("2024-03-01"));
    AddLine({.ID = 101, .Voucher = 10, .Item = 1, .Qty = "10", .UnitCost = "100"});
    AddLine({.ID = 102, .Voucher = 10, .Item = 2, .Qty = "10", .UnitCost = "100"});
    AddVoucher(20, QStringLiteral("2024-03-10"));
    AddLine({.ID = 201, .Voucher = 20, .Item = 1, .Kind = LineKind::Issue, .Qty = "5"});
    AddLine({.ID = 202, .Voucher = 20, .Item = 2, .Kind = LineKind::Issue, .Qty = "15"});
    recalc(QStringLiteral("2024-03-01"), 1);
    recalc(QStringLiteral("2024-03-01"), 0);
    EXPECT_EQ(cost(201), QStringLiteral("100/500/500"));
    EXPECT_EQ(cost(202), QStringLiteral("66.666666667/1000/1000")); // only 10 of 15 covered
    EXPECT_EQ(CostItemsOf(202), QStringLiteral("10:10@100"));

    // A receipt entered later but dated 5 March, recalculated as its voucher form does: per item,
    // from its date and its voucher.
    AddVoucher(30, QStringLiteral("2024-03-05"));
    AddLine({.ID = 301, .Voucher = 30, .Item = 1, .Qty = "10", .UnitCost = "200"});
    AddLine({.ID = 302, .Voucher = 30, .Item = 2, .Qty = "10", .UnitCost = "200"});
    EXPECT_EQ(recalc(QStringLiteral("2024-03-05"), 1, rcmFromBalance, 1, QString(), nullptr, 30), 2);
    EXPECT_EQ(recalc(QStringLiteral("2024-03-05"), 2, rcmFromBalance, 2, QString(), nullptr, 30), 1);
    // By hand: 10 at 100 and 10 at 200 make 20 at 150; 5 of them cost 750.
    EXPECT_EQ(balance(301), QStringLiteral("20@150"));
    EXPECT_EQ(cost(201), QStringLiteral("150/750/750"));
    EXPECT_EQ(balance(201), QStringLiteral("15@150"));
    // First in, first out: 10 at 100, then 5 at 200.
    EXPECT_EQ(cost(202), QStringLiteral("133.333333333/2000/2000"));
    EXPECT_EQ(CostItemsOf(202), QStringLiteral("10:10@100 30:5@200"));
}

TEST_F(QorCostRecalcTest, IssuesTakeTheirBatchesAgainInPostingOrder)
{
    AddItem(1, 2);
    AddItem(2, 3);
    AddItem(4, 4);
    AddVoucher(1, QStringLiteral("2024-01-01"));
    AddLine({.ID = 1, .Voucher = 1, .Item = 1, .Qty = "10", .UnitCost = "100"});
    AddLine({.ID = 11, .Voucher = 1, .Item = 2, .Qty = "10", .UnitCost = "100"});
    AddVoucher(2, QStringLiteral("2024-01-02"));
    AddLine({.ID = 2, .Voucher = 2, .Item = 1, .Qty = "10", .UnitCost = "200"});
    AddLine({.ID = 12, .Voucher = 2, .Item = 2, .Qty = "10", .UnitCost = "200"});
    // Entered first (lower line IDs) but posted last.
    AddVoucher(3, QStringLiteral("2024-01-10"));
    AddLine({.ID = 3, .Voucher = 3, .Item = 1, .Kind = LineKind::Issue, .Qty = "5"});
    AddLine({.ID = 13, .Voucher = 3, .Item = 2, .Kind = LineKind::Issue, .Qty = "5"});
    AddLine({.ID = 14, .Voucher = 3, .Item = 4, .Kind = LineKind::Issue, .Qty = "5", .UnitCost = "7"});
    // Backdated: higher line IDs, earlier date.
    AddVoucher(4, QStringLiteral("2024-01-05"));
    AddLine({.ID = 9, .Voucher = 4, .Item = 1, .Kind = LineKind::Issue, .Qty = "8"});
    AddLine({.ID = 19, .Voucher = 4, .Item = 2, .Kind = LineKind::Issue, .Qty = "8"});
    // Stale cost items from an earlier save are replaced.
    Exec(QStringLiteral("INSERT INTO tblcositems (FROM_INVOICEHEADER_ID, ITEM_ID, QTY, UNITCOST, INVOICEHEADER_ID, "
                        "STOCKRECEIVE_ID) VALUES (1, 1, 10, 100, 3, 3)"));

    CostProgressRecorder progress;
    EXPECT_EQ(recalc(QStringLiteral("2024-01-01"), 0, rcmFromBalance, 0, QString(), &progress), 4);
    // First in, first out: 8 of the first receipt to the 5 January issue, then 2 + 3.
    EXPECT_EQ(CostItemsOf(9), QStringLiteral("1:8@100"));
    EXPECT_EQ(CostItemsOf(3), QStringLiteral("1:2@100 2:3@200"));
    EXPECT_EQ(cost(3), QStringLiteral("160/800/800"));
    // Last in, first out: the newest receipt posted up to each issue.
    EXPECT_EQ(CostItemsOf(19), QStringLiteral("2:8@200"));
    EXPECT_EQ(CostItemsOf(13), QStringLiteral("2:2@200 1:3@100"));
    EXPECT_EQ(cost(13), QStringLiteral("140/700/700"));
    // Items costed by package keep what their voucher saved.
    EXPECT_EQ(cost(14), QStringLiteral("7/35/35"));
    EXPECT_EQ(progress.maxima, QList<int>{5});
    EXPECT_EQ(progress.positions, (QList<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(progress.events, 5);

    EXPECT_EQ(recalc(QStringLiteral("2024-01-01"), 0), 0);
    EXPECT_EQ(CostItemsOf(3), QStringLiteral("1:2@100 2:3@200"));
    // Recalculating from a later date gives what a recalculation from the start gave.
    recalc(QStringLiteral("2024-01-06"), 0);
    EXPECT_EQ(CostItemsOf(9), QStringLiteral("1:8@100"));
    EXPECT_EQ(CostItemsOf(3), QStringLiteral("1:2@100 2:3@200"));
    EXPECT_EQ(cost(3), QStringLiteral("160/800/800"));
}

TEST_F(QorCostRecalcTest, ARunThatChangesNothingKeepsTheCostItemRowsAndTheirIDs)
{
    AddItem(1, 2);
    AddItem(2, 3);
    AddVoucher(1, QStringLiteral("2024-01-01"));
    // Two equal receipt lines of one voucher: their batches give two equal cost items.
    AddLine({.ID = 1, .Voucher = 1, .Item = 1, .Qty = "5", .UnitCost = "100"});
    AddLine({.ID = 2, .Voucher = 1, .Item = 1, .Qty = "5", .UnitCost = "100"});
    AddLine({.ID = 11, .Voucher = 1, .Item = 2, .Qty = "10", .UnitCost = "100"});
    AddVoucher(2, QStringLiteral("2024-01-02"));
    AddLine({.ID = 5, .Voucher = 2, .Item = 1, .Qty = "10", .UnitCost = "200"});
    AddLine({.ID = 12, .Voucher = 2, .Item = 2, .Qty = "10", .UnitCost = "200"});
    AddVoucher(3, QStringLiteral("2024-01-10"));
    AddLine({.ID = 3, .Voucher = 3, .Item = 1, .Kind = LineKind::Issue, .Qty = "12"});
    AddLine({.ID = 13, .Voucher = 3, .Item = 2, .Kind = LineKind::Issue, .Qty = "12"});

    const auto rowsOf = [](int line) {
        return RowsOf({QStringLiteral("SELECT ID, FROM_INVOICEHEADER_ID, QTY, UNITCOST FROM tblcositems "
                                      "WHERE STOCKRECEIVE_ID = %1 ORDER BY ID").arg(line)});
    };
    EXPECT_EQ(recalc(QStringLiteral("2024-01-01"), 0), 2);
    EXPECT_EQ(CostItemsOf(3), QStringLiteral("1:5@100 1:5@100 2:2@200"));   // first in, first out
    EXPECT_EQ(CostItemsOf(13), QStringLiteral("2:10@200 1:2@100"));         // last in, first out
    const QString fifo = rowsOf(3), lifo = rowsOf(13);

    // Nothing changed: every row stays, with its ID, for either method.
    EXPECT_EQ(recalc(QStringLiteral("2024-01-01"), 0), 0);
    EXPECT_EQ(rowsOf(3), fifo);
    EXPECT_EQ(rowsOf(13), lifo);
    recalc(QStringLiteral("2024-01-05"), 0);
    EXPECT_EQ(rowsOf(3), fifo);
    EXPECT_EQ(rowsOf(13), lifo);

    // The newer receipt of item 2 costs more now: only its row is replaced; the row of the
    // older receipt keeps its ID, and item 1 is untouched.
    const int lastID = Admin().Query(QStringLiteral("SELECT MAX(ID) FROM tblcositems"))->Fields(0).AsInteger();
    Exec(QStringLiteral("UPDATE tblstockreceive SET UNITCOST = 300 WHERE ID = 12"));
    EXPECT_EQ(recalc(QStringLiteral("2024-01-01"), 0), 1);
    EXPECT_EQ(rowsOf(3), fifo);
    EXPECT_EQ(CostItemsOf(13), QStringLiteral("1:2@100 2:10@300"));
    EXPECT_EQ(rowsOf(13).section(u'\n', 0, 0), lifo.section(u'\n', 1, 1));
    EXPECT_GT(Admin().Query(QStringLiteral("SELECT ID FROM tblcositems WHERE STOCKRECEIVE_ID = 13 AND "
                                           "FROM_INVOICEHEADER_ID = 2"))->Fields(0).AsInteger(),
              lastID);
    EXPECT_EQ(cost(13), QStringLiteral("266.666666667/3200/3200"));
}

TEST_F(QorCostRecalcTest, EachStoreIssuesItsOwnReceiptsWhoeverRecalculates)
{
    AddItem(1, 2);
    AddVoucher(1, QStringLiteral("2024-01-01"));
    AddLine({.ID = 1, .Voucher = 1, .Item = 1, .Qty = "10", .UnitCost = "300", .Stock = 2});
    AddVoucher(2, QStringLiteral("2024-01-02"));
    AddLine({.ID = 2, .Voucher = 2, .Item = 1, .Qty = "10", .UnitCost = "100", .Stock = 1});
    AddVoucher(3, QStringLiteral("2024-01-03"));
    AddLine({.ID = 3, .Voucher = 3, .Item = 1, .Kind = LineKind::Issue, .Qty = "4", .Stock = 1});
    AddLine({.ID = 4, .Voucher = 3, .Item = 1, .Kind = LineKind::Issue, .Qty = "8", .Stock = 2});

    // Each store takes its own receipts, though store 2's is the company's oldest: the 4 of
    // store 1 at 100, the 8 of store 2 at 300. The stocks recalculated one by one (as the
    // recalculation form runs) or all at once agree.
    const QString expected = QStringLiteral("2:4@100 | 1:8@300");
    auto items = [] { return CostItemsOf(3) + QStringLiteral(" | ") + CostItemsOf(4); };
    recalc(QStringLiteral("2024-01-01"), 0, rcmFromBalance, 0, QStringLiteral("2"));
    EXPECT_EQ(items(), expected);
    recalc(QStringLiteral("2024-01-01"), 0, rcmFromBalance, 0, QStringLiteral("1"));
    EXPECT_EQ(items(), expected);
    EXPECT_EQ(recalc(QStringLiteral("2024-01-01"), 0), 0);
    EXPECT_EQ(items(), expected);
    EXPECT_EQ(cost(4), QStringLiteral("300/2400/2400"));
}

TEST_F(QorCostRecalcTest, StocksChooseTheItemsWhoseCostsRunOverAllStores)
{
    AddItem(1, 1);
    AddItem(2, 1);
    AddVoucher(1, QStringLiteral("2024-01-01"));
    AddLine({.ID = 1, .Voucher = 1, .Item = 1, .Qty = "10", .UnitCost = "100", .Stock = 1});
    AddLine({.ID = 2, .Voucher = 1, .Item = 1, .Qty = "10", .UnitCost = "300", .Stock = 2});
    AddLine({.ID = 3, .Voucher = 1, .Item = 2, .Qty = "10", .UnitCost = "100", .Stock = 1});

    EXPECT_EQ(recalc(QStringLiteral("2024-01-01"), 1, rcmFromBalance, 0, QStringLiteral("0")), 0);
    EXPECT_THROW(recalc(QStringLiteral("2024-01-01"), 1, rcmFromBalance, 0, QStringLiteral("1) OR (1=1")), qor::Error);
    EXPECT_EQ(balance(1), QStringLiteral("NULL@NULL"));

    // Stocks bound to companies: the items of the user's stocks, costed over every store.
    Exec(QStringLiteral("UPDATE tblcards SET CHECK_COMPANY = 1 WHERE CODE = 'tblstock'"));
    UserStockIDList = QStringLiteral("2");
    CostProgressRecorder progress;
    EXPECT_EQ(recalc(QStringLiteral("2024-01-01"), 1, rcmFromBalance, 0, QString(), &progress), 2);
    EXPECT_EQ(balance(1), QStringLiteral("10@100"));
    EXPECT_EQ(balance(2), QStringLiteral("20@200"));
    EXPECT_EQ(balance(3), QStringLiteral("NULL@NULL")); // item 2 has nothing in stock 2
    EXPECT_EQ(progress.maxima, QList<int>{1});
    EXPECT_EQ(progress.positions, QList<int>{1});
    // An item chosen that has nothing in the stocks is left alone.
    EXPECT_EQ(recalc(QStringLiteral("2024-01-01"), 1, rcmFromBalance, 2, QStringLiteral("2")), 0);
    EXPECT_EQ(balance(3), QStringLiteral("NULL@NULL"));
    // One item from the user's stocks, as a save recalculates it: item 2 is left alone there too,
    // item 1 (a line in stock 2) is walked.
    CostProgressRecorder leftOut, walked;
    EXPECT_EQ(recalc(QStringLiteral("2024-01-01"), 1, rcmFromBalance, 2, QString(), &leftOut), 0);
    EXPECT_EQ(balance(3), QStringLiteral("NULL@NULL"));
    EXPECT_EQ(leftOut.maxima, QList<int>{0});
    recalc(QStringLiteral("2024-01-01"), 1, rcmFromBalance, 1, QString(), &walked);
    EXPECT_EQ(walked.maxima, QList<int>{1});
    // A user without stocks recalculates nothing.
    UserStockIDList.clear();
    EXPECT_EQ(recalc(QStringLiteral("2024-01-01"), 1), 0);
    CostProgressRecorder none;
    EXPECT_EQ(recalc(QStringLiteral("2024-01-01"), 1, rcmFromBalance, 1, QString(), &none), 0);
    EXPECT_EQ(none.maxima, QList<int>{0});
}

TEST_F(QorCostRecalcTest, DeletingAVoucherRecalculatesBothKindsOfItems)
{
    AddItem(1, 1);
    AddItem(2, 2);
    AddVoucher(1, QStringLiteral("2024-01-01"));
    AddLine({.ID = 11, .Voucher = 1, .Item = 1, .Qty = "10", .UnitCost = "100"});
    AddLine({.ID = 12, .Voucher = 1, .Item = 2, .Qty = "10", .UnitCost = "100"});
    AddVoucher(2, QStringLiteral("2024-01-02"));
    AddLine({.ID = 21, .Voucher = 2, .Item = 1, .Qty = "10", .UnitCost = "200"});
    AddLine({.ID = 22, .Voucher = 2, .Item = 2, .Qty = "10", .UnitCost = "200"});
    AddVoucher(3, QStringLiteral("2024-01-05"));
    AddLine({.ID = 31, .Voucher = 3, .Item = 1, .Kind = LineKind::Issue, .Qty = "5"});
    AddLine({.ID = 32, .Voucher = 3, .Item = 2, .Kind = LineKind::Issue, .Qty = "12"});
    recalc(QStringLiteral("2024-01-01"), 1);
    recalc(QStringLiteral("2024-01-01"), 0);
    EXPECT_EQ(cost(31), QStringLiteral("150/750/750"));
    EXPECT_EQ(CostItemsOf(32), QStringLiteral("1:10@100 2:2@200"));

    // No such voucher: nothing happens, no transaction is left open.
    EXPECT_FALSE(DeleteVoucherAndRecalc(cnn, 1, 999, true));
    EXPECT_FALSE(cnn.InTransaction());

    // Inside the caller's transaction, rolled back: every cost as it was.
    const QString before = snapshot();
    cnn.StartTransaction();
    EXPECT_TRUE(DeleteVoucherAndRecalc(cnn, 1, 1, false));
    EXPECT_TRUE(cnn.InTransaction());
    // (Seen through the transaction's own connection.)
    EXPECT_EQ(cnn.Native()
                  .Query(QStringLiteral("SELECT GROUP_CONCAT(FROM_INVOICEHEADER_ID, ':', CAST(QTY AS SIGNED)) FROM tblcositems "
                                        "WHERE STOCKRECEIVE_ID = 32"))
                  ->Fields(0)
                  .AsString(),
              QStringLiteral("2:10"));
    cnn.Rollback();
    EXPECT_EQ(snapshot(), before);

    // In a transaction of its own, committed.
    EXPECT_TRUE(DeleteVoucherAndRecalc(cnn, 1, 1, true));
    EXPECT_FALSE(cnn.InTransaction());
    EXPECT_EQ(cost(31), QStringLiteral("200/1000/1000"));
    EXPECT_EQ(balance(31), QStringLiteral("5@200"));
    EXPECT_EQ(cost(32), QStringLiteral("166.666666667/2000/2000"));
    EXPECT_EQ(CostItemsOf(32), QStringLiteral("2:10@200"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM tblcositems WHERE FROM_INVOICEHEADER_ID = 1")).toInt(), 0);
}

TEST_F(QorCostRecalcTest, DeletingVouchersByACondition)
{
    AddItem(1, 2);
    AddVoucher(1, QStringLiteral("2024-01-01"));
    AddLine({.ID = 11, .Voucher = 1, .Item = 1, .Qty = "10", .UnitCost = "100"});
    AddVoucher(2, QStringLiteral("2024-01-02"));
    AddLine({.ID = 21, .Voucher = 2, .Item = 1, .Qty = "10", .UnitCost = "200"});
    AddVoucher(3, QStringLiteral("2024-01-05"));
    AddLine({.ID = 31, .Voucher = 3, .Item = 1, .Kind = LineKind::Issue, .Qty = "4"});
    recalc(QStringLiteral("2024-01-01"), 0);
    EXPECT_EQ(CostItemsOf(31), QStringLiteral("1:4@100"));

    EXPECT_EQ(DeleteVouchers(cnn, QStringLiteral(" WHERE ID IN (77);"), true), 0);
    EXPECT_FALSE(cnn.InTransaction());
    EXPECT_EQ(DeleteVouchers(cnn, QStringLiteral(" WHERE ID IN (1);"), true), 1);
    EXPECT_FALSE(cnn.InTransaction());
    EXPECT_EQ(CostItemsOf(31), QStringLiteral("2:4@200"));
    EXPECT_EQ(cost(31), QStringLiteral("200/800/800"));
}

TEST_F(QorCostRecalcTest, ItemsComeFromTheArgumentOrTheCardListChoice)
{
    for (int item : {1, 2, 3}) {
        AddItem(item, 1);
        AddVoucher(item, QStringLiteral("2024-01-01"));
        AddLine({.ID = item, .Voucher = item, .Item = item, .Qty = "1", .UnitCost = "10"});
    }
    auto recalcChoice = [&](const TQorCardDetails &choice) {
        Exec(QStringLiteral("UPDATE tblstockreceive SET QTY_BALANCE = NULL, COST_BALANCE = NULL"));
        RecalcCost(cnn, 1, Date("2024-01-01"), 0, 0, 1, nullptr, &choice, QString(), rcmFromBalance);
        QStringList done;
        for (int line : {1, 2, 3})
            if (LineValue(line, "QTY_BALANCE") != QStringLiteral("NULL"))
                done << QString::number(line);
        return done.join(u',');
    };
    TQorCardDetails one;
    one.HasList = true;
    one.CountChecked = 1;
    one.ID = 2;
    EXPECT_EQ(recalcChoice(one), QStringLiteral("2"));
    TQorCardDetails some;
    some.HasList = true;
    some.CountChecked = 2;
    some.ListIDs = QStringLiteral("1, 3");
    EXPECT_EQ(recalcChoice(some), QStringLiteral("1,3"));
    TQorCardDetails single;
    single.ID = 3;
    EXPECT_EQ(recalcChoice(single), QStringLiteral("3"));
    TQorCardDetails all;
    all.HasList = true;
    all.IsCheckAll = true;
    all.ListIDs = QStringLiteral("1");
    EXPECT_EQ(recalcChoice(all), QStringLiteral("1,2,3"));
    // The item argument comes before any choice.
    Exec(QStringLiteral("UPDATE tblstockreceive SET QTY_BALANCE = NULL, COST_BALANCE = NULL"));
    EXPECT_EQ(RecalcCost(cnn, 1, Date("2024-01-01"), 0, 1, 1, nullptr, &one, QString(), rcmFromBalance), 1);
    EXPECT_EQ(LineValue(2, "QTY_BALANCE"), QStringLiteral("NULL"));
    TQorCardDetails bad;
    bad.HasList = true;
    bad.ListIDs = QStringLiteral("1) OR (1=1");
    EXPECT_THROW(recalcChoice(bad), qor::Error);
}

TEST_F(QorCostRecalcTest, BothPassesInOneRunOverStocksThatHoldEveryStockInUse)
{
    AddItem(1, 1); // moving average
    AddItem(2, 2); // first in, first out
    AddItem(3, 1); // moving average, lines in stock 2 only
    AddVoucher(1, QStringLiteral("2024-01-01"));
    AddLine({.ID = 1, .Voucher = 1, .Item = 1, .Qty = "10", .UnitCost = "100", .Stock = 1});
    AddLine({.ID = 2, .Voucher = 1, .Item = 2, .Qty = "10", .UnitCost = "50", .Stock = 1});
    AddLine({.ID = 3, .Voucher = 1, .Item = 3, .Qty = "4", .UnitCost = "30", .Stock = 2});
    AddVoucher(2, QStringLiteral("2024-01-02"));
    AddLine({.ID = 4, .Voucher = 2, .Item = 1, .Qty = "10", .UnitCost = "200", .Stock = 2});
    AddLine({.ID = 5, .Voucher = 2, .Item = 2, .Qty = "10", .UnitCost = "80", .Stock = 1});
    AddVoucher(3, QStringLiteral("2024-01-03"));
    AddLine({.ID = 6, .Voucher = 3, .Item = 1, .Kind = LineKind::Issue, .Qty = "5", .Stock = 1});
    AddLine({.ID = 7, .Voucher = 3, .Item = 2, .Kind = LineKind::Issue, .Qty = "12", .Stock = 1});
    AddLine({.ID = 8, .Voucher = 3, .Item = 3, .Kind = LineKind::Issue, .Qty = "1", .Stock = 2});
    // A cost item left from when item 1 was costed by batches.
    Exec(QStringLiteral("INSERT INTO tblcositems (FROM_INVOICEHEADER_ID, ITEM_ID, QTY, UNITCOST, INVOICEHEADER_ID, "
                        "STOCKRECEIVE_ID) VALUES (1, 1, 5, 100, 3, 6)"));

    // Stocks 1 and 2 are every stock the lines name: all three items, both methods. Stock lines
    // changed: 1, 4, 6 (item 1) and 3, 8 (item 3); issue lines: 7.
    EXPECT_EQ(RecalcAllCosts(cnn, 1, Date("2024-01-01"), nullptr, nullptr, QStringLiteral("2,1"), rcmFromBalance), 6);
    EXPECT_EQ(balance(6), QStringLiteral("15@150"));
    EXPECT_EQ(cost(6), QStringLiteral("150/750/750"));
    EXPECT_EQ(balance(8), QStringLiteral("3@30"));
    // 10 at 50 and 2 at 80 = 660.
    EXPECT_EQ(CostItemsOf(7), QStringLiteral("1:10@50 2:2@80"));
    EXPECT_EQ(cost(7), QStringLiteral("55/660/660"));
    EXPECT_EQ(CostItemsOf(6), QString());
    EXPECT_EQ(RecalcAllCosts(cnn, 1, Date("2024-01-01"), nullptr, nullptr, QStringLiteral("1,2"), rcmFromBalance), 0);

    // Moving-average items only: the pass of batches still clears what an item left behind.
    Exec(QStringLiteral("UPDATE tblinventory SET COS_ID = 1 WHERE ID = 2"));
    Exec(QStringLiteral("UPDATE tblstockreceive SET COST_BALANCE = 1 WHERE ID = 8"));
    EXPECT_GT(RecalcAllCosts(cnn, 1, Date("2024-01-01"), nullptr, nullptr, QStringLiteral("1"), rcmFromBalance), 0);
    EXPECT_EQ(CostItemsOf(7), QString());
    EXPECT_EQ(LineValue(8, "COST_BALANCE"), QStringLiteral("1")); // item 3 has nothing in stock 1
}

TEST_F(QorCostRecalcTest, ARunOverSeveralStocksRecalculatesAnItemOnceWithTheFirstOfItsStocks)
{
    AddItem(1, 1);
    AddItem(2, 1);
    AddVoucher(1, QStringLiteral("2024-01-01"));
    AddLine({.ID = 1, .Voucher = 1, .Item = 1, .Qty = "10", .UnitCost = "100", .Stock = 1});
    AddLine({.ID = 2, .Voucher = 1, .Item = 1, .Qty = "10", .UnitCost = "300", .Stock = 2});
    AddLine({.ID = 3, .Voucher = 1, .Item = 2, .Qty = "4", .UnitCost = "50", .Stock = 2});
    AddVoucher(2, QStringLiteral("2024-01-02"));
    AddLine({.ID = 4, .Voucher = 2, .Item = 1, .Kind = LineKind::Issue, .Qty = "5", .Stock = 2});

    TRecalcDone done;
    CostProgressRecorder first, second;
    // Stock 1: item 1, over both stores (lines 1, 2 and 4).
    EXPECT_EQ(RecalcAllCosts(cnn, 1, Date("2024-01-01"), &first, nullptr, QStringLiteral("1"), rcmFromBalance, &done), 3);
    EXPECT_EQ(first.maxima.value(0), 1);
    EXPECT_EQ(balance(4), QStringLiteral("15@200"));
    EXPECT_EQ(cost(4), QStringLiteral("200/1000/1000"));
    // Stock 2: only item 2 is left.
    EXPECT_EQ(RecalcAllCosts(cnn, 1, Date("2024-01-01"), &second, nullptr, QStringLiteral("2"), rcmFromBalance, &done), 1);
    EXPECT_EQ(second.maxima.value(0), 1);
    EXPECT_EQ(balance(3), QStringLiteral("4@50"));
    EXPECT_EQ(done.Items, (QSet<int>{1, 2}));
}

// A receipt dated back before more vouchers than a save's walk reads at first: every later issue
// takes the new average, not only those of the first few vouchers.
TEST_F(QorCostRecalcTest, BackdatedReceiptBeforeManyVouchersCostsEveryLaterIssue)
{
    constexpr int kIssues = 60;
    CostRowsPageSize = 1000; // every line in one page, as in use
    AddItem(1, 1);
    AddVoucher(10, QStringLiteral("2024-03-01"));
    AddLine({.ID = 100, .Voucher = 10, .Item = 1, .Qty = "100", .UnitCost = "100"});
    for (int k = 1; k <= kIssues; ++k) {
        AddVoucher(100 + k, QStringLiteral("2024-03-02 %1:%2:00")
                                .arg(k / 60, 2, 10, QLatin1Char('0'))
                                .arg(k % 60, 2, 10, QLatin1Char('0')));
        AddLine({.ID = 1000 + k, .Voucher = 100 + k, .Item = 1, .Kind = LineKind::Issue, .Qty = "1"});
    }
    recalc(QStringLiteral("2024-03-01"), 1);
    EXPECT_EQ(cost(1000 + kIssues), QStringLiteral("100/100/100"));

    AddVoucher(20, QStringLiteral("2024-03-01 12:00:00"));
    AddLine({.ID = 200, .Voucher = 20, .Item = 1, .Qty = "100", .UnitCost = "200"});
    recalc(QStringLiteral("2024-03-01 12:00:00"), 1, rcmFromBalance, 1, QString(), nullptr, 20);
    // By hand: 100 at 100 and 100 at 200 make 200 at 150; each issue takes one at 150.
    EXPECT_EQ(balance(200), QStringLiteral("200@150"));
    for (int k = 1; k <= kIssues; ++k)
        EXPECT_EQ(cost(1000 + k), QStringLiteral("150/150/150")) << "issue " << k;
    // 200 − 60 left after the last issue.
    EXPECT_EQ(balance(1000 + kIssues), QStringLiteral("140@150"));
}

// Rows read a page at a time (two a page here) come in their order across the pages, and their
// table goes as soon as the last page is at hand, whether that page is full or not.
TEST_F(QorCostRecalcTest, RowsReadByPagesLetTheirTableGoWithTheLastPage)
{
    AddItem(1, 1);
    AddVoucher(1, QStringLiteral("2024-01-01"));
    for (const int lines : {5, 4}) {
        SCOPED_TRACE(lines);
        Exec(QStringLiteral("DELETE FROM tblstockreceive"));
        for (int id = 1; id <= lines; ++id)
            AddLine({.ID = id, .Voucher = 1, .Item = 1, .Qty = "1", .UnitCost = "1"});
        TCostRows rows(cnn, QStringLiteral("qor_test_rows"), QStringLiteral("sr.ID"),
                       QStringLiteral("FROM tblstockreceive sr"), QStringLiteral("sr.ID DESC"));
        ASSERT_FALSE(rows.Held());
        const QString count = QStringLiteral("SELECT COUNT(*) FROM %1").arg(rows.Table());
        QStringList read;
        const int pages = (lines + 1) / 2; // 5 lines: 2 + 2 + 1; 4 lines: 2 + 2
        for (int page = 1; page <= pages; ++page) {
            ASSERT_TRUE(rows.Next());
            for (int r = 0; r < rows.Page().RecordCount(); ++r)
                read << rows.Page().Cell(r, 1).toString();
            if (page < pages)
                EXPECT_EQ(cnn.Native().Query(count)->Fields(0).AsInteger(), lines);
            else
                EXPECT_ANY_THROW(cnn.Native().Query(count));
        }
        EXPECT_FALSE(rows.Next());
        EXPECT_EQ(read.join(u','), lines == 5 ? QStringLiteral("5,4,3,2,1") : QStringLiteral("4,3,2,1"));
    }
}
