// Revenue, expense and profit per job over February 2025, from journal and stock lines whose
// accounts' categories fall in the revenue, expense and internal-transfer statement groups.
#include "SalesJobFixture.h"

#include "reports/engine/QorReportMod.h"
#include "reports/engine/sales/QorJobReports.h"

namespace qortest {
namespace {

constexpr int J1 = 701, J2 = 702;

class JobReportsTest : public SalesJobFixture
{
public:
    static void SetUpTestSuite()
    {
        StockReportFixture::SetUpTestSuite();
        SeedJobs();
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
