// The opening stock voucher a goods import books, costed once for all its goods: issues saved
// earlier in the period take their cost from it, by moving average and first in first out, its
// lines post to each goods' own stock account, and a voucher of more lines than one statement
// writes keeps every line in its place.
#include "StockFixture.h"

#include "stock/QorOpeningImport.h"

using namespace stocktest;

namespace {

class OpeningStockCostTest : public StockFixture
{
protected:
    void SetUp() override
    {
        StockFixture::SetUp();
        Exec(QStringLiteral("DELETE FROM tblcositems; DELETE FROM tblstockreceive; DELETE FROM tblinvoicestatus;"
                            " DELETE FROM tblinvoiceheader; DELETE FROM tblinventory WHERE ID > 505"));
    }

    // An internal issue of AQty of AItem from the store, saved ADays into the period at no cost.
    void issue(int AID, int AItem, int AQty, int ADays)
    {
        Exec(QStringLiteral("INSERT INTO tblinvoiceheader (ID, CODE, TRANSTYPE_ID, SCREENTYPE_ID, COMPANY_ID, PERIOD_ID, STATUS_ID,"
                            " POSTEDDATE, BILLDATE, USER_ID) VALUES (%1, 'XK%1', 5, 6, 1, %2, 3, '%3 08:00:00', '%3 08:00:00', 1);"
                            "INSERT INTO tblstockreceive (ID, INVOICEHEADER_ID, LINE, ITEM_ID, UNIT_ID, QTY, UNITCOST, AMOUNT, AMOUNT2,"
                            " STOCK_ID, DEBITACCOUNT_ID, CREDITACCOUNT_ID) VALUES (%1, %1, 1, %4, %5, %6, 0, 0, 0, %7, %8, %9)")
                 .arg(AID)
                 .arg(CurrentPeriodID)
                 .arg(periodStart.addDays(ADays).toString(Qt::ISODate))
                 .arg(AItem)
                 .arg(kPiece)
                 .arg(AQty)
                 .arg(kStore)
                 .arg(kCostAccount)
                 .arg(kStockAccount));
    }
    static TQorOpeningLine line(int ALine, qint64 AItem, const char *AQty, const char *APrice)
    {
        TQorOpeningLine l;
        l.Line = ALine;
        l.Item = AItem;
        l.Name = QStringLiteral("Hàng %1").arg(AItem);
        l.Unit = kPiece;
        l.Qty = TQorDecimal::Parse(QString::fromLatin1(AQty));
        l.Price = TQorDecimal::Parse(QString::fromLatin1(APrice));
        return l;
    }
    qint64 book(const QList<TQorOpeningLine> &ALines)
    {
        cnn().StartTransaction();
        const qint64 voucher = WriteOpeningStockVoucher(cnn(), details(115), kStore, QStringLiteral("Kho Tân Bình"), ALines);
        cnn().Commit();
        return voucher;
    }
    static QString text(const QString &ASql) { return Scalar(ASql).toString(); }
};

TEST_F(OpeningStockCostTest, EarlierIssuesOfEveryGoodTakeTheirCostFromTheOpening)
{
    // Moving average 501: two issues of 3 and 4; first in first out 502: an issue of 2, 503: none.
    issue(801, kAverage, 3, 5);
    issue(802, kAverage, 4, 9);
    issue(803, kFifo, 2, 6);
    const qint64 voucher = book({line(1, kAverage, "10", "1200"), line(2, kFifo, "4", "2500"), line(3, kFifo2, "1", "700.5")});

    // 501 costs 1,200 a unit whatever was issued before: 3 × 1,200 = 3,600, then 4 × 1,200 = 4,800;
    // 10 - 3 - 4 = 3 left at 1,200.
    EXPECT_EQ(text(QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS(':', ID, UNITCOST * 1e0, AMOUNT * 1e0, QTY_BALANCE * 1e0, COST_BALANCE * 1e0)"
                                  " ORDER BY ID) FROM tblstockreceive WHERE ITEM_ID = %1 AND INVOICEHEADER_ID <> %2")
                       .arg(kAverage)
                       .arg(voucher)),
              QStringLiteral("801:1200:3600:7:1200,802:1200:4800:3:1200"));
    // 502: 2 of the 4 of the opening at 2,500 = 5,000, taken from the opening voucher.
    EXPECT_EQ(text(QStringLiteral("SELECT CONCAT_WS(':', UNITCOST * 1e0, AMOUNT * 1e0) FROM tblstockreceive WHERE ID = 803")),
              QStringLiteral("2500:5000"));
    EXPECT_EQ(text(QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS(':', FROM_INVOICEHEADER_ID = %1, ITEM_ID, QTY * 1e0, UNITCOST * 1e0))"
                                  " FROM tblcositems WHERE STOCKRECEIVE_ID = 803")
                       .arg(voucher)),
              QStringLiteral("1:%1:2:2500").arg(kFifo));
    // The voucher's lines in their order, each on the goods' stock account (6), its balance its own
    // quantity and price; the total 10 × 1,200 + 4 × 2,500 + 700.5 = 22,700.5.
    EXPECT_EQ(text(QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS(':', LINE, ITEM_ID, QTY * 1e0, AMOUNT * 1e0, DEBITACCOUNT_ID, STOCK_ID,"
                                  " QTY_BALANCE * 1e0, COST_BALANCE * 1e0) ORDER BY ID) FROM tblstockreceive WHERE INVOICEHEADER_ID = %1")
                       .arg(voucher)),
              QStringLiteral("1:501:10:12000:6:501:10:1200,2:502:4:10000:6:501:4:2500,3:503:1:700.5:6:501:1:700.5"));
    EXPECT_EQ(value(QStringLiteral("SELECT ITEMSAMOUNT FROM tblinvoiceheader WHERE ID = %1").arg(voucher)), 22700.5);
}

TEST_F(OpeningStockCostTest, AGoodWithoutItsStockAccountStopsTheVoucher)
{
    // 504 names no stock account of the chart: the voucher is refused with its name.
    Exec(QStringLiteral("UPDATE tblinventory SET PURCHASEACCOUNT_ID = NULL WHERE ID = 504"));
    cnn().StartTransaction();
    try {
        WriteOpeningStockVoucher(cnn(), details(115), kStore, QString(), {line(1, kAverage, "1", "10"), line(2, 504, "1", "10")});
        ADD_FAILURE() << "a good without its stock account was booked";
    } catch (const qor::Error &error) {
        EXPECT_TRUE(QString::fromUtf8(error.what()).contains(QStringLiteral("Hàng 504"))) << error.what();
    }
    cnn().Rollback();
    Exec(QStringLiteral("UPDATE tblinventory SET PURCHASEACCOUNT_ID = %1 WHERE ID = 504").arg(kStockAccount));
}

TEST_F(OpeningStockCostTest, AVoucherLongerThanOneStatementKeepsEveryLineInItsPlace)
{
    // 2,345 goods (IDs 1001 to 3345), every one in the opening at quantity 1 + ID mod 5 and price
    // 10: more lines than one statement writes, and one more after the last whole statement.
    constexpr int kGoods = 2345;
    Exec(QStringLiteral("INSERT INTO tblinventory (ID, CODE, NAME, KIND_ID, COS_ID, UNIT_ID, PURCHASEUNIT_ID, PURCHASEACCOUNT_ID,"
                        " COSACCOUNNT_ID) SELECT 1000 + seq, CONCAT('L', seq), CONCAT('Hàng ', 1000 + seq), 1, 1 + seq % 2, %1,"
                        " %1, %2, %3 FROM seq_1_to_%4")
             .arg(kPiece)
             .arg(kStockAccount)
             .arg(kCostAccount)
             .arg(kGoods));
    QList<TQorOpeningLine> lines;
    for (int i = 1; i <= kGoods; ++i)
        lines << line(i, 1000 + i, QByteArray::number(1 + (1000 + i) % 5).constData(), "10");
    const qint64 voucher = book(lines);
    // Lines 1 to 2,345, their IDs in the lines' order, each on its own goods.
    EXPECT_EQ(text(QStringLiteral("SELECT CONCAT_WS(':', COUNT(*), SUM(LINE = ITEM_ID - 1000), MIN(LINE), MAX(LINE),"
                                  " SUM(ID - (SELECT MIN(ID) FROM tblstockreceive WHERE INVOICEHEADER_ID = %1) + 1 = LINE))"
                                  " FROM tblstockreceive WHERE INVOICEHEADER_ID = %1")
                       .arg(voucher)),
              QStringLiteral("2345:2345:1:2345:2345"));
    // Quantities 1 + ID mod 5 over IDs 1001..3345: 469 whole rounds of 1..5 (15 each) = 7,035;
    // at 10 a unit, 70,350.
    EXPECT_EQ(value(QStringLiteral("SELECT SUM(AMOUNT) FROM tblstockreceive WHERE INVOICEHEADER_ID = %1").arg(voucher)), 70350);
    EXPECT_EQ(value(QStringLiteral("SELECT ITEMSAMOUNT FROM tblinvoiceheader WHERE ID = %1").arg(voucher)), 70350);
}

} // namespace
