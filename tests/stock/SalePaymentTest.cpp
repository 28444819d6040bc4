// The payment against invoices and the opening balances by object over a company database made
// from the template: one customer with two sale invoices of the working period (one partly paid,
// one paid in full) and one of the period before; receipts against them at rate 2 with a
// discount and a negative payment, saved again and reopened; the numbering series they share
// with the cash receipts; opening balances of customers and of jobs.
#include "StockFixture.h"

#include "controls/QorComboBox.h"
#include "controls/QorEdit.h"
#include "controls/QorMemo.h"
#include "db/QorCodes.h"
#include "shell/QorTransStamps.h"
#include "stock/QorCashVoucher.h"
#include "stock/QorMoneyVoucherParts.h"
#include "stock/QorOpeningObjects.h"
#include "stock/QorSalePayment.h"
#include "catalogs/vouchers/QorVoucherRate.h"

#include <QApplication>
#include <QRegularExpression>
#include <QTest>

using namespace stocktest;

namespace {

const QString kNothingToPost = QStringLiteral("Chứng từ không có khoản thanh toán nào để ghi sổ: hãy chọn hóa đơn và nhập số tiền "
                                               "thanh toán (số âm khi trả lại tiền). Chứng từ chưa được lưu.");

enum : int {
    kCash = 1, kReceivable = 3, kDiscountAccount = 23, kCustomer2 = 502, kJob = 501,
    kI1 = 1001, kI2 = 1002, kI3 = 1003, kPaidI1 = 1004, kPaidI2 = 1005, kOldPeriod = 901, kDollar = 702
};

class SalePaymentTest : public StockFixture
{
public:
    static void SetUpTestSuite()
    {
        StockFixture::SetUpTestSuite();
        Exec(QStringLiteral(
            "INSERT INTO tblcustomer (ID, CODE, NAME, INDIVIDUAL, ADDRESS) VALUES (502, 'KH02', 'Tiệm Hồng Phúc', 0, '7 Lý Thái Tổ');"
            "INSERT INTO tbljob (ID, CODE, NAME) VALUES (501, 'VV01', 'Công trình cầu Rồng');"
            "INSERT INTO tblperiod (ID, NAME, `DATE`, MONTHS) VALUES (901, 'Kỳ trước', '2000-01-01', 1);"
            "INSERT INTO tblcurrency (ID, CODE, NAME, NAME2, RATE, `DEC`) VALUES (702, 'USD', 'đô la', 'xu', 23000, 2);"));
    }

protected:
    void SetUp() override
    {
        StockFixture::SetUp();
        const QString day = QStringLiteral("'%1'");
        const auto date = [&](int ADays) { return day.arg(periodStart.addDays(ADays).toString(Qt::ISODate)); };
        const QString period = QString::number(CurrentPeriodID);
        // I1: 1 000 000 on a stock line, 400 000 paid by a receipt; I2: 500 000 on a journal line,
        // paid in full; I3 of the period before.
        Exec(QStringLiteral(
                 "INSERT INTO tblinvoiceheader (ID, CODE, BILLDATE, PERIOD_ID, SCREENTYPE_ID, TRANSTYPE_ID, OBJECTTYPE_ID, OBJECT_ID) "
                 "VALUES (1001, 'HD002', %1, %3, 5, 4, 1, 501), (1002, 'HD001', %2, %3, 5, 4, 1, 501),"
                 " (1003, 'HD000', %1, 901, 5, 4, 1, 501), (1004, 'PT9001', %2, %3, 22, 35, 1, 501),"
                 " (1005, 'PT9002', %2, %3, 22, 35, 1, 501);"
                 "INSERT INTO tblstockreceive (INVOICEHEADER_ID, DEBITACCOUNT_ID, CREDITACCOUNT_ID, OBJECTTYPE_ID, OBJECT_ID, AMOUNT)"
                 " VALUES (1001, 3, 9, 1, 501, 1000000);"
                 "INSERT INTO tbljournaldetails (INVOICEHEADER_ID, INVOICEHEADER2_ID, DEBITACCOUNT_ID, CREDITACCOUNT_ID, "
                 "OBJECTTYPE_ID, OBJECT_ID, AMOUNT, LINE) VALUES (1002, NULL, 3, 9, 1, 501, 500000, 1),"
                 " (1003, NULL, 3, 9, 1, 501, 300000, 1), (1004, 1001, 1, 3, 1, 501, 400000, 1),"
                 " (1005, 1002, 1, 3, 1, 501, 500000, 1);")
                 .arg(date(1), date(2), period));
        SessionInfo[lrCurrencyID] = 1;
    }
    void TearDown() override
    {
        Exec(QStringLiteral("DELETE FROM tbljournaldetails; DELETE FROM tblstockreceive; DELETE FROM tblinvoicestatus;"
                            "DELETE FROM tblinvoiceheader;"));
        StockFixture::TearDown();
    }

    static std::unique_ptr<TfrmSalePayment> openPayment(int ACommand, qint64 AID = 0)
    {
        return open<TfrmSalePayment>(ACommand, AID);
    }
    // A new receipt from the second customer in dollars, at the currency's 23,000.
    std::unique_ptr<TfrmSalePayment> dollarReceipt()
    {
        auto form = openPayment(46);
        header(*form);
        form->ebtOBJECT_ID->SQLLookup()->SetID(kCustomer2);
        form->ebtCURRENCY_ID->SQLLookup()->SetID(kDollar);
        return form;
    }
    void header(TfrmSalePayment &AForm)
    {
        AForm.dedBILLDATE->SetValue(periodStart.addDays(3));
        AForm.ebtAccountPayment_ID->SQLLookup()->SetID(kCash);
        AForm.ebtStockIssue->SQLLookup()->SetID(kStore);
        AForm.ebtOBJECT_ID->SQLLookup()->SetID(kCustomer);
    }
    // An invoice chosen in a row, then what the user types over the proposal.
    static void pay(TfrmSalePayment &AForm, int ARow, int AInvoice, const QString &APayment, const QString &ADiscount = {})
    {
        AForm.grdTK->HideInplaceEdit();
        AForm.grdTK->SetCellCardDetailsID(spInvoice, ARow, AForm.edlACCOUNT, AInvoice);
        AForm.grdTK->EditCellDone(spInvoice, ARow);
        type(AForm, spPayment, ARow, APayment);
        if (!ADiscount.isEmpty())
            type(AForm, spDiscount, ARow, ADiscount);
    }
    template <class T>
    static void type(T &AForm, int ACol, int ARow, const QString &AText)
    {
        AForm.grdTK->HideInplaceEdit();
        AForm.grdTK->SetCells(ACol, ARow, AText);
        AForm.grdTK->EditCellDone(ACol, ARow);
    }
    template <class T>
    static void save(T &AForm)
    {
        AForm.InvoiceRecord()->RecordButton()->click();
    }
    // A voucher's lines: "LINE debit/credit ABS amount discount invoice", payment lines first.
    static QStringList lines(qint64 AVoucher)
    {
        return Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS(' ', IFNULL(LINE, '-'), CONCAT(IFNULL(DEBITACCOUNT_ID, '-'), "
                                     "'/', IFNULL(CREDITACCOUNT_ID, '-')), `ABS`, ROUND(AMOUNT), ROUND(IFNULL(DISCOUNTAMOUNT, 0)), "
                                     "IFNULL(INVOICEHEADER2_ID, '-')) ORDER BY LINE IS NULL, LINE, ID SEPARATOR ' | ') FROM "
                                     "tbljournaldetails WHERE INVOICEHEADER_ID=%1")
                          .arg(AVoucher))
            .toString()
            .split(QStringLiteral(" | "), Qt::SkipEmptyParts);
    }
    static QString row(const QString &ASql, qint64 AID) { return Scalar(ASql.arg(AID)).toString(); }
    // The grid's rows as "invoice date amount discount balance payment".
    static QStringList grid(const TfrmSalePayment &AForm)
    {
        QStringList out;
        for (int r = 1; r <= AForm.grdTK->LastDataRow(); ++r) {
            if (AForm.grdTK->Cells(spInvoice, r).isEmpty())
                continue;
            QStringList cells{AForm.grdTK->Cells(spInvoice, r), AForm.grdTK->Cells(spDate, r)};
            for (int c : {int(spAmount), int(spDiscount), int(spBalance), int(spPayment)})
                cells << AForm.Amount(c, r).ToString();
            out << cells.join(u' ');
        }
        return out;
    }
    QString day(int ADays) const { return periodStart.addDays(ADays).toString(QStringLiteral("dd/MM/yyyy")); }
    // The invoice chooser's list as "number amount paid owed".
    static QStringList chooser(const TfrmSalePayment &AForm)
    {
        const auto rows = ExecuteOrRaise(cnn(), AForm.CurrentSQL());
        QStringList listed;
        for (rows->First(); !rows->Eof(); rows->Next())
            listed << QStringList{rows->FieldByName(QStringLiteral("CODE")).AsString(),
                                  TQorDecimal::FromVariant(rows->FieldByName(QStringLiteral("AMOUNT")).Value()).ToString(),
                                  TQorDecimal::FromVariant(rows->FieldByName(QStringLiteral("PAID")).Value()).ToString(),
                                  TQorDecimal::FromVariant(rows->FieldByName(QStringLiteral("BALANCEDUEDATE")).Value()).ToString()}
                          .join(u' ');
        return listed;
    }

    // The partner of a receipt (command 46) or of a payment to a supplier (41), and its debt account.
    struct Side
    {
        int command;
        bool receipt;
        int debt;
        int objectType;
        int object;
    };
    static Side sideOf(int ACommand)
    {
        const bool receipt = ACommand == 46;
        return {ACommand, receipt, receipt ? int(kReceivable) : 4, receipt ? 1 : 2, receipt ? int(kCustomer2) : kSupplier};
    }
    // HD003 (1006), made anew: a sale debiting the partner's 131 or a purchase crediting its 331
    // with ABooked đồng, made out in ACurrency at ARate.
    void invoiceFor(const Side &ASide, qint64 ABooked, qint64 ACurrency = 1, int ARate = 1)
    {
        Exec(QStringLiteral("DELETE FROM tbljournaldetails WHERE INVOICEHEADER_ID > 1005 OR INVOICEHEADER2_ID = 1006;"
                            "DELETE FROM tblinvoiceheader WHERE ID > 1005;"
                            "INSERT INTO tblinvoiceheader (ID, CODE, BILLDATE, PERIOD_ID, SCREENTYPE_ID, TRANSTYPE_ID, OBJECTTYPE_ID, "
                            "OBJECT_ID, CURRENCY_ID, RATE) VALUES (1006, 'HD003', '%1', %2, %3, 4, %4, %5, %9, %10);"
                            "INSERT INTO tbljournaldetails (INVOICEHEADER_ID, DEBITACCOUNT_ID, CREDITACCOUNT_ID, OBJECTTYPE_ID, "
                            "OBJECT_ID, AMOUNT, LINE) VALUES (1006, %6, %7, %4, %5, %8, 1)")
                 .arg(periodStart.addDays(1).toString(Qt::ISODate))
                 .arg(CurrentPeriodID)
                 .arg(ASide.receipt ? 5 : 1)
                 .arg(ASide.objectType)
                 .arg(ASide.object)
                 .arg(ASide.receipt ? kReceivable : kStockAccount)
                 .arg(ASide.receipt ? 9 : 4)
                 .arg(ABooked)
                 .arg(ACurrency)
                 .arg(ARate));
    }
    // A new payment of the partner in dollars at ARate, HD003 chosen in its first row.
    std::unique_ptr<TfrmSalePayment> dollarPayment(const Side &ASide, int ARate)
    {
        auto form = openPayment(ASide.command);
        header(*form);
        form->ebtOBJECT_ID->SQLLookup()->SetID(ASide.object);
        form->ebtCURRENCY_ID->SQLLookup()->SetID(kDollar);
        form->edtRATE->setText(QString::number(ARate));
        form->edtRATEExit();
        form->grdTK->HideInplaceEdit();
        form->grdTK->SetCellCardDetailsID(spInvoice, 1, form->edlACCOUNT, 1006);
        form->grdTK->EditCellDone(spInvoice, 1);
        return form;
    }
    // HD003 made out for 100 USD at 25,000 (2,500,000) and paid APaid dollars at ARate.
    void paidInDollars(const Side &ASide, int ARate, const char *APaid)
    {
        invoiceFor(ASide, 2500000, kDollar, 25000);
        auto form = dollarPayment(ASide, ARate);
        type(*form, spPayment, 1, QString::fromLatin1(APaid));
        save(*form);
    }
    // What the partner's debt account holds.
    static qint64 debtLeft(const Side &ASide)
    {
        return Scalar(QStringLiteral("SELECT ROUND(SUM(IF(DEBITACCOUNT_ID = %1, AMOUNT, 0) - IF(CREDITACCOUNT_ID = %1, AMOUNT, 0))) "
                                     "FROM tbljournaldetails WHERE OBJECTTYPE_ID = %2 AND OBJECT_ID = %3")
                          .arg(ASide.debt)
                          .arg(ASide.objectType)
                          .arg(ASide.object))
            .toLongLong();
    }
};

} // namespace

// ------------------------------------------------------------------------------------------------
// The open-invoice list

// The customer's invoices of the working period by date, with what each amounts to, what the
// other receipts paid and what is owed; one paid in full stays, one of the period before does not.
TEST_F(SalePaymentTest, TheListHoldsThePeriodsInvoicesWithPaidAndOwed)
{
    auto form = openPayment(46);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("PHIẾU THU - KHÁCH HÀNG THANH TOÁN"));
    EXPECT_EQ(form->TransTypeID, 35);
    EXPECT_EQ(form->memNAME->toPlainText(), QStringLiteral("Khách hàng thanh toán"));
    EXPECT_EQ(form->ebtAccountDebt_ID->SQLLookup()->ID(), kReceivable);
    header(*form);
    // HD001, paid in full, is offered after what still owes, for a refund.
    EXPECT_EQ(chooser(*form), (QStringList{QStringLiteral("HD002 1000000 400000 600000"), QStringLiteral("HD001 500000 500000 0")}));

    // Chosen in the rows: the proposal is the whole balance, the totals follow.
    pay(*form, 1, kI1, QStringLiteral("600000"));
    EXPECT_EQ(grid(*form), (QStringList{QStringLiteral("HD002 %1 1000000 0 600000 600000").arg(day(1))}));
    type(*form, spDiscount, 1, QStringLiteral("1000"));
    EXPECT_DOUBLE_EQ(form->edtItemsAmount->FloatValue(), 600000);
    EXPECT_DOUBLE_EQ(form->edtDiscountAmount->FloatValue(), 1000);
    EXPECT_DOUBLE_EQ(form->edtPaymentAmount->FloatValue(), 600000);

    // Another object starts the rows afresh; a supplier has no sale invoices.
    form->ebtOBJECT_ID->SQLLookup()->SetID(kCustomer2);
    EXPECT_TRUE(grid(*form).isEmpty());
    EXPECT_TRUE(ExecuteOrRaise(cnn(), form->CurrentSQL())->Eof());
    auto payment = openPayment(41);
    EXPECT_EQ(payment->windowTitle(), QStringLiteral("PHIẾU CHI - THANH TOÁN NGƯỜI BÁN"));
    EXPECT_EQ(payment->TransTypeID, 36);
    payment->ebtOBJECT_ID->SQLLookup()->SetID(kSupplier);
    EXPECT_TRUE(ExecuteOrRaise(cnn(), payment->CurrentSQL())->Eof());
    EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
}

// ------------------------------------------------------------------------------------------------
// Saving

// A receipt at rate 2: I1 paid 100 with 5 of discount, I2 paid back 20. Every amount is stored
// doubled; the negative payment turns its line's sides and keeps its discount's sign apart.
TEST_F(SalePaymentTest, AReceiptStoresPaymentAndDiscountLinesAndReloadsThem)
{
    // I2 owes its 500,000 here, so that a row can take it.
    Exec(QStringLiteral("DELETE FROM tbljournaldetails WHERE INVOICEHEADER_ID = %1").arg(kPaidI2));
    auto form = openPayment(46);
    header(*form);
    form->edtRATE->setText(QStringLiteral("2"));
    form->ebtAccountDiscount_ID->SQLLookup()->SetID(kDiscountAccount);
    form->edtCODE->setText(QStringLiteral("PT'01\\"));
    form->edtCODEDOC->setText(QStringLiteral("Q'1\\"));
    form->edtTAXCODE->setText(QStringLiteral("03'\\9"));
    pay(*form, 1, kI1, QStringLiteral("100"), QStringLiteral("5"));
    pay(*form, 2, kI2, QStringLiteral("-20"));
    save(*form);
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    const qint64 v = lastVoucher();
    EXPECT_EQ(row(QStringLiteral("SELECT CONCAT_WS('|', CODE, CODEDOC, TAXCODE, TRANSTYPE_ID, SCREENTYPE_ID, DEBITACCOUNT_ID, "
                                 "CREDITACCOUNT_ID, ACCOUNT3_ID, ROUND(RATE), ROUND(ITEMSAMOUNT), ROUND(PAYMENTED), "
                                 "ROUND(DISCOUNTING), OBJECTTYPE_ID, OBJECT_ID) FROM tblinvoiceheader WHERE ID=%1"),
                  v),
              QStringLiteral("PT'01\\|Q'1\\|03'\\9|35|22|1|3|23|2|160|160|10|1|501"));
    const QStringList expected{QStringLiteral("1 1/3 1 200 10 1001"), QStringLiteral("2 3/1 -1 40 0 1002"),
                               QStringLiteral("- 23/3 1 10 0 1001")};
    EXPECT_EQ(lines(v), expected);

    // Saved twice more, once untouched and once with a row edited: one discount line still.
    const qint64 firstLine =
        Scalar(QStringLiteral("SELECT ID FROM tbljournaldetails WHERE INVOICEHEADER_ID=%1 AND LINE=1").arg(v)).toLongLong();
    for (int round = 0; round < 2; ++round) {
        auto stored = openPayment(46, v);
        if (round == 1)
            type(*stored, spPayment, 2, QStringLiteral("-20"));
        else
            stored->grdTK->SetIsDirty(true);
        save(*stored);
        ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
        EXPECT_EQ(lines(v), expected) << round;
    }
    EXPECT_EQ(Scalar(QStringLiteral("SELECT ID FROM tbljournaldetails WHERE INVOICEHEADER_ID=%1 AND LINE=1").arg(v)).toLongLong(),
              firstLine)
        << "a kept row keeps its line";

    // Reopened in line order, in the voucher's currency (the invoices' đồng halved at rate 2:
    // 1,000,000 / 2 = 500,000 with 600,000 / 2 = 300,000 owed, 500,000 / 2 = 250,000 owed in
    // full); the balance counts the other receipts only.
    auto stored = openPayment(46, v);
    EXPECT_EQ(grid(*stored), (QStringList{QStringLiteral("HD002 %1 500000 5 300000 100").arg(day(1)),
                                          QStringLiteral("HD001 %1 250000 0 250000 -20").arg(day(2))}));
    EXPECT_EQ(stored->ebtAccountDiscount_ID->SQLLookup()->ID(), kDiscountAccount);

    // A discount on a negative payment keeps its own sign; the row paying I2 moves to I1.
    type(*stored, spDiscount, 2, QStringLiteral("3"));
    pay(*stored, 2, kI1, QStringLiteral("-20"), QStringLiteral("3"));
    save(*stored);
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    EXPECT_EQ(lines(v), (QStringList{QStringLiteral("1 1/3 1 200 10 1001"), QStringLiteral("2 3/1 -1 40 6 1001"),
                                     QStringLiteral("- 23/3 1 10 0 1001"), QStringLiteral("- 23/3 -1 6 0 1001")}));
    EXPECT_EQ(grid(*openPayment(46, v)).last(), QStringLiteral("HD002 %1 500000 3 300000 -20").arg(day(1)));

    // Every row removed: the voucher would post nothing, and is refused; its lines stay.
    {
        const QString before = savedRows();
        auto emptied = openPayment(46, v);
        for (int i = 0; i < 2; ++i) {
            emptied->grdTK->GotoCell(spInvoice, 1);
            sink.answer(6);
            emptied->RemoveRow->click();
        }
        sink.clear();
        save(*emptied);
        EXPECT_EQ(texts(), QStringList{kNothingToPost});
        EXPECT_EQ(savedRows(), before);
    }
}

// Receipts on 131 that name no invoice pay the customer's oldest invoices first: an invoice owes
// no more than the customer's receivable leaves it. Open are HD002 (day 1) 600,000 and HD004
// (day 5) 300,000, 900,000 together; the customer also has 250,000 brought forward, so its 131
// holds 1,150,000 before the receipts.
TEST_F(SalePaymentTest, PlainReceiptsPayTheOldestInvoicesFirst)
{
    Exec(QStringLiteral("INSERT INTO tblinvoiceheader (ID, CODE, BILLDATE, PERIOD_ID, SCREENTYPE_ID, TRANSTYPE_ID, OBJECTTYPE_ID, "
                        "OBJECT_ID) VALUES (1007, 'HD004', '%1', %3, 5, 4, 1, 501), (1008, 'TD01', '%2', %3, 19, 28, 1, 501);"
                        "INSERT INTO tbljournaldetails (INVOICEHEADER_ID, DEBITACCOUNT_ID, CREDITACCOUNT_ID, OBJECTTYPE_ID, OBJECT_ID, "
                        "AMOUNT, LINE) VALUES (1007, 3, 9, 1, 501, 300000, 1), (1008, 3, NULL, 1, 501, 250000, 1)")
             .arg(periodStart.addDays(5).toString(Qt::ISODate), periodStart.addDays(-1).toString(Qt::ISODate))
             .arg(CurrentPeriodID));
    auto form = openPayment(46);
    header(*form);
    const auto listed = [&] {
        QStringList out;
        const auto rows = ExecuteOrRaise(cnn(), form->GetInvoiceListSQL(0, false));
        // What still owes; the invoices paid in full follow them in the list.
        for (rows->First(); !rows->Eof() && TQorDecimal::FromVariant(rows->FieldByName(QStringLiteral("BALANCEDUEDATE")).Value()) > 0;
             rows->Next())
            out << rows->FieldByName(QStringLiteral("CODE")).AsString() + u' ' +
                       TQorDecimal::FromVariant(rows->FieldByName(QStringLiteral("PAID")).Value()).ToString() + u' ' +
                       TQorDecimal::FromVariant(rows->FieldByName(QStringLiteral("BALANCEDUEDATE")).Value()).ToString();
        return out;
    };
    const struct
    {
        int received;
        QStringList owed;  // invoice, paid, owed
    } steps[] = {
        // 1,150,000 - 250,000 = 900,000 still covers both invoices: the receipt paid what was
        // brought forward.
        {250000, {QStringLiteral("HD002 400000 600000"), QStringLiteral("HD004 0 300000")}},
        // 900,000 - 350,000 = 550,000: 350,000 of the 900,000 paid, the oldest first.
        {350000, {QStringLiteral("HD002 750000 250000"), QStringLiteral("HD004 0 300000")}},
        // 550,000 - 400,000 = 150,000: HD002 paid (its 250,000), HD004 150,000 of its 300,000.
        {400000, {QStringLiteral("HD004 150000 150000")}},
        {150000, {}},
    };
    int voucher = 1010;
    for (const auto &step : steps) {
        SCOPED_TRACE(step.received);
        Exec(QStringLiteral("INSERT INTO tblinvoiceheader (ID, CODE, BILLDATE, PERIOD_ID, SCREENTYPE_ID, TRANSTYPE_ID, OBJECTTYPE_ID, "
                            "OBJECT_ID) VALUES (%1, 'PT%1', '%2', %3, 3, 7, 1, 501);"
                            "INSERT INTO tbljournaldetails (INVOICEHEADER_ID, DEBITACCOUNT_ID, CREDITACCOUNT_ID, OBJECTTYPE_ID, "
                            "OBJECT_ID, AMOUNT, LINE) VALUES (%1, 1, 3, 1, 501, %4, 1)")
                 .arg(voucher++)
                 .arg(periodStart.addDays(6).toString(Qt::ISODate))
                 .arg(CurrentPeriodID)
                 .arg(step.received));
        EXPECT_EQ(listed(), step.owed);
    }
    // Chosen in a row, an invoice proposes what it owes after them: HD004's last 0.
    pay(*form, 1, 1007, QStringLiteral("0"));
    EXPECT_EQ(form->RowRecord(1)->Balance, TQorDecimal(0));
}

// In dollars at 23,000 the receipt proposes what is owed in dollars: 270,000 / 23,000 =
// 11.7391… shown as 11.74, also as the invoice's amount and balance; what it stores is in đồng,
// 11.74 × 23,000 = 270,020.
TEST_F(SalePaymentTest, AReceiptInDollarsProposesTheBalanceInDollars)
{
    Exec(QStringLiteral("INSERT INTO tblinvoiceheader (ID, CODE, BILLDATE, PERIOD_ID, SCREENTYPE_ID, TRANSTYPE_ID, OBJECTTYPE_ID, "
                        "OBJECT_ID) VALUES (1006, 'HD003', '%1', %2, 5, 4, 1, 502);"
                        "INSERT INTO tblstockreceive (INVOICEHEADER_ID, DEBITACCOUNT_ID, CREDITACCOUNT_ID, OBJECTTYPE_ID, OBJECT_ID, "
                        "AMOUNT) VALUES (1006, 3, 9, 1, 502, 270000)")
             .arg(periodStart.addDays(1).toString(Qt::ISODate))
             .arg(CurrentPeriodID));
    auto form = dollarReceipt();
    form->grdTK->HideInplaceEdit();
    form->grdTK->SetCellCardDetailsID(spInvoice, 1, form->edlACCOUNT, 1006);
    form->grdTK->EditCellDone(spInvoice, 1);
    EXPECT_EQ(grid(*form), QStringList{QStringLiteral("HD003 %1 11.74 0 11.74 11.74").arg(day(1))});
    EXPECT_DOUBLE_EQ(form->edtPaymentAmount->FloatValue(), 11.74);
    // The row reads in dollars with their cents, as the total does.
    EXPECT_EQ(form->grdTK->DisplayText(spPayment, 1), QStringLiteral("11.74"));
    EXPECT_EQ(form->grdTK->DisplayText(spAmount, 1), QStringLiteral("11.74"));
    save(*form);
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    const qint64 v = lastVoucher();
    // 270,000 closes the debt; the 20 the rounded dollars brought more is a gain on its own line.
    const QStringList stored{QStringLiteral("1 1/3 1 270000 0 1006"),
                             QStringLiteral("- 1/%1 1 20 0 1006").arg(Scalar(QStringLiteral("SELECT ID FROM tblaccount WHERE CODE = '515'")).toInt())};
    EXPECT_EQ(lines(v), stored);
    EXPECT_EQ(row(QStringLiteral("SELECT CONCAT_WS('|', ROUND(RATE), ROUND(ITEMSAMOUNT)) FROM tblinvoiceheader WHERE ID=%1"), v),
              QStringLiteral("23000|270020"));
    // Reopened, the balance counts the other receipts only, and the row shows what was typed:
    // 270,020 / 23,000 = 11.74.
    EXPECT_EQ(grid(*openPayment(46, v)), QStringList{QStringLiteral("HD003 %1 11.74 0 11.74 11.74").arg(day(1))});
}

// ------------------------------------------------------------------------------------------------
// Settling in another currency

// A đồng debt settled in dollars at 26,000 as proposed: the debt goes to 0 and what the rounded
// rate adds or takes is an exchange gain (515) or loss (635), never a debt left on the object.
// 210,000 / 26,000 = 8.0769… → 8.08, and 8.08 × 26,000 = 210,080, 80 more than owed;
// 209,900 / 26,000 = 8.0730… → 8.07, and 8.07 × 26,000 = 209,820, 80 less.
// Settled as 8.00 paid with 0.08 of discount: the discount's 0.08 × 26,000 = 2,080 and the
// payment's 8 × 26,000 = 208,000 close 210,000, 80 less than the 210,080 they are worth; the
// payment line takes 210,000 - 2,080 = 207,920 off 131 and the 80 is a gain.
TEST_F(SalePaymentTest, SettlingInDollarsLeavesNoDebtAndBooksTheRateDifference)
{
    const QString discountCode = Scalar(QStringLiteral("SELECT CODE FROM tblaccount WHERE ID = %1").arg(kDiscountAccount)).toString();
    const struct
    {
        int command;
        int owed;
        const char *proposed;
        QStringList lines;  // debit/credit by code, amount; the payment line first
        const char *paid = nullptr;      // typed over the proposal, with
        const char *discount = nullptr;  // this discount
    } cases[] = {
        {46, 210000, "8.08",
         {QStringLiteral("111/131 207920 208000"), QStringLiteral("111/515 80 80"), discountCode + QStringLiteral("/131 2080 2080")},
         "8", "0.08"},
        {46, 210000, "8.08", {QStringLiteral("111/131 210000 210080"), QStringLiteral("111/515 80 80")}},
        {46, 209900, "8.07", {QStringLiteral("111/131 209820 209820"), QStringLiteral("635/131 80 80")}},
        {41, 210000, "8.08", {QStringLiteral("331/111 210000 210080"), QStringLiteral("635/111 80 80")}},
        {41, 209900, "8.07", {QStringLiteral("331/111 209820 209820"), QStringLiteral("331/515 80 80")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.command << " " << c.owed);
        const Side side = sideOf(c.command);
        invoiceFor(side, c.owed);
        auto form = dollarPayment(side, 26000);
        ASSERT_EQ(form->Amount(spPayment, 1).ToString(), QString::fromLatin1(c.proposed));
        const QString paid = QString::fromLatin1(c.paid ? c.paid : c.proposed);
        if (c.discount) {
            form->ebtAccountDiscount_ID->SQLLookup()->SetID(kDiscountAccount);
            type(*form, spPayment, 1, paid);
            type(*form, spDiscount, 1, QString::fromLatin1(c.discount));
        }
        save(*form);
        ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
        const qint64 v = lastVoucher();
        EXPECT_EQ(byCode(v), c.lines);
        // Nothing left on the object's debt account: the invoice's debt less what closed it.
        EXPECT_EQ(debtLeft(side), 0);
        // The header keeps the money that moved: 8.08, 8.07 or 8 × 26,000.
        EXPECT_EQ(row(QStringLiteral("SELECT ROUND(ITEMSAMOUNT) FROM tblinvoiceheader WHERE ID=%1"), v),
                  QString::number(paid.toDouble() * 26000, 'f', 0));

        // Reopened, the row shows what was paid; saved again, the difference is written once.
        auto stored = openPayment(c.command, v);
        EXPECT_EQ(stored->Amount(spPayment, 1).ToString(), paid);
        stored->grdTK->SetIsDirty(true);
        save(*stored);
        ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
        EXPECT_EQ(byCode(v), c.lines);
    }
}

// A dollar invoice owes dollars: each receipt or payment proposes what is left in dollars and
// takes its dollars off 131 / 331 at the rate the invoice was booked at; what the money is worth
// beyond or short of that is an exchange gain (515) or loss (635). Paid in full, the invoice owes
// nothing in either currency.
// - 110 USD sold at 25,000 = 2,750,000; received 40 at 26,000 (1,040,000; 131 less 1,000,000,
//   515 40,000), 30 at 24,000 (720,000; 131 less 750,000, 635 30,000), 40 at 25,500 (1,020,000;
//   131 less the last 1,000,000, 515 20,000): proposals 110, (2,750,000 - 1,000,000) / 25,000 =
//   70, (1,750,000 - 750,000) / 25,000 = 40; 515 60,000, 635 30,000, cash 2,780,000.
// - 176 USD sold at 25,500 = 4,488,000, received at 25,000: 4,400,000, 635 176 × 500 = 88,000.
// - 220 USD bought at 25,400 = 5,588,000, paid at 25,200: 5,544,000, 515 220 × 200 = 44,000.
//   Paid in two parts instead: 100 at 25,200 (2,520,000; 331 less 2,540,000, 515 20,000), then
//   (5,588,000 - 2,540,000) / 25,400 = 120 at 25,600 (3,072,000; 331 less the last 3,048,000,
//   635 24,000); cash 5,592,000.
// - A refund gives back dollars at the invoice's rate, so that its dollars and its đồng reach 0
//   together. 110 USD sold at 25,000 = 2,750,000; 60 received at 25,500 (1,530,000; 131 less
//   1,500,000, 515 30,000); 10 refunded at 25,300 (253,000 paid out; 131 more by 10 × 25,000 =
//   250,000, 635 3,000), so 110 - 60 + 10 = 60 are owed, (2,750,000 - 1,500,000 + 250,000) /
//   25,000 = 60; 60 received at 25,300 (1,518,000; 131 less the last 1,500,000, 515 18,000).
//   515 30,000 + 18,000 = 48,000, 635 3,000: a net gain of 45,000; cash 1,530,000 - 253,000 +
//   1,518,000 = 2,795,000. Bought instead: the same money the other way, 635 48,000 and 515
//   3,000 (the supplier giving back 253,000 for 250,000 of debt).
TEST_F(SalePaymentTest, ADollarInvoiceIsPaidInDollarsAtItsOwnRate)
{
    struct Payment
    {
        int rate;
        const char *proposed;
        const char *paid;
    };
    const struct
    {
        int command;
        const char *dollars;
        int bookedRate;
        std::vector<Payment> payments;
        int gain, loss, cash;
    } cases[] = {
        {46, "110", 25000, {{26000, "110", "40"}, {24000, "70", "30"}, {25500, "40", "40"}}, 60000, 30000, 2780000},
        {46, "176", 25500, {{25000, "176", "176"}}, 0, 88000, 4400000},
        {41, "220", 25400, {{25200, "220", "220"}}, 44000, 0, 5544000},
        {41, "220", 25400, {{25200, "220", "100"}, {25600, "120", "120"}}, 20000, 24000, 5592000},
        {46, "110", 25000, {{25500, "110", "60"}, {25300, "50", "-10"}, {25300, "60", "60"}}, 48000, 3000, 2795000},
        {41, "110", 25000, {{25500, "110", "60"}, {25300, "50", "-10"}, {25300, "60", "60"}}, 3000, 48000, 2795000},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.command << " " << c.dollars);
        const Side side = sideOf(c.command);
        invoiceFor(side, QString::fromLatin1(c.dollars).toLongLong() * c.bookedRate, kDollar, c.bookedRate);
        qint64 first = 0;
        for (const Payment &p : c.payments) {
            SCOPED_TRACE(p.rate);
            auto form = dollarPayment(side, p.rate);
            EXPECT_EQ(grid(*form), QStringList{QStringLiteral("HD003 %1 %2 0 %3 %3").arg(day(1), QString::fromLatin1(c.dollars),
                                                                                        QString::fromLatin1(p.proposed))});
            type(*form, spPayment, 1, QString::fromLatin1(p.paid));
            save(*form);
            ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
            if (!first)
                first = lastVoucher();
        }
        const auto sumOn = [&](const char *ACode, bool ADebit) {
            return Scalar(QStringLiteral("SELECT ROUND(IFNULL(SUM(IF(dr.CODE = '%1', jd.AMOUNT, 0) - IF(cr.CODE = '%1', jd.AMOUNT, 0)), "
                                         "0)) FROM tbljournaldetails jd JOIN tblinvoiceheader hd ON hd.ID = jd.INVOICEHEADER_ID "
                                         "LEFT JOIN tblaccount dr ON dr.ID = jd.DEBITACCOUNT_ID LEFT JOIN tblaccount cr ON cr.ID = "
                                         "jd.CREDITACCOUNT_ID WHERE hd.SCREENTYPE_ID IN (22, 23) AND jd.OBJECTTYPE_ID = %2 AND "
                                         "jd.OBJECT_ID = %3")
                              .arg(QString::fromLatin1(ACode))
                              .arg(side.objectType)
                              .arg(side.object))
                       .toLongLong() *
                   (ADebit ? 1 : -1);
        };
        EXPECT_EQ(debtLeft(side), 0);
        EXPECT_EQ(sumOn("515", false), c.gain);
        EXPECT_EQ(sumOn("635", true), c.loss);
        EXPECT_EQ(sumOn("111", side.receipt), c.cash);
        // Nothing owed in dollars either: chosen again, the invoice proposes 0.
        auto form = dollarPayment(side, 25000);
        EXPECT_EQ(grid(*form), QStringList{QStringLiteral("HD003 %1 %2 0 0 0").arg(day(1), QString::fromLatin1(c.dollars))});

        // The first payment reopened shows its dollars and, saved again, writes the same lines.
        const QStringList stored = lines(first);
        auto reopened = openPayment(c.command, first);
        EXPECT_EQ(reopened->Amount(spPayment, 1).ToString(), QString::fromLatin1(c.payments.front().paid));
        reopened->grdTK->SetIsDirty(true);
        save(*reopened);
        ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
        EXPECT_EQ(lines(first), stored);
    }
}

// 100 USD invoiced at 25,000 (2,500,000) settled at 25,300 as 99 paid and 1 of discount. The
// discount relieves the invoice at its book rate, 1 × 25,000 = 25,000; the money, 99 × 25,300 =
// 2,504,700, relieves 99 × 25,000 = 2,475,000 and is worth 29,700 more, a loss (635) on a payment
// to the supplier and a gain (515) on a receipt from the customer. Every line the voucher writes,
// the rate difference and the discount too, carries the voucher's store, so that the voucher's
// lines of that store add up to the whole voucher: 2,475,000 + 29,700 + 25,000.
TEST_F(SalePaymentTest, TheRateDifferenceAndDiscountLinesKeepTheVouchersStore)
{
    const QString discount = Scalar(QStringLiteral("SELECT CODE FROM tblaccount WHERE ID = %1").arg(kDiscountAccount)).toString();
    const struct
    {
        int command;
        QStringList lines; // debit/credit by code, amount, store
    } cases[] = {
        {41, {"331/111 2475000 501", "635/111 29700 501", "331/" + discount + " 25000 501"}},
        {46, {"111/131 2475000 501", "111/515 29700 501", discount + "/131 25000 501"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command);
        const Side side = sideOf(c.command);
        invoiceFor(side, 2500000, kDollar, 25000);
        auto form = dollarPayment(side, 25300);
        form->ebtAccountDiscount_ID->SQLLookup()->SetID(kDiscountAccount);
        type(*form, spPayment, 1, QStringLiteral("99"));
        type(*form, spDiscount, 1, QStringLiteral("1"));
        save(*form);
        ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
        EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(dr.CODE, '/', cr.CODE, ' ', ROUND(jd.AMOUNT), ' ', "
                                        "IFNULL(jd.STOCK_ID, '-')) ORDER BY jd.LINE IS NULL, jd.LINE, jd.ID SEPARATOR ' | ') "
                                        "FROM tbljournaldetails jd JOIN tblaccount dr ON dr.ID = jd.DEBITACCOUNT_ID JOIN "
                                        "tblaccount cr ON cr.ID = jd.CREDITACCOUNT_ID WHERE jd.INVOICEHEADER_ID = %1")
                             .arg(lastVoucher()))
                      .toString()
                      .split(QStringLiteral(" | ")),
                  c.lines);
        EXPECT_EQ(debtLeft(side), 0);
    }
}

// What is paid beyond what a dollar invoice owes is an advance at the payment's own rate, an
// item of its own: only the part that settles the invoice closes at the invoice's. The user hears
// of it once saved. The invoice then owes nothing, so it proposes nothing; a refund typed on its
// row gives the advance back.
// - 100 USD bought at 25,000 = 2,500,000, paid 120 at 25,200 = 3,024,000: 331 debited 2,500,000
//   on the invoice + the 20 USD advance × 25,200 = 504,000 on a line of its own; 635 takes 100 ×
//   (25,200 - 25,000) = 20,000. Refunded -20 at 25,300: 506,000 come back, the advance's 504,000
//   leave 331, 515 gains 2,000; the invoice's own line moves nothing.
// - 100 USD sold at 25,000, received 150 at 26,000 = 3,900,000: 131 credited 2,500,000 + 50 ×
//   26,000 = 1,300,000 (131 at -1,300,000), 515 gains 100 × 1,000 = 100,000. Refunded -50 at
//   25,800: 1,290,000 paid out, the advance's 1,300,000 back on 131, 515 gains 10,000.
// - 600,000 đồng owed on HD002, received 700,000 đồng: 131 credited 700,000, 100,000 of it an
//   advance, no rate difference.
TEST_F(SalePaymentTest, AnOverpaymentIsAnAdvanceAtThePaymentsRateAndItsRefundClosesIt)
{
    const struct
    {
        int command;
        int paidRate;
        const char *paid;
        QString note;
        QStringList lines;  // debit/credit by code, amount, money moved
        qint64 advance;     // on the debt account once paid: debit - credit
        int refundRate;
        const char *refund;
        QStringList refundLines;
    } cases[] = {
        {41, 25200, "120",
         QStringLiteral("Hóa đơn HD003 chỉ còn phải trả 100.00 đô la; 20.00 đô la trả thêm được ghi là tiền ứng trước cho nhà "
                        "cung cấp theo tỷ giá 25,200 của phiếu."),
         {QStringLiteral("331/111 2500000 3024000"), QStringLiteral("331/111 504000 504000"), QStringLiteral("635/111 20000 20000")},
         504000, 25300, "-20",
         {QStringLiteral("111/331 0 506000"), QStringLiteral("111/331 504000 504000"), QStringLiteral("111/515 2000 2000")}},
        {46, 26000, "150",
         QStringLiteral("Hóa đơn HD003 chỉ còn phải thu 100.00 đô la; 50.00 đô la thu thêm được ghi là tiền khách hàng trả trước "
                        "theo tỷ giá 26,000 của phiếu."),
         {QStringLiteral("111/131 2500000 3900000"), QStringLiteral("111/131 1300000 1300000"),
          QStringLiteral("111/515 100000 100000")},
         -1300000, 25800, "-50",
         {QStringLiteral("131/111 0 1290000"), QStringLiteral("131/111 1290000 1290000"), QStringLiteral("131/515 10000 10000")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command);
        const Side side = sideOf(c.command);
        paidInDollars(side, c.paidRate, c.paid);
        EXPECT_EQ(texts(), QStringList{c.note});
        sink.clear();
        EXPECT_EQ(byCode(lastVoucher()), c.lines);
        EXPECT_EQ(debtLeft(side), c.advance);

        // The invoice paid in full proposes nothing; the refund typed on its row gives the advance back.
        auto refund = dollarPayment(side, c.refundRate);
        EXPECT_EQ(grid(*refund), QStringList{QStringLiteral("HD003 %1 100 0 0 0").arg(day(1))});
        type(*refund, spPayment, 1, QString::fromLatin1(c.refund));
        save(*refund);
        ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
        EXPECT_EQ(byCode(lastVoucher()), c.refundLines);
        // Nothing left in either currency.
        EXPECT_EQ(debtLeft(side), 0);
        EXPECT_EQ(grid(*dollarPayment(side, 25000)), QStringList{QStringLiteral("HD003 %1 100 0 0 0").arg(day(1))});
    }

    // In đồng the same word, and the whole money on 131.
    auto form = openPayment(46);
    header(*form);
    pay(*form, 1, kI1, QStringLiteral("700000"));
    save(*form);
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Hóa đơn HD002 chỉ còn phải thu 600,000 đồng; 100,000 đồng thu thêm được ghi là "
                                                  "tiền khách hàng trả trước.")});
    EXPECT_EQ(lines(lastVoucher()), QStringList{QStringLiteral("1 1/3 1 700000 0 1001")});
}

// A refund typed on an invoice's row gives back an advance at the rate it was paid at, in parts
// alike, and what it gives beyond the advance opens the named invoice's debt again at its rate.
// 100 USD booked at 25,000; the invoice paid in full proposes nothing.
// - Bought, paid 120 at 25,200: 20 USD of advance = 504,000. The supplier gives back 5 at 25,300
//   (126,500): 331 credited 504,000 × 5 / 20 = 126,000, 515 500; then the 15 left at 25,100
//   (376,500): 331 credited the last 378,000, 635 1,500. The invoice's own line moves nothing.
// - Sold, received 150 at 26,000: 50 USD of advance = 1,300,000. Given back 60 at 25,800
//   (1,548,000): 131 debited 1,300,000 for the advance and 10 × 25,000 = 250,000 of debt, 515
//   1,550,000 - 1,548,000 = 2,000 taken off the invoice's line (248,000); the invoice owes 10 USD
//   = 250,000 again.
TEST_F(SalePaymentTest, ARefundGivesBackTheAdvanceAtItsRateBeforeOpeningTheDebt)
{
    struct Refund
    {
        int rate;
        const char *proposed;
        const char *given;
        QStringList lines;  // debit/credit by code, amount, money moved
    };
    const struct
    {
        int command;
        int paidRate;
        const char *paid;
        std::vector<Refund> refunds;
        qint64 debt;       // left on the debt account
        const char *owed;  // then proposed in dollars
    } cases[] = {
        {41, 25200, "120",
         {{25300, "0", "-5",
           {QStringLiteral("111/331 0 126500"), QStringLiteral("111/331 126000 126000"), QStringLiteral("111/515 500 500")}},
          {25100, "0", "-15",
           {QStringLiteral("111/331 0 376500"), QStringLiteral("111/331 376500 376500"), QStringLiteral("635/331 1500 1500")}}},
         0, "0"},
        {46, 26000, "150",
         {{25800, "0", "-60",
           {QStringLiteral("131/111 248000 1548000"), QStringLiteral("131/111 1300000 1300000"),
            QStringLiteral("131/515 2000 2000")}}},
         250000, "10"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command);
        const Side side = sideOf(c.command);
        paidInDollars(side, c.paidRate, c.paid);
        sink.clear();
        for (const Refund &r : c.refunds) {
            SCOPED_TRACE(r.given);
            auto refund = dollarPayment(side, r.rate);
            EXPECT_EQ(refund->Amount(spPayment, 1).ToString(), QString::fromLatin1(r.proposed));
            type(*refund, spPayment, 1, QString::fromLatin1(r.given));
            save(*refund);
            ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
            EXPECT_EQ(byCode(lastVoucher()), r.lines);
        }
        EXPECT_EQ(debtLeft(side), c.debt);
        EXPECT_EQ(dollarPayment(side, 25000)->Amount(spBalance, 1).ToString(), QString::fromLatin1(c.owed));
    }
}

// An advance in dollars given back through the cash vouchers, as the receipt form gives it back:
// at the rate it was paid at, the difference to 515 or 635. 100 USD booked at 25,000, paid in
// full: the receipt form proposes nothing on it whatever is given back.
// - Sold, received 120 at 25,500: 20 USD of advance = 510,000 (debt 2,500,000 − 3,010,000).
//   The 20 paid back on a cash payment at 25,300 (506,000): 131 debited 510,000 (506,000 on
//   the line, 4,000 against 515), 111 credited 506,000: the customer owes 0 in both
//   currencies. Paid back 10 instead: 131 debited 510,000 × 10 / 20 = 255,000 (253,000 +
//   2,000 to 515): the advance still holds 10 USD = 255,000. Paid back 30, beyond the advance,
//   at 25,300 (759,000): the 20 of advance come off at 510,000 (506,000 on the line, 4,000
//   against 515), the other 10 are a new debt at the day's 25,300 (253,000), 131 debited 763,000,
//   111 credited 759,000: the customer owes 253,000, 10 USD, and nothing is booked on 635.
// - Bought, paid 120 at 25,200: 20 USD of advance = 504,000. The supplier gives the 20 back on a
//   cash receipt at 25,300 (506,000): 331 credited 504,000, 515 2,000, 111 debited 506,000.
TEST_F(SalePaymentTest, ADollarAdvanceGivenBackOnACashVoucherLeavesNothingOwed)
{
    const struct
    {
        int command, cashCommand, paidRate;
        const char *paid, *given;
        QStringList lines; // debit/credit by code, amount, money moved
        qint64 debt;       // left on the debt account
        const char *owed;  // what the receipt form then proposes, in dollars
    } cases[] = {
        {46, 51, 25500, "120", "20", {QStringLiteral("131/111 506000 506000"), QStringLiteral("131/515 4000 4000")}, 0, "0"},
        {46, 51, 25500, "120", "10", {QStringLiteral("131/111 253000 253000"), QStringLiteral("131/515 2000 2000")}, -255000,
         "0"},
        {46, 51, 25500, "120", "30",
         {QStringLiteral("131/111 506000 759000"), QStringLiteral("131/111 253000 253000"), QStringLiteral("131/515 4000 4000")},
         253000, "0"},
        {41, 50, 25200, "120", "20", {QStringLiteral("111/331 504000 506000"), QStringLiteral("111/515 2000 2000")}, 0, "0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.given) + " " + std::to_string(c.command));
        const Side side = sideOf(c.command);
        paidInDollars(side, c.paidRate, c.paid);
        sink.clear();
        auto cash = open<TfrmReceiveDetails>(c.cashCommand);
        cash->dedBILLDATE->SetValue(periodStart.addDays(4));
        cash->ebtDEBITACCOUNT_ID->SQLLookup()->SetID(kCash);
        cash->ebtStockIssue->SQLLookup()->SetID(kStore);
        // The partner chosen as the one money goes to or comes from.
        const TQorCardType kind = side.receipt ? ctCustomer : ctSupplier;
        TQorSQLLookup &partner = side.receipt ? *cash->ebtS_P_PERSON_ID->SQLLookup() : *cash->ebtOBJECT_ID->SQLLookup();
        partner.SetCardType(kind);
        partner.SetSQL(VoucherObjectSql(kind));
        partner.SetID(side.object);
        cash->ebtCURRENCY_ID->SQLLookup()->SetID(kDollar);
        cash->edtRATE->setText(QStringLiteral("25300"));
        cash->edtRATEExit();
        cash->grdTK->HideInplaceEdit();
        cash->grdTK->SetCellCardDetailsID(cvAccount, 1, cash->edlACCOUNT, side.debt);
        cash->grdTK->EditCellDone(cvAccount, 1);
        type(*cash, cvAmount, 1, QString::fromLatin1(c.given));
        save(*cash);
        ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
        const qint64 id = lastVoucher();
        EXPECT_EQ(byCode(id), c.lines);
        EXPECT_EQ(debtLeft(side), c.debt);
        EXPECT_EQ(dollarPayment(side, 25000)->Amount(spBalance, 1).ToString(), QString::fromLatin1(c.owed));
        // Opened again the line shows the dollars given; saved again the same.
        {
            auto stored = open<TfrmReceiveDetails>(c.cashCommand == 51 ? 59 : 58, id);
            EXPECT_EQ(stored->Amount(cvAmount, 1).ToString(), QString::fromLatin1(c.given));
            type(*stored, cvName, 1, QStringLiteral("Trả lại tiền ứng trước"));
            save(*stored);
            ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
        }
        EXPECT_EQ(byCode(id), c.lines);
        EXPECT_EQ(debtLeft(side), c.debt);
    }
}

// A voucher that would post nothing is refused with a word, and nothing is written: an invoice
// chosen with nothing paid, no row at all, or an invoice the object does not have.
TEST_F(SalePaymentTest, AVoucherThatWouldPostNothingIsRefused)
{
    const QString before = savedRows();
    const struct
    {
        const char *invoice;  // chosen (a code of the object) or typed
        const char *paid;
        QString refusal;
    } cases[] = {
        {"HD002", "0", kNothingToPost},
        {nullptr, nullptr, kNothingToPost},
        {"HD999", "100", QStringLiteral("Lỗi tại mã chứng từ \"HD999\". Bạn hãy kiểm tra lại.")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.refusal.toStdString());
        auto form = openPayment(46);
        header(*form);
        if (c.invoice && QLatin1String(c.invoice) == QLatin1String("HD002"))
            pay(*form, 1, kI1, QString::fromLatin1(c.paid));
        else if (c.invoice) {
            type(*form, spInvoice, 1, QString::fromLatin1(c.invoice));
            type(*form, spPayment, 1, QString::fromLatin1(c.paid));
        }
        save(*form);
        EXPECT_EQ(texts(), QStringList{c.refusal});
        sink.clear();
        EXPECT_EQ(savedRows(), before);
    }
}

// A row that pays nothing but grants a discount settles the invoice by the discount alone: it
// posts, and is saved. HD002 owes 600,000; the receipt pays 0 and grants 5 on it: the row's line
// moves no money (0, discount 5) and the discount line debits 23 and credits 131 with 5; opened
// again, the row shows HD002's 1,000,000, the discount 5, the 600,000 owed before it, and 0 paid.
TEST_F(SalePaymentTest, ARowSettledByADiscountAloneIsSavedWithItsDiscountLine)
{
    auto form = openPayment(46);
    header(*form);
    form->ebtAccountDiscount_ID->SQLLookup()->SetID(kDiscountAccount);
    pay(*form, 1, kI1, QStringLiteral("0"), QStringLiteral("5"));
    save(*form);
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    const qint64 v = lastVoucher();
    EXPECT_EQ(lines(v), (QStringList{QStringLiteral("1 1/3 1 0 5 1001"), QStringLiteral("- 23/3 1 5 0 1001")}));
    EXPECT_EQ(grid(*openPayment(46, v)), QStringList{QStringLiteral("HD002 %1 1000000 5 600000 0").arg(day(1))});
}

// A rate is a positive number the columns hold: 0, a negative rate, one of 20 digits or one with
// more decimals than the column keeps are refused where they are typed (the voucher keeps its
// rate), and a save with one typed writes nothing. 100 USD booked at 25,000 and received at
// 26,000: 131 less 2,500,000 and 515 100 × 1,000 = 100,000, cash 2,600,000; at -26,000 the loss
// would have been 5,100,000, at 0 (read as 1) 2,499,900.
TEST_F(SalePaymentTest, ARateNoBankQuotesIsRefusedWhereItIsTyped)
{
    const Side side = sideOf(46);
    invoiceFor(side, 2500000, kDollar, 25000);
    auto form = dollarPayment(side, 26000);
    const QString before = savedRows();
    for (const char *typed : {"-26000", "0", "12345678901234567890", "10000000000000000", "25000.00001", "abc", ""}) {
        SCOPED_TRACE(typed);
        form->edtRATE->setText(QString::fromLatin1(typed));
        EXPECT_FALSE(form->edtRATEExit());
        EXPECT_EQ(texts(), QStringList{RefusedRateText(QString::fromLatin1(typed))});
        EXPECT_EQ(form->CurrInfo().RATE, TQorDecimal(26000));
        EXPECT_EQ(form->edtRATE->text(), QStringLiteral("26,000"));
        sink.clear();
        form->edtRATE->setText(QString::fromLatin1(typed));
        save(*form);
        EXPECT_EQ(texts(), QStringList{RefusedRateText(QString::fromLatin1(typed))});
        sink.clear();
        EXPECT_EQ(savedRows(), before);
    }
    // The largest and the smallest the column keeps are rates.
    for (const auto &[typed, rate] : {std::pair{"9,999,999,999,999,999.9999", "9999999999999999.9999"}, {"0.0001", "0.0001"}}) {
        form->edtRATE->setText(QString::fromLatin1(typed));
        EXPECT_TRUE(form->edtRATEExit()) << typed;
        EXPECT_EQ(form->CurrInfo().RATE.ToString(), QString::fromLatin1(rate));
    }
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    form->edtRATE->setText(QStringLiteral("26,000"));
    save(*form);
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    EXPECT_EQ(lines(lastVoucher()), (QStringList{QStringLiteral("1 1/3 1 2500000 0 1006"),
                                                 QStringLiteral("- 1/%1 1 100000 0 1006")
                                                     .arg(Scalar(QStringLiteral("SELECT ID FROM tblaccount WHERE CODE = '515'")).toInt())}));
    EXPECT_EQ(debtLeft(side), 0);
}

// A refund made against an invoice counts against what was paid on it: HD001's 500,000 paid in
// full, then 200,000 paid back to the customer, owes 200,000 again and is offered for them.
TEST_F(SalePaymentTest, ARefundOpensAPaidInvoiceAgain)
{
    Exec(QStringLiteral("INSERT INTO tblinvoiceheader (ID, CODE, BILLDATE, PERIOD_ID, SCREENTYPE_ID, TRANSTYPE_ID, OBJECTTYPE_ID, "
                        "OBJECT_ID) VALUES (1009, 'PT9003', '%1', %2, 22, 35, 1, 501);"
                        "INSERT INTO tbljournaldetails (INVOICEHEADER_ID, INVOICEHEADER2_ID, DEBITACCOUNT_ID, CREDITACCOUNT_ID, `ABS`, "
                        "OBJECTTYPE_ID, OBJECT_ID, AMOUNT, LINE) VALUES (1009, 1002, 3, 1, -1, 1, 501, 200000, 1)")
             .arg(periodStart.addDays(3).toString(Qt::ISODate))
             .arg(CurrentPeriodID));
    auto form = openPayment(46);
    header(*form);
    QStringList listed;
    const auto rows = ExecuteOrRaise(cnn(), form->CurrentSQL());
    for (rows->First(); !rows->Eof(); rows->Next())
        listed << QStringList{rows->FieldByName(QStringLiteral("CODE")).AsString(),
                              TQorDecimal::FromVariant(rows->FieldByName(QStringLiteral("PAID")).Value()).ToString(),
                              TQorDecimal::FromVariant(rows->FieldByName(QStringLiteral("BALANCEDUEDATE")).Value()).ToString()}
                      .join(u' ');
    // 500,000 - 200,000 = 300,000 paid on HD001.
    EXPECT_EQ(listed, (QStringList{QStringLiteral("HD002 400000 600000"), QStringLiteral("HD001 300000 200000")}));
    pay(*form, 1, kI2, QStringLiteral("200000"));
    EXPECT_EQ(grid(*form), QStringList{QStringLiteral("HD001 %1 500000 0 200000 200000").arg(day(2))});
}

// A new payment takes the currency its partner is kept in: a supplier kept in dollars starts it in
// dollars at the currency's rate; a customer kept in none starts it in đồng. A stored voucher
// keeps its own.
TEST_F(SalePaymentTest, ThePartnersCurrencyIsProposed)
{
    Exec(QStringLiteral("UPDATE tblsupplier SET CURRENCY_ID = %1 WHERE ID = %2").arg(kDollar).arg(kSupplier));
    const struct
    {
        int command;
        int object;
        qint64 currency;
        const char *rate;
    } cases[] = {{41, kSupplier, kDollar, "23000"}, {46, kCustomer2, 1, "1"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command);
        auto form = openPayment(c.command);
        form->ebtCURRENCY_ID->SQLLookup()->SetID(c.currency == 1 ? kDollar : 1);
        form->ebtOBJECT_ID->SQLLookup()->SetID(c.object);
        EXPECT_EQ(form->ebtCURRENCY_ID->SQLLookup()->ID(), c.currency);
        EXPECT_EQ(form->CurrInfo().RATE.ToString(), QString::fromLatin1(c.rate));
    }
    // Saved in đồng at rate 1, reopened: the supplier's dollars do not replace it.
    Exec(QStringLiteral("INSERT INTO tblinvoiceheader (ID, CODE, BILLDATE, PERIOD_ID, SCREENTYPE_ID, TRANSTYPE_ID, OBJECTTYPE_ID, "
                        "OBJECT_ID, CURRENCY_ID, RATE) VALUES (1009, 'PC9001', '%1', %2, 23, 36, 2, %3, 1, 1)")
             .arg(periodStart.addDays(3).toString(Qt::ISODate))
             .arg(CurrentPeriodID)
             .arg(kSupplier));
    EXPECT_EQ(openPayment(41, 1009)->ebtCURRENCY_ID->SQLLookup()->ID(), 1);
    Exec(QStringLiteral("UPDATE tblsupplier SET CURRENCY_ID = NULL WHERE ID = %1").arg(kSupplier));
}

// A chart without a 515 of its own (its own account took the place the template gives 515) gets
// one under the financial income's category the first time a gain is booked; 270,000 owed paid
// as 11.74 dollars at 23,000 = 270,020 gains 20.
TEST_F(SalePaymentTest, AChartWithoutAnExchangeAccountGetsOne)
{
    Exec(QStringLiteral("UPDATE tblaccount SET CODE = 'X515' WHERE CODE = '515';"
                        "INSERT INTO tblinvoiceheader (ID, CODE, BILLDATE, PERIOD_ID, SCREENTYPE_ID, TRANSTYPE_ID, OBJECTTYPE_ID, "
                        "OBJECT_ID) VALUES (1006, 'HD003', '%1', %2, 5, 4, 1, 502);"
                        "INSERT INTO tbljournaldetails (INVOICEHEADER_ID, DEBITACCOUNT_ID, CREDITACCOUNT_ID, OBJECTTYPE_ID, OBJECT_ID, "
                        "AMOUNT, LINE) VALUES (1006, 3, 9, 1, 502, 270000, 1)")
             .arg(periodStart.addDays(1).toString(Qt::ISODate))
             .arg(CurrentPeriodID));
    auto form = dollarReceipt();
    pay(*form, 1, 1006, QStringLiteral("11.74"));
    save(*form);
    EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    EXPECT_EQ(row(QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS(' ', a.CODE, a.ACCOUNTCAT_ID, ROUND(jd.AMOUNT))) FROM tbljournaldetails jd "
                                 "JOIN tblaccount a ON a.ID = jd.CREDITACCOUNT_ID WHERE jd.INVOICEHEADER_ID = %1 AND jd.LINE IS NULL"),
                  lastVoucher()),
              QStringLiteral("515 20 20"));
    Exec(QStringLiteral("DELETE FROM tbljournaldetails WHERE LINE IS NULL; DELETE FROM tblaccount WHERE CODE = '515';"
                        "UPDATE tblaccount SET CODE = '515' WHERE CODE = 'X515'"));
}

// A payment short of the balance settles nothing: no rate line, the rest stays owed.
TEST_F(SalePaymentTest, APartPaymentInDollarsBooksNoRateDifference)
{
    auto form = openPayment(46);
    header(*form);
    form->ebtCURRENCY_ID->SQLLookup()->SetID(kDollar);
    form->edtRATE->setText(QStringLiteral("26000"));
    form->edtRATEExit();
    // I1 owes 600,000; 10 dollars at 26,000 pay 260,000 of it.
    pay(*form, 1, kI1, QStringLiteral("10"));
    save(*form);
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    EXPECT_EQ(lines(lastVoucher()), QStringList{QStringLiteral("1 1/3 1 260000 0 1001")});
}

// The rate typed after the rows are chosen shows them again at it: HD003 owes 270,000 and HD004
// 130,000. At the dollar's 23,000 they read 270,000 / 23,000 = 11.7391… → 11.74 and 130,000 /
// 23,000 = 5.6521… → 5.65; typed 27,000, 270,000 / 27,000 = 10 and 130,000 / 27,000 = 4.8148… →
// 4.81. HD003's payment, as proposed, follows; the 3 typed over HD004's proposal stays.
TEST_F(SalePaymentTest, ARateTypedAfterTheRowsShowsThemAgainAtIt)
{
    Exec(QStringLiteral("INSERT INTO tblinvoiceheader (ID, CODE, BILLDATE, PERIOD_ID, SCREENTYPE_ID, TRANSTYPE_ID, OBJECTTYPE_ID, "
                        "OBJECT_ID) VALUES (1006, 'HD003', '%1', %2, 5, 4, 1, 502), (1007, 'HD004', '%1', %2, 5, 4, 1, 502);"
                        "INSERT INTO tbljournaldetails (INVOICEHEADER_ID, DEBITACCOUNT_ID, CREDITACCOUNT_ID, OBJECTTYPE_ID, OBJECT_ID, "
                        "AMOUNT, LINE) VALUES (1006, 3, 9, 1, 502, 270000, 1), (1007, 3, 9, 1, 502, 130000, 1)")
             .arg(periodStart.addDays(1).toString(Qt::ISODate))
             .arg(CurrentPeriodID));
    auto form = dollarReceipt();
    pay(*form, 1, 1006, QStringLiteral("11.74"));
    pay(*form, 2, 1007, QStringLiteral("3"));
    EXPECT_EQ(grid(*form), (QStringList{QStringLiteral("HD003 %1 11.74 0 11.74 11.74").arg(day(1)),
                                        QStringLiteral("HD004 %1 5.65 0 5.65 3").arg(day(1))}));
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    QApplication::setActiveWindow(form.get());
    form->edtRATE->setFocus();
    form->edtRATE->selectAll();
    QTest::keyClicks(form->edtRATE, QStringLiteral("27000"));
    QTest::keyClick(form->edtRATE, Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_EQ(grid(*form), (QStringList{QStringLiteral("HD003 %1 10 0 10 10").arg(day(1)),
                                        QStringLiteral("HD004 %1 4.81 0 4.81 3").arg(day(1))}));
    // 10 + 4.81 owed, 10 + 3 paid.
    EXPECT_DOUBLE_EQ(form->edtItemsAmount->FloatValue(), 14.81);
    EXPECT_DOUBLE_EQ(form->edtPaymentAmount->FloatValue(), 13);
}

// The chooser lists the invoices in the voucher's currency, as the rows show them once chosen.
// A đồng invoice of 270,000 at the voucher's 23,000 reads 270,000 / 23,000 = 11.7391… → 11.74,
// and at a typed 27,000, 270,000 / 27,000 = 10. A dollar invoice of 100 USD booked at 25,000
// (2,500,000) and paid 40 at 26,000 reads 100, 40 paid and 100 − 40 = 60 owed, whatever the
// voucher's rate, for a receipt and for a payment to a supplier alike.
TEST_F(SalePaymentTest, TheChooserListsTheInvoicesInTheVouchersCurrency)
{
    invoiceFor(sideOf(46), 270000);
    auto form = dollarReceipt();
    EXPECT_EQ(chooser(*form), QStringList{QStringLiteral("HD003 11.74 0 11.74")});
    form->edtRATE->setText(QStringLiteral("27000"));
    form->edtRATEExit();
    EXPECT_EQ(chooser(*form), QStringList{QStringLiteral("HD003 10 0 10")});
    // Back in đồng, the list is in đồng again.
    form->ebtCURRENCY_ID->SQLLookup()->SetID(1);
    EXPECT_EQ(chooser(*form), QStringList{QStringLiteral("HD003 270000 0 270000")});

    for (int command : {46, 41}) {
        SCOPED_TRACE(command);
        paidInDollars(sideOf(command), 26000, "40");
        ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
        auto next = dollarPayment(sideOf(command), 25500);
        EXPECT_EQ(chooser(*next), QStringList{QStringLiteral("HD003 100 40 60")});
        EXPECT_EQ(grid(*next), QStringList{QStringLiteral("HD003 %1 100 0 60 60").arg(day(1))});
    }
}

// What is refused leaves nothing written: a discount without its account, no object at all.
TEST_F(SalePaymentTest, ARefusedReceiptWritesNothing)
{
    auto form = openPayment(46);
    header(*form);
    pay(*form, 1, kI1, QStringLiteral("100"), QStringLiteral("5"));
    const QString before = savedRows();
    save(*form);
    ASSERT_EQ(texts().size(), 1);
    EXPECT_EQ(texts().first(), QStringLiteral("Hệ thống yêu cầu nhập dữ liệu tại \"Tài khoản chiết khấu:\"."));
    EXPECT_EQ(savedRows(), before);
    sink.clear();
    form->ebtOBJECT_ID->SQLLookup()->SetID(0);
    form->memOBJECTNAME->clear();
    type(*form, spDiscount, 1, QStringLiteral("0"));
    save(*form);
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Đơn vị nộp tiền: không được để trống.")});
    EXPECT_EQ(savedRows(), before);

    // Discounts of +10 on one invoice and -10 on another add up to nothing, yet each is a line
    // of its own: the account they are booked on is still required.
    sink.clear();
    auto both = openPayment(46);
    header(*both);
    pay(*both, 1, kI1, QStringLiteral("100"), QStringLiteral("10"));
    pay(*both, 2, kI2, QStringLiteral("50"), QStringLiteral("-10"));
    save(*both);
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Hệ thống yêu cầu nhập dữ liệu tại \"Tài khoản chiết khấu:\".")});
    EXPECT_EQ(savedRows(), before);
}

// A payer typed as free text: no object on the header or on any line.
TEST_F(SalePaymentTest, AFreeTextPayerLeavesTheObjectEmpty)
{
    auto form = openPayment(46);
    header(*form);
    pay(*form, 1, kI1, QStringLiteral("100"), QStringLiteral("5"));
    form->ebtAccountDiscount_ID->SQLLookup()->SetID(kDiscountAccount);
    form->chbSearchInCard->setChecked(false);
    form->memOBJECTNAME->setPlainText(QStringLiteral("Anh Tư 'chợ Lớn'"));
    save(*form);
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    const qint64 v = lastVoucher();
    EXPECT_EQ(row(QStringLiteral("SELECT CONCAT_WS('|', OBJECTNAME, IFNULL(OBJECT_ID, '-'), IFNULL(OBJECTTYPE_ID, '-')) FROM "
                                 "tblinvoiceheader WHERE ID=%1"),
                  v),
              QStringLiteral("Anh Tư 'chợ Lớn'|-|-"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM tbljournaldetails WHERE INVOICEHEADER_ID=%1 AND OBJECT_ID IS NULL AND "
                                    "OBJECTTYPE_ID IS NULL")
                         .arg(v))
                  .toInt(),
              2);
}

// The receipts share the cash receipts' numbers: "#AutoCode" draws from that series, and a
// number another voucher took is replaced from it; the voucher stays a payment against invoices.
TEST_F(SalePaymentTest, NumbersComeFromTheCashReceiptSeries)
{
    auto form = openPayment(46);
    header(*form);
    pay(*form, 1, kI1, QStringLiteral("100"));
    form->edtCODE->setText(QStringLiteral("#autocode"));
    save(*form);
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    const qint64 first = lastVoucher();
    const QString firstCode = row(QStringLiteral("SELECT CODE FROM tblinvoiceheader WHERE ID=%1"), first);
    EXPECT_TRUE(firstCode.startsWith(QStringLiteral("PT"))) << firstCode.toStdString();
    EXPECT_EQ(form->TransTypeID, 35);

    // Typed again on the next voucher: the save offers the next number of the series instead,
    // and the voucher is saved under it.
    form = openPayment(46);
    header(*form);
    pay(*form, 1, kI1, QStringLiteral("50"));
    form->edtCODE->setText(firstCode);
    save(*form);
    ASSERT_EQ(lastVoucher(), first) << "refused while the number is taken";
    const QString offered = form->edtCODE->text();
    EXPECT_TRUE(offered.startsWith(QStringLiteral("PT")) && offered != firstCode) << offered.toStdString();
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Số chứng từ \"%1\" đã có trong CSDL, chương trình tạo số chứng từ mới là \"%2\".")
                                       .arg(firstCode, offered)});
    sink.clear();
    save(*form);
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    const qint64 second = lastVoucher();
    EXPECT_EQ(row(QStringLiteral("SELECT CONCAT(CODE, '/', TRANSTYPE_ID) FROM tblinvoiceheader WHERE ID=%1"), second),
              offered + QStringLiteral("/35"));
    EXPECT_EQ(form->TransTypeID, 35);
}

// ------------------------------------------------------------------------------------------------
// Opening balances by object

// Customers' opening balances on the receivables (a debit-nature account) at rate 2: a positive
// balance on the debit side, a negative one on the credit side, both stored positive.
TEST_F(SalePaymentTest, CustomerOpeningsTakeTheirSideFromTheSign)
{
    auto form = open<TfrmOpeningObjects>(70);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("TỒN ĐẦU KHÁCH HÀNG"));
    EXPECT_EQ(form->TransTypeID, 28);
    EXPECT_EQ(form->dedBILLDATE->Value(), periodStart.addDays(-1));
    ASSERT_FALSE(form->edtCODE->text().isEmpty()) << "the number is taken as the voucher starts";
    EXPECT_EQ(form->memNAME->toPlainText(), QStringLiteral("TỒN ĐẦU KHÁCH HÀNG Số : [%1]").arg(form->edtCODE->text()));
    form->ebtStockIssue->SQLLookup()->SetID(kStore);
    form->edtRATE->setText(QStringLiteral("2"));
    // Two customers chosen at once fill this row and the next.
    form->PlaceObjects({kCustomer, kCustomer2}, 1);
    EXPECT_EQ(form->grdTK->Cells(ooObject, 2), QStringLiteral("KH02"));
    EXPECT_EQ(form->grdTK->Cells(ooName, 2), QStringLiteral("Tiệm Hồng Phúc"));
    EXPECT_EQ(form->grdTK->Cells(ooAccount, 2), QStringLiteral("131"));
    type(*form, ooAmount, 1, QStringLiteral("100"));
    type(*form, ooAmount, 2, QStringLiteral("-50"));
    EXPECT_DOUBLE_EQ(form->edtItemsAmount->FloatValue(), 50);
    save(*form);
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    const qint64 v = lastVoucher();
    EXPECT_EQ(row(QStringLiteral("SELECT CONCAT_WS('|', TRANSTYPE_ID, SCREENTYPE_ID, DEBITACCOUNT_ID, ROUND(ITEMSAMOUNT), "
                                 "OBJECTTYPE_ID, STATUS_ID, BILLDATE) FROM tblinvoiceheader WHERE ID=%1"),
                  v),
              QStringLiteral("28|19|3|100|1|3|%1 00:00:00").arg(periodStart.addDays(-1).toString(Qt::ISODate)));
    EXPECT_EQ(lines(v), (QStringList{QStringLiteral("1 3/- 1 200 0 -"), QStringLiteral("2 -/3 -1 100 0 -")}));
    auto stored = open<TfrmOpeningObjects>(70, v);
    EXPECT_EQ(stored->grdTK->Cells(ooObject, 1), QStringLiteral("KH01"));
    EXPECT_EQ(stored->Amount(ooAmount, 1), TQorDecimal(100));
    EXPECT_EQ(stored->grdTK->Cells(ooObject, 2), QStringLiteral("KH02"));
    EXPECT_EQ(stored->Amount(ooAmount, 2), TQorDecimal(-50));
    EXPECT_EQ(stored->grdTK->Cells(ooAccount, 2), QStringLiteral("131"));
}

// Jobs as the object (the job kind and the other objects' kind): the job is stored as the line's
// job and comes back in the object column.
TEST_F(SalePaymentTest, JobOpeningsKeepTheJobInItsColumn)
{
    for (int command : {172, 72}) {
        SCOPED_TRACE(command);
        auto form = open<TfrmOpeningObjects>(command);
        EXPECT_EQ(form->FieldObject(), QStringLiteral("JOB_ID"));
        form->ebtStockIssue->SQLLookup()->SetID(kStore);
        form->PlaceObjects({kJob}, 1);
        type(*form, ooAmount, 1, QStringLiteral("10"));
        save(*form);
        ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
        const qint64 v = lastVoucher();
        EXPECT_EQ(row(QStringLiteral("SELECT CONCAT_WS('|', JOB_ID, OBJECT_ID, IFNULL(OBJECTTYPE_ID, '-')) FROM tbljournaldetails "
                                     "WHERE INVOICEHEADER_ID=%1"),
                      v),
                  QStringLiteral("501|501|-"));
        auto stored = open<TfrmOpeningObjects>(command, v);
        EXPECT_EQ(stored->grdTK->Cells(ooObject, 1), QStringLiteral("VV01"));
        EXPECT_EQ(stored->Amount(ooAmount, 1), TQorDecimal(10));
    }
}

// With approval on, an opening voucher is approved only when an approver saves it.
TEST_F(SalePaymentTest, OnlyAnApproverSavesApprovedOpenings)
{
    SessionInfo[lrApproveTrans] = 1;
    UserDetails.IsAdmin = false;
    for (const bool approver : {false, true}) {
        TQorCardDetails d = details(70);
        d.UserDetails = UserDetails;
        d.RightDetails.APPROVAL = approver;
        d.RightDetails.CommandInfo.COMMAND_ID = 70;
        auto form = std::make_unique<TfrmOpeningObjects>();
        form->construct(nullptr, &cnn(), nullptr, d, false, 0);
        form->ebtStockIssue->SQLLookup()->SetID(kStore);
        form->PlaceObjects({kCustomer}, 1);
        type(*form, ooAmount, 1, QStringLiteral("10"));
        save(*form);
        ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
        EXPECT_EQ(row(QStringLiteral("SELECT STATUS_ID FROM tblinvoiceheader WHERE ID=%1"), lastVoucher()),
                  approver ? QStringLiteral("3") : QStringLiteral("1"));
    }
}

// A receipt whose line writer loses the line's credit account (the customer's 131) on the way:
// 100 paid on I1 would debit 111 alone. Refused, nothing written.
TEST_F(SalePaymentTest, APaymentLineWithoutItsCreditIsRefused)
{
    struct CreditLostPayment : TfrmSalePayment
    {
        void DoChangeDetailSQL(int, int, QString &ASql) override
        {
            ASql.replace(QRegularExpression(QStringLiteral("CREDITACCOUNT_ID = \\d+")), QStringLiteral("CREDITACCOUNT_ID = NULL"));
        }
    };
    auto form = open<CreditLostPayment>(46);
    header(*form);
    pay(*form, 1, kI1, QStringLiteral("100"));
    const QString before = savedRows();
    save(*form);
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Dòng 1 của hóa đơn HD002 100 ghi Nợ 111 nhưng thiếu tài khoản Có. Chứng từ "
                                                  "chưa được lưu.")});
    EXPECT_EQ(savedRows(), before);
}
