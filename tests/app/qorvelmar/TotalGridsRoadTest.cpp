// The total grids as a user reaches them in the shipped program: the customer balances from the
// menu and the liabilities details of a row opened by "Chi tiết" in a tab of its own; the sales
// per customer whose details, and the profit and loss statement, a clerk opens only with the
// right to view them. Pictures go to QOR_SHOT_DIR when it names a folder.
#include "ProgramFixture.h"

#include "app/qorvelmar/QorModuleForms.h"
#include "controls/QorChoiceDate.h"
#include "controls/QorEditBtn.h"
#include "controls/QorFilterBar.h"
#include "controls/QorSQLLookup.h"
#include "controls/QorSmallChoiceDate.h"
#include "framework/QorCardButtons.h"
#include "framework/QorCoreCardList.h"
#include "framework/QorForm.h"
#include "framework/QorTransCard.h"
#include "reports/forms/grids/QorFinancialDetailsReports.h"
#include "reports/forms/grids/QorFinancialTotalReports.h"
#include "reports/forms/grids/QorSalesGroupDetailsReports.h"
#include "shell/QorSessionInfo.h"

#include <QApplication>
#include <QDir>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>

using namespace shelltest;

namespace {

constexpr int kRoadC1 = 97601, kRoadClerk = 9861, kRoadClerkGroup = 986;

class TotalGridsRoadTest : public ProgramFixture
{
public:
    static void SetUpTestSuite()
    {
        ProgramFixture::SetUpTestSuite();
        // A sales clerk who may view the sales per customer and nothing below it yet.
        Exec(QStringLiteral("INSERT INTO tbluser (ID, NAME, CODE, INACTIVE) VALUES (9861, 'ban-hang', 'ban-hang', 0);"
                            "INSERT INTO tblgroup (ID, NAME, INACTIVE, TRANSVIEWTYPE) VALUES (986, 'Bán hàng', 0, 4);"
                            "INSERT INTO tblusergroup (USER_ID, GROUP_ID) VALUES (9861, 986);"
                            "INSERT INTO tblgroupfunction (GROUP_ID, COMMAND_ID, `VIEW`, `MENU`) VALUES (986, 250, 1, 1)"));
    }

protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        // The size of the pictures from the start: the grids fit their columns to it as they open.
        main->resize(1280, 720);
        main->show();
        QCoreApplication::processEvents();
    }

    // C1 owed 100 before the period; in it, bought 50 more and paid 200; all at the user's stock.
    void seedCustomer()
    {
        if (Scalar(QStringLiteral("SELECT COUNT(*) FROM tblcustomer WHERE ID = 97601")).toInt() > 0)
            return;
        const QDate start = SessionInfo[lrPeriodStart].toDate();
        const struct
        {
            int voucher;
            QDate day;
            int debit, credit;
            const char *amount;
        } lines[] = {{97611, start.addDays(-20), 3, 9, "100"},
                     {97612, start.addDays(4), 3, 9, "50"},
                     {97613, start.addDays(9), 1, 3, "200"}};
        Exec(QStringLiteral("INSERT INTO tblcustomer (ID, CODE, NAME, INDIVIDUAL) VALUES (97601, 'KH-AP', 'Công ty An Phát', 0)"));
        for (const auto &l : lines) {
            Exec(QStringLiteral("INSERT INTO tblinvoiceheader (ID, COMPANY_ID, PERIOD_ID, POSTEDDATE, BILLDATE, STATUS_ID, "
                                "SCREENTYPE_ID, CODE, NAME) VALUES (%1, 1, %2, '%3', '%3', 3, 3, 'BH%1', 'Bán hàng %1')")
                     .arg(l.voucher)
                     .arg(CurrentPeriodID)
                     .arg(l.day.toString(Qt::ISODate)));
            Exec(QStringLiteral("INSERT INTO tbljournaldetails (INVOICEHEADER_ID, DEBITACCOUNT_ID, CREDITACCOUNT_ID, AMOUNT, "
                                "OBJECT_ID, OBJECTTYPE_ID, STOCK_ID) VALUES (%1, %2, %3, %4, 97601, 1, %5)")
                     .arg(l.voucher)
                     .arg(l.debit)
                     .arg(l.credit)
                     .arg(QString::fromLatin1(l.amount))
                     .arg(UserStockIDList.split(u',').value(0)));
        }
    }

    // The command as the menu holds it (its type and picture); a command the menus lack, as a
    // report's drill-down names it.
    TQorCommandInfo command(int AID)
    {
        for (const TQorCommandInfo &c : menuCommands())
            if (c.COMMAND_ID == AID)
                return c;
        TQorCommandInfo info;
        info.ID = info.COMMAND_ID = AID;
        info.COMMANDTYPE_ID = 1;
        return info;
    }

    // Opens the command, its period the working period's first month, and reads its rows.
    template <class F>
    F *openReport(int ACommand)
    {
        QWidget *form = nullptr;
        main->DoCommand(command(ACommand), &form);
        auto *report = qobject_cast<F *>(form);
        if (!report)
            return nullptr;
        TQorSmallChoiceDate *chooser = report->FilterBar->ChoiceDate();
        const QDate start = SessionInfo[lrPeriodStart].toDate();
        chooser->SetChoiceDateType(cdtDate);
        chooser->SetBeginDate(start);
        chooser->SetEndDate(start.addMonths(1).addDays(-1));
        report->TransCard->DoRefresh();
        return report;
    }

    // "Chi tiết" on the row of the card: the report opens that row's details.
    static void openRowDetails(TfrmQorReportDetailsCustomForm &AReport, int ACard)
    {
        ASSERT_TRUE(AReport.FindRecord(ACard));
        AReport.QorCardButtons1->ClickButton(cbtEdit);
    }

    // The last visible column is stretched to fill the grid's view, never past it: where the
    // columns fit, they end inside the view and need no horizontal scroll; where their own widths
    // do not fit, the last keeps its own width.
    static void expectColumnsInsideView(const TfrmQorReportCustomForm &AForm)
    {
        QCoreApplication::processEvents();
        const auto &grid = *AForm.grd;
        int right = 0, last = -1;
        for (int c = 0; c < grid.ColCount(); ++c) {
            right += grid.ColWidth(c);
            if (grid.ColWidth(c) > 0)
                last = c;
        }
        ASSERT_GT(last, 0);
        const int view = grid.View()->viewport()->width();
        if (right - grid.ColWidth(last) + grid.DesignColWidth(last) <= view) {
            EXPECT_LE(right, view) << AForm.metaObject()->className();
            EXPECT_EQ(grid.View()->horizontalScrollBar()->maximum(), 0) << AForm.metaObject()->className();
        } else {
            EXPECT_EQ(grid.ColWidth(last), grid.DesignColWidth(last)) << AForm.metaObject()->className();
        }
    }

    static QString money(const TfrmQorReportCustomForm &AForm, int ACol, int ARow)
    {
        return TQorDecimal::FromVariant(AForm.grd->CellValue(ACol, ARow)).ToString();
    }

    void picture(const QString &AName)
    {
        main->resize(1280, 720);
        windowPicture(*main, AName);
    }
    static void windowPicture(QWidget &AWindow, const QString &AName)
    {
        const QString shots = qEnvironmentVariable("QOR_SHOT_DIR");
        if (shots.isEmpty())
            return;
        QDir().mkpath(shots);
        AWindow.show();
        QCoreApplication::processEvents();
        EXPECT_TRUE(AWindow.grab().save(QDir(shots).filePath(AName)));
    }

    void signInSalesClerk()
    {
        signInToCompany();
        UserDetails = TQorUserDetails();
        UserDetails.UserID = kRoadClerk;
        UserDetails.UserName = QStringLiteral("ban-hang");
        UserDetails.GroupIDs = {kRoadClerkGroup};
    }

    void grant(int ACommand)
    {
        Exec(QStringLiteral("INSERT INTO tblgroupfunction (GROUP_ID, COMMAND_ID, `VIEW`, `MENU`) VALUES (986, %1, 1, 1)")
                 .arg(ACommand));
    }
    void revoke(int ACommand)
    {
        Exec(QStringLiteral("DELETE FROM tblgroupfunction WHERE GROUP_ID = 986 AND COMMAND_ID = %1").arg(ACommand));
    }
};

// The customer balances from the menu: C1 brought 100 forward, bought 50, paid 200 and so is
// owed 50 back; "Chi tiết" on C1 opens the receivables details of C1 in a tab named for it.
TEST_F(TotalGridsRoadTest, CustomerBalancesOpenARowsLiabilitiesDetails)
{
    signInToCompany();
    seedCustomer();
    auto *balances = openReport<TQorTotalObjectsReportForm>(174);
    ASSERT_NE(balances, nullptr) << (sink.shown().isEmpty() ? "" : sink.last().text.toStdString());
    EXPECT_EQ(main->TabSet()->tabText(main->FindTabIndex(174)), QStringLiteral("TỔNG HỢP C.NỢ KHÁCH HÀNG"));
    ASSERT_TRUE(balances->FindRecord(kRoadC1));
    const int row = balances->grd->Row();
    EXPECT_EQ(balances->grd->Cells(4, row), QStringLiteral("Công ty An Phát"));
    EXPECT_EQ((QStringList{money(*balances, 6, row), money(*balances, 7, row), money(*balances, 8, row),
                           money(*balances, 9, row)}),
              (QStringList{"100", "50", "200", "-50"}));
    // The totals read as the cells above them do: the same decimals, a debt owed back in brackets.
    ASSERT_EQ(balances->grd->DataRowCount(), 1);
    EXPECT_EQ((QStringList{balances->grd->FooterText(6), balances->grd->FooterText(8), balances->grd->FooterText(9)}),
              (QStringList{"100.00", "200.00", "(50.00)"}));
    for (int col = 6; col <= 9; ++col)
        EXPECT_EQ(balances->grd->FooterText(col), balances->grd->Cells(col, row)) << col;
    picture(QStringLiteral("customer-balances.png"));

    openRowDetails(*balances, kRoadC1);
    EXPECT_TRUE(sink.shown().isEmpty()) << (sink.shown().isEmpty() ? "" : sink.last().text.toStdString());
    const int tab = main->FindTabIndex(183);
    ASSERT_GE(tab, 0);
    EXPECT_EQ(main->TabSet()->currentIndex(), tab);
    EXPECT_EQ(main->TabSet()->tabText(tab), QStringLiteral("C.NỢ PHẢI THU"));
    auto *details = qobject_cast<TQorDetailsLiabilitiesReportForm *>(main->GetTab(tab));
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(details->ebtObject->SQLLookup()->CardType(), ctCustomer);
    EXPECT_EQ(details->ebtObject->SQLLookup()->ID(), kRoadC1);
    EXPECT_EQ(details->edtTDNO->FloatValue(), 100);
    EXPECT_EQ(details->grd->DataRowCount(), 2);
    EXPECT_EQ(details->edtTCNO->FloatValue(), -50);
    EXPECT_EQ(details->grd->FooterText(8), QStringLiteral("50.00"));
    EXPECT_EQ(details->grd->FooterText(9), QStringLiteral("200.00"));
    picture(QStringLiteral("customer-liabilities-from-balances.png"));

    // The same row again reuses the tab.
    openRowDetails(*balances, kRoadC1);
    EXPECT_EQ(main->FindTabIndex(183), tab);
    EXPECT_EQ(main->TabCount(), 2);
}

// "Chi tiết" on a voucher row of the receivables details opens that voucher in the form of its type:
// the report reaches the voucher forms only through the shell's table of voucher types, whose
// forms the voucher folders register at start.
TEST_F(TotalGridsRoadTest, AReportsVoucherRowOpensTheVoucherInItsForm)
{
    signInToCompany();
    seedCustomer();
    const QVariant typeBefore = Scalar(QStringLiteral("SELECT TRANSTYPE_ID FROM tblinvoiceheader WHERE ID = 97613"));
    // The payment of 200 as a cash receipt (type 7).
    Exec(QStringLiteral("UPDATE tblinvoiceheader SET TRANSTYPE_ID = 7 WHERE ID = 97613"));
    auto *balances = openReport<TQorTotalObjectsReportForm>(174);
    ASSERT_NE(balances, nullptr) << (sink.shown().isEmpty() ? "" : sink.last().text.toStdString());
    openRowDetails(*balances, kRoadC1);
    auto *details = qobject_cast<TQorDetailsLiabilitiesReportForm *>(main->GetTab(main->FindTabIndex(183)));
    ASSERT_NE(details, nullptr);
    picture(QStringLiteral("receivables-details.png"));

    sink.clear();
    openRowDetails(*details, 97613);
    Exec(QStringLiteral("UPDATE tblinvoiceheader SET TRANSTYPE_ID = %1 WHERE ID = 97613")
             .arg(typeBefore.isNull() ? QStringLiteral("NULL") : typeBefore.toString()));
    EXPECT_TRUE(sink.shown().isEmpty()) << (sink.shown().isEmpty() ? "" : sink.last().text.toStdString());
    // The report's own windows open beside it: the voucher's form is a window of its own.
    TfrmQorForm *voucher = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && QLatin1String(w->metaObject()->className()) == QLatin1String("TfrmReceiveDetails"))
            voucher = qobject_cast<TfrmQorForm *>(w);
    ASSERT_NE(voucher, nullptr);
    EXPECT_EQ(voucher->CardDetails().ID, 97613);
    windowPicture(*voucher, QStringLiteral("voucher-from-report-row.png"));
    QPointer<TfrmQorForm> open(voucher);
    voucher->close();
    if (open)
        open->deleteLater();
}

// A clerk who may view the sales per customer but not their details is refused the details by
// every road: a row's "Chi tiết", the command itself, its number. Granted the view of the
// details, the row opens them for that customer.
TEST_F(TotalGridsRoadTest, GroupedSalesDetailsNeedTheirOwnViewRight)
{
    signInSalesClerk();
    seedCustomer();
    revoke(254);
    auto *sales = openReport<TQorSalesTotalGroupByObjectsReportForm>(250);
    ASSERT_NE(sales, nullptr) << (sink.shown().isEmpty() ? "" : sink.last().text.toStdString());
    ASSERT_TRUE(sales->FindRecord(kRoadC1));
    EXPECT_EQ(money(*sales, 6, sales->grd->Row()), QStringLiteral("50"));
    picture(QStringLiteral("sales-per-customer.png"));

    sink.clear();
    openRowDetails(*sales, kRoadC1);
    ASSERT_EQ(sink.shown().size(), 1);
    EXPECT_EQ(sink.last().text, kNoRights);
    EXPECT_LT(main->FindTabIndex(254), 0);
    // Every detail report a totals row opens as a command of type 5000, opened so directly.
    for (int target : {242, 243, 254, 255, 256, 257}) {
        SCOPED_TRACE(target);
        sink.clear();
        QWidget *form = nullptr;
        TQorCommandInfo details = command(target);
        details.COMMANDTYPE_ID = 5000;
        main->DoCommand(details, &form);
        EXPECT_EQ(form, nullptr);
        ASSERT_EQ(sink.shown().size(), 1);
        EXPECT_EQ(sink.last().text, kNoRights);
    }
    EXPECT_FALSE(main->DoCommand(254, QVariant()));
    EXPECT_LT(main->FindTabIndex(254), 0);

    grant(254);
    sink.clear();
    openRowDetails(*sales, kRoadC1);
    EXPECT_TRUE(sink.shown().isEmpty()) << (sink.shown().isEmpty() ? "" : sink.last().text.toStdString());
    const int tab = main->FindTabIndex(254);
    ASSERT_GE(tab, 0);
    EXPECT_EQ(main->TabSet()->tabText(tab), QStringLiteral("CHI TIẾT DOANH THU KHÁCH HÀNG"));
    auto *list = qobject_cast<TQorSalesDetailsGroupByObjectsReportForm *>(main->GetTab(tab));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->ebtObject->SQLLookup()->ID(), kRoadC1);
    ASSERT_EQ(list->grd->DataRowCount(), 1);
    EXPECT_EQ(list->grd->Cells(4, list->grd->FixedRows()), QStringLiteral("BH97612"));
    picture(QStringLiteral("sales-details-from-totals.png"));
    // The details keep the clerk's own rights: he views, he does not edit vouchers from here.
    EXPECT_TRUE(list->CardDetails().RightDetails.VIEW);
    EXPECT_FALSE(list->CardDetails().RightDetails.EDIT);
    revoke(254);
}

// The profit and loss statement opens only for a user with the right to view it; its rows open
// the ledger only for one who may view the ledger.
TEST_F(TotalGridsRoadTest, TheStatementAndItsLedgerNeedTheirViewRights)
{
    signInSalesClerk();
    sink.clear();
    QWidget *form = nullptr;
    main->DoCommand(command(89), &form);
    EXPECT_EQ(form, nullptr);
    ASSERT_EQ(sink.shown().size(), 1);
    EXPECT_EQ(sink.last().text, kNoRights);

    grant(89);
    sink.clear();
    auto *statement = openReport<TQorProfitAndLostReportForm>(89);
    ASSERT_NE(statement, nullptr) << (sink.shown().isEmpty() ? "" : sink.last().text.toStdString());
    EXPECT_TRUE(statement->CardDetails().RightDetails.VIEW);
    // Revenue account 5111 (ID 9) is a row of the statement once the groups are set.
    Exec(QStringLiteral("INSERT IGNORE INTO tblaccountcat_qd (ID, NAME, INACTIVE) VALUES (4, 'Doanh thu', 0);"
                        "UPDATE tblaccountcat SET ACCOUNTCAT_QD_ID = 4 WHERE ID = 4"));
    statement->TransCard->DoRefresh();
    ASSERT_TRUE(statement->FindRecord(9));
    picture(QStringLiteral("profit-and-loss.png"));
    sink.clear();
    statement->QorCardButtons1->ClickButton(cbtEdit);
    ASSERT_EQ(sink.shown().size(), 1);
    EXPECT_EQ(sink.last().text, kNoRights);
    EXPECT_LT(main->FindTabIndex(81), 0);
    Exec(QStringLiteral("UPDATE tblaccountcat SET ACCOUNTCAT_QD_ID = 1 WHERE ID = 4"));
    revoke(89);
}

// The account list of the main window carries each account's balance of the working period on
// its natural side: receivables 150 bought less 200 paid (-50), revenue 150, cash 200; an
// account without lines is listed at 0; the statement groups stay out of sight.
TEST_F(TotalGridsRoadTest, TheAccountListShowsEachAccountsBalanceOnItsSide)
{
    signInToCompany();
    seedCustomer();
    QWidget *opened = nullptr;
    main->DoCommand(command(9), &opened);
    auto *list = qobject_cast<TfrmCoreCardList *>(opened);
    ASSERT_NE(list, nullptr) << (sink.shown().isEmpty() ? "" : sink.last().text.toStdString());
    const int balance = list->grd->ColOfField(QStringLiteral("BALANCE"));
    ASSERT_GT(balance, 0);
    const struct
    {
        int account;
        const char *balance;
    } cases[] = {{3, "-50"}, {9, "150"}, {1, "200"}, {4, "0"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.account);
        ASSERT_TRUE(list->FindRecord(c.account));
        const QVariant value = list->grd->CellValue(balance, list->grd->Row());
        EXPECT_EQ(value.isNull() ? QString() : TQorDecimal::FromVariant(value).ToString(), QString::fromLatin1(c.balance));
    }
    for (const char *hidden : {"CAT_QD_NAME", "ACCOUNTCAT_ID", "ACCOUNTCAT_QD_ID"}) {
        const int col = list->grd->ColOfField(QString::fromLatin1(hidden));
        EXPECT_GT(col, 0) << hidden;
        EXPECT_EQ(list->grd->ColWidth(col), 0) << hidden;
    }
}

// Every totals grid opens the details of its row in a tab: balances the liabilities details of
// the row's customer, supplier or employee, sales per customer or per job their grouped sales
// details, and the statement the ledger of the row's account.
TEST_F(TotalGridsRoadTest, EveryTotalsRowOpensItsDetailsInANamedTab)
{
    signInToCompany();
    seedCustomer();
    const QDate day = SessionInfo[lrPeriodStart].toDate().addDays(6);
    Exec(QStringLiteral("INSERT IGNORE INTO tblsupplier (ID, CODE, NAME) VALUES (97621, 'NCC-HP', 'Công ty Tâm Đạt');"
                        "INSERT IGNORE INTO tblemployee (ID, CODE, NAME, LASTNAME) VALUES (97631, 'NV-L', 'Lan', 'Nguyễn');"
                        "INSERT IGNORE INTO tbljob (ID, CODE, NAME) VALUES (97641, 'CT-LL', 'Nhà phố Lê Lợi');"
                        "INSERT IGNORE INTO tblinvoiceheader (ID, COMPANY_ID, PERIOD_ID, POSTEDDATE, BILLDATE, STATUS_ID, "
                        "SCREENTYPE_ID, CODE, NAME) VALUES (97651, 1, %1, '%2', '%2', 3, 3, 'TH97651', 'Mua, tạm ứng, bán')")
             .arg(CurrentPeriodID)
             .arg(day.toString(Qt::ISODate)));
    if (Scalar(QStringLiteral("SELECT COUNT(*) FROM tbljournaldetails WHERE INVOICEHEADER_ID = 97651")).toInt() == 0)
        Exec(QStringLiteral("INSERT INTO tbljournaldetails (INVOICEHEADER_ID, DEBITACCOUNT_ID, CREDITACCOUNT_ID, AMOUNT, "
                            "OBJECT_ID, OBJECTTYPE_ID, EMPLOYEE_ID, JOB_ID) VALUES (97651, 6, 4, 300, 97621, 2, NULL, NULL), "
                            "(97651, 12, 1, 700, NULL, NULL, 97631, NULL), (97651, 1, 9, 900, NULL, NULL, NULL, 97641)"));
    // The revenue accounts make the statement's first group while this test runs.
    Exec(QStringLiteral("INSERT IGNORE INTO tblaccountcat_qd (ID, NAME, INACTIVE) VALUES (4, 'Doanh thu', 0);"
                        "UPDATE tblaccountcat SET ACCOUNTCAT_QD_ID = 4 WHERE ID = 4"));
    const struct
    {
        int command, row, details;
        const char *tab;
        bool byAccount;
    } cases[] = {
        {174, kRoadC1, 183, "C.NỢ PHẢI THU", false},
        {175, 97621, 184, "C.NỢ PHẢI TRẢ/ĐẠI LÝ", false},
        {176, 97631, 185, "C.NỢ TẠM ỨNG", false},
        {250, kRoadC1, 254, "CHI TIẾT DOANH THU KHÁCH HÀNG", false},
        {253, 97641, 257, "CHI TIẾT DOANH THU VỤ VIỆC/CÔNG TRÌNH", false},
        {89, 9, 81, "SỔ CÁI", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command);
        auto *report = openReport<TfrmQorReportDetailsCustomForm>(c.command);
        ASSERT_NE(report, nullptr) << (sink.shown().isEmpty() ? "" : sink.last().text.toStdString());
        picture(QStringLiteral("totals-%1.png").arg(c.command));
        sink.clear();
        openRowDetails(*report, c.row);
        EXPECT_TRUE(sink.shown().isEmpty()) << (sink.shown().isEmpty() ? "" : sink.last().text.toStdString());
        const int tab = main->FindTabIndex(c.details);
        ASSERT_GE(tab, 0);
        EXPECT_EQ(main->TabSet()->tabText(tab), QString::fromUtf8(c.tab));
        auto *details = qobject_cast<TfrmQorReportDetailsCustomForm *>(main->GetTab(tab));
        ASSERT_NE(details, nullptr);
        EXPECT_EQ((c.byAccount ? details->ebtAccount : details->ebtObject)->SQLLookup()->ID(), c.row);
        EXPECT_GT(details->grd->DataRowCount(), 0);
        expectColumnsInsideView(*report);
        expectColumnsInsideView(*details);
        picture(QStringLiteral("details-%1.png").arg(c.details));
        main->CloseChildForms();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    Exec(QStringLiteral("UPDATE tblaccountcat SET ACCOUNTCAT_QD_ID = 1 WHERE ID = 4"));
}

} // namespace
