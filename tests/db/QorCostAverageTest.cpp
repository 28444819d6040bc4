#include "db/QorCostAverage.h"

#include <gtest/gtest.h>

namespace {

TQorDecimal d(const char *text) { return TQorDecimal::Parse(QString::fromLatin1(text)); }

TAverageLine receipt(const char *qty, const char *cost, const char *rate = "1")
{
    return TAverageLine{d(qty), d(cost), d(rate), true, false};
}

TAverageLine issue(const char *qty, const char *rate = "1")
{
    return TAverageLine{d(qty), TQorDecimal(), d(rate), false, true};
}

// "qty@cost" after each line, and "unitcost/amount" of the issues.
QStringList walk(const std::vector<TAverageLine> &lines, TAverageState opening = {})
{
    QStringList out;
    for (const TAverageResult &r : RunMovingAverage(opening, lines)) {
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
    const struct
    {
        const char *name;
        std::vector<TAverageLine> lines;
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
        {"a repeating average is stored to nine places and carried as stored",
         {receipt("1", "100"), receipt("2", "200"), issue("3")},
         {},
         {"1@100", "3@166.666666667", "0@166.666666667 166.666666667/500.000000001"}},
        {"negative stock: a receipt that ends the shortage takes its own cost",
         {issue("5"), receipt("10", "200"), issue("5"), receipt("5", "300")},
         {TQorDecimal(), d("100")},
         {"-5@100 100/500", "5@200", "0@200 200/1000", "5@300"}},
        {"a receipt that brings the stock exactly to zero",
         {issue("10"), receipt("10", "300")},
         {TQorDecimal(), d("100")},
         {"-10@100 100/1000", "0@300"}},
        {"a line that is neither receipt nor issue moves nothing",
         {receipt("10", "100"), TAverageLine{d("4"), d("999"), d("1"), false, false}, issue("1")},
         {},
         {"10@100", "10@100", "9@100 100/100"}},
        {"a transfer adds stock and takes the average after it",
         {receipt("10", "100"), TAverageLine{d("10"), d("200"), d("1"), true, true}},
         {},
         {"10@100", "20@150 150/1500"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(walk(c.lines, c.opening), c.expected) << c.name;
}

TEST(QorCostAverageTest, StartingFromAnyStoredLineGivesTheSameResults)
{
    const std::vector<TAverageLine> lines = {receipt("7", "1234.5"), issue("2"), receipt("3", "999.99", "12"),
                                             issue("1", "12"), receipt("0.333", "77.7"), issue("40"),
                                             receipt("100", "12.3456789"), issue("3.5")};
    const std::vector<TAverageResult> whole = RunMovingAverage({}, lines);
    for (size_t k = 1; k < lines.size(); ++k) {
        const TAverageState stored{whole[k - 1].QtyBalance, whole[k - 1].CostBalance};
        const std::vector<TAverageResult> rest =
            RunMovingAverage(stored, std::span<const TAverageLine>(lines).subspan(k));
        for (size_t i = 0; i < rest.size(); ++i) {
            EXPECT_EQ(rest[i].QtyBalance, whole[k + i].QtyBalance) << "from " << k << " line " << k + i;
            EXPECT_EQ(rest[i].CostBalance, whole[k + i].CostBalance) << "from " << k << " line " << k + i;
            EXPECT_EQ(rest[i].Amount, whole[k + i].Amount) << "from " << k << " line " << k + i;
        }
    }
}
