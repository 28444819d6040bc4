// What purchases leave in the goods' costs and on the goods account, worked out by hand and typed
// through the purchase invoice as a clerk types it: goods sent back with the import tax they were
// bought with, a return whose units change when the sale before it goes, and a header discount
// spread over the lines (or kept on its own account when the goods come on a receipt of their
// own).
#include "sales/invoice/InvoiceSaveFixture.h"

#include "db/QorCostDelete.h"
#include "db/QorCostRecalc.h"
#include "sales/invoice/QorInvoiceKinds.h"

namespace {

using namespace invsave;

// First-in-first-out goods without VAT: imported (640) and three of a kind (641 to 643); an
// import tax of 5 % booked to 3333.
enum : int { kImported = 640, kFirst = 641, kSecond = 642, kThird = 643, kImport5 = 640 };

class PurchaseCostTest : public InvoiceSaveTest
{
public:
    static void SetUpTestSuite()
    {
        InvoiceSaveTest::SetUpTestSuite();
        Exec(QStringLiteral(
            "INSERT INTO tbltax (ID, NAME, CODE, RATE, TAXCAT_ID, PURCHASEACCOUNT_ID, SALEACCOUNT_ID) VALUES"
            " (640, 'Thuế nhập khẩu 5%', 'NK5', 5, 2, 26, 26);"
            "INSERT INTO tblinventory (ID, CODE, NAME, KIND_ID, COS_ID, UNIT_ID, PURCHASEUNIT_ID, SALEUNIT_ID, TAX_ID,"
            " PURCHASEACCOUNT_ID, COSACCOUNNT_ID, INCOMEACCOUNT_ID) VALUES"
            " (640, 'MAYLOC', 'Máy lọc nước nhập khẩu', 1, 2, 501, 501, 501, NULL, 6, 10, 9),"
            " (641, 'CHEN', 'Chén sứ Bát Tràng', 1, 2, 501, 501, 501, NULL, 6, 10, 9),"
            " (642, 'DIA', 'Đĩa sứ Bát Tràng', 1, 2, 501, 501, 501, NULL, 6, 10, 9),"
            " (643, 'TO', 'Tô sứ Bát Tràng', 1, 2, 501, 501, 501, NULL, 6, 10, 9);"
            "INSERT INTO tblunitcalc (ITEM_ID, UNIT_ID, UNIT2_ID, RATE, `INDEX`) VALUES (640, 501, 501, 1, 1),"
            " (641, 501, 501, 1, 1), (642, 501, 501, 1, 1), (643, 501, 501, 1, 1);"));
    }

protected:
    void SetUp() override
    {
        InvoiceSaveTest::SetUp();
        Exec(QStringLiteral("DELETE FROM tblcositems; DELETE FROM tbljournaldetails; DELETE FROM tblstockreceive;"
                            " DELETE FROM tblinvoicestatus; DELETE FROM tblinvoiceheader"));
    }

    void dated(Form &AForm, int ADay) const
    {
        AForm.dedBILLDATE->SetValue(periodStart.addDays(ADay));
        AForm.dedPOSTEDDATE->SetValue(periodStart.addDays(ADay));
    }
    // An invoice of the command on credit dated ADay into the period; AMore types what else it needs.
    qint64 invoice(int ACommand, int ADay, std::initializer_list<TLine> ALines, const std::function<void(Form &)> &AMore = {})
    {
        auto form = voucher(ACommand, kCredit);
        dated(*form, ADay);
        lines(*form, ALines);
        if (AMore)
            AMore(*form);
        saved(*form);
        return form->GetCardID();
    }
    // AQty of the purchase's first line sent back on ADay, picked through the return's invoice lookup.
    qint64 returned(qint64 APurchase, int ADay, const char *AQty)
    {
        auto form = voucher(40, kCredit);
        form->SetInvoiceTypeID(kReturnInvoiceType);
        dated(*form, ADay);
        form->ebtOrderID->SQLLookup()->SetID(APurchase);
        EXPECT_TRUE(form->LineFilled(1)) << "the purchase's line is taken over";
        typeIn(*form, icQty, 1, QString::fromLatin1(AQty));
        form->DoUpdateTotal();
        saved(*form);
        return form->GetCardID();
    }
    // What the voucher and its linked vouchers leave on each account: debits less credits, by code.
    static QString net(qint64 AID)
    {
        QStringList out;
        for (const QString &account : postings(AID).split(QStringLiteral(" | "), Qt::SkipEmptyParts)) {
            const QStringList sides = account.split(u' ');
            const TQorDecimal left = TQorDecimal::Parse(sides.value(1)) - TQorDecimal::Parse(sides.value(2));
            if (!left.IsZero())
                out << sides[0] + u' ' + left.ToString();
        }
        return out.join(QStringLiteral(" | "));
    }
    static QString goodsAndCost() { return balance("1561") + u' ' + balance("632"); }
    void recalculated()
    {
        RecalcAllCosts(cnn(), CurrentPeriodID, QDateTime(periodStart, QTime(0, 0)), nullptr, nullptr, QString(),
                       rcmFromBalance);
    }
};

} // namespace

// 10 bought at 100,000 with an import tax of 5 % chosen on the line: each costs 105,000, 1561
// takes 1,050,000. 2 go back before anything is sold: the supplier is debited 2 × 100,000 =
// 200,000, the import tax 2 × 5,000 = 10,000 goes back to 3333, and the goods leave at the
// 2 × 105,000 = 210,000 they came in at: nothing on 632, 1561 keeps 8 × 105,000 = 840,000. The 8
// then sold cost 840,000 and leave 1561 empty.
TEST_F(PurchaseCostTest, FifoGoodsGoBackWithTheImportTaxOfTheirLine)
{
    const qint64 purchase = invoice(40, 1, {{kImported, "10", "100000"}}, [](Form &AForm) {
        AForm.grdTK->HideInplaceEdit();
        AForm.grdTK->SetCellCardDetailsID(icImportTax, 1, AForm.edlImportTax, kImport5);
        AForm.EditCellDone(AForm.grdTK, icImportTax, 1, true);
        AForm.DoUpdateTotal();
    });
    ASSERT_EQ(rows(QStringLiteral("SELECT 0+UNITCOST FROM tblstockreceive WHERE INVOICEHEADER_ID = %1").arg(purchase)),
              QStringLiteral("105000"));
    const qint64 back = returned(purchase, 2, "2");
    EXPECT_EQ(net(back), QStringLiteral("1561 -210000 | 331 200000 | 3333 10000"));
    EXPECT_EQ(goodsAndCost(), QStringLiteral("840000 0"));
    recalculated();
    EXPECT_EQ(net(back), QStringLiteral("1561 -210000 | 331 200000 | 3333 10000")) << "recalculated";
    EXPECT_EQ(goodsAndCost(), QStringLiteral("840000 0")) << "recalculated";

    invoice(45, 3, {{kImported, "8", "150000"}});
    EXPECT_EQ(goodsAndCost(), QStringLiteral("0 840000"));
    recalculated();
    EXPECT_EQ(goodsAndCost(), QStringLiteral("0 840000")) << "recalculated";
}

// First in, first out, VAT 10 %: 10 bought at 100,000 (P1), 10 at 120,000 (P2); 8 sold; 5 of P1
// sent back take the 2 left of P1 and 3 of P2, 200,000 + 360,000 = 560,000, against the 500,000
// billed: 60,000 on 632. The sale removed, the 5 are all P1's again, 500,000, what the line
// credits 1561 with: nothing is left on 632, 1561 is credited 500,000 and keeps 2,200,000 −
// 500,000 = 1,700,000.
TEST_F(PurchaseCostTest, AReturnsDifferenceGoesWhenTheSaleBeforeItGoes)
{
    const qint64 first = invoice(40, 1, {{kRice, "10", "100000"}});
    invoice(40, 2, {{kRice, "10", "120000"}});
    const qint64 sale = invoice(45, 3, {{kRice, "8", "200000"}});
    const qint64 back = returned(first, 4, "5");
    const QString unitCost = QStringLiteral("SELECT 0+UNITCOST FROM tblstockreceive WHERE INVOICEHEADER_ID = %1").arg(back);
    ASSERT_EQ(net(back), QStringLiteral("1331 -50000 | 1561 -560000 | 331 550000 | 632 60000"));
    ASSERT_EQ(rows(unitCost), QStringLiteral("112000")); // 560,000 / 5

    ASSERT_TRUE(DeleteVoucherAndRecalc(cnn(), CurrentPeriodID, int(sale), true));
    EXPECT_EQ(net(back), QStringLiteral("1331 -50000 | 1561 -500000 | 331 550000"));
    EXPECT_EQ(goodsAndCost(), QStringLiteral("1700000 0"));
    EXPECT_EQ(rows(unitCost), QStringLiteral("100000"));
    recalculated();
    EXPECT_EQ(net(back), QStringLiteral("1331 -50000 | 1561 -500000 | 331 550000")) << "recalculated";
    EXPECT_EQ(goodsAndCost(), QStringLiteral("1700000 0")) << "recalculated";
    EXPECT_EQ(rows(unitCost), QStringLiteral("100000")) << "recalculated";
}

// A header discount of 100,000 over three lines of 100,000: 33,333 + 33,333 + 33,334 = 100,000
// off the goods (not 3 × 33,333 = 99,999), and the supplier owes 300,000 − 100,000 = 200,000.
// The three sold cost 66,667 + 66,667 + 66,666 = 200,000 and leave 1561 empty.
// Goods that come on a receipt of their own keep the discount off their cost, on the goods
// discount's account (632): 50,000 debited to 331 and credited to 632, nothing to 1561.
TEST_F(PurchaseCostTest, AHeaderDiscountIsSpreadWholeOrKeptOnItsAccount)
{
    const auto discounted = [](const char *ADiscount) {
        return [ADiscount](Form &AForm) {
            leave(AForm.edtDISCOUNTING, QString::fromLatin1(ADiscount));
        };
    };
    const qint64 purchase =
        invoice(40, 1, {{kFirst, "1", "100000"}, {kSecond, "1", "100000"}, {kThird, "1", "100000"}}, discounted("100000"));
    EXPECT_EQ(journal(purchase, 7), QStringLiteral("33333 1 | 33333 1 | 33334 1"));
    EXPECT_EQ(net(purchase), QStringLiteral("1561 200000 | 331 -200000"));
    invoice(45, 2, {{kFirst, "1", "150000"}, {kSecond, "1", "150000"}, {kThird, "1", "150000"}});
    EXPECT_EQ(goodsAndCost(), QStringLiteral("0 200000"));
    recalculated();
    EXPECT_EQ(goodsAndCost(), QStringLiteral("0 200000")) << "recalculated";

    SetUp();
    SessionInfo[lrImportIssueAuto] = 0;
    const qint64 apart = invoice(40, 1, {{kFirst, "10", "100000"}}, discounted("50000"));
    EXPECT_EQ(rows(QStringLiteral("SELECT 0+j.AMOUNT, d.CODE, c.CODE FROM tbljournaldetails j INNER JOIN tblaccount d ON "
                                  "d.ID = j.DEBITACCOUNT_ID INNER JOIN tblaccount c ON c.ID = j.CREDITACCOUNT_ID WHERE "
                                  "j.INVOICEHEADER_ID = %1 AND j.SERVICE_ID = 7")
                       .arg(apart)),
              QStringLiteral("50000 331 632"));
    EXPECT_EQ(balance("1561"), QStringLiteral("0")) << "the invoice receives no goods";
}
