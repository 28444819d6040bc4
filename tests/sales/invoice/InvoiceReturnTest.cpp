// Goods sent back to their supplier, worked out by hand: the return reverses the purchase for the
// units returned. The supplier (331) is debited with what it billed for them and their VAT, the
// VAT paid (1331) is credited with that VAT, and the goods (1561) leave at the value they came in
// at, so that the stock left is worth what is left of the purchases.
#include "sales/invoice/InvoiceSaveFixture.h"

#include "reports/engine/finance/QorTrialBalanceReport.h"
#include "reports/engine/sales/QorObjectBalanceReports.h"
#include "sales/invoice/QorInvoiceKinds.h"

namespace invsave {

// Goods imported in dollars: a 5 % import tax booked to 3333.
enum : int { kImported = 721, kImport5 = 721, kDuties = 26 };

class InvoiceReturnTest : public InvoiceSaveTest
{
public:
    static void SetUpTestSuite()
    {
        InvoiceSaveTest::SetUpTestSuite();
        Exec(QStringLiteral(
            "INSERT INTO tbltax (ID, NAME, CODE, RATE, TAXCAT_ID, PURCHASEACCOUNT_ID, SALEACCOUNT_ID) VALUES"
            " (721, 'Thuế nhập khẩu 5%', 'NK5', 5, 2, 26, 26);"
            "INSERT INTO tblinventory (ID, CODE, NAME, KIND_ID, COS_ID, UNIT_ID, PURCHASEUNIT_ID, SALEUNIT_ID, TAX_ID,"
            " IMPORTTAX_ID, PURCHASEACCOUNT_ID, COSACCOUNNT_ID, INCOMEACCOUNT_ID) VALUES"
            " (721, 'RUOU', 'Rượu vang Bordeaux', 1, 1, 501, 501, 501, 5, 721, 6, 10, 17);"
            "INSERT INTO tblunitcalc (ITEM_ID, UNIT_ID, UNIT2_ID, RATE, `INDEX`) VALUES (721, 501, 501, 1, 1)"));
    }

protected:
    void SetUp() override
    {
        InvoiceSaveTest::SetUp();
        Exec(QStringLiteral("DELETE FROM tblcositems; DELETE FROM tbljournaldetails; DELETE FROM tblstockreceive;"
                            " DELETE FROM tblinvoicestatus; DELETE FROM tblinvoiceheader"));
    }
    // A purchase on credit dated ADay into the period, in the currency ACurrency.
    qint64 bought(int ADay, int ACurrency, std::initializer_list<TLine> ALines,
                  const std::function<void(Form &)> &AMore = {})
    {
        auto form = voucher(40, kCredit);
        dated(*form, ADay);
        form->ebtCURRENCY_ID->SQLLookup()->SetID(ACurrency);
        lines(*form, ALines);
        if (AMore)
            AMore(*form);
        saved(*form);
        return form->GetCardID();
    }
    // A return of AQty of the purchase's first line, picked through the return's invoice lookup.
    std::unique_ptr<Form> returnOf(qint64 APurchase, int ADay, const char *AQty)
    {
        auto form = voucher(40, kCredit);
        form->SetInvoiceTypeID(kReturnInvoiceType);
        dated(*form, ADay);
        form->ebtOrderID->SQLLookup()->SetID(APurchase);
        EXPECT_TRUE(form->LineFilled(1)) << "the purchase's line is taken over";
        typeIn(*form, icQty, 1, QString::fromLatin1(AQty));
        form->DoUpdateTotal();
        return form;
    }
    void dated(Form &AForm, int ADay)
    {
        AForm.dedBILLDATE->SetValue(periodStart.addDays(ADay));
        AForm.dedPOSTEDDATE->SetValue(periodStart.addDays(ADay));
    }
    // What the voucher AID (with its stock and cash vouchers) debits and credits each account
    // with, as "account debit credit", by account.
    static QString postings(qint64 AID)
    {
        const QString vouchers =
            QStringLiteral("SELECT ID FROM tblinvoiceheader WHERE ID = %1 OR INVOICELINK_ID = %1").arg(AID);
        const QString sides = QStringLiteral(
            "SELECT DEBITACCOUNT_ID AS ACC, AMOUNT AS D, 0 AS C FROM %1 WHERE INVOICEHEADER_ID IN (%2) UNION ALL "
            "SELECT CREDITACCOUNT_ID, 0, AMOUNT FROM %1 WHERE INVOICEHEADER_ID IN (%2)");
        const QString all = sides.arg(QStringLiteral("tbljournaldetails"), vouchers) + QStringLiteral(" UNION ALL ") +
                            sides.arg(QStringLiteral("tblstockreceive"), vouchers);
        return rows(QStringLiteral("SELECT a.CODE, 0+SUM(D), 0+SUM(C) FROM (%1) t INNER JOIN tblaccount a ON a.ID = t.ACC "
                                   "GROUP BY a.CODE ORDER BY a.CODE")
                        .arg(all));
    }
    // The month's report variables, of the report command AReport.
    TQorReportVars month(int AReport) const
    {
        TQorReportVars v;
        v.ReportID = AReport;
        v.Date1 = QDateTime(periodStart, QTime(0, 0));
        v.Date2 = QDateTime(periodStart.addDays(27), QTime(23, 59, 59));
        return v;
    }
    // The supplier's closing balance on the supplier balances report, and 331's closing credit
    // on the trial balance.
    QString supplierClosing() const
    {
        TQorReportVars v = month(175);
        v.Objects.CardType = ctSupplier;
        QStringList out;
        auto suppliers = Admin().Query(GetTotalObjectsSQL(v, QString(), false));
        for (suppliers->First(); !suppliers->Eof(); suppliers->Next())
            out << suppliers->FieldByName(QStringLiteral("ID")).AsString() + u' ' +
                       TQorDecimal::FromVariant(suppliers->FieldByName(QStringLiteral("TC")).Value()).ToString();
        auto accounts = Admin().Query(GetTrialBalanceSQL(month(82), true, true));
        for (accounts->First(); !accounts->Eof(); accounts->Next())
            if (accounts->FieldByName(QStringLiteral("CODE")).AsString() == QStringLiteral("331"))
                out << QStringLiteral("331 ") +
                           TQorDecimal::FromVariant(accounts->FieldByName(QStringLiteral("TCNO")).Value()).ToString() +
                           u' ' + TQorDecimal::FromVariant(accounts->FieldByName(QStringLiteral("TCCO")).Value()).ToString();
        return out.join(QStringLiteral(" / "));
    }
};

// Moving average, đồng: 10 bought at 100,000 and 10 at 120,000, VAT 10 %; 5 of the second
// purchase go back. The supplier is debited 5 × 120,000 = 600,000 and the VAT 60,000, 660,000 in
// all; 1331 is credited 60,000 and the goods 600,000. Left: 15 worth 10 × 100,000 + 5 × 120,000 =
// 1,600,000, an average of 1,600,000 / 15.
TEST_F(InvoiceReturnTest, AReturnToTheSupplierReversesThePurchaseOfItsUnits)
{
    bought(1, 1, {{kOil, "10", "100000"}});
    const qint64 second = bought(2, 1, {{kOil, "10", "120000"}});
    auto back = returnOf(second, 3, "5");
    EXPECT_EQ(back->Cell(icAmount, 1).ToString(), QStringLiteral("-600000"));
    EXPECT_EQ(back->Cell(icTaxAmount, 1).ToString(), QStringLiteral("-60000"));
    saved(*back);
    EXPECT_EQ(postings(back->GetCardID()), QStringLiteral("1331 0 60000 | 1561 0 600000 | 331 660000 0"));
    EXPECT_EQ(rows(QStringLiteral("SELECT QTY, `ABS`, UNITCOST, AMOUNT, QTY_BALANCE, ROUND(QTY_BALANCE * COST_BALANCE, 2) "
                                  "FROM tblstockreceive WHERE INVOICEHEADER_ID = %1")
                       .arg(back->GetCardID())),
              QStringLiteral("5 -1 120000 600000 15 1600000"));
}

// First in, first out: the 5 sent back leave from the purchase they came with (5 × 120,000), not
// from the oldest one; a sale of 12 then takes the 10 of the first purchase and 2 of what is
// left of the second: 10 × 100,000 + 2 × 120,000 = 1,240,000.
TEST_F(InvoiceReturnTest, FifoGoodsGoBackFromThePurchaseTheyCameWith)
{
    const qint64 first = bought(1, 1, {{kRice, "10", "100000"}});
    const qint64 second = bought(2, 1, {{kRice, "10", "120000"}});
    auto back = returnOf(second, 3, "5");
    saved(*back);
    const QString taken = QStringLiteral("SELECT FROM_INVOICEHEADER_ID, 0+QTY, 0+UNITCOST FROM tblcositems WHERE "
                                         "INVOICEHEADER_ID = %1");
    EXPECT_EQ(rows(taken.arg(back->GetCardID())), QStringLiteral("%1 5 120000").arg(second));
    EXPECT_EQ(postings(back->GetCardID()), QStringLiteral("1331 0 60000 | 1561 0 600000 | 331 660000 0"));

    auto sale = voucher(45, kCredit);
    dated(*sale, 4);
    lines(*sale, {{kRice, "12", "200000"}});
    saved(*sale);
    EXPECT_EQ(rows(QStringLiteral("SELECT 0+AMOUNT FROM tblstockreceive WHERE INVOICEHEADER_ID = %1").arg(sale->GetCardID())),
              QStringLiteral("1240000"));
    EXPECT_EQ(rows(taken.arg(sale->GetCardID()) + QStringLiteral(" ORDER BY FROM_INVOICEHEADER_ID")),
              QStringLiteral("%1 10 100000 | %2 2 120000").arg(first).arg(second));
}

// Dollars: 10 bought at 12.50 with a 5 % import tax at 25,000 đồng the dollar; 2 go back. The
// return starts in dollars at the purchase's rate and price, and the supplier is debited what it
// billed for them, 2 × 12.50 = 25 dollars = 625,000. The goods leave at the value they came in
// at, 2 × (312,500 + 15,625) = 656,250: their import tax share, 31,250, goes back to 3333.
TEST_F(InvoiceReturnTest, AReturnOfImportedGoodsTakesThePurchasesCurrencyAndRate)
{
    const qint64 purchase = bought(1, kUsd, {{kImported, "10", "12.50"}});
    ASSERT_EQ(rows(QStringLiteral("SELECT 0+UNITCOST FROM tblstockreceive WHERE INVOICEHEADER_ID = %1").arg(purchase)),
              QStringLiteral("328125"));
    Exec(QStringLiteral("UPDATE tblcurrency SET RATE = 26000 WHERE ID = %1").arg(kUsd));
    auto back = returnOf(purchase, 3, "2");
    Exec(QStringLiteral("UPDATE tblcurrency SET RATE = 25000 WHERE ID = %1").arg(kUsd));
    EXPECT_EQ(back->ebtCURRENCY_ID->SQLLookup()->ID(), kUsd);
    EXPECT_EQ(back->edtRATE->FloatValue(), 25000);
    EXPECT_EQ(back->Cell(icPrice, 1).ToString(), QStringLiteral("12.5"));
    EXPECT_EQ(back->Cell(icAmount, 1).ToString(), QStringLiteral("-25"));
    EXPECT_EQ(back->Cell(icImportTaxAmount, 1).ToString(), QStringLiteral("-1.25"));
    saved(*back);
    // The VAT of the import went to customs (33312); going back, 10 % of (625,000 + 31,250) =
    // 65,625 comes back from there, and the supplier is owed 125 − 25 = 100 dollars = 2,500,000.
    EXPECT_EQ(postings(back->GetCardID()),
              QStringLiteral("1331 0 65625 | 1561 0 656250 | 331 625000 0 | 33312 65625 0 | 3333 31250 0"));
    EXPECT_EQ(supplierClosing(), QStringLiteral("%1 2500000 / 331 0 2500000").arg(kSupplier));
}

// An import of 10 at 12.50 dollars at 25,000 with an import tax of 5 % and VAT 10 %: the customs
// value is 3,125,000 + 156,250 đồng and its VAT 328,125 (not 13.13 dollars = 328,250), owed to
// customs on 33312; the supplier is owed the goods only, 3,125,000. Reopened and saved again,
// the figures stay.
TEST_F(InvoiceReturnTest, VatOnAnImportIsOwedToCustomsOnTheDongValue)
{
    const qint64 purchase = bought(1, kUsd, {{kImported, "10", "12.50"}});
    const QString expected = QStringLiteral("1331 328125 0 | 1561 3281250 0 | 331 0 3125000 | 33312 0 328125 | 3333 0 156250");
    EXPECT_EQ(postings(purchase), expected);
    EXPECT_EQ(rows(QStringLiteral("SELECT 0+TAXAMOUNT FROM tblstockreceive WHERE INVOICEHEADER_ID = %1 UNION ALL "
                                  "SELECT 0+TAXAMOUNT FROM tblinvoiceheader WHERE ID = %1")
                       .arg(purchase)),
              QStringLiteral("328125 | 328125"));
    EXPECT_EQ(supplierClosing(), QStringLiteral("%1 3125000 / 331 0 3125000").arg(kSupplier));

    auto again = voucher(40, 0, purchase);
    EXPECT_EQ(again->Cell(icTaxAmount, 1).ToString(), QStringLiteral("13.13"));
    again->grdTK->SetIsDirty(true);
    saved(*again);
    EXPECT_EQ(postings(purchase), expected);
}

} // namespace invsave
