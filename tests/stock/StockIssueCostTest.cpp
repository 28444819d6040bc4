// What a stock issue is costed at and what it may take: the cost engine's cost at the voucher's
// date whatever order the clerk filled the fields in, a new voucher starting on today's date, and
// lines of the same goods checked together against the stock when it may not go below zero.
#include "StockFixture.h"

#include "controls/QorEdit.h"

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
        Exec(QStringLiteral("DELETE FROM tblcositems; DELETE FROM tbljournaldetails; DELETE FROM tblstockreceive;"
                            " DELETE FROM tblinvoicestatus; DELETE FROM tblinvoiceheader"));
    }
    // AQty pieces received on the first day of the period at APrice.
    void received(const char *AQty, const char *APrice)
    {
        auto receipt = open(48);
        header(*receipt, 0, kSupplier);
        item(*receipt, 1, kGoods);
        type(*receipt, scQty, 1, QString::fromLatin1(AQty));
        type(*receipt, scPrice, 1, QString::fromLatin1(APrice));
        save(*receipt);
        ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    }
};

// 70 pieces received at 20,000. The internal issue opens on today; the clerk picks the stores,
// then HH001 x 5 with the dates blank, and the date last: the issue is costed 5 x 20,000 =
// 100,000 all the same.
TEST_F(StockIssueCostTest, AnInternalIssueIsCostedAtItsDateWhateverWasFilledFirst)
{
    {
        auto fresh = open(100);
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
