// Stock balances and unit conversions over real vouchers of a company database made from the
// template: what counts (receipts minus issues of the working company and period, in base
// units, approved vouchers only while approval is on, no flat lines), lots and units.
#include "db/QorCostItems.h"
#include "db/QorDBUtils.h"
#include "shell/QorSessionInfo.h"
#include "controls/QorItemsGrid.h"
#include "shell/QorStockBalances.h"
#include "shell/QorUnitRateGrid.h"
#include "support/StockSeed.h"
#include "support/TemplateDatabase.h"

#include <gtest/gtest.h>

namespace {

std::unique_ptr<TQorConnection> gStockBalancesCnn;

enum class Kind { Receipt, Issue };

// Fixture whose vouchers and lines are written once and read by the tests, which differ by the
// globals and arguments they set. A test that adds rows must keep to items the others do not
// count.
class StockBalancesTest : public qortest::DatabaseFixture
{
public:
    static void SetUpTestSuite()
    {
        DatabaseFixture::SetUpTestSuite();
        // The base set-up comes first, then the template, then the rows, which need its tables.
        gStockBalancesCnn = qortest::OpenQorConnection(Params());
        qortest::BuildCompanyTemplate(*gStockBalancesCnn);
        Exec(QString::fromUtf8(StockSeedSql()));
        // Vouchers: 1 approved, 2 waiting for approval, 3 of another company, 4 of another
        // period; 5 posted later in the year. Lines and vouchers go in out of ID order.
        Exec(QStringLiteral(
            "INSERT INTO tblinvoiceheader (ID, CODE, COMPANY_ID, PERIOD_ID, POSTEDDATE, STATUS_ID) VALUES "
            "(5, 'V5', 1, 1, '2025-06-01', 3), (1, 'V1', 1, 1, '2025-01-10', 3), (2, 'V2', 1, 1, '2025-01-11', 1), "
            "(3, 'V3', 2, 1, '2025-01-12', 3), (4, 'V4', 1, 2, '2026-01-12', 3)"));
        // Item 2 in boxes of 12; item 6 also in sets of 12 and boxes of 24 (for the numbering).
        Exec(QStringLiteral("INSERT INTO tblunitcalc (ITEM_ID, UNIT_ID, UNIT2_ID, RATE) VALUES (2, 1, 1, 1), "
                            "(2, 1, 2, 12), (7, 1, 3, 10)"));
        // Received and issued in full: the item's own balance row exists with 0, yet the stock
        // list omits it.
        line(1, 1, Kind::Receipt, "10");
        line(1, 1, Kind::Issue, "10");
        line(1, 2, Kind::Receipt, "2", 2);          // two boxes: 24 pieces
        line(5, 2, Kind::Issue, "5");
        line(1, 3, Kind::Receipt, "3");
        line(1, 3, Kind::Receipt, "7", 1, 1, QString(), true); // flat: never counts
        line(1, 4, Kind::Receipt, "6");
        line(3, 4, Kind::Receipt, "5");             // another company
        line(4, 4, Kind::Receipt, "4");             // another period
        line(1, 5, Kind::Receipt, "2");
        line(2, 5, Kind::Receipt, "8");             // waiting for approval
        line(1, 6, Kind::Receipt, "4", 1, 1, QStringLiteral("Lô 'A'"));
        line(1, 6, Kind::Receipt, "9", 1, 1, QStringLiteral("Lô B"));
        line(5, 6, Kind::Issue, "1", 1, 1, QStringLiteral("Lô 'A'"));
        line(1, 8, Kind::Receipt, "3", 1, 2);       // stock 2
        line(1, 8, Kind::Receipt, "1", 1, 1);
    }
    static void TearDownTestSuite()
    {
        gStockBalancesCnn.reset();
        DatabaseFixture::TearDownTestSuite();
    }

protected:
    void SetUp() override
    {
        // Kept so that the record, whose fields the tests change, can be put back afterwards.
        saved = SessionInfo;
        CurrentCompanyID = 1;
        CurrentPeriodID = 1;
        UseTransApproval = true;
        QuantityDecimals = 2;
        UserStockIDList.clear();
        SessionInfo[lrPackageMethod] = true;
        SessionInfo[lrAllowLocation] = false;
    }
    void TearDown() override
    {
        SessionInfo = saved;
        UseTransApproval = false;
        CurrentCompanyID = 0;
        CurrentPeriodID = 0;
    }

    // Writes one stock line at a unit cost of 100. The direction lies in the accounts alone: a
    // receipt debits account 6, an issue credits it, and the quantity is passed as positive in
    // both. The quantity is given in the line's own unit, so 2 with unit 2 means two boxes.
    static void line(int voucher, int item, Kind kind, const char *qty, int unit = 1, int stock = 1,
                     const QString &lot = QString(), bool flat = false)
    {
        const bool receipt = kind == Kind::Receipt;
        // Each arg() fills the lowest marker still open, so the calls must keep the order of the
        // columns. The lot is written with its quotes doubled, or as NULL when empty, and a line
        // that is not flat gets NULL rather than 0.
        Exec(QStringLiteral("INSERT INTO tblstockreceive (INVOICEHEADER_ID, ITEM_ID, UNIT_ID, QTY, UNITCOST, STOCK_ID, "
                            "DEBITACCOUNT_ID, CREDITACCOUNT_ID, PACKAGE, FLAT) VALUES (%1, %2, %3, %4, 100, %5, %6, %7, "
                            "%8, %9)")
                 .arg(voucher)
                 .arg(item)
                 .arg(unit)
                 .arg(QString::fromLatin1(qty))
                 .arg(stock)
                 .arg(receipt ? 6 : 10)
                 .arg(receipt ? 4 : 6)
                 .arg(lot.isEmpty() ? QStringLiteral("NULL") : u'\'' + QString(lot).replace(u'\'', QStringLiteral("''")) + u'\'')
                 .arg(flat ? QStringLiteral("1") : QStringLiteral("NULL")));
    }

    static TQorConnection &cnn() { return *gStockBalancesCnn; }

    // Balance of one item in the working period; unit 0 means base units, and an empty lot or
    // stock list sets no limit.
    static double itemBalance(int item, int unit = 0, const QString &lot = QString(), const QString &stocks = QString())
    {
        return GetItemBalanceQty(cnn(), CurrentPeriodID, item, nullptr, unit, lot, stocks);
    }

    // Item -> QTY_BALANCE of the rows of the stock-balance text (summed over stocks and lots);
    // an item without a row is absent.
    static QMap<int, double> stockBalances(int item = 0, const QString &lot = QString(), const QString &stocks = QString())
    {
        // Rows are added up because an item may have one per stock and lot: item 8 gives 3 and 1,
        // hence 4.
        QMap<int, double> out;
        auto rows = ExecuteOrRaise(cnn(), GetStockBalanceSQL(cnn(), CurrentPeriodID, item, nullptr, stocks, lot));
        for (rows->First(); !rows->Eof(); rows->Next())
            out[rows->FieldByName(QStringLiteral("ITEM_ID")).AsInteger()] +=
                rows->FieldByName(QStringLiteral("QTY_BALANCE")).AsFloat();
        return out;
    }

    TLoginRecord saved;
};

} // namespace

TEST_F(StockBalancesTest, BalancesCountReceiptsLessIssuesOfTheWorkingCompanyAndPeriod)
{
    // item, closing quantity in base units (0: none left); hand-counted from the lines above.
    const struct
    {
        int item;
        double qty;
        const char *why;
    } cases[] = {
        {1, 0, "received 10, issued 10"},
        {2, 19, "two boxes of 12 received, 5 pieces issued"},
        {3, 3, "the flat line does not count"},
        {4, 6, "another company's and another period's vouchers do not count"},
        {5, 2, "a voucher waiting for approval does not count"},
        {6, 12, "two lots, one piece issued"},
        {8, 4, "two stocks"},
    };
    const QMap<int, double> stock = stockBalances();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_DOUBLE_EQ(itemBalance(c.item), c.qty);
        // The stock list leaves out an item whose balance is 0, so its absence is tested and not
        // its value, as QMap would also give 0 for a missing key.
        if (c.qty == 0)
            EXPECT_FALSE(stock.contains(c.item));
        else
            EXPECT_DOUBLE_EQ(stock.value(c.item), c.qty);
    }
    // The item's own row is there, with 0, where the stock list leaves it out.
    auto rows = ExecuteOrRaise(cnn(), GetItemBalanceSQL(cnn(), 1, 1, nullptr, 0, QString(), QString(), false));
    ASSERT_FALSE(rows->IsEmpty());
    EXPECT_DOUBLE_EQ(rows->FieldByName(QStringLiteral("QTY_BALANCE")).AsFloat(), 0.0);
}

TEST_F(StockBalancesTest, ApprovalOffCountsEveryVoucher)
{
    UseTransApproval = false;
    EXPECT_DOUBLE_EQ(itemBalance(5), 10);
    EXPECT_DOUBLE_EQ(stockBalances(5).value(5), 10);
}

TEST_F(StockBalancesTest, DateStocksAndUnitsNarrowTheBalance)
{
    // Voucher 5 is posted on 1 June, so on 1 March its 5 pieces are still in stock: 24, against 19
    // without a date.
    const QDateTime march(QDate(2025, 3, 1), QTime(0, 0));
    EXPECT_DOUBLE_EQ(GetItemBalanceQty(cnn(), 1, 2, &march, 0, QString(), QString()), 24);
    EXPECT_DOUBLE_EQ(stockBalances(0).value(2), 19);
    auto rows = ExecuteOrRaise(cnn(), GetStockBalanceSQL(cnn(), 1, 2, &march, QString(), QString()));
    EXPECT_DOUBLE_EQ(rows->FieldByName(QStringLiteral("QTY_BALANCE")).AsFloat(), 24);

    // Stocks are passed as a text of IDs. Blanks around an ID are accepted, while a text that is
    // not a list of IDs raises an exception.
    EXPECT_DOUBLE_EQ(itemBalance(8, 0, QString(), QStringLiteral("2")), 3);
    EXPECT_DOUBLE_EQ(stockBalances(8, QString(), QStringLiteral(" 1 ")).value(8), 1);
    EXPECT_THROW(itemBalance(8, 0, QString(), QStringLiteral("1) OR (1=1")), std::exception);

    // 19 pieces are 1.58 boxes (to the quantity decimals); no conversion to sets: no row.
    EXPECT_DOUBLE_EQ(itemBalance(2, 2), 1.58);
    // The 0 here stands for a missing row, not for an empty stock.
    EXPECT_DOUBLE_EQ(itemBalance(2, 3), 0);

    // By stock: one row per stock, named by its code.
    rows = ExecuteOrRaise(cnn(), GetItemBalanceSQL(cnn(), 1, 8, nullptr, 0, QString(), QString(), true));
    QMap<QString, double> byStock;
    for (rows->First(); !rows->Eof(); rows->Next())
        byStock[rows->FieldByName(QStringLiteral("STOCK_CODE")).AsString()] =
            rows->FieldByName(QStringLiteral("QTY_BALANCE")).AsFloat();
    EXPECT_EQ(byStock, (QMap<QString, double>{{QStringLiteral("K1"), 1}, {QStringLiteral("K2"), 3}}));
}

TEST_F(StockBalancesTest, LotsSelectExactlyTheirLinesAndAreIgnoredWhenTheLotMethodIsOff)
{
    // The quotes in the lot name must survive into the query: 4 received less 1 issued gives 3.
    const QString quoted = QStringLiteral("Lô 'A'");
    EXPECT_DOUBLE_EQ(itemBalance(6, 0, quoted), 3);
    EXPECT_DOUBLE_EQ(stockBalances(6, quoted).value(6), 3);
    EXPECT_DOUBLE_EQ(itemBalance(6, 0, QStringLiteral("Lô B")), 9);
    auto rows = ExecuteOrRaise(cnn(), GetStockBalanceSQL(cnn(), 1, 6, nullptr, QString(), QString()));
    QMap<QString, double> byLot;
    for (rows->First(); !rows->Eof(); rows->Next())
        byLot[rows->FieldByName(QStringLiteral("PACKAGE")).AsString()] =
            rows->FieldByName(QStringLiteral("QTY_BALANCE")).AsFloat();
    EXPECT_EQ(byLot, (QMap<QString, double>{{quoted, 3}, {QStringLiteral("Lô B"), 9}}));

    // Without the lot method the lot passed in is ignored and the lots merge: 3 + 9 = 12, in a
    // single row with no lot.
    SessionInfo[lrPackageMethod] = false;
    EXPECT_DOUBLE_EQ(itemBalance(6, 0, quoted), 12);
    rows = ExecuteOrRaise(cnn(), GetStockBalanceSQL(cnn(), 1, 6, nullptr, QString(), QString()));
    ASSERT_FALSE(rows->IsEmpty());
    EXPECT_TRUE(rows->FieldByName(QStringLiteral("PACKAGE")).IsNull());
    EXPECT_DOUBLE_EQ(rows->FieldByName(QStringLiteral("QTY_BALANCE")).AsFloat(), 12);
    rows->Next();
    EXPECT_TRUE(rows->Eof());
}

TEST_F(StockBalancesTest, StockLinesInBaseUnits)
{
    // Receipts of company 1, period 1 (flat and unapproved lines included): 10 + 24 + 10 + 6 +
    // 10 + 13 + 4; issues: 10 + 5 + 1.
    const auto sum = [](int kind) {
        // Kind 2 takes receipts, 1 issues and 0 both, so the last sum is 77 + 16 = 93. Unlike the
        // balances, these lines are not filtered by flat mark or approval.
        return Scalar(QStringLiteral("SELECT SUM(x.QTY) FROM ") + GetStockLinesSQL(1, QStringLiteral("x"), kind)).toDouble();
    };
    CurrentCompanyID = 1;
    EXPECT_DOUBLE_EQ(sum(2), 77);
    EXPECT_DOUBLE_EQ(sum(1), 16);
    EXPECT_DOUBLE_EQ(sum(0), 93);
}

TEST_F(StockBalancesTest, ReturnedItemWhere)
{
    // Conditions given as 0 or empty are left out of the clause. The lot's quotes come out escaped
    // with a backslash, and a percent sign passes through unchanged.
    EXPECT_EQ(GetReturnedItemWhere(5, 7, 1, 0, QStringLiteral("Lô 'A' 100%s"), QStringLiteral("sr"), QString()),
              QStringLiteral(" WHERE sr.ITEM_ID=5 AND sr.INVOICEHEADER_ID=7 AND sr.STOCK_ID=1 AND "
                             "sr.PACKAGE=\"Lô \\'A\\' 100%s\""));
    EXPECT_EQ(GetReturnedItemWhere(5, 0, 0, 9, QString(), QStringLiteral("d"), QString()),
              QStringLiteral(" WHERE d.ITEM_ID=5 AND d.OBJECT_ID=9"));
    // A list of line IDs replaces the other conditions; it is rebuilt without blanks, and a text
    // that is no such list raises an exception.
    EXPECT_EQ(GetReturnedItemWhere(5, 7, 1, 0, QString(), QStringLiteral("sr"), QStringLiteral("3, 4")),
              QStringLiteral(" WHERE sr.ID IN (3,4)"));
    EXPECT_THROW(GetReturnedItemWhere(5, 0, 0, 0, QString(), QStringLiteral("sr"), QStringLiteral("3) OR (1=1")),
                 std::exception);
}

TEST_F(StockBalancesTest, UnitConversions)
{
    // Starts at -1 so that both outcomes show: a found conversion sets a positive ID, a missing
    // one sets 0 along with rate 0.
    int id = -1;
    EXPECT_DOUBLE_EQ(GetUnitCalcRate(cnn(), 2, 2, id), 12);
    EXPECT_GT(id, 0);
    EXPECT_DOUBLE_EQ(GetUnitCalcRate(cnn(), 2, 3, id), 0);
    EXPECT_EQ(id, 0);

    // The two functions read their last flag in opposite senses: with true the first divides by
    // the rate (24 / 12 = 2) and the Checked one multiplies (2 x 12 = 24). Without a conversion
    // the first returns the quantity unchanged, as 5 does.
    EXPECT_DOUBLE_EQ(ConvertByUnitRate(cnn(), 2, 2, 2, false), 24);
    EXPECT_DOUBLE_EQ(ConvertByUnitRate(cnn(), 2, 2, 24, true), 2);
    EXPECT_DOUBLE_EQ(ConvertByUnitRate(cnn(), 2, 3, 5, false), 5);
    EXPECT_DOUBLE_EQ(ConvertByUnitRateChecked(cnn(), 2, 2, 2, true), 24);
    EXPECT_DOUBLE_EQ(ConvertByUnitRateChecked(cnn(), 2, 2, 6, false), 0.5);
    // A quantity of 0 asks the server nothing: a connection that is not open serves.
    TQorConnection closed;
    EXPECT_DOUBLE_EQ(ConvertByUnitRate(closed, 2, 2, 0, false), 0);
    EXPECT_DOUBLE_EQ(ConvertByUnitRateChecked(closed, 2, 2, 0, true), 0);

    TQorUnitCalcInfo info;
    // Rounding the quantity to two decimals before multiplying would give 12.3.
    EXPECT_TRUE(GetUnitCalcInfo(cnn(), 7, 3, 1.234, info));
    EXPECT_DOUBLE_EQ(info.QTY, 12.34); // 1.234 x 10, every decimal of the quantity kept
    EXPECT_DOUBLE_EQ(info.RATE, 10);
    EXPECT_EQ(info.Unit_ID, 1);
    EXPECT_EQ(info.Unit2_ID, 3);
    // A missing conversion returns false but still fills the record, overwriting the values of the
    // call before: the quantity unchanged, rate 1 and Unit_ID 0.
    EXPECT_FALSE(GetUnitCalcInfo(cnn(), 7, 2, 5, info));
    EXPECT_DOUBLE_EQ(info.QTY, 5);
    EXPECT_DOUBLE_EQ(info.RATE, 1);
    EXPECT_EQ(info.Unit_ID, 0);
}

TEST_F(StockBalancesTest, RenumberUnitCalcOrdersByRateDescending)
{
    // The rows go in with index 0 and not in rate order, so that the numbers can only come from
    // the renumbering. The other tests do not use item 9.
    Exec(QStringLiteral("INSERT INTO tblunitcalc (ITEM_ID, UNIT_ID, UNIT2_ID, RATE, `INDEX`) VALUES (9, 1, 1, 1, 0), "
                        "(9, 1, 3, 24, 0), (9, 1, 2, 12, 0)"));
    // Largest rate first: 24 gets 1, 12 gets 2 and the base unit, with rate 1, gets 3.
    EXPECT_EQ(RenumberUnitCalc(cnn(), 9), 3);
    const auto index = [](int unit) {
        return Scalar(QStringLiteral("SELECT `INDEX` FROM tblunitcalc WHERE ITEM_ID = 9 AND UNIT2_ID = %1").arg(unit)).toInt();
    };
    EXPECT_EQ(index(3), 1);
    EXPECT_EQ(index(2), 2);
    EXPECT_EQ(index(1), 3);
    // The categories run from 23 to 26; both ends and their neighbours outside are tried.
    EXPECT_TRUE(IsInventoryAccountCat(23) && IsInventoryAccountCat(26));
    EXPECT_FALSE(IsInventoryAccountCat(22) || IsInventoryAccountCat(27));
    EXPECT_EQ(GetInventoryAccountCatSQL(QStringLiteral("a.X")), QStringLiteral("a.X IN (23,24,25,26)"));
}

TEST_F(StockBalancesTest, GridUnitRateStep)
{
    // Item 2: boxes of 12 pieces; a line in boxes (column 4) priced per piece (column 5).
    TQorItemsGrid grid;
    grid.SetColCount(10);
    grid.SetRowCount(3);
    TQorItemInfo item;
    item.ItemID = 2;
    item.UNIT_ID = 1;
    TQorCardDetails box;
    box.CardType = ctUnit;
    box.ID = 2;
    TQorCardDetails piece = box;
    piece.ID = 1;
    grid.SetCellCardDetails(4, 1, box);
    grid.SetCellCardDetails(5, 1, piece);
    grid.SetCells(2, 1, QStringLiteral("3"));
    // The arguments after the item are columns: unit 4, price unit 5, quantity 2, rate 6 and
    // result 7, then the row and whether to ask for a missing conversion. Row 1 has 3 boxes at
    // rate 12 over price rate 1, giving 36 pieces.
    EXPECT_DOUBLE_EQ(UpdateGridUnitRate(cnn(), &grid, &item, 4, 5, 2, 6, 7, 1, false), 12);
    EXPECT_DOUBLE_EQ(item.UnitCalc.RATE, 12);
    EXPECT_DOUBLE_EQ(item.UnitCalc.RATE2, 1);
    EXPECT_EQ(grid.Cells(6, 1), QStringLiteral("12"));
    EXPECT_EQ(grid.Cells(7, 1), QStringLiteral("36"));

    // No unit chosen: nothing to do. A unit without a conversion, not asked: rate 1.
    EXPECT_DOUBLE_EQ(UpdateGridUnitRate(cnn(), &grid, &item, 4, 5, 2, 6, 7, 2, false), 0);
    TQorCardDetails set = box;
    set.ID = 3;
    grid.SetCellCardDetails(4, 2, set);
    // Rate 1 is a fallback that treats the unit as the base unit; with asking on, the same gap
    // gives 0.
    EXPECT_DOUBLE_EQ(UpdateGridUnitRate(cnn(), &grid, &item, 4, 5, 2, 6, 7, 2, false), 1);
    EXPECT_DOUBLE_EQ(item.UnitCalc.RATE, 1);
    // Asked for, but this program has no conversion card: still missing.
    EXPECT_DOUBLE_EQ(ShowUnitCalcCard(cnn(), 2, 0, 3), 0);
    EXPECT_DOUBLE_EQ(UpdateGridUnitRate(cnn(), &grid, &item, 4, 5, 2, 6, 7, 2, true), 0);
}
