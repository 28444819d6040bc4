// The sales and job grids over the small company of the sales and job report tests: the totals
// equal the sums of their details, the figures a person works out per job and per goods item
// issued to a job, and a totals row opening its details (made once, then reused and refilled).
#include "reports/engine/sales/SalesJobFixture.h"
#include "GridReportFixture.h"

#include "controls/QorEdit.h"
#include "controls/QorEditBtn.h"
#include "controls/QorFilterBar.h"
#include "controls/QorSQLLookup.h"
#include "controls/QorSmallChoiceDate.h"
#include "framework/QorTransCard.h"
#include "platform/ui/MessageSink.h"
#include "reports/forms/grids/QorSalesJobReportForms.h"
#include "reports/forms/grids/QorStockReports.h"

#include <QFont>

namespace qortest {
namespace {

class SalesJobGridReports : public GridReportFixture<SalesJobFixture>
{
public:
    static void SetUpTestSuite()
    {
        GridReportFixture::SetUpTestSuite();
        RegisterReportForms();
        RegisterStockReportForms();
        RegisterSalesJobReportForms();
        SeedSales();
        SeedJobs();
    }

protected:
    void TearDown() override
    {
        TfrmQorSalesJobReportForm::CommandOpener = {};
        GridReportFixture::TearDown();
    }

    template <class F>
    std::unique_ptr<F> open(int ACommand, const QDate &AFrom, const QDate &ATo)
    {
        auto form = GridReportFixture::open<F>(ACommand);
        choosePeriod(*form, AFrom, ATo);
        return form;
    }

    // The details form a totals row opens, made on the first drill-down and reused after.
    template <class F>
    void openDetailsInto(std::unique_ptr<F> &AForm, int AExpectedCommand, int AExpectedType, int &AMade)
    {
        TfrmQorSalesJobReportForm::CommandOpener = [&, AExpectedCommand, AExpectedType](
                                                       const TQorCommandInfo &ACommand, QWidget **,
                                                       const TProcBeforeShowForm &AProc) {
            EXPECT_EQ(ACommand.COMMAND_ID, AExpectedCommand);
            EXPECT_EQ(ACommand.COMMANDTYPE_ID, AExpectedType);
            const bool isNew = !AForm;
            if (isNew) {
                AForm = open<F>(AExpectedCommand, QDate(2000, 1, 1), QDate(2000, 1, 2));
                ++AMade;
            }
            AProc(AForm.get(), isNew);
            return true;
        };
    }

    static void drillFrom(TfrmQorReportCustomForm &AForm, int ARow)
    {
        AForm.grd->SetRow(AForm.grd->FixedRows() + ARow);
        AForm.TransCard->DoEdit();
    }

    static double number(const QString &AText) { return ReadGridNumber(AText, nullptr); }
};

const QDate kFeb1(2025, 2, 1), kFeb28(2025, 2, 28), kMar31(2025, 3, 31);

// The sales per goods item of February beside its sold lines: the return signs quantity, cost
// and profit, and each totals footer equals what the details add up to.
TEST_F(SalesJobGridReports, SalesTotalsEqualTheSumsOfTheirDetails)
{
    auto totals = open<TQorSaleTotalReportForm>(166, kFeb1, kFeb28);
    EXPECT_EQ(totals->windowTitle(), QStringLiteral("TỔNG HỢP DOANH THU"));
    ASSERT_EQ(totals->grd->DataRowCount(), 2);
    // Quantity, sales, cost, returns and profit of S1, then S2.
    const QStringList want[] = {{"1", "1"}, {"1000000", "150000"}, {"300000", "100000"}, {"500000", "0"}, {"200000", "50000"}};
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(column(*totals, 7 + k), want[k]) << "column " << 7 + k;

    auto details = open<TQorSaleDetailReportForm>(165, kFeb1, kFeb28);
    EXPECT_EQ(details->windowTitle(), QStringLiteral("CHI TIẾT DOANH THU"));
    ASSERT_EQ(details->grd->DataRowCount(), 3);
    EXPECT_EQ(column(*details, 8), (QStringList{"-1", "2", "1"})) << "the return first, by bill date";
    EXPECT_EQ(column(*details, 11), (QStringList{"-500000", "1000000", "150000"}));
    EXPECT_EQ(column(*details, 12), (QStringList{"-300000", "600000", "100000"}));
    EXPECT_EQ(column(*details, 13), (QStringList{"-200000", "400000", "50000"}));

    // Net sales, cost and profit: the details' footers against the totals' footers.
    EXPECT_DOUBLE_EQ(number(details->grd->FooterText(11)), number(totals->grd->FooterText(8)) - number(totals->grd->FooterText(10)));
    EXPECT_DOUBLE_EQ(number(details->grd->FooterText(11)), 650000.0);
    EXPECT_DOUBLE_EQ(number(details->grd->FooterText(12)), number(totals->grd->FooterText(9)));
    EXPECT_DOUBLE_EQ(number(details->grd->FooterText(13)), number(totals->grd->FooterText(11)));
    EXPECT_DOUBLE_EQ(number(totals->grd->FooterText(11)), 250000.0);
    EXPECT_EQ(details->grd->FooterText(6), QStringLiteral("CỘNG:"));
    EXPECT_EQ(details->grd->FooterText(10), QString()) << "unit costs do not add up";
}

// Revenue, expense and profit per job in February, and the vouchers of a job under its row: two
// jobs of one name stay apart, and the details' closing edit is the profit of what they list.
TEST_F(SalesJobGridReports, AJobRowOpensItsVouchersWithTheirProfit)
{
    auto totals = open<TQorJobTotalReportForm>(103, kFeb1, kFeb28);
    ASSERT_EQ(totals->grd->DataRowCount(), 2);
    EXPECT_EQ(column(*totals, 1), (QStringList{"701", "702"}));
    EXPECT_EQ(column(*totals, 7), (QStringList{"4800000", "300"}));
    EXPECT_EQ(column(*totals, 8), (QStringList{"2100000", "0"}));
    EXPECT_EQ(column(*totals, 9), (QStringList{"2700000", "300"}));

    std::unique_ptr<TQorJobDetailsReportForm> details;
    int made = 0;
    openDetailsInto(details, 242, 5000, made);
    const struct
    {
        int row;
        const char *revenue, *expense, *profit;
    } cases[] = {{0, "4800000", "2100000", "2.700.000,00"}, {1, "300", "0", "300,00"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row);
        drillFrom(*totals, c.row);
        ASSERT_TRUE(details);
        EXPECT_EQ(details->ebtObject->SQLLookup()->ID(), c.row == 0 ? 701 : 702);
        EXPECT_EQ(details->ebtAccount->text(), QStringLiteral("<<TẤT CẢ>>")) << "the totals' every stock";
        EXPECT_EQ(details->FilterBar->ChoiceDate()->BeginDate(), kFeb1);
        ASSERT_EQ(details->grd->DataRowCount(), 1);
        EXPECT_EQ(column(*details, 9), QStringList{c.revenue});
        EXPECT_EQ(column(*details, 10), QStringList{c.expense});
        EXPECT_TRUE(details->edtTCNO->isVisibleTo(details.get()));
        EXPECT_EQ(details->edtTCNO->text(), QString::fromUtf8(c.profit));
    }
    EXPECT_EQ(made, 1);
    EXPECT_EQ(details->CardDetails().CommandInfo.COMMANDTYPE_ID, 5000);
}

// Goods issued to jobs and returned from them, February and March: a row of a job and item opens
// that item's lines of that job, a transfer between goods accounts listed with zeros, and the
// closing edits give what was actually issued.
TEST_F(SalesJobGridReports, AGoodsByJobRowOpensItsLinesWithWhatWasActuallyIssued)
{
    auto totals = open<TQorJobWithInventoryTotalReportForm>(137, kFeb1, kMar31);
    ASSERT_EQ(totals->grd->DataRowCount(), 3);
    EXPECT_EQ(column(*totals, 14), (QStringList{"701", "702", "701"}));
    EXPECT_EQ(column(*totals, 12), (QStringList{"2", "2", "1"}));
    EXPECT_EQ(column(*totals, 13), (QStringList{"200", "100", "1500000"}));

    std::unique_ptr<TQorJobWithInventoryDetailsReportForm> details;
    int made = 0;
    openDetailsInto(details, 243, 5000, made);
    const struct
    {
        int row, lines;
        QStringList issued, returned;
        const char *qty, *value;
    } cases[] = {
        {0, 3, {"3", "0", "0"}, {"0", "1", "0"}, "2,00", "200,00"},
        {1, 1, {"2"}, {"0"}, "2,00", "100,00"},
        {2, 1, {"1"}, {"0"}, "1,00", "1.500.000,00"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row);
        drillFrom(*totals, c.row);
        ASSERT_TRUE(details);
        ASSERT_EQ(details->grd->DataRowCount(), c.lines);
        EXPECT_EQ(column(*details, 10), c.issued);
        EXPECT_EQ(column(*details, 12), c.returned);
        EXPECT_EQ(details->edtTCNO->text(), QString::fromUtf8(c.qty));
        EXPECT_EQ(details->edtTCCO->text(), QString::fromUtf8(c.value));
    }
    EXPECT_EQ(made, 1);
}

// The six grids as a person sees them: a caption and a hidden column each where the builders put
// them, and the colours and bold columns that set the figures apart.
TEST_F(SalesJobGridReports, ColumnsColoursAndBoldStandWhereTheFiguresAre)
{
    const struct
    {
        int command;
        std::function<std::unique_ptr<TfrmQorSalesJobReportForm>()> make;
        std::vector<std::pair<int, QString>> captions;
        std::vector<int> hidden;
        std::vector<std::pair<int, QColor>> colours;
        std::vector<int> bold;
    } forms[] = {
        {166, [this] { return open<TQorSaleTotalReportForm>(166, kFeb1, kFeb28); },
         {{3, "NHÓM HH"}, {5, "TÊN"}, {8, "DOANH THU"}, {10, "TRẢ LẠI"}, {11, "LÃI/LỖ"}}, {1, 12, 13}, {}, {7, 8, 11}},
        {165, [this] { return open<TQorSaleDetailReportForm>(165, kFeb1, kFeb28); },
         {{4, "SỐ HĐ"}, {11, "DOANH THU"}, {15, "KHÁCH HÀNG"}, {21, "CA"}}, {1, 17, 18, 19, 20, 23, 30}, {}, {8, 11, 13}},
        {103, [this] { return open<TQorJobTotalReportForm>(103, kFeb1, kFeb28); },
         {{4, "NHÓM VỤ VIỆC"}, {6, "TÊN VỤ VIỆC"}, {9, "LỢI NHUẬN"}},
         {1, 3, 11},
         {{7, QColor(0xFF, 0xF8, 0xDC)}, {8, QColor(0xC0, 0xDC, 0xC0)}, {9, QColor(0xFF, 0xFB, 0xF0)}},
         {}},
        {137, [this] { return open<TQorJobWithInventoryTotalReportForm>(137, kFeb1, kMar31); },
         {{4, "TÊN VỤ VIỆC"}, {12, "SLG THỰC XUẤT"}, {13, "G.TRỊ THỰC XUẤT"}},
         {1, 3, 14},
         {{9, QColor(0xFF, 0xF8, 0xDC)}, {10, QColor(0xC0, 0xDC, 0xC0)}, {13, QColor(0xFF, 0xFB, 0xF0)}},
         {}},
    };
    for (const auto &f : forms) {
        SCOPED_TRACE(f.command);
        auto form = f.make();
        ASSERT_GT(form->grd->DataRowCount(), 0);
        for (const auto &[col, caption] : f.captions) {
            EXPECT_EQ(form->grd->Cells(col, 0), caption) << "column " << col;
            EXPECT_GT(form->grd->ColWidth(col), 0) << "column " << col;
        }
        for (int col : f.hidden)
            EXPECT_EQ(form->grd->ColWidth(col), 0) << "column " << col;
        const int row = form->grd->FixedRows();
        for (const auto &[col, colour] : f.colours) {
            QColor brush, font;
            form->grdGetCellColor(row, col, false, brush, font);
            EXPECT_EQ(brush, colour) << "column " << col;
        }
        QAbstractItemModel *model = form->grd->View()->model();
        for (int col = 2; col < 14; ++col) {
            const bool bold = std::find(f.bold.begin(), f.bold.end(), col) != f.bold.end();
            const QVariant font = model->data(model->index(0, col), Qt::FontRole);
            EXPECT_EQ(font.isValid() && font.value<QFont>().bold(), bold) << "column " << col;
        }
    }
}

// Every one of the six grids: the period lists rows without a message; the same period reversed,
// or a stock or an object chosen that no line has, lists none, without a message either.
TEST_F(SalesJobGridReports, AReversedPeriodListsNothing)
{
    const struct
    {
        int command;
        std::function<std::unique_ptr<TfrmQorSalesJobReportForm>(const QDate &, const QDate &)> make;
    } forms[] = {
        {166, [this](const QDate &a, const QDate &b) { return open<TQorSaleTotalReportForm>(166, a, b); }},
        {165, [this](const QDate &a, const QDate &b) { return open<TQorSaleDetailReportForm>(165, a, b); }},
        {103, [this](const QDate &a, const QDate &b) { return open<TQorJobTotalReportForm>(103, a, b); }},
        {242, [this](const QDate &a, const QDate &b) { return open<TQorJobDetailsReportForm>(242, a, b); }},
        {137, [this](const QDate &a, const QDate &b) { return open<TQorJobWithInventoryTotalReportForm>(137, a, b); }},
        {243, [this](const QDate &a, const QDate &b) { return open<TQorJobWithInventoryDetailsReportForm>(243, a, b); }},
    };
    for (const auto &f : forms) {
        SCOPED_TRACE(f.command);
        sink.clear();
        auto form = f.make(kFeb1, kMar31);
        EXPECT_GT(form->grd->DataRowCount(), 0);
        EXPECT_EQ(f.make(kMar31, kFeb1)->grd->DataRowCount(), 0);
        for (TQorEditBtn *edit : {form->ebtAccount, form->ebtObject}) {
            edit->SQLLookup()->SetListIDs(QStringLiteral("999999"));
            form->TransCard->DoRefresh();
            EXPECT_EQ(form->grd->DataRowCount(), 0) << edit->objectName().toStdString();
            edit->SQLLookup()->SetListIDs(QString());
        }
        EXPECT_TRUE(sink.shown().isEmpty()) << sink.last().text.toStdString();
    }
}

} // namespace
} // namespace qortest
