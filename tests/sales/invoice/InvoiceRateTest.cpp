// A purchase in dollars saved with a rate no bank quotes typed into its header (0, negative, of
// 20 digits, with more decimals than the column keeps) is refused with the reason, and nothing is
// written; the invoice keeps the rate it had. At 25,400 the 10 sacks of rice at 30 dollars are
// 300 × 25,400 = 7,620,000, and their VAT of 10 % 762,000.
#include "sales/invoice/InvoiceSaveFixture.h"

#include "catalogs/vouchers/QorVoucherRate.h"
#include "support/VietnameseMarks.h"

namespace invsave {

class InvoiceRateTest : public InvoiceSaveTest
{
};

TEST_F(InvoiceRateTest, ASaveWithARateNoBankQuotesWritesNothing)
{
    auto form = voucher(40, kCredit);
    form->ebtCURRENCY_ID->SQLLookup()->SetID(kUsd);
    leave(form->edtRATE, QStringLiteral("25400"));
    lines(*form, {{kRice, "10", "30"}});
    const QString before = savedRows();
    for (const char *typed : {"0", "-25400", "12345678901234567890", "25400.00001"}) {
        SCOPED_TRACE(typed);
        form->edtRATE->setText(QString::fromLatin1(typed));
        record(*form);
        EXPECT_EQ(texts(), QStringList{RefusedRateText(QString::fromLatin1(typed))});
        sink.clear();
        EXPECT_EQ(savedRows(), before);
        EXPECT_EQ(form->CurrInfo().RATE, TQorDecimal(25400));
    }
    leave(form->edtRATE, QStringLiteral("25,400"));
    saved(*form);
    // The goods' 7,620,000 and their VAT of 10 %, 762,000, at the rate saved.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT_WS('/', ROUND(h.RATE), (SELECT ROUND(SUM(AMOUNT)) FROM tblstockreceive WHERE "
                                    "INVOICEHEADER_ID = h.ID), (SELECT ROUND(SUM(AMOUNT)) FROM tbljournaldetails WHERE "
                                    "INVOICEHEADER_ID = h.ID AND CREDITACCOUNT_ID = 4)) FROM tblinvoiceheader h WHERE h.ID = %1")
                         .arg(form->GetCardID()))
                  .toString(),
              QStringLiteral("25400/7620000/762000"));
}

// A currency at 1,2345 shows in the rate box's two decimals as 1,23; the invoice keeps the rate
// whole until the user types another, on its first save and when opened and saved unchanged:
// 10 sacks at 30 are 300 × 1.2345 = 370.35 đồng of goods (370), not 300 × 1.23 = 369.
TEST_F(InvoiceRateTest, ARateShownWithFewerDecimalsIsKeptUntilAnotherIsTyped)
{
    const qortest::VietnameseMarks desktop;
    Exec(QStringLiteral("INSERT IGNORE INTO tblcurrency (ID, CODE, NAME, NAME2, RATE, `DEC`) VALUES (709, 'XAU', 'chỉ', 'phân', 1.2345, 2)"));
    auto form = voucher(40, kCredit);
    form->ebtCURRENCY_ID->SQLLookup()->SetID(709);
    EXPECT_EQ(form->edtRATE->text(), QStringLiteral("1,23"));
    lines(*form, {{kRice, "10", "30"}});
    saved(*form);
    const qint64 id = form->GetCardID();
    const QString stored = QStringLiteral("SELECT CONCAT_WS('/', h.RATE, (SELECT ROUND(SUM(AMOUNT)) FROM tblstockreceive WHERE "
                                          "INVOICEHEADER_ID = h.ID)) FROM tblinvoiceheader h WHERE h.ID = %1")
                               .arg(id);
    EXPECT_EQ(Scalar(stored).toString(), QStringLiteral("1.2345/370"));

    auto again = voucher(40, 0, id);
    again->grdTK->SetIsDirty(true);
    saved(*again);
    EXPECT_EQ(Scalar(stored).toString(), QStringLiteral("1.2345/370"));

    leave(again->edtRATE, QStringLiteral("1,5"));
    again->grdTK->SetIsDirty(true);
    saved(*again);
    EXPECT_EQ(Scalar(stored).toString(), QStringLiteral("1.5000/450"));   // 300 × 1.5
}

} // namespace invsave
