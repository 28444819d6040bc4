// The trial balance and the account journal over one small company database: a balance brought
// forward, movements in March and after it, a FLAT line, vouchers not yet approved, a stock line
// of one store, two vouchers that share a code, a supplier on some lines, another company's
// voucher; each figure worked out by hand below.
#include "reports/engine/ReportDatabase.h"

#include "controls/QorEditBtn.h"
#include "controls/QorFilterBar.h"
#include "controls/QorKeyDelay.h"
#include "controls/QorSQLLookup.h"
#include "controls/QorSmallChoiceDate.h"
#include "controls/QorDBGrid2.h"
#include "controls/QorEdit.h"
#include "db/QorCostItems.h"
#include "framework/QorCardRecord.h"
#include "framework/QorTransCard.h"
#include "reports/forms/QorCustomReportOptions.h"
#include "reports/forms/QorReportJournalOptions.h"
#include "reports/forms/QorReportOptions.h"
#include "controls/QorChoiceDate.h"
#include "controls/QorStringGrid.h"
#include "shell/QorSessionInfo.h"
#include "util/QorFormat.h"
#include "support/LineDateFormats.h"
#include <QLabel>
#include "reports/forms/grids/QorFinancialDetailsReports.h"
#include "reports/forms/grids/QorStockReports.h"
#include "reports/forms/grids/QorTrialBalanceGrid.h"
#include "platform/ui/MessageSink.h"
#include "reports/engine/QorReportDispatcher.h"
#include "reports/engine/QorReportInfo.h"
#include "reports/engine/finance/QorAccountJournalReport.h"
#include "reports/engine/finance/QorCashBookReport.h"
#include "reports/engine/finance/QorTrialBalanceReport.h"
#include "util/QorDecimal.h"

#include <QDir>
#include <QAction>
#include <QMenu>
#include <QApplication>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>

namespace qortest {
namespace accountreports {

// Accounts of the template: 3 receivable (131), 4 payable (331), 5 cash (1111), 6 goods (1561),
// 14 other payables (3368), 22 bank (1121).
constexpr int kReceivable = 3, kPayable = 4, kCash = 5, kGoods = 6, kOtherPayable = 14, kBank = 22;
constexpr int kSupplier = 9701;

class AccountReports : public ReportDatabase
{
public:
    static void SetUpTestSuite()
    {
        ReportDatabase::SetUpTestSuite();
        RegisterReportForms();
        RegisterStockReportForms();
        RegisterFinancialReportForms();
        RegisterFinanceReportRunners();
        Exec(QStringLiteral("INSERT INTO tblsupplier (ID, CODE, NAME) VALUES (%1, 'NCC07', 'Công ty Thép Việt')").arg(kSupplier));
        Exec(QStringLiteral("INSERT INTO tblinventory (ID, CODE, NAME, UNIT_ID, MIN_IN_STOCK) VALUES (9701, 'THEP', 'Thép cuộn', 1, 0)"));
        // IDs run against posting order.
        // Before March: cash 1111 +100 (receivable -100); payables 331 +30 (receivable -30).
        voucher(300, "2025-02-15", "CT00", 3, {{kPayable, kReceivable, "30"}});
        voucher(290, "2025-02-10", "T01", 3, {{kCash, kReceivable, "100"}});
        // March.
        voucher(280, "2025-03-05", "MH01", 3, {{kCash, kPayable, "50", kSupplier}});
        voucher(270, "2025-03-06", "CK01", 3, {{kBank, kCash, "200"}});
        voucher(250, "2025-03-07", "FL01", 3, {{kPayable, kCash, "777", 0, true}});
        voucher(240, "2025-03-08", "CT06", 3, {{kGoods, kBank, "30"}}, 1);
        voucher(230, "2025-03-09", "BT01", 3, {{kOtherPayable, kReceivable, "40"}});
        voucher(220, "2025-03-10", "BT02", 3, {{kReceivable, kOtherPayable, "40"}});
        voucher(210, "2025-03-11", "NK01", 2, {});
        Exec(QStringLiteral("INSERT INTO tblstockreceive (ID, INVOICEHEADER_ID, ITEM_ID, UNIT_ID, QTY, UNITCOST, AMOUNT, "
                            "STOCK_ID, DEBITACCOUNT_ID, CREDITACCOUNT_ID, QTY_LOSS, OBJECT_ID, OBJECTTYPE_ID) VALUES "
                            "(9701, 210, 9701, 1, 1, 25, 25, 6, %1, %2, 0, %3, 2)")
                 .arg(kGoods)
                 .arg(kPayable)
                 .arg(kSupplier));
        voucher(200, "2025-03-12", "PC09", 4, {{kPayable, kBank, "10"}});
        voucher(201, "2025-03-12", "PC09", 4, {{kPayable, kBank, "20"}});
        voucher(190, "2025-03-13", "MH03", 3, {{kGoods, kPayable, "5"}}, 1);
        // After March.
        voucher(260, "2025-04-02", "MH02", 3, {{kGoods, kPayable, "999"}});
        // Another company's voucher of March and of the same period: none of its reports.
        voucher(320, "2025-03-09", "KH99", 3, {{kCash, kReceivable, "999000"}});
        Exec(QStringLiteral("UPDATE tblinvoiceheader SET COMPANY_ID = 2 WHERE ID = 320"));
    }

protected:
    struct Line
    {
        int debit, credit;
        const char *amount;
        int supplier = 0;
        bool flat = false;
    };
    static void voucher(int AID, const char *ADay, const char *ACode, int AScreen, std::initializer_list<Line> ALines,
                        int AStatus = 3)
    {
        Exec(QStringLiteral("INSERT INTO tblinvoiceheader (ID, COMPANY_ID, PERIOD_ID, POSTEDDATE, BILLDATE, STATUS_ID, "
                            "SCREENTYPE_ID, CODE, NAME) VALUES (%1, 1, 1, '%2', '%2', %3, %4, '%5', 'Chứng từ %5')")
                 .arg(AID)
                 .arg(QString::fromLatin1(ADay))
                 .arg(AStatus)
                 .arg(AScreen)
                 .arg(QString::fromLatin1(ACode)));
        for (const Line &l : ALines)
            Exec(QStringLiteral("INSERT INTO tbljournaldetails (INVOICEHEADER_ID, DEBITACCOUNT_ID, CREDITACCOUNT_ID, AMOUNT, "
                                "OBJECT_ID, OBJECTTYPE_ID, FLAT) VALUES (%1, %2, %3, %4, %5, %6, %7)")
                     .arg(AID)
                     .arg(l.debit)
                     .arg(l.credit)
                     .arg(QString::fromLatin1(l.amount))
                     .arg(l.supplier ? QString::number(l.supplier) : QStringLiteral("NULL"))
                     .arg(l.supplier ? QStringLiteral("2") : QStringLiteral("NULL"))
                     .arg(l.flat ? QStringLiteral("2") : QStringLiteral("NULL")));
    }

    void SetUp() override
    {
        ReportDatabase::SetUp();
        sinkInUse = std::make_unique<ui::ScopedMessageSink>(sink);
    }
    void TearDown() override
    {
        TfrmQorReportCustomForm::CommandOpener = {};
        sinkInUse.reset();
        UseTransApproval = false;
        ReportDatabase::TearDown();
    }

    static TQorReportVars march()
    {
        TQorReportVars v;
        v.Date1 = Day(QStringLiteral("2025-03-01"));
        v.Date2 = QDateTime(QDate(2025, 3, 31), QTime(23, 59, 59));
        return v;
    }

    // The rows of a query, each as its columns' texts joined by blanks (numbers without trailing
    // zeros).
    static QStringList rowsOf(const QString &ASQL, const QStringList &AColumns)
    {
        std::unique_ptr<TQorQuery> q;
        Cnn().Execute(ASQL, nullptr, &q);
        QStringList out;
        if (!q)
            return {QStringLiteral("no result")};
        for (q->First(); !q->Eof(); q->Next()) {
            QStringList cells;
            for (const QString &c : AColumns) {
                const QVariant v = q->FieldByName(c).Value();
                bool number = false;
                v.toString().toDouble(&number);
                cells << (number ? TQorDecimal::FromVariant(v).ToString() : v.toString());
            }
            out << cells.join(u' ');
        }
        return out;
    }

    // A report grid of the command, made as the program makes it, showing March.
    template <class F>
    static std::unique_ptr<F> openMarch(int ACommand)
    {
        auto form = MakeReportForm<F>(ACommand);
        TQorSmallChoiceDate *chooser = form->FilterBar->ChoiceDate();
        chooser->SetChoiceDateType(cdtDate);
        chooser->SetBeginDate(QDate(2025, 3, 1));
        chooser->SetEndDate(QDate(2025, 3, 31));
        form->TransCard->DoRefresh();
        return form;
    }

    // The grid's rows, each as the texts of the columns given (numbers without trailing zeros).
    static QStringList gridRows(TfrmQorReportCustomForm &AForm, std::initializer_list<int> AColumns)
    {
        QStringList out;
        for (int r = AForm.grd->FixedRows(); r < AForm.grd->FixedRows() + AForm.grd->DataRowCount(); ++r) {
            QStringList cells;
            for (int c : AColumns) {
                const QVariant v = AForm.grd->CellValue(c, r);
                bool number = false;
                v.toString().toDouble(&number);
                cells << (number ? TQorDecimal::FromVariant(v).ToString() : v.toString());
            }
            out << cells.join(u' ');
        }
        return out;
    }

    ui::RecordingMessageSink sink;
    std::unique_ptr<ui::ScopedMessageSink> sinkInUse;
};

const QStringList kTrialColumns{QStringLiteral("STT"),  QStringLiteral("CODE"), QStringLiteral("TDNO"),
                                QStringLiteral("TDCO"), QStringLiteral("TKNO"), QStringLiteral("TKCO"),
                                QStringLiteral("TCNO"), QStringLiteral("TCCO")};

// Each account with an opening or a movement, by code: 1111 opens with 100 on the debit side,
// takes 50 and gives 200, so it closes with 50 on the credit side; 3368's movements cancel out
// and it is still listed; the goods bought in April, the FLAT line and (while the company
// approves vouchers) the vouchers not approved count nowhere; a store chosen keeps its lines only.
TEST_F(AccountReports, TrialBalanceListsEachAccountWithAnOpeningOrAMovement)
{
    const struct
    {
        const char *what;
        bool approval;
        const char *stock;
        QStringList rows;
    } cases[] = {
        {"every voucher counts",
         false,
         "",
         {"1 1111 100 0 50 200 0 50", "2 1121 0 0 200 60 140 0", "3 131 0 130 40 40 0 130", "4 1561 0 0 60 0 60 0",
          "5 331 30 0 30 80 0 20", "6 3368 0 0 40 40 0 0"}},
        {"approved vouchers only",
         true,
         "",
         {"1 1111 100 0 50 200 0 50", "2 1121 0 0 200 30 170 0", "3 131 0 130 40 40 0 130", "4 1561 0 0 25 0 25 0",
          "5 331 30 0 30 75 0 15", "6 3368 0 0 40 40 0 0"}},
        {"store 6 only", false, "6", {"1 1561 0 0 25 0 25 0", "2 331 0 0 0 25 0 25"}},
    };
    for (const auto &c : cases) {
        UseTransApproval = c.approval;
        TQorReportVars v = march();
        v.Stock.ListIDs = QString::fromLatin1(c.stock);
        EXPECT_EQ(rowsOf(GetTrialBalanceSQL(v, true, true), kTrialColumns), c.rows) << c.what;
    }
    // The signed form keeps a debit account's sign and turns a credit account's (331 closes 20
    // on the credit side: +20 for a payable).
    const QStringList signedRows = rowsOf(GetTrialBalanceSQL(march(), false, true),
                                          {QStringLiteral("CODE"), QStringLiteral("TD"), QStringLiteral("TC")});
    EXPECT_TRUE(signedRows.contains(QStringLiteral("1111 100 -50"))) << signedRows.join(u'|').toStdString();
    EXPECT_TRUE(signedRows.contains(QStringLiteral("331 -30 20"))) << signedRows.join(u'|').toStdString();
    // A list that is no list of numbers never reaches the server.
    TQorReportVars bad = march();
    bad.Job.ListIDs = QStringLiteral("1) OR (1=1");
    EXPECT_THROW(GetTrialBalanceSQL(bad, true, true), std::exception);
}

// Periods without movement: January lists nothing; reversed dates list the balances brought
// forward to the start and no movement.
TEST_F(AccountReports, TrialBalanceOfAnEmptyOrReversedPeriod)
{
    TQorReportVars january = march();
    january.Date1 = Day(QStringLiteral("2025-01-01"));
    january.Date2 = Day(QStringLiteral("2025-01-31"));
    EXPECT_EQ(rowsOf(GetTrialBalanceSQL(january, true, true), kTrialColumns), QStringList());
    TQorReportVars reversed = march();
    reversed.Date1 = Day(QStringLiteral("2025-03-01"));
    reversed.Date2 = Day(QStringLiteral("2025-02-28"));
    EXPECT_EQ(rowsOf(GetTrialBalanceSQL(reversed, true, true), kTrialColumns),
              (QStringList{"1 1111 100 0 0 0 100 0", "2 131 0 130 0 0 0 130", "3 331 30 0 0 0 30 0"}));
}

const QStringList kJournalColumns{QStringLiteral("STT"),  QStringLiteral("CODE"), QStringLiteral("RECIPORCALACCOUNT"),
                                  QStringLiteral("TKNO"), QStringLiteral("TKCO"), QStringLiteral("TON"),
                                  QStringLiteral("TCNO"), QStringLiteral("TCCO")};

// The journal of the payables 331 in March: 30 brought forward on the debit side, the balance
// after each row debit-positive and split by its sign. The FLAT line never counts; the voucher
// not approved (MH03) counts whether or not the company approves vouchers; the two vouchers PC09
// stay two rows; a supplier chosen keeps his lines only; account 0 gives nothing.
TEST_F(AccountReports, AccountJournalRunsFromTheBalanceBroughtForward)
{
    const struct
    {
        const char *what;
        int account;
        bool approval;
        int supplier;
        QString opening;
        QStringList rows;
    } cases[] = {
        {"331, every voucher",
         kPayable,
         false,
         0,
         "30 30 0",
         {"1 MH01 1111 0 50 -20 0 20", "2 NK01 1561 0 25 -45 0 45", "3 PC09 1121 10 0 -35 0 35",
          "4 PC09 1121 20 0 -15 0 15", "5 MH03 1561 0 5 -20 0 20"}},
        {"331, the company approving vouchers",
         kPayable,
         true,
         0,
         "30 30 0",
         {"1 MH01 1111 0 50 -20 0 20", "2 NK01 1561 0 25 -45 0 45", "3 PC09 1121 10 0 -35 0 35",
          "4 PC09 1121 20 0 -15 0 15", "5 MH03 1561 0 5 -20 0 20"}},
        {"331 of the supplier", kPayable, false, kSupplier, "0 0 0",
         {"1 MH01 1111 0 50 -50 0 50", "2 NK01 1561 0 25 -75 0 75"}},
        {"1111: a receipt, then a transfer out", kCash, false, 0, "100 100 0",
         {"1 MH01 331 50 0 150 150 0", "2 CK01 1121 0 200 -50 0 50"}},
        {"account 0", 0, false, 0, "0 0 0", {}},
    };
    for (const auto &c : cases) {
        UseTransApproval = c.approval;
        TQorReportVars v = march();
        v.CardDetails2.ID = c.account;
        if (c.supplier) {
            v.CardDetails1.ID = c.supplier;
            v.CardDetails1.CardType = ctSupplier;
        }
        const QStringList opening = rowsOf(GetAccountJournalSQL(v, true),
                                           {QStringLiteral("TD"), QStringLiteral("TDNO"), QStringLiteral("TDCO")});
        ASSERT_EQ(opening.size(), 1) << c.what;
        // No line before the period: TD is NULL, read as 0.
        QString first = opening.first();
        if (first.startsWith(u' '))
            first.prepend(u'0');
        EXPECT_EQ(first, c.opening) << c.what;
        const QString td = first.section(u' ', 0, 0);
        EXPECT_EQ(rowsOf(GetAccountJournalSQL(v, false, td), kJournalColumns), c.rows) << c.what;
    }
    EXPECT_TRUE(sink.shown().isEmpty());
}

// Both reports printed for March, read back from the PDF: the trial balance with its accounts and
// closing figures, the journal of 331 with its account named, each row and the closing balance on
// the credit side.
TEST_F(AccountReports, TrialBalanceAndJournalPrintToPdf)
{
    QTemporaryDir folder;
    const struct
    {
        int command;
        const char *name;
        std::vector<const char *> wanted;
    } reports[] = {
        {82, "trial-balance", {"BẢNG CÂN ĐỐI TÀI KHOẢN", "1111", "Tiền Việt Nam", "3368", "130", "140", "Cộng"}},
        {138, "account-journal", {"SỔ CHI TIẾT TÀI KHOẢN", "Tài khoản: 331 - Phải trả cho người bán", "MH01", "NK01", "PC09",
                                  "MH03", "Số dư cuối kỳ", "45"}},
    };
    for (const auto &r : reports) {
        const QString pdf = folder.filePath(QString::fromLatin1(r.name) + QStringLiteral(".pdf"));
        TQorReportVars vars = march();
        vars.ReportID = r.command;
        vars.ActionPrint = {apPrint};
        if (r.command == 82) {
            vars.ID = Scalar(QStringLiteral("SELECT ID FROM tblreport WHERE COMMAND_ID = 82 LIMIT 1")).toInt();
            ASSERT_GT(vars.ID, 0);
        } else {
            vars.ReportFile = GetReportFilePath(QStringLiteral("Reports\\QorSOCHITIETTK.fr3"));
            vars.CardDetails2.ID = kPayable;
            vars.Account.ID = kPayable;
            vars.Account.ListIDs = QString::number(kPayable);
            vars.Account.CODE = QStringLiteral("331");
            vars.Account.NAME = QStringLiteral("Phải trả cho người bán");
        }
        const QString printed = PrintedText(vars, pdf, QString::fromLatin1(r.name));
        for (const auto &m : sink.shown())
            ADD_FAILURE() << m.text.toStdString();
        for (const char *want : r.wanted)
            EXPECT_TRUE(printed.contains(QString::fromUtf8(want))) << want << "\n" << printed.toStdString();
    }
}

// The form is shown as wide as the screen, its last column stretched to fill it, and then placed
// in a narrower tab page: the stretch is given back and the closing columns stay in view.
TEST_F(AccountReports, TrialBalanceColumnsFitTheTabItIsPlacedIn)
{
    auto trial = openMarch<TQorTrialBalanceReportForm>(82);
    // The wide stage is a wide tab page, not the form's own window: a form shown as a window is
    // kept within the screen, which is narrower than this.
    QWidget wide, page;
    wide.resize(1900, 700);
    wide.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&wide));
    struct Unparent
    {
        QWidget *form;
        ~Unparent() { form->setParent(nullptr); }
    } unparent{trial.get()};
    trial->SetPatent(&wide, true);
    QApplication::setActiveWindow(&wide);
    trial->TransCard->DoRefresh();
    QTest::qWait(20);
    const int own = trial->grd->DesignColWidth(10);
    ASSERT_GT(trial->grd->ColWidth(10), own + 500) << "the wide page stretches \"DƯ CUỐI CÓ\"";

    page.resize(1300, 700);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    trial->SetPatent(&page, true);
    QTest::qWait(20);
    QTableView *view = trial->grd->View();
    int columns = 0;
    for (int c = 0; c < trial->grd->ColCount(); ++c)
        columns += trial->grd->ColWidth(c);
    EXPECT_LE(columns, view->viewport()->width()) << "DƯ CUỐI CÓ is " << trial->grd->ColWidth(10) << " px";
    EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0);
}

// The trial balance on screen: the accounts with their six figures, the totals under them, and
// the details of an account row: the ledger of that account for every object, over the same
// period, made the first time and reused the next.
TEST_F(AccountReports, TrialBalanceGridOpensTheLedgerOfItsRow)
{
    auto trial = openMarch<TQorTrialBalanceReportForm>(82);
    EXPECT_EQ(trial->windowTitle(), QStringLiteral("CÂN ĐỐI PHÁT SINH"));
    EXPECT_EQ(trial->CardDetails().CardListCaption, QStringLiteral("CÂN ĐỐI PHÁT SINH"));
    EXPECT_EQ(gridRows(*trial, {2, 3, 5, 6, 7, 8, 9, 10}),
              (QStringList{"1 1111 100 0 50 200 0 50", "2 1121 0 0 200 60 140 0", "3 131 0 130 40 40 0 130",
                           "4 1561 0 0 60 0 60 0", "5 331 30 0 30 80 0 20", "6 3368 0 0 40 40 0 0"}));
    EXPECT_EQ(gridRows(*trial, {4}).first(), QStringLiteral("Tiền Việt Nam"));
    EXPECT_EQ(trial->grd->FooterText(4), QStringLiteral("CỘNG:"));
    const struct
    {
        int col;
        const char *caption;
        double total;
    } columns[] = {{5, "DƯ ĐẦU NỢ", 130}, {6, "DƯ ĐẦU CÓ", 130}, {7, "PHÁT SINH NỢ", 420},
                   {8, "PHÁT SINH CÓ", 420}, {9, "DƯ CUỐI NỢ", 200}, {10, "DƯ CUỐI CÓ", 200}};
    // The closing balances in bold, the others not.
    const QAbstractItemModel *model = trial->grd->View()->model();
    for (int col : {8, 9, 10})
        EXPECT_EQ(model->data(model->index(0, col), Qt::FontRole).value<QFont>().bold(), col != 8) << col;
    for (const auto &c : columns) {
        EXPECT_EQ(trial->grd->Cells(c.col, 0), QString::fromUtf8(c.caption));
        EXPECT_DOUBLE_EQ(ReadGridNumber(trial->grd->FooterText(c.col), nullptr), c.total) << c.caption;
    }

    std::unique_ptr<TQorLedgerReportForm> ledger;
    int made = 0;
    TfrmQorReportCustomForm::CommandOpener = [&](const TQorCommandInfo &ACommand, QWidget **, const TProcBeforeShowForm &AProc) {
        EXPECT_EQ(ACommand.COMMAND_ID, 81);
        const bool isNew = !ledger;
        if (isNew) {
            ledger = MakeReportForm<TQorLedgerReportForm>(81);
            ++made;
        }
        AProc(ledger.get(), isNew);
        return true;
    };
    const struct
    {
        int row, account;
        int lines;
        QString closingDebit, closingCredit;
    } rows[] = {{4, kPayable, 5, "0,00", "20,00"}, {0, kCash, 2, "0,00", "50,00"}};
    for (const auto &r : rows) {
        trial->grd->SetRow(trial->grd->FixedRows() + r.row);
        trial->TransCard->DoEdit();
        ASSERT_TRUE(ledger);
        EXPECT_EQ(ledger->ebtAccount->SQLLookup()->ID(), r.account);
        EXPECT_EQ(ledger->ebtObject->SQLLookup()->ID(), 0);
        EXPECT_EQ(ledger->FilterBar->ChoiceDate()->BeginDate(), QDate(2025, 3, 1));
        EXPECT_EQ(ledger->grd->DataRowCount(), r.lines) << r.account;
        EXPECT_EQ(ledger->edtTCNO->text(), r.closingDebit) << r.account;
        EXPECT_EQ(ledger->edtTCCO->text(), r.closingCredit) << r.account;
    }
    EXPECT_EQ(made, 1);
    for (const auto &m : sink.shown())
        ADD_FAILURE() << m.text.toStdString();
}

// The journal window of the account chosen, as its user reads it: the balance brought forward,
// one row per voucher and reciprocal account with the balance after it (zeros shown as "-"), and
// "Tồn cuối:" with the closing balance on its side under the rows.
class JournalWindow : public AccountReports
{
protected:
    void SetUp() override
    {
        AccountReports::SetUp();
        SessionInfo[SettingsFilePath] = settings.filePath(QStringLiteral("qorvelmar.ini"));
        TfrmReportJournalOptions::VoucherOpener = [this](TfrmReportJournalOptions &, int AVoucher, const TQorCardDetails &ACard) {
            opened << QStringLiteral("%1 by %2").arg(AVoucher).arg(ACard.CommandInfo.COMMAND_ID);
        };
    }
    void TearDown() override
    {
        TfrmReportJournalOptions::VoucherOpener = {};
        AccountReports::TearDown();
    }

    std::unique_ptr<TfrmReportJournalOptions> openJournal()
    {
        auto form = std::make_unique<TfrmReportJournalOptions>();
        TQorCardDetails d = CommandDetails(138);
        d.RightDetails.VIEW = d.RightDetails.PRINT = d.RightDetails.EDIT = true;
        form->construct(nullptr, d, &Cnn());
        form->QorChoiceDate1->SetChoiceDateType(cdtDate);
        form->QorChoiceDate1->SetBeginDate(QDate(2025, 3, 1));
        form->QorChoiceDate1->SetEndDate(QDate(2025, 3, 31));
        return form;
    }

    // Each journal row as code, reciprocal account and the four amounts as shown.
    static QStringList shownRows(TfrmReportJournalOptions &AForm)
    {
        TQorStringGrid &g = *AForm.grdTK;
        QStringList out;
        for (int r = g.FixedRows(); r < g.RowCount() - g.FixedFooters(); ++r)
            out << QStringList{g.Cells(2, r), g.Cells(5, r), g.DisplayText(6, r), g.DisplayText(7, r), g.DisplayText(8, r),
                               g.DisplayText(9, r)}
                       .join(u' ');
        return out;
    }
    static QString footer(TfrmReportJournalOptions &AForm)
    {
        TQorStringGrid &g = *AForm.grdTK;
        const int r = g.RowCount() - 1;
        return QStringList{g.Cells(4, r), g.DisplayText(6, r), g.DisplayText(7, r), g.DisplayText(8, r), g.DisplayText(9, r)}
            .join(u' ');
    }

    QTemporaryDir settings;
    QStringList opened;
};

TEST_F(JournalWindow, ShowsTheAccountsRowsAndItsClosingBalance)
{
    {
        auto form = openJournal();
        EXPECT_EQ(form->grdTK->Cells(1, 0), QStringLiteral("NGÀY GHI SỔ"));
        EXPECT_EQ(form->grdTK->Cells(9, 0), QStringLiteral("SỐ DƯ CÓ"));
        EXPECT_EQ(shownRows(*form), QStringList()) << "no account chosen";

        form->ebtAccount->SQLLookup()->SetID(kPayable);
        EXPECT_EQ(form->lblAccount->text(), QStringLiteral("Phải trả cho người bán"));
        EXPECT_TRUE(form->ebtObject->isVisibleTo(form.get()));
        EXPECT_EQ(form->ebtObject->LabelCaption(), QStringLiteral("Nhà cung cấp:"));
        EXPECT_EQ(form->edtTDNO->text(), QStringLiteral("30,00"));
        EXPECT_EQ(form->edtTDCO->text(), QStringLiteral("0,00"));
        EXPECT_EQ(shownRows(*form), (QStringList{"MH01 1111 - 50,00 - 20,00", "NK01 1561 - 25,00 - 45,00", "PC09 1121 10,00 - - 35,00",
                                                 "PC09 1121 20,00 - - 15,00", "MH03 1561 - 5,00 - 20,00"}));
        EXPECT_EQ(footer(*form), QStringLiteral("Tồn cuối: 30,00 80,00 - 20,00"));
        EXPECT_EQ(form->edtTCCO->text(), QStringLiteral("20,00"));

        // The supplier's lines only.
        TQorCardDetails supplier = form->ebtObject->CardDetails();
        supplier.CardType = ctSupplier;
        supplier.ID = kSupplier;
        supplier.ListIDs = QString::number(kSupplier);
        form->ebtObject->SetCardDetails(supplier);
        form->QorTransCard1->DoRefresh();
        EXPECT_EQ(shownRows(*form), (QStringList{"MH01 1111 - 50,00 - 50,00", "NK01 1561 - 25,00 - 75,00"}));
        EXPECT_EQ(footer(*form), QStringLiteral("Tồn cuối: - 75,00 - 75,00"));

        // The cash account keeps no object: the lookup goes and the journal covers every object.
        form->ebtAccount->SQLLookup()->SetID(kCash);
        EXPECT_FALSE(form->ebtObject->isVisibleTo(form.get()));
        EXPECT_EQ(shownRows(*form), (QStringList{"MH01 331 50,00 - 150,00 -", "CK01 1121 - 200,00 - 50,00"}));
        EXPECT_EQ(footer(*form), QStringLiteral("Tồn cuối: 50,00 200,00 - 50,00"));

        // The days are written in the program's date format, month first here: 5 March 2025.
        qortest::DateFormatScope format;
        format.Use("MM/dd/yyyy");
        form->QorTransCard1->DoRefresh();
        const int first = form->grdTK->FixedRows();
        EXPECT_EQ(form->grdTK->Cells(TfrmReportJournalOptions::jcPosted, first), QStringLiteral("03/05/2025"));
        EXPECT_EQ(form->grdTK->Cells(TfrmReportJournalOptions::jcBillDate, first), QStringLiteral("03/05/2025"));
    }
    // Opened again, the window comes back on the last account.
    auto again = openJournal();
    EXPECT_EQ(again->ebtAccount->SQLLookup()->ID(), kCash);
    EXPECT_EQ(shownRows(*again).size(), 2);
    for (const auto &m : sink.shown())
        ADD_FAILURE() << m.text.toStdString();
}

// Bad input never gives an empty report: a store list that is no list of numbers and a damaged
// template each stop the print with one message and no file; no dates chosen print the
// working period (the April purchase of 999 counts: goods 1561 at 1,059).
TEST_F(JournalWindow, BadInputStopsThePrintWithOneMessage)
{
    QTemporaryDir folder;
    const QString damaged = folder.filePath(QStringLiteral("hong.fr3"));
    {
        QFile file(damaged);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<QorReport version=\"1\"><Page name=\"Page1\"><Band kind=");
    }
    const struct
    {
        const char *what;
        int command;
        const char *stocks;
        QString file;
        bool dated;
        int messages;
        const char *printed;
    } cases[] = {
        {"a store list that is no list", 82, "6) OR (1=1", QString(), true, 1, nullptr},
        {"a damaged template", 138, "", damaged, true, 1, nullptr},
        {"no dates chosen", 82, "", QString(), false, 0, "1.059,00"},
    };
    for (const auto &c : cases) {
        sink.clear();
        TQorReportVars vars = march();
        if (!c.dated)
            vars.Date1 = vars.Date2 = QDateTime();
        vars.ReportID = c.command;
        vars.ActionPrint = {apPrint};
        vars.Stock.ListIDs = QString::fromLatin1(c.stocks);
        vars.CardDetails2.ID = kPayable;
        if (c.command == 82)
            vars.ID = Scalar(QStringLiteral("SELECT ID FROM tblreport WHERE COMMAND_ID = 82 LIMIT 1")).toInt();
        else
            vars.ReportFile = c.file;
        const QString pdf = folder.filePath(QStringLiteral("bad.pdf"));
        QFile::remove(pdf);
        const QString printed = PrintedText(vars, pdf, QStringLiteral("bad-input"));
        EXPECT_EQ(sink.shown().size(), c.messages) << c.what;
        if (c.printed)
            EXPECT_TRUE(printed.contains(QString::fromLatin1(c.printed))) << c.what << "\n" << printed.toStdString();
        else
            EXPECT_FALSE(QFile::exists(pdf)) << c.what;
    }
}

// A double click on a row opens its voucher by the voucher kind's right: receipts (screen 3)
// need command 58, payments (screen 4) command 59. A clerk who may view receipts only is refused
// the payment with the no-rights message, and nothing opens.
// The search bar over the journal: unticked, a text typed takes the current row to the first row
// holding it in the chosen column (Ctrl+Down and Ctrl+Up step through the others, wrapping);
// ticked, only the rows whose cell passes stay, the closing balance always under them, and a
// refresh keeps the filter. Column entries: 0 all, 3 "SỐ CT", 6 "TK ĐỐI ỨNG", 7 "PHÁT SINH NỢ".
TEST_F(JournalWindow, SearchBarFindsAndFiltersTheRowsByColumn)
{
    auto form = openJournal();
    form->ebtAccount->SQLLookup()->SetID(kPayable);
    TQorFilterBar &bar = *form->QorFilterBar1;
    TQorStringGrid &g = *form->grdTK;
    ASSERT_EQ(bar.SearchField()->itemText(3), QStringLiteral("3. SỐ CT"));
    ASSERT_EQ(bar.SearchField()->itemText(6), QStringLiteral("6. TK ĐỐI ỨNG"));
    auto shownCodes = [&g] {
        QStringList out;
        for (int r = g.FixedRows(); r <= g.LastDataRow(); ++r)
            if (!g.isRowHidden(r - g.FixedRows()))
                out << g.Cells(2, r);
        return out.join(u' ');
    };

    const struct
    {
        int entry;
        const char *text;
        const char *codes;
    } filters[] = {
        {3, "pc09", "PC09 PC09"},                  // anywhere in the cell, case ignored
        {6, "1561", "NK01 MH03"},
        {3, "MH0?", "MH01 MH03"},                  // a pattern of its own matches the whole cell
        {7, "*20*", "PC09"},                       // the amount as shown
        {0, "1121", "PC09 PC09"},                  // every column: whole cells
        {3, "XX", ""},
        {3, "", "MH01 NK01 PC09 PC09 MH03"},
    };
    bar.SetActiveFilter(true);
    for (const auto &f : filters) {
        bar.SetColumnFilterIndex(f.entry);
        bar.SetSearchText(QString::fromUtf8(f.text));
        EXPECT_EQ(shownCodes(), QString::fromLatin1(f.codes)) << f.entry << " " << f.text;
        EXPECT_FALSE(g.isRowHidden(g.RowCount() - 1 - g.FixedRows())) << "the closing balance row";
        EXPECT_EQ(footer(*form), QStringLiteral("Tồn cuối: 30,00 80,00 - 20,00"));
    }
    bar.SetColumnFilterIndex(6);
    bar.SetSearchText(QStringLiteral("1121"));
    form->QorTransCard1->DoRefresh();
    EXPECT_EQ(shownCodes(), QStringLiteral("PC09 PC09")) << "refreshed";
    // A filter leaving fewer rows than a refill brings never hides the footer.
    form->ebtAccount->SQLLookup()->SetID(kCash);
    EXPECT_EQ(shownCodes(), QStringLiteral("CK01"));
    EXPECT_EQ(footer(*form), QStringLiteral("Tồn cuối: 50,00 200,00 - 50,00"));
    form->ebtAccount->SQLLookup()->SetID(kPayable);

    bar.SetActiveFilter(false);
    EXPECT_EQ(shownCodes(), QStringLiteral("MH01 NK01 PC09 PC09 MH03")) << "unticked, every row shows";
    const struct
    {
        int entry;
        const char *text;
        int row;
    } searches[] = {
        {3, "mh03", 5},
        {6, "1561", 5},   // the search starts on the current row, which holds it
        {0, "nk", 2},
        {3, "zz", 2},     // nothing found: the row stays
    };
    for (const auto &f : searches) {
        bar.SetColumnFilterIndex(f.entry);
        bar.SetSearchText(QString::fromUtf8(f.text));
        EXPECT_EQ(g.Row(), f.row) << f.entry << " " << f.text;
    }
    bar.SetColumnFilterIndex(6);
    bar.SetSearchText(QStringLiteral("1561"));
    ASSERT_EQ(g.Row(), 2);
    QTest::keyClick(bar.SearchEdit(), Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(g.Row(), 5);
    QTest::keyClick(bar.SearchEdit(), Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(g.Row(), 2) << "wraps to the top";
    QTest::keyClick(bar.SearchEdit(), Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(g.Row(), 5);
    for (const auto &m : sink.shown())
        ADD_FAILURE() << m.text.toStdString();
}

// The bar's menu offers only what suits the journal; a typing pause searches, but with "search on
// F4" ticked typing searches nothing until F4 is pressed.
TEST_F(JournalWindow, SearchBarWaitsForF4WhenAsked)
{
    auto form = openJournal();
    form->show();
    form->ebtAccount->SQLLookup()->SetID(kPayable);
    TQorFilterBar &bar = *form->QorFilterBar1;
    QStringList items;
    for (QAction *a : form->mnFilter->actions())
        if (a->isVisible())
            items << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(items, (QStringList{"Lọc giá trị tương đối (*xxx*)", "-", "Chỉ lọc/tìm khi nhấn F4"}));

    // By default a typing pause searches.
    bar.SetColumnFilterIndex(3);
    bar.SearchEdit()->setFocus();
    QTest::keyClicks(bar.SearchEdit(), QStringLiteral("pc09"));
    QTest::qWait(TimeDelayForKey + 300);
    EXPECT_EQ(form->grdTK->Row(), 3);
    form->grdTK->FocusCell(2, 1);
    bar.SearchEdit()->clear();

    form->mnFilter->actions()[2]->trigger();
    ASSERT_TRUE(bar.MenuItem(1)->isChecked());
    bar.SearchEdit()->setFocus();
    QTest::keyClicks(bar.SearchEdit(), QStringLiteral("mh03"));
    QTest::qWait(TimeDelayForKey + 300);
    EXPECT_EQ(form->grdTK->Row(), 1) << "typing alone searches nothing";
    QTest::keyClick(bar.SearchEdit(), Qt::Key_F4);
    EXPECT_EQ(form->grdTK->Row(), 5);
}

// The record bar shows only its close button: it, and Esc, close the window.
TEST_F(JournalWindow, TheRecordBarClosesTheWindow)
{
    for (bool byEscape : {false, true}) {
        auto form = openJournal();
        form->show();
        EXPECT_FALSE(form->QorCardRecord1->RecordButton()->isVisibleTo(form.get()));
        ASSERT_TRUE(form->QorCardRecord1->CloseButton()->isVisibleTo(form.get()));
        EXPECT_EQ(form->QorCardRecord1->CloseButton()->text(), QStringLiteral("Đóng"));
        if (byEscape)
            QTest::keyClick(form->grdTK, Qt::Key_Escape);
        else
            QTest::mouseClick(form->QorCardRecord1->CloseButton(), Qt::LeftButton);
        EXPECT_FALSE(form->isVisible()) << (byEscape ? "Esc" : "the close button");
    }
}

TEST_F(JournalWindow, ARowsVoucherOpensOnlyWithTheRightToItsKind)
{
    Exec(QStringLiteral("INSERT INTO tbluser (ID, NAME, CODE, INACTIVE) VALUES (9901, 'thu-quy', 'thu-quy', 0);"
                        "INSERT INTO tblgroup (ID, NAME, INACTIVE) VALUES (991, 'Thủ quỹ', 0);"
                        "INSERT INTO tblusergroup (USER_ID, GROUP_ID) VALUES (9901, 991);"
                        "INSERT INTO tblgroupfunction (GROUP_ID, COMMAND_ID, `VIEW`, `MENU`) VALUES (991, 58, 1, 1)"));
    const struct
    {
        const char *who;
        bool admin;
        QStringList opened;
        int refusals;
    } cases[] = {
        {"administrator", true, {"280 by 58", "200 by 59"}, 0},
        {"clerk of receipts", false, {"280 by 58"}, 1},
    };
    for (const auto &c : cases) {
        UserDetails = TQorUserDetails();
        UserDetails.IsAdmin = c.admin;
        UserDetails.UserID = c.admin ? 0 : 9901;
        UserDetails.GroupIDs = c.admin ? TNativeIntArray{} : TNativeIntArray{991};
        opened.clear();
        sink.clear();
        auto form = openJournal();
        form->ebtAccount->SQLLookup()->SetID(kPayable);
        // MH01 (a receipt), then PC09 (a payment); the footer row opens nothing.
        for (int row : {1, 3, form->grdTK->RowCount() - 1})
            form->grdTKDblClickCell(2, row);
        EXPECT_EQ(opened, c.opened) << c.who;
        ASSERT_EQ(sink.shown().size(), c.refusals) << c.who;
        if (c.refusals)
            EXPECT_TRUE(sink.shown()[0].text.startsWith(QStringLiteral("Quyền của bạn không được thực hiện"))) << c.who;
    }
}

// Printing needs an account ("Tài khoản: không được để trống." and nothing printed); with one,
// the journal prints from the template of the options page, the account named above its rows; a
// template that is missing is named in a message.
TEST_F(JournalWindow, PrintsTheJournalOfTheAccountChosen)
{
    auto form = openJournal();
    form->mnPreviewOnPrint->setChecked(false);
    form->QorTransCard1->DoPrint();
    ASSERT_EQ(sink.shown().size(), 1);
    EXPECT_EQ(sink.shown()[0].text, QStringLiteral("Tài khoản: không được để trống."));

    // The journal's report definition names a template the installation lacks.
    form->ebtAccount->SQLLookup()->SetID(kPayable);
    Exec(QStringLiteral("UPDATE tblreport SET FILE = 'Reports\\\\QorMISSING.fr3' WHERE COMMAND_ID = 138"));
    sink.clear();
    form->QorTransCard1->DoPrint();
    Exec(QStringLiteral("UPDATE tblreport SET FILE = 'Reports\\\\QorSOCHITIETTK.fr3' WHERE COMMAND_ID = 138"));
    ASSERT_EQ(sink.shown().size(), 1);
    EXPECT_TRUE(sink.shown()[0].text.contains(QStringLiteral("QorMISSING.fr3"))) << sink.shown()[0].text.toStdString();

    sink.clear();
    form->FOptionForm->ebtReportFile->setText(QStringLiteral("Reports\\QorSOCHITIETTK.fr3"));
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("journal.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    SetReportPrintTarget(&printer);
    form->QorTransCard1->DoPrint();
    SetReportPrintTarget(nullptr);
    for (const auto &m : sink.shown())
        ADD_FAILURE() << m.text.toStdString();
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(60000));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    for (const char *want : {"Tài khoản: 331 - Phải trả cho người bán", "MH01", "MH03", "Số dư cuối kỳ"})
        EXPECT_TRUE(printed.contains(QString::fromUtf8(want))) << want << "\n" << printed.toStdString();
}

} // namespace accountreports
} // namespace qortest
