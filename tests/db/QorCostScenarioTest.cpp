// Whole stories of one item across the two stores of the company, each costed twice: as the
// voucher forms save it (line by line in posting order, through GetCostItems, then a
// recalculation from the voucher's date for its item without a list of stocks), and as the
// recalculation form redoes it (store by store, both passes, from the start of the year). Both
// must give the same costs, a second recalculation must change nothing, and at the end the
// issues' amounts and the value left in stock must add up to the receipts' amounts to the last
// stored decimal.
#include "db/QorCostAmount.h"
#include "db/QorCostItems.h"
#include "db/QorCostRecalc.h"

#include "CostFixture.h"

#include <gtest/gtest.h>

using qortest::CostFixture;
using qortest::LineKind;
using qortest::CostLine;

namespace {

constexpr int kItem = 1;

struct Step
{
    LineKind kind;
    const char *qty;
    const char *cost = "0";   // a receipt's cost per line unit; the stored cost of the others
    int stock = 1;
    int from = 0;             // a transfer's stock of origin
    const char *package = ""; // a receipt's lot
    const char *expiry = "";
    int unit = 1;             // unit 2 holds 12 base units
};

struct Scenario
{
    const char *name;
    int method;
    std::vector<Step> steps;  // in posting order, one voucher a day
    QStringList amounts;      // of the issues and transfers, in posting order
    QString closing;          // "quantity@value" left in all stores
};

const Scenario kScenarios[] = {
    {"S1 a transfer carries the average and moves nothing",
     1,
     {{LineKind::Receipt, "10", "100"},
      {LineKind::Receipt, "10", "200"},
      {LineKind::Transfer, "4", "0", 2, 1},
      {LineKind::Issue, "6"}},
     {"600", "900"},
     "14@2100"},
    {"S2 one average over both stores",
     1,
     {{LineKind::Receipt, "10", "100", 1}, {LineKind::Receipt, "10", "300", 2}, {LineKind::Issue, "5", "0", 1}},
     {"1000"},
     "15@3000"},
    {"S3 negative stock: the weighted average, then the issue that empties takes the rest",
     1,
     {{LineKind::Issue, "5"}, {LineKind::Receipt, "10", "200"}, {LineKind::Issue, "5"}},
     {"0", "2000"},
     "0@0"},
    {"S4 first in first out: a shortage filled from the next receipt",
     2,
     {{LineKind::Receipt, "10", "100"},
      {LineKind::Issue, "15"},
      {LineKind::Receipt, "10", "200"},
      {LineKind::Issue, "5"}},
     {"2000", "1000"},
     "0@0"},
    {"S5 first in first out: a transfer takes its batch to the other store",
     2,
     {{LineKind::Receipt, "10", "100", 1}, {LineKind::Transfer, "5", "0", 2, 1}, {LineKind::Issue, "5", "0", 2}},
     {"500", "500"},
     "5@500"},
    {"S6 first in first out: each store issues its own receipts",
     2,
     {{LineKind::Receipt, "10", "100", 1},
      {LineKind::Receipt, "10", "150", 2},
      {LineKind::Issue, "4", "0", 2},
      {LineKind::Issue, "10", "0", 1}},
     {"600", "1000"},
     "6@900"},
    {"S7 last in first out: newest first, the shortage from later receipts in date order",
     3,
     {{LineKind::Receipt, "10", "100"},
      {LineKind::Issue, "15"},
      {LineKind::Receipt, "10", "200"},
      {LineKind::Receipt, "10", "300"},
      {LineKind::Issue, "10"}},
     {"2000", "3000"},
     "5@1000"},
    {"S8 moving average: a repeating average in two units; the issue that empties takes the rest",
     1,
     {{LineKind::Receipt, "3", "100"},
      {LineKind::Receipt, "1", "1000", 1, 0, "", "", 2},
      {LineKind::Issue, "7"},
      {LineKind::Issue, "8"}},
     {"606.6667", "693.3333"},
     "0@0"},
    {"S9 by package: a lot on two lines has their weighted cost",
     4,
     {{LineKind::Receipt, "10", "100", 1, 0, "P", "2025-06-30"},
      {LineKind::Receipt, "10", "200", 1, 0, "P", "2025-06-30"},
      {LineKind::Issue, "20"}},
     {"3000"},
     "0@0"},
    {"S9 by package: the lot that expires first goes first, lots without expiry last",
     4,
     {{LineKind::Receipt, "10", "50", 1, 0, "Q"}, {LineKind::Receipt, "10", "100", 1, 0, "P", "2025-06-30"},
      {LineKind::Issue, "5"}},
     {"500"},
     "15@1000"},
    {"S10 first in first out: a transfer's goods arrive at what they left with, not its stored cost",
     2,
     {{LineKind::Receipt, "10", "100"}, {LineKind::Transfer, "10", "999", 2, 1}, {LineKind::Issue, "10", "0", 2}},
     {"1000", "1000"},
     "0@0"},
};

TQorDecimal dec(const QString &text) { return TQorDecimal::Parse(text); }

class QorCostScenarioTest : public CostFixture
{
protected:
    static QString dayOf(size_t k) { return QDate(2025, 1, 1).addDays(qint64(k) + 1).toString(Qt::ISODate); }
    // Vouchers and lines are numbered against their posting order.
    static int voucherOf(size_t k) { return 100 - int(k); }
    static int lineOf(size_t k) { return 1000 - int(k); }

    // Enters the story voucher by voucher as the forms save it.
    void save(const Scenario &s)
    {
        for (size_t k = 0; k < s.steps.size(); ++k) {
            const Step &step = s.steps[k];
            AddVoucher(voucherOf(k), dayOf(k));
            // A transfer typed on its receipt side: its own store is the one the goods come into.
            if (step.kind == LineKind::Transfer)
                Exec(QStringLiteral("UPDATE tblinvoiceheader SET TRANSTYPE_ID = 15 WHERE ID = %1").arg(voucherOf(k)));
            const int line = AddLine({.ID = lineOf(k), .Voucher = voucherOf(k), .Item = kItem, .Kind = step.kind,
                                      .Qty = step.qty, .UnitCost = step.cost, .Stock = step.stock,
                                      .StockIssue = step.from, .Unit = step.unit, .Package = step.package,
                                      .Expiry = step.expiry});
            if (step.kind != LineKind::Receipt && s.method >= 2)
                saveIssueCost(s.method, step, k, line);
            if (s.method != 4) {
                const int changed = RecalcCost(cnn, 1, Date(dayOf(k)), voucherOf(k), kItem, s.method == 1 ? 1 : 0);
                // What the form saved is what the recalculation finds.
                if (s.method != 1 && step.kind != LineKind::Receipt)
                    EXPECT_EQ(changed, 0) << s.name << ", line " << k;
            }
        }
    }

    // The batches of an issue or a transfer through GetCostItems, in the stock the goods leave,
    // its cost items and its cost.
    void saveIssueCost(int method, const Step &step, size_t k, int line)
    {
        TQorDecimal total;
        int count = 0;
        TCostItemInfoArray batches;
        const TQorDecimal qty = dec(QString::fromLatin1(step.qty));
        GetCostItems(cnn, 1, voucherOf(k), Date(dayOf(k)), method, kItem, qty, total, count,
                     method == 4 ? 0 : step.kind == LineKind::Transfer ? step.from : step.stock, 0, QString(), batches);
        if (step.kind == LineKind::Issue && method != 4)
            InsertCostItems(cnn, voucherOf(k), line, Date(dayOf(k)), kItem, qty, batches, count, false);
        // An issue by package leaves from the lot it was given.
        const QString package = method == 4 && !batches.empty() ? u'\'' + batches.front().PACKAGE + u'\''
                                                                 : QStringLiteral("PACKAGE");
        Exec(QStringLiteral("UPDATE tblstockreceive SET UNITCOST = %1, AMOUNT = %2, AMOUNT2 = %2, PACKAGE = %3 "
                            "WHERE ID = %4")
                 .arg(TQorDecimal::Div(total, qty).ToString(), total.ToString(), package)
                 .arg(line));
    }

    // As the recalculation form runs: every store, the moving-average pass and then the others.
    int recalcAsTheForm()
    {
        int changed = 0;
        for (const char *stock : {"1", "2"})
            for (int selector : {1, 0})
                changed += RecalcCost(cnn, 1, Date("2025-01-01"), 0, 0, selector, nullptr, nullptr,
                                      QString::fromLatin1(stock), rcmFromBalance);
        return changed;
    }

    // Every cost the lines and cost items hold.
    static QString snapshot()
    {
        return RowsOf({QStringLiteral("SELECT ID, UNITCOST, AMOUNT, AMOUNT2, QTY_BALANCE, COST_BALANCE FROM "
                                      "tblstockreceive ORDER BY ID"),
                       QStringLiteral("SELECT STOCKRECEIVE_ID, FROM_INVOICEHEADER_ID, QTY, UNITCOST FROM tblcositems "
                                      "ORDER BY STOCKRECEIVE_ID, ID")});
    }

    // The amounts of the issues and transfers in posting order.
    static QStringList amounts(const Scenario &s)
    {
        QStringList out;
        for (size_t k = 0; k < s.steps.size(); ++k)
            if (s.steps[k].kind != LineKind::Receipt)
                out << LineValue(lineOf(k), QStringLiteral("AMOUNT"));
        return out;
    }

    // What is left in all stores after the last line, as the item's method values it: all the
    // batches still held, or the running balance.
    QString closing(const Scenario &s)
    {
        TQorDecimal total;
        int count = 0;
        TCostItemInfoArray batches;
        GetCostItems(cnn, 1, 0, Date("2025-12-31"), s.method, kItem, TQorDecimal(1000000), total, count, 0, 0,
                     QString(), batches);
        TQorDecimal qty;
        for (const TCostItemInfo &b : batches)
            qty += b.QTY;
        if (s.method == 1)
            total = batches.empty() ? TQorDecimal() : TQorDecimal::Mul(batches[0].QTY, batches[0].COST);
        return qty.ToString() + u'@' + StoredAmount(total).ToString();
    }

    // Receipts' amounts = issues' amounts + the value left, to the stored decimal.
    static void expectValueKept(const Scenario &s, const QString &closingText)
    {
        const TQorDecimal received = dec(Scalar(QStringLiteral("SELECT SUM(AMOUNT) FROM tblstockreceive WHERE "
                                                               "DEBITACCOUNT_ID = 6 AND CREDITACCOUNT_ID <> 6"))
                                             .toString());
        const QVariant issuedSum = Scalar(QStringLiteral("SELECT SUM(AMOUNT) FROM tblstockreceive WHERE "
                                                         "CREDITACCOUNT_ID = 6 AND DEBITACCOUNT_ID <> 6"));
        const TQorDecimal issued = issuedSum.isNull() ? TQorDecimal() : dec(issuedSum.toString());
        const TQorDecimal left = dec(closingText.section(u'@', 1));
        EXPECT_EQ((issued + left).ToString(), received.ToString()) << s.name;
    }
};

} // namespace

TEST_F(QorCostScenarioTest, SavedAndRecalculatedGiveTheSameCostsAndKeepTheValue)
{
    for (const Scenario &s : kScenarios) {
        SCOPED_TRACE(s.name);
        EmptyVouchersAndGoods();
        AddItem(kItem, s.method);
        AddUnit(kItem, 2, QStringLiteral("12"));

        save(s);
        EXPECT_EQ(amounts(s), s.amounts) << "as saved";
        EXPECT_EQ(closing(s), s.closing) << "as saved";
        expectValueKept(s, closing(s));
        const QString saved = snapshot();

        recalcAsTheForm();
        EXPECT_EQ(amounts(s), s.amounts) << "as recalculated";
        EXPECT_EQ(snapshot(), saved) << "a recalculation gives what the save gave";

        EXPECT_EQ(recalcAsTheForm(), 0) << "a second recalculation";
        EXPECT_EQ(snapshot(), saved);
        expectValueKept(s, closing(s));
    }
}
