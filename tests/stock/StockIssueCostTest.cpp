// What a stock issue is costed at and what it may take: the cost engine's cost at the voucher's
// date whatever order the clerk filled the fields in, a new voucher starting on today's date,
// lines of the same goods checked together against the stock when it may not go below zero, and
// goods issued and brought back entering the stock at what an issue of them costs.
#include "StockFixture.h"

#include "controls/QorEdit.h"
#include "db/QorCostRecalc.h"

using namespace stocktest;

namespace issuecost {

// Goods costed by moving average, counted by the piece; a second store to issue to.
enum : int { kGoods = 540, kStore2 = 540 };

class StockIssueCostTest : public StockFixture
{
public:
    static void SetUpTestSuite()
    {
        StockFixture::SetUpTestSuite();
        Exec(QStringLiteral(
            "INSERT INTO tblstock (ID, CODE, NAME) VALUES (540, 'KHO540', 'Kho Gò Vấp');"
            "INSERT INTO tblinventory (ID, CODE, NAME, KIND_ID, COS_ID, UNIT_ID, PURCHASEUNIT_ID, SALEUNIT_ID,"
            " PURCHASEACCOUNT_ID, COSACCOUNNT_ID, PURCHASEPRICE, SALEPRICE) VALUES"
            " (540, 'HH001', 'Bút bi Thiên Long', 1, 1, 501, 501, 501, 6, 10, 0, 0);"
            "INSERT INTO tblunitcalc (ITEM_ID, UNIT_ID, UNIT2_ID, RATE, `INDEX`) VALUES (540, 501, 501, 1, 1);"));
    }

protected:
    void SetUp() override
    {
        StockFixture::SetUp();
        clearVouchers();
    }
    static void clearVouchers()
    {
        Exec(QStringLiteral("DELETE FROM tblcositems; DELETE FROM tbljournaldetails; DELETE FROM tblstockreceive;"
                            " DELETE FROM tblinvoicestatus; DELETE FROM tblinvoiceheader"));
    }
    // AQty pieces received ADays after the first day of the period at APrice.
    void received(const char *AQty, const char *APrice, qint64 AItem = kGoods, int ADays = 0)
    {
        auto receipt = open(48);
        header(*receipt, ADays, kSupplier);
        item(*receipt, 1, AItem);
        type(*receipt, scQty, 1, QString::fromLatin1(AQty));
        type(*receipt, scPrice, 1, QString::fromLatin1(APrice));
        save(*receipt);
        ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    }
    // AQty pieces of AItem issued to the customer on the second day of the period.
    void issued(qint64 AItem, const char *AQty)
    {
        auto issue = open(49);
        header(*issue, 1, kCustomer);
        item(*issue, 1, AItem);
        type(*issue, scQty, 1, QString::fromLatin1(AQty));
        save(*issue);
        ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    }
};

// 70 pieces received at 20,000. The internal issue opens on today; the clerk picks the stores,
// then HH001 x 5 with the dates blank, and the date last: the issue is costed 5 x 20,000 =
// 100,000 all the same.
TEST_F(StockIssueCostTest, AnInternalIssueIsCostedAtItsDateWhateverWasFilledFirst)
{
    {
        // A working period that holds today (a new voucher starts inside the working period).
        const QVariant periodEnd = SessionInfo[lrPeriodEnd];
        SessionInfo[lrPeriodEnd] = QDate::currentDate().addYears(1);
        auto fresh = open(100);
        SessionInfo[lrPeriodEnd] = periodEnd;
        EXPECT_EQ(fresh->dedBILLDATE->Value(), QDate::currentDate());
        EXPECT_EQ(fresh->dedPOSTEDDATE->Value(), QDate::currentDate());
    }
    received("70", "20000");
    auto form = open(100);
    form->ebtStock->SQLLookup()->SetID(kStore);
    form->ebtStockIssue->SQLLookup()->SetID(kStore2);
    // The dates left blank while the line is typed, as the form once opened.
    form->dedBILLDATE->SetValue(QDate());
    form->dedPOSTEDDATE->SetValue(QDate());
    item(*form, 1, kGoods);
    type(*form, scQty, 1, QStringLiteral("5"));
    form->dedBILLDATE->SetValue(periodStart.addDays(2));
    form->dedPOSTEDDATE->SetValue(periodStart.addDays(2));
    save(*form);
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    const qint64 id = lastVoucher();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(ROUND(UNITCOST) + 0e0, '/', ROUND(AMOUNT) + 0e0) FROM tblstockreceive "
                                    "WHERE INVOICEHEADER_ID = %1")
                         .arg(id))
                  .toString(),
              QStringLiteral("20000/100000"));
    EXPECT_EQ(value(QStringLiteral("SELECT ITEMSAMOUNT FROM tblinvoiceheader WHERE ID = %1").arg(id)), 100000);
}

// Negative stock forbidden, 5 pieces in the store: two issue lines of 4 take 8; the save stops
// on the second, its quantity cell saying it is 3 over, and writes nothing. 4 + 1 fit.
TEST_F(StockIssueCostTest, LinesOfTheSameGoodsAreCheckedTogetherAgainstTheStock)
{
    received("5", "20000");
    SessionInfo[lrAllowNegative] = 0;
    for (const char *second : {"4", "1"}) {
        SCOPED_TRACE(second);
        auto form = open(49);
        header(*form, 2, kCustomer);
        item(*form, 1, kGoods);
        type(*form, scQty, 1, QStringLiteral("4"));
        item(*form, 2, kGoods);
        type(*form, scQty, 2, QString::fromLatin1(second));
        sink.clear();
        const QString before = savedRows();
        save(*form);
        if (QByteArray(second) == "1") {
            EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
            EXPECT_NE(savedRows(), before);
            continue;
        }
        EXPECT_EQ(savedRows(), before) << "nothing written";
        EXPECT_EQ(form->grdTK->Row(), 2);
        EXPECT_EQ(form->grdTK->Col(), int(scQty));
        EXPECT_EQ(form->CellComment(scQty, 2), QStringLiteral("Vượt tồn kho là: 3 Cái\r\nXuất âm sẽ làm giá vốn tính sai."));
    }
}

} // namespace issuecost

namespace issuecost {

struct TReturnCase
{
    const char *Name;
    qint64 Item;
    std::vector<std::tuple<const char *, const char *, int>> Receipts;  // quantity, price, day
    const char *Issued;
    const char *Expected;  // the return's UNITCOST/AMOUNT, and for moving average /QTY_BALANCE/COST_BALANCE
    double CardPrice;      // the goods card's purchase price, which the return leaves alone
};

// Goods issued on day 1 and 2 of them brought back on day 2 on a stock voucher of returns, no
// issue named: they come back at what an issue of them costs that day, whatever purchase price
// the goods card holds, and the recalculation keeps it.
// - moving average: 10 at 100 and 10 at 160 received, (10 x 100 + 10 x 160) / 20 = 130 each;
//   4 issued; 2 back at 130 = 260, leaving 16 + 2 = 18 at (16 x 130 + 260) / 18 = 130;
// - first in, first out: 5 at 100 and 5 at 120, and 5 at 150 received on day 5; 8 issued take
//   5 x 100 + 3 x 120; an issue of 2 on day 2 takes the 2 left of the 120 batch: 2 x 120 = 240.
TEST_F(StockIssueCostTest, GoodsIssuedAndBroughtBackComeBackAtTheirIssueCost)
{
    const TReturnCase cases[] = {
        {"moving average", kGoods, {{"10", "100", 0}, {"10", "160", 0}}, "4", "130/260/18/130", 160},
        {"first in, first out", kFifo, {{"5", "100", 0}, {"5", "120", 0}, {"5", "150", 5}}, "8", "120/240", 150},
    };
    for (const TReturnCase &c : cases) {
        SCOPED_TRACE(c.Name);
        clearVouchers();
        for (const auto &[qty, price, day] : c.Receipts)
            received(qty, price, c.Item, day);
        issued(c.Item, c.Issued);
        auto back = open(101);
        header(*back, 2, kCustomer);
        item(*back, 1, c.Item);
        type(*back, scQty, 1, QStringLiteral("2"));
        save(*back);
        ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
        const qint64 id = lastVoucher();
        const QString balance = c.Item == kGoods ? QStringLiteral(", ROUND(QTY_BALANCE, 2) + 0e0, ROUND(COST_BALANCE, 2) + 0e0")
                                                 : QString();
        const auto stored = [&] {
            return Scalar(QStringLiteral("SELECT CONCAT_WS('/', ROUND(UNITCOST, 2) + 0e0, ROUND(AMOUNT, 2) + 0e0%1) FROM "
                                         "tblstockreceive WHERE INVOICEHEADER_ID = %2")
                              .arg(balance)
                              .arg(id))
                .toString();
        };
        EXPECT_EQ(stored(), QString::fromLatin1(c.Expected));
        const QString amount = QString::fromLatin1(c.Expected).section(u'/', 1, 1);
        EXPECT_EQ(value(QStringLiteral("SELECT ITEMSAMOUNT FROM tblinvoiceheader WHERE ID = %1").arg(id)), amount.toDouble());
        EXPECT_EQ(value(QStringLiteral("SELECT PURCHASEPRICE FROM tblinventory WHERE ID = %1").arg(c.Item)), c.CardPrice);
        RecalcAllCosts(cnn(), CurrentPeriodID, QDateTime(periodStart, QTime(0, 0)), nullptr, nullptr, QString(),
                       rcmFromBalance);
        EXPECT_EQ(stored(), QString::fromLatin1(c.Expected)) << "the recalculation keeps it";
    }
}

} // namespace issuecost

namespace issuecost {

// A stored issue of goods taken first in, first out is costed by the recalculation that follows
// its save: 5 at 100 and 5 at 120 received, 2 issued (2 x 100 = 200), then the issue opened and
// made 7: 5 x 100 + 2 x 120 = 740. Its line, its total and what the clerk sees all say 740
// (the total once stayed at 7 x 100 = 700 beside a line of 740).
TEST_F(StockIssueCostTest, AStoredIssueShowsAndTotalsTheCostsTheRecalculationGaveIt)
{
    received("5", "100", kFifo, 0);
    received("5", "120", kFifo, 0);
    issued(kFifo, "2");
    const qint64 id = lastVoucher();
    auto form = open(49, id);
    type(*form, scQty, 1, QStringLiteral("7"));
    save(*form);
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT_WS('/', ROUND(l.AMOUNT, 2) + 0e0, ROUND(h.ITEMSAMOUNT, 2) + 0e0, "
                                    "ROUND(h.PAYMENT, 2) + 0e0) FROM tblstockreceive l JOIN tblinvoiceheader h ON "
                                    "h.ID = l.INVOICEHEADER_ID WHERE h.ID = %1")
                         .arg(id))
                  .toString(),
              QStringLiteral("740/740/740"));
    EXPECT_DOUBLE_EQ(form->edtTotal->FloatValue(), 740);
    EXPECT_NEAR(form->grdTK->Cells(scUnitCost, 1).toDouble(), 740.0 / 7, 1e-6);
}

} // namespace issuecost
