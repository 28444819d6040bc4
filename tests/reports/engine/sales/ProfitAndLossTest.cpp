// The account balances and the profit-and-loss statement of the working period: revenue, cost
// and expense accounts with lines of two stocks, a line with one account only, a FLAT line, a line
// of another period and one of another company.
#include "../stock/StockReportFixture.h"

#include "db/QorDBUtils.h"
#include "reports/engine/QorReportMod.h"
#include "reports/engine/sales/QorProfitAndLoss.h"

namespace qortest {
namespace {

class ProfitAndLossTest : public StockReportFixture
{
public:
    static void SetUpTestSuite()
    {
        StockReportFixture::SetUpTestSuite();
        // Cost of sales (category 17) in group 5, expenses (category 6) in group 6; revenue's
        // category 4 is in group 4 already.
        Exec(QStringLiteral("INSERT IGNORE INTO tblaccountcat_qd (ID, NAME, INACTIVE) VALUES (5, 'Giá vốn', 0), (6, 'Chi phí', 0)"));
        Exec(QStringLiteral("UPDATE tblaccountcat SET ACCOUNTCAT_QD_ID = 5 WHERE ID = 17"));
        Exec(QStringLiteral("UPDATE tblaccountcat SET ACCOUNTCAT_QD_ID = 6 WHERE ID = 6"));
        Exec(QStringLiteral("INSERT INTO tblstock (ID, CODE, NAME) VALUES (107, 'K7', 'Kho 7')"));
        AddVoucher(96, QStringLiteral("2025-02-10"));
        Exec(QStringLiteral("INSERT INTO tblinvoiceheader (ID, COMPANY_ID, PERIOD_ID, POSTEDDATE, BILLDATE, STATUS_ID, "
                            "SCREENTYPE_ID, CODE, NAME) VALUES (97, 1, 2, '2024-02-10', '2024-02-10', 3, 2, 'CT97', 'Kỳ khác')"));
        AddVoucherOf(98, QStringLiteral("2025-02-10"), 2, 1);
        const struct
        {
            int voucher;
            const char *debit, *credit, *amount, *flat;
            int stock;
        } lines[] = {
            {96, "3", "9", "1000", "NULL", 6},    // revenue
            {96, "10", "6", "600", "NULL", 6},    // cost of the goods sold
            {96, "8", "1", "150", "NULL", 6},     // an expense
            {96, "8", "1", "70", "NULL", 0},      // an expense of no store (a general journal line)
            {96, "3", "9", "500", "NULL", 107},   // revenue of another stock
            {96, "8", "NULL", "999", "NULL", 6},  // one account only
            {96, "8", "1", "50", "1", 6},         // FLAT
            {97, "3", "9", "7777", "NULL", 6},    // another period
            {98, "3", "9", "3333", "NULL", 6},    // another company
        };
        for (const auto &l : lines)
            Exec(QStringLiteral("INSERT INTO tbljournaldetails (INVOICEHEADER_ID, AMOUNT, DEBITACCOUNT_ID, CREDITACCOUNT_ID, "
                                "FLAT, STOCK_ID) VALUES (%1, %2, %3, %4, %5, %6)")
                     .arg(l.voucher)
                     .arg(QString::fromLatin1(l.amount), QString::fromLatin1(l.debit), QString::fromLatin1(l.credit),
                          QString::fromLatin1(l.flat))
                     .arg(l.stock ? QString::number(l.stock) : QStringLiteral("NULL")));
    }

protected:
    static std::unique_ptr<dac::DataSet> Open(const QString &sql) { return OpenReportQuery(Cnn(), sql); }

    static QString BalanceOf(const dac::DataSet &rows, const QString &code)
    {
        for (int r = 0; r < rows.RecordCount(); ++r)
            if (Cell(rows, r, "CODE") == code)
                return Cell(rows, r, "BALANCE");
        return QStringLiteral("NO ROW");
    }
};

// Every account of the three groups, 0 for one without lines; only lines with both accounts of
// the chosen stocks count; every store ticked is all stores and keeps the expense of no store
// (150 + 70 = 220); the profit is the revenue less the cost and the expenses.
TEST_F(ProfitAndLossTest, StatementOfTheThreeGroups)
{
    const struct
    {
        const char *stocks;
        bool everyTicked;
        const char *revenue, *cost, *expense;
    } cases[] = {
        {"", false, "1500", "600", "220"},
        {"6,107", true, "1500", "600", "220"},
        {"6", false, "1000", "600", "150"},
        {"107", false, "500", "0", "0"},
    };
    const int accounts = Scalar(QStringLiteral("SELECT COUNT(*) FROM tblaccount a INNER JOIN tblaccountcat ac ON "
                                               "ac.ID = a.ACCOUNTCAT_ID WHERE ac.ACCOUNTCAT_QD_ID IN (4, 5, 6)"))
                             .toInt();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stocks);
        TQorReportVars v;
        v.Stock.ListIDs = QString::fromLatin1(c.stocks);
        v.NoStockinCondition = c.everyTicked;
        std::unique_ptr<dac::DataSet> rows = Open(GetProfitAndLostSQL(v, QString(), true));
        ASSERT_EQ(rows->RecordCount(), accounts);
        EXPECT_EQ(BalanceOf(*rows, QStringLiteral("5111")), c.revenue);
        EXPECT_EQ(BalanceOf(*rows, QStringLiteral("531")), "0");
        EXPECT_EQ(BalanceOf(*rows, QStringLiteral("632")), c.cost);
        EXPECT_EQ(BalanceOf(*rows, QStringLiteral("642")), c.expense);
        // Ordered by group, then code.
        for (int r = 1; r < rows->RecordCount(); ++r) {
            const auto key = [&](int row) {
                return std::pair(Cell(*rows, row, "ACCOUNTCAT_QD_ID").toInt(), Cell(*rows, row, "CODE"));
            };
            EXPECT_LE(key(r - 1), key(r)) << r;
        }
        TQorDecimal profit;
        for (int r = 0; r < rows->RecordCount(); ++r) {
            const TQorDecimal balance = TQorDecimal::FromVariant(rows->Cell(r, rows->FindFieldIndex(QStringLiteral("BALANCE"))));
            profit += Cell(*rows, r, "ACCOUNTCAT_QD_ID") == QLatin1String("4") ? balance : TQorDecimal() - balance;
        }
        EXPECT_EQ(profit, TQorDecimal::FromVariant(QString::fromLatin1(c.revenue)) - TQorDecimal::FromVariant(QString::fromLatin1(c.cost))
                              - TQorDecimal::FromVariant(QString::fromLatin1(c.expense)));
    }
    TQorReportVars bad;
    bad.Job.ListIDs = QStringLiteral("1,2;DROP");
    EXPECT_THROW(GetProfitAndLostSQL(bad, QString(), true), std::exception);
}

// The plain balances: each account on its natural side, the one-sided line on its debit side,
// FLAT lines, other periods and other companies never; every account listed, those without lines
// at 0.
TEST_F(ProfitAndLossTest, BalancesOfEveryAccount)
{
    std::unique_ptr<dac::DataSet> rows = Open(GetAccountBalancesSQL(TQorReportVars(), QString(), QString(), true, true));
    const int accounts = Scalar(QStringLiteral("SELECT COUNT(*) FROM tblaccount")).toInt();
    EXPECT_EQ(rows->RecordCount(), accounts);
    const struct
    {
        const char *code, *balance;
    } cases[] = {
        {"5111", "1500"},  // credit-natured: the credit surplus
        {"131", "1500"},   // debit-natured: the debit surplus
        {"642", "1219"},   // 150, 70 and the one-sided 999
        {"111", "-220"},   // 150 and 70 paid
        {"531", "0"},      // no line: nothing on either side
    };
    for (const auto &c : cases)
        EXPECT_EQ(BalanceOf(*rows, QString::fromLatin1(c.code)), c.balance) << c.code;
}

} // namespace
} // namespace qortest
