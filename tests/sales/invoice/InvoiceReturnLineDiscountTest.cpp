// Goods given back from a line that had a discount of its own: the units going back take only
// their share of it, in proportion to their number, and what the return writes (its line, the
// supplier's or the customer's debt, the VAT and the goods) follows from that share.
#include "sales/invoice/InvoiceSaveFixture.h"

#include "sales/invoice/QorInvoiceKinds.h"

namespace invsave {

class InvoiceReturnLineDiscountTest : public InvoiceSaveTest
{
protected:
    void SetUp() override
    {
        InvoiceSaveTest::SetUp();
        Exec(QStringLiteral("DELETE FROM tblcositems; DELETE FROM tbljournaldetails; DELETE FROM tblstockreceive;"
                            " DELETE FROM tblinvoiceheader"));
    }
    // A voucher of ACommand dated ADay with one line of AItem: AQty at APrice less ADiscount.
    qint64 discountedLine(int ACommand, int ADay, int AItem, const char *AQty, const char *APrice, const char *ADiscount)
    {
        auto form = voucher(ACommand, kCredit);
        datedOn(*form, ADay);
        lines(*form, {{AItem, AQty, APrice}});
        typeIn(*form, icDiscount, 1, QString::fromLatin1(ADiscount));
        form->DoUpdateTotal();
        saved(*form);
        return form->GetCardID();
    }
    // A return of ACommand's kind taking its line from ASource, with the quantities AQtys typed
    // one after another into it.
    std::unique_ptr<Form> returnTaking(int ACommand, qint64 ASource, std::initializer_list<const char *> AQtys)
    {
        auto form = voucher(ACommand, kCredit);
        form->SetInvoiceTypeID(kReturnInvoiceType);
        datedOn(*form, 3);
        form->ebtOrderID->SQLLookup()->SetID(ASource);
        EXPECT_TRUE(form->LineFilled(1)) << "the source's line is taken over";
        for (const char *qty : AQtys)
            typeIn(*form, icQty, 1, QString::fromLatin1(qty));
        form->DoUpdateTotal();
        return form;
    }
    void datedOn(Form &AForm, int ADay)
    {
        AForm.dedBILLDATE->SetValue(periodStart.addDays(ADay));
        AForm.dedPOSTEDDATE->SetValue(periodStart.addDays(ADay));
    }
    static QString lineFigures(const Form &AForm)
    {
        return QStringList{AForm.Cell(icQty, 1).ToString(), AForm.Cell(icDiscount, 1).ToString(),
                           AForm.Cell(icAmount, 1).ToString(), AForm.Cell(icTaxAmount, 1).ToString()}
            .join(u' ');
    }
};

// 10 bought at 100,000 less 100,000 on the line: 900,000, VAT 10 % 90,000, each unit in at 90,000.
// Three go back: 3 × 100,000 − 3/10 × 100,000 = 300,000 − 30,000 = 270,000, VAT 27,000; the
// supplier is debited 297,000, 1331 credited 27,000 and the goods leave at 3 × 90,000 = 270,000.
// The quantity typed again keeps the share: 5 take 50,000 (500,000 − 50,000 = 450,000), and all
// 10 the whole discount (1,000,000 − 100,000 = 900,000).
TEST_F(InvoiceReturnLineDiscountTest, APurchaseReturnTakesItsUnitsShareOfTheLineDiscount)
{
    const qint64 purchase = discountedLine(40, 1, kOil, "10", "100000", "100000");
    ASSERT_EQ(rows(QStringLiteral("SELECT 0+AMOUNT, 0+UNITCOST FROM tblstockreceive WHERE INVOICEHEADER_ID = %1").arg(purchase)),
              QStringLiteral("900000 90000"));

    EXPECT_EQ(lineFigures(*returnTaking(40, purchase, {})), QStringLiteral("-10 -100000 -900000 -90000"));
    EXPECT_EQ(lineFigures(*returnTaking(40, purchase, {"3", "5"})), QStringLiteral("-5 -50000 -450000 -45000"));
    EXPECT_EQ(lineFigures(*returnTaking(40, purchase, {"3", "10"})), QStringLiteral("-10 -100000 -900000 -90000"));

    auto back = returnTaking(40, purchase, {"3"});
    EXPECT_EQ(lineFigures(*back), QStringLiteral("-3 -30000 -270000 -27000"));
    EXPECT_EQ(back->edtPayment->FloatValue(), -297000);
    saved(*back);
    EXPECT_EQ(postings(back->GetCardID()), QStringLiteral("1331 0 27000 | 1561 0 270000 | 331 297000 0"));
    EXPECT_EQ(rows(QStringLiteral("SELECT 0+QTY, `ABS`, 0+AMOUNT, 0+DISCOUNTAMOUNT FROM tblstockreceive WHERE "
                                  "INVOICEHEADER_ID = %1")
                       .arg(back->GetCardID())),
              QStringLiteral("3 -1 270000 -30000"));
    // Opened again, the stored return shows what it was saved with.
    auto reopened = voucher(40, 0, back->GetCardID());
    EXPECT_EQ(lineFigures(*reopened), QStringLiteral("-3 -30000 -270000 -27000"));
}

// 10 sold at 200,000 less 200,000 on the line: 1,800,000, VAT 180,000. Three come back:
// 600,000 − 3/10 × 200,000 = 540,000, VAT 54,000, the customer credited 594,000.
TEST_F(InvoiceReturnLineDiscountTest, ASaleReturnTakesItsUnitsShareOfTheLineDiscount)
{
    discountedLine(40, 1, kOil, "10", "100000", "0");
    const qint64 sale = discountedLine(45, 2, kOil, "10", "200000", "200000");
    auto back = returnTaking(45, sale, {"3"});
    EXPECT_EQ(lineFigures(*back), QStringLiteral("-3 -60000 -540000 -54000"));
    saved(*back);
    EXPECT_EQ(rows(QStringLiteral("SELECT 0+SUM(AMOUNT) FROM tbljournaldetails WHERE INVOICEHEADER_ID = %1 AND "
                                  "CREDITACCOUNT_ID = (SELECT ID FROM tblaccount WHERE CODE = '131')")
                       .arg(back->GetCardID())),
              QStringLiteral("594000"));
}

} // namespace invsave
