// A receipt in dollars on a Vietnamese desktop (decimal ",", thousands "."): the rate typed as the
// user writes it is the rate the voucher is saved at, also when the save reads the box again.
#include "StockFixture.h"
#include "support/VietnameseMarks.h"

#include "controls/QorEdit.h"
#include "stock/QorSalePayment.h"

using namespace stocktest;

namespace {

enum : int { kCash = 1, kReceivable = 3, kBuyer = 602, kDollar = 703, kInvoice = 1106 };

class VietnameseMarksPaymentTest : public StockFixture
{
public:
    static void SetUpTestSuite()
    {
        StockFixture::SetUpTestSuite();
        Exec(QStringLiteral("INSERT INTO tblcustomer (ID, CODE, NAME, INDIVIDUAL) VALUES (602, 'KH62', 'Tiệm Kim Long', 0);"
                            "INSERT INTO tblcurrency (ID, CODE, NAME, NAME2, RATE, `DEC`) VALUES (703, 'USD', 'đô la', 'xu', 25000, 2)"));
    }

protected:
    void TearDown() override
    {
        Exec(QStringLiteral("DELETE FROM tbljournaldetails; DELETE FROM tblinvoicestatus; DELETE FROM tblinvoiceheader;"));
        StockFixture::TearDown();
    }
    // 100 dollars sold at 25,000: 2,500,000 đồng owed on 131.
    void dollarInvoice()
    {
        Exec(QStringLiteral("INSERT INTO tblinvoiceheader (ID, CODE, BILLDATE, PERIOD_ID, SCREENTYPE_ID, TRANSTYPE_ID, OBJECTTYPE_ID, "
                            "OBJECT_ID, CURRENCY_ID, RATE) VALUES (1106, 'HD106', '%1', %2, 5, 4, 1, 602, 703, 25000);"
                            "INSERT INTO tbljournaldetails (INVOICEHEADER_ID, DEBITACCOUNT_ID, CREDITACCOUNT_ID, OBJECTTYPE_ID, "
                            "OBJECT_ID, AMOUNT, LINE) VALUES (1106, 3, 9, 1, 602, 2500000, 1)")
                 .arg(periodStart.addDays(1).toString(Qt::ISODate))
                 .arg(CurrentPeriodID));
    }
    static void save(TfrmSalePayment &AForm) { AForm.InvoiceRecord()->RecordButton()->click(); }
    static QString header(qint64 AID)
    {
        return Scalar(QStringLiteral("SELECT CONCAT_WS('|', RATE, ROUND(ITEMSAMOUNT)) FROM tblinvoiceheader WHERE ID=%1").arg(AID))
            .toString();
    }
    // What the voucher's lines put on the exchange gain account 515.
    static qint64 gain(qint64 AID)
    {
        return Scalar(QStringLiteral("SELECT ROUND(IFNULL(SUM(jd.AMOUNT), 0)) FROM tbljournaldetails jd JOIN tblaccount a ON "
                                     "a.ID = jd.CREDITACCOUNT_ID WHERE a.CODE = '515' AND jd.INVOICEHEADER_ID = %1")
                          .arg(AID))
            .toLongLong();
    }
};

} // namespace

// Received 100 dollars at "26.000,5": 100 × 26,000.5 = 2,600,050 đồng, of which the invoice's
// 2,500,000 closes the debt and 100,050 is an exchange gain. Opened and saved unchanged, the
// voucher keeps the rate and its lines.
TEST_F(VietnameseMarksPaymentTest, ADollarReceiptAtTheRateTypedWithTheDecimalComma)
{
    const qortest::VietnameseMarks desktop;
    dollarInvoice();
    auto form = open<TfrmSalePayment>(46);
    form->dedBILLDATE->SetValue(periodStart.addDays(3));
    form->ebtAccountPayment_ID->SQLLookup()->SetID(kCash);
    form->ebtStockIssue->SQLLookup()->SetID(kStore);
    form->ebtOBJECT_ID->SQLLookup()->SetID(kBuyer);
    form->ebtCURRENCY_ID->SQLLookup()->SetID(kDollar);
    form->edtRATE->setText(QStringLiteral("26.000,5"));
    ASSERT_TRUE(form->edtRATEExit());
    EXPECT_EQ(form->edtRATE->text(), QStringLiteral("26.000,5"));
    form->grdTK->HideInplaceEdit();
    form->grdTK->SetCellCardDetailsID(spInvoice, 1, form->edlACCOUNT, kInvoice);
    form->grdTK->EditCellDone(spInvoice, 1);
    form->grdTK->HideInplaceEdit();
    form->grdTK->SetCells(spPayment, 1, QStringLiteral("100"));
    form->grdTK->EditCellDone(spPayment, 1);
    save(*form);
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    const qint64 v = lastVoucher();
    EXPECT_EQ(header(v), QStringLiteral("26000.5000|2600050"));
    EXPECT_EQ(gain(v), 100050);

    auto stored = open<TfrmSalePayment>(46, v);
    EXPECT_EQ(stored->edtRATE->text(), QStringLiteral("26.000,5"));
    stored->grdTK->SetIsDirty(true);
    save(*stored);
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    EXPECT_EQ(header(v), QStringLiteral("26000.5000|2600050"));
    EXPECT_EQ(gain(v), 100050);
}
