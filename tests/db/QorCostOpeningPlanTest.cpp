// The opening of a save's cost walk, an item's last line before the date, is found through keys
// without reading the item's history: the server's own count of the rows each step of the plan
// read (ANALYZE) stays at one or two however many earlier lines the item has.
#include "CostFixture.h"
#include "db/QorCostRecalcScope.h"

#include <gtest/gtest.h>

using namespace qortest;

namespace {

class CostOpeningPlanTest : public CostFixture
{
protected:
    // 300 vouchers of goods 7 from January on, eight hours apart, each with one receipt of 1 unit
    // whose running balance is its number. The last, voucher 1300 on 2025-04-11 00:00 (2025-01-01
    // + 300·8 h), holds a second line of the item, balance 999; voucher 2000 of other goods at the
    // same moment but of a later screen type comes before it walking back.
    void SetUp() override
    {
        CostFixture::SetUp();
        AddItem(7, 1);
        AddItem(8, 1);
        Exec(QStringLiteral("INSERT INTO tblinvoiceheader (ID, COMPANY_ID, PERIOD_ID, POSTEDDATE, BILLDATE, STATUS_ID, "
                            "SCREENTYPE_ID) SELECT 1000 + seq, 1, 1, '2025-01-01' + INTERVAL (seq * 8) HOUR, '2025-01-01', "
                            "3, 2 FROM seq_1_to_300"));
        Exec(QStringLiteral("INSERT INTO tblstockreceive (ID, INVOICEHEADER_ID, ITEM_ID, UNIT_ID, QTY, UNITCOST, AMOUNT, "
                            "AMOUNT2, STOCK_ID, DEBITACCOUNT_ID, CREDITACCOUNT_ID, QTY_BALANCE, COST_BALANCE) SELECT 5000 + "
                            "seq, 1000 + seq, 7, 1, 1, 10, 10, 10, 1, 6, 4, seq, 10 FROM seq_1_to_300"));
        // Older vouchers of other goods, many enough that the server would rather read the
        // item's lines than walk the vouchers.
        Exec(QStringLiteral("INSERT INTO tblinvoiceheader (ID, COMPANY_ID, PERIOD_ID, POSTEDDATE, BILLDATE, STATUS_ID, "
                            "SCREENTYPE_ID) SELECT 10000 + seq, 1, 1, '2024-12-01' + INTERVAL seq MINUTE, '2024-12-01', "
                            "3, 2 FROM seq_1_to_5000"));
        Exec(QStringLiteral("INSERT INTO tblstockreceive (ID, INVOICEHEADER_ID, ITEM_ID, UNIT_ID, QTY, STOCK_ID, "
                            "DEBITACCOUNT_ID, CREDITACCOUNT_ID) SELECT 20000 + seq, 10000 + seq, 8, 1, 1, 1, 6, 4 "
                            "FROM seq_1_to_5000"));
        AddVoucher(2000, QStringLiteral("2025-04-11 00:00:00"), 3);
        AddLine({.ID = 6000, .Voucher = 2000, .Item = 8, .Qty = QStringLiteral("1"), .QtyBalance = QStringLiteral("1")});
        AddLine({.ID = 6001, .Voucher = 1300, .Item = 7, .Qty = QStringLiteral("1"), .QtyBalance = QStringLiteral("999")});
        Exec(QStringLiteral("ANALYZE TABLE tblinvoiceheader, tblstockreceive"));
    }

    static TRecalcScope scopeFrom(const QString &date, int period)
    {
        TRecalcScope scope;
        scope.PeriodID = period;
        scope.FromDate = Date(date);
        scope.ItemID = 7;
        return scope;
    }
};

} // namespace

TEST_F(CostOpeningPlanTest, LastLineBeforeTheDateIsFoundWithoutReadingTheHistory)
{
    const QString sql = LastCostLineBeforeSql(scopeFrom(QStringLiteral("2025-05-01"), 1), 7, true);
    // The last line of the last voucher: the second line of voucher 1300.
    const auto last = cnn.Native().Query(sql);
    ASSERT_EQ(last->RecordCount(), 1);
    EXPECT_EQ(last->FieldByName(QStringLiteral("QTY_BALANCE")).AsString().toDouble(), 999.0);

    QString analyze = sql;
    analyze.replace(QStringLiteral(" FOR SELECT "), QStringLiteral(" FOR ANALYZE SELECT "));
    const auto plan = cnn.Native().Query(analyze);
    ASSERT_GT(plan->RecordCount(), 0);
    const auto column = [&](const char *name) { return plan->FieldByName(QString::fromLatin1(name)).AsString(); };
    for (plan->First(); !plan->Eof(); plan->Next()) {
        const QString where = column("table") + QStringLiteral(": ") + column("Extra");
        EXPECT_NE(column("type"), QStringLiteral("ALL")) << where.toStdString();
        EXPECT_NE(column("type"), QStringLiteral("index")) << where.toStdString();
        EXPECT_FALSE(column("Extra").contains(QStringLiteral("filesort"))) << where.toStdString();
        EXPECT_FALSE(column("Extra").contains(QStringLiteral("temporary"))) << where.toStdString();
        // Rows read at each step, per visit: the walk passes voucher 2000, which holds no line
        // of the item, and stops at voucher 1300, which holds two.
        EXPECT_LE(column("r_rows").toDouble(), 2.0) << where.toStdString();
    }
}

// A save's goods are first looked for among the last vouchers before the date: there the same line
// is found reading only those; goods that last moved further back are not found there (the walk
// then asks for the whole history's last line), nor is anything without a period.
TEST_F(CostOpeningPlanTest, LastLineAmongTheRecentVouchersIsTheSameLineOrNone)
{
    const auto balances = [&](const QString &sql) {
        QStringList found;
        const auto rows = cnn.Native().Query(sql);
        for (rows->First(); !rows->Eof(); rows->Next())
            found << rows->FieldByName(QStringLiteral("QTY_BALANCE")).AsString();
        return found;
    };
    // Goods 7 before 2025-05-01: the second line of voucher 1300, two vouchers back.
    const TRecalcScope may = scopeFrom(QStringLiteral("2025-05-01"), 1);
    EXPECT_EQ(balances(RecentCostLineBeforeSql(may, 7)), balances(LastCostLineBeforeSql(may, 7, true)));
    EXPECT_EQ(balances(RecentCostLineBeforeSql(may, 7)).size(), 1);
    // Goods 8 before 2025-03-01: last moved in December 2024, behind some 180 vouchers of goods 7.
    const TRecalcScope march = scopeFrom(QStringLiteral("2025-03-01"), 1);
    EXPECT_TRUE(balances(RecentCostLineBeforeSql(march, 8)).isEmpty());
    EXPECT_EQ(balances(LastCostLineBeforeSql(march, 8, false)).size(), 1);
    EXPECT_TRUE(RecentCostLineBeforeSql(scopeFrom(QStringLiteral("2025-05-01"), 0), 7).isEmpty());

    // However long the history, the look reads no more than the last few vouchers and their lines.
    QString analyze = RecentCostLineBeforeSql(may, 7);
    analyze.replace(QStringLiteral(" FOR SELECT "), QStringLiteral(" FOR ANALYZE SELECT "));
    const auto plan = cnn.Native().Query(analyze);
    for (plan->First(); !plan->Eof(); plan->Next())
        EXPECT_LE(plan->FieldByName(QStringLiteral("r_rows")).AsString().toDouble(), 20.0)
            << plan->FieldByName(QStringLiteral("table")).AsString().toStdString();
}

// The same last line whichever way it is read: on the goods' key, walking the date key back as far
// as the bound, or further; a walk bounded after the goods' last voucher finds nothing, and a line
// posted on the date itself never counts. Goods 8's lines are 20001..25000 on vouchers 10001..15000,
// one a minute from 2024-12-01 00:01, so line 25000 stands at 2024-12-01 + 5000 min = 2024-12-04
// 11:20 and line 24999 a minute before.
TEST_F(CostOpeningPlanTest, LastLineIsTheSameOnTheGoodsKeyAndOnABoundedWalk)
{
    const auto lastLineID = [&](const QString &sql) {
        QString withID = sql;
        withID.replace(QStringLiteral("SELECT i.ITEM_ID, "), QStringLiteral("SELECT i.ID AS LINE_ID, i.ITEM_ID, "));
        const auto rows = cnn.Native().Query(withID);
        return rows->IsEmpty() ? 0 : rows->FieldByName(QStringLiteral("LINE_ID")).AsInteger();
    };
    struct Case
    {
        const char *from;
        int line;
    } cases[] = {{"2025-03-01", 25000}, {"2024-12-04 11:20:00", 24999}, {"2024-12-04 11:20:01", 25000}};
    for (const Case &c : cases) {
        const TRecalcScope scope = scopeFrom(QString::fromLatin1(c.from), 1);
        SCOPED_TRACE(c.from);
        EXPECT_EQ(lastLineID(LastCostLineBeforeSql(scope, 8, false)), c.line);
        EXPECT_EQ(lastLineID(LastCostLineBeforeSql(scope, 8, true)), c.line);
        EXPECT_EQ(lastLineID(LastCostLineBeforeSql(scope, 8, true, Date(QStringLiteral("2024-12-01")))), c.line);
    }
    // A walk bounded on the moment of the goods' last line still reaches it.
    EXPECT_EQ(lastLineID(LastCostLineBeforeSql(scopeFrom(QStringLiteral("2025-03-01"), 1), 8, true,
                                               Date(QStringLiteral("2024-12-04 11:20:00")))),
              25000);
    // Walked back no further than January, goods 8 are not found: they lie behind the bound.
    EXPECT_EQ(lastLineID(LastCostLineBeforeSql(scopeFrom(QStringLiteral("2025-03-01"), 1), 8, true,
                                               Date(QStringLiteral("2025-01-01")))),
              0);

    // On the goods' key the look reads the goods' lines, never the vouchers of other goods.
    QString analyze = LastCostLineBeforeSql(scopeFrom(QStringLiteral("2025-05-01"), 1), 7, false);
    analyze.replace(QStringLiteral(" FOR SELECT "), QStringLiteral(" FOR ANALYZE SELECT "));
    const auto plan = cnn.Native().Query(analyze);
    for (plan->First(); !plan->Eof(); plan->Next())
        EXPECT_LE(plan->FieldByName(QStringLiteral("r_rows")).AsString().toDouble(), 301.0)
            << plan->FieldByName(QStringLiteral("table")).AsString().toStdString();
}
