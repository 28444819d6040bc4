// The carry-over of goods that are costed by their receipts: first in first out and last in first
// out keep each store's layers, and goods costed by lot each lot, as opening lines at their own
// cost, so that the new period costs, returns and issues them as if the old one had not ended,
// both as a save costs them and after a recalculation. Every figure is worked by hand from the
// lines below.
//
// The old period (1) of every layered case: store 72 buys 10 @ 100,000 (voucher 701), issues 6
// of them (702), buys 10 @ 120,000 (703); store 71 buys a box of 12 for 240,000 (704). Store 72
// closes with 4 @ 100,000 + 10 @ 120,000 = 1,600,000, store 71 with 12 pieces @ 20,000 =
// 240,000.
#include "ShellCardFixture.h"

#include "db/QorCostClosingLayers.h"
#include "db/QorCostItems.h"
#include "db/QorCostRecalc.h"
#include "shell/QorCarryOver.h"
#include "shell/QorSessionInfo.h"
#include "util/QorDecimal.h"

using namespace shelltest;

namespace carriedlayers {

const QDateTime kOldStart(QDate(2025, 1, 1), QTime());
const QDateTime kNewStart(QDate(2026, 1, 1), QTime());
constexpr int kNewPeriod = 31;
constexpr int kItem = 711;
constexpr int kLotItem = 712;

class CarryOverLayersTest : public ShellCardFixture
{
protected:
    void SetUp() override
    {
        ShellCardFixture::SetUp();
        ASSERT_EQ(CurrentPeriodID, 1);
        Exec(QStringLiteral(
            "INSERT INTO tblstock (ID, CODE, NAME) VALUES (71, 'CL-K1', 'Kho một'), (72, 'CL-K2', 'Kho hai');"
            "INSERT INTO tblperiod (ID, NAME, CODE, `DATE`, MONTHS, ISLOCKED) VALUES (31, 'Kỳ CL', 'CL-2026', '2026-01-01', 12, 0),"
            " (33, 'Kỳ CL sau', 'CL-2027', '2027-01-01', 12, 0);"
            "INSERT INTO tblunit (ID, NAME) VALUES (73, 'Hộp 12 CL')"));
        UseTransApproval = true;
        SessionInfo[lrAllowUnitCalc] = true;
        SessionInfo[lrPackageMethod] = false;
        SessionInfo[lrAllowLocation] = false;
    }
    void TearDown() override
    {
        clear();
        Exec(QStringLiteral("DELETE FROM tblstock WHERE ID IN (71, 72); DELETE FROM tblperiod WHERE ID IN (31, 33);"
                            "DELETE FROM tblunit WHERE ID = 73;"));
        ShellCardFixture::TearDown();
    }
    // Back to the old period with no goods and no voucher of the cases.
    static void clear()
    {
        Exec(QStringLiteral("DELETE FROM tblcositems WHERE ITEM_ID IN (711, 712);"
                            "DELETE FROM tbljournaldetails WHERE ITEM_ID IN (711, 712);"
                            "DELETE FROM tblinvoiceheader WHERE STOCK_ID IN (71, 72) OR PERIOD_ID IN (31, 33);"
                            "DELETE FROM tblinvoicestatus WHERE INVOICEHEADER_ID NOT IN (SELECT ID FROM tblinvoiceheader);"
                            "DELETE FROM tblunitcalc WHERE ITEM_ID IN (711, 712);"
                            "DELETE FROM tblinventory WHERE ID IN (711, 712); UPDATE tblcompany SET PERIOD_ID = 1;"
                            "DELETE FROM tbltranstypecatcompany;"));
        CurrentPeriodID = 1;
    }

    static void item(int id, int method)
    {
        Exec(QStringLiteral("INSERT INTO tblinventory (ID, CODE, NAME, COS_ID, COSACCOUNNT_ID) VALUES (%1, 'CL%1', 'Hàng %1', %2, 10)")
                 .arg(id)
                 .arg(method));
    }
    static int voucher(int id, int stock, const char *posted, int period = 1, int screen = 2)
    {
        Exec(QStringLiteral("INSERT INTO tblinvoiceheader (ID, CODE, COMPANY_ID, PERIOD_ID, STOCK_ID, TRANSTYPE_ID, POSTEDDATE,"
                            " BILLDATE, STATUS_ID, SCREENTYPE_ID) VALUES (%1, 'CL-V%1', 1, %2, %3, 1, '%4', '%4', 3, %5)")
                 .arg(id)
                 .arg(period)
                 .arg(stock)
                 .arg(QLatin1String(posted))
                 .arg(screen));
        return id;
    }
    // A line of the voucher in its store: receipts debit the goods account 6 from 331 (4), issues
    // credit it to 632 (10), a return to the supplier credits it to 331 naming its purchase.
    enum class Kind { Receipt, Issue, Return };
    static int line(int voucherID, int itemID, Kind kind, const char *qty, const char *cost, const QString &lot = QString(),
                    const QString &expiry = QString(), int purchase = 0, int unit = 1)
    {
        const bool in = kind == Kind::Receipt;
        Exec(QStringLiteral("INSERT INTO tblstockreceive (INVOICEHEADER_ID, ITEM_ID, UNIT_ID, QTY, UNITCOST, AMOUNT, AMOUNT2,"
                            " STOCK_ID, DEBITACCOUNT_ID, CREDITACCOUNT_ID, PACKAGE, EXPIREDDATE, `ABS`, ORDERHEADER_ID)"
                            " SELECT %1, %2, %11, %3, %4, %3 * %4, %3 * %4, STOCK_ID, %5, %6, %7, %8, %9, %10"
                            " FROM tblinvoiceheader WHERE ID = %1")
                 .arg(voucherID)
                 .arg(itemID)
                 .arg(QLatin1String(qty), QLatin1String(cost))
                 .arg(in ? 6 : kind == Kind::Issue ? 10 : 4)
                 .arg(in ? 4 : 6)
                 .arg(lot.isEmpty() ? QStringLiteral("NULL") : u'\'' + lot + u'\'',
                      expiry.isEmpty() ? QStringLiteral("NULL") : u'\'' + expiry + u'\'')
                 .arg(kind == Kind::Return ? -1 : 1)
                 .arg(purchase > 0 ? QString::number(purchase) : QStringLiteral("NULL"))
                 .arg(unit));
        return Scalar(QStringLiteral("SELECT LAST_INSERT_ID()")).toInt();
    }

    // The old period of the layered cases, recalculated as its saves would leave it.
    void oldYearOfLayers(int method)
    {
        item(kItem, method);
        Exec(QStringLiteral("INSERT INTO tblunitcalc (ITEM_ID, UNIT_ID, UNIT2_ID, RATE) VALUES (711, 1, 73, 12)"));
        voucher(703, 72, "2025-04-01");
        voucher(701, 72, "2025-02-01");
        voucher(702, 72, "2025-03-01");
        voucher(704, 71, "2025-02-15");
        line(701, kItem, Kind::Receipt, "10", "100000");
        line(702, kItem, Kind::Issue, "6", "0");
        line(703, kItem, Kind::Receipt, "10", "120000");
        line(704, kItem, Kind::Receipt, "1", "240000", QString(), QString(), 0, 73);
        RecalcCost(*cnn, 1, kOldStart, 0, kItem, 0, nullptr, nullptr, QStringLiteral("71,72"));
    }

    // A period's opening lines: "store:LINE item qty@unitcost=amount lot expiry source" in store,
    // line order.
    static QStringList openingLines(int APeriod = kNewPeriod)
    {
        QStringList out;
        auto rows = Admin().Query(QStringLiteral(
            "SELECT sr.STOCK_ID, sr.LINE, sr.ITEM_ID, sr.QTY, sr.UNITCOST, sr.AMOUNT, IFNULL(sr.PACKAGE, '-'),"
            " IFNULL(sr.EXPIREDDATE, '-'), IFNULL(sr.ORDERHEADER_ID, '-') FROM tblstockreceive sr INNER JOIN"
            " tblinvoiceheader ih ON ih.ID = sr.INVOICEHEADER_ID WHERE ih.PERIOD_ID = %1 AND ih.TRANSTYPE_ID = 9"
            " ORDER BY sr.STOCK_ID, ih.ID, sr.LINE").arg(APeriod));
        const auto d = [&](int c) { return TQorDecimal::FromVariant(rows->Fields(c).Value()).ToString(); };
        for (rows->First(); !rows->Eof(); rows->Next())
            out << QStringLiteral("%1:%2 %3 %4@%5=%6 %7 %8 %9")
                       .arg(rows->Fields(0).AsString(), rows->Fields(1).AsString(), rows->Fields(2).AsString(), d(3), d(4),
                            d(5), rows->Fields(6).AsString(), rows->Fields(7).AsString().left(10), rows->Fields(8).AsString());
        return out;
    }
    // What the new period's opening lines are worth together.
    static QString openingValue()
    {
        return TQorDecimal::FromVariant(Scalar(QStringLiteral("SELECT SUM(sr.AMOUNT) FROM tblstockreceive sr INNER JOIN "
                                                              "tblinvoiceheader ih ON ih.ID = sr.INVOICEHEADER_ID WHERE "
                                                              "ih.PERIOD_ID = %1").arg(kNewPeriod)))
            .ToString();
    }
    static int openingOf(int stock)
    {
        return Scalar(QStringLiteral("SELECT ID FROM tblinvoiceheader WHERE PERIOD_ID = 31 AND TRANSTYPE_ID = 9 AND STOCK_ID = %1")
                          .arg(stock))
            .toInt();
    }
    static QString amountOf(int lineID)
    {
        return TQorDecimal::FromVariant(Scalar(QStringLiteral("SELECT AMOUNT FROM tblstockreceive WHERE ID = %1").arg(lineID)))
            .ToString();
    }
    // The cost items of a line: "from:qty@cost" in ID order.
    static QString costItemsOf(int lineID)
    {
        auto rows = Admin().Query(
            QStringLiteral("SELECT FROM_INVOICEHEADER_ID, QTY, UNITCOST FROM tblcositems WHERE STOCKRECEIVE_ID = %1 ORDER BY ID")
                .arg(lineID));
        QStringList out;
        for (rows->First(); !rows->Eof(); rows->Next())
            out << QStringLiteral("%1:%2@%3")
                       .arg(rows->Fields(0).AsString(), TQorDecimal::FromVariant(rows->Fields(1).Value()).ToString(),
                            TQorDecimal::FromVariant(rows->Fields(2).Value()).ToString());
        return out.join(u' ');
    }
    // What the goods sent back moved between the goods account and 632, signed as debiting 632.
    static QString returnCostJournal(int lineID)
    {
        return TQorDecimal::FromVariant(Scalar(QStringLiteral("SELECT IFNULL(SUM(AMOUNT * `ABS`), 0) FROM tbljournaldetails"
                                                              " WHERE SERVICE_ID = 8 AND STOCKRECEIVE_ID = %1")
                                                   .arg(lineID)))
            .ToString();
    }
    // The value a store closes the new period with, by its layers.
    QString closingValue(int stock)
    {
        TQorDecimal value;
        for (const TCostLayer &layer : ReadClosingLayers(*cnn, kNewPeriod))
            if (layer.StockID == stock)
                value += TQorDecimal::MulDiv(layer.Balance, layer.UnitCost, layer.Rate);
        return value.ToString();
    }
    // An issue saved as the voucher forms save one: its batches found, its cost and cost items
    // written, then the costs recalculated from its date.
    int saveIssue(int voucherID, int itemID, int stock, const QDateTime &date, int method, const QString &qty)
    {
        TQorDecimal total;
        int count = 0;
        TCostItemInfoArray batches;
        const TQorDecimal needed = TQorDecimal::FromVariant(qty);
        GetCostItems(*cnn, kNewPeriod, voucherID, date, method, itemID, needed, total, count, stock, 0, QString(), batches);
        const QString unitCost = TQorDecimal::Div(total, needed).ToString();
        const int id = line(voucherID, itemID, Kind::Issue, qty.toLatin1().constData(), unitCost.toLatin1().constData());
        InsertCostItems(*cnn, voucherID, id, date, itemID, needed, batches, count, false);
        RecalcCost(*cnn, kNewPeriod, date, voucherID, itemID, 0, nullptr, nullptr, QStringLiteral("71,72"));
        return id;
    }
};

TEST_F(CarryOverLayersTest, EachStoreOpensWithItsLayersAndTheNewYearReturnsAndIssuesThemAsIfTheYearHadNotEnded)
{
    // Store 72 opens with its two layers, each at its own cost and naming its purchase, store 71
    // with its box in pieces; the year's end changes no cost:
    // - first in first out: 3 of the 120,000 purchase sent back credit 1561 with 3 x 120,000 =
    //   360,000 and nothing goes to 632; an issue of 4 then takes the 100,000 layer: 400,000;
    //   store 72 keeps 10 - 3 = 7 @ 120,000 = 840,000;
    // - last in first out: 3 of the 100,000 purchase sent back credit 300,000, nothing to 632; an
    //   issue of 9 takes the newest layer first: 9 x 120,000 = 1,080,000; store 72 keeps
    //   1 @ 100,000 + 1 @ 120,000 = 220,000.
    // Carried over once more, what is left still names its purchases.
    const struct
    {
        int method;
        int purchase;
        const char *returnedCost, *returnedAmount;
        const char *issued, *issuedAmount, *closing;
        const char *returnItems, *issueItems; // with "O" for the opening voucher of store 72
        QStringList nextOpening;              // store 72 a year later
    } cases[] = {
        {2, 703, "120000", "360000", "4", "400000", "840000", "O:3@120000", "O:4@100000",
         {QStringLiteral("72:1 711 7@120000=840000 - - 703")}},
        {3, 701, "100000", "300000", "9", "1080000", "220000", "O:3@100000", "O:9@120000",
         {QStringLiteral("72:1 711 1@100000=100000 - - 701"), QStringLiteral("72:2 711 1@120000=120000 - - 703")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.method);
        oldYearOfLayers(c.method);
        ASSERT_TRUE(CarryOverToNewPeriod(*cnn, kNewPeriod, 0, kOldStart, kNewStart, nullptr));
        EXPECT_EQ(openingLines(), (QStringList{QStringLiteral("71:1 711 12@20000=240000 - - 704"),
                                               QStringLiteral("72:1 711 4@100000=400000 - - 701"),
                                               QStringLiteral("72:2 711 10@120000=1200000 - - 703")}));
        const QString opening = QString::number(openingOf(72));

        // The return, saved on a purchase invoice of the new year and recalculated as its save does.
        voucher(711, 72, "2026-01-10", kNewPeriod, 1);
        const int returned = line(711, kItem, Kind::Return, "3", c.returnedCost, QString(), QString(), c.purchase);
        RecalcCost(*cnn, kNewPeriod, QDateTime(QDate(2026, 1, 10), QTime()), 711, kItem, 0, nullptr, nullptr,
                   QStringLiteral("71,72"));
        const QString returnItems = QString::fromLatin1(c.returnItems).replace(u'O', opening);
        EXPECT_EQ(costItemsOf(returned), returnItems);
        EXPECT_EQ(amountOf(returned), QLatin1String(c.returnedAmount));
        EXPECT_EQ(returnCostJournal(returned), QStringLiteral("0"));

        // The issue, saved after the return: its batches are found from what the return left.
        voucher(712, 72, "2026-01-20", kNewPeriod);
        const int issued = saveIssue(712, kItem, 72, QDateTime(QDate(2026, 1, 20), QTime()), c.method,
                                     QLatin1String(c.issued));
        const QString issueItems = QString::fromLatin1(c.issueItems).replace(u'O', opening);
        EXPECT_EQ(amountOf(issued), QLatin1String(c.issuedAmount));
        EXPECT_EQ(costItemsOf(issued), issueItems);
        EXPECT_EQ(closingValue(72), QLatin1String(c.closing));
        EXPECT_EQ(closingValue(71), QStringLiteral("240000"));

        // The whole new year recalculated gives the same.
        RecalcCost(*cnn, kNewPeriod, kNewStart, 0, kItem, 0, nullptr, nullptr, QStringLiteral("71,72"));
        EXPECT_EQ(costItemsOf(returned), returnItems);
        EXPECT_EQ(returnCostJournal(returned), QStringLiteral("0"));
        EXPECT_EQ(amountOf(issued), QLatin1String(c.issuedAmount));
        EXPECT_EQ(costItemsOf(issued), issueItems);
        EXPECT_EQ(closingValue(72), QLatin1String(c.closing));

        Exec(QStringLiteral("DELETE FROM tblinvoiceheader WHERE STOCK_ID = 71 AND PERIOD_ID = 31"));
        ASSERT_TRUE(CarryOverToNewPeriod(*cnn, 33, 0, kNewStart, QDateTime(QDate(2027, 1, 1), QTime()), nullptr));
        EXPECT_EQ(openingLines(33), c.nextOpening);
        clear();
    }
}

TEST_F(CarryOverLayersTest, StockTakenBelowZeroOpensBesideTheLayers)
{
    // Store 71 receives 2 @ 50,000 and issues 5: the issue covers 2 (100,000), 3 are owed with
    // no cost. The store opens with -3 worth 100,000 - 100,000 = 0; store 72's layers are as
    // before.
    oldYearOfLayers(2);
    Exec(QStringLiteral("DELETE FROM tblinvoiceheader WHERE ID = 704"));
    voucher(705, 71, "2025-05-01");
    voucher(706, 71, "2025-05-02");
    line(705, kItem, Kind::Receipt, "2", "50000");
    line(706, kItem, Kind::Issue, "5", "0");
    RecalcCost(*cnn, 1, kOldStart, 0, kItem, 0, nullptr, nullptr, QStringLiteral("71,72"));
    ASSERT_TRUE(CarryOverToNewPeriod(*cnn, kNewPeriod, 0, kOldStart, kNewStart, nullptr));
    EXPECT_EQ(openingLines(), (QStringList{QStringLiteral("71:1 711 -3@0=0 - - -"),
                                           QStringLiteral("72:1 711 4@100000=400000 - - 701"),
                                           QStringLiteral("72:2 711 10@120000=1200000 - - 703")}));
}

// Store 71 buys 3 for 100,000 (33,333.333333333 each: the line is worth 100,000.00) and issues
// them one by one at 33,333.33 each, 99,999.99 in all: every unit is gone, 0.01 of value is left
// and no layer. The store opens with a line of that value at quantity 0, so that its goods
// account starts the new year at the 0.01 it closed with. Split by supplier, each balance row
// keeps its own value: the supplier's receipt 100,000 and the unnamed issues -99,999.99, the same
// 0.01 together.
TEST_F(CarryOverLayersTest, AValueLeftWithNoGoodsOpensAsALineOfThatValue)
{
    for (const int method : {2, 3}) {
        SCOPED_TRACE(method);
        clear();
        item(kItem, method);
        voucher(705, 71, "2025-05-01");
        voucher(706, 71, "2025-05-02");
        line(705, kItem, Kind::Receipt, "3", "33333.333333333");
        for (int i = 0; i < 3; ++i)
            line(706, kItem, Kind::Issue, "1", "0");
        Exec(QStringLiteral("UPDATE tblstockreceive SET OBJECTTYPE_ID = 2, OBJECT_ID = 91 WHERE INVOICEHEADER_ID = 705"));
        RecalcCost(*cnn, 1, kOldStart, 0, kItem, 0, nullptr, nullptr, QStringLiteral("71,72"));
        ASSERT_TRUE(CarryOverToNewPeriod(*cnn, kNewPeriod, 0, kOldStart, kNewStart, nullptr));
        EXPECT_EQ(openingLines(), (QStringList{QStringLiteral("71:1 711 0@0.01=0.01 - - -")}));

        Exec(QStringLiteral("DELETE FROM tblinvoiceheader WHERE PERIOD_ID = 31; UPDATE tblcompany SET PERIOD_ID = 1"));
        CurrentPeriodID = 1;
        ASSERT_TRUE(CarryOverToNewPeriod(*cnn, kNewPeriod, coSplitByObject, kOldStart, kNewStart, nullptr));
        EXPECT_EQ(openingLines(), (QStringList{QStringLiteral("71:1 711 0@-99999.99=-99999.99 - - -"),
                                               QStringLiteral("71:1 711 0@100000=100000 - - -")}));
        EXPECT_EQ(openingValue(), QStringLiteral("0.01"));
    }
}

// First in first out: store 71 buys 3 for 100,000 (33,333.333333333 each), then 2 @ 50,000, and
// issues 3 one by one at 33,333.33, 99,999.99: the first purchase's units are gone with 0.01 of
// its value, the second's 2 are left. The store opens with that layer, 2 @ 50,000 = 100,000
// naming its purchase, and the 0.01 as one line of quantity 0 beside it: 100,000.01 in all, what
// its goods account closed with.
TEST_F(CarryOverLayersTest, AValueLeftBesideALayerOpensBesideItOnce)
{
    item(kItem, 2);
    voucher(705, 71, "2025-05-01");
    voucher(706, 71, "2025-05-02");
    voucher(707, 71, "2025-05-03");
    line(705, kItem, Kind::Receipt, "3", "33333.333333333");
    line(706, kItem, Kind::Receipt, "2", "50000");
    for (int i = 0; i < 3; ++i)
        line(707, kItem, Kind::Issue, "1", "0");
    RecalcCost(*cnn, 1, kOldStart, 0, kItem, 0, nullptr, nullptr, QStringLiteral("71,72"));
    ASSERT_TRUE(CarryOverToNewPeriod(*cnn, kNewPeriod, 0, kOldStart, kNewStart, nullptr));
    EXPECT_EQ(openingLines(), (QStringList{QStringLiteral("71:1 711 2@50000=100000 - - 706"),
                                           QStringLiteral("71:2 711 0@0.01=0.01 - - -")}));
    EXPECT_EQ(openingValue(), QStringLiteral("100000.01"));
}

TEST_F(CarryOverLayersTest, EachLotOpensAtItsOwnCostAndANamedLotIsIssuedFromIt)
{
    // Store 71 buys lot A1 10 @ 100,000 (expires 30/06/2026) and lot B2 10 @ 140,000
    // (31/12/2026) and issues 3 of A1 (the issue names no expiry). It opens with A1 7 = 700,000
    // and B2 10 = 1,400,000, whether the company shows lots or not. In the new year 2 of B2 cost
    // 2 x 140,000 = 280,000, from B2's opening line; the store keeps 700,000 + 1,400,000 -
    // 280,000 = 1,820,000. Named no lot, the issue takes the lot that expires first: 2 x 100,000.
    for (const bool lotsShown : {false, true}) {
        SCOPED_TRACE(lotsShown);
        SessionInfo[lrPackageMethod] = lotsShown;
        item(kLotItem, 4);
        voucher(721, 71, "2025-02-01");
        voucher(722, 71, "2025-03-01");
        voucher(723, 71, "2025-05-01");
        line(721, kLotItem, Kind::Receipt, "10", "100000", QStringLiteral("A1"), QStringLiteral("2026-06-30"));
        line(722, kLotItem, Kind::Receipt, "10", "140000", QStringLiteral("B2"), QStringLiteral("2026-12-31"));
        line(723, kLotItem, Kind::Issue, "3", "100000", QStringLiteral("A1"));
        ASSERT_TRUE(CarryOverToNewPeriod(*cnn, kNewPeriod, 0, kOldStart, kNewStart, nullptr));
        EXPECT_EQ(openingLines(), (QStringList{QStringLiteral("71:1 712 7@100000=700000 A1 2026-06-30 -"),
                                               QStringLiteral("71:2 712 10@140000=1400000 B2 2026-12-31 -")}));
        const int opening = openingOf(71);

        const QDateTime day(QDate(2026, 1, 20), QTime());
        const auto lotCost = [&](const QString &lot) {
            TQorDecimal total;
            int count = 0;
            TCostItemInfoArray batches;
            GetCostItems(*cnn, kNewPeriod, 0, day, 4, kLotItem, TQorDecimal(2), total, count, 71, 0, lot, batches);
            return QStringLiteral("%1 %2 from %3")
                .arg(batches.empty() ? QString() : batches.front().PACKAGE, total.ToString())
                .arg(batches.empty() ? 0 : batches.front().FROM_INVOICEHEADER_ID);
        };
        EXPECT_EQ(lotCost(QStringLiteral("B2")), QStringLiteral("B2 280000 from %1").arg(opening));
        EXPECT_EQ(lotCost(QString()), QStringLiteral("A1 200000 from %1").arg(opening));

        // Saved at that cost, the issue keeps it through a recalculation of the new year.
        voucher(731, 71, "2026-01-20", kNewPeriod);
        const int issued = line(731, kLotItem, Kind::Issue, "2", "140000", QStringLiteral("B2"));
        RecalcAllCosts(*cnn, kNewPeriod, kNewStart, nullptr, nullptr, QStringLiteral("71,72"), rcmFromBalance);
        EXPECT_EQ(amountOf(issued), QStringLiteral("280000"));
        EXPECT_EQ(TQorDecimal::FromVariant(
                      Scalar(QStringLiteral("SELECT SUM(IF(sr.DEBITACCOUNT_ID = 6, sr.AMOUNT, -sr.AMOUNT)) FROM tblstockreceive sr"
                                            " INNER JOIN tblinvoiceheader ih ON ih.ID = sr.INVOICEHEADER_ID"
                                            " WHERE ih.PERIOD_ID = 31 AND sr.STOCK_ID = 71")))
                      .ToString(),
                  QStringLiteral("1820000"));
        clear();
    }
}

// Goods costed first in first out or last in first out that came in lot L1 (expiring
// 30/06/2026), 10 @ 100,000 in store 72, 4 of them issued: store 72 opens with its layer of
// 6 @ 100,000 = 600,000, still lot L1 with its expiry, naming its purchase.
TEST_F(CarryOverLayersTest, ALayerKeepsItsLotThroughTheCarryOver)
{
    for (const int method : {2, 3}) {
        SCOPED_TRACE(method);
        item(kItem, method);
        voucher(741, 72, "2025-02-01");
        voucher(742, 72, "2025-03-01");
        line(741, kItem, Kind::Receipt, "10", "100000", QStringLiteral("L1"), QStringLiteral("2026-06-30"));
        line(742, kItem, Kind::Issue, "4", "0", QStringLiteral("L1"));
        RecalcCost(*cnn, 1, kOldStart, 0, kItem, 0, nullptr, nullptr, QStringLiteral("71,72"));
        ASSERT_TRUE(CarryOverToNewPeriod(*cnn, kNewPeriod, 0, kOldStart, kNewStart, nullptr));
        EXPECT_EQ(openingLines(), QStringList{QStringLiteral("72:1 711 6@100000=600000 L1 2026-06-30 741")});
        clear();
    }
}

} // namespace carriedlayers
