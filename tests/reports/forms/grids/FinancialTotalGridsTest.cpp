// The total grids over a company database made from the template: customer and supplier
// balances, the profit and loss statement by statement group, and sales per customer and per
// job, with the totals a person works out from the vouchers.
//
// February: C1 buys 100 on credit; S1 sells us 300 of goods; employee E1 takes an advance of
// 1,000,000. March: C1 buys 50 and pays 200; C2 buys 1,000,000 and returns 500,000; we pay S1
// 100; E1 gives 400,000 of the advance back. April, job J1 on cash: revenue 5,000,000
// with 200,000 given back, goods issued at cost 1,500,000, an expense of 700,000 of which
// 100,000 came back, and 999 of other costs (a group the statement leaves out).
#include "reports/engine/ReportDatabase.h"

#include "controls/QorEditBtn.h"
#include "controls/QorFilterBar.h"
#include "controls/QorSQLLookup.h"
#include "controls/QorSmallChoiceDate.h"
#include "db/QorDBUtils.h"
#include "framework/QorTransCard.h"
#include "platform/ui/MessageSink.h"
#include "reports/forms/QorReportOptions.h"
#include "reports/forms/grids/QorFinancialTotalReports.h"
#include "reports/forms/grids/QorFinancialDetailsReports.h"
#include "reports/forms/grids/QorSalesGroupDetailsReports.h"
#include "framework/QorCardButtons.h"

#include <QAbstractItemModel>
#include <QLabel>
#include <QFont>
#include <QTableView>

namespace qortest {
namespace totalgrids {

// Accounts of the template: 1 cash (111), 3 receivable (131), 4 payable (331), 6 goods (1561),
// 8 expense (642, category 6), 9 revenue (5111, category 4), 10 cost of sales (632, category
// 17), 11 sales returns (531, category 4), 28 other costs (811, category 19).
constexpr int kCash = 1, kReceivable = 3, kPayable = 4, kGoods = 6, kExpense = 8, kRevenue = 9, kCostOfSales = 10,
              kReturns = 11, kAdvances = 12, kOtherCosts = 28;
constexpr int C1 = 9701, C2 = 9702, S1 = 9711, J1 = 9721, J2 = 9722, E1 = 9751;

class FinancialTotalGrids : public ReportDatabase
{
public:
    static void SetUpTestSuite()
    {
        ReportDatabase::SetUpTestSuite();
        RegisterReportForms();
        RegisterFinancialReportForms();
        RegisterFinancialTotalReportForms();
        RegisterSalesGroupDetailsReportForms();
        Exec(QStringLiteral("INSERT INTO tblcustomercat (ID, NAME) VALUES (9731, 'Khách sỉ');"
                            "INSERT INTO tblcustomer (ID, CODE, NAME, CUSTOMERCAT_ID) VALUES "
                            "(9701, 'C1', 'Công ty An Phát', 9731), (9702, 'C2', 'Cửa hàng Bình Minh', 9731);"
                            "INSERT INTO tblsupplier (ID, CODE, NAME) VALUES (9711, 'S1', 'Công ty Tâm Đạt');"
                            "INSERT INTO tblemployee (ID, CODE, NAME, LASTNAME) VALUES (9751, 'E1', 'Lan', 'Nguyễn');"
                            "INSERT INTO tbljobcat (ID, NAME) VALUES (9741, 'Công trình dân dụng');"
                            "INSERT INTO tbljob (ID, CODE, NAME, JOBCAT_ID) VALUES (9721, 'J1', 'Nhà phố Lê Lợi', 9741), "
                            "(9722, 'J2', 'Nhà phố Lê Lợi', 9741);"
                            // The statement groups: revenue, cost of sales, expenses, and one left out.
                            "INSERT IGNORE INTO tblaccountcat_qd (ID, NAME, INACTIVE) VALUES (4, 'Doanh thu', 0), "
                            "(5, 'Giá vốn', 0), (6, 'Chi phí', 0), (7, 'Khác', 0);"
                            "UPDATE tblaccountcat SET ACCOUNTCAT_QD_ID = 4 WHERE ID = 4;"
                            "UPDATE tblaccountcat SET ACCOUNTCAT_QD_ID = 5 WHERE ID = 17;"
                            "UPDATE tblaccountcat SET ACCOUNTCAT_QD_ID = 6 WHERE ID = 6;"
                            "UPDATE tblaccountcat SET ACCOUNTCAT_QD_ID = 7 WHERE ID = 19"));
        const struct
        {
            int voucher;
            const char *day;
            int debit, credit;
            const char *amount;
            int object, objectType, job, employee = 0;
        } lines[] = {
            {9801, "2025-02-10", kReceivable, kRevenue, "100", C1, 1, 0},
            {9802, "2025-02-12", kGoods, kPayable, "300", S1, 2, 0},
            {9803, "2025-03-05", kReceivable, kRevenue, "50", C1, 1, 0},
            {9804, "2025-03-20", kCash, kReceivable, "200", C1, 1, 0},
            {9805, "2025-03-08", kReceivable, kRevenue, "1000000", C2, 1, 0},
            {9806, "2025-03-09", kReturns, kReceivable, "500000", C2, 1, 0},
            {9807, "2025-03-15", kPayable, kCash, "100", S1, 2, 0},
            {9808, "2025-04-02", kCash, kRevenue, "5000000", 0, 0, J1},
            {9809, "2025-04-03", kReturns, kCash, "200000", 0, 0, J1},
            {9810, "2025-04-04", kCostOfSales, kGoods, "1500000", 0, 0, J1},
            {9811, "2025-04-05", kExpense, kCash, "700000", 0, 0, J1},
            {9812, "2025-04-06", kCash, kExpense, "100000", 0, 0, J1},
            {9813, "2025-04-07", kOtherCosts, kCash, "999", 0, 0, J1},
            {9814, "2025-04-08", kCash, kRevenue, "70000", 0, 0, J2},
            {9815, "2025-02-14", kAdvances, kCash, "1000000", 0, 0, 0, E1},
            {9816, "2025-03-16", kCash, kAdvances, "400000", 0, 0, 0, E1},
        };
        auto id = [](int v) { return v ? QString::number(v) : QStringLiteral("NULL"); };
        for (const auto &l : lines) {
            Exec(QStringLiteral("INSERT INTO tblinvoiceheader (ID, COMPANY_ID, PERIOD_ID, POSTEDDATE, BILLDATE, STATUS_ID, "
                                "SCREENTYPE_ID, CODE, NAME) VALUES (%1, 1, 1, '%2', '%2', 3, 3, 'CT%1', 'Chứng từ %1')")
                     .arg(l.voucher)
                     .arg(QString::fromLatin1(l.day)));
            Exec(QStringLiteral("INSERT INTO tbljournaldetails (INVOICEHEADER_ID, DEBITACCOUNT_ID, CREDITACCOUNT_ID, AMOUNT, "
                                "OBJECT_ID, OBJECTTYPE_ID, JOB_ID, EMPLOYEE_ID) VALUES (%1, %2, %3, %4, %5, %6, %7, %8)")
                     .arg(l.voucher)
                     .arg(l.debit)
                     .arg(l.credit)
                     .arg(QString::fromLatin1(l.amount))
                     .arg(id(l.object), id(l.objectType), id(l.job), id(l.employee)));
        }
    }

protected:
    void SetUp() override
    {
        ReportDatabase::SetUp();
        sinkInUse = std::make_unique<ui::ScopedMessageSink>(sink);
    }
    void TearDown() override
    {
        sinkInUse.reset();
        ReportDatabase::TearDown();
    }

    // The command's grid as the program makes it, before it reads any row.
    template <class F>
    static std::unique_ptr<F> made(int ACommand)
    {
        auto form = std::make_unique<F>();
        TQorCardDetails d = CommandDetails(ACommand);
        d.RightDetails.VIEW = d.RightDetails.EDIT = d.RightDetails.PRINT = true;
        form->construct(nullptr, d, &Cnn());
        return form;
    }

    // The command's grid over the month, its lookup AObject set to the card AID when given.
    template <class F>
    std::unique_ptr<F> open(int ACommand, int AMonth, int AID = 0)
    {
        auto form = made<F>(ACommand);
        if (AID) {
            TQorCardDetails chosen = form->ebtObject->CardDetails();
            chosen.CardType = form->ebtObject->SQLLookup()->CardType();
            chosen.ID = AID;
            chosen.ListIDs = QString::number(AID);
            form->ebtObject->SetCardDetails(chosen);
        }
        TQorSmallChoiceDate *chooser = form->FilterBar->ChoiceDate();
        chooser->SetChoiceDateType(cdtDate);
        chooser->SetBeginDate(QDate(2025, AMonth, 1));
        chooser->SetEndDate(QDate(2025, AMonth, 1).addMonths(1).addDays(-1));
        form->TransCard->DoRefresh();
        return form;
    }

    // The shown cells of the columns, a row a string; money as exact decimals.
    static QStringList rows(TfrmQorReportCustomForm &AForm, std::initializer_list<int> AColumns,
                            std::initializer_list<int> AMoney)
    {
        QStringList out;
        for (int r = AForm.grd->FixedRows(); r < AForm.grd->FixedRows() + AForm.grd->DataRowCount(); ++r) {
            QStringList cells;
            for (int c : AColumns) {
                const QVariant v = AForm.grd->CellValue(c, r);
                cells << (std::find(AMoney.begin(), AMoney.end(), c) != AMoney.end() ? TQorDecimal::FromVariant(v).ToString()
                                                                                       : v.toString());
            }
            out << cells.join(u' ');
        }
        return out;
    }

    // Every row of the totals grid ACommand over the month, its "Chi tiết" clicked: the details
    // command opened and the card its lookup holds, the card ACards names by the row's code
    // (column 3); a row without a code (a heading) opens nothing. AOpened, when given, lists the
    // cards opened in row order.
    template <class T, class D>
    void drillEveryRow(int ACommand, int AMonth, int ADetails, const QHash<QString, int> &ACards, const QList<int> &AOpened)
    {
        SCOPED_TRACE(ACommand);
        auto totals = open<T>(ACommand, AMonth);
        std::unique_ptr<D> details;
        int opened = 0;
        TfrmQorReportCustomForm::CommandOpener = [&](const TQorCommandInfo &ACommandInfo, QWidget **,
                                                     const TProcBeforeShowForm &ABeforeShow) {
            opened = ACommandInfo.COMMAND_ID;
            const bool isNew = !details;
            if (isNew)
                details = made<D>(ADetails);
            ABeforeShow(details.get(), isNew);
            return true;
        };
        QList<int> cards;
        for (int r = totals->grd->FixedRows(); r < totals->grd->FixedRows() + totals->grd->DataRowCount(); ++r) {
            const QString code = totals->grd->CellValue(3, r).toString();
            opened = 0;
            totals->grd->SetRow(r);
            totals->QorCardButtons1->ClickButton(cbtEdit);
            if (code.isEmpty()) {
                EXPECT_EQ(opened, 0) << "row " << r;
                continue;
            }
            ASSERT_TRUE(ACards.contains(code)) << code.toStdString();
            EXPECT_EQ(opened, ADetails) << code.toStdString();
            ASSERT_TRUE(details);
            const TQorEditBtn *lookup = ACommand == 89 ? details->ebtAccount : details->ebtObject;
            EXPECT_EQ(lookup->SQLLookup()->ID(), ACards.value(code)) << code.toStdString();
            cards << int(lookup->SQLLookup()->ID());
        }
        TfrmQorReportCustomForm::CommandOpener = {};
        if (!AOpened.isEmpty())
            EXPECT_EQ(cards, AOpened);
        else
            EXPECT_FALSE(cards.isEmpty());
    }

    ui::RecordingMessageSink sink;
    std::unique_ptr<ui::ScopedMessageSink> sinkInUse;
};

// Customers, suppliers and employees over March: the balance brought forward, what raised and
// lowered it, and what is carried out, on the side each kind keeps it (a supplier's debt is
// positive).
TEST_F(FinancialTotalGrids, ObjectBalancesPerCustomerSupplierAndEmployee)
{
    const struct
    {
        int command;
        const char *caption;
        QStringList rows;
        const char *footer;
    } cases[] = {
        {174,
         "TỔNG HỢP C.NỢ KHÁCH HÀNG",
         {"C1 Công ty An Phát Khách sỉ 100 50 200 -50", "C2 Cửa hàng Bình Minh Khách sỉ 0 1000000 500000 500000"},
         "499950"},
        {175, "TỔNG HỢP C. NỢ PHẢI TRẢ", {"S1 Công ty Tâm Đạt  300 0 100 200"}, "200"},
        {176, "TỔNG HỢP C.NỢ NHÂN VIÊN", {"E1 Nguyễn Lan  1000000 0 400000 600000"}, "600000"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command);
        auto form = open<TQorTotalObjectsReportForm>(c.command, 3);
        EXPECT_EQ(form->windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(form->ebtObject->LabelCaption(), QStringLiteral("Kho/CH:"));
        EXPECT_EQ(rows(*form, {3, 4, 5, 6, 7, 8, 9}, {6, 7, 8, 9}), c.rows);
        EXPECT_EQ(form->grd->FooterText(4), QStringLiteral("CỘNG:"));
        EXPECT_EQ(TQorDecimal::FromVariant(form->grd->FooterText(9).remove(u'.').replace(u',', u'.')).ToString(),
                  QString::fromLatin1(c.footer));
        // The closing balance in bold; for employees the opening and the increase instead.
        QAbstractItemModel *cells = form->grd->View()->model();
        auto bold = [&](int col) {
            const QVariant font = cells->data(cells->index(0, col), Qt::FontRole);
            return font.isValid() && font.value<QFont>().bold();
        };
        EXPECT_EQ((std::vector<bool>{bold(6), bold(7), bold(9)}),
                  (c.command == 176 ? std::vector<bool>{true, true, false} : std::vector<bool>{false, false, true}));
    }
    EXPECT_TRUE(sink.shown().isEmpty()) << (sink.shown().isEmpty() ? "" : sink.last().text.toStdString());
}

// The customers' and the suppliers' balances show what the current row's partner owes in other
// currencies, as the reader of its open items gives it, asked for that partner on its own side
// and shown with the company's marks after the partner's code; the employees' advances none.
TEST_F(FinancialTotalGrids, TheCurrentPartnersCurrencyDebtsStandInTheStatusStrip)
{
    QStringList asked;
    SetCurrencyDebtReader([&asked](TQorConnection &, const TCurrencyDebtPartner &APartner) {
        asked << QStringLiteral("%1 %2 %3").arg(int(APartner.Receivable)).arg(APartner.ObjectType).arg(APartner.Object);
        return QList<TCurrencyDebt>{
            {QStringLiteral("USD"), 2, TQorDecimal::Parse(QStringLiteral("500")), TQorDecimal::Parse(QStringLiteral("12600000"))}};
    });
    const struct
    {
        int command;
        const char *code;
        const char *asked; // the partner last asked for; empty: none
        const char *line;
    } cases[] = {
        {174, "C2", "1 1 9702", "C2: Ngoại tệ: 500,00 USD = 12.600.000,00"},
        {175, "S1", "0 2 9711", "S1: Ngoại tệ: 500,00 USD = 12.600.000,00"},
        {176, "E1", "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command);
        asked.clear();
        auto form = open<TQorTotalObjectsReportForm>(c.command, 3);
        // The user walks down the rows to the partner's.
        for (int r = form->grd->FixedRows(); r < form->grd->FixedRows() + form->grd->DataRowCount(); ++r) {
            form->grd->SetRow(r);
            if (form->grd->CellValue(3, r).toString() == QString::fromLatin1(c.code))
                break;
        }
        const QLabel *line = form->findChild<QLabel *>(QStringLiteral("lblCurrencyDebt"));
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->text(), QString::fromUtf8(c.line));
        EXPECT_EQ(asked.isEmpty() ? QString() : asked.last(), QString::fromLatin1(c.asked));
    }
    SetCurrencyDebtReader({});
}

// Every account of the three statement groups, each group headed by its sum; the profit is
// revenue less cost of sales less expenses, for the whole period or for one job, and a group
// of a fourth kind never counts.
TEST_F(FinancialTotalGrids, ProfitIsRevenueLessCostsLessExpenses)
{
    const struct
    {
        const char *what;
        int job;
        QStringList groups;
        const char *profit, *edit;
    } cases[] = {
        {"job J1", J1, {"Doanh thu (5) 4800000", "Giá vốn (1) 1500000", "Chi phí (6) 600000"}, "2700000", "2.700.000,00"},
        // Revenue 4,800,000 + 150 of C1 + 500,000 net of C2 + 70,000 of J2.
        {"the whole period", 0, {"Doanh thu (5) 5370150", "Giá vốn (1) 1500000", "Chi phí (6) 600000"}, "3270150",
         "3.270.150,00"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        auto form = open<TQorProfitAndLostReportForm>(89, 4, c.job);
        EXPECT_EQ(form->windowTitle(), QStringLiteral("BÁO CÁO LÃI LỖ"));
        QStringList groups;
        int accounts = 0;
        QAbstractItemModel *cells = form->grd->View()->model();
        for (int r = form->grd->FixedRows(); r < form->grd->FixedRows() + form->grd->DataRowCount(); ++r) {
            // The headings are bold, the accounts are not.
            const QVariant font = cells->data(cells->index(r - form->grd->FixedRows(), 2), Qt::FontRole);
            EXPECT_EQ(font.isValid() && font.value<QFont>().bold(), form->IsGroupRow(r));
            if (form->IsGroupRow(r))
                groups << form->grd->CellValue(2, r).toString() + u' '
                        + TQorDecimal::FromVariant(form->grd->CellValue(4, r)).ToString();
            else
                ++accounts;
        }
        EXPECT_EQ(groups, c.groups);
        // Accounts without lines are listed too: 5111, 531, 5113, 515 and 711; 632; 642, 6421,
        // 627, 635, 641 and the one the upgrades add to the expenses (811 is the kind left out).
        EXPECT_EQ(accounts, 12);
        EXPECT_EQ(form->Profit.ToString(), QString::fromLatin1(c.profit));
        EXPECT_EQ(form->grd->FooterText(2), QStringLiteral("LỢI NHUẬN:"));
        EXPECT_EQ(form->edtTCNO->text(), QString::fromLatin1(c.edit));
    }
    EXPECT_TRUE(sink.shown().isEmpty()) << (sink.shown().isEmpty() ? "" : sink.last().text.toStdString());
}

// Sales per customer over March and per job over April: sales, what came back, and the net;
// two jobs of one name stay two rows. The grouped details list the same sales voucher by voucher.
TEST_F(FinancialTotalGrids, SalesPerCustomerAndPerJobWithTheirDetails)
{
    auto customers = open<TQorSalesTotalGroupByObjectsReportForm>(250, 3);
    EXPECT_EQ(customers->windowTitle(), QStringLiteral("TỔNG HỢP DOANH THU KHÁCH HÀNG"));
    EXPECT_EQ(rows(*customers, {3, 4, 5, 6, 7, 8}, {6, 7, 8}),
              (QStringList{"C1 Công ty An Phát Khách sỉ 50 0 50", "C2 Cửa hàng Bình Minh Khách sỉ 1000000 500000 500000"}));

    auto jobs = open<TQorSalesTotalGroupByJobsReportForm>(253, 4);
    EXPECT_EQ(jobs->ebtObject->LabelCaption(), QStringLiteral("Vụ việc/CT:"));
    EXPECT_EQ(rows(*jobs, {3, 4, 5, 6, 7, 8}, {6, 7, 8}),
              (QStringList{"J1 Nhà phố Lê Lợi Công trình dân dụng 5000000 200000 4800000",
                           "J2 Nhà phố Lê Lợi Công trình dân dụng 70000 0 70000"}));

    auto c2 = open<TQorSalesDetailsGroupByObjectsReportForm>(254, 3, C2);
    EXPECT_EQ(c2->windowTitle(), QStringLiteral("CHI TIẾT DOANH THU KHÁCH HÀNG"));
    EXPECT_EQ(rows(*c2, {4, 8, 9, 10, 11}, {9, 10, 11}),
              (QStringList{"CT9805 Cửa hàng Bình Minh 1000000 0 1000000", "CT9806 Cửa hàng Bình Minh 0 500000 -500000"}));

    auto j1 = open<TQorSalesDetailsGroupByJobsReportForm>(257, 4, J1);
    EXPECT_EQ(j1->grd->Cells(8, 0), QStringLiteral("VỤ VIỆC/CÔNG TRÌNH"));
    EXPECT_EQ(rows(*j1, {4, 8, 9, 10, 11}, {9, 10, 11}),
              (QStringList{"CT9808 Nhà phố Lê Lợi 5000000 0 5000000", "CT9809 Nhà phố Lê Lợi 0 200000 -200000"}));

    // Purchases from suppliers read the stock lines: the journal's purchase is none of them.
    auto s1 = open<TQorSalesDetailsGroupByObjectsReportForm>(255, 2, S1);
    EXPECT_EQ(s1->windowTitle(), QStringLiteral("CHI TIẾT MUA HÀNG NHÀ CUNG CẤP"));
    EXPECT_EQ(s1->ebtObject->LabelCaption(), QStringLiteral("Người bán/Đại lý:"));
    EXPECT_EQ(s1->grd->DataRowCount(), 0);
    EXPECT_TRUE(sink.shown().isEmpty()) << (sink.shown().isEmpty() ? "" : sink.last().text.toStdString());
}

// "Chi tiết" on each row of a totals grid opens the details of that row's customer, supplier,
// employee, job or account, read from the row's own key column: each row of the grid is tried, so
// a column read wrong opens another card or none.
TEST_F(FinancialTotalGrids, EachTotalsRowOpensTheDetailsOfItsOwnCard)
{
    // The cards belong to the company, whose cards alone the details' lookups offer.
    Exec(QStringLiteral("UPDATE tblcustomer SET COMPANY_ID = 1 WHERE ID IN (9701, 9702);"
                        "UPDATE tblsupplier SET COMPANY_ID = 1 WHERE ID = 9711;"
                        "UPDATE tblemployee SET COMPANY_ID = 1 WHERE ID = 9751"));
    QHash<QString, int> cards{{"C1", C1}, {"C2", C2}, {"S1", S1}, {"E1", E1}, {"J1", J1}, {"J2", J2}};
    drillEveryRow<TQorTotalObjectsReportForm, TQorDetailsLiabilitiesReportForm>(174, 3, 183, cards, {C1, C2});
    drillEveryRow<TQorTotalObjectsReportForm, TQorDetailsLiabilitiesReportForm>(175, 3, 184, cards, {S1});
    drillEveryRow<TQorTotalObjectsReportForm, TQorDetailsLiabilitiesReportForm>(176, 3, 185, cards, {E1});
    drillEveryRow<TQorSalesTotalGroupByObjectsReportForm, TQorSalesDetailsGroupByObjectsReportForm>(250, 3, 254, cards, {C1, C2});
    drillEveryRow<TQorSalesTotalGroupByJobsReportForm, TQorSalesDetailsGroupByJobsReportForm>(253, 4, 257, cards, {J1, J2});
    // The statement: each account its ledger, the group headings nothing.
    const auto accounts = ExecuteOrRaise(Cnn(), QStringLiteral("SELECT CODE, ID FROM tblaccount"));
    for (accounts->First(); !accounts->Eof(); accounts->Next())
        cards.insert(accounts->FieldByName(QStringLiteral("CODE")).AsString(), accounts->FieldByName(QStringLiteral("ID")).AsInteger());
    drillEveryRow<TQorProfitAndLostReportForm, TQorLedgerReportForm>(89, 4, 81, cards, {});
    EXPECT_TRUE(sink.shown().isEmpty()) << (sink.shown().isEmpty() ? "" : sink.last().text.toStdString());
}

// An account list that is no list of IDs never reaches the server: the refresh says why and the
// rows shown stay as they were.
TEST_F(FinancialTotalGrids, ADamagedAccountListIsRefused)
{
    auto form = open<TQorTotalObjectsReportForm>(174, 3);
    const int shown = form->grd->DataRowCount();
    ASSERT_EQ(shown, 2);
    TQorCardDetails accounts = form->ebtAccount->CardDetails();
    accounts.CardType = ctAccount;
    accounts.ID = 3;
    accounts.ListIDs = QStringLiteral("1,2;DROP TABLE tblcustomer");
    form->ebtAccount->SetCardDetails(accounts);
    sink.clear();
    form->TransCard->DoRefresh();
    EXPECT_FALSE(sink.shown().isEmpty());
    EXPECT_EQ(form->grd->DataRowCount(), shown);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM tblcustomer WHERE ID = 9701")).toInt(), 1);
}

} // namespace totalgrids
} // namespace qortest
