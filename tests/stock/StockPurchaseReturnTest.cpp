// Goods given back to their supplier on a stock voucher of returns ("Hàng mua trả lại") at the
// price the supplier refunds, worked out by hand: the supplier (331) is debited the price, the
// goods (1561) leave at what their costing method says they cost, and the difference goes to the
// cost of goods sold (632), as a purchase invoice's return does.
#include "StockFixture.h"

#include "db/QorCostRecalc.h"

using namespace stocktest;

namespace purchasereturn {

// Goods costed by moving average (560), first in, first out (561) and last in, first out (562),
// counted by the piece; a second store.
enum : int { kAverageGoods = 560, kFifoGoods = 561, kLifoGoods = 562, kStore2 = 560 };

class StockPurchaseReturnTest : public StockFixture
{
public:
    static void SetUpTestSuite()
    {
        StockFixture::SetUpTestSuite();
        Exec(QStringLiteral(
            "INSERT INTO tblstock (ID, CODE, NAME) VALUES (560, 'KHO560', 'Kho Bình Dương');"
            "INSERT INTO tblinventory (ID, CODE, NAME, KIND_ID, COS_ID, UNIT_ID, PURCHASEUNIT_ID, SALEUNIT_ID,"
            " PURCHASEACCOUNT_ID, COSACCOUNNT_ID, PURCHASEPRICE, SALEPRICE) VALUES"
            " (560, 'XM01', 'Xi măng Hà Tiên', 1, 1, 501, 501, 501, 6, 10, 0, 150000),"
            " (561, 'TH01', 'Thép Pomina', 1, 2, 501, 501, 501, 6, 10, 0, 150000),"
            " (562, 'SO01', 'Sơn Dulux', 1, 3, 501, 501, 501, 6, 10, 0, 150000);"
            "INSERT INTO tblunitcalc (ITEM_ID, UNIT_ID, UNIT2_ID, RATE, `INDEX`) VALUES"
            " (560, 501, 501, 1, 1), (561, 501, 501, 1, 1), (562, 501, 501, 1, 1);"));
    }

protected:
    void SetUp() override
    {
        StockFixture::SetUp();
        Exec(QStringLiteral("DELETE FROM tblcositems; DELETE FROM tbljournaldetails; DELETE FROM tblstockreceive;"
                            " DELETE FROM tblinvoicestatus; DELETE FROM tblinvoiceheader"));
    }
    // A voucher of the command ACommand dated ADays into the period, with AItem in store AStore.
    std::unique_ptr<TfrmStockReceive> voucher(int ACommand, int ADays, qint64 AObject, qint64 AItem, int AStore)
    {
        auto form = open(ACommand);
        header(*form, ADays, AObject);
        form->ebtStock->SQLLookup()->SetID(AStore);
        item(*form, 1, AItem);
        return form;
    }
    void saved(TfrmStockReceive &AForm)
    {
        save(AForm);
        ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    }
    // AQty bought at APrice into store AStore ADays into the period.
    void received(qint64 AItem, int AStore, int ADays, const char *AQty, const char *APrice)
    {
        auto form = voucher(48, ADays, kSupplier, AItem, AStore);
        type(*form, scQty, 1, QString::fromLatin1(AQty));
        type(*form, scPrice, 1, QString::fromLatin1(APrice));
        saved(*form);
    }
    // What the voucher AID leaves on each account it touches: debits less credits, by code.
    static QString net(qint64 AID)
    {
        const QString sides = QStringLiteral("SELECT DEBITACCOUNT_ID AS ACC, AMOUNT AS N FROM %1 WHERE INVOICEHEADER_ID = %2 "
                                             "UNION ALL SELECT CREDITACCOUNT_ID, -AMOUNT FROM %1 WHERE INVOICEHEADER_ID = %2");
        QStringList out;
        auto rows = Admin().Query(QStringLiteral("SELECT a.CODE, SUM(N) FROM (%1 UNION ALL %2) t INNER JOIN tblaccount a ON "
                                                 "a.ID = t.ACC GROUP BY a.CODE HAVING SUM(N) <> 0 ORDER BY a.CODE")
                                      .arg(sides.arg(QStringLiteral("tblstockreceive")).arg(AID),
                                           sides.arg(QStringLiteral("tbljournaldetails")).arg(AID)));
        for (rows->First(); !rows->Eof(); rows->Next())
            out << rows->Fields(0).AsString() + u' ' + TQorDecimal::FromVariant(rows->Fields(1).Value()).ToString();
        return out.join(QStringLiteral(" | "));
    }
    static QString ledger() { return balance("1561") + u' ' + balance("331") + u' ' + balance("632"); }
    void recalculated()
    {
        RecalcAllCosts(cnn(), CurrentPeriodID, QDateTime(periodStart, QTime(0, 0)), nullptr, nullptr, QString(),
                       rcmFromBalance);
    }
};

struct TReturnCase
{
    const char *Name;
    qint64 Item;
    int Store;
    const char *Price;  // of the 5 given back
    const char *Posted; // what the return leaves on each account
    const char *Left;   // 1561, 331 and 632 after the return
    const char *Sold;   // the same once the 15 left are issued
};

// 10 bought at 100,000 and 10 at 120,000 (331 credited 2,200,000); 5 given back at 120,000: the
// supplier is debited 5 × 120,000 = 600,000 whatever the goods cost.
// - moving average: the goods leave at the 600,000 they are refunded at, as a purchase's
//   return leaves at what its units came in at; 15 left worth 1,600,000, nothing on 632;
// - first in, first out: the 5 cost 5 × 100,000 = 500,000 (the oldest), 100,000 credited to
//   632; left 5 × 100,000 + 10 × 120,000 = 1,700,000;
// - last in, first out, given back at 110,000: the supplier is debited 550,000, the 5 cost
//   5 × 120,000 = 600,000, 50,000 debited to 632; left 1,600,000, 331 owed 1,650,000.
// The second store the same. Once the 15 left are issued, 1561 holds 0 and 632 what was bought
// less what was refunded, 2,200,000 − 600,000 = 1,600,000 (− 550,000 = 1,650,000); a
// recalculation changes none of it.
TEST_F(StockPurchaseReturnTest, AReturnAtAPriceDebitsTheSupplierThePriceAndTheGoodsTheirCost)
{
    const TReturnCase cases[] = {
        {"moving average", kAverageGoods, kStore, "120000", "1561 -600000 | 331 600000", "1600000 -1600000 0",
         "0 -1600000 1600000"},
        {"first in, first out", kFifoGoods, kStore, "120000", "1561 -500000 | 331 600000 | 632 -100000",
         "1700000 -1600000 -100000", "0 -1600000 1600000"},
        {"last in, first out", kLifoGoods, kStore, "110000", "1561 -600000 | 331 550000 | 632 50000",
         "1600000 -1650000 50000", "0 -1650000 1650000"},
        {"moving average, second store", kAverageGoods, kStore2, "120000", "1561 -600000 | 331 600000",
         "1600000 -1600000 0", "0 -1600000 1600000"},
        {"first in, first out, second store", kFifoGoods, kStore2, "120000", "1561 -500000 | 331 600000 | 632 -100000",
         "1700000 -1600000 -100000", "0 -1600000 1600000"},
    };
    for (const TReturnCase &c : cases) {
        SCOPED_TRACE(c.Name);
        SetUp();
        received(c.Item, c.Store, 0, "10", "100000");
        received(c.Item, c.Store, 1, "10", "120000");
        const double salePrice = value(QStringLiteral("SELECT SALEPRICE FROM tblinventory WHERE ID = %1").arg(c.Item));
        if (c.Store == kStore)
            EXPECT_EQ(salePrice, 150000);
        auto back = voucher(99, 2, kSupplier, c.Item, c.Store);
        EXPECT_FALSE(back->grdTK->FDisableCols.test(scPrice)) << "the price is typed";
        EXPECT_EQ(back->grdTK->Decimals(scPrice, 1).ToString(), QStringLiteral("120000"))
            << "the last purchase price, not the sale price";
        type(*back, scQty, 1, QStringLiteral("5"));
        type(*back, scPrice, 1, QString::fromLatin1(c.Price));
        const double refund = 5 * QByteArray(c.Price).toDouble();
        EXPECT_EQ(back->grdTK->Decimals(scAmount, 1).ToDouble(), refund);
        saved(*back);
        const qint64 id = back->GetCardID();
        EXPECT_EQ(value(QStringLiteral("SELECT ITEMSAMOUNT FROM tblinvoiceheader WHERE ID = %1").arg(id)), refund);
        // A return is no sale: the card keeps its sale price (150,000 as the catalog gives it, or
        // what an earlier case's issue left) and the last purchase's 120,000.
        EXPECT_EQ(value(QStringLiteral("SELECT SALEPRICE FROM tblinventory WHERE ID = %1").arg(c.Item)), salePrice);
        EXPECT_EQ(value(QStringLiteral("SELECT PURCHASEPRICE FROM tblinventory WHERE ID = %1").arg(c.Item)), 120000);
        EXPECT_EQ(net(id), QString::fromLatin1(c.Posted));
        EXPECT_EQ(ledger(), QString::fromLatin1(c.Left));
        recalculated();
        EXPECT_EQ(net(id), QString::fromLatin1(c.Posted)) << "recalculated";
        EXPECT_EQ(ledger(), QString::fromLatin1(c.Left)) << "recalculated";

        auto issue = voucher(49, 3, kCustomer, c.Item, c.Store);
        type(*issue, scQty, 1, QStringLiteral("15"));
        saved(*issue);
        EXPECT_EQ(ledger(), QString::fromLatin1(c.Sold));
        recalculated();
        EXPECT_EQ(ledger(), QString::fromLatin1(c.Sold)) << "recalculated";
        EXPECT_EQ(net(id), QString::fromLatin1(c.Posted)) << "recalculated after the issue";
    }
    auto issue = open(49);
    EXPECT_TRUE(issue->grdTK->FDisableCols.test(scPrice)) << "an issue's price is its cost";
}

// A stored return of first-in-first-out goods (10 at 100,000 and 10 at 120,000 bought, 5 given
// back at 120,000: 500,000 of goods, 100,000 to 632). The order its line names is no purchase,
// even when its number is that of the second receipt: the goods still leave from the oldest.
// Opened again and made 3 at 110,000, the supplier is debited 330,000, the goods leave at
// 3 × 100,000 = 300,000 and 632 is credited 30,000; its price cleared, it is an issue at cost
// again, 300,000 on both sides and nothing left on 632.
TEST_F(StockPurchaseReturnTest, AStoredReturnEditedPostsItsNewPriceAndNothingOfTheOld)
{
    received(kFifoGoods, kStore, 0, "10", "100000");
    received(kFifoGoods, kStore, 1, "10", "120000");
    const qint64 second = lastVoucher();
    auto back = voucher(99, 2, kSupplier, kFifoGoods, kStore);
    type(*back, scQty, 1, QStringLiteral("5"));
    type(*back, scPrice, 1, QStringLiteral("120000"));
    saved(*back);
    const qint64 id = back->GetCardID();
    Exec(QStringLiteral("UPDATE tblstockreceive SET ORDERHEADER_ID = %1 WHERE INVOICEHEADER_ID = %2").arg(second).arg(id));
    recalculated();
    EXPECT_EQ(net(id), QStringLiteral("1561 -500000 | 331 600000 | 632 -100000"));
    const struct
    {
        const char *Qty, *Price, *Posted;
    } edits[] = {{"3", "110000", "1561 -300000 | 331 330000 | 632 -30000"}, {"3", "0", "1561 -300000 | 331 300000"}};
    for (const auto &e : edits) {
        SCOPED_TRACE(e.Price);
        auto again = open(99, id);
        type(*again, scQty, 1, QString::fromLatin1(e.Qty));
        type(*again, scPrice, 1, QString::fromLatin1(e.Price));
        saved(*again);
        EXPECT_EQ(net(id), QString::fromLatin1(e.Posted));
        recalculated();
        EXPECT_EQ(net(id), QString::fromLatin1(e.Posted)) << "recalculated";
    }
}

// Goods given back with no price are an ordinary return, costed as any issue: 10 bought at
// 100,000 on day 1, 5 given back unpriced on day 3 (saved at 5 × 100,000 = 500,000 on both
// sides). A purchase of 10 at 80,000 dated day 0 is typed afterwards: recalculated, first in,
// first out, the 5 now leave from the day-0 purchase, 5 × 80,000 = 400,000, and the supplier is
// debited the same 400,000; nothing goes to 632, as it would for a return at a price.
TEST_F(StockPurchaseReturnTest, AReturnWithNoPriceIsCostedAsAnyIssueAndDebitsTheSupplierItsCost)
{
    received(kFifoGoods, kStore, 1, "10", "100000");
    auto back = voucher(99, 3, kSupplier, kFifoGoods, kStore);
    type(*back, scQty, 1, QStringLiteral("5"));
    type(*back, scPrice, 1, QStringLiteral("0"));
    saved(*back);
    const qint64 id = back->GetCardID();
    EXPECT_EQ(net(id), QStringLiteral("1561 -500000 | 331 500000"));
    received(kFifoGoods, kStore, 0, "10", "80000");
    recalculated();
    EXPECT_EQ(net(id), QStringLiteral("1561 -400000 | 331 400000"));
}

} // namespace purchasereturn
