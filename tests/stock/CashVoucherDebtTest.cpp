// Money in dollars paid to a supplier or taken from a customer on the cash vouchers, on the
// partner's debt account: it relieves the partner's open items in dollars (invoices, debts of an
// opening voucher, advances) oldest first, each at its own book rate, as the payment against
// invoices does, and the rate's difference goes to 515 or 635; only what is beyond every item is
// an advance, or given back beyond every advance a new debt, at the day's rate. The payment form
// then proposes the dollars still owed. A line whose partner is of another kind than its debt
// account is refused in words, and nothing is written.
#include "StockFixture.h"

#include "controls/QorEdit.h"
#include "stock/QorCashVoucher.h"
#include "stock/QorMoneyVoucherParts.h"
#include "stock/QorSalePayment.h"

using namespace stocktest;

namespace {

enum : int { kCash = 1, kReceivable = 3, kPayable = 4, kDollar = 702, kInvoice = 1006 };

class CashVoucherDebtTest : public StockFixture
{
public:
    static void SetUpTestSuite()
    {
        StockFixture::SetUpTestSuite();
        Exec(QStringLiteral("INSERT INTO tblcurrency (ID, CODE, NAME, NAME2, RATE, `DEC`) VALUES (702, 'USD', 'đô la', 'xu', 25000, 2)"));
    }

protected:
    void SetUp() override
    {
        StockFixture::SetUp();
        SessionInfo[lrCurrencyID] = 1;
        Exec(QStringLiteral("DELETE FROM tbljournaldetails; DELETE FROM tblstockreceive; DELETE FROM tblinvoicestatus;"
                            " DELETE FROM tblinvoiceheader"));
    }

    // The partner of a cash receipt (command 50, a customer on 131) or of a cash payment (51, a
    // supplier on 331), and the payment form of the same side.
    struct Side
    {
        int cashCommand, paymentCommand;
        bool receipt;
        int debt, objectType;
        TQorCardType kind;
    };
    static Side sideOf(bool AReceipt)
    {
        return AReceipt ? Side{50, 46, true, kReceivable, 1, ctCustomer} : Side{51, 41, false, kPayable, 2, ctSupplier};
    }
    // HD003: a sale of 200 dollars at 25,000 debiting 131, or a purchase of them crediting 331:
    // 5,000,000 owed.
    void invoiceOf200Dollars(const Side &ASide)
    {
        Exec(QStringLiteral("INSERT INTO tblinvoiceheader (ID, CODE, BILLDATE, PERIOD_ID, SCREENTYPE_ID, TRANSTYPE_ID, OBJECTTYPE_ID, "
                            "OBJECT_ID, CURRENCY_ID, RATE) VALUES (1006, 'HD003', '%1', %2, %3, 4, %4, 501, 702, 25000);"
                            "INSERT INTO tbljournaldetails (INVOICEHEADER_ID, DEBITACCOUNT_ID, CREDITACCOUNT_ID, OBJECTTYPE_ID, "
                            "OBJECT_ID, AMOUNT, LINE) VALUES (1006, %5, %6, %4, 501, 5000000, 1)")
                 .arg(periodStart.addDays(1).toString(Qt::ISODate))
                 .arg(CurrentPeriodID)
                 .arg(ASide.receipt ? 5 : 1)
                 .arg(ASide.objectType)
                 .arg(ASide.receipt ? kReceivable : kStockAccount)
                 .arg(ASide.receipt ? 9 : kPayable));
    }
    // A voucher AID of the side in dollars at ARate, ADays after the period's first day (before
    // it: the new year's opening voucher, screen 19), that raises the partner's debt by ADollars:
    // a sale or purchase invoice (screen 5 or 1), or an opening voucher's single-sided line.
    void dollarDebt(const Side &ASide, int AID, const char *ACode, int ADays, int AScreen, int ADollars, int ARate)
    {
        const bool opening = AScreen == 19;
        const QString other = opening ? QStringLiteral("NULL") : QString::number(ASide.receipt ? 9 : kStockAccount);
        Exec(QStringLiteral("INSERT INTO tblinvoiceheader (ID, CODE, BILLDATE, PERIOD_ID, SCREENTYPE_ID, TRANSTYPE_ID, OBJECTTYPE_ID, "
                            "OBJECT_ID, CURRENCY_ID, RATE) VALUES (%1, '%2', '%3', %4, %5, %6, %7, 501, 702, %8);"
                            "INSERT INTO tbljournaldetails (INVOICEHEADER_ID, DEBITACCOUNT_ID, CREDITACCOUNT_ID, OBJECTTYPE_ID, "
                            "OBJECT_ID, AMOUNT, LINE) VALUES (%1, %9, %10, %7, 501, %11, 1)")
                 .arg(AID)
                 .arg(QString::fromLatin1(ACode), periodStart.addDays(ADays).toString(Qt::ISODate))
                 .arg(CurrentPeriodID)
                 .arg(AScreen)
                 .arg(opening ? (ASide.receipt ? 28 : 29) : 4)
                 .arg(ASide.objectType)
                 .arg(ARate)
                 .arg(ASide.receipt ? QString::number(kReceivable) : other, ASide.receipt ? other : QString::number(kPayable))
                 .arg(qint64(ADollars) * ARate));
    }
    // An advance of ADollars at ARate on a cash voucher AID of the day ADays naming no invoice:
    // the customer's money in (111/131), or the supplier's out (331/111).
    void dollarAdvance(const Side &ASide, int AID, int ADays, int ADollars, int ARate)
    {
        Exec(QStringLiteral("INSERT INTO tblinvoiceheader (ID, CODE, BILLDATE, PERIOD_ID, SCREENTYPE_ID, TRANSTYPE_ID, OBJECTTYPE_ID, "
                            "OBJECT_ID, CURRENCY_ID, RATE) VALUES (%1, 'UT%1', '%2', %3, %4, %5, %6, 501, 702, %7);"
                            "INSERT INTO tbljournaldetails (INVOICEHEADER_ID, DEBITACCOUNT_ID, CREDITACCOUNT_ID, OBJECTTYPE_ID, "
                            "OBJECT_ID, AMOUNT, ITEMSAMOUNT, LINE) VALUES (%1, %8, %9, %6, 501, %10, %10, 1)")
                 .arg(AID)
                 .arg(periodStart.addDays(ADays).toString(Qt::ISODate))
                 .arg(CurrentPeriodID)
                 .arg(ASide.receipt ? 3 : 4)
                 .arg(ASide.receipt ? 7 : 8)
                 .arg(ASide.objectType)
                 .arg(ARate)
                 .arg(ASide.receipt ? kCash : kPayable)
                 .arg(ASide.receipt ? kReceivable : kCash)
                 .arg(qint64(ADollars) * ARate));
    }
    // What the voucher AVoucher moved on the account ACode: debits less credits.
    static qint64 moved(qint64 AVoucher, const char *ACode)
    {
        return Scalar(QStringLiteral("SELECT ROUND(IFNULL(SUM(IF(dr.CODE = '%1', jd.AMOUNT, 0) - IF(cr.CODE = '%1', jd.AMOUNT, 0)), 0)) "
                                     "FROM tbljournaldetails jd LEFT JOIN tblaccount dr ON dr.ID = jd.DEBITACCOUNT_ID LEFT JOIN "
                                     "tblaccount cr ON cr.ID = jd.CREDITACCOUNT_ID WHERE jd.INVOICEHEADER_ID %2")
                          .arg(QString::fromLatin1(ACode),
                               AVoucher > 0 ? QStringLiteral("= %1").arg(AVoucher) : QStringLiteral("IS NOT NULL")))
            .toLongLong();
    }
    // HD002, older than HD003: 100 dollars bought at 24,000 (2,400,000 on 331), paid at 24,000 by
    // a payment naming it but for one đồng. It owes no dollars, so money paid goes to HD003.
    void olderInvoicePaid()
    {
        Exec(QStringLiteral("INSERT INTO tblinvoiceheader (ID, CODE, BILLDATE, PERIOD_ID, SCREENTYPE_ID, TRANSTYPE_ID, OBJECTTYPE_ID, "
                            "OBJECT_ID, CURRENCY_ID, RATE) VALUES (1005, 'HD002', '%1', %2, 1, 4, 2, 501, 702, 24000),"
                            " (1007, 'PC0001', '%1', %2, 23, 36, 2, 501, 702, 24000);"
                            "INSERT INTO tbljournaldetails (INVOICEHEADER_ID, INVOICEHEADER2_ID, DEBITACCOUNT_ID, CREDITACCOUNT_ID, "
                            "OBJECTTYPE_ID, OBJECT_ID, AMOUNT, ITEMSAMOUNT, LINE) VALUES (1005, NULL, %3, %4, 2, 501, 2400000, "
                            "2400000, 1), (1007, 1005, %4, %5, 2, 501, 2399999, 2399999, 1)")
                 .arg(periodStart.toString(Qt::ISODate))
                 .arg(CurrentPeriodID)
                 .arg(kStockAccount)
                 .arg(kPayable)
                 .arg(kCash));
    }
    // A new cash voucher of the side in dollars at ARate, the partner in the header as the user
    // picks him, one line on AAccount of ADollars.
    std::unique_ptr<TfrmReceiveDetails> cashVoucher(const Side &ASide, const char *ARate, int AAccount, const char *ADollars,
                                                    TQorCardType AHeaderKind = ctUnknown)
    {
        auto cash = open<TfrmReceiveDetails>(ASide.cashCommand);
        cash->dedBILLDATE->SetValue(periodStart.addDays(4));
        cash->ebtDEBITACCOUNT_ID->SQLLookup()->SetID(kCash);
        cash->ebtStockIssue->SQLLookup()->SetID(kStore);
        const TQorCardType kind = AHeaderKind == ctUnknown ? ASide.kind : AHeaderKind;
        TQorSQLLookup &partner = *cash->ebtOBJECT_ID->SQLLookup();
        partner.SetCardType(kind);
        partner.SetSQL(VoucherObjectSql(kind));
        partner.SetID(501);
        cash->ebtCURRENCY_ID->SQLLookup()->SetID(kDollar);
        cash->edtRATE->setText(QString::fromLatin1(ARate));
        cash->edtRATEExit();
        picked(*cash, cvAccount, 1, AAccount);
        typed(*cash, cvAmount, 1, QString::fromLatin1(ADollars));
        return cash;
    }
    template <class TForm>
    static void record(TForm &AForm)
    {
        AForm.InvoiceRecord()->RecordButton()->click();
    }
    // A cell of the form's line grid typed as the user types it, or a card picked into it.
    template <class TForm>
    static void typed(TForm &AForm, int ACol, int ARow, const QString &AText)
    {
        AForm.grdTK->HideInplaceEdit();
        AForm.grdTK->SetCells(ACol, ARow, AText);
        AForm.grdTK->EditCellDone(ACol, ARow);
    }
    template <class TForm>
    static void picked(TForm &AForm, int ACol, int ARow, qint64 AID)
    {
        AForm.grdTK->HideInplaceEdit();
        AForm.grdTK->SetCellCardDetailsID(ACol, ARow, AForm.edlACCOUNT, AID);
        AForm.grdTK->EditCellDone(ACol, ARow);
    }
    // The side's two dollar invoices of most cases: S1 1,000 USD at 25,000, S2 1,000 USD at 25,200.
    void twoDollarInvoices(const Side &ASide)
    {
        dollarDebt(ASide, 1101, "S1", 1, ASide.receipt ? 5 : 1, 1000, 25000);
        dollarDebt(ASide, 1102, "S2", 2, ASide.receipt ? 5 : 1, 1000, 25200);
    }
    // What the partner's debt account holds: debits less credits.
    static qint64 debtLeft(const Side &ASide)
    {
        return Scalar(QStringLiteral("SELECT ROUND(SUM(IF(DEBITACCOUNT_ID = %1, AMOUNT, 0) - IF(CREDITACCOUNT_ID = %1, AMOUNT, 0))) "
                                     "FROM tbljournaldetails WHERE OBJECTTYPE_ID = %2 AND OBJECT_ID = 501")
                          .arg(ASide.debt)
                          .arg(ASide.objectType))
            .toLongLong();
    }
    // The payment form of the side in dollars at ARate, its first row on the invoice AInvoice.
    std::unique_ptr<TfrmSalePayment> paymentForm(const Side &ASide, qint64 AInvoice, const char *ARate = "25000")
    {
        auto form = open<TfrmSalePayment>(ASide.paymentCommand);
        form->dedBILLDATE->SetValue(periodStart.addDays(5));
        form->ebtAccountPayment_ID->SQLLookup()->SetID(kCash);
        form->ebtStockIssue->SQLLookup()->SetID(kStore);
        form->ebtOBJECT_ID->SQLLookup()->SetID(501);
        form->ebtCURRENCY_ID->SQLLookup()->SetID(kDollar);
        form->edtRATE->setText(QString::fromLatin1(ARate));
        form->edtRATEExit();
        picked(*form, spInvoice, 1, AInvoice);
        return form;
    }
    // The dollars the payment form of the side proposes for AInvoice.
    QString proposed(const Side &ASide, qint64 AInvoice = kInvoice)
    {
        return paymentForm(ASide, AInvoice)->Amount(spBalance, 1).ToString();
    }
};

} // namespace

// HD003 owes 200 dollars booked at 25,000 (5,000,000). Paid on a cash voucher in dollars, the
// line on the partner's debt account, the partner in the header:
// - a supplier paid 120 at 25,300 (3,036,000): 331 debited 120 x 25,000 = 3,000,000, 635 the
//   36,000 more the dollars cost, 111 credited 3,036,000; 2,000,000 and 80 dollars still owed;
// - a customer paying 120 at 25,300: 111 debited 3,036,000, 131 credited 3,000,000, 515 36,000;
// - a customer paying 120 at 24,800 (2,976,000): 131 credited 2,976,000 by the line and 24,000
//   by 635, 3,000,000 in all;
// - an older sale of 1,000,000 đồng owed beside it takes none of the dollars: 120 at 25,300 as
//   above, 131 left 1,000,000 + 5,000,000 - 3,000,000 = 3,000,000;
// - a supplier paid 250 at 25,300 (6,325,000): the 200 owed close the 5,000,000 and the 50
//   beyond are an advance at the payment's 25,300, 1,265,000: 331 debited 6,265,000, 635
//   60,000, on two lines: 5,000,000 naming HD003 and 1,265,000 naming none;
// - a customer paying 250 at 24,800 (6,200,000): the 200 owed close the 5,000,000 with 4,960,000
//   of money and 40,000 of loss on 635 against 131; the 50 beyond are an advance at 24,800,
//   1,240,000, which has no rate's difference;
//   the advance is an item of the voucher itself, so HD003 proposes 0;
// - the supplier's older HD002 (100 dollars at 24,000) paid but for one đồng: it owes no dollars,
//   so the 120 paid go to HD003, the oldest that owes, as in the first case (331 left -2,400,000
//   + 2,399,999 - 5,000,000 + 3,000,000 = -2,000,001).
// Opened and saved again, the voucher writes the same, its own lines not counted as paid before.
TEST_F(CashVoucherDebtTest, ADollarPaymentMovesTheDebtAtItsBookRate)
{
    const struct
    {
        const char *name;
        bool receipt;
        const char *rate, *dollars;
        QStringList lines; // debit/credit by code, amount, money moved
        qint64 debt;       // left on the debt account, debits less credits
        const char *owed;  // what the payment form then proposes, in dollars
        bool olderPaid = false; // an older invoice of the partner, paid in full before
        bool olderInDong = false; // an older sale of 1,000,000 đồng, owed in đồng alone
    } cases[] = {
        {"supplier paid at a higher rate", false, "25300", "120",
         {QStringLiteral("331/111 3000000 3036000"), QStringLiteral("635/111 36000 36000")}, -2000000, "80"},
        {"customer paying at a higher rate", true, "25300", "120",
         {QStringLiteral("111/131 3000000 3036000"), QStringLiteral("111/515 36000 36000")}, 2000000, "80"},
        {"customer paying, an older sale in đồng owed", true, "25300", "120",
         {QStringLiteral("111/131 3000000 3036000"), QStringLiteral("111/515 36000 36000")}, 3000000, "80", false, true},
        {"customer paying at a lower rate", true, "24800", "120",
         {QStringLiteral("111/131 2976000 2976000"), QStringLiteral("635/131 24000 24000")}, 2000000, "80"},
        {"supplier paid beyond the debt", false, "25300", "250",
         {QStringLiteral("331/111 5000000 6325000"), QStringLiteral("331/111 1265000 1265000"),
          QStringLiteral("635/111 60000 60000")},
         1265000, "0"},
        {"customer paying beyond the debt at a lower rate", true, "24800", "250",
         {QStringLiteral("111/131 4960000 6200000"), QStringLiteral("111/131 1240000 1240000"),
          QStringLiteral("635/131 40000 40000")},
         -1240000, "0"},
        {"supplier paid, an older invoice left at one đồng", false, "25300", "120",
         {QStringLiteral("331/111 3000000 3036000"), QStringLiteral("635/111 36000 36000")}, -2000001, "80", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const Side side = sideOf(c.receipt);
        invoiceOf200Dollars(side);
        if (c.olderPaid)
            olderInvoicePaid();
        if (c.olderInDong)
            Exec(QStringLiteral("INSERT INTO tblinvoiceheader (ID, CODE, BILLDATE, PERIOD_ID, SCREENTYPE_ID, TRANSTYPE_ID, OBJECTTYPE_ID, "
                                "OBJECT_ID, CURRENCY_ID, RATE) VALUES (1004, 'HD001', '%1', %2, 5, 4, 1, 501, 1, 1);"
                                "INSERT INTO tbljournaldetails (INVOICEHEADER_ID, DEBITACCOUNT_ID, CREDITACCOUNT_ID, OBJECTTYPE_ID, "
                                "OBJECT_ID, AMOUNT, LINE) VALUES (1004, %3, 9, 1, 501, 1000000, 1)")
                     .arg(periodStart.toString(Qt::ISODate))
                     .arg(CurrentPeriodID)
                     .arg(kReceivable));
        sink.clear();
        auto cash = cashVoucher(side, c.rate, side.debt, c.dollars);
        record(*cash);
        ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
        const qint64 id = lastVoucher();
        EXPECT_EQ(byCode(id), c.lines);
        EXPECT_EQ(debtLeft(side), c.debt);
        EXPECT_EQ(proposed(side), QString::fromLatin1(c.owed));
        {
            auto stored = open<TfrmReceiveDetails>(c.receipt ? 58 : 59, id);
            typed(*stored, cvName, 1, QStringLiteral("Thanh toán hóa đơn HD003"));
            record(*stored);
            ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
        }
        EXPECT_EQ(byCode(id), c.lines) << "saved again";
        EXPECT_EQ(debtLeft(side), c.debt) << "saved again";
    }
}

// A cash payment whose header lists suppliers, its line on the customers' 131; a cash receipt
// whose partner is a customer, its line on the suppliers' 331: each refused with its words,
// nothing written. The line's own partner of the account's kind passes.
TEST_F(CashVoucherDebtTest, ALinesPartnerOfAnotherKindThanItsDebtAccountIsRefused)
{
    const QString onReceivable = QStringLiteral(
        "Dòng 1: tài khoản 131 là công nợ phải thu khách hàng nhưng đối tượng của dòng là một nhà cung cấp. Hãy chọn khách "
        "hàng ở cột đối tượng của dòng, hoặc một tài khoản phải trả người bán. Chứng từ chưa được lưu.");
    const QString onPayable = QStringLiteral(
        "Dòng 1: tài khoản 331 là công nợ phải trả người bán nhưng đối tượng của dòng là một khách hàng. Hãy chọn nhà cung cấp "
        "ở cột đối tượng của dòng, hoặc một tài khoản phải thu khách hàng. Chứng từ chưa được lưu.");
    const struct
    {
        const char *name;
        bool receipt;
        int account;
        QString refusal;
    } cases[] = {{"a supplier on 131", false, kReceivable, onReceivable}, {"a customer on 331", true, kPayable, onPayable}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Side side = sideOf(c.receipt);
        const QString before = savedRows();
        sink.clear();
        auto cash = cashVoucher(side, "25000", c.account, "10");
        record(*cash);
        EXPECT_EQ(texts(), QStringList{c.refusal});
        EXPECT_EQ(savedRows(), before) << "nothing written";
    }
    // The line's own partner, a customer, on 131 of a payment whose header names a supplier.
    auto cash = cashVoucher(sideOf(false), "25000", kReceivable, "10");
    TQorCardDetails customer;
    customer.CardType = ctCustomer;
    customer.TABLENAME = QStringLiteral("tblcustomer");
    customer.ID = 501;
    cash->grdTK->HideInplaceEdit();
    cash->grdTK->SetCellCardDetails(cvObject, 1, customer);
    cash->grdTK->SetCells(cvObject, 1, QStringLiteral("KH01"));
    sink.clear();
    record(*cash);
    EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    EXPECT_EQ(byCode(lastVoucher()), QStringList{QStringLiteral("131/111 250000 250000")});
}

// A customer owes S1, 1,000 USD at 25,000 (25,000,000), and S2, 1,000 USD at 25,200
// (25,200,000); he pays 1,500 USD at 25,500 (38,250,000). By hand S1 is relieved whole at
// 25,000,000 and 500 USD of S2 at 25,200, 12,600,000: 131 credited 37,600,000, 515 38,250,000 -
// 37,600,000 = 650,000. The same on every road: one line of the cash receipt, two lines (500 +
// 1,000: 500 of S1 12,500,000 and 250,000 gain, then its other 500 and 500 of S2, 25,100,000 and
// 400,000), and the receipt form naming S1. The receipt form then proposes S2's 500 USD, and the
// last 500 at 25,400 (12,700,000) close 131 at 12,600,000, 515 100,000: 750,000 in all, 131 at 0.
// The supplier's mirror on the cash payment and the payment form: 331 debited, 635 the loss.
TEST_F(CashVoucherDebtTest, APaymentOverSeveralInvoicesRelievesEachAtItsOwnRate)
{
    enum Road { OneLine, TwoLines, PaymentForm };
    for (const bool receipt : {true, false})
        for (const Road road : {OneLine, TwoLines, PaymentForm}) {
            SCOPED_TRACE(::testing::Message() << (receipt ? "customer" : "supplier") << " road " << int(road));
            SetUp();
            const Side side = sideOf(receipt);
            twoDollarInvoices(side);
            sink.clear();
            if (road == PaymentForm) {
                auto form = paymentForm(side, 1101, "25500");
                EXPECT_EQ(form->Amount(spBalance, 1).ToString(), QStringLiteral("1000"));
                typed(*form, spPayment, 1, QStringLiteral("1500"));
                record(*form);
            } else {
                auto cash = cashVoucher(side, "25500", side.debt, road == OneLine ? "1500" : "500");
                if (road == TwoLines) {
                    picked(*cash, cvAccount, 2, side.debt);
                    typed(*cash, cvAmount, 2, QStringLiteral("1000"));
                }
                record(*cash);
            }
            ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
            const qint64 first = lastVoucher();
            const int toward = receipt ? -1 : 1; // the side a payment moves the debt account
            EXPECT_EQ(moved(first, receipt ? "131" : "331"), toward * 37600000);
            EXPECT_EQ(moved(first, receipt ? "515" : "635"), toward * 650000);
            EXPECT_EQ(moved(first, "111"), -toward * 38250000);
            if (road == OneLine)
                EXPECT_EQ(byCode(first), receipt ? (QStringList{QStringLiteral("111/131 25000000 38250000"),
                                                                QStringLiteral("111/131 12600000 12600000"),
                                                                QStringLiteral("111/515 650000 650000")})
                                                 : (QStringList{QStringLiteral("331/111 25000000 38250000"),
                                                                QStringLiteral("331/111 12600000 12600000"),
                                                                QStringLiteral("635/111 650000 650000")}));
            EXPECT_EQ(proposed(side, 1102), QStringLiteral("500"));
            EXPECT_EQ(proposed(side, 1101), QStringLiteral("0"));
            auto last = cashVoucher(side, "25400", side.debt, "500");
            record(*last);
            ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
            EXPECT_EQ(byCode(lastVoucher()), receipt ? (QStringList{QStringLiteral("111/131 12600000 12700000"),
                                                                    QStringLiteral("111/515 100000 100000")})
                                                     : (QStringList{QStringLiteral("331/111 12600000 12700000"),
                                                                    QStringLiteral("635/111 100000 100000")}));
            EXPECT_EQ(debtLeft(side), 0);
            EXPECT_EQ(moved(0, receipt ? "515" : "635"), toward * 750000);
            EXPECT_EQ(proposed(side, 1102), QStringLiteral("0"));
        }
}

// Items of both kinds in one payment: the rate's gain on one and loss on another are netted on
// the line. 100 USD at 23,000 (2,300,000) and 200 USD at 25,000 (5,000,000); 300 USD paid at
// 24,000 (7,200,000). By hand 131 credited 7,300,000 and closed, 7,300,000 - 7,200,000 = 100,000
// lost on 635, taken off the last item relieved (4,900,000 on the line). The supplier paid
// 7,200,000 for 7,300,000 of debt gains the 100,000 on 515, 331 closed.
TEST_F(CashVoucherDebtTest, AGainOnOneItemAndALossOnAnotherAreNetted)
{
    for (const bool receipt : {true, false}) {
        SCOPED_TRACE(receipt ? "customer" : "supplier");
        SetUp();
        const Side side = sideOf(receipt);
        dollarDebt(side, 1101, "S1", 1, receipt ? 5 : 1, 100, 23000);
        dollarDebt(side, 1102, "S2", 2, receipt ? 5 : 1, 200, 25000);
        sink.clear();
        auto cash = cashVoucher(side, "24000", side.debt, "300");
        record(*cash);
        ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
        EXPECT_EQ(byCode(lastVoucher()), receipt ? (QStringList{QStringLiteral("111/131 2300000 7200000"),
                                                                QStringLiteral("111/131 4900000 4900000"),
                                                                QStringLiteral("635/131 100000 100000")})
                                                 : (QStringList{QStringLiteral("331/111 2300000 7200000"),
                                                                QStringLiteral("331/111 4900000 4900000"),
                                                                QStringLiteral("331/515 100000 100000")}));
        EXPECT_EQ(debtLeft(side), 0);
    }
}

// A debt in dollars entered by hand on the new year's opening voucher (how debts cross the year)
// is an item at its own rate: 1,000 USD opened at 25,300 (25,300,000), paid at 25,500
// (25,500,000): 131 credited 25,300,000, 515 200,000, 131 at 0; the supplier's 331 debited
// 25,300,000, 635 200,000. With a new year's invoice of 1,000 USD at 25,200 beside it, 1,500 USD
// paid at 25,500 (38,250,000) relieve the opening first: 25,300,000 + 500 × 25,200 = 12,600,000,
// 37,900,000; the rate's difference 350,000; the invoice then proposes 500.
TEST_F(CashVoucherDebtTest, AnOpeningVouchersDebtIsRelievedAtItsOwnRate)
{
    const struct
    {
        const char *name;
        bool receipt;
        bool withInvoice;
        const char *dollars;
        QStringList lines;
        qint64 debt;
    } cases[] = {
        {"customer", true, false, "1000", {QStringLiteral("111/131 25300000 25500000"), QStringLiteral("111/515 200000 200000")}, 0},
        {"supplier", false, false, "1000", {QStringLiteral("331/111 25300000 25500000"), QStringLiteral("635/111 200000 200000")},
         0},
        {"customer, a new invoice beside", true, true, "1500",
         {QStringLiteral("111/131 25300000 38250000"), QStringLiteral("111/131 12600000 12600000"),
          QStringLiteral("111/515 350000 350000")},
         12600000},
        {"supplier, a new invoice beside", false, true, "1500",
         {QStringLiteral("331/111 25300000 38250000"), QStringLiteral("331/111 12600000 12600000"),
          QStringLiteral("635/111 350000 350000")},
         -12600000},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const Side side = sideOf(c.receipt);
        dollarDebt(side, 1101, "TD01", -1, 19, 1000, 25300);
        if (c.withInvoice)
            dollarDebt(side, 1102, "S2", 2, c.receipt ? 5 : 1, 1000, 25200);
        sink.clear();
        auto cash = cashVoucher(side, "25500", side.debt, c.dollars);
        record(*cash);
        ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
        EXPECT_EQ(byCode(lastVoucher()), c.lines);
        EXPECT_EQ(debtLeft(side), c.debt);
        if (c.withInvoice)
            EXPECT_EQ(proposed(side, 1102), QStringLiteral("500"));
    }
}

// An advance given back beyond itself: the customer's older invoice of 100 USD at 25,000 paid in
// full, then 200 USD paid ahead at 25,500 (5,100,000). 300 USD given back at 25,600 on the cash
// payment (7,680,000): the advance relieved at its rate, 5,100,000, and the 100 USD beyond it a
// new debt at the day's rate, 2,560,000: 131 debited 7,660,000, 635 7,680,000 - 7,660,000 =
// 20,000; the customer then owes 2,560,000 (100 USD). The supplier's mirror on the cash receipt:
// 331 credited 7,660,000, 515 20,000, the firm owes him 2,560,000.
TEST_F(CashVoucherDebtTest, AnAdvanceGivenBackBeyondItselfIsANewDebtAtTheDaysRate)
{
    for (const bool customer : {true, false}) {
        SCOPED_TRACE(customer ? "customer" : "supplier");
        SetUp();
        const Side side = sideOf(customer);
        dollarDebt(side, 1101, "S0", 1, customer ? 5 : 1, 100, 25000);
        Exec(QStringLiteral("INSERT INTO tblinvoiceheader (ID, CODE, BILLDATE, PERIOD_ID, SCREENTYPE_ID, TRANSTYPE_ID, OBJECTTYPE_ID, "
                            "OBJECT_ID, CURRENCY_ID, RATE) VALUES (1102, 'PT01', '%1', %2, %3, 36, %4, 501, 702, 25000);"
                            "INSERT INTO tbljournaldetails (INVOICEHEADER_ID, INVOICEHEADER2_ID, DEBITACCOUNT_ID, CREDITACCOUNT_ID, "
                            "OBJECTTYPE_ID, OBJECT_ID, AMOUNT, ITEMSAMOUNT, LINE) VALUES (1102, 1101, %5, %6, %4, 501, 2500000, "
                            "2500000, 1)")
                 .arg(periodStart.addDays(2).toString(Qt::ISODate))
                 .arg(CurrentPeriodID)
                 .arg(customer ? 22 : 23)
                 .arg(side.objectType)
                 .arg(customer ? kCash : kPayable)
                 .arg(customer ? kReceivable : kCash));
        dollarAdvance(side, 1103, 3, 200, 25500);
        sink.clear();
        // Money given back: a cash payment to the customer, a cash receipt from the supplier.
        const Side back = sideOf(!customer);
        auto cash = cashVoucher(back, "25600", side.debt, "300", side.kind);
        record(*cash);
        ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
        EXPECT_EQ(byCode(lastVoucher()), customer ? (QStringList{QStringLiteral("131/111 5100000 7680000"),
                                                                 QStringLiteral("131/111 2560000 2560000"),
                                                                 QStringLiteral("635/111 20000 20000")})
                                                  : (QStringList{QStringLiteral("111/331 5100000 7680000"),
                                                                 QStringLiteral("111/331 2560000 2560000"),
                                                                 QStringLiteral("111/515 20000 20000")}));
        EXPECT_EQ(debtLeft(side), customer ? 2560000 : -2560000);
    }
}

// The invoice the user names on the receipt form is relieved first, though an older one owes:
// S1 1,000 USD at 25,000, S2 1,000 USD at 25,200; 500 USD paid at 25,500 (12,750,000) on S2's row:
// 131 credited 500 x 25,200 = 12,600,000, 515 150,000; S1 still owes its 1,000 USD, S2 500. The
// supplier's mirror: 331 debited 12,600,000, 635 150,000.
TEST_F(CashVoucherDebtTest, TheInvoiceNamedOnThePaymentFormIsRelievedFirst)
{
    for (const bool receipt : {true, false}) {
        SCOPED_TRACE(receipt ? "customer" : "supplier");
        SetUp();
        const Side side = sideOf(receipt);
        twoDollarInvoices(side);
        sink.clear();
        auto form = paymentForm(side, 1102, "25500");
        typed(*form, spPayment, 1, QStringLiteral("500"));
        record(*form);
        ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
        EXPECT_EQ(byCode(lastVoucher()), receipt ? (QStringList{QStringLiteral("111/131 12600000 12750000"),
                                                                QStringLiteral("111/515 150000 150000")})
                                                 : (QStringList{QStringLiteral("331/111 12600000 12750000"),
                                                                QStringLiteral("635/111 150000 150000")}));
        EXPECT_EQ(proposed(side, 1101), QStringLiteral("1000"));
        EXPECT_EQ(proposed(side, 1102), QStringLiteral("500"));
    }
}

// A row in dollars with a discount on the receipt form settles by the same rule as money: the
// discount relieves the row's invoice first at its book rate, then the money the items that still
// owe. S1 1,000 USD at 25,000, S2 1,000 USD at 25,200; S1's row at 25,500:
// - 1,480 paid with 20 of discount: the discount 20 × 25,000 = 500,000; the money 1,480 × 25,500
//   = 37,740,000 relieves S1's other 980 × 25,000 = 24,500,000 and 500 of S2 × 25,200 =
//   12,600,000, 37,100,000, and is worth 640,000 more (515 on a receipt, 635 on a payment to the
//   supplier); 131 credited 500,000 + 37,100,000 = 37,600,000; S2 then owes 500;
// - a discount of 20 alone on S2's row: 20 × 25,200 = 504,000, no money and no rate difference;
//   S2 then owes 980.
// The supplier's discount is the mirror: 331 debited, the discount account credited.
TEST_F(CashVoucherDebtTest, ADiscountOnTheReceiptFormRelievesItsInvoiceAtItsBookRate)
{
    const QString discount = Scalar(QStringLiteral("SELECT CODE FROM tblaccount WHERE ID = 23")).toString();
    const struct
    {
        const char *name;
        qint64 invoice;
        const char *paid, *discount;
        QStringList customer, supplier; // debit/credit by code, amount, money moved
        qint64 relieved;                // 131 credited, 331 debited
        const char *s2Owes;
    } cases[] = {
        {"paid beyond its invoice with a discount", 1101, "1480", "20",
         {QStringLiteral("111/131 24500000 37740000"), QStringLiteral("111/131 12600000 12600000"),
          QStringLiteral("111/515 640000 640000"), discount + QStringLiteral("/131 500000 500000")},
         {QStringLiteral("331/111 24500000 37740000"), QStringLiteral("331/111 12600000 12600000"),
          QStringLiteral("635/111 640000 640000"), QStringLiteral("331/") + discount + QStringLiteral(" 500000 500000")},
         37600000, "500"},
        {"a discount alone", 1102, "0", "20",
         {QStringLiteral("111/131 0 0"), discount + QStringLiteral("/131 504000 504000")},
         {QStringLiteral("331/111 0 0"), QStringLiteral("331/") + discount + QStringLiteral(" 504000 504000")}, 504000, "980"},
    };
    for (const auto &c : cases)
        for (const bool receipt : {true, false}) {
            SCOPED_TRACE(::testing::Message() << c.name << (receipt ? ", customer" : ", supplier"));
            SetUp();
            const Side side = sideOf(receipt);
            twoDollarInvoices(side);
            sink.clear();
            auto form = paymentForm(side, c.invoice, "25500");
            form->ebtAccountDiscount_ID->SQLLookup()->SetID(23);
            for (const auto &[column, text] : {std::pair{int(spPayment), c.paid}, std::pair{int(spDiscount), c.discount}}) {
                typed(*form, column, 1, QString::fromLatin1(text));
            }
            record(*form);
            ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
            const qint64 v = lastVoucher();
            EXPECT_EQ(byCode(v), receipt ? c.customer : c.supplier);
            EXPECT_EQ(moved(v, receipt ? "131" : "331"), (receipt ? -1 : 1) * c.relieved);
            EXPECT_EQ(proposed(side, 1102), QString::fromLatin1(c.s2Owes));
            // Reopened, the row shows what was typed; saved again, it writes the same lines.
            auto stored = open<TfrmSalePayment>(side.paymentCommand, v);
            EXPECT_EQ(stored->Amount(spPayment, 1).ToString(), QString::fromLatin1(c.paid));
            EXPECT_EQ(stored->Amount(spDiscount, 1).ToString(), QString::fromLatin1(c.discount));
            stored->grdTK->SetIsDirty(true);
            record(*stored);
            ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
            EXPECT_EQ(byCode(v), receipt ? c.customer : c.supplier);
        }
}

// Two dollar rows of one receipt meet the items as the row above left them. S1 1,000 USD at 25,000,
// S2 1,000 USD at 25,200; at 25,500, S1's row pays 1,500: S1 whole, 25,000,000, and 500 of S2,
// 12,600,000, 650,000 gained; S2's row then pays 600: the 500 left of S2, 12,600,000, and 100
// beyond every item, an advance at 25,500, 2,550,000; 600 × 25,500 = 15,300,000, 150,000 gained.
// 131 credited 25,000,000 + 12,600,000 + 12,600,000 + 2,550,000 = 52,750,000, 515 800,000, and 131
// left at 50,200,000 - 52,750,000 = -2,550,000, the 100 USD paid ahead. The supplier's mirror on
// 331 and 635.
TEST_F(CashVoucherDebtTest, ASecondRowMeetsWhatTheFirstLeft)
{
    for (const bool receipt : {true, false}) {
        SCOPED_TRACE(receipt ? "customer" : "supplier");
        SetUp();
        const Side side = sideOf(receipt);
        twoDollarInvoices(side);
        sink.clear();
        auto form = paymentForm(side, 1101, "25500");
        picked(*form, spInvoice, 2, 1102);
        for (const auto &[row, text] : {std::pair{1, "1500"}, std::pair{2, "600"}}) {
            typed(*form, spPayment, row, QString::fromLatin1(text));
        }
        record(*form);
        sink.clear();
        const qint64 v = lastVoucher();
        const int toward = receipt ? -1 : 1;
        EXPECT_EQ(moved(v, receipt ? "131" : "331"), toward * 52750000);
        EXPECT_EQ(moved(v, receipt ? "515" : "635"), toward * 800000);
        EXPECT_EQ(debtLeft(side), toward * 2550000);
    }
}
