// Goods sent back to the supplier on a purchase return, typed as a clerk types them: the return
// takes its share of the line's charges besides the goods, and a discount the clerk typed on a
// return that names no purchase stays his. Figures worked out by hand.
#include "sales/invoice/InvoiceSaveFixture.h"

namespace returncharges {

using namespace invsave;

// Goods without VAT: moving average (660) and first in first out (661).
enum : int { kAverageGoods = 660, kFifoGoods = 661 };

class PurchaseReturnChargesTest : public InvoiceSaveTest
{
public:
    static void SetUpTestSuite()
    {
        InvoiceSaveTest::SetUpTestSuite();
        Exec(QStringLiteral(
            "INSERT INTO tblinventory (ID, CODE, NAME, KIND_ID, COS_ID, UNIT_ID, PURCHASEUNIT_ID, SALEUNIT_ID, TAX_ID,"
            " PURCHASEACCOUNT_ID, COSACCOUNNT_ID, INCOMEACCOUNT_ID) VALUES"
            " (660, 'KEOBQ', 'Keo dán gỗ bình quân', 1, 1, 501, 501, 501, NULL, 6, 10, 9),"
            " (661, 'DINH', 'Đinh thép nhập trước', 1, 2, 501, 501, 501, NULL, 6, 10, 9);"
            "INSERT INTO tblunitcalc (ITEM_ID, UNIT_ID, UNIT2_ID, RATE, `INDEX`) VALUES (660, 501, 501, 1, 1),"
            " (661, 501, 501, 1, 1);"));
    }

protected:
    void SetUp() override
    {
        InvoiceSaveTest::SetUp();
        noVouchers();
    }
    static void noVouchers()
    {
        Exec(QStringLiteral("DELETE FROM tblcositems; DELETE FROM tbljournaldetails; DELETE FROM tblstockreceive;"
                            " DELETE FROM tblinvoicestatus; DELETE FROM tblinvoiceheader"));
    }

    void dated(Form &AForm, int ADay) const
    {
        AForm.dedBILLDATE->SetValue(periodStart.addDays(ADay));
        AForm.dedPOSTEDDATE->SetValue(periodStart.addDays(ADay));
    }
    std::unique_ptr<Form> aReturn(int ADay)
    {
        auto form = voucher(40, kCredit);
        form->SetInvoiceTypeID(kReturnInvoiceType);
        dated(*form, ADay);
        return form;
    }
};

// Moving-average goods, 10 @ 100,000 with 50,000 of a charge typed on the line: each costs
// 105,000, 1561 takes 1,050,000. 2 sent back, the purchase picked on the return, take 2 / 10 of
// the charge, 10,000: the supplier is debited 2 x 100,000 + 10,000 = 210,000, the goods leave at
// 2 x 105,000 = 210,000, nothing on 632, and the 8 left are worth 840,000. The same for the other
// costs as for the insurance.
TEST_F(PurchaseReturnChargesTest, AReturnTakesItsShareOfTheLinesOtherCostsAndInsurance)
{
    const struct
    {
        const char *what;
        int column, kind; // the charge's column and its journal lines' kind
    } cases[] = {
        {"other costs", icOtherCosts, 4},
        {"insurance", icInsurance, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        noVouchers();
        auto purchase = voucher(40, kCredit);
        dated(*purchase, 1);
        lines(*purchase, {{kAverageGoods, "10", "100000"}});
        typeIn(*purchase, c.column, 1, QStringLiteral("50000"));
        purchase->DoUpdateTotal();
        saved(*purchase);
        const qint64 bought = purchase->GetCardID();
        purchase.reset();
        ASSERT_EQ(rows(QStringLiteral("SELECT 0+UNITCOST FROM tblstockreceive WHERE INVOICEHEADER_ID = %1").arg(bought)),
                  QStringLiteral("105000"));

        auto form = aReturn(2);
        form->ebtOrderID->SQLLookup()->SetID(bought);
        ASSERT_TRUE(form->LineFilled(1)) << "the purchase's line is taken over";
        typeIn(*form, icQty, 1, QStringLiteral("2"));
        form->DoUpdateTotal();
        saved(*form);
        const qint64 back = form->GetCardID();
        EXPECT_EQ(journal(back, c.kind), QStringLiteral("10000 -1"));
        EXPECT_EQ(postings(back), QStringLiteral("1561 0 210000 | 331 210000 0"));
        EXPECT_EQ(balance("1561"), QStringLiteral("840000"));
        EXPECT_EQ(balance("632"), QStringLiteral("0"));
    }
}

// A return that names no purchase takes no purchase's discount: the -40,000 the clerk types in
// the discount box stays through the totals, the save, a reopening and a second save. 10 @
// 100,000 bought first in first out; 5 sent back at 100,000: the supplier is debited 500,000 -
// 40,000 = 460,000, the goods leave at their cost, 5 x 100,000 = 500,000, and the 40,000
// between is the cost of goods sold's (632). Left on the accounts with the purchase: 1561
// 1,000,000 - 500,000 = 500,000, 331 -1,000,000 + 460,000 = -540,000, 632 40,000.
TEST_F(PurchaseReturnChargesTest, AReturnNamingNoPurchaseKeepsTheDiscountTyped)
{
    auto purchase = voucher(40, kCredit);
    dated(*purchase, 1);
    lines(*purchase, {{kFifoGoods, "10", "100000"}});
    saved(*purchase);
    purchase.reset();

    auto form = aReturn(2);
    form->ebtOBJECT_ID->SQLLookup()->SetID(kSupplier);
    lines(*form, {{kFifoGoods, "5", "100000"}});
    leave(form->edtDISCOUNTING, QStringLiteral("-40000"));
    form->DoUpdateTotal();
    EXPECT_EQ(TQorDecimal::FromDouble(form->edtDISCOUNTING->FloatValue()).ToString(), QStringLiteral("-40000"));
    saved(*form);
    const qint64 back = form->GetCardID();
    form.reset();
    const QString discount = QStringLiteral("SELECT 0+DISCOUNTING FROM tblinvoiceheader WHERE ID = %1").arg(back);
    const auto accounts = [] { return balance("1561") + u' ' + balance("331") + u' ' + balance("632"); };
    const QString expected = QStringLiteral("500000 -540000 40000");
    EXPECT_EQ(rows(discount), QStringLiteral("-40000"));
    EXPECT_EQ(accounts(), expected);

    auto again = voucher(40, 0, back);
    EXPECT_EQ(TQorDecimal::FromDouble(again->edtDISCOUNTING->FloatValue()).ToString(), QStringLiteral("-40000"));
    again->grdTK->SetIsDirty(true);
    saved(*again);
    EXPECT_EQ(rows(discount), QStringLiteral("-40000")) << "saved again";
    EXPECT_EQ(accounts(), expected) << "saved again";
}

} // namespace returncharges
