#include "db/QorCostRecalc.h"

#include "CostFixture.h"
#include "platform/dac/DbError.h"
#include "support/TemplateDatabase.h"

#include <gtest/gtest.h>

using qortest::CostFixture;
using qortest::CostLine;
using qortest::LineKind;

namespace {

class QorCostClaimTest : public CostFixture
{
protected:
    // Takes the goods row on a connection of its own, giving up after a second: the server's
    // error number, or 0 when the row was free.
    static unsigned int takeGoodsRow(int item)
    {
        auto other = qortest::OpenQorConnection(Params());
        other->ExecuteDirect(QStringLiteral("SET SESSION innodb_lock_wait_timeout = 1"));
        try {
            other->ExecuteDirect(QStringLiteral("SELECT ID FROM tblinventory WHERE ID = %1 FOR UPDATE").arg(item));
        } catch (const dac::DbError &error) {
            return error.code();
        }
        return 0;
    }

    static QString onHand()
    {
        return RowsOf({QStringLiteral("SELECT ID, IFNULL(ONHAND, 'NULL') FROM tblinventory ORDER BY ID")});
    }
};

} // namespace

// A save's recalculation holds the goods it recalculates until the save ends, so that a second
// save of those goods goes on from the first one's lines; other goods stay free.
TEST_F(QorCostClaimTest, TheRecalculatedGoodsStayLockedUntilTheCommit)
{
    AddItem(1, 1);
    AddItem(2, 1);
    AddVoucher(1, QStringLiteral("2024-03-01"));
    AddLine({.ID = 1, .Voucher = 1, .Item = 1, .Qty = "5", .UnitCost = "10"});
    AddLine({.ID = 2, .Voucher = 1, .Item = 2, .Qty = "5", .UnitCost = "10"});

    cnn.StartTransaction();
    RecalcCost(cnn, 1, Date(QStringLiteral("2024-03-01")), 1, 1, 1);
    EXPECT_EQ(takeGoodsRow(1), 1205u) << "the goods of the recalculation";
    EXPECT_EQ(takeGoodsRow(2), 0u) << "goods the recalculation left alone";
    cnn.Commit();
    EXPECT_EQ(takeGoodsRow(1), 0u) << "after the commit";
}

// The goods rows are written and put back: whatever the catalog held stays, NULL included.
TEST_F(QorCostClaimTest, TheGoodsKeepWhatTheyHeld)
{
    const QStringList held{QStringLiteral("NULL"), QStringLiteral("0"), QStringLiteral("0.5"),
                           QStringLiteral("-0.5"), QStringLiteral("-1"), QStringLiteral("7.25")};
    AddVoucher(1, QStringLiteral("2024-03-01"));
    QStringList expected;
    for (int i = 0; i < held.size(); ++i) {
        AddItem(i + 1, 1);
        Exec(QStringLiteral("UPDATE tblinventory SET ONHAND = %1 WHERE ID = %2").arg(held[i]).arg(i + 1));
        AddLine({.ID = i + 1, .Voucher = 1, .Item = i + 1, .Qty = "1", .UnitCost = "10"});
    }
    const QString before = onHand();
    ASSERT_TRUE(before.contains(QStringLiteral("6,7.25"))) << qPrintable(before);

    cnn.StartTransaction();
    RecalcCost(cnn, 1, Date(QStringLiteral("2024-03-01")), 0, 0, 1); // every item
    RecalcCost(cnn, 1, Date(QStringLiteral("2024-03-01")), 0, 3, 0); // one item, the other pass
    cnn.Commit();
    EXPECT_EQ(onHand(), before);
}
