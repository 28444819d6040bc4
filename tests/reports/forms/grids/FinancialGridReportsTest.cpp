// The cash book grid over a company database made from the template, its vouchers stored against
// posting order: the balance brought forward, one row per voucher and reciprocal account, a
// transfer between two cash accounts, and the closing edit, as a person works them out.
#include "reports/engine/ReportDatabase.h"

#include "support/AccountReportForm.h"

#include "controls/QorEdit.h"
#include "controls/QorEditBtn.h"
#include "controls/QorFilterBar.h"
#include "controls/QorSmallChoiceDate.h"
#include "framework/QorTransCard.h"
#include "platform/ui/MessageSink.h"
#include "platform/ui/ModalRunner.h"
#include "platform/xlsx/XlsxReader.h"
#include "reports/engine/QorReportDispatcher.h"
#include "reports/engine/QorReportMod.h"
#include "reports/engine/core/Report.h"
#include "reports/engine/core/ReportPreview.h"
#include "controls/QorCheckListEdit.h"
#include "reports/forms/QorFilterBuilder.h"
#include "reports/engine/finance/QorAccountJournalReport.h"
#include "reports/engine/finance/QorCashBookReport.h"
#include "reports/forms/QorReportOptions.h"
#include "reports/forms/grids/QorFinancialDetailsReports.h"
#include "reports/forms/grids/QorStockReports.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QListWidget>
#include <QScrollBar>
#include <QTableView>
#include <QDir>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QLabel>
#include <QTemporaryDir>

namespace qortest {
namespace {

// Accounts of the template: 3 receivable (131), 4 payable (331), 5 cash (1111, category 11), 6
// goods (1561), 14 other payables (3368, category 16), 22 bank (1121, category 12).
constexpr int kReceivable = 3, kPayable = 4, kCash = 5, kGoods = 6, kOtherPayable = 14, kBank = 22;

class FinancialGridReports : public ReportDatabase
{
public:
    static void SetUpTestSuite()
    {
        ReportDatabase::SetUpTestSuite();
        RegisterReportForms();
        RegisterStockReportForms();
        RegisterFinancialReportForms();
        RegisterFinanceReportRunners();
        // Before March: 5,000,000 received, 1,200,000 paid: 3,800,000 brought forward.
        voucher(90, "2025-02-10", "T01", {{kCash, kReceivable, "5000000"}});
        voucher(80, "2025-02-20", "C01", {{kPayable, kCash, "1200000"}});
        // March, IDs against posting order.
        voucher(60, "2025-03-10", "CK01", {{kBank, kCash, "1000000"}});
        voucher(70, "2025-03-08", "PC02", {{kPayable, kCash, "300000"}, {kPayable, kCash, "150000"}});
        voucher(40, "2025-03-05", "PC01", {{kPayable, kCash, "700000"}});
        voucher(50, "2025-03-02", "PT01", {{kCash, kReceivable, "2000000"}});
        // April: two vouchers that share a code, on one day, against one account.
        voucher(30, "2025-04-02", "PC09", {{kPayable, kCash, "100000"}});
        voucher(20, "2025-04-02", "PC09", {{kPayable, kCash, "200000"}});
        // Supplier 9601, on the other payables (3368, of a supplier category), settled against
        // receivables so that no cash moves: bought 10,000,000 and paid 4,000,000 before March
        // (6,000,000 owed); bought 3,000,000 and paid 5,000,000 in March.
        Exec(QStringLiteral("INSERT INTO tblsupplier (ID, CODE, NAME) VALUES (9601, 'NCC01', 'Công ty Tâm Đạt')"));
        voucher(110, "2025-02-12", "MH00", {{kGoods, kOtherPayable, "10000000"}}, 9601);
        voucher(100, "2025-02-25", "TT00", {{kOtherPayable, kReceivable, "4000000"}}, 9601);
        voucher(130, "2025-03-06", "TT01", {{kOtherPayable, kReceivable, "5000000"}}, 9601);
        voucher(120, "2025-03-03", "MH01", {{kGoods, kOtherPayable, "3000000"}}, 9601);
    }

protected:
    struct Line
    {
        int debit, credit;
        const char *amount;
    };
    static void voucher(int AID, const char *ADay, const char *ACode, std::initializer_list<Line> ALines,
                        int ASupplier = 0)
    {
        Exec(QStringLiteral("INSERT INTO tblinvoiceheader (ID, COMPANY_ID, PERIOD_ID, POSTEDDATE, BILLDATE, STATUS_ID, "
                            "SCREENTYPE_ID, TRANSTYPE_ID, CODE, NAME) VALUES (%1, 1, 1, '%2', '%2', 3, 3, NULL, '%3', "
                            "'Chứng từ %3')")
                 .arg(AID)
                 .arg(QString::fromLatin1(ADay), QString::fromLatin1(ACode)));
        for (const Line &l : ALines)
            Exec(QStringLiteral("INSERT INTO tbljournaldetails (INVOICEHEADER_ID, DEBITACCOUNT_ID, CREDITACCOUNT_ID, AMOUNT, "
                                "OBJECT_ID, OBJECTTYPE_ID) VALUES (%1, %2, %3, %4, %5, %6)")
                     .arg(AID)
                     .arg(l.debit)
                     .arg(l.credit)
                     .arg(QString::fromLatin1(l.amount))
                     .arg(ASupplier ? QString::number(ASupplier) : QStringLiteral("NULL"))
                     .arg(ASupplier ? QStringLiteral("2") : QStringLiteral("NULL")));
    }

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

    template <class F = TQorCashBookDetalsReportForm>
    std::unique_ptr<F> open(const QDate &AFrom, const QDate &ATo, int AAccount = 0)
    {
        const int command = std::is_same_v<F, TQorLedgerReportForm>               ? 81
                            : std::is_same_v<F, TQorDetailsLiabilitiesReportForm> ? 184
                                                                                  : 84;
        return OpenAccountReport<F>(Cnn(), command, AAccount, AFrom, ATo);
    }

    static QStringList rows(TfrmQorReportCustomForm &AForm)
    {
        QStringList out;
        for (int r = AForm.grd->FixedRows(); r < AForm.grd->FixedRows() + AForm.grd->DataRowCount(); ++r) {
            QStringList cells;
            for (int c : {4, 7, 8, 9, 10}) {
                const QVariant v = AForm.grd->CellValue(c, r);
                cells << (c >= 8 ? TQorDecimal::FromVariant(v).ToString() : v.toString());
            }
            out << cells.join(u' ');
        }
        return out;
    }

    // The command's report variant printed from the template file whose name holds AFile.
    static int variant(int ACommand, const char *AFile)
    {
        return Scalar(QStringLiteral("SELECT ID FROM tblreport WHERE FILE LIKE '%%1%' AND COMMAND_ID = %2 LIMIT 1")
                          .arg(QString::fromLatin1(AFile))
                          .arg(ACommand))
            .toInt();
    }

    ui::RecordingMessageSink sink;
    std::unique_ptr<ui::ScopedMessageSink> sinkInUse;
};

TEST_F(FinancialGridReports, CashBookRunsFromTheBalanceBroughtForward)
{
    const struct
    {
        const char *what;
        QDate from, to;
        int account;
        QString opening;
        QStringList rows;
        QString closing;
    } cases[] = {
        {"March, no account chosen: the transfer is received and paid", QDate(2025, 3, 1), QDate(2025, 3, 31), 0,
         "3.800.000,00",
         {"PT01 131 2000000 0 5800000", "PC01 331 0 700000 5100000", "PC02 331 0 450000 4650000",
          "CK01 1111 1000000 1000000 4650000"},
         "4.650.000,00"},
        {"March, cash account 1111: the transfer is paid", QDate(2025, 3, 1), QDate(2025, 3, 31), kCash, "3.800.000,00",
         {"PT01 131 2000000 0 5800000", "PC01 331 0 700000 5100000", "PC02 331 0 450000 4650000",
          "CK01 1121 0 1000000 3650000"},
         "3.650.000,00"},
        {"April: two vouchers under one code stay two rows", QDate(2025, 4, 1), QDate(2025, 4, 30), kCash,
         "3.650.000,00", {"PC09 331 0 200000 3450000", "PC09 331 0 100000 3350000"}, "3.350.000,00"},
        {"January: nothing before, nothing in it", QDate(2025, 1, 1), QDate(2025, 1, 31), 0, "0,00", {}, "0,00"},
    };
    for (const auto &c : cases) {
        auto form = open(c.from, c.to, c.account);
        EXPECT_EQ(form->edtTDNO->text(), c.opening) << c.what;
        EXPECT_EQ(rows(*form), c.rows) << c.what;
        EXPECT_EQ(form->edtTCNO->text(), c.closing) << c.what;
    }
    EXPECT_TRUE(sink.shown().isEmpty());
}

// A period that starts on the day of a voucher (PT01, 2 March): the voucher is a row of the period
// and no part of the balance brought forward, in the cash book, the ledger and the account journal
// alike: 3,800,000 brought forward, 5,800,000 after PT01, 3,650,000 at the end.
TEST_F(FinancialGridReports, AVoucherOnTheFirstDayIsARowNotPartOfTheOpening)
{
    auto book = open(QDate(2025, 3, 2), QDate(2025, 3, 31), kCash);
    EXPECT_EQ(book->edtTDNO->text(), "3.800.000,00");
    ASSERT_FALSE(rows(*book).isEmpty());
    EXPECT_EQ(rows(*book).first(), "PT01 131 2000000 0 5800000");
    EXPECT_EQ(book->edtTCNO->text(), "3.650.000,00");

    auto ledger = open<TQorLedgerReportForm>(QDate(2025, 3, 2), QDate(2025, 3, 31), kCash);
    EXPECT_EQ(ledger->edtTDNO->text(), "3.800.000,00");
    EXPECT_EQ(ledger->edtTCNO->text(), "3.650.000,00");

    TQorReportVars journal;
    journal.CardDetails2.ID = kCash;
    journal.Date1 = Day(QStringLiteral("2025-03-02"));
    journal.Date2 = QDateTime(QDate(2025, 3, 31), QTime(23, 59, 59));
    EXPECT_EQ(TQorDecimal::FromVariant(Scalar(GetAccountJournalSQL(journal, true, QString()))).ToString(), "3800000");
    EXPECT_TRUE(sink.shown().isEmpty());
}

// Lines in dollars as the contract's capital payment or an older restored database writes them:
// the line names its currency, AMOUNT2 holds the dollars and AMOUNT the book đồng. A receipt of 9
// dollars at 25,000 (a journal line, 225,000) and goods bought for 10 dollars in cash at 25,000
// (a stock line, 250,000): the cash book and the ledger count the đồng, never the dollars.
TEST_F(FinancialGridReports, ForeignCurrencyLinesCountTheirBookAmount)
{
    Exec(QStringLiteral("INSERT IGNORE INTO tblcurrency (ID, NAME, CODE, RATE, `DEC`, INACTIVE) VALUES (2, 'đô la', 'USD', 25000, 2, 0)"));
    voucher(140, "2025-05-05", "PT05", {{kCash, kReceivable, "225000"}});
    voucher(141, "2025-05-06", "PC06", {});
    Exec(QStringLiteral("UPDATE tblinvoiceheader SET CURRENCY_ID = 2, RATE = 25000 WHERE ID IN (140, 141);"
                        "UPDATE tbljournaldetails SET CURRENCY_ID = 2, ITEMSAMOUNT = 9, AMOUNT2 = 9 WHERE INVOICEHEADER_ID = 140;"
                        "INSERT INTO tblstockreceive (INVOICEHEADER_ID, DEBITACCOUNT_ID, CREDITACCOUNT_ID, CURRENCY_ID, QTY, "
                        "ITEMSAMOUNT, AMOUNT, AMOUNT2) VALUES (141, %1, %2, 2, 1, 250000, 250000, 10)")
             .arg(kGoods)
             .arg(kCash));
    // April closes at 3,350,000; 3,350,000 + 225,000 = 3,575,000; 3,575,000 - 250,000 = 3,325,000.
    const QStringList movements{"PT05 131 225000 0 3575000", "PC06 1561 0 250000 3325000"};
    auto book = open(QDate(2025, 5, 1), QDate(2025, 5, 31), kCash);
    EXPECT_EQ(book->edtTDNO->text(), "3.350.000,00");
    EXPECT_EQ(rows(*book), movements);
    EXPECT_EQ(book->edtTCNO->text(), "3.325.000,00");
    auto ledger = open<TQorLedgerReportForm>(QDate(2025, 5, 1), QDate(2025, 5, 31), kCash);
    EXPECT_EQ(rows(*ledger), movements);
    EXPECT_EQ(ledger->edtTCNO->text(), "3.325.000,00");
    // A month later both stand in the balance brought forward.
    EXPECT_EQ(open(QDate(2025, 6, 1), QDate(2025, 6, 30), kCash)->edtTDNO->text(), "3.325.000,00");
    EXPECT_EQ(open<TQorLedgerReportForm>(QDate(2025, 6, 1), QDate(2025, 6, 30), kCash)->edtTDNO->text(), "3.325.000,00");
    Exec(QStringLiteral("DELETE FROM tbljournaldetails WHERE INVOICEHEADER_ID = 140; DELETE FROM tblstockreceive WHERE "
                        "INVOICEHEADER_ID = 141; DELETE FROM tblinvoiceheader WHERE ID IN (140, 141)"));
}

// The ledger of the cash account (a debit account) and of the payables (a credit account) over
// the same vouchers: the balance brought forward on its side, the running balance on the
// account's own side, the closing balance split by its sign.
TEST_F(FinancialGridReports, LedgerRunsOnTheAccountsOwnSide)
{
    const struct
    {
        const char *what;
        int account;
        QString openingDebit, openingCredit;
        QStringList rows;
        QString closingDebit, closingCredit;
    } cases[] = {
        {"cash 1111", kCash, "3.800.000,00", "0,00",
         {"PT01 131 2000000 0 5800000", "PC01 331 0 700000 5100000", "PC02 331 0 450000 4650000",
          "CK01 1121 0 1000000 3650000"},
         "3.650.000,00", "0,00"},
        {"payables 331", kPayable, "1.200.000,00", "0,00",
         {"PC01 1111 700000 0 -1900000", "PC02 1111 450000 0 -2350000"}, "2.350.000,00", "0,00"},
    };
    for (const auto &c : cases) {
        auto form = open<TQorLedgerReportForm>(QDate(2025, 3, 1), QDate(2025, 3, 31), c.account);
        EXPECT_EQ(form->windowTitle(), QStringLiteral("SỔ CÁI"));
        EXPECT_EQ(form->edtTDNO->text(), c.openingDebit) << c.what;
        EXPECT_EQ(form->edtTDCO->text(), c.openingCredit) << c.what;
        EXPECT_EQ(rows(*form), c.rows) << c.what;
        EXPECT_EQ(form->edtTCNO->text(), c.closingDebit) << c.what;
        EXPECT_EQ(form->edtTCCO->text(), c.closingCredit) << c.what;
    }
    // No account chosen stands for every account: March's six vouchers, each once (PC02's two
    // lines share their reciprocal account), and no error.
    auto none = open<TQorLedgerReportForm>(QDate(2025, 3, 1), QDate(2025, 3, 31));
    EXPECT_EQ(none->grd->DataRowCount(), 6);
    EXPECT_TRUE(sink.shown().isEmpty());
}

// The payables of one supplier: owed 6,000,000 brought forward, a purchase raises what is owed
// (PS TĂNG) and a payment lowers it (PS GIẢM), the balance shown owed as a positive figure.
TEST_F(FinancialGridReports, SupplierLiabilitiesRunOnTheCreditSide)
{
    auto form = std::make_unique<TQorDetailsLiabilitiesReportForm>();
    TQorCardDetails d;
    d.CommandInfo.COMMAND_ID = 184;
    d.UserDetails = UserDetails;
    d.RightDetails.VIEW = true;
    form->construct(nullptr, d, &Cnn());
    EXPECT_EQ(form->ebtObject->SQLLookup()->CardType(), ctSupplier);
    EXPECT_EQ(form->ebtObject->LabelCaption(), QStringLiteral("Người bán:"));
    TQorCardDetails supplier = form->ebtObject->CardDetails();
    supplier.CardType = ctSupplier;
    supplier.ID = 9601;
    supplier.ListIDs = QStringLiteral("9601");
    form->ebtObject->SetCardDetails(supplier);
    form->FilterBar->ChoiceDate()->SetChoiceDateType(cdtDate);
    form->FilterBar->ChoiceDate()->SetBeginDate(QDate(2025, 3, 1));
    form->FilterBar->ChoiceDate()->SetEndDate(QDate(2025, 3, 31));
    form->TransCard->DoRefresh();
    EXPECT_EQ(form->OpeningDebit, TQorDecimal());
    EXPECT_EQ(form->OpeningCredit, TQorDecimal(6000000));
    EXPECT_EQ(form->edtTDNO->text(), QStringLiteral("6.000.000,00"));
    EXPECT_EQ(rows(*form), (QStringList{"MH01 1561 3000000 0 9000000", "TT01 131 0 5000000 4000000"}));
    EXPECT_EQ(form->edtTCNO->text(), QStringLiteral("4.000.000,00"));
    for (const auto &m : sink.shown())
        ADD_FAILURE() << m.text.left(600).toStdString();
}

// The liabilities of one supplier show, in the status strip, what the firm owes him in other
// currencies as the reader of his open items gives it, asked on the payables' side; the
// liabilities of two suppliers show none and ask nothing.
TEST_F(FinancialGridReports, OneSuppliersLiabilitiesShowHisCurrencyDebts)
{
    QStringList asked;
    SetCurrencyDebtReader([&asked](TQorConnection &, const TCurrencyDebtPartner &APartner) {
        asked << QStringLiteral("%1 %2 %3").arg(int(APartner.Receivable)).arg(APartner.ObjectType).arg(APartner.Object);
        return QList<TCurrencyDebt>{
            {QStringLiteral("USD"), 2, TQorDecimal::Parse(QStringLiteral("-24")), TQorDecimal::Parse(QStringLiteral("-600000"))}};
    });
    auto form = OpenAccountReport<TQorDetailsLiabilitiesReportForm>(Cnn(), 184, 0, QDate(2025, 3, 1), QDate(2025, 3, 31));
    const QLabel *line = form->findChild<QLabel *>(QStringLiteral("lblCurrencyDebt"));
    ASSERT_NE(line, nullptr);
    const struct
    {
        const char *suppliers;
        const char *shown;
        QStringList asked;
    } cases[] = {
        {"9601", "Ngoại tệ: -24,00 USD = -600.000,00 (trả trước)", {QStringLiteral("0 2 9601")}},
        {"9601,9602", "", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.suppliers);
        asked.clear();
        TQorCardDetails suppliers = form->ebtObject->CardDetails();
        suppliers.CardType = ctSupplier;
        suppliers.ListIDs = QString::fromLatin1(c.suppliers);
        form->ebtObject->SetCardDetails(suppliers);
        form->TransCard->DoRefresh();
        EXPECT_EQ(line->text(), QString::fromUtf8(c.shown));
        EXPECT_EQ(asked, c.asked);
    }
    SetCurrencyDebtReader({});
}

// A supplier kept in dollars, its vouchers stored in đồng at 25,000: 40 USD bought in July
// (1,000,000) are owed brought forward into August. In August 100 USD bought (2,500,000: owed
// 3,500,000), 1,500,000 paid (2,000,000), goods of 600,000 sent back (1,400,000) and 2,000,000
// paid (1,400,000 − 2,000,000 = −600,000, an advance the supplier now owes back). The advance
// stays in sight as a negative balance, and the closing edit is 1,000,000 + 2,500,000 −
// (1,500,000 + 600,000 + 2,000,000) = −600,000.
TEST_F(FinancialGridReports, PayablesShowIncreasesDecreasesAndAnAdvanceAsANegativeBalance)
{
    Exec(QStringLiteral("INSERT INTO tblsupplier (ID, CODE, NAME) VALUES (9602, 'NCC02', 'Hãng Pacific Wines');"
                        "INSERT IGNORE INTO tblcurrency (ID, NAME, CODE, RATE, `DEC`, INACTIVE) VALUES (2, 'đô la', 'USD', 25000, 2, 0)"));
    voucher(9701, "2025-07-20", "MH09", {{kGoods, kPayable, "1000000"}}, 9602);
    voucher(9702, "2025-08-02", "MH10", {{kGoods, kPayable, "2500000"}}, 9602);
    voucher(9703, "2025-08-05", "TT10", {{kPayable, kBank, "1500000"}}, 9602);
    voucher(9704, "2025-08-08", "TL10", {{kPayable, kGoods, "600000"}}, 9602);
    voucher(9705, "2025-08-10", "TT11", {{kPayable, kBank, "2000000"}}, 9602);
    Exec(QStringLiteral("UPDATE tblinvoiceheader SET CURRENCY_ID = 2, RATE = 25000 WHERE ID BETWEEN 9701 AND 9705"));
    auto form = OpenAccountReport<TQorDetailsLiabilitiesReportForm>(Cnn(), 184, 0, QDate(2025, 8, 1), QDate(2025, 8, 31));
    TQorCardDetails supplier = form->ebtObject->CardDetails();
    supplier.CardType = ctSupplier;
    supplier.ID = 9602;
    supplier.ListIDs = QStringLiteral("9602");
    form->ebtObject->SetCardDetails(supplier);
    form->TransCard->DoRefresh();
    EXPECT_EQ(form->edtTDNO->text(), QStringLiteral("1.000.000,00"));
    EXPECT_EQ(rows(*form), (QStringList{"MH10 1561 2500000 0 3500000", "TT10 1121 0 1500000 2000000",
                                        "TL10 1561 0 600000 1400000", "TT11 1121 0 2000000 -600000"}));
    EXPECT_EQ(form->edtTCNO->text(), QStringLiteral("-600.000,00"));
    Exec(QStringLiteral("DELETE FROM tbljournaldetails WHERE INVOICEHEADER_ID BETWEEN 9701 AND 9705;"
                        "DELETE FROM tblinvoiceheader WHERE ID BETWEEN 9701 AND 9705; DELETE FROM tblsupplier WHERE ID = 9602"));
}

// The printed reports of March as the PDF's text: the cash book with every row and its closing
// balance, the ledger of the cash account, the supplier's liabilities with the object named and
// the balance owed.
TEST_F(FinancialGridReports, CashBookAndLiabilitiesPrintToPdf)
{
    QTemporaryDir folder;
    const struct
    {
        int command;
        const char *file, *name;
        std::vector<const char *> wanted;
    } reports[] = {
        {84, "SOQUY", "cash-book-pdf",
         {"SỔ QUỸ", "PT01", "PC01", "PC02", "CK01", "3.800.000", "5.800.000", "5.100.000", "4.650.000"}},
        {81, "SOCAI", "ledger-pdf",
         {"SỔ CÁI", "Tài khoản: 1111 - Tiền Việt Nam", "PT01", "CK01", "3.800.000", "5.800.000", "3.650.000"}},
        {184, "KT-CT-CN", "liabilities-pdf",
         {"SỔ CHI TIẾT CÔNG NỢ PHẢI TRẢ", "\u0110ối tượng: Công ty Tâm Đạt", "MH01", "TT01", "6.000.000", "9.000.000",
          "4.000.000"}},
    };
    for (const auto &r : reports) {
        const QString pdf = folder.filePath(QString::fromLatin1(r.name) + QStringLiteral(".pdf"));
        TQorReportVars vars;
        vars.ReportID = r.command;
        vars.ID = variant(r.command, r.file);
        ASSERT_GT(vars.ID, 0) << r.command;
        vars.Date1 = Day(QStringLiteral("2025-03-01"));
        vars.Date2 = QDateTime(QDate(2025, 3, 31), QTime(23, 59, 59));
        vars.ActionPrint = {apPrint};
        if (r.command == 81) {
            vars.Account.ID = kCash;
            vars.Account.ListIDs = QString::number(kCash);
            vars.Account.CODE = QStringLiteral("1111");
            vars.Account.NAME = QStringLiteral("Tiền Việt Nam");
        }
        if (r.command == 184) {
            vars.Objects.CardType = ctSupplier;
            vars.Objects.ID = 9601;
            vars.Objects.ListIDs = QStringLiteral("9601");
            vars.Objects.ListNames = QStringLiteral("Công ty Tâm Đạt");
        }
        const QString printed = PrintedText(vars, pdf, QString::fromLatin1(r.name));
        for (const auto &m : sink.shown())
            ADD_FAILURE() << m.text.toStdString();
        for (const char *want : r.wanted)
            EXPECT_TRUE(printed.contains(QString::fromUtf8(want))) << want << "\n" << printed.toStdString();
    }
}

// The printed ledger ends with its closing row and the printed cash book opens with its figure,
// 0 when no line comes before it. The cash account: 3,800,000 brought forward into March, closing
// 3,800,000 + 2,000,000 - 700,000 - 450,000 - 1,000,000 = 3,650,000; February opens at 0 and
// closes at 5,000,000 - 1,200,000 = 3,800,000.
TEST_F(FinancialGridReports, PrintedBooksOpenAndCloseWithTheirFigures)
{
    QTemporaryDir folder;
    const struct
    {
        int command;
        const char *file, *name, *from, *to;
        QStringList rows;
    } books[] = {
        {81, "SOCAI", "ledger-rows", "2025-03-01", "2025-03-31",
         {"Số dư đầu kỳ 3.800.000,00 0,00", "Số dư cuối kỳ 3.650.000,00 0,00"}},
        {84, "SOQUY", "cash-book-rows", "2025-02-01", "2025-02-28", {"Tồn đầu kỳ 0,00", "Tồn cuối kỳ 3.800.000,00"}},
    };
    for (const auto &b : books) {
        TQorReportVars vars;
        vars.ReportID = b.command;
        vars.ID = variant(b.command, b.file);
        vars.Date1 = Day(QString::fromLatin1(b.from));
        vars.Date2 = QDateTime(QDate::fromString(QString::fromLatin1(b.to), Qt::ISODate), QTime(23, 59, 59));
        vars.ActionPrint = {apPrint};
        vars.Account.ID = kCash;
        vars.Account.ListIDs = QString::number(kCash);
        const QString printed = PrintedText(vars, folder.filePath(QString::fromLatin1(b.name) + QStringLiteral(".pdf")),
                                            QString::fromLatin1(b.name));
        QStringList rows;
        for (QString line : printed.split(u'\n'))
            if (line.contains(QStringLiteral(" kỳ ")) || line.trimmed().endsWith(QStringLiteral(" kỳ")))
                rows << line.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" ")).trimmed();
        EXPECT_EQ(rows, b.rows) << b.command;
    }
    for (const auto &m : sink.shown())
        ADD_FAILURE() << m.text.toStdString();
}

// The cash book printed from its window's print menu holds the grid's lines: the fixture's vouchers
// carry no store, as cash vouchers saved without one do, and the print dialog has every store
// checked. March: 3,800,000 brought forward + 2,000,000 (PT01) + 1,000,000 (CK01 received)
// - 700,000 (PC01) - 450,000 (PC02) - 1,000,000 (CK01 paid) = 4,650,000 at the close. With one
// of two stores chosen the store filter still applies: none of these lines belongs to it.
TEST_F(FinancialGridReports, CashBookPrintedFromItsWindowHoldsTheLinesWithoutAStore)
{
    Exec(QStringLiteral("INSERT INTO tblstock (ID, NAME, CODE, INACTIVE) VALUES (7, 'Kho phụ', 'KHO00007', 0)"));
    const struct
    {
        const char *what;
        bool oneStore;
        std::vector<const char *> printed, absent;
    } cases[] = {
        {"every store", false, {"PT01", "PC01", "PC02", "CK01", "3.800.000,00", "4.650.000,00"}, {}},
        {"store 6 chosen", true, {}, {"PT01", "PC01", "PC02", "CK01"}},
    };
    for (const auto &c : cases) {
        auto form = open(QDate(2025, 3, 1), QDate(2025, 3, 31));
        ASSERT_EQ(form->grd->DataRowCount(), 4) << "PT01, PC01, PC02, CK01 received and paid";
        QStringList texts, stores;
        ui::ScriptedModalRunner runner;
        if (c.oneStore)
            runner.then([&](QDialog &ADialog) {
                auto *options = qobject_cast<TfrmReportOptions *>(&ADialog);
                if (options && options->FilterForm()) {
                    TQorCheckListEdit &list = *options->FilterForm()->cklStock;
                    list.DoCheckAll(Qt::Unchecked, true, true);
                    for (int i = 0; i < list.Count(); ++i)
                        if (list.ListWidget()->item(i)->text() == QStringLiteral("Kho hàng hóa"))
                            list.SetChecked(i, true);
                    stores << list.CardDetails().ListIDs;
                    options->cmdPrint->click();
                }
                ADialog.reject();
            });
        runner.then([&](QDialog &ADialog) {
            if (auto *preview = qobject_cast<rpt::ReportPreview *>(&ADialog)) {
                for (const rpt::PreparedPage &page : module->rpt.Prepared().pages)
                    for (const rpt::PreparedItem &item : page.items)
                        texts << item.text;
                // The printed book is kept as a PDF when QOR_SHOT_DIR names a folder.
                const QString shots = qEnvironmentVariable("QOR_SHOT_DIR");
                if (!shots.isEmpty())
                    preview->ExportPdf(QDir(shots).filePath(QStringLiteral("cash-book-%1.pdf")
                                                                  .arg(c.oneStore ? QStringLiteral("one-store")
                                                                                  : QStringLiteral("every-store"))));
            }
            ADialog.done(0);
        });
        {
            ui::ScopedModalRunner inUse(runner);
            if (c.oneStore)
                form->TransCard->DoPrint();
            else
                form->mnPrintPreview->trigger();
        }
        EXPECT_EQ(runner.opened(), c.oneStore ? 2 : 1) << c.what;
        if (c.oneStore)
            EXPECT_EQ(stores, QStringList{QStringLiteral("6")}) << c.what;
        EXPECT_FALSE(texts.isEmpty()) << c.what;
        const QString all = texts.join(u'|');
        for (const char *want : c.printed)
            EXPECT_TRUE(texts.contains(QString::fromLatin1(want))) << c.what << ": " << want << "\n" << all.toStdString();
        for (const char *gone : c.absent)
            EXPECT_FALSE(texts.contains(QString::fromLatin1(gone))) << c.what << ": " << gone << "\n" << all.toStdString();
        for (const auto &m : sink.shown())
            ADD_FAILURE() << c.what << ": " << m.text.toStdString();
        sink.clear();
    }
    Exec(QStringLiteral("DELETE FROM tblstock WHERE ID = 7"));
}

// The cash book of March to a workbook from its preview: the amounts arrive as numbers.
TEST_F(FinancialGridReports, CashBookExportsNumbersToAWorkbook)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("so-quy.xlsx"));
    TQorReportVars vars;
    vars.ReportID = 84;
    vars.ID = Scalar(QStringLiteral("SELECT ID FROM tblreport WHERE FILE LIKE '%SOQUY%' LIMIT 1")).toInt();
    vars.Date1 = Day(QStringLiteral("2025-03-01"));
    vars.Date2 = QDateTime(QDate(2025, 3, 31), QTime(23, 59, 59));
    vars.ActionPrint = {apPrintPreview};
    ui::ScriptedModalRunner runner;
    runner.then([&](QDialog &ADialog) {
        module->ExportXlsx(path);
        ADialog.done(0);
    });
    ui::ScopedModalRunner inUse(runner);
    RunReport(nullptr, vars);
    ASSERT_EQ(runner.opened(), 1);
    const xlsx::XlsxWorkbook book = xlsx::XlsxWorkbook::Read(path);
    ASSERT_FALSE(book.Sheets().empty());
    const xlsx::XlsxSheet &sheet = book.Sheets().front();
    QList<double> numbers;
    for (int r = 0; r < sheet.RowCount(); ++r)
        for (int c = 0; c < sheet.ColumnCount(); ++c)
            if (sheet.Cell(r, c).typeId() == QMetaType::Double)
                numbers << sheet.Cell(r, c).toDouble();
    for (double want : {3800000.0, 2000000.0, 5800000.0, 450000.0, 4650000.0})
        EXPECT_TRUE(numbers.contains(want)) << want;
    for (const auto &m : sink.shown())
        ADD_FAILURE() << m.text.toStdString();
}

// The opening balance reaches the SQL as an exact decimal with '.', whatever the number format
// shows; a text that is no number never reaches it.
// The account reports in a maximized window of 1366 x 768 beside the main window's navigation
// pane (a quarter of the window): the balance column ends inside the grid's view, and every
// balance edit lies inside the window and over the column it totals.
TEST_F(FinancialGridReports, TheBalanceColumnAndEditsStayInSightAt1366)
{
    const struct
    {
        const char *what;
        std::function<std::unique_ptr<TfrmQorReportDetailsCustomForm>()> open;
        int balanceCol, editCol;
    } cases[] = {
        {"cash book: the balance edits over the balance",
         [this] { return std::unique_ptr<TfrmQorReportDetailsCustomForm>(open(QDate(2025, 3, 1), QDate(2025, 3, 31), kCash)); },
         10, 10},
        {"ledger: the balance edits over debit and credit",
         [this] {
             return std::unique_ptr<TfrmQorReportDetailsCustomForm>(
                 open<TQorLedgerReportForm>(QDate(2025, 3, 1), QDate(2025, 3, 31), kCash));
         },
         10, 8},
    };
    for (const auto &c : cases) {
        QWidget window;
        window.resize(1366, 768);
        auto *row = new QHBoxLayout(&window);
        row->setContentsMargins(0, 0, 0, 0);
        auto *navigation = new QWidget(&window);
        navigation->setFixedWidth(1366 / 4);
        row->addWidget(navigation);
        std::unique_ptr<TfrmQorReportDetailsCustomForm> form = c.open();
        form->setParent(&window, Qt::Widget);
        row->addWidget(form.get(), 1);
        window.show();
        QApplication::processEvents();
        form->TransCard->DoRefresh();
        QApplication::processEvents();

        QTableView *view = form->grd->View();
        ASSERT_GT(form->grd->DataRowCount(), 0) << c.what;
        const int right = view->columnViewportPosition(c.balanceCol) + view->columnWidth(c.balanceCol);
        EXPECT_GE(view->columnViewportPosition(c.balanceCol), 0) << c.what;
        EXPECT_LE(right, view->viewport()->width()) << c.what << ": the balance column ends at " << right;
        const QRect inWindow(form->mapTo(&window, QPoint(0, 0)), form->size());
        const int columnX = view->viewport()->mapTo(&window, QPoint(view->columnViewportPosition(c.editCol), 0)).x();
        for (TQorEdit *edit : {form->edtTDNO, form->edtTCNO}) {
            ASSERT_TRUE(edit->isVisible()) << c.what;
            const QRect box(edit->mapTo(&window, QPoint(0, 0)), edit->size());
            EXPECT_TRUE(inWindow.contains(box)) << c.what << ": a balance edit at " << box.x() << ".." << box.right();
            EXPECT_TRUE(edit->parentWidget()->rect().contains(edit->geometry())) << c.what << ": cut by its strip, " << edit->geometry().y() << "+" << edit->height() << " high in "
            << edit->parentWidget()->height();
            EXPECT_NEAR(box.x(), columnX, 2) << c.what << ": over its column";
        }
    }
}

TEST_F(FinancialGridReports, OpeningBalanceReachesTheSqlExactly)
{
    TQorReportVars v;
    v.Date1 = Day(QStringLiteral("2025-03-01"));
    v.Date2 = Day(QStringLiteral("2025-03-31"));
    EXPECT_TRUE(GetCashBookSQL(v, false, QStringLiteral("1234567.125")).contains(QStringLiteral("CAST(1234567.125 AS")));
    EXPECT_THROW(GetCashBookSQL(v, false, QStringLiteral("1.234.567,125")), std::exception);
}

} // namespace
} // namespace qortest
