// Goods moved between stores and what the stock of a store then holds: a transfer is one voucher
// with both stores, its goods leave the one and arrive in the other at the cost they left with,
// and nothing of it reaches the cost of goods sold; an issue is costed by every receipt the
// engine puts before it, whichever voucher brought it; an issue in a pack unit costs the pack;
// lines of one goods from different stores are checked against each store's own stock.
#include "StockFixture.h"

#include "catalogs/vouchers/QorVoucherLines.h"
#include "controls/QorComboBox.h"
#include "db/QorCostRecalc.h"
#include "reports/engine/stock/QorNXTReports.h"
#include "reports/engine/QorReportMod.h"
#include "reports/engine/finance/QorAccountJournalReport.h"
#include "reports/engine/finance/QorTrialBalanceReport.h"
#include "reports/engine/sales/QorObjectBalanceReports.h"
#include "shell/QorCarryOver.h"
#include "stock/QorSalePayment.h"
#include "stock/QorStockTake.h"
#include "shell/QorStockBalances.h"

using namespace stocktest;

namespace transfer {

// Goods costed by moving average and first in, first out, counted by the piece; a second store.
enum : int { kMoving = 560, kLayered = 561, kLot = 562, kLastIn = 563, kStore2 = 560, kShortfall = 13, kSurplusAccount = 14 };

class StockTransferTest : public StockFixture
{
public:
    static void SetUpTestSuite()
    {
        StockFixture::SetUpTestSuite();
        Exec(QStringLiteral(
            "INSERT INTO tblstock (ID, CODE, NAME) VALUES (560, 'KHO560', 'Kho Thủ Đức');"
            "INSERT INTO tblinventory (ID, CODE, NAME, KIND_ID, COS_ID, UNIT_ID, PURCHASEUNIT_ID, SALEUNIT_ID,"
            " PURCHASEACCOUNT_ID, COSACCOUNNT_ID, PURCHASEPRICE, SALEPRICE) VALUES"
            " (560, 'QT01', 'Quạt điện Điện Cơ', 1, 1, 501, 501, 501, 6, 10, 130000, 0),"
            " (561, 'NC01', 'Nồi cơm Sunhouse', 1, 2, 501, 501, 501, 6, 10, 130000, 0),"
            " (562, 'TS01', 'Thuốc sát trùng', 1, 4, 501, 501, 501, 6, 10, 100000, 0),"
            " (563, 'BL01', 'Bàn là Philips', 1, 3, 501, 501, 501, 6, 10, 100000, 0);"
            "INSERT INTO tblunitcalc (ITEM_ID, UNIT_ID, UNIT2_ID, RATE, `INDEX`) VALUES (560, 501, 501, 1, 1),"
            " (561, 501, 501, 1, 1), (562, 501, 501, 1, 1), (563, 501, 501, 1, 1);"));
    }

protected:
    void SetUp() override
    {
        StockFixture::SetUp();
        clearVouchers();
        SessionInfo[lrAllowNegative] = 0;
    }
    static void clearVouchers()
    {
        Exec(QStringLiteral("DELETE FROM tblcositems; DELETE FROM tbljournaldetails; DELETE FROM tblstockreceive;"
                            " DELETE FROM tblinvoicestatus; DELETE FROM tblinvoiceheader"));
    }

    // A voucher of the command (of type AType when given) dated ADays after the period's first
    // day, of AStore (and the other store ASecond of a transfer), with one line of AQty pieces of
    // AItem (at APrice when given); its ID.
    // APriceShown, when given, receives the line's price as the form showed it before the save.
    qint64 voucher(int ACommand, int AType, int ADays, int AStore, int ASecond, qint64 AItem, const char *AQty,
                   const char *APrice = nullptr, double *APriceShown = nullptr)
    {
        auto form = open(ACommand);
        if (AType > 0)
            form->cbbInvoiceType->SQLLookup()->SetID(AType);
        header(*form, ADays, ACommand == 48 || ACommand == 99 ? kSupplier : ACommand == 49 || ACommand == 101 ? kCustomer : 0);
        form->ebtStock->SQLLookup()->SetID(AStore);
        if (ASecond > 0)
            form->ebtStockIssue->SQLLookup()->SetID(ASecond);
        item(*form, 1, AItem);
        type(*form, scQty, 1, QString::fromLatin1(AQty));
        if (APrice)
            type(*form, scPrice, 1, QString::fromLatin1(APrice));
        if (APriceShown)
            *APriceShown = form->grdTK->Floats(scPrice, 1);
        sink.clear();
        save(*form);
        EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
        return lastVoucher();
    }
    // "UNITCOST/AMOUNT" of the voucher's line, to two places.
    static QString cost(qint64 AVoucher)
    {
        return Scalar(QStringLiteral("SELECT CONCAT(ROUND(UNITCOST, 2) + 0e0, '/', ROUND(AMOUNT, 2) + 0e0) FROM "
                                     "tblstockreceive WHERE INVOICEHEADER_ID = %1")
                          .arg(AVoucher))
            .toString();
    }
    // What the lines post to the account: debits less credits.
    static double posted(int AAccount)
    {
        return value(QStringLiteral("SELECT ROUND(IFNULL(SUM(CASE WHEN DEBITACCOUNT_ID = %1 THEN AMOUNT ELSE 0 END) - "
                                    "SUM(CASE WHEN CREDITACCOUNT_ID = %1 THEN AMOUNT ELSE 0 END), 0), 2) FROM tblstockreceive")
                         .arg(AAccount));
    }
    double onHand(qint64 AItem, int AStore) const
    {
        const QDateTime end(periodStart.addDays(10), QTime(23, 59, 59));
        return GetItemBalanceQty(cnn(), CurrentPeriodID, int(AItem), &end, 0, QString(), QString::number(AStore));
    }
    // The goods' stock store by store, as the goods card lists it: "code quantity", by code.
    QString byStore(qint64 AItem) const
    {
        const QDateTime end(periodStart.addDays(10), QTime(23, 59, 59));
        std::unique_ptr<TQorQuery> rows =
            ExecuteOrRaise(cnn(), GetItemBalanceSQL(cnn(), CurrentPeriodID, int(AItem), &end, 0, QString(), QString(), true));
        QStringList stores;
        for (rows->First(); !rows->Eof(); rows->Next())
            stores << rows->FieldByName(QStringLiteral("STOCK_CODE")).AsString() + u' '
                    + QString::number(rows->FieldByName(QStringLiteral("QTY_BALANCE")).AsFloat());
        stores.sort();
        return stores.join(u'|');
    }
    // The stock card of the goods in the store over the first ten days of the period: its lines as
    // "in/out" quantities, and the closing quantity and value.
    QString card(qint64 AItem, int AStore) const
    {
        TQorReportVars vars;
        vars.Inventory.ID = AItem;
        vars.Stock.ID = AStore;
        vars.Date1 = QDateTime(periodStart, QTime(0, 0));
        vars.Date2 = QDateTime(periodStart.addDays(10), QTime(23, 59, 59));
        std::unique_ptr<TQorQuery> rows = ExecuteOrRaise(cnn(), GetNXTDetailsSQL(vars, false));
        QStringList lines;
        for (rows->First(); !rows->Eof(); rows->Next())
            lines << QStringLiteral("%1/%2").arg(rows->FieldByName(QStringLiteral("QTY_N")).AsFloat())
                         .arg(rows->FieldByName(QStringLiteral("QTY_X")).AsFloat());
        const TStockCardBalance closing = FillNXTRunningBalances(*rows, TQorDecimal(), TQorDecimal());
        return lines.join(u' ') + QStringLiteral(" = %1 @ %2").arg(closing.Qty.ToDouble()).arg(QString::number(closing.Value.ToDouble(), 'f', 0));
    }
    // The ids of the small year's vouchers that its checks look at.
    struct TSmallYear
    {
        qint64 Returned, SoldLast, BroughtBack;
    };
    // A small firm's goods over two stores, FIFO goods typed through the stock voucher as a clerk
    // would (see the year test below for the figures): nine vouchers of days 1 to 9.
    TSmallYear typeASmallYear()
    {
        voucher(48, 0, 1, kStore, 0, kLayered, "10", "100000");
        voucher(48, 0, 2, kStore2, 0, kLayered, "10", "120000");
        const qint64 sold2 = voucher(49, 0, 3, kStore2, 0, kLayered, "4");
        voucher(49, 10, 4, kStore, kStore2, kLayered, "3");
        const qint64 sold1 = voucher(49, 0, 5, kStore, 0, kLayered, "2");
        const qint64 returned = voucher(99, 0, 6, kStore, 0, kLayered, "1", "100000");
        const qint64 soldLast = voucher(49, 0, 7, kStore2, 0, kLayered, "7");
        EXPECT_EQ(cost(sold2), QStringLiteral("120000/480000"));
        EXPECT_EQ(cost(sold1), QStringLiteral("100000/200000"));
        EXPECT_EQ(cost(returned), QStringLiteral("100000/100000"));
        EXPECT_EQ(cost(soldLast), QStringLiteral("117142.86/820000")); // 820,000 / 7
        {
            auto count = open<TfrmPeriodicCount>(74);
            count->dedBILLDATE->SetValue(periodStart.addDays(8));
            count->ebtSTOCK_ID->SQLLookup()->SetID(kStore);
            count->ebtDEBITACCOUNT_ID->SQLLookup()->SetID(kShortfall);
            count->ebtCREDITACCOUNT_ID->SQLLookup()->SetID(kSurplusAccount);
            const auto cell = [&](int ACol, const QString &AText) {
                count->grdTK->HideInplaceEdit();
                count->grdTK->SetCells(ACol, 1, AText);
                count->grdTK->EditCellDone(ACol, 1);
            };
            count->grdTK->HideInplaceEdit();
            count->grdTK->SetCellCardDetailsID(kcItem, 1, count->edlInventory, kLayered);
            count->grdTK->EditCellDone(kcItem, 1);
            EXPECT_EQ(count->Number(kcBookQty, 1), 4);
            cell(kcCountQty, QStringLiteral("3"));
            cell(kcPrice, QStringLiteral("100000"));
            count->InvoiceRecord()->RecordButton()->click();
            EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
        }

        const qint64 broughtBack = voucher(101, 0, 9, kStore2, 0, kLayered, "1");
        return {returned, soldLast, broughtBack};
    }
    // Next year's opening stock of the goods as the carry-over reads it: "store:quantity@value".
    QStringList openingByStore(qint64 AItem) const
    {
        const QDateTime oldStart(periodStart, QTime()), newStart(periodStart.addYears(1), QTime());
        std::unique_ptr<TQorQuery> opening = ExecuteOrRaise(cnn(), GetCarryOverSQL(0, oldStart, newStart));
        QStringList stores;
        for (opening->First(); !opening->Eof(); opening->Next())
            if (opening->FieldByName(QStringLiteral("ID")).AsInteger() == AItem)
                stores << QStringLiteral("%1:%2@%3")
                              .arg(opening->FieldByName(QStringLiteral("STOCK")).AsInteger())
                              .arg(opening->FieldByName(QStringLiteral("QTY")).AsFloat())
                              .arg(QString::number(opening->FieldByName(QStringLiteral("M")).AsFloat(), 'f', 0));
        return stores;
    }
};

struct TTransferCase
{
    const char *Name;
    qint64 Item;
    int Command, Type;  // the side the transfer is typed on
    const char *Moved;  // the transfer's UNITCOST/AMOUNT
    const char *Issued; // the later issue's UNITCOST/AMOUNT
    double Stock, CostOfSales;
    const char *Card1, *Card2;
};

// Store 1 receives the goods on days 0 and 1; on day 2 a transfer moves 4 pieces to store 2, typed
// on its issue side (type 10: store 1 is the voucher's, store 2 the other) or its receipt side
// (type 15: the other way round); on day 3 an internal issue takes 3 from store 2, negative stock
// forbidden.
// - moving average: 10 at 100,000 and 10 at 160,000, (1,000,000 + 1,600,000) / 20 = 130,000 each;
//   4 moved at 130,000 = 520,000; 3 issued at 130,000 = 390,000; 1561 holds 2,600,000 - 390,000 =
//   2,210,000, and 632 takes the 390,000 alone;
// - first in, first out: 5 at 100,000 and 5 at 130,000; the 4 moved are the first batch's, 4 x
//   100,000 = 400,000; the 3 issued from store 2 take that batch: 3 x 100,000 = 300,000; 1561
//   holds 500,000 + 650,000 - 300,000 = 850,000.
// The card of store 1: its two receipts and 4 out; of store 2: 4 in, 3 out, 1 left at what it
// moved with; the goods' stock by store: 16 (first in, first out: 6) and 1.
TEST_F(StockTransferTest, TransferredGoodsLeaveOneStoreAndArriveInTheOtherAtTheirCost)
{
    const TTransferCase cases[] = {
        {"moving average, issue side", kMoving, 100, 10, "130000/520000", "130000/390000", 2210000, 390000,
         "10/0 10/0 0/4 = 16 @ 2080000", "4/0 0/3 = 1 @ 130000"},
        {"moving average, receipt side", kMoving, 98, 15, "130000/520000", "130000/390000", 2210000, 390000,
         "10/0 10/0 0/4 = 16 @ 2080000", "4/0 0/3 = 1 @ 130000"},
        {"first in, first out, issue side", kLayered, 100, 10, "100000/400000", "100000/300000", 850000, 300000,
         "5/0 5/0 0/4 = 6 @ 750000", "4/0 0/3 = 1 @ 100000"},
        {"first in, first out, receipt side", kLayered, 98, 15, "100000/400000", "100000/300000", 850000, 300000,
         "5/0 5/0 0/4 = 6 @ 750000", "4/0 0/3 = 1 @ 100000"},
    };
    for (const TTransferCase &c : cases) {
        SCOPED_TRACE(c.Name);
        clearVouchers();
        const bool layered = c.Item == kLayered;
        voucher(48, 0, 0, kStore, 0, c.Item, layered ? "5" : "10", "100000");
        voucher(48, 0, 1, kStore, 0, c.Item, layered ? "5" : "10", layered ? "130000" : "160000");
        const double stock = posted(kStockAccount), sold = posted(kCostAccount);

        // Typed on the receipt side, the voucher's store is the one the goods come into.
        const bool receiptSide = c.Type == 15;
        double shown = -1;
        const qint64 moved = voucher(c.Command, c.Type, 2, receiptSide ? int(kStore2) : int(kStore), receiptSide ? int(kStore) : int(kStore2),
                                     c.Item, "4", nullptr, &shown);
        if (receiptSide)
            EXPECT_EQ(shown, QString::fromLatin1(c.Moved).section(u'/', 0, 0).toDouble())
                << "the price proposed is the cost, not the last purchase price";
        EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(DEBITACCOUNT_ID, '/', CREDITACCOUNT_ID) FROM tblstockreceive WHERE "
                                        "INVOICEHEADER_ID = %1")
                             .arg(moved))
                      .toString(),
                  QStringLiteral("%1/%1").arg(kStockAccount))
            << "the goods stay stock";
        EXPECT_EQ(cost(moved), QString::fromLatin1(c.Moved));
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM tblinvoiceheader")).toInt(), 3) << "one voucher";
        EXPECT_EQ(posted(kStockAccount), stock) << "1561 unchanged by the transfer";
        EXPECT_EQ(posted(kCostAccount), sold) << "632 unchanged by the transfer";
        EXPECT_EQ(value(QStringLiteral("SELECT PURCHASEPRICE FROM tblinventory WHERE ID = %1").arg(c.Item)),
                  layered ? 130000 : 160000)
            << "no purchase";
        EXPECT_EQ(onHand(c.Item, kStore), layered ? 6 : 16);
        EXPECT_EQ(onHand(c.Item, kStore2), 4);

        const qint64 issued = voucher(100, 0, 3, kStore2, 0, c.Item, "3");
        EXPECT_EQ(cost(issued), QString::fromLatin1(c.Issued));
        EXPECT_EQ(posted(kStockAccount), c.Stock);
        EXPECT_EQ(posted(kCostAccount) - sold, c.CostOfSales) << "632 takes the issue alone";
        EXPECT_EQ(onHand(c.Item, kStore2), 1);
        EXPECT_EQ(byStore(c.Item), QStringLiteral("KHO1 %1|KHO560 1").arg(layered ? 6 : 16));
        EXPECT_EQ(card(c.Item, kStore), QString::fromLatin1(c.Card1));
        EXPECT_EQ(card(c.Item, kStore2), QString::fromLatin1(c.Card2));

        RecalcAllCosts(cnn(), CurrentPeriodID, QDateTime(periodStart, QTime(0, 0)), nullptr, nullptr, QString(),
                       rcmFromBalance);
        EXPECT_EQ(cost(moved), QString::fromLatin1(c.Moved)) << "the recalculation keeps it";
        EXPECT_EQ(cost(issued), QString::fromLatin1(c.Issued)) << "the recalculation keeps it";
    }
}

struct TStoreLayersCase
{
    const char *Name;
    qint64 Item;
    int FirstStore, SecondStore; // the purchases of days 0 and 1
    const char *Issued, *Moved, *Issued2; // UNITCOST/AMOUNT of the issue, the transfer, the second issue
    const char *Card1, *Card2;
};

// Each store's issues take the layers of that store, and a transfer's goods become layers of the
// store they go to at the cost they left with. Day 0: 10 bought at 50,000 into the first store;
// day 1: 10 at 60,000 into the second; day 2: store 2 issues 4; day 3: 6 moved from store 1 to
// store 2; day 4: store 2 issues 8.
// - first in, first out (store 1 at 50,000, store 2 at 60,000): the 4 cost 4 × 60,000 = 240,000,
//   not store 1's older 50,000; the 6 moved cost 6 × 50,000 = 300,000 and store 1 keeps 4 at
//   50,000 = 200,000; the 8 take store 2's own 6 left at 60,000 and 2 of what came, 360,000 +
//   100,000 = 460,000, leaving 4 at 50,000 = 200,000;
// - last in, first out (store 2 at 50,000 on day 0, store 1 at 60,000 on day 1): the 4 cost
//   4 × 50,000 = 200,000, not store 1's newer 60,000; the 6 moved cost 6 × 60,000 = 360,000 and
//   store 1 keeps 4 at 60,000 = 240,000; the 8 take the 6 that came (newest) and 2 of store 2's
//   own at 50,000: 360,000 + 100,000 = 460,000, leaving 4 at 50,000 = 200,000.
// The same after a recalculation from the period's start.
TEST_F(StockTransferTest, EachStoreIssuesItsOwnLayersAndATransferBringsItsCost)
{
    const TStoreLayersCase cases[] = {
        {"first in, first out", kLayered, kStore, kStore2, "60000/240000", "50000/300000", "57500/460000",
         "10/0 0/6 = 4 @ 200000", "10/0 0/4 6/0 0/8 = 4 @ 200000"},
        {"last in, first out", kLastIn, kStore2, kStore, "50000/200000", "60000/360000", "57500/460000",
         "10/0 0/6 = 4 @ 240000", "10/0 0/4 6/0 0/8 = 4 @ 200000"},
    };
    for (const TStoreLayersCase &c : cases) {
        SCOPED_TRACE(c.Name);
        clearVouchers();
        voucher(48, 0, 0, c.FirstStore, 0, c.Item, "10", "50000");
        voucher(48, 0, 1, c.SecondStore, 0, c.Item, "10", "60000");
        const qint64 issued = voucher(100, 0, 2, kStore2, 0, c.Item, "4");
        const qint64 moved = voucher(100, 10, 3, kStore, kStore2, c.Item, "6");
        const qint64 issued2 = voucher(100, 0, 4, kStore2, 0, c.Item, "8");
        for (const char *when : {"saved", "recalculated"}) {
            SCOPED_TRACE(when);
            EXPECT_EQ(cost(issued), QString::fromLatin1(c.Issued));
            EXPECT_EQ(cost(moved), QString::fromLatin1(c.Moved));
            EXPECT_EQ(cost(issued2), QString::fromLatin1(c.Issued2));
            EXPECT_EQ(card(c.Item, kStore), QString::fromLatin1(c.Card1));
            EXPECT_EQ(card(c.Item, kStore2), QString::fromLatin1(c.Card2));
            RecalcAllCosts(cnn(), CurrentPeriodID, QDateTime(periodStart, QTime(0, 0)), nullptr, nullptr, QString(),
                           rcmFromBalance);
        }
    }
}

// Goods costed by lot, lot L01: 5 received into store 1 at 100,000, 4 moved to store 2. Store 2
// then holds the lot's 4 at 4 x 100,000 = 400,000: 3 taken there cost 300,000; store 1 keeps 1
// of it at 100,000.
TEST_F(StockTransferTest, ALotMovedToAnotherStoreIsTakenThereAtItsCost)
{
    SessionInfo[lrPackageMethod] = 1;
    const auto typed = [this](int ACommand, int AType, int AStore, int ASecond, const char *AQty, const char *APrice) {
        auto form = open(ACommand);
        if (AType > 0)
            form->cbbInvoiceType->SQLLookup()->SetID(AType);
        header(*form, AType > 0 ? 2 : 0, AType > 0 ? 0 : kSupplier);
        form->ebtStock->SQLLookup()->SetID(AStore);
        if (ASecond > 0)
            form->ebtStockIssue->SQLLookup()->SetID(ASecond);
        item(*form, 1, kLot);
        type(*form, scPackage, 1, QStringLiteral("L01"));
        type(*form, scQty, 1, QString::fromLatin1(AQty));
        if (APrice)
            type(*form, scPrice, 1, QString::fromLatin1(APrice));
        sink.clear();
        save(*form);
        EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    };
    typed(48, 0, kStore, 0, "5", "100000");
    typed(100, 10, kStore, kStore2, "4", nullptr);
    EXPECT_EQ(cost(lastVoucher()), QStringLiteral("100000/400000"));
    const QDateTime day3(periodStart.addDays(3), QTime(0, 0));
    const auto taken = [&](int AStore, int AQty) {
        TQorDecimal total;
        int count = 0;
        TCostItemInfoArray lots;
        GetCostItems(cnn(), CurrentPeriodID, 0, day3, 4, kLot, TQorDecimal(AQty), total, count, AStore, 0,
                     QStringLiteral("L01"), lots);
        return QStringLiteral("%1 lot(s), %2").arg(count).arg(QString::number(total.ToDouble(), 'f', 0));
    };
    EXPECT_EQ(taken(kStore2, 3), QStringLiteral("1 lot(s), 300000"));
    EXPECT_EQ(taken(kStore, 1), QStringLiteral("1 lot(s), 100000"));
    // What each store offers of the lot: store 1 the 1 left, store 2 the 4 that came.
    const auto offered = [&](int AStore) {
        TQorDecimal total;
        int count = 0;
        TCostItemInfoArray lots;
        GetCostItems(cnn(), CurrentPeriodID, 0, day3, 4, kLot, TQorDecimal(), total, count, AStore, 0, QString(), lots);
        QStringList out;
        for (const TCostItemInfo &lot : lots)
            out << lot.PACKAGE + u' ' + lot.ONHAND.ToString() + u' ' + lot.COST.ToString();
        return out.join(u'|');
    };
    EXPECT_EQ(offered(kStore), QStringLiteral("L01 1 100000"));
    EXPECT_EQ(offered(kStore2), QStringLiteral("L01 4 100000"));
}

// Store 2 holds 1 piece and is named as the other store of no transfer: 3 moved out of it are
// refused, and a transfer's second store may not be left empty.
TEST_F(StockTransferTest, ATransferNeedsItsOtherStoreAndTheGoodsInTheStoreTheyLeave)
{
    voucher(48, 0, 0, kStore, 0, kMoving, "10", "100000");
    voucher(48, 0, 0, kStore2, 0, kMoving, "1", "100000");
    auto form = open(100);
    form->cbbInvoiceType->SQLLookup()->SetID(10);
    EXPECT_FALSE(form->ebtStockIssue->isHidden());
    EXPECT_FALSE(form->ebtStockIssue->AllowEmpty());
    const QString before = savedRows();
    header(*form, 2, 0);
    item(*form, 1, kMoving);
    type(*form, scQty, 1, QStringLiteral("3"));
    sink.clear();
    save(*form);
    EXPECT_EQ(savedRows(), before) << "no second store, nothing written";
    EXPECT_FALSE(texts().isEmpty());

    form->ebtStock->SQLLookup()->SetID(kStore2);
    form->ebtStockIssue->SQLLookup()->SetID(kStore);
    sink.clear();
    save(*form);
    EXPECT_EQ(savedRows(), before) << "3 out of a store of 1";
}

// Store 1 holds 10 pieces; a transfer of 4 from store 1 to store 1, typed on either side, is
// refused at the save with both boxes named, and no row is written: the receipt's 1 header and 1
// line stay the only ones, and no cost or journal row is added.
TEST_F(StockTransferTest, ATransferFromAStoreToItselfIsRefusedBeforeAnythingIsWritten)
{
    voucher(48, 0, 0, kStore, 0, kMoving, "10", "100000");
    const auto rows = [] {
        return Scalar(QStringLiteral("SELECT CONCAT((SELECT COUNT(*) FROM tblinvoiceheader), '/', (SELECT COUNT(*) FROM "
                                     "tblstockreceive), '/', (SELECT COUNT(*) FROM tblcositems), '/', (SELECT COUNT(*) "
                                     "FROM tbljournaldetails))"))
            .toString();
    };
    const QString before = savedRows();
    const QString counted = rows();
    EXPECT_TRUE(counted.startsWith(QStringLiteral("1/1/"))) << counted.toStdString();
    const struct
    {
        int Command, Type;
        const char *Message;
    } cases[] = {
        {100, 10, "\"Kho xuất\" và \"Kho nhập\" không được là cùng một kho. Bạn hãy chọn kho khác."},
        {98, 15, "\"Kho nhập\" và \"Kho xuất\" không được là cùng một kho. Bạn hãy chọn kho khác."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Type);
        auto form = open(c.Command);
        form->cbbInvoiceType->SQLLookup()->SetID(c.Type);
        header(*form, 2, 0);
        form->ebtStock->SQLLookup()->SetID(kStore);
        form->ebtStockIssue->SQLLookup()->SetID(kStore);
        item(*form, 1, kMoving);
        type(*form, scQty, 1, QStringLiteral("4"));
        sink.clear();
        save(*form);
        EXPECT_EQ(texts(), QStringList{QString::fromUtf8(c.Message)});
        EXPECT_EQ(rows(), counted) << "no row written";
        EXPECT_EQ(savedRows(), before);
    }
}

// Moving average, all on day 0: 10 bought at 150,000, 4 sold, 4 received at 165,000 on a stock
// receipt, 2 issued. Receipts come before the day's issues, so the issue takes (10 x 150,000 + 4 x
// 165,000) / 14 = 154,285.714285… each: 2 x = 308,571.43, as the recalculation gives; the sale
// of 4 is 617,142.86.
TEST_F(StockTransferTest, AnIssueSeesEveryReceiptOfItsDayWhicheverVoucherBroughtIt)
{
    voucher(48, 0, 0, kStore, 0, kMoving, "10", "150000");
    const qint64 sale = voucher(49, 0, 0, kStore, 0, kMoving, "4");
    voucher(48, 0, 0, kStore, 0, kMoving, "4", "165000");
    const qint64 issue = voucher(100, 0, 0, kStore, 0, kMoving, "2");
    EXPECT_EQ(cost(issue), QStringLiteral("154285.71/308571.43"));
    EXPECT_EQ(cost(sale), QStringLiteral("154285.71/617142.86"));
    EXPECT_EQ(value(QStringLiteral("SELECT ROUND(COST_BALANCE, 2) FROM tblstockreceive WHERE INVOICEHEADER_ID = %1").arg(issue)),
              154285.71);
    RecalcAllCosts(cnn(), CurrentPeriodID, QDateTime(periodStart, QTime(0, 0)), nullptr, nullptr, QString(), rcmFromBalance);
    EXPECT_EQ(cost(issue), QStringLiteral("154285.71/308571.43")) << "the recalculation gives the same";
    EXPECT_EQ(cost(sale), QStringLiteral("154285.71/617142.86"));
}

// A box holds 12 pieces; 24 pieces received at 100. An issue of 1 box costs 12 x 100 = 1,200,
// also while approvals are kept and the issue waits for one (the recalculation then leaves it
// as the save costed it).
TEST_F(StockTransferTest, AnIssueInAPackCostsThePack)
{
    for (const bool approvals : {false, true}) {
        SCOPED_TRACE(approvals ? "awaiting approval" : "no approvals");
        clearVouchers();
        auto receipt = open(48);
        header(*receipt, 0, kSupplier);
        item(*receipt, 1, kAverage);
        unit(*receipt, 1, kPiece);
        type(*receipt, scQty, 1, QStringLiteral("24"));
        type(*receipt, scPrice, 1, QStringLiteral("100"));
        save(*receipt);
        ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
        Exec(QStringLiteral("UPDATE tblinvoiceheader SET STATUS_ID = 3"));
        const bool kept = UseTransApproval;
        UseTransApproval = approvals;
        auto issue = open(49);
        header(*issue, 1, kCustomer);
        item(*issue, 1, kAverage);
        unit(*issue, 1, kBox);
        type(*issue, scQty, 1, QStringLiteral("1"));
        save(*issue);
        UseTransApproval = kept;
        EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
        EXPECT_EQ(cost(lastVoucher()), QStringLiteral("1200/1200"));
        EXPECT_EQ(value(QStringLiteral("SELECT ROUND(QTY_BALANCE, 2) FROM tblstockreceive WHERE INVOICEHEADER_ID = %1")
                            .arg(lastVoucher())),
                  12);
    }
}

// Store 1 holds 10 pieces, store 2 holds 1. Lines of 3 from each are checked against their own
// store: store 1's pass, store 2's is refused, 2 over; two lines of 3 from store 1 pass.
TEST_F(StockTransferTest, LinesOfOneGoodsFromTwoStoresAreCheckedAgainstEachStore)
{
    voucher(48, 0, 0, kStore, 0, kMoving, "10", "100000");
    voucher(48, 0, 0, kStore2, 0, kMoving, "1", "100000");
    const auto line = [](int ARow, int AStore) {
        TIssuedLine l;
        l.Row = ARow;
        l.ItemID = kMoving;
        l.StockIDs = QString::number(AStore);
        l.Qty = 3;
        return l;
    };
    const QDateTime date(periodStart.addDays(1), QTime(0, 0));
    const TShortIssuedLine twoStores = FindShortIssuedLine(cnn(), CurrentPeriodID, date, {line(1, kStore), line(2, kStore2)});
    EXPECT_EQ(twoStores.Row, 2);
    EXPECT_DOUBLE_EQ(twoStores.Over, 2);
    EXPECT_EQ(FindShortIssuedLine(cnn(), CurrentPeriodID, date, {line(1, kStore2), line(2, kStore)}).Row, 1);
    EXPECT_EQ(FindShortIssuedLine(cnn(), CurrentPeriodID, date, {line(1, kStore), line(2, kStore)}).Row, -1);
}

// A small firm's goods over two stores, FIFO goods typed through the stock voucher as a clerk
// would, with every figure worked out by hand. Store 1 buys 10 @ 100,000 (day 1), store 2 buys
// 10 @ 120,000 (day 2); store 2 sells 4 (day 3: its own layer, 4 x 120,000 = 480,000); 3 move
// from store 1 to store 2 (day 4, at 100,000); store 1 sells 2 (day 5: 200,000) and returns 1
// to the supplier (day 6: 100,000); store 2 sells 7 (day 7: its 6 left @ 120,000 = 720,000 and
// 1 of the 3 moved in @ 100,000, = 820,000); store 1 counts 3 of its 4 (day 8: 1 short at
// 100,000 to 1388); a customer brings 1 back to store 2 (day 9: at what an issue there costs that
// day, its transferred layer's 100,000, Dr 1561 / Cr 632).
TEST_F(StockTransferTest, ASmallYearOverTwoStoresAgreesWithTheFiguresWorkedByHand)
{
    const TSmallYear year = typeASmallYear();
    const qint64 returned = year.Returned, soldLast = year.SoldLast;
    const qint64 broughtBack = year.BroughtBack;
    EXPECT_EQ(cost(broughtBack), QStringLiteral("100000/100000"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(DEBITACCOUNT_ID, '/', CREDITACCOUNT_ID) FROM tblstockreceive WHERE "
                                    "INVOICEHEADER_ID = %1").arg(broughtBack)).toString(),
              QStringLiteral("6/10"));
    // The return to the supplier comes off what is owed to him: Dr 331 / Cr 1561, not 632.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(DEBITACCOUNT_ID, '/', CREDITACCOUNT_ID) FROM tblstockreceive WHERE "
                                    "INVOICEHEADER_ID = %1").arg(returned)).toString(),
              QStringLiteral("4/6"));
    // The whole period costed again changes no figure: the checks below hold before and after.
    for (const bool recalculated : {false, true}) {
        SCOPED_TRACE(recalculated ? "after the recalculation" : "as saved");
        if (recalculated)
            RecalcAllCosts(cnn(), CurrentPeriodID, QDateTime(periodStart, QTime(0, 0)), nullptr, nullptr, QString(),
                           rcmFromBalance);
        EXPECT_EQ(cost(soldLast), QStringLiteral("117142.86/820000"));
        EXPECT_EQ(cost(broughtBack), QStringLiteral("100000/100000"));
        // The ledger of the goods' lines: 1561 = 1,000,000 + 1,200,000 - 480,000 - 200,000 - 100,000
        // - 820,000 - 100,000 + 100,000 = 600,000 (the transfer debits and credits it alike); 632 =
        // 480,000 + 200,000 + 820,000 - 100,000 = 1,400,000; 331 = -(1,000,000 + 1,200,000) +
        // 100,000 = -2,100,000 (owed); 1388 = 100,000 short.
        EXPECT_EQ(posted(kStockAccount), 600000);
        EXPECT_EQ(posted(kShortfall), 100000);
        EXPECT_EQ(posted(kCostAccount), 1400000);
        EXPECT_EQ(posted(4), -2100000);
        // The supplier balances report says the same of the one supplier: 2,100,000 owed.
        TQorReportVars suppliers;
        suppliers.Objects.CardType = ctSupplier;
        suppliers.Date1 = QDateTime(periodStart, QTime());
        suppliers.Date2 = QDateTime(periodStart.addDays(10), QTime(23, 59, 59));
        std::unique_ptr<dac::DataSet> owed = OpenReportQuery(cnn(), GetTotalObjectsSQL(suppliers, QString(), false));
        ASSERT_EQ(owed->RecordCount(), 1);
        EXPECT_EQ(owed->FieldByName(QStringLiteral("ID")).AsInteger(), kSupplier);
        EXPECT_EQ(owed->FieldByName(QStringLiteral("TC")).AsFloat(), 2100000);
        // Stock by store: store 1 10 - 3 - 2 - 1 - 1 = 3; store 2 10 - 4 + 3 - 7 + 1 = 3.
        EXPECT_EQ(byStore(kLayered), QStringLiteral("KHO1 3|KHO560 3"));
        EXPECT_EQ(card(kLayered, kStore), QStringLiteral("10/0 0/3 0/2 0/1 0/1 = 3 @ 300000"));
        EXPECT_EQ(card(kLayered, kStore2), QStringLiteral("10/0 0/4 3/0 0/7 1/0 = 3 @ 300000"));

        // Next year opens store by store: store 1 3 @ 100,000 = 300,000, store 2 3 @ 100,000 = 300,000.
        EXPECT_EQ(openingByStore(kLayered),
                  (QStringList{QStringLiteral("%1:3@300000").arg(kStore), QStringLiteral("%1:3@300000").arg(kStore2)}));
    }
}

// The trial balance and the journal of 1561 of the small year above store by store: each side of
// the transfer (3 at 100,000 from store 1 to store 2 on day 4) counts for its own store only.
// - Store 1: bought 1,000,000; the transfer out 300,000, sold 200,000, returned 100,000, short
//   100,000: 1561 closes at 1,000,000 - 300,000 - 200,000 - 100,000 - 100,000 = 300,000 (3 at
//   100,000, its card); 632 200,000.
// - Store 2: bought 1,200,000; sold 480,000, the transfer in 300,000, sold 820,000, brought back
//   100,000: 1561 closes at 1,200,000 - 480,000 + 300,000 - 820,000 + 100,000 = 300,000; 632
//   480,000 + 820,000 - 100,000 = 1,200,000.
// - Both stores: 1561 600,000, 632 1,400,000, as the whole books.
// The same whether the store is chosen by an administrator or is a clerk's only store with every
// store of his list ticked.
TEST_F(StockTransferTest, AStoresTrialBalanceCountsEachSideOfATransferForItsOwnStore)
{
    typeASmallYear();
    const bool wasAdmin = UserDetails.IsAdmin;
    const QString wasStores = UserStockIDList;
    const struct
    {
        const char *what;
        bool clerk;
        QString stores;
        double goods, sold;
    } cases[] = {
        {"store 1 chosen", false, QString::number(kStore), 300000, 200000},
        {"store 2 chosen", false, QString::number(kStore2), 300000, 1200000},
        {"both stores chosen", false, QStringLiteral("%1,%2").arg(kStore).arg(kStore2), 600000, 1400000},
        {"the clerk of store 1, all his stores", true, QString::number(kStore), 300000, 200000},
        {"the clerk of store 2, all his stores", true, QString::number(kStore2), 300000, 1200000},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        UserDetails.IsAdmin = !c.clerk;
        UserStockIDList = c.clerk ? c.stores : QString();
        TQorReportVars vars;
        vars.Date1 = QDateTime(periodStart, QTime());
        vars.Date2 = QDateTime(periodStart.addDays(10), QTime(23, 59, 59));
        vars.Stock.ListIDs = c.stores;
        vars.NoStockinCondition = c.clerk;
        std::unique_ptr<dac::DataSet> trial = OpenReportQuery(cnn(), GetTrialBalanceSQL(vars, true, true));
        QHash<QString, double> closing;
        for (trial->First(); !trial->Eof(); trial->Next())
            closing.insert(trial->FieldByName(QStringLiteral("CODE")).AsString(),
                           trial->FieldByName(QStringLiteral("TCNO")).AsFloat() - trial->FieldByName(QStringLiteral("TCCO")).AsFloat());
        EXPECT_EQ(closing.value(QStringLiteral("1561")), c.goods);
        EXPECT_EQ(closing.value(QStringLiteral("632")), c.sold);
    }
    // The journal of 1561 for each clerk, one row per voucher and reciprocal account, the
    // transfer on his store's side alone:
    // - store 1: bought 1,000,000 (331); the transfer out 300,000 (1561) leaves 700,000; sold
    //   200,000 (632) 500,000; returned 100,000 (331) 400,000; short 100,000 (1388) 300,000;
    // - store 2: bought 1,200,000 (331); sold 480,000 (632) 720,000; the transfer in 300,000
    //   (1561) 1,020,000; sold 820,000 (632) 200,000; brought back 100,000 (632) 300,000.
    const struct
    {
        int store;
        QStringList rows;
    } journals[] = {
        {kStore, {"331 1000000 0 1000000", "1561 0 300000 700000", "632 0 200000 500000", "331 0 100000 400000",
                  "1388 0 100000 300000"}},
        {kStore2, {"331 1200000 0 1200000", "632 0 480000 720000", "1561 300000 0 1020000", "632 0 820000 200000",
                   "632 100000 0 300000"}},
    };
    for (const auto &j : journals) {
        SCOPED_TRACE(j.store);
        UserDetails.IsAdmin = false;
        UserStockIDList = QString::number(j.store);
        TQorReportVars vars;
        vars.Date1 = QDateTime(periodStart, QTime());
        vars.Date2 = QDateTime(periodStart.addDays(10), QTime(23, 59, 59));
        vars.CardDetails2.ID = kStockAccount;
        vars.Stock.ListIDs = QString::number(j.store);
        vars.NoStockinCondition = true;
        std::unique_ptr<dac::DataSet> rows = OpenReportQuery(cnn(), GetAccountJournalSQL(vars, false, QStringLiteral("0")));
        QStringList got;
        for (rows->First(); !rows->Eof(); rows->Next())
            got << QStringLiteral("%1 %2 %3 %4")
                       .arg(rows->FieldByName(QStringLiteral("RECIPORCALACCOUNT")).AsString())
                       .arg(rows->FieldByName(QStringLiteral("TKNO")).AsFloat(), 0, 'f', 0)
                       .arg(rows->FieldByName(QStringLiteral("TKCO")).AsFloat(), 0, 'f', 0)
                       .arg(rows->FieldByName(QStringLiteral("TON")).AsFloat(), 0, 'f', 0);
        EXPECT_EQ(got, j.rows);
    }
    UserDetails.IsAdmin = wasAdmin;
    UserStockIDList = wasStores;
}

// The small year above with its money: sixteen more vouchers, in đồng and in dollars, to the
// one customer (KH01) and the one supplier (NCC01), settled through the receipt and payment
// forms: 25 vouchers in all; every balance worked by hand.
// Invoices, written as the header and ledger lines a saved invoice leaves:
// - A day 3: 4 x 150,000 = 600,000 + VAT 10 % 60,000 = 660,000 (Dr 131 / Cr 5111, Cr 33311);
// - B day 5: 2 x 140,000 = 280,000 + 28,000 = 308,000;
// - C day 7: 7 x 150,000 = 1,050,000 + 105,000 = 1,155,000;
// - D day 2: 110 USD at 25,000 = 2,750,000, E day 3: 176 USD at 25,500 = 4,488,000 (exports, no
//   VAT); F day 1: a service bought for 220 USD at 25,400 = 5,588,000 (Dr 6421 / Cr 331).
// Receipts and payments (cash 111):
// - A 660,000 (day 4); B 200,000 (day 6) and 108,000 (day 8); C 300,000 (day 8) and 200,000
//   (day 9): 1,468,000;
// - D 40 USD at 26,000 (day 4) = 1,040,000: 131 less 40 x 25,000 = 1,000,000, 515 40,000; 70 USD
//   at 24,000 (day 9) = 1,680,000: 131 less 1,750,000, 635 70,000;
// - E 176 USD at 25,000 (day 9) = 4,400,000: 131 less 4,488,000, 635 176 x 500 = 88,000;
// - F 100 USD at 25,200 (day 5) = 2,520,000: 331 less 2,540,000, 515 20,000; 120 USD at 25,600
//   (day 9) = 3,072,000: 331 less 3,048,000, 635 24,000.
// Balances, debit less credit:
// - 1561 600,000, 1388 100,000, 632 1,400,000 (the goods, as in the year above);
// - 331 -2,100,000 - 5,588,000 + 2,540,000 + 3,048,000 = -2,100,000;
// - 131 2,123,000 + 2,750,000 + 4,488,000 - 1,468,000 - 2,750,000 - 4,488,000 = 655,000 (C's
//   1,155,000 less 500,000);
// - 5111 -(600,000 + 280,000 + 1,050,000 + 2,750,000 + 4,488,000) = -9,168,000;
//   33311 -(60,000 + 28,000 + 105,000) = -193,000;
// - 515 -(40,000 + 20,000) = -60,000; 635 70,000 + 88,000 + 24,000 = 182,000;
// - 111 1,468,000 + 1,040,000 + 1,680,000 + 4,400,000 - 2,520,000 - 3,072,000 = 2,996,000;
// - 6421 5,588,000.
// Closing debits 600,000 + 100,000 + 1,400,000 + 655,000 + 182,000 + 2,996,000 + 5,588,000 =
// 11,521,000 = closing credits 2,100,000 + 9,168,000 + 193,000 + 60,000.
TEST_F(StockTransferTest, AYearInTwoCurrenciesOverTwoStoresAgreesWithTheFiguresWorkedByHand)
{
    SessionInfo[lrCurrencyID] = 1;
    Exec(QStringLiteral("INSERT IGNORE INTO tblcurrency (ID, CODE, NAME, NAME2, RATE, `DEC`) VALUES (760, 'USD', 'đô la', 'xu', 25000, 2)"));
    const auto account = [](const char *ACode) {
        return Scalar(QStringLiteral("SELECT ID FROM tblaccount WHERE CODE = '%1'").arg(QString::fromLatin1(ACode))).toLongLong();
    };
    for (const char *code : {"111", "131", "331", "5111", "33311", "515", "635", "6421"})
        ASSERT_GT(account(code), 0) << code;

    typeASmallYear();
    // An invoice of the customer (a sale) or of the supplier (a purchase) with its ledger lines
    // "debit credit amount".
    struct TLine
    {
        const char *Debit, *Credit;
        qint64 Amount;
    };
    const auto invoice = [&](qint64 AID, int ADays, bool ASale, int ARate, std::initializer_list<TLine> ALines) {
        Exec(QStringLiteral("INSERT INTO tblinvoiceheader (ID, CODE, BILLDATE, PERIOD_ID, SCREENTYPE_ID, TRANSTYPE_ID, "
                            "OBJECTTYPE_ID, OBJECT_ID, CURRENCY_ID, RATE, POSTEDDATE, COMPANY_ID) VALUES (%1, 'HD%1', '%2', %3, %4, 4, %5, %6, %7, %8, '%2', %9)")
                 .arg(AID)
                 .arg(periodStart.addDays(ADays).toString(Qt::ISODate))
                 .arg(CurrentPeriodID)
                 .arg(ASale ? 5 : 1)
                 .arg(ASale ? 1 : 2)
                 .arg(ASale ? int(kCustomer) : int(kSupplier))
                 .arg(ARate > 1 ? 760 : 1)
                 .arg(ARate)
                 .arg(CurrentCompanyID));
        int line = 0;
        for (const TLine &l : ALines)
            Exec(QStringLiteral("INSERT INTO tbljournaldetails (INVOICEHEADER_ID, DEBITACCOUNT_ID, CREDITACCOUNT_ID, OBJECTTYPE_ID, "
                                "OBJECT_ID, AMOUNT, LINE) VALUES (%1, %2, %3, %4, %5, %6, %7)")
                     .arg(AID)
                     .arg(account(l.Debit))
                     .arg(account(l.Credit))
                     .arg(ASale ? 1 : 2)
                     .arg(ASale ? int(kCustomer) : int(kSupplier))
                     .arg(l.Amount)
                     .arg(++line));
    };
    invoice(1601, 3, true, 1, {{"131", "5111", 600000}, {"131", "33311", 60000}});
    invoice(1602, 5, true, 1, {{"131", "5111", 280000}, {"131", "33311", 28000}});
    invoice(1603, 7, true, 1, {{"131", "5111", 1050000}, {"131", "33311", 105000}});
    invoice(1604, 2, true, 25000, {{"131", "5111", 2750000}});
    invoice(1605, 3, true, 25500, {{"131", "5111", 4488000}});
    invoice(1606, 1, false, 25400, {{"6421", "331", 5588000}});

    // A receipt (46) or a payment (41) on day ADays in cash of APaid against the invoice, in
    // dollars at ARate when one is given.
    const auto settle = [&](int ACommand, int ADays, qint64 AInvoice, const char *APaid, int ARate = 0) {
        auto form = open<TfrmSalePayment>(ACommand);
        form->dedBILLDATE->SetValue(periodStart.addDays(ADays));
        form->ebtAccountPayment_ID->SQLLookup()->SetID(account("111"));
        form->ebtStockIssue->SQLLookup()->SetID(kStore);
        form->ebtOBJECT_ID->SQLLookup()->SetID(ACommand == 46 ? int(kCustomer) : int(kSupplier));
        if (ARate > 0) {
            form->ebtCURRENCY_ID->SQLLookup()->SetID(760);
            form->edtRATE->setText(QString::number(ARate));
            form->edtRATEExit();
        }
        form->grdTK->HideInplaceEdit();
        form->grdTK->SetCellCardDetailsID(spInvoice, 1, form->edlACCOUNT, AInvoice);
        form->grdTK->EditCellDone(spInvoice, 1);
        form->grdTK->HideInplaceEdit();
        form->grdTK->SetCells(spPayment, 1, QString::fromLatin1(APaid));
        form->grdTK->EditCellDone(spPayment, 1);
        sink.clear();
        form->InvoiceRecord()->RecordButton()->click();
        EXPECT_TRUE(texts().isEmpty()) << AInvoice << ' ' << texts().join(u'|').toStdString();
    };
    settle(46, 4, 1601, "660000");
    settle(46, 6, 1602, "200000");
    settle(46, 8, 1602, "108000");
    settle(46, 8, 1603, "300000");
    settle(46, 9, 1603, "200000");
    settle(46, 4, 1604, "40", 26000);
    settle(46, 9, 1604, "70", 24000);
    settle(46, 9, 1605, "176", 25000);
    settle(41, 5, 1606, "100", 25200);
    settle(41, 9, 1606, "120", 25600);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM tblinvoiceheader")).toInt(), 25) << "the year's vouchers";

    TQorReportVars vars;
    vars.Date1 = QDateTime(periodStart, QTime());
    vars.Date2 = QDateTime(periodStart.addDays(10), QTime(23, 59, 59));
    for (const bool recalculated : {false, true}) {
        SCOPED_TRACE(recalculated ? "after the recalculation" : "as saved");
        if (recalculated)
            RecalcAllCosts(cnn(), CurrentPeriodID, QDateTime(periodStart, QTime(0, 0)), nullptr, nullptr, QString(),
                           rcmFromBalance);
        // The trial balance: each account's closing balance, and both sides' totals.
        std::unique_ptr<dac::DataSet> trial = OpenReportQuery(cnn(), GetTrialBalanceSQL(vars, true, true));
        QStringList balances;
        double debits = 0, credits = 0, moved = 0;
        for (trial->First(); !trial->Eof(); trial->Next()) {
            const double closing = trial->FieldByName(QStringLiteral("TCNO")).AsFloat() - trial->FieldByName(QStringLiteral("TCCO")).AsFloat();
            balances << trial->FieldByName(QStringLiteral("CODE")).AsString() + u' ' + QString::number(closing, 'f', 0);
            debits += trial->FieldByName(QStringLiteral("TCNO")).AsFloat();
            credits += trial->FieldByName(QStringLiteral("TCCO")).AsFloat();
            moved += trial->FieldByName(QStringLiteral("TKNO")).AsFloat() - trial->FieldByName(QStringLiteral("TKCO")).AsFloat();
        }
        balances.sort();
        EXPECT_EQ(balances, (QStringList{QStringLiteral("111 2996000"), QStringLiteral("131 655000"), QStringLiteral("1388 100000"),
                                         QStringLiteral("1561 600000"), QStringLiteral("331 -2100000"), QStringLiteral("33311 -193000"),
                                         QStringLiteral("5111 -9168000"), QStringLiteral("515 -60000"), QStringLiteral("632 1400000"),
                                         QStringLiteral("635 182000"), QStringLiteral("6421 5588000")}));
        EXPECT_EQ(debits, 11521000);
        EXPECT_EQ(credits, 11521000);
        EXPECT_EQ(moved, 0) << "the period's debits equal its credits";

        // The partners: the customer owes C's 655,000, the firm owes the supplier 2,100,000.
        // The customers' accounts also hold 1388's 100,000 above, on a line that names no partner.
        for (const auto &[cardType, partner, owed, unnamedOwed] :
             {std::tuple{ctCustomer, int(kCustomer), 655000.0, 100000.0}, std::tuple{ctSupplier, int(kSupplier), 2100000.0, 0.0}}) {
            TQorReportVars objects = vars;
            objects.Objects.CardType = cardType;
            std::unique_ptr<dac::DataSet> rows = OpenReportQuery(cnn(), GetTotalObjectsSQL(objects, QString(), false));
            // Lines of the partners' accounts that name no partner are a row of their own, so that
            // the rows add up to the accounts' balances.
            double partnerOwes = -1, unnamed = 0;
            for (rows->First(); !rows->Eof(); rows->Next()) {
                if (rows->FieldByName(QStringLiteral("ID")).AsInteger() == partner)
                    partnerOwes = rows->FieldByName(QStringLiteral("TC")).AsFloat();
                else
                    unnamed += rows->FieldByName(QStringLiteral("TC")).AsFloat();
            }
            EXPECT_EQ(partnerOwes, owed);
            EXPECT_EQ(unnamed, unnamedOwed) << cardType;
        }

        // The goods, unchanged by the money: store 1 3 @ 100,000, store 2 3 @ 100,000, and next
        // year opens with the same.
        EXPECT_EQ(card(kLayered, kStore), QStringLiteral("10/0 0/3 0/2 0/1 0/1 = 3 @ 300000"));
        EXPECT_EQ(card(kLayered, kStore2), QStringLiteral("10/0 0/4 3/0 0/7 1/0 = 3 @ 300000"));
        EXPECT_EQ(openingByStore(kLayered),
                  (QStringList{QStringLiteral("%1:3@300000").arg(kStore), QStringLiteral("%1:3@300000").arg(kStore2)}));
    }
}

} // namespace transfer
