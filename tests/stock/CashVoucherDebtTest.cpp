// Money in dollars paid to a supplier or taken from a customer on the cash vouchers, on the
// partner's debt account: it moves the debt at what the debt is booked at, as the payment against
// invoices does, and the rate's difference goes to 515 or 635; the payment form then proposes
// the dollars still owed. A line whose partner is of another kind than its debt account is
// refused in words, and nothing is written.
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
    // HD002, older than HD003: 100 dollars bought at 24,000 (2,400,000 on 331), paid in full at
    // 24,000 by a payment naming it. It owes nothing, so money paid goes to HD003.
    void olderInvoicePaid()
    {
        Exec(QStringLiteral("INSERT INTO tblinvoiceheader (ID, CODE, BILLDATE, PERIOD_ID, SCREENTYPE_ID, TRANSTYPE_ID, OBJECTTYPE_ID, "
                            "OBJECT_ID, CURRENCY_ID, RATE) VALUES (1005, 'HD002', '%1', %2, 1, 4, 2, 501, 702, 24000),"
                            " (1007, 'PC0001', '%1', %2, 23, 36, 2, 501, 702, 24000);"
                            "INSERT INTO tbljournaldetails (INVOICEHEADER_ID, INVOICEHEADER2_ID, DEBITACCOUNT_ID, CREDITACCOUNT_ID, "
                            "OBJECTTYPE_ID, OBJECT_ID, AMOUNT, ITEMSAMOUNT, LINE) VALUES (1005, NULL, %3, %4, 2, 501, 2400000, "
                            "2400000, 1), (1007, 1005, %4, %5, 2, 501, 2400000, 2400000, 1)")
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
        cash->grdTK->HideInplaceEdit();
        cash->grdTK->SetCellCardDetailsID(cvAccount, 1, cash->edlACCOUNT, AAccount);
        cash->grdTK->EditCellDone(cvAccount, 1);
        typed(*cash, cvAmount, 1, QString::fromLatin1(ADollars));
        return cash;
    }
    static void record(TfrmReceiveDetails &AForm) { AForm.InvoiceRecord()->RecordButton()->click(); }
    static void typed(TfrmReceiveDetails &AForm, int ACol, int ARow, const QString &AText)
    {
        AForm.grdTK->HideInplaceEdit();
        AForm.grdTK->SetCells(ACol, ARow, AText);
        AForm.grdTK->EditCellDone(ACol, ARow);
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
    // The dollars the payment form of the side proposes for HD003, in dollars at 25,000.
    QString proposed(const Side &ASide)
    {
        auto form = open<TfrmSalePayment>(ASide.paymentCommand);
        form->dedBILLDATE->SetValue(periodStart.addDays(5));
        form->ebtAccountPayment_ID->SQLLookup()->SetID(kCash);
        form->ebtStockIssue->SQLLookup()->SetID(kStore);
        form->ebtOBJECT_ID->SQLLookup()->SetID(501);
        form->ebtCURRENCY_ID->SQLLookup()->SetID(kDollar);
        form->edtRATE->setText(QStringLiteral("25000"));
        form->edtRATEExit();
        form->grdTK->HideInplaceEdit();
        form->grdTK->SetCellCardDetailsID(spInvoice, 1, form->edlACCOUNT, kInvoice);
        form->grdTK->EditCellDone(spInvoice, 1);
        return form->Amount(spBalance, 1).ToString();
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
// - a supplier paid 250 at 25,300 (6,325,000): the 200 owed close the 5,000,000 and the 50
//   beyond are an advance at the payment's 25,300, 1,265,000: 331 debited 6,265,000, 635
//   60,000; the payment form proposes -50;
// - the supplier's older HD002 (100 dollars at 24,000) paid in full already: the 120 paid go to
//   HD003, the oldest that owes, as in the first case (331 left -2,400,000 + 2,400,000 -
//   5,000,000 + 3,000,000 = -2,000,000).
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
    } cases[] = {
        {"supplier paid at a higher rate", false, "25300", "120",
         {QStringLiteral("331/111 3000000 3036000"), QStringLiteral("635/111 36000 36000")}, -2000000, "80"},
        {"customer paying at a higher rate", true, "25300", "120",
         {QStringLiteral("111/131 3000000 3036000"), QStringLiteral("111/515 36000 36000")}, 2000000, "80"},
        {"customer paying at a lower rate", true, "24800", "120",
         {QStringLiteral("111/131 2976000 2976000"), QStringLiteral("635/131 24000 24000")}, 2000000, "80"},
        {"supplier paid beyond the debt", false, "25300", "250",
         {QStringLiteral("331/111 6265000 6325000"), QStringLiteral("635/111 60000 60000")}, 1265000, "-50"},
        {"supplier paid, an older invoice paid already", false, "25300", "120",
         {QStringLiteral("331/111 3000000 3036000"), QStringLiteral("635/111 36000 36000")}, -2000000, "80", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const Side side = sideOf(c.receipt);
        invoiceOf200Dollars(side);
        if (c.olderPaid)
            olderInvoicePaid();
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
