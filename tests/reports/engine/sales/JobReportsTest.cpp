// Revenue, expense and profit per job over February 2025, from journal and stock lines whose
// accounts' categories fall in the revenue, expense and internal-transfer statement groups.
#include "../stock/StockReportFixture.h"

#include "reports/engine/QorReportMod.h"
#include "reports/engine/sales/QorJobReports.h"

namespace qortest {
namespace {

constexpr int J1 = 701, J2 = 702;

class JobReportsTest : public StockReportFixture
{
public:
    static void SetUpTestSuite()
    {
        StockReportFixture::SetUpTestSuite();
        // Statement groups: 632 (category 17) cost of sales, 642 (category 6) expenses, 1388
        // (category 13) an internal transfer.
        Exec(QStringLiteral("INSERT IGNORE INTO tblaccountcat_qd (ID, NAME, INACTIVE) VALUES (5, 'Giá vốn', 0), "
                            "(6, 'Chi phí', 0), (7, 'Nội bộ', 0)"));
        Exec(QStringLiteral("UPDATE tblaccountcat SET ACCOUNTCAT_QD_ID = 5 WHERE ID = 17"));
        Exec(QStringLiteral("UPDATE tblaccountcat SET ACCOUNTCAT_QD_ID = 6 WHERE ID = 6"));
        Exec(QStringLiteral("UPDATE tblaccountcat SET ACCOUNTCAT_QD_ID = 7 WHERE ID = 13"));
        Exec(QStringLiteral("INSERT INTO tbljobcat (ID, NAME) VALUES (71, 'Công trình xây dựng')"));
        Exec(QStringLiteral("INSERT INTO tbljob (ID, CODE, NAME, JOBCAT_ID) VALUES (701, 'J1', 'Nhà kho', 71), "
                            "(702, 'J2', 'Nhà kho', 71)"));
        AddItem(31, QStringLiteral("XM"), QStringLiteral("Xi măng"));
        AddVoucher(95, QStringLiteral("2025-02-10"));
        const struct
        {
            int debit, credit;
            const char *amount;
            int job;
        } lines[] = {
            {3, 9, "5000000", J1},  // revenue
            {9, 3, "200000", J1},   // revenue given back
            {8, 1, "700000", J1},   // expense
            {1, 8, "100000", J1},   // expense given back
            {13, 9, "999", J1},     // an internal transfer: left out
            {3, 9, "300", J2},      // the other job of the same name
            {3, 9, "777", 0},       // no job: never listed
        };
        for (const auto &l : lines)
            Exec(QStringLiteral("INSERT INTO tbljournaldetails (INVOICEHEADER_ID, AMOUNT, DEBITACCOUNT_ID, CREDITACCOUNT_ID, "
                                "JOB_ID) VALUES (95, %1, %2, %3, %4)")
                     .arg(QString::fromLatin1(l.amount))
                     .arg(l.debit)
                     .arg(l.credit)
                     .arg(l.job ? QString::number(l.job) : QStringLiteral("NULL")));
        // Goods issued to J1 at a cost of 1,500,000.
        AddLine(951, 95, 31, Kind::Issue, QStringLiteral("1"), QStringLiteral("1500000"));
        Exec(QStringLiteral("UPDATE tblstockreceive SET JOB_ID = 701 WHERE ID = 951"));
        // Sand to the jobs in March, between the goods account 1561 (6), its sibling 1562 (7) and
        // the expenses 642 (8).
        AddItem(32, QStringLiteral("CV"), QStringLiteral("Cát vàng"));
        AddVoucher(98, QStringLiteral("2025-03-05"));
        const struct
        {
            int id, debit, credit;
            const char *qty, *cost;
            int job;
        } sand[] = {
            {952, 8, 6, "3", "100", J1},  // issued
            {953, 6, 8, "1", "100", J1},  // returned
            {954, 7, 6, "5", "100", J1},  // moved between goods accounts: neither
            {955, 8, 6, "2", "50", J2},   // issued to the other job of the name
        };
        for (const auto &l : sand)
            Exec(QStringLiteral("INSERT INTO tblstockreceive (ID, INVOICEHEADER_ID, ITEM_ID, UNIT_ID, QTY, UNITCOST, AMOUNT, "
                                "STOCK_ID, DEBITACCOUNT_ID, CREDITACCOUNT_ID, JOB_ID) VALUES (%1, 98, 32, 1, %2, %3, %2 * %3, 6, %4, "
                                "%5, %6)")
                     .arg(l.id)
                     .arg(QString::fromLatin1(l.qty), QString::fromLatin1(l.cost))
                     .arg(l.debit)
                     .arg(l.credit)
                     .arg(l.job));
    }
};

TEST_F(JobReportsTest, RevenueLessReturnsExpenseLessRefundsPerJob)
{
    Shown shown = Preview(Report(103, QStringLiteral("QorCFVV.fr3")));
    ASSERT_EQ(shown.rows.RecordCount(), 2);
    const struct
    {
        int id;
        const char *revenue, *expense, *profit;
    } rows[] = {
        {J1, "4800000", "2100000", "2700000"},
        {J2, "300", "0", "300"},
    };
    for (int r = 0; r < 2; ++r) {
        SCOPED_TRACE(rows[r].id);
        EXPECT_EQ(Cell(shown.rows, r, "ID"), QString::number(rows[r].id));
        EXPECT_EQ(Cell(shown.rows, r, "STT"), QString::number(r + 1));
        EXPECT_EQ(Cell(shown.rows, r, "JOBCAT_NAME"), QStringLiteral("Công trình xây dựng"));
        EXPECT_EQ(Cell(shown.rows, r, "REVENUE_AMOUNT"), rows[r].revenue);
        EXPECT_EQ(Cell(shown.rows, r, "EXPENSE_AMOUNT"), rows[r].expense);
        EXPECT_EQ(Cell(shown.rows, r, "AMOUNT"), rows[r].expense);
        EXPECT_EQ(Cell(shown.rows, r, "PROFIT"), rows[r].profit);
    }

    // Dates that end before they start: no row.
    TQorReportVars reversed = Report(103, QStringLiteral("QorCFVV.fr3"));
    reversed.Date1 = Day(QStringLiteral("2025-02-28"));
    reversed.Date2 = Day(QStringLiteral("2025-02-01"));
    EXPECT_EQ(Preview(reversed).rows.RecordCount(), 0);
}

// The same figures per voucher and job: one voucher with lines of two jobs of one name gives two
// rows.
TEST_F(JobReportsTest, DetailsPerVoucherAndJob)
{
    std::unique_ptr<dac::DataSet> rows = OpenReportQuery(Cnn(), GetJobDetailsSQL(Report(103, QStringLiteral("QorCFVV.fr3"))));
    ASSERT_EQ(rows->RecordCount(), 2);
    EXPECT_EQ(rows->FieldNames(), (QStringList{"ID", "STT", "ID_1", "BILLDATE", "CODE", "NAME", "OBJECTNAME", "JOBNAME",
                                               "REVENUE_AMOUNT", "EXPENSE_AMOUNT", "PROFIT"}));
    const char *profits[] = {"2700000", "300"};
    for (int r = 0; r < 2; ++r) {
        EXPECT_EQ(Cell(*rows, r, "STT"), QString::number(r + 1));
        EXPECT_EQ(Cell(*rows, r, "CODE"), "CT95");
        EXPECT_EQ(Cell(*rows, r, "JOBNAME"), QStringLiteral("Nhà kho"));
        EXPECT_EQ(Cell(*rows, r, "PROFIT"), profits[r]);
    }
}

// Goods issued to and returned from each job, per job and item by their IDs, with what stays; the
// job and stock of the report reach the template as texts.
TEST_F(JobReportsTest, GoodsIssuedToAndReturnedFromEachJob)
{
    TQorReportVars v = Report(137, QStringLiteral("BCTH-HH-KH.fr3"));
    v.Date2 = Day(QStringLiteral("2025-03-31"));
    v.Job.TextDisplay = QStringLiteral("Nhà kho 'A'");
    v.Stock.TextDisplay = QStringLiteral("Kho chính");
    Shown shown = Preview(v);
    ASSERT_EQ(shown.rows.RecordCount(), 3);
    const struct
    {
        int job;
        const char *code, *qtyX, *x, *qtyN, *n, *qtyTC, *tc;
    } rows[] = {
        {J1, "CV", "3", "300", "1", "100", "2", "200"},
        {J2, "CV", "2", "100", "0", "0", "2", "100"},
        {J1, "XM", "1", "1500000", "0", "0", "1", "1500000"},
    };
    for (int r = 0; r < 3; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(Cell(shown.rows, r, "STT"), QString::number(r + 1));
        EXPECT_EQ(Cell(shown.rows, r, "JOB_ID"), QString::number(rows[r].job));
        EXPECT_EQ(Cell(shown.rows, r, "NCUS"), QStringLiteral("Nhà kho"));
        EXPECT_EQ(Cell(shown.rows, r, "CODE"), rows[r].code);
        EXPECT_EQ(Cell(shown.rows, r, "QTY_X"), rows[r].qtyX);
        EXPECT_EQ(Cell(shown.rows, r, "X"), rows[r].x);
        EXPECT_EQ(Cell(shown.rows, r, "QTY_N"), rows[r].qtyN);
        EXPECT_EQ(Cell(shown.rows, r, "N"), rows[r].n);
        EXPECT_EQ(Cell(shown.rows, r, "QTY_TC"), rows[r].qtyTC);
        EXPECT_EQ(Cell(shown.rows, r, "TC"), rows[r].tc);
    }
    EXPECT_EQ(shown.vars.value(QStringLiteral("INVENTORY")).toString(), QStringLiteral("Vụ việc: Nhà kho 'A'"));
    EXPECT_EQ(shown.vars.value(QStringLiteral("STOCK")).toString(), QStringLiteral("Kho: Kho chính"));
}

} // namespace
} // namespace qortest
