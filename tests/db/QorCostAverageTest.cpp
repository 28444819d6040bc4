/*
 * Runs the moving average over short lists of stock lines held in memory and checks the balances
 * and amounts it gives for them. Small helpers build the lines, and walk() turns the results into
 * text that is compared with lists worked out by hand. A second test restarts the calculation from
 * the balances stored after each earlier line and expects the same figures as one full run. It
 * ends by balancing the value received against the value issued and the value left.
 */
#include "db/QorCostAverage.h"

#include "db/QorCostAmount.h"

#include <gtest/gtest.h>

namespace {

TQorDecimal d(const char *text) { return TQorDecimal::Parse(QString::fromLatin1(text)); }

// Quantity and cost are in the line's own unit, and rate is the number of pieces in that unit. A
// receipt of 2 at 120000 with rate 12 therefore leaves 24 pieces at 10000 each.
TAverageLine receipt(const char *qty, const char *cost, const char *rate = "1")
{
    return TAverageLine{d(qty), d(cost), d(rate), true, false};
}

// The cost stays at its default because an issue is priced from the running average, not from the
// line.
TAverageLine issue(const char *qty, const char *rate = "1")
{
    return TAverageLine{d(qty), TQorDecimal(), d(rate), false, true};
}

// "qty@cost" after each line, and "unitcost/amount" of the issues.
QStringList walk(const std::vector<TAverageLine> &lines, TAverageState opening = {})
{
    QStringList out;
    for (const TAverageResult &r : RunMovingAverage(opening, lines)) {
        // A plain receipt, or a line that is neither receipt nor issue, gives only this part. A
        // transfer, flagged as both, has a cost too and so gets the second part like an issue.
        QString s = r.QtyBalance.ToString() + u'@' + r.CostBalance.ToString();
        if (r.HasCost)
            s += u' ' + r.UnitCost.ToString() + u'/' + r.Amount.ToString();
        out << s;
    }
    return out;
}

} // namespace

TEST(QorCostAverageTest, SequencesComputedByHand)
{
    // An issue's amount is the stock value before it less the value after it, each to four places.
    // In the thirds case 3 pieces are worth 100, 2 are worth 66.6667 and 1 is worth 33.3333, so
    // the issues take 33.3333, 33.3334 and 33.3333, exactly 100 together. Negative stock counts
    // with negative value: -5 at 100 plus 10 at 200 is 1500 for 5 pieces, hence 300.
    const struct
    {
        const char *name;
        std::vector<TAverageLine> lines;
        // An empty state means no stock and no average. Zero stock with a cost of 100 differs from
        // it: issues then go out at 100 instead of 0.
        TAverageState opening;
        QStringList expected;
    } cases[] = {
        {"two receipts then an issue",
         {receipt("10", "100"), receipt("10", "200"), issue("5")},
         {},
         {"10@100", "20@150", "15@150 150/750"}},
        {"the stock before the first line counts",
         {receipt("10", "150"), issue("6")},
         {d("20"), d("105")},
         {"30@120", "24@120 120/720"}},
        {"a unit of 12: costs per box, balances per piece",
         {receipt("2", "120000", "12"), issue("1", "12"), issue("6")},
         {},
         {"24@10000", "12@10000 120000/120000", "6@10000 10000/60000"}},
        {"a repeating average: amounts to four places, the issue that empties takes the value left",
         {receipt("1", "100"), receipt("2", "200"), issue("1"), issue("2")},
         {},
         {"1@100", "3@166.666666667", "2@166.666666667 166.6667/166.6667", "0@166.666666667 166.66665/333.3333"}},
        {"an average of thirds: the issue that empties the stock takes exactly the value left",
         {receipt("1", "100"), receipt("2", "0"), issue("1"), issue("1"), issue("1")},
         {},
         {"1@100", "3@33.333333333", "2@33.333333333 33.3333/33.3333", "1@33.333333333 33.3334/33.3334",
          "0@33.333333333 33.3333/33.3333"}},
        {"negative stock: the last average, then the weighted one when the stock comes back",
         {issue("5"), receipt("10", "200"), issue("5"), receipt("5", "300")},
         {TQorDecimal(), d("100")},
         {"-5@100 100/500", "5@300", "0@300 300/1500", "5@300"}},
        {"no average yet: issues cost nothing until a receipt",
         {issue("5"), receipt("10", "200"), issue("5")},
         {},
         {"-5@0 0/0", "5@400", "0@400 400/2000"}},
        {"a receipt that leaves the stock at zero keeps the last average",
         {issue("10"), receipt("10", "300"), receipt("5", "100")},
         {TQorDecimal(), d("100")},
         {"-10@100 100/1000", "0@100", "5@100"}},
        {"an issue beyond the stock takes the value left and the average for the rest",
         {receipt("1", "100"), receipt("2", "200"), issue("4")},
         {},
         {"1@100", "3@166.666666667", "-1@166.666666667 166.666675/666.6667"}},
        {"a line that is neither receipt nor issue moves nothing",
         {receipt("10", "100"), TAverageLine{d("4"), d("999"), d("1"), false, false}, issue("1")},
         {},
         {"10@100", "10@100", "9@100 100/100"}},
        {"a transfer carries the average and moves nothing",
         {receipt("10", "100"), receipt("10", "200"), TAverageLine{d("4"), d("0"), d("1"), true, true}, issue("6")},
         {},
         {"10@100", "20@150", "20@150 150/600", "14@150 150/900"}},
        {"a transfer of the whole stock carries all its value",
         {receipt("1", "100"), receipt("2", "200"), TAverageLine{d("3"), d("0"), d("1"), true, true}},
         {},
         {"1@100", "3@166.666666667", "3@166.666666667 166.666666667/500"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(walk(c.lines, c.opening), c.expected) << c.name;
}

TEST(QorCostAverageTest, StartingFromAnyStoredLineGivesTheSameResults)
{
    // The list mixes units, fractions and a spell of negative stock: the balance runs 7, 5, 41,
    // 29, 29.333, then -10.667 after the issue of 40, and ends at 85.833.
    const std::vector<TAverageLine> lines = {receipt("7", "1234.5"), issue("2"), receipt("3", "999.99", "12"),
                                             issue("1", "12"), receipt("0.333", "77.7"), issue("40"),
                                             receipt("100", "12.3456789"), issue("3.5")};
    const std::vector<TAverageResult> whole = RunMovingAverage({}, lines);
    for (size_t k = 1; k < lines.size(); ++k) {
        // Quantity and average are all that passes from one line to the next, so a recalculation
        // can begin after any stored line. This holds only if the average is carried on at the
        // same precision as it is returned.
        const TAverageState stored{whole[k - 1].QtyBalance, whole[k - 1].CostBalance};
        const std::vector<TAverageResult> rest =
            RunMovingAverage(stored, std::span<const TAverageLine>(lines).subspan(k));
        // Line i of the shortened run is line k + i of the full one.
        for (size_t i = 0; i < rest.size(); ++i) {
            EXPECT_EQ(rest[i].QtyBalance, whole[k + i].QtyBalance) << "from " << k << " line " << k + i;
            EXPECT_EQ(rest[i].CostBalance, whole[k + i].CostBalance) << "from " << k << " line " << k + i;
            EXPECT_EQ(rest[i].Amount, whole[k + i].Amount) << "from " << k << " line " << k + i;
        }
    }
    // What came in is what went out and what is left, to the stored decimal.
    TQorDecimal in, out;
    for (size_t k = 0; k < lines.size(); ++k) {
        // The rate is left out on purpose, as quantity and cost share the line's unit: 3 at 999.99
        // is 2999.97 whether the unit holds 1 piece or 12.
        if (lines[k].IsReceipt)
            in += StoredAmount(TQorDecimal::Mul(lines[k].Qty, lines[k].UnitCost));
        else
            out += whole[k].Amount;
    }
    // The value left is rounded like the amounts; unrounded, it could differ from the receipts'
    // total past the stored places.
    const TQorDecimal left = StoredAmount(TQorDecimal::Mul(whole.back().QtyBalance, whole.back().CostBalance));
    EXPECT_EQ((out + left).ToString(), in.ToString());
}
