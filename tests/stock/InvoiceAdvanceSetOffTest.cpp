// A sale or purchase invoice in dollars saved for a partner who paid ahead in dollars: the advance
// is set against it, each relieved at its own book rate and the difference on 515 or 635, so that
// 131 or 331 stand at what is still owed in dollars at its rate, and at 0 when nothing is. The
// invoices are typed and saved through the invoice form; the advances are a cash voucher's line
// or a line of the new year's opening voucher, written as those vouchers write them.
#include "sales/invoice/InvoiceSaveFixture.h"

#include "sales/invoice/QorInvoiceKinds.h"
#include "stock/QorInvoiceDebt.h"
#include "stock/QorMoneyVoucherParts.h"
#include "stock/QorSalePayment.h"

namespace invsave {
namespace {

enum : int { kCash = 1, kReceivable = 3, kPayable = 4 };

class InvoiceAdvanceSetOffTest : public InvoiceSaveTest
{
public:
    static void SetUpTestSuite()
    {
        InvoiceSaveTest::SetUpTestSuite();
        RegisterPaymentForms();
    }

protected:
    void SetUp() override
    {
        InvoiceSaveTest::SetUp();
        SessionInfo[lrCurrencyID] = 1;
        Exec(QStringLiteral("DELETE FROM tblcositems; DELETE FROM tbljournaldetails; DELETE FROM tblstockreceive;"
                            " DELETE FROM tblinvoicestatus; DELETE FROM tblinvoiceheader"));
    }
    // What the partner paid ahead, ADollars at ARate, AID: a cash receipt from the customer
    // (111/131) or a cash payment to the supplier (331/111) ADays into the period, or with
    // AOpening a line of the new year's opening voucher dated before it (131 credited alone, or
    // 331 debited alone).
    void advance(bool ACustomer, int AID, int ADays, int ADollars, int ARate, bool AOpening = false)
    {
        const int screen = AOpening ? 19 : (ACustomer ? 3 : 4);
        const int type = AOpening ? (ACustomer ? 28 : 29) : (ACustomer ? 7 : 8);
        const QString debt = QString::number(ACustomer ? kReceivable : kPayable);
        const QString cash = AOpening ? QStringLiteral("NULL") : QString::number(kCash);
        Exec(QStringLiteral("INSERT INTO tblinvoiceheader (ID, CODE, BILLDATE, PERIOD_ID, SCREENTYPE_ID, TRANSTYPE_ID, OBJECTTYPE_ID, "
                            "OBJECT_ID, CURRENCY_ID, RATE) VALUES (%1, 'UT%1', '%2', %3, %4, %5, %6, 501, %7, %8);"
                            "INSERT INTO tbljournaldetails (INVOICEHEADER_ID, DEBITACCOUNT_ID, CREDITACCOUNT_ID, OBJECTTYPE_ID, "
                            "OBJECT_ID, AMOUNT, ITEMSAMOUNT, LINE) VALUES (%1, %9, %10, %6, 501, %11, %11, 1)")
                 .arg(AID)
                 .arg(periodStart.addDays(ADays).toString(Qt::ISODate))
                 .arg(CurrentPeriodID)
                 .arg(screen)
                 .arg(type)
                 .arg(ACustomer ? 1 : 2)
                 .arg(kUsd)
                 .arg(ARate)
                 .arg(ACustomer ? cash : debt, ACustomer ? debt : cash)
                 .arg(qint64(ADollars) * ARate));
    }
    // 10 of oil at 100 USD, VAT 10%: 1,100 USD owed, sold to the customer or bought from the
    // supplier at ARate on the period's third day.
    std::unique_ptr<Form> invoiceAt(bool ACustomer, const char *ARate)
    {
        auto form = voucher(ACustomer ? 45 : 40, kCredit);
        form->ebtCURRENCY_ID->SQLLookup()->SetID(kUsd);
        form->edtRATE->setText(QString::fromLatin1(ARate));
        form->edtRATEExit();
        lines(*form, {{kOil, "10", "100"}});
        saved(*form);
        return form;
    }
    // The lines the invoice writes to set an item off: "debit/credit amount item".
    static QString setOff(qint64 AInvoice)
    {
        return rows(QStringLiteral("SELECT CONCAT(dr.CODE, '/', cr.CODE), 0+jd.AMOUNT, IFNULL(it.CODE, '-') FROM tbljournaldetails jd "
                                   "JOIN tblaccount dr ON dr.ID = jd.DEBITACCOUNT_ID JOIN tblaccount cr ON cr.ID = jd.CREDITACCOUNT_ID "
                                   "LEFT JOIN tblinvoiceheader it ON it.ID = jd.INVOICEHEADER2_ID WHERE jd.INVOICEHEADER_ID = %1 AND "
                                   "(jd.DEBITACCOUNT_ID = jd.CREDITACCOUNT_ID OR jd.INVOICEHEADER2_ID <> %1) ORDER BY jd.ID")
                        .arg(AInvoice));
    }
    // What the partner's debt account holds: debits less credits.
    static qint64 debtLeft(bool ACustomer)
    {
        const int account = ACustomer ? kReceivable : kPayable;
        return Scalar(QStringLiteral("SELECT ROUND(IFNULL(SUM(IF(DEBITACCOUNT_ID = %1, AMOUNT, 0) - IF(CREDITACCOUNT_ID = %1, AMOUNT, "
                                     "0)), 0)) FROM (SELECT DEBITACCOUNT_ID, CREDITACCOUNT_ID, AMOUNT, OBJECTTYPE_ID, OBJECT_ID FROM "
                                     "tbljournaldetails UNION ALL SELECT DEBITACCOUNT_ID, CREDITACCOUNT_ID, AMOUNT, OBJECTTYPE_ID, "
                                     "OBJECT_ID FROM tblstockreceive) j WHERE OBJECTTYPE_ID = %2 AND OBJECT_ID = 501")
                          .arg(account)
                          .arg(ACustomer ? 1 : 2))
            .toLongLong();
    }
    // The invoice chosen on the receipt (or payment) form in dollars: "amount owed".
    QString onPaymentForm(bool ACustomer, qint64 AInvoice)
    {
        auto form = open<TfrmSalePayment>(ACustomer ? 46 : 41);
        form->dedBILLDATE->SetValue(periodStart.addDays(5));
        form->ebtAccountPayment_ID->SQLLookup()->SetID(kCash);
        form->ebtStockIssue->SQLLookup()->SetID(kStore);
        form->ebtOBJECT_ID->SQLLookup()->SetID(501);
        form->ebtCURRENCY_ID->SQLLookup()->SetID(kUsd);
        form->grdTK->HideInplaceEdit();
        form->grdTK->SetCellCardDetailsID(spInvoice, 1, form->edlACCOUNT, AInvoice);
        form->grdTK->EditCellDone(spInvoice, 1);
        return form->Amount(spAmount, 1).ToString() + u' ' + form->Amount(spBalance, 1).ToString();
    }
    // The partner's open items in dollars that owe or hold something: "code dollars".
    QStringList openItems(bool ACustomer)
    {
        TDebtPartner partner;
        partner.Receivable = ACustomer;
        partner.ObjectType = ACustomer ? 1 : 2;
        partner.Object = 501;
        partner.Currency = kUsd;
        partner.Period = CurrentPeriodID;
        QStringList open;
        for (const TDebtItem &item : OpenDebtItems(cnn(), partner, 2))
            if (!item.Book.IsZero())
                open << rows(QStringLiteral("SELECT CODE FROM tblinvoiceheader WHERE ID = %1").arg(item.Header)) + u' ' +
                            item.Currency.ToString();
        return open;
    }
};

} // namespace

// The invoice owes 1,100 USD at 25,300: 27,830,000 on 131 (or 331). By hand, for the customer:
// - 1,100 USD paid ahead at 25,000 (27,500,000): the advance relieved whole at 27,500,000, the
//   invoice whole at 27,830,000; the 330,000 the invoice was booked at more is a loss (635) on the
//   customer's side: 131 credited 330,000 and left at 0; nothing open;
// - 1,000 USD paid ahead at 25,000 (25,000,000): 1,000 of the invoice at 25,300 = 25,300,000 set
//   against it, 300,000 on 635; 131 left at 27,830,000 - 25,000,000 - 300,000 = 2,530,000 = 100 ×
//   25,300, the invoice's 100 USD;
// - 600 USD at 25,000 (15,000,000) and 600 at 25,500 (15,300,000), the older first: the first
//   whole against 600 × 25,300 = 15,180,000, 180,000 on 635; 500 of the second at 25,500 =
//   12,750,000 against the invoice's rest, 27,830,000 - 15,180,000 = 12,650,000, 100,000 more
//   relieved than booked, on 515; 131 left at 27,830,000 - 30,300,000 - 180,000 + 100,000 =
//   -2,550,000, the second advance's 100 USD at 25,500;
// - after the carry-over, 1,000 USD paid ahead at 25,000 on the new year's opening voucher: as the
//   second case.
// Saved again at 25,400 (1,100 USD = 27,940,000), the invoice is set off anew at its new rate: 131
// left at 0; at 27,940,000 - 25,000,000 - 1,000 × 400 = 2,540,000 = 100 × 25,400; at 27,940,000 -
// 30,300,000 - 600 × 400 + 500 × 100 = -2,550,000, the second advance's 100 USD still.
// The supplier's mirror: 331 debited where 131 is credited, a loss on 131 is a gain on 515 (the
// firm paid 25,000 a dollar for goods booked at 25,300), and the other way round.
TEST_F(InvoiceAdvanceSetOffTest, AnAdvanceIsSetAgainstALaterInvoiceAtEachOnesRate)
{
    struct Advance
    {
        int id, dollars, rate;
    };
    const struct
    {
        const char *name;
        std::vector<Advance> advances;
        bool opening;
        QString customerLines, supplierLines; // debit/credit, amount, the item met
        qint64 left;                          // on 131, debits less credits; 331 the opposite
        QStringList open;
        qint64 leftAgain;                     // the same, saved again at 25,400
    } cases[] = {
        {"one advance, all of it", {{901, 1100, 25000}}, false,
         QStringLiteral("131/131 27830000 UT901 | 635/131 330000 UT901"), QStringLiteral("331/331 27830000 UT901 | 331/515 330000 UT901"),
         0, {}, 0},
        {"an advance of less", {{901, 1000, 25000}}, false,
         QStringLiteral("131/131 25300000 UT901 | 635/131 300000 UT901"), QStringLiteral("331/331 25300000 UT901 | 331/515 300000 UT901"),
         2530000, {QStringLiteral("HD 100")}, 2540000},
        {"two advances, the older first", {{901, 600, 25000}, {902, 600, 25500}}, false,
         QStringLiteral("131/131 15180000 UT901 | 635/131 180000 UT901 | 131/131 12650000 UT902 | 131/515 100000 UT902"),
         QStringLiteral("331/331 15180000 UT901 | 331/515 180000 UT901 | 331/331 12650000 UT902 | 635/331 100000 UT902"), -2550000,
         {QStringLiteral("UT902 -100")}, -2550000},
        {"an advance brought into the new year", {{901, 1000, 25000}}, true,
         QStringLiteral("131/131 25300000 UT901 | 635/131 300000 UT901"), QStringLiteral("331/331 25300000 UT901 | 331/515 300000 UT901"),
         2530000, {QStringLiteral("HD 100")}, 2540000},
    };
    for (const auto &c : cases)
        for (const bool customer : {true, false}) {
            SCOPED_TRACE(::testing::Message() << c.name << (customer ? ", customer" : ", supplier"));
            SetUp();
            for (const Advance &a : c.advances)
                advance(customer, a.id, c.opening ? -1 : a.id - 900, a.dollars, a.rate, c.opening);
            auto invoice = invoiceAt(customer, "25300");
            const qint64 id = invoice->GetCardID();
            EXPECT_EQ(setOff(id), customer ? c.customerLines : c.supplierLines);
            EXPECT_EQ(debtLeft(customer), customer ? c.left : -c.left);
            QStringList open = c.open;
            open.replaceInStrings(QStringLiteral("HD"), rows(QStringLiteral("SELECT CODE FROM tblinvoiceheader WHERE ID = %1").arg(id)));
            EXPECT_EQ(openItems(customer), open);
            // The receipt or payment form shows the invoice's 1,100 USD and what it still owes.
            EXPECT_EQ(onPaymentForm(customer, id), QStringLiteral("1100 ") + (c.left > 0 ? QStringLiteral("100") : QStringLiteral("0")));
            // Saved again, the invoice sets off anew what stands then: the same lines, once.
            auto again = voucher(customer ? 45 : 40, 0, id);
            typeIn(*again, icQty, 1, QStringLiteral("10"));
            saved(*again);
            EXPECT_EQ(setOff(id), customer ? c.customerLines : c.supplierLines);
            EXPECT_EQ(debtLeft(customer), customer ? c.left : -c.left);
            // And at another rate, at that rate.
            auto dearer = voucher(customer ? 45 : 40, 0, id);
            dearer->edtRATE->setText(QStringLiteral("25400"));
            dearer->edtRATEExit();
            typeIn(*dearer, icQty, 1, QStringLiteral("10"));
            saved(*dearer);
            EXPECT_EQ(debtLeft(customer), customer ? c.leftAgain : -c.leftAgain);
            EXPECT_EQ(setOff(id).count(u'|'), (customer ? c.customerLines : c.supplierLines).count(u'|')) << "once";
        }
}

// A return in dollars that names no invoice leaves the partner paid ahead by its dollars while
// an older invoice owes: it is set against that invoice the same way. The invoice owes 1,100 USD
// at 25,000 (27,500,000); the return of one of its 10 oils, 100 USD and 10 of VAT, at 25,400:
// 110 × 25,400 = 2,794,000 off 131 (or 331), against 110 USD of the invoice at 25,000 =
// 2,750,000; the 44,000 the return took off more goes back on the invoice, a gain (515) on the
// customer's side, a loss (635) on the supplier's. 131 is left at 27,500,000 - 2,794,000 + 44,000
// = 24,750,000 = 990 × 25,000, the invoice's 990 USD, and the return holds nothing.
TEST_F(InvoiceAdvanceSetOffTest, AReturnNamingNoInvoiceIsSetAgainstTheOpenInvoice)
{
    for (const bool customer : {true, false}) {
        SCOPED_TRACE(customer ? "customer" : "supplier");
        SetUp();
        const qint64 invoice = invoiceAt(customer, "25000")->GetCardID();
        auto back = voucher(customer ? 45 : 40, kCredit);
        back->SetInvoiceTypeID(kReturnInvoiceType);
        back->ebtOBJECT_ID->SQLLookup()->SetID(customer ? kCustomer : kSupplier);
        back->dedBILLDATE->SetValue(periodStart.addDays(4));
        back->ebtCURRENCY_ID->SQLLookup()->SetID(kUsd);
        back->edtRATE->setText(QStringLiteral("25400"));
        back->edtRATEExit();
        lines(*back, {{kOil, "1", "100"}});
        saved(*back);
        const QString code = rows(QStringLiteral("SELECT CODE FROM tblinvoiceheader WHERE ID = %1").arg(invoice));
        EXPECT_EQ(setOff(back->GetCardID()), customer ? QStringLiteral("131/131 2794000 %1 | 131/515 44000 %1").arg(code)
                                                       : QStringLiteral("331/331 2794000 %1 | 635/331 44000 %1").arg(code));
        EXPECT_EQ(debtLeft(customer), customer ? 24750000 : -24750000);
        EXPECT_EQ(openItems(customer), QStringList{code + QStringLiteral(" 990")});
    }
}

} // namespace invsave
