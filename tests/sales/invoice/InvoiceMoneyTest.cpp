// The money an invoice writes, figures worked out by hand: every stored amount in the book
// currency whatever the voucher's currency, reopened as typed; the header discount and the paid
// remainder on the right side of the payment account, proved by a trial balance; goods bought in
// dollars costed in đồng; the missing partner named; a deleted cash voucher made again.
#include "sales/invoice/InvoiceSaveFixture.h"

#include "controls/QorMemo.h"

#include <QApplication>

namespace invsave {

class InvoiceMoneyTest : public InvoiceSaveTest
{
protected:
    // A form of the command, a new one or the stored voucher AID; orders keep their own table.
    std::unique_ptr<Form> kind(int ACommand, bool AOrder, qint64 AID = 0)
    {
        if (!AOrder)
            return voucher(ACommand, AID == 0 ? kCredit : 0, AID);
        TQorCardDetails d = details(ACommand);
        d.TABLENAME = QStringLiteral("tblorderheader");
        auto form = std::make_unique<Form>();
        form->construct(nullptr, &cnn(), nullptr, d, AID > 0, AID);
        if (AID == 0) {
            form->dedBILLDATE->SetValue(periodStart.addDays(3));
            form->ebtOBJECT_ID->SQLLookup()->SetID(form->IsPurchase() ? kSupplier : kCustomer);
            form->ebtStockIssue->SQLLookup()->SetID(kStore);
        }
        return form;
    }
    // The amounts the screen shows: the line's quantity, price, amount and VAT, and the total due.
    static QStringList shown(const Form &AForm)
    {
        QStringList out;
        for (int col : {icQty, icPrice, icAmount, icTaxAmount})
            out << AForm.Cell(col, 1).ToString();
        out << TQorDecimal::FromDouble(AForm.edtPayment->FloatValue()).ToString();
        return out;
    }
    // Each account's debits less its credits over the lines of the vouchers AIDs and the stock
    // and cash vouchers saved with them, as "account balance"; the last entry is "D-C=" the
    // debits less the credits of every line.
    static QString trialBalance(const QStringList &AIDs)
    {
        const QString vouchers =
            QStringLiteral("SELECT ID FROM tblinvoiceheader WHERE ID IN (%1) OR INVOICELINK_ID IN (%1)").arg(AIDs.join(u','));
        const QString sides = QStringLiteral("SELECT DEBITACCOUNT_ID AS ACC, AMOUNT AS D, 0 AS C FROM %1 WHERE INVOICEHEADER_ID IN "
                                             "(%2) UNION ALL SELECT CREDITACCOUNT_ID, 0, AMOUNT FROM %1 WHERE INVOICEHEADER_ID IN (%2)");
        const QString all = sides.arg(QStringLiteral("tbljournaldetails"), vouchers) + QStringLiteral(" UNION ALL ") +
                            sides.arg(QStringLiteral("tblstockreceive"), vouchers);
        return rows(QStringLiteral("SELECT ACC, SUM(D) - SUM(C) FROM (%1) t WHERE ACC IS NOT NULL GROUP BY ACC "
                                   "HAVING SUM(D) <> SUM(C) ORDER BY ACC")
                        .arg(all)) +
               QStringLiteral(" | D-C=") +
               rows(QStringLiteral("SELECT 0+SUM(IF(ACC IS NULL, 0, D)) - SUM(IF(ACC IS NULL, 0, C)) FROM (%1) t").arg(all));
    }
};

// One line of 10 at 12.50 dollars (rate 25,000) or at 312,500 đồng (rate 1), VAT 10 %: whatever
// the currency, the rows hold 10 × 312,500 = 3,125,000 for the goods, 312,500 of VAT and
// 3,437,500 due; the linked stock and cash vouchers and the journal too. Reopened, each voucher
// shows what was typed.
TEST_F(InvoiceMoneyTest, EveryVoucherStoresTheBookCurrencyAndReopensAsTyped)
{
    struct TCase
    {
        const char *what;
        int command;
        bool order;
        bool isReturn;
        int paymentKind;
        const char *lineSql; // %1: the voucher
        const char *line;
        const char *headerSql;
        const char *header;
        const char *vat; // the VAT journal line: amount and sign
    };
    const TCase cases[] = {
        {"purchase paid in cash", 40, false, false, kPaidInCash,
         "SELECT QTY, UNITCOST, ITEMSAMOUNT, AMOUNT, TAXAMOUNT FROM tblstockreceive WHERE INVOICEHEADER_ID=%1",
         "10 312500 312500 3125000 312500",
         // the invoice, its stock voucher (the goods) and its cash voucher (what was paid)
         "SELECT ITEMSAMOUNT, PAYMENT FROM tblinvoiceheader WHERE ID=%1 OR INVOICELINK_ID=%1 ORDER BY ID",
         "3125000 3437500 | 3125000 3437500 | 3437500 3437500", "312500 1"},
        {"sale", 45, false, false, kCredit,
         "SELECT QTY, ITEMSAMOUNT, TAXAMOUNT FROM tblstockreceive WHERE INVOICEHEADER_ID=%1", "10 312500 312500",
         "SELECT ITEMSAMOUNT, PAYMENT FROM tblinvoiceheader WHERE ID=%1", "3125000 3437500", "312500 1"},
        {"sale return", 45, false, true, kCredit,
         "SELECT QTY, `ABS`, ITEMSAMOUNT FROM tblstockreceive WHERE INVOICEHEADER_ID=%1", "10 -1 312500",
         "SELECT ITEMSAMOUNT, PAYMENT FROM tblinvoiceheader WHERE ID=%1", "-3125000 -3437500", "312500 -1"},
        {"sale order", 44, true, false, 0,
         "SELECT QTY, ITEMSAMOUNT, AMOUNT, TAXAMOUNT FROM tblorderdetails WHERE INVOICEHEADER_ID=%1", "10 312500 3125000 312500",
         "SELECT ITEMSAMOUNT, PAYMENT FROM tblorderheader WHERE ID=%1", "3125000 3437500", ""},
        {"service purchase", 95, false, false, kCredit,
         "SELECT QTY, ITEMSAMOUNT, AMOUNT FROM tbljournaldetails WHERE INVOICEHEADER_ID=%1 AND SERVICE_ID=701",
         "10 312500 3125000", "SELECT ITEMSAMOUNT, PAYMENT FROM tblinvoiceheader WHERE ID=%1", "3125000 3437500", "312500 1"},
    };
    const struct
    {
        int currency;
        const char *price;
    } currencies[] = {{kUsd, "12.50"}, {1, "312500"}};
    for (const TCase &c : cases) {
        for (const auto &money : currencies) {
            SCOPED_TRACE(std::string(c.what) + " at " + money.price);
            sink.clear();
            auto form = kind(c.command, c.order);
            if (c.paymentKind > 0)
                form->ebtPAYMENTKIND_ID->SQLLookup()->SetID(c.paymentKind);
            if (c.isReturn) {
                // The return's type starts the partner afresh.
                form->SetInvoiceTypeID(kReturnInvoiceType);
                form->ebtOBJECT_ID->SQLLookup()->SetID(kCustomer);
            }
            form->ebtCURRENCY_ID->SQLLookup()->SetID(money.currency);
            const int item = c.command == 95 ? 701 : kRice;
            lines(*form, {{item, "10", money.price}});
            if (c.command == 95) {
                form->grdTK->SetCellCardDetailsID(icTax, 1, form->edlTax, kTenPercent);
                form->EditCellDone(form->grdTK, icTax, 1, true);
                form->DoUpdateGrid(icAmount, 1, true);
            }
            const QStringList typed = shown(*form);
            saved(*form);
            const qint64 id = form->GetCardID();
            EXPECT_EQ(rows(QString::fromLatin1(c.lineSql).arg(id)), QString::fromLatin1(c.line));
            EXPECT_EQ(rows(QString::fromLatin1(c.headerSql).arg(id)), QString::fromLatin1(c.header));
            if (!c.order)
                EXPECT_EQ(journal(id, 5), QString::fromLatin1(c.vat));
            auto reopened = kind(c.command, c.order, id);
            EXPECT_EQ(shown(*reopened), typed);
        }
    }
}

// A dollar purchase on credit at 25,000: 10 × 12.50 = 125 dollars, other costs 5, a header
// discount of 2.50 (VAT 10 % on 125 − 2.50: 12.25) and 10 paid: 125 + 12.25 + 5 − 2.50 = 139.75
// due and 129.75 left. The header stores đồng (62,500 of discount, 125,000 of other costs, 250,000
// paid, 3,493,750 due, 3,243,750 left) and reopens in the dollars typed.
TEST_F(InvoiceMoneyTest, ADollarInvoicesHeaderAmountsReopenAsTyped)
{
    auto bought = voucher(40, kCredit);
    bought->ebtCURRENCY_ID->SQLLookup()->SetID(kUsd);
    lines(*bought, {{kRice, "10", "12.50"}});
    leave(bought->edtORTHEREXPENSES, QStringLiteral("5"));
    leave(bought->edtDISCOUNTING, QStringLiteral("2.50"));
    leave(bought->edtPaymented, QStringLiteral("10"));
    const auto header = [](const Form &AForm) {
        QStringList out;
        for (const TQorEdit *edit : {AForm.edtORTHEREXPENSES, AForm.edtDISCOUNTING, AForm.edtPaymented, AForm.edtPayment,
                                     AForm.edtTotal})
            out << TQorDecimal::FromDouble(edit->FloatValue()).ToString();
        return out.join(u' ');
    };
    ASSERT_EQ(header(*bought), QStringLiteral("5 2.5 10 139.75 129.75"));
    saved(*bought);
    const qint64 id = bought->GetCardID();
    EXPECT_EQ(rows(QStringLiteral("SELECT ORTHEREXPENSES, DISCOUNTING, PAYMENTED, PAYMENT, REFUND FROM tblinvoiceheader "
                                  "WHERE ID = %1")
                       .arg(id)),
              QStringLiteral("125000 62500 250000 3493750 -3243750"));
    auto reopened = voucher(40, 0, id);
    EXPECT_EQ(header(*reopened), QStringLiteral("5 2.5 10 139.75 129.75"));
}

// Three invoices paid in cash, worked by hand (accounts: 1 cash, 9 revenue, 16 VAT paid, 24 VAT
// due, 39 the other income of an overpayment, 6 goods):
// - a sale of 10 × 1,500 with a header discount of 300 and VAT 10 % on the price after it,
//   1,470: 16,170 due, 16,500 paid; the discount debits revenue and credits cash, the 330 paid
//   over credits 39;
// - a return of 2 of them: 3,000 of revenue and 300 of VAT paid back;
// - a purchase of 10 × 12.50 dollars at 25,000 with VAT: 3,125,000 of goods and 312,500 of VAT.
// Cash moves by what was paid: 16,500 − 3,300 − 3,437,500 = −3,424,300; revenue is the gross
// less the discount and the return: −(15,000 − 300 − 3,000) = −11,700; debits equal credits.
TEST_F(InvoiceMoneyTest, ATrialBalanceOfThreeInvoicesMatchesTheHandFigures)
{
    Exec(QStringLiteral("INSERT INTO tblinventory (ID, CODE, NAME, KIND_ID, COS_ID, UNIT_ID, PURCHASEUNIT_ID, SALEUNIT_ID, TAX_ID,"
                        " PURCHASEACCOUNT_ID, COSACCOUNNT_ID, INCOMEACCOUNT_ID) VALUES"
                        " (711, 'NEP', 'Gạo nếp cái hoa vàng', 1, 2, 501, 501, 501, 5, 6, 10, 9);"
                        "INSERT INTO tblunitcalc (ITEM_ID, UNIT_ID, UNIT2_ID, RATE, `INDEX`) VALUES (711, 501, 501, 1, 1)"));
    QStringList ids;
    auto sale = voucher(45, kPaidInCash);
    lines(*sale, {{711, "10", "1500"}});
    leave(sale->edtDISCOUNTING, QStringLiteral("300"));
    ASSERT_EQ(sale->edtPayment->FloatValue(), 16170);
    leave(sale->edtPaymented, QStringLiteral("16500"));
    saved(*sale);
    ids << QString::number(sale->GetCardID());

    auto back = voucher(45, kPaidInCash);
    back->SetInvoiceTypeID(kReturnInvoiceType);
    back->ebtOBJECT_ID->SQLLookup()->SetID(kCustomer);
    lines(*back, {{711, "2", "1500"}});
    ASSERT_EQ(back->edtPayment->FloatValue(), -3300);
    saved(*back);
    ids << QString::number(back->GetCardID());

    auto bought = voucher(40, kPaidInCash);
    bought->ebtCURRENCY_ID->SQLLookup()->SetID(kUsd);
    lines(*bought, {{kRice, "10", "12.50"}});
    saved(*bought);
    ids << QString::number(bought->GetCardID());

    // Goods: 3,125,000 bought; the sale's and the return's costs move between 6 and 632 (10) only.
    const QString balance = trialBalance(ids);
    for (const char *account : {"1 -3424300", "9 -11700", "16 312500", "24 -1170", "39 -330"})
        EXPECT_TRUE(balance.split(QStringLiteral(" | ")).contains(QString::fromLatin1(account)))
            << account << " in " << balance.toStdString();
    EXPECT_TRUE(balance.endsWith(QStringLiteral("D-C=0"))) << balance.toStdString();
}

// Goods bought in dollars are costed in đồng when sold in đồng: 10 bought at 12.50 dollars and
// 25,000 cost 312,500 each, so 4 sold cost 4 × 312,500 = 1,250,000 (moving average). First in,
// first out: 4 at 12.50 dollars, then 4 at 500,000 đồng; 8 sold cost 4 × 312,500 + 4 × 500,000 =
// 3,250,000.
TEST_F(InvoiceMoneyTest, GoodsBoughtInDollarsAreCostedInDong)
{
    const auto bought = [&](int AItem, int ADay, int ACurrency, const char *AQty, const char *APrice) {
        auto form = voucher(40, kCredit);
        form->dedBILLDATE->SetValue(periodStart.addDays(ADay));
        form->dedPOSTEDDATE->SetValue(periodStart.addDays(ADay));
        form->ebtCURRENCY_ID->SQLLookup()->SetID(ACurrency);
        lines(*form, {{AItem, AQty, APrice}});
        saved(*form);
    };
    const auto soldCost = [&](int AItem, const char *AQty) {
        auto form = voucher(45, kCredit);
        form->dedBILLDATE->SetValue(periodStart.addDays(5));
        form->dedPOSTEDDATE->SetValue(periodStart.addDays(5));
        lines(*form, {{AItem, AQty, "900000"}});
        saved(*form);
        return rows(QStringLiteral("SELECT AMOUNT FROM tblstockreceive WHERE INVOICEHEADER_ID=%1").arg(form->GetCardID()));
    };
    bought(kOil, 1, kUsd, "10", "12.50");
    EXPECT_EQ(soldCost(kOil, "4"), QStringLiteral("1250000"));

    bought(kTea, 1, kUsd, "4", "12.50");
    bought(kTea, 2, 1, "4", "500000");
    EXPECT_EQ(soldCost(kTea, "8"), QStringLiteral("3250000"));
}

// A purchase without its supplier is refused naming the supplier's box, which takes the focus;
// a sale names its customer's. Nothing is written.
TEST_F(InvoiceMoneyTest, AMissingPartnerIsNamedAndFocused)
{
    const struct
    {
        int command;
        const char *caption;
    } cases[] = {{40, "Người bán:"}, {45, "Khách hàng:"}};
    for (const auto &c : cases) {
        sink.clear();
        auto form = voucher(c.command, kCredit);
        form->show();
        QApplication::setActiveWindow(form.get());
        form->ebtOBJECT_ID->SQLLookup()->SetID(0);
        lines(*form, {{kRice, "1", "100"}});
        const QString before = savedRows();
        record(*form);
        EXPECT_EQ(savedRows(), before);
        ASSERT_FALSE(texts().isEmpty());
        // The caption's accelerator mark is the shared message's to take out.
        EXPECT_EQ(QString(texts().last()).remove(u'&'),
                  QStringLiteral("Hệ thống yêu cầu nhập dữ liệu tại \"%1\".").arg(QString::fromUtf8(c.caption)));
        EXPECT_EQ(QApplication::focusWidget(), form->ebtOBJECT_ID) << c.command;
    }
}

// A stored cash purchase switched to credit loses its cash voucher; the same form switched back
// to cash and saved again makes a new one instead of looking for the deleted one.
TEST_F(InvoiceMoneyTest, ADeletedCashVoucherIsMadeAgainOnTheSameForm)
{
    auto bought = voucher(40, kPaidInCash);
    lines(*bought, {{kRice, "10", "100"}});
    saved(*bought);
    const qint64 id = bought->GetCardID();
    const QString cash = QStringLiteral("SELECT ID FROM tblinvoiceheader WHERE INVOICELINK_ID=%1 AND TRANSTYPE_ID=36").arg(id);
    ASSERT_GT(Scalar(cash).toLongLong(), 0);
    auto form = voucher(40, kCredit, id);
    form->grdTK->SetIsDirty(true);
    saved(*form);
    EXPECT_FALSE(Scalar(cash).isValid()) << "on credit with nothing paid";
    form->ebtPAYMENTKIND_ID->SQLLookup()->SetID(kPaidInCash);
    form->grdTK->SetIsDirty(true);
    saved(*form);
    EXPECT_GT(Scalar(cash).toLongLong(), 0);
    EXPECT_EQ(Scalar(cash).toLongLong(), form->ReceivePaymentVoucherID());
}

} // namespace invsave
