// Revenue, expense and profit per job over February 2025, from journal and stock lines whose
// accounts' categories fall in the revenue, expense and internal-transfer statement groups.
#include "SalesJobFixture.h"

#include "reports/engine/QorReportInfo.h"
#include "reports/engine/QorReportMod.h"
#include "reports/engine/core/Report.h"
#include "reports/engine/sales/QorItemJobCrossReport.h"
#include "reports/engine/sales/QorJobReports.h"
#include "framework/QorForm.h"
#include "platform/ui/ModalRunner.h"

#include <QScopeGuard>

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

// Goods leaving the goods accounts to each job in February and March as a cross table: a row per
// goods item, a column per job (two jobs of one name are two columns) and one, first and
// unnamed, for the goods issued without a job, the totals of each; printed, the job names head
// the columns.
TEST_F(JobReportsTest, GoodsIssuedToJobsAsACrossTable)
{
    // Sand issued without a job: 4 × 25.
    Exec(QStringLiteral("INSERT INTO tblstockreceive (ID, INVOICEHEADER_ID, ITEM_ID, UNIT_ID, QTY, UNITCOST, AMOUNT, STOCK_ID, "
                        "DEBITACCOUNT_ID, CREDITACCOUNT_ID, JOB_ID) VALUES (956, 98, 32, 1, 4, 25, 100, 6, 8, 6, NULL)"));
    const auto dropJobless = qScopeGuard([] { Exec(QStringLiteral("DELETE FROM tblstockreceive WHERE ID = 956")); });
    TQorReportVars v = Report(104, QStringLiteral("QorTHHH-VV.fr3"));
    v.Date2 = Day(QStringLiteral("2025-03-31"));
    std::unique_ptr<dac::DataSet> raw = OpenReportQuery(Cnn(), GetItemJobCrossSQL(v, false));
    EXPECT_EQ(raw->FieldNames(), (QStringList{"ID", "ROW", "ID_1", "INVENTORY", "JOB", "TOTAL", "JOB_ID", "JOB_ORDER"}));
    ASSERT_EQ(raw->RecordCount(), 4);

    Shown shown = Preview(v);
    ASSERT_EQ(shown.rows.RecordCount(), 2);
    EXPECT_EQ(shown.rows.FieldNames(), (QStringList{"ROW", "ID", "INVENTORY", "J0", "J1", "J2", "TOTAL"}));
    // Sand: 4 × 25 = 100 without a job, 3 × 100 issued to J1 (what comes back, and what moves to
    // the other goods account, is not issued), 2 × 50 to J2: 100 + 300 + 100 = 500; cement
    // 1,500,000 to J1.
    const struct
    {
        const char *goods, *none, *j1, *j2, *total;
    } rows[] = {{"Cát vàng", "100", "300", "100", "500"}, {"Xi măng", "0", "1500000", "0", "1500000"}};
    for (int r = 0; r < 2; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(Cell(shown.rows, r, "ROW"), QString::number(r + 1));
        EXPECT_EQ(Cell(shown.rows, r, "INVENTORY"), QString::fromUtf8(rows[r].goods));
        EXPECT_EQ(Cell(shown.rows, r, "J0"), rows[r].none);
        EXPECT_EQ(Cell(shown.rows, r, "J1"), rows[r].j1);
        EXPECT_EQ(Cell(shown.rows, r, "J2"), rows[r].j2);
        EXPECT_EQ(Cell(shown.rows, r, "TOTAL"), rows[r].total);
    }
    EXPECT_EQ(shown.vars.value(QStringLiteral("JOB0")).toString(), QString());
    EXPECT_EQ(shown.vars.value(QStringLiteral("JOB1")).toString(), QStringLiteral("Nhà kho"));
    EXPECT_EQ(shown.vars.value(QStringLiteral("JOB2")).toString(), QStringLiteral("Nhà kho"));

    // 1,500,000 + 500 = 1,500,500 in all.
    const QString text = PrintToPdf(v, QStringLiteral("item-job-cross"));
    for (const char *want : {"Cát vàng", "Xi măng", "Nhà kho", "1.500.000", "1.500.500"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(want))) << want << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Hàng trả lại"))) << "the sales page stays out";

    // The sales totals on the same template still print their own page alone.
    const QString sales = PrintToPdf(Report(166, QStringLiteral("QorTHHH-VV.fr3")), QStringLiteral("item-job-cross-sales"));
    EXPECT_TRUE(sales.contains(QStringLiteral("Hàng trả lại")));
    EXPECT_FALSE(sales.contains(QStringLiteral("Tên hàng hóa")));
}

// More jobs than fit across a page: the columns go on as many copies of the cross page as they
// need, the total after the last job only; a template without its cross page is refused by name.
TEST_F(JobReportsTest, CrossTableColumnsBeyondOnePageGoOnFurtherPages)
{
    const struct
    {
        int jobs;
        std::vector<int> perPage;
    } cases[] = {{0, {0}}, {6, {6}}, {14, {6, 6, 2}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.jobs);
        rpt::Report report;
        report.LoadFromFile(QStringLiteral(QOR_REPORT_TEMPLATES "/QorTHHH-VV.fr3"));
        QStringList names;
        for (int k = 0; k < c.jobs; ++k)
            names << QStringLiteral("Vụ việc %1").arg(k + 1);
        LayOutItemJobCross(report, names);
        std::vector<int> perPage;
        int totals = 0;
        for (const auto &page : report.Pages()) {
            if (!page->visible)
                continue;
            int jobs = 0;
            for (const auto &band : page->bands)
                for (const auto &object : band->objects) {
                    jobs += object->name.startsWith(QStringLiteral("CrossJobCell"));
                    totals += object->name == QStringLiteral("CrossTotalCell");
                }
            perPage.push_back(jobs);
        }
        EXPECT_EQ(perPage, c.perPage);
        EXPECT_EQ(totals, 1);
        EXPECT_FALSE(report.FindPage(QStringLiteral("Page1"))->visible);
    }

    rpt::Report bare;
    bare.LoadFromText(QStringLiteral("<QorReport version=\"1\"><Page name=\"Page1\"/></QorReport>"), QString(),
                      QStringLiteral("BARE.fr3"));
    try {
        LayOutItemJobCross(bare, {QStringLiteral("A")});
        ADD_FAILURE() << "a template without the cross page";
    } catch (const std::exception &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("thiếu trang \"PageCross\""))) << e.what();
    }
}

// Asked for from a form with no job or more than 30 chosen, the report lets the user choose first
// and runs with the choice; with a few chosen, or from nowhere, it runs with what it was given.
TEST_F(JobReportsTest, CrossTableAsksForTheJobsWhenNoneOrTooManyAreChosen)
{
    TfrmQorForm owner;
    int asked = 0;
    ItemJobCrossJobChooser = [&](TfrmQorForm *, TQorCardDetails &AJob) {
        ++asked;
        AJob.ListIDs = QStringLiteral("702");
        AJob.ID = 702;
        AJob.CountChecked = 1;
    };
    // Jobs count as chosen when ticked or when their IDs stand in the lookup.
    const struct
    {
        int checked;
        const char *ids;
        bool fromAForm;
        int asked, columns;
    } cases[] = {{0, "", true, 1, 1}, {31, "", true, 1, 1}, {31, "", false, 0, 2}, {2, "701,702", true, 0, 2},
                 {0, "701,702", true, 0, 2}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.checked << " " << c.ids << (c.fromAForm ? " from a form" : ""));
        asked = 0;
        TQorReportVars v = Report(104, QStringLiteral("QorTHHH-VV.fr3"));
        v.Date2 = Day(QStringLiteral("2025-03-31"));
        v.Job.CountChecked = c.checked;
        v.Job.ListIDs = QString::fromLatin1(c.ids);
        LoadReportInfo(Cnn(), v);
        ui::ScriptedModalRunner runner;
        int columns = -1;
        runner.then([&](QDialog &dialog) {
            columns = int(module->frxDBDataset.DataSet->FieldNames().size()) - 4;
            dialog.done(0);
        });
        ui::ScopedModalRunner scope(runner);
        RunItemJobCrossReport(c.fromAForm ? &owner : nullptr, v, false);
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(columns, c.columns);
    }
    ItemJobCrossJobChooser = {};
}

} // namespace
} // namespace qortest
