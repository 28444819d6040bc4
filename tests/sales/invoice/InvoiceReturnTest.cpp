// Goods sent back to their supplier, worked out by hand: the return reverses the purchase for the
// units returned. The supplier (331) is debited with what it billed for them and their VAT, the
// VAT paid (1331) is credited with that VAT, and the goods (1561) leave at the value they came in
// at, so that the stock left is worth what is left of the purchases.
#include "sales/invoice/InvoiceSaveFixture.h"

#include "db/QorCostRecalc.h"
#include "reports/engine/finance/QorTrialBalanceReport.h"
#include "reports/engine/sales/QorObjectBalanceReports.h"
#include "sales/invoice/QorInvoiceKinds.h"
#include "stock/QorInvoiceDebt.h"
#include "util/QorMessageTypes.h"

namespace invsave {

// Goods imported in dollars: a 5 % import tax booked to 3333, named on the goods card (721) or
// chosen on the purchase line (722). Wine sold with its sales returns booked to 531 (723); pepper
// costed last in, first out (724); salt without VAT (725).
enum : int { kImported = 721, kImport5 = 721, kImportedByLine = 722, kWine = 723, kLifo = 724, kUntaxed = 725 };
// A second store; rice costed by the lot it comes in (727).
enum : int { kStore2 = 726, kLotRice = 727 };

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
            " (721, 'RUOU', 'Rượu vang Bordeaux', 1, 1, 501, 501, 501, 5, 721, 6, 10, 17),"
            " (722, 'PHOMAI', 'Phô mai Camembert', 1, 1, 501, 501, 501, 5, NULL, 6, 10, 17);"
            "INSERT INTO tblinventory (ID, CODE, NAME, KIND_ID, COS_ID, UNIT_ID, PURCHASEUNIT_ID, SALEUNIT_ID, TAX_ID,"
            " PURCHASEACCOUNT_ID, COSACCOUNNT_ID, INCOMEACCOUNT_ID, SALERETURNACCOUNT_ID) VALUES"
            " (723, 'VANGDL', 'Vang Đà Lạt', 1, 2, 501, 501, 501, 5, 6, 10, 9, 11),"
            " (724, 'TIEU', 'Tiêu Chư Sê', 1, 3, 501, 501, 501, 5, 6, 10, 9, 11),"
            " (725, 'MUOIHONG', 'Muối hồng', 1, 2, 501, 501, 501, NULL, 6, 10, 9, 11);"
            "INSERT INTO tblunitcalc (ITEM_ID, UNIT_ID, UNIT2_ID, RATE, `INDEX`) VALUES (721, 501, 501, 1, 1),"
            " (722, 501, 501, 1, 1), (723, 501, 501, 1, 1), (724, 501, 501, 1, 1), (725, 501, 501, 1, 1);"
            "INSERT INTO tblstock (ID, CODE, NAME) VALUES (726, 'KHO726', 'Kho Thủ Đức');"
            "INSERT INTO tblinventory (ID, CODE, NAME, KIND_ID, COS_ID, UNIT_ID, PURCHASEUNIT_ID, SALEUNIT_ID, TAX_ID,"
            " PURCHASEACCOUNT_ID, COSACCOUNNT_ID, INCOMEACCOUNT_ID) VALUES"
            " (727, 'GAOLO', 'Gạo ST25 theo lô', 1, 4, 501, 501, 501, 5, 6, 10, 17);"
            "INSERT INTO tblunitcalc (ITEM_ID, UNIT_ID, UNIT2_ID, RATE, `INDEX`) VALUES (727, 501, 501, 1, 1)"));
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
    // What the voucher AID and its linked vouchers leave on each account they touch: debits less
    // credits, by account code.
    static QString net(qint64 AID)
    {
        QStringList out;
        for (const QString &account : postings(AID).split(QStringLiteral(" | "), Qt::SkipEmptyParts)) {
            const QStringList sides = account.split(u' ');
            TQorDecimal debit, credit;
            if (sides.size() == 3 && TQorDecimal::TryParse(sides[1], debit) && TQorDecimal::TryParse(sides[2], credit) &&
                debit != credit)
                out << sides[0] + u' ' + (debit - credit).ToString();
        }
        return out.join(QStringLiteral(" | "));
    }
    // A return's first line's amount, its discount, the line's VAT and the total, as shown.
    static QString shownFigures(const Form &AForm)
    {
        return QStringList({AForm.Cell(icAmount, 1).ToString(),
                            TQorDecimal::FromDouble(AForm.edtDISCOUNTING->FloatValue()).ToString(),
                            AForm.Cell(icTaxAmount, 1).ToString(),
                            TQorDecimal::FromDouble(AForm.edtPayment->FloatValue()).ToString()})
            .join(u' ');
    }
    // A sale on credit of AQty at 200,000 dated ADay.
    void sold(int ADay, int AItem, const char *AQty, int AStore = kStore)
    {
        auto sale = voucher(45, kCredit);
        sale->ebtStockIssue->SQLLookup()->SetID(AStore);
        dated(*sale, ADay);
        lines(*sale, {{AItem, AQty, "200000"}});
        saved(*sale);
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
    // Loaded with every decimal it holds: 328,125 / 25,000 = 13.125 dollars (not rounded to 13.13,
    // which would be written back as 328,250).
    EXPECT_EQ(again->Cell(icTaxAmount, 1).ToString(), QStringLiteral("13.125"));
    again->grdTK->SetIsDirty(true);
    saved(*again);
    EXPECT_EQ(postings(purchase), expected);
}

// The import tax chosen on the purchase line (the goods card names none) goes back with the
// goods as when the card names it, whether the return's quantity alone or its quantity and price
// are typed: 2 of 10 × 12.50 dollars at 25,000 with 5 %: Cr 1561 2 × (312,500 + 15,625) =
// 656,250 of which 31,250 back to 3333, VAT 10 % of 656,250 = 65,625 from 33312 and 1331.
TEST_F(InvoiceReturnTest, AnImportTaxChosenOnThePurchaseLineGoesBackWithTheGoods)
{
    for (const bool priceTyped : {false, true}) {
        SCOPED_TRACE(priceTyped ? "quantity and price typed" : "quantity typed");
        SetUp();
        const qint64 purchase = bought(1, kUsd, {{kImportedByLine, "10", "12.50"}}, [](Form &AForm) {
            AForm.grdTK->HideInplaceEdit();
            AForm.grdTK->SetCellCardDetailsID(icImportTax, 1, AForm.edlImportTax, kImport5);
            AForm.EditCellDone(AForm.grdTK, icImportTax, 1, true);
            AForm.DoUpdateTotal();
        });
        ASSERT_EQ(rows(QStringLiteral("SELECT 0+UNITCOST FROM tblstockreceive WHERE INVOICEHEADER_ID = %1").arg(purchase)),
                  QStringLiteral("328125"));
        auto back = returnOf(purchase, 3, "2");
        if (priceTyped) {
            typeIn(*back, icPrice, 1, QStringLiteral("12.50"));
            back->DoUpdateTotal();
        }
        EXPECT_EQ(back->Cell(icImportTaxAmount, 1).ToString(), QStringLiteral("-1.25"));
        saved(*back);
        EXPECT_EQ(postings(back->GetCardID()),
                  QStringLiteral("1331 0 65625 | 1561 0 656250 | 331 625000 0 | 33312 65625 0 | 3333 31250 0"));
    }
}

// A customer brings 2 of the 3 bottles back (FIFO, 5 bought at 100,000, 3 sold at 200,000, VAT
// 10 %): the revenue given back debits the goods' sales-return account 531 with 2 × 200,000 =
// 400,000, the VAT 40,000 goes back from 33311, the customer is owed 440,000, and the bottles
// come back into stock at their cost, 2 × 100,000 = 200,000 from 632.
TEST_F(InvoiceReturnTest, ACustomersReturnDebitsTheGoodsSalesReturnAccount)
{
    bought(1, 1, {{kWine, "5", "100000"}});
    auto sale = voucher(45, kCredit);
    dated(*sale, 2);
    lines(*sale, {{kWine, "3", "200000"}});
    saved(*sale);
    auto back = voucher(45, kCredit);
    back->SetInvoiceTypeID(kReturnInvoiceType);
    back->ebtOBJECT_ID->SQLLookup()->SetID(kCustomer);
    dated(*back, 3);
    lines(*back, {{kWine, "2", "200000"}});
    saved(*back);
    EXPECT_EQ(postings(back->GetCardID()),
              QStringLiteral("131 0 440000 | 1561 200000 0 | 33311 40000 0 | 531 400000 0 | 632 0 200000"));
}

// A trade discount on a purchase of goods lowers their cost: 10 × 100,000 less 100,000 on the
// invoice, VAT 10 % of 900,000 = 90,000, 990,000 owed. 1561 takes 1,000,000 − 100,000 =
// 900,000 (the discount credits it, not 632) and the 10 sold cost 900,000, also after a
// recalculation. Goods without VAT bought the same way, their stored purchase's discount alone
// raised to 200,000: the 10 sold cost 1,000,000 − 200,000 = 800,000. A purchase of a service
// keeps its discount on the discount's own account.
TEST_F(InvoiceReturnTest, APurchasesHeaderDiscountLowersTheGoodsCost)
{
    const auto discounted = [&](int AItem) {
        auto form = voucher(40, kCredit);
        dated(*form, 1);
        lines(*form, {{AItem, "10", "100000"}});
        leave(form->edtDISCOUNTING, QStringLiteral("100000"));
        saved(*form);
        return form->GetCardID();
    };
    const auto soldCost = [&](int AItem) {
        const qint64 sale = Scalar(QStringLiteral("SELECT MAX(INVOICEHEADER_ID) FROM tblstockreceive WHERE ITEM_ID = %1").arg(AItem))
                                .toLongLong();
        return rows(QStringLiteral("SELECT 0+AMOUNT FROM tblstockreceive WHERE INVOICEHEADER_ID = %1").arg(sale));
    };
    const qint64 purchase = discounted(kRice);
    EXPECT_EQ(postings(purchase), QStringLiteral("1331 90000 0 | 1561 1000000 100000 | 331 100000 1090000"));
    sold(2, kRice, "10");
    EXPECT_EQ(soldCost(kRice), QStringLiteral("900000"));
    RecalcAllCosts(cnn(), CurrentPeriodID, QDateTime(periodStart, QTime(0, 0)), nullptr, nullptr, QString(), rcmFromBalance);
    EXPECT_EQ(soldCost(kRice), QStringLiteral("900000"));

    const qint64 untaxed = discounted(kUntaxed);
    sold(2, kUntaxed, "10");
    auto again = voucher(40, 0, untaxed);
    leave(again->edtDISCOUNTING, QStringLiteral("200000"));
    saved(*again);
    EXPECT_EQ(postings(untaxed), QStringLiteral("1561 1000000 200000 | 331 200000 1000000"));
    EXPECT_EQ(soldCost(kUntaxed), QStringLiteral("800000"));

    auto service = voucher(95, kCredit);
    lines(*service, {{701, "0", "0"}});
    typeIn(*service, icAmount, 1, QStringLiteral("500000"));
    leave(service->edtDISCOUNTING, QStringLiteral("50000"));
    saved(*service);
    EXPECT_EQ(rows(QStringLiteral("SELECT 0+j.AMOUNT, d.CODE, c.CODE = (SELECT a.CODE FROM tblservice s INNER JOIN tblaccount a"
                                  " ON a.ID = s.PURCHASEACCOUNT_ID WHERE s.ID = 7) FROM tbljournaldetails j"
                                  " INNER JOIN tblaccount d ON d.ID = j.DEBITACCOUNT_ID INNER JOIN tblaccount c ON c.ID ="
                                  " j.CREDITACCOUNT_ID WHERE j.INVOICEHEADER_ID = %1 AND j.SERVICE_ID = 7")
                       .arg(service->GetCardID())),
              QStringLiteral("50000 331 1"));
}

struct TPartlySoldCase
{
    const char *Name;
    int Item;
    const char *Sold;    // sold before the return
    int From;            // the purchase the goods go back to: 1 or 2
    const char *Back;    // returned
    const char *Postings; // the return's
    const char *Left;    // 1561 and 632 after the return
    const char *Leaves;  // the value the return's line takes out of the stock, its units' cost
};

// Goods sent back from a purchase already partly sold: 10 bought at 100,000 (P1), then 10 at
// 120,000 (P2), VAT 10 %. The supplier is debited what it billed for the units and their VAT,
// whatever the units cost; the goods account is credited with what the return's cost items take
// (its own purchase's units first, then as the costing method says), and the difference goes to
// 632:
// - first in, first out, 8 sold (all P1), 5 of P1 back: the return takes the 2 left of P1 and 3
//   of P2, 200,000 + 360,000 = 560,000; 331 550,000, 1331 50,000, 632 60,000. 7 of P2 left,
//   840,000; 632 800,000 + 60,000 = 860,000;
// - last in, first out, 8 sold (all P2), 5 of P2 back: the 2 left of P2 and 3 of P1, 240,000 +
//   300,000 = 540,000; 331 660,000, 1331 60,000, 632 credited 60,000. 7 of P1 left, 700,000; 632
//   960,000 − 60,000 = 900,000;
// - first in, first out, 15 sold (P1 and 5 of P2), 3 of P1 back: the supplier is debited
//   3 × 100,000 + 30,000 = 330,000 and the return takes 3 of P2, 360,000; 632 60,000. 2 of P2
//   left, 240,000; 632 1,000,000 + 600,000 + 60,000 = 1,660,000.
// Once the rest is sold, 1561 holds 0 and 632 what was bought less what was refunded:
// 2,200,000 − 500,000 = 1,700,000, 2,200,000 − 600,000 = 1,600,000, 2,200,000 − 300,000 =
// 1,900,000; a recalculation changes none of it.
TEST_F(InvoiceReturnTest, AReturnFromAPartlySoldPurchaseCreditsTheGoodsWithWhatItsUnitsCost)
{
    const TPartlySoldCase cases[] = {
        {"first in, first out", kRice, "8", 1, "5", "1331 0 50000 | 1561 0 560000 | 331 550000 0 | 632 60000 0",
         "840000 860000 / 0 1700000", "560000"},
        {"last in, first out", kLifo, "8", 2, "5", "1331 0 60000 | 1561 60000 600000 | 331 660000 0 | 632 0 60000",
         "700000 900000 / 0 1600000", "540000"},
        {"first in, first out, the purchase sold out", kRice, "15", 1, "3",
         "1331 0 30000 | 1561 0 360000 | 331 330000 0 | 632 60000 0", "240000 1660000 / 0 1900000", "360000"},
    };
    for (const TPartlySoldCase &c : cases) {
        SCOPED_TRACE(c.Name);
        SetUp();
        const qint64 first = bought(1, 1, {{c.Item, "10", "100000"}});
        const qint64 second = bought(2, 1, {{c.Item, "10", "120000"}});
        sold(3, c.Item, c.Sold);
        auto back = returnOf(c.From == 1 ? first : second, 4, c.Back);
        saved(*back);
        EXPECT_EQ(postings(back->GetCardID()), QString::fromLatin1(c.Postings));
        const QString leaves = QStringLiteral("SELECT 0+ROUND(QTY * UNITCOST, 4) FROM tblstockreceive WHERE INVOICEHEADER_ID = %1")
                                   .arg(back->GetCardID());
        EXPECT_EQ(rows(leaves), QString::fromLatin1(c.Leaves));
        const QString left = QString::fromLatin1(c.Left);
        EXPECT_EQ(balance("1561") + u' ' + balance("632"), left.section(QStringLiteral(" / "), 0, 0));
        sold(5, c.Item, c.Item == kLifo || QByteArray(c.Sold) == "8" ? "7" : "2");
        EXPECT_EQ(balance("1561") + u' ' + balance("632"), left.section(QStringLiteral(" / "), 1, 1));
        RecalcAllCosts(cnn(), CurrentPeriodID, QDateTime(periodStart, QTime(0, 0)), nullptr, nullptr, QString(),
                       rcmFromBalance);
        EXPECT_EQ(balance("1561") + u' ' + balance("632"), left.section(QStringLiteral(" / "), 1, 1)) << "recalculated";
        EXPECT_EQ(postings(back->GetCardID()), QString::fromLatin1(c.Postings)) << "recalculated";
        EXPECT_EQ(rows(leaves), QString::fromLatin1(c.Leaves)) << "recalculated";
    }
}

// Moving average: 120 pieces bought at 100; 2 boxes of 12 go back at 1,200 a box, 24 pieces
// worth 2,400. Left: 96 pieces worth 12,000 − 2,400 = 9,600, 100 each.
TEST_F(InvoiceReturnTest, AReturnInBoxesTakesThePiecesOfTheBoxes)
{
    const auto inUnit = [](Form &AForm, int AUnit) {
        AForm.grdTK->HideInplaceEdit();
        AForm.grdTK->SetCellCardDetailsID(icUnit, 1, AForm.edlUnit, AUnit);
        AForm.EditCellDone(AForm.grdTK, icUnit, 1, true);
    };
    auto form = voucher(40, kCredit);
    dated(*form, 1);
    goods(*form, 1, kAverage);
    inUnit(*form, kPiece);
    typeIn(*form, icQty, 1, QStringLiteral("120"));
    typeIn(*form, icPrice, 1, QStringLiteral("100"));
    form->DoUpdateTotal();
    saved(*form);
    auto back = returnOf(form->GetCardID(), 2, "2");
    inUnit(*back, kBox);
    typeIn(*back, icQty, 1, QStringLiteral("2"));
    typeIn(*back, icPrice, 1, QStringLiteral("1200"));
    back->DoUpdateTotal();
    saved(*back);
    EXPECT_EQ(rows(QStringLiteral("SELECT 0+AMOUNT, 0+QTY_BALANCE, 0+COST_BALANCE FROM tblstockreceive WHERE INVOICEHEADER_ID = %1")
                       .arg(back->GetCardID())),
              QStringLiteral("2400 96 100"));
}

struct TDiscountedReturnCase
{
    const char *Name;
    int Item;
    int Store;
    int Currency;
    const char *Price;    // on the screen, in the purchase's currency
    const char *Discount; // the purchase's header discount, the same
    const char *Lot;      // the purchase line's lot, or none
    const char *Shown;    // the return's amount, discount, VAT and total, on the screen
    const char *Posted;   // what the return leaves on each account, in đồng
    const char *Left;     // 1561, 331 and 1331 after the return
    const char *Sold;     // 632 once the 6 left are sold
};

// 10 bought at 100,000 less 100,000 on the invoice, VAT 10 % of 900,000 = 90,000, 990,000 owed.
// 4 go back: they take back 4/10 of the discount, 40,000, so the supplier is debited
// 400,000 − 40,000 + 10 % of 360,000 = 396,000, 1331 credited 36,000, and the goods leave at
// the 360,000 they came in at, by every costing method, in either store and for a lot (nothing
// on 632). Left: 6 worth 540,000, the supplier owed 990,000 − 396,000 = 594,000, VAT 54,000; the
// 6 sold cost 540,000 (but for the lot, whose sale is costed apart). In dollars, 10 at 12.50
// less 10 dollars at 25,000: the return is 4 × 12.50 = 50 less 4 dollars, VAT 4.60, 50.60
// dollars; 1,265,000 debited to the supplier, 46 × 25,000 = 1,150,000 credited to the goods and
// 115,000 to 1331. Left 6 worth 3,125,000 − 250,000 − 1,150,000 = 1,725,000, the supplier owed
// 3,162,500 − 1,265,000 = 1,897,500, VAT 287,500 − 115,000 = 172,500. The same after a
// recalculation, and once the return is opened and saved again.
TEST_F(InvoiceReturnTest, AReturnTakesBackItsShareOfThePurchasesDiscount)
{
    const char *dong = "-400000 -40000 -36000 -396000";
    const char *dongPosted = "1331 -36000 | 1561 -360000 | 331 396000";
    const char *dongLeft = "540000 -594000 54000";
    const char *dollars = "-50 -4 -4.6 -50.6";
    const char *dollarsPosted = "1331 -115000 | 1561 -1150000 | 331 1265000";
    const char *dollarsLeft = "1725000 -1897500 172500";
    const TDiscountedReturnCase cases[] = {
        {"moving average", kOil, kStore, 1, "100000", "100000", "", dong, dongPosted, dongLeft, "540000"},
        {"first in, first out", kRice, kStore, 1, "100000", "100000", "", dong, dongPosted, dongLeft, "540000"},
        {"last in, first out", kLifo, kStore, 1, "100000", "100000", "", dong, dongPosted, dongLeft, "540000"},
        {"first in, first out, second store", kRice, kStore2, 1, "100000", "100000", "", dong, dongPosted, dongLeft,
         "540000"},
        {"goods costed by lot", kLotRice, kStore, 1, "100000", "100000", "A1", dong, dongPosted, dongLeft, nullptr},
        {"dollars, moving average", kOil, kStore, kUsd, "12.50", "10", "", dollars, dollarsPosted, dollarsLeft, "1725000"},
        {"dollars, first in, first out, second store", kRice, kStore2, kUsd, "12.50", "10", "", dollars, dollarsPosted,
         dollarsLeft, "1725000"},
    };
    for (const TDiscountedReturnCase &c : cases) {
        SCOPED_TRACE(c.Name);
        SetUp();
        SessionInfo[lrPackageMethod] = *c.Lot != 0;
        auto purchase = voucher(40, kCredit);
        purchase->ebtStockIssue->SQLLookup()->SetID(c.Store);
        dated(*purchase, 1);
        purchase->ebtCURRENCY_ID->SQLLookup()->SetID(c.Currency);
        lines(*purchase, {{c.Item, "10", c.Price}});
        purchase->grdTK->SetCells(icPackage, 1, QString::fromLatin1(c.Lot));
        leave(purchase->edtDISCOUNTING, QString::fromLatin1(c.Discount));
        saved(*purchase);

        auto back = returnOf(purchase->GetCardID(), 2, "4");
        EXPECT_EQ(back->grdTK->Cells(icPackage, 1), QString::fromLatin1(c.Lot));
        EXPECT_EQ(shownFigures(*back), QString::fromLatin1(c.Shown));
        saved(*back);
        const qint64 id = back->GetCardID();
        const auto left = [] { return balance("1561") + u' ' + balance("331") + u' ' + balance("1331"); };
        EXPECT_EQ(net(id), QString::fromLatin1(c.Posted));
        EXPECT_EQ(left(), QString::fromLatin1(c.Left));

        auto again = voucher(40, 0, id);
        again->grdTK->SetIsDirty(true);
        saved(*again);
        EXPECT_EQ(net(id), QString::fromLatin1(c.Posted)) << "saved again";

        RecalcAllCosts(cnn(), CurrentPeriodID, QDateTime(periodStart, QTime(0, 0)), nullptr, nullptr, QString(), rcmFromBalance);
        EXPECT_EQ(net(id), QString::fromLatin1(c.Posted)) << "recalculated";
        EXPECT_EQ(left(), QString::fromLatin1(c.Left)) << "recalculated";
        if (!c.Sold)
            continue;
        sold(3, c.Item, "6", c.Store);
        EXPECT_EQ(balance("632") + u' ' + balance("1561"), QString::fromLatin1(c.Sold) + QStringLiteral(" 0"));
        RecalcAllCosts(cnn(), CurrentPeriodID, QDateTime(periodStart, QTime(0, 0)), nullptr, nullptr, QString(), rcmFromBalance);
        EXPECT_EQ(balance("632") + u' ' + balance("1561"), QString::fromLatin1(c.Sold) + QStringLiteral(" 0"))
            << "recalculated";
    }
}

// One return of two purchases (first in, first out, VAT 10 %): 10 rice at 100,000 less 100,000
// (a tenth), 10 beans at 200,000 less 400,000 (a fifth). 4 rice go back with 40,000 of
// discount, 5 beans with 200,000: the return's discount is 240,000, its VAT 10 % of 360,000 +
// 10 % of 800,000 = 116,000, the supplier is debited 1,400,000 − 240,000 + 116,000 = 1,276,000 and
// the goods leave at 360,000 + 800,000 = 1,160,000, each line at its own purchase's cost (nothing
// on 632). While the return is open again, the rice purchase's discount becomes 200,000: saved, the
// return takes back 80,000 for the rice, VAT 32,000 + 80,000, and debits the supplier
// 1,400,000 − 280,000 + 112,000 = 1,232,000; the goods leave at 320,000 + 800,000 = 1,120,000.
TEST_F(InvoiceReturnTest, AReturnOfTwoPurchasesTakesBackEachOnesDiscountAsItStands)
{
    const auto discounted = [&](int AItem, const char *APrice, const char *ADiscount) {
        return bought(1, 1, {{AItem, "10", APrice}},
                      [&](Form &AForm) { leave(AForm.edtDISCOUNTING, QString::fromLatin1(ADiscount)); });
    };
    const qint64 rice = discounted(kRice, "100000", "100000");
    const qint64 beans = discounted(kBeans, "200000", "400000");
    auto back = returnOf(rice, 2, "4");
    sink.answer(MsgType::kNo);
    back->ebtOrderID->SQLLookup()->SetID(beans);
    sink.clear();
    ASSERT_TRUE(back->LineFilled(2)) << "the beans are added to the rice";
    typeIn(*back, icQty, 2, QStringLiteral("5"));
    back->DoUpdateTotal();
    EXPECT_EQ(TQorDecimal::FromDouble(back->edtDISCOUNTING->FloatValue()).ToString(), QStringLiteral("-240000"));
    saved(*back);
    const qint64 id = back->GetCardID();
    EXPECT_EQ(net(id), QStringLiteral("1331 -116000 | 1561 -1160000 | 331 1276000"));
    EXPECT_EQ(journal(id, 7), QStringLiteral("40000 -1 | 200000 -1"));
    RecalcAllCosts(cnn(), CurrentPeriodID, QDateTime(periodStart, QTime(0, 0)), nullptr, nullptr, QString(), rcmFromBalance);
    EXPECT_EQ(net(id), QStringLiteral("1331 -116000 | 1561 -1160000 | 331 1276000")) << "recalculated";

    auto again = voucher(40, 0, id);
    auto purchase = voucher(40, 0, rice);
    leave(purchase->edtDISCOUNTING, QStringLiteral("200000"));
    saved(*purchase);
    EXPECT_EQ(TQorDecimal::FromDouble(again->edtDISCOUNTING->FloatValue()).ToString(), QStringLiteral("-240000"))
        << "as saved";
    again->grdTK->SetIsDirty(true);
    saved(*again);
    EXPECT_EQ(net(id), QStringLiteral("1331 -112000 | 1561 -1120000 | 331 1232000"));
    EXPECT_EQ(journal(id, 7), QStringLiteral("80000 -1 | 200000 -1"));
    RecalcAllCosts(cnn(), CurrentPeriodID, QDateTime(periodStart, QTime(0, 0)), nullptr, nullptr, QString(), rcmFromBalance);
    EXPECT_EQ(net(id), QStringLiteral("1331 -112000 | 1561 -1120000 | 331 1232000")) << "recalculated";
    // Left: rice 800,000 − 320,000 and beans 1,600,000 − 800,000.
    EXPECT_EQ(balance("1561") + u' ' + balance("632"), QStringLiteral("1280000 0"));
}

// A return to the supplier whose lines name no purchase has no purchase discount to take back:
// the header discount the user types, 50,000, is the return's own and stays 50,000 as the totals
// update, when a line changes, and once saved and opened again.
TEST_F(InvoiceReturnTest, AReturnNamingNoPurchaseKeepsTheDiscountTyped)
{
    auto back = voucher(40, kCredit);
    back->SetInvoiceTypeID(kReturnInvoiceType);
    back->ebtOBJECT_ID->SQLLookup()->SetID(kSupplier);
    dated(*back, 2);
    lines(*back, {{kOil, "4", "100000"}});
    leave(back->edtDISCOUNTING, QStringLiteral("50000"));
    back->DoUpdateTotal();
    const auto discount = [](Form &AForm) { return TQorDecimal::FromDouble(AForm.edtDISCOUNTING->FloatValue()).ToString(); };
    EXPECT_EQ(discount(*back), QStringLiteral("50000"));
    typeIn(*back, icQty, 1, QStringLiteral("3"));
    back->DoUpdateTotal();
    EXPECT_EQ(discount(*back), QStringLiteral("50000")) << "a line changed";
    saved(*back);
    EXPECT_EQ(discount(*voucher(40, 0, back->GetCardID())), QStringLiteral("50000")) << "opened again";
}

// The same discount typed in the header before any line, and a stored return of that kind opened
// and edited: no line names a purchase, so nothing is proposed over it, and it is spread over the
// lines. 4 of oil at 100,000 less 50,000 typed first (-50,000, signed as the return's amounts):
// 350,000, VAT 35,000, the supplier debited 385,000. Opened again and 3 typed: 300,000 less
// 50,000 = 250,000, VAT 25,000, 331 debited 275,000.
TEST_F(InvoiceReturnTest, AReturnNamingNoPurchaseKeepsTheDiscountTypedBeforeItsLines)
{
    const auto discount = [](Form &AForm) { return TQorDecimal::FromDouble(AForm.edtDISCOUNTING->FloatValue()).ToString(); };
    // What the return leaves on the supplier and on the VAT paid.
    const auto owedAndVat = [](qint64 AID) {
        QStringList kept;
        for (const QString &account : net(AID).split(QStringLiteral(" | ")))
            if (account.startsWith(QStringLiteral("331 ")) || account.startsWith(QStringLiteral("1331 ")))
                kept << account;
        return kept.join(QStringLiteral(" | "));
    };
    auto back = voucher(40, kCredit);
    back->SetInvoiceTypeID(kReturnInvoiceType);
    back->ebtOBJECT_ID->SQLLookup()->SetID(kSupplier);
    dated(*back, 2);
    leave(back->edtDISCOUNTING, QStringLiteral("-50000"));
    lines(*back, {{kOil, "4", "100000"}});
    back->DoUpdateTotal();
    EXPECT_EQ(discount(*back), QStringLiteral("-50000")) << "lines added after it";
    saved(*back);
    const qint64 id = back->GetCardID();
    EXPECT_EQ(owedAndVat(id), QStringLiteral("1331 -35000 | 331 385000"));
    auto again = voucher(40, 0, id);
    typeIn(*again, icQty, 1, QStringLiteral("3"));
    again->DoUpdateTotal();
    EXPECT_EQ(discount(*again), QStringLiteral("-50000")) << "opened again and edited";
    saved(*again);
    EXPECT_EQ(owedAndVat(id), QStringLiteral("1331 -25000 | 331 275000"));
}

// 20 bought at 100,000; a sale of 10 at 200,000 less 200,000 on the invoice, VAT 10 % of
// 1,800,000 = 180,000: 131 1,980,000. The customer brings 4 back: they take back 4/10 of the discount, 4/10 x 200,000 =
// 80,000 (shown -80,000, signed as the return's amounts), proposed when the return names the
// sale, typed by the clerk when it does not. Revenue given back 800,000 - 80,000 = 720,000, VAT
// 72,000, the customer credited 792,000 (not 880,000): 531 debited 800,000 and the discount
// credited back to the account the sale's discount was debited to (5111), 80,000, never to 632;
// the goods come back at their cost, 4 x 100,000 = 400,000 from 632. 131 is left 1,980,000 -
// 792,000 = 1,188,000, what the receipt form proposes. In dollars, 10 at 8 less 8 dollars at
// 25,000: the same đồng, 28.80 + 2.88 = 31.68 dollars shown. Also saved again and after a
// recalculation.
TEST_F(InvoiceReturnTest, ACustomersReturnTakesBackItsShareOfTheSalesDiscount)
{
    const QString posted = QStringLiteral("131 -792000 | 1561 400000 | 33311 72000 | 5111 -80000 | 531 800000 | 632 -400000");
    const struct
    {
        const char *name;
        int item;
        int currency;
        const char *price, *discount;
        bool named; // the return names the sale; else its line and discount are typed
        const char *shown;
    } cases[] = {
        {"named, first in, first out", kWine, 1, "200000", "200000", true, "-800000 -80000 -72000 -792000"},
        {"typed, first in, first out", kWine, 1, "200000", "200000", false, "-800000 -80000 -72000 -792000"},
        {"named, last in, first out", kLifo, 1, "200000", "200000", true, "-800000 -80000 -72000 -792000"},
        {"named, dollars", kWine, kUsd, "8", "8", true, "-32 -3.2 -2.88 -31.68"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        bought(1, 1, {{c.item, "20", "100000"}});
        auto sale = voucher(45, kCredit);
        dated(*sale, 2);
        sale->ebtCURRENCY_ID->SQLLookup()->SetID(c.currency);
        lines(*sale, {{c.item, "10", c.price}});
        leave(sale->edtDISCOUNTING, QString::fromLatin1(c.discount));
        sale->DoUpdateTotal();
        saved(*sale);
        ASSERT_EQ(balance("131"), QStringLiteral("1980000"));

        auto back = voucher(45, kCredit);
        back->SetInvoiceTypeID(kReturnInvoiceType);
        dated(*back, 3);
        if (c.named) {
            back->ebtOrderID->SQLLookup()->SetID(sale->GetCardID());
            ASSERT_TRUE(back->LineFilled(1)) << "the sale's line is taken over";
            typeIn(*back, icQty, 1, QStringLiteral("4"));
        } else {
            back->ebtOBJECT_ID->SQLLookup()->SetID(kCustomer);
            lines(*back, {{c.item, "4", c.price}});
            leave(back->edtDISCOUNTING, QStringLiteral("-80000"));
        }
        back->DoUpdateTotal();
        EXPECT_EQ(shownFigures(*back), QString::fromLatin1(c.shown));
        saved(*back);
        const qint64 id = back->GetCardID();
        EXPECT_EQ(net(id), posted);
        EXPECT_EQ(balance("131"), QStringLiteral("1188000"));

        auto again = voucher(45, 0, id);
        again->grdTK->SetIsDirty(true);
        saved(*again);
        EXPECT_EQ(net(id), posted) << "saved again";
        RecalcAllCosts(cnn(), CurrentPeriodID, QDateTime(periodStart, QTime(0, 0)), nullptr, nullptr, QString(), rcmFromBalance);
        EXPECT_EQ(net(id), posted) << "recalculated";
        EXPECT_EQ(balance("131") + u' ' + balance("632"), QStringLiteral("1188000 600000")) << "recalculated";
    }
}

// A price stored with a decimal comes back with it: 100 bought at 30,000.5 are 100 × 30,000.5 =
// 3,000,050. Opened again, the price is 30,000.5 (not the whole đồng 30,001) and the quantity
// 100 typed again keeps 3,000,050. 20 sent back are 20 × 30,000.5 = 600,010 and their VAT 60,001:
// the supplier is debited 660,011 and the goods leave at the 600,010 they came in at.
TEST_F(InvoiceReturnTest, AStoredPriceWithADecimalComesBackWithIt)
{
    const qint64 purchase = bought(1, 1, {{kOil, "100", "30000.5"}});
    EXPECT_EQ(rows(QStringLiteral("SELECT 0+ITEMSAMOUNT, 0+AMOUNT FROM tblstockreceive WHERE INVOICEHEADER_ID = %1").arg(purchase)),
              QStringLiteral("30000.5 3000050"));
    {
        auto again = voucher(40, 0, purchase);
        EXPECT_EQ(again->Cell(icPrice, 1).ToString(), QStringLiteral("30000.5"));
        EXPECT_EQ(again->Cell(icAmount, 1).ToString(), QStringLiteral("3000050"));
        typeIn(*again, icQty, 1, QStringLiteral("100"));
        EXPECT_EQ(again->Cell(icAmount, 1).ToString(), QStringLiteral("3000050"));
        again->NotCloseQuery = true;
    }
    auto back = returnOf(purchase, 3, "20");
    EXPECT_EQ(back->Cell(icPrice, 1).ToString(), QStringLiteral("30000.5"));
    EXPECT_EQ(back->Cell(icAmount, 1).ToString(), QStringLiteral("-600010"));
    EXPECT_EQ(back->Cell(icTaxAmount, 1).ToString(), QStringLiteral("-60001"));
    saved(*back);
    EXPECT_EQ(postings(back->GetCardID()), QStringLiteral("1331 0 60001 | 1561 0 600010 | 331 660011 0"));
}

// A return relieves its invoice at the invoice's rate and takes the goods back at what they cost,
// so it takes the invoice's rate over and refuses another typed over it, in words, writing
// nothing. 10 of oil bought at 90 USD at 25,000: 22,500,000, VAT 2,250,000, 331 credited
// 24,750,000 (990 USD). 4 sent back with the day's 25,400 typed: refused. At the invoice's
// 25,000: 1561 credited 4 x 2,250,000 = 9,000,000, 1331 900,000, 331 debited 9,900,000 (396
// USD); the 6 left are worth 13,500,000 and the purchase owes 990 - 396 = 594 USD = 14,850,000,
// the open item the payment form proposes. The customer's mirror: 20 bought at 100,000 đồng, 10
// sold at 90 USD at 25,000 (131 24,750,000), 4 brought back: revenue 9,000,000 and its VAT
// 900,000 given back, 131 credited 9,900,000, the goods back at their 400,000; 594 USD owed.
TEST_F(InvoiceReturnTest, AReturnAtAnotherRateThanItsInvoiceIsRefused)
{
    const QString refusal = QStringLiteral(
        "Hàng trả lại của hóa đơn %1 phải ghi bằng đô la theo tỷ giá 25,000 của hóa đơn đó, để công nợ và giá trị hàng trả lại "
        "giảm đúng như hóa đơn đã ghi sổ; phiếu đang ghi tỷ giá 25,400. Chứng từ chưa được lưu.");
    for (const bool purchase : {true, false}) {
        SCOPED_TRACE(purchase ? "purchase" : "sale");
        SetUp();
        qint64 invoice = 0;
        if (purchase) {
            invoice = bought(1, kUsd, {{kOil, "10", "90"}});
        } else {
            bought(1, 1, {{kOil, "20", "100000"}});
            auto sale = voucher(45, kCredit);
            dated(*sale, 2);
            sale->ebtCURRENCY_ID->SQLLookup()->SetID(kUsd);
            lines(*sale, {{kOil, "10", "90"}});
            saved(*sale);
            invoice = sale->GetCardID();
        }
        auto back = voucher(purchase ? 40 : 45, kCredit);
        back->SetInvoiceTypeID(kReturnInvoiceType);
        dated(*back, 3);
        back->ebtOrderID->SQLLookup()->SetID(invoice);
        ASSERT_TRUE(back->LineFilled(1)) << "the invoice's line is taken over";
        typeIn(*back, icQty, 1, QStringLiteral("4"));
        back->DoUpdateTotal();
        EXPECT_EQ(back->edtRATE->FloatValue(), 25000) << "the invoice's rate is taken over";
        back->edtRATE->setText(QStringLiteral("25400"));
        back->edtRATEExit();
        const qint64 headers = rows(QStringLiteral("SELECT COUNT(*) FROM tblinvoiceheader")).toLongLong();
        const QString lines = rows(QStringLiteral("SELECT COUNT(*), 0+SUM(AMOUNT) FROM tbljournaldetails"));
        sink.clear();
        record(*back);
        const QString code = rows(QStringLiteral("SELECT CODE FROM tblinvoiceheader WHERE ID = %1").arg(invoice));
        EXPECT_EQ(texts(), QStringList{refusal.arg(code)});
        EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM tblinvoiceheader")).toLongLong(), headers) << "nothing written";
        EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*), 0+SUM(AMOUNT) FROM tbljournaldetails")), lines) << "nothing written";
        sink.clear();
        back->edtRATE->setText(QStringLiteral("25000"));
        back->edtRATEExit();
        saved(*back);
        EXPECT_EQ(net(back->GetCardID()), purchase ? QStringLiteral("1331 -900000 | 1561 -9000000 | 331 9900000")
                                                   : QStringLiteral("131 -9900000 | 1561 400000 | 211 9000000 | 33311 900000 | 632 -400000"));
        if (purchase)
            EXPECT_EQ(balance("1561"), QStringLiteral("13500000"));
        TDebtPartner partner;
        partner.Receivable = !purchase;
        partner.ObjectType = purchase ? 2 : 1;
        partner.Object = purchase ? kSupplier : kCustomer;
        partner.Currency = kUsd;
        partner.Period = CurrentPeriodID;
        QStringList owed;
        for (const TDebtItem &item : OpenDebtItems(cnn(), partner, 2))
            owed << QStringLiteral("%1 %2 %3").arg(item.Header).arg(item.Currency.ToString(), item.Book.ToString());
        EXPECT_EQ(owed, QStringList{QStringLiteral("%1 594 14850000").arg(invoice)});
    }
}

} // namespace invsave
