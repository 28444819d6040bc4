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
enum : int {
    kImported = 640, kFirst = 641, kSecond = 642, kThird = 643, kImport5 = 640, kByLot = 644, kAverage = 645,
    kImport10 = 641, kSacks = 646, kLast = 647
};

class PurchaseCostTest : public InvoiceSaveTest
{
public:
    static void SetUpTestSuite()
    {
        InvoiceSaveTest::SetUpTestSuite();
        Exec(QStringLiteral(
            "INSERT INTO tbltax (ID, NAME, CODE, RATE, TAXCAT_ID, PURCHASEACCOUNT_ID, SALEACCOUNT_ID) VALUES"
            " (640, 'Thuế nhập khẩu 5%', 'NK5', 5, 2, 26, 26), (641, 'Thuế nhập khẩu 10%', 'NK10', 10, 2, 26, 26);"
            "INSERT INTO tblinventory (ID, CODE, NAME, KIND_ID, COS_ID, UNIT_ID, PURCHASEUNIT_ID, SALEUNIT_ID, TAX_ID,"
            " PURCHASEACCOUNT_ID, COSACCOUNNT_ID, INCOMEACCOUNT_ID) VALUES"
            " (640, 'MAYLOC', 'Máy lọc nước nhập khẩu', 1, 2, 501, 501, 501, NULL, 6, 10, 9),"
            " (641, 'CHEN', 'Chén sứ Bát Tràng', 1, 2, 501, 501, 501, NULL, 6, 10, 9),"
            " (642, 'DIA', 'Đĩa sứ Bát Tràng', 1, 2, 501, 501, 501, NULL, 6, 10, 9),"
            " (643, 'TO', 'Tô sứ Bát Tràng', 1, 2, 501, 501, 501, NULL, 6, 10, 9),"
            " (644, 'VITAMIN', 'Vitamin theo lô', 1, 4, 501, 501, 501, NULL, 6, 10, 9),"
            " (645, 'SON', 'Sơn nước bình quân', 1, 1, 501, 501, 501, NULL, 6, 10, 9),"
            " (646, 'BOT', 'Bột mì, bao 25 cái', 1, 2, 501, 502, 501, NULL, 6, 10, 9),"
            " (647, 'HATDIEU', 'Hạt điều nhập sau xuất trước', 1, 3, 501, 501, 501, NULL, 6, 10, 9);"
            "INSERT INTO tblunitcalc (ITEM_ID, UNIT_ID, UNIT2_ID, RATE, `INDEX`) VALUES (640, 501, 501, 1, 1),"
            " (641, 501, 501, 1, 1), (642, 501, 501, 1, 1), (643, 501, 501, 1, 1), (644, 501, 501, 1, 1),"
            " (645, 501, 501, 1, 1), (646, 501, 501, 1, 2), (646, 501, 502, 25, 1), (647, 501, 501, 1, 1);"));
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

namespace {

// Bought on credit into store 1: lot L9 of goods costed by lot, 10 @ 100,000, and moving-average
// goods (VAT 10 %, which goes to 1331 and costs nothing) 20 @ 50,000, with 60,000 of other
// costs. Typed on the header they spread by unit price: 60,000 x 100,000 / 150,000 = 40,000 on
// L9 and 20,000 on the goods, each L9 (1,000,000 + 40,000) / 10 = 104,000 and each of the goods
// (1,000,000 + 20,000) / 20 = 51,000. Typed as 30,000 in each line's cell: (1,000,000 + 30,000)
// / 10 = 103,000 and (1,000,000 + 30,000) / 20 = 51,500. Either way 1561 takes 2,060,000, and
// all 30 sold cost 2,060,000 on 632 and leave 1561 empty, also after a recalculation.
TEST_F(PurchaseCostTest, OtherCostsGoIntoTheCostOfTheGoodsTheyCameWith)
{
    SessionInfo[lrPackageMethod] = 1;
    const struct
    {
        const char *what;
        bool onHeader;
        const char *unitCosts;
    } cases[] = {{"spread from the header", true, "104000 | 51000"}, {"typed on each line", false, "103000 | 51500"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        SessionInfo[lrPackageMethod] = 1;
        const qint64 purchase = invoice(40, 1, {{kByLot, "10", "100000"}, {kOil, "20", "50000"}}, [&c](Form &AForm) {
            typeIn(AForm, icPackage, 1, QStringLiteral("L9"));
            if (c.onHeader) {
                leave(AForm.edtORTHEREXPENSES, QStringLiteral("60000"));
            } else {
                typeIn(AForm, icOtherCosts, 1, QStringLiteral("30000"));
                typeIn(AForm, icOtherCosts, 2, QStringLiteral("30000"));
            }
            AForm.DoUpdateTotal();
            EXPECT_EQ(TQorDecimal::FromDouble(AForm.edtORTHEREXPENSES->FloatValue()).ToString(), QStringLiteral("60000"));
        });
        const QString unitCosts =
            QStringLiteral("SELECT 0+UNITCOST FROM tblstockreceive WHERE INVOICEHEADER_ID = %1 ORDER BY LINE").arg(purchase);
        EXPECT_EQ(rows(unitCosts), QString::fromLatin1(c.unitCosts));
        EXPECT_EQ(goodsAndCost(), QStringLiteral("2060000 0"));
        invoice(45, 2, {{kByLot, "10", "150000"}, {kOil, "20", "80000"}},
                [](Form &AForm) { typeIn(AForm, icPackage, 1, QStringLiteral("L9")); });
        EXPECT_EQ(goodsAndCost(), QStringLiteral("0 2060000"));
        recalculated();
        EXPECT_EQ(rows(unitCosts), QString::fromLatin1(c.unitCosts)) << "recalculated";
        EXPECT_EQ(goodsAndCost(), QStringLiteral("0 2060000")) << "recalculated";
    }
}

} // namespace

namespace {

// Goods without VAT, 10 @ 100,000 with 30,000 of transport or of other costs (typed in the line's
// cell, or on the header and spread whole onto the one line): each costs 103,000, 1561 takes
// 1,030,000. 2 sent back take 2 / 10 of the cost, 6,000 (shown -6,000): the supplier refunds it
// pro rata and is debited 2 x 100,000 + 6,000 = 206,000, the goods leave at 2 x 103,000 =
// 206,000, once: nothing on 632, and the 8 left are worth 824,000, what the stock holds. The 8
// then sold cost 824,000 and leave 1561 empty, by every costing method, before and after a
// recalculation.
TEST_F(PurchaseCostTest, AReturnTakesItsShareOfTheLinesCostsOnce)
{
    const struct
    {
        const char *method;
        int item;
        const char *lot;
    } methods[] = {{"moving average", kAverage, ""}, {"first in, first out", kFirst, ""},
                   {"last in, first out", kLast, ""}, {"by lot", kByLot, "L7"}};
    const struct
    {
        const char *cost;
        int kind; // the cost's journal kind
        std::function<void(Form &)> type;
    } costs[] = {
        {"transport", 2, [](Form &AForm) { typeIn(AForm, icTransport, 1, QStringLiteral("30000")); }},
        {"other costs on the line", 4, [](Form &AForm) { typeIn(AForm, icOtherCosts, 1, QStringLiteral("30000")); }},
        {"other costs on the header", 4, [](Form &AForm) { leave(AForm.edtORTHEREXPENSES, QStringLiteral("30000")); }},
    };
    for (const auto &m : methods) {
        for (const auto &c : costs) {
            SCOPED_TRACE(std::string(m.method) + ", " + c.cost);
            SetUp();
            SessionInfo[lrPackageMethod] = *m.lot != 0;
            const qint64 purchase = invoice(40, 1, {{m.item, "10", "100000"}}, [&](Form &AForm) {
                typeIn(AForm, icPackage, 1, QString::fromLatin1(m.lot));
                c.type(AForm);
                AForm.DoUpdateTotal();
            });
            ASSERT_EQ(rows(QStringLiteral("SELECT 0+UNITCOST FROM tblstockreceive WHERE INVOICEHEADER_ID = %1").arg(purchase)),
                      QStringLiteral("103000"));
            const qint64 back = returned(purchase, 2, "2");
            EXPECT_EQ(journal(back, c.kind), QStringLiteral("6000 -1"));
            const QString once = QStringLiteral("1561 -206000 | 331 206000");
            EXPECT_EQ(net(back), once);
            EXPECT_EQ(goodsAndCost(), QStringLiteral("824000 0"));
            recalculated();
            EXPECT_EQ(net(back), once) << "recalculated";
            EXPECT_EQ(goodsAndCost(), QStringLiteral("824000 0")) << "recalculated";
            invoice(45, 3, {{m.item, "8", "150000"}}, [&](Form &AForm) { typeIn(AForm, icPackage, 1, QString::fromLatin1(m.lot)); });
            EXPECT_EQ(goodsAndCost(), QStringLiteral("0 824000")) << "all sold";
            recalculated();
            EXPECT_EQ(goodsAndCost(), QStringLiteral("0 824000")) << "all sold, recalculated";
        }
    }
}

// Lot L1 10 @ 100,000 with an import duty of 10 % (100,000) and 50,000 of transport, and FIFO
// goods 10 @ 100,000, with a header discount of 200,000 (100,000 on each line's 1,000,000): L1
// costs (1,000,000 + 100,000 + 50,000 - 100,000) / 10 = 105,000, the goods (1,000,000 -
// 100,000) / 10 = 90,000; 1561 takes 1,950,000. Back go 2 of L1 and 5 of the goods: the
// supplier is debited 200,000 + 500,000 - 70,000 of discount (10 %) + 10,000 of transport (2 /
// 10 of 50,000) = 640,000, the duty 2 x 10,000 = 20,000 comes back to 3333, and the goods leave
// at 2 x 105,000 + 5 x 90,000 = 660,000: nothing on 632, L1's 8 left are worth 840,000 and
// 1561 holds 840,000 + 5 x 90,000 = 1,290,000.
TEST_F(PurchaseCostTest, AReturnOfALotWithDutyTransportAndDiscountLeavesAtItsCost)
{
    SessionInfo[lrPackageMethod] = 1;
    const qint64 purchase = invoice(40, 1, {{kByLot, "10", "100000"}, {kFirst, "10", "100000"}}, [](Form &AForm) {
        typeIn(AForm, icPackage, 1, QStringLiteral("L1"));
        AForm.grdTK->HideInplaceEdit();
        AForm.grdTK->SetCellCardDetailsID(icImportTax, 1, AForm.edlImportTax, kImport10);
        AForm.EditCellDone(AForm.grdTK, icImportTax, 1, true);
        typeIn(AForm, icTransport, 1, QStringLiteral("50000"));
        leave(AForm.edtDISCOUNTING, QStringLiteral("200000"));
    });
    ASSERT_EQ(rows(QStringLiteral("SELECT 0+UNITCOST FROM tblstockreceive WHERE INVOICEHEADER_ID = %1 ORDER BY LINE")
                       .arg(purchase)),
              QStringLiteral("105000 | 90000"));
    ASSERT_EQ(balance("1561"), QStringLiteral("1950000"));

    auto form = voucher(40, kCredit);
    form->SetInvoiceTypeID(kReturnInvoiceType);
    dated(*form, 2);
    form->ebtOrderID->SQLLookup()->SetID(purchase);
    ASSERT_TRUE(form->LineFilled(2)) << "both lines are taken over";
    typeIn(*form, icQty, 1, QStringLiteral("2"));
    typeIn(*form, icQty, 2, QStringLiteral("5"));
    form->DoUpdateTotal();
    saved(*form);
    const qint64 back = form->GetCardID();
    const QString expected = QStringLiteral("1561 -660000 | 331 640000 | 3333 20000");
    const QString lotLeft = QStringLiteral(
        "SELECT 0+SUM(IF(DEBITACCOUNT_ID = 6, 1, -1) * QTY * UNITCOST) FROM tblstockreceive WHERE PACKAGE = 'L1'");
    EXPECT_EQ(net(back), expected);
    EXPECT_EQ(goodsAndCost(), QStringLiteral("1290000 0"));
    EXPECT_EQ(rows(lotLeft), QStringLiteral("840000"));
    recalculated();
    EXPECT_EQ(net(back), expected) << "recalculated";
    EXPECT_EQ(goodsAndCost(), QStringLiteral("1290000 0")) << "recalculated";
    EXPECT_EQ(rows(lotLeft), QStringLiteral("840000")) << "recalculated";
}

} // namespace

namespace {

// 10 @ 100,000 bought with a header discount of 100,000: each costs 90,000. 5 sent back: the
// return proposes their share of the discount, 500,000 x 100,000 / 1,000,000 = 50,000 (shown
// -50,000, as the return's amounts are); the clerk types the supplier's own -40,000 over it, and it stays through the save, a reopening and
// a second save: 331 is debited 500,000 - 40,000 = 460,000, the goods leave at 5 x 90,000 =
// 450,000 and the 10,000 between is credited to 632.
TEST_F(PurchaseCostTest, AReturnKeepsTheDiscountTypedOverItsShare)
{
    const auto shown = [](const TQorEdit *AEdit) { return TQorDecimal::FromDouble(AEdit->FloatValue()).ToString(); };
    const qint64 purchase = invoice(40, 1, {{kFirst, "10", "100000"}},
                                    [](Form &AForm) { leave(AForm.edtDISCOUNTING, QStringLiteral("100000")); });
    auto form = voucher(40, kCredit);
    form->SetInvoiceTypeID(kReturnInvoiceType);
    dated(*form, 2);
    form->ebtOrderID->SQLLookup()->SetID(purchase);
    typeIn(*form, icQty, 1, QStringLiteral("5"));
    form->DoUpdateTotal();
    EXPECT_EQ(shown(form->edtDISCOUNTING), QStringLiteral("-50000")) << "the purchase's share is proposed";
    leave(form->edtDISCOUNTING, QStringLiteral("-40000"));
    form->DoUpdateTotal();
    EXPECT_EQ(shown(form->edtDISCOUNTING), QStringLiteral("-40000"));
    saved(*form);
    const qint64 back = form->GetCardID();
    form.reset();
    const QString discount = QStringLiteral("SELECT 0+DISCOUNTING FROM tblinvoiceheader WHERE ID = %1").arg(back);
    const QString expected = QStringLiteral("1561 -450000 | 331 460000 | 632 -10000");
    EXPECT_EQ(rows(discount), QStringLiteral("-40000"));
    EXPECT_EQ(net(back), expected);

    auto again = voucher(40, 0, back);
    EXPECT_EQ(shown(again->edtDISCOUNTING), QStringLiteral("-40000"));
    again->grdTK->SetIsDirty(true);
    saved(*again);
    EXPECT_EQ(rows(discount), QStringLiteral("-40000")) << "saved again";
    EXPECT_EQ(net(back), expected) << "saved again";
    recalculated();
    EXPECT_EQ(net(back), expected) << "recalculated";
}

} // namespace

namespace {

// 10 sacks of 25 bought (250 pieces), 150 pieces sold: a return to the supplier taken from the
// purchase proposes the (250 - 150) / 25 = 4 sacks the store still holds, not 10. Typed back to
// 10 sacks while negative stock is not allowed, Ghi sổ refuses it in words that name the goods
// and the 4 sacks left, and writes nothing; the 4 go back: 4 x 100,000 = 400,000.
TEST_F(PurchaseCostTest, AReturnFromAPartlySoldPurchaseProposesWhatIsLeft)
{
    SessionInfo[lrAllowNegative] = 0;
    const qint64 purchase = invoice(40, 1, {{kSacks, "10", "100000"}});
    invoice(45, 2, {{kSacks, "150", "5000"}});
    auto form = voucher(40, kCredit);
    form->SetInvoiceTypeID(kReturnInvoiceType);
    dated(*form, 3);
    form->ebtOrderID->SQLLookup()->SetID(purchase);
    ASSERT_TRUE(form->LineFilled(1));
    EXPECT_EQ(form->grdTK->Cells(icUnit, 1), QStringLiteral("Hộp"));
    EXPECT_EQ(form->Cell(icQty, 1).ToString(), QStringLiteral("-4"));
    EXPECT_EQ(form->Cell(icAmount, 1).ToString(), QStringLiteral("-400000"));

    typeIn(*form, icQty, 1, QStringLiteral("10"));
    form->DoUpdateTotal();
    const qint64 before = lastVoucher();
    record(*form);
    ASSERT_EQ(texts().size(), 1);
    EXPECT_TRUE(texts().front().contains(QStringLiteral("\"BOT\""))) << texts().front().toStdString();
    EXPECT_TRUE(texts().front().contains(QStringLiteral("kho chỉ còn 4 Hộp"))) << texts().front().toStdString();
    EXPECT_EQ(lastVoucher(), before) << "nothing written";
    sink.clear();

    typeIn(*form, icQty, 1, QStringLiteral("4"));
    form->DoUpdateTotal();
    saved(*form);
    EXPECT_EQ(net(form->GetCardID()), QStringLiteral("1561 -400000 | 331 400000"));
    EXPECT_EQ(balance("1561"), QStringLiteral("0"));
}

} // namespace
