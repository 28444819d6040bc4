#include "db/QorStockRepair.h"

#include "CostFixture.h"

#include <gtest/gtest.h>

using qortest::CostFixture;
using qortest::LineKind;
using qortest::CostLine;

namespace {

class QorStockRepairTest : public CostFixture
{
protected:
    // The rights step is seen on commands and rights of the test's own, and a group 5 beside
    // the template's groups.
    void SetUp() override
    {
        CostFixture::SetUp();
        Exec(QStringLiteral("SET FOREIGN_KEY_CHECKS = 0; DELETE FROM tblgroupfunction; DELETE FROM tblcommands; "
                            "DELETE FROM tblcommandcat; SET FOREIGN_KEY_CHECKS = 1; "
                            "INSERT IGNORE INTO tblgroup (ID, NAME) VALUES (5, 'Nhóm 5')"));
    }

    static QString accountsOf(int line)
    {
        return LineValue(line, "DEBITACCOUNT_ID") + u'/' + LineValue(line, "CREDITACCOUNT_ID");
    }

    // A line of voucher `voucher` (of transaction type `type`) with no accounts and NULL amounts.
    static int bareLine(int id, int voucher)
    {
        AddLine({.ID = id, .Voucher = voucher, .Item = 1});
        Exec(QStringLiteral("UPDATE tblstockreceive SET DEBITACCOUNT_ID = NULL, CREDITACCOUNT_ID = NULL, UNITCOST = "
                            "NULL, AMOUNT = NULL, QTY = NULL, ITEMSAMOUNT = NULL, COST_BALANCE = NULL WHERE ID = %1")
                 .arg(id));
        return id;
    }

    static void setType(int voucher, int type)
    {
        Exec(QStringLiteral("UPDATE tblinvoiceheader SET TRANSTYPE_ID = %1 WHERE ID = %2").arg(type).arg(voucher));
    }

    static int foreignKeyChecks(TQorConnection &c)
    {
        return c.Native().Query(QStringLiteral("SELECT @@FOREIGN_KEY_CHECKS"))->Fields(0).AsInteger();
    }
};

} // namespace

TEST_F(QorStockRepairTest, GoodsAndLinesGetTheirAccountsAndEmptyValuesBecomeZero)
{
    AddItem(1, 1); // no accounts at all
    AddVoucher(1, QStringLiteral("2024-01-01"), 2, 3, 1);
    setType(1, 1); // a receipt
    AddVoucher(2, QStringLiteral("2024-01-02"), 2, 3, 1);
    setType(2, 3); // an issue
    AddVoucher(3, QStringLiteral("2023-12-01"), 2, 3, 7);
    setType(3, 1); // a receipt of another period
    bareLine(1, 1);
    bareLine(2, 2);
    bareLine(3, 3);

    EXPECT_TRUE(RepairStockData(cnn, 1));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT_WS('/', PURCHASEACCOUNT_ID, COSACCOUNNT_ID, INCOMEACCOUNT_ID, "
                                     "SALERETURNACCOUNT_ID) FROM tblinventory WHERE ID = 1"))
                  .toString(),
              QStringLiteral("6/10/9/11"));
    EXPECT_EQ(accountsOf(1), QStringLiteral("6/10"));
    EXPECT_EQ(accountsOf(2), QStringLiteral("10/6"));
    EXPECT_EQ(accountsOf(3), QStringLiteral("NULL/NULL")); // another period
    for (const char *column : {"UNITCOST", "AMOUNT", "QTY", "ITEMSAMOUNT", "COST_BALANCE"})
        EXPECT_EQ(LineValue(3, column), QStringLiteral("0")) << column; // every period
    EXPECT_EQ(foreignKeyChecks(cnn), 1);

    EXPECT_TRUE(RepairStockData(cnn, 0));
    EXPECT_EQ(accountsOf(3), QStringLiteral("6/10"));
}

// A repair fills in what is missing: an account the firm entered on a line, or on goods without a
// purchase account, stays (a purchase line credited to 331 stays credited to 331).
TEST_F(QorStockRepairTest, AccountsTheFirmEnteredStay)
{
    AddItem(1, 1);
    Exec(QStringLiteral("UPDATE tblinventory SET COSACCOUNNT_ID = 4, INCOMEACCOUNT_ID = NULL, SALERETURNACCOUNT_ID = 3 WHERE ID = 1"));
    AddVoucher(1, QStringLiteral("2024-01-01"), 2, 3, 1);
    setType(1, 1); // a receipt
    AddVoucher(2, QStringLiteral("2024-01-02"), 2, 3, 1);
    setType(2, 3); // an issue
    bareLine(1, 1);
    bareLine(2, 2);
    Exec(QStringLiteral("UPDATE tblstockreceive SET CREDITACCOUNT_ID = 4 WHERE ID = 1; "
                        "UPDATE tblstockreceive SET DEBITACCOUNT_ID = 3 WHERE ID = 2"));

    EXPECT_TRUE(RepairStockData(cnn, 0));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT_WS('/', PURCHASEACCOUNT_ID, COSACCOUNNT_ID, INCOMEACCOUNT_ID, "
                                     "SALERETURNACCOUNT_ID) FROM tblinventory WHERE ID = 1"))
                  .toString(),
              QStringLiteral("6/4/9/3"));
    EXPECT_EQ(accountsOf(1), QStringLiteral("6/4")) << "the receipt's credit account stays";
    EXPECT_EQ(accountsOf(2), QStringLiteral("3/6")) << "the issue's debit account stays";
}

// Administration (categories 5 and 6: groups 109, users 110, backup and restore 127) stays out of
// the store group's seed; the password change 117 is its own.
TEST_F(QorStockRepairTest, GroupTwelveGetsEveryRightOnTheActiveCommandsItLacksButAdministration)
{
    Exec(QStringLiteral("INSERT INTO tblcommandcat (ID, NAME, INACTIVE) VALUES (1, 'A', 0), (2, 'B', 1), (5, 'Hệ thống', 0), "
                        "(6, 'Dữ liệu', 0);"
                        "INSERT INTO tblcommands (ID, COMMANDCAT_ID, NAME, INACTIVE) VALUES (101, 1, 'a', 0), "
                        "(102, 1, 'b', 1), (103, 2, 'c', 0), (104, 1, 'd', 0), (109, 5, 'nhóm', 0), (110, 5, 'user', 0), "
                        "(117, 5, 'mật khẩu', 0), (127, 6, 'sao lưu', 0);"
                        "INSERT INTO tblgroupfunction (GROUP_ID, COMMAND_ID, VIEW) VALUES (12, 104, 0), (5, 101, 0)"));
    EXPECT_TRUE(RepairStockData(cnn, 0));
    EXPECT_TRUE(RepairStockData(cnn, 0));
    auto rows = Admin().Query(QStringLiteral("SELECT GROUP_ID, COMMAND_ID, VIEW + `INSERT` + EDIT + `DELETE` + PRINT + "
                                             "`MENU` + APPROVAL FROM tblgroupfunction ORDER BY GROUP_ID, COMMAND_ID"));
    QStringList got;
    for (rows->First(); !rows->Eof(); rows->Next())
        got << QStringLiteral("%1:%2=%3").arg(rows->Fields(0).AsInteger()).arg(rows->Fields(1).AsInteger()).arg(
            rows->Fields(2).AsInteger());
    EXPECT_EQ(got.join(u' '), QStringLiteral("5:101=1 12:101=7 12:104=1 12:117=7"));
}

TEST_F(QorStockRepairTest, FailuresLeaveForeignKeyChecksOnAndTheRightsStepIsOptional)
{
    // Without the newer rights columns the rights step fails and is left out.
    Exec(QStringLiteral("ALTER TABLE tblgroupfunction DROP COLUMN APPROVAL"));
    Exec(QStringLiteral("INSERT INTO tblcommandcat (ID, NAME, INACTIVE) VALUES (1, 'A', 0);"
                        "INSERT INTO tblcommands (ID, COMMANDCAT_ID, NAME, INACTIVE) VALUES (101, 1, 'a', 0)"));
    EXPECT_TRUE(RepairStockData(cnn, 0));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM tblgroupfunction")).toInt(), 0);

    // A statement of the repair itself fails: the error reaches the caller, the checks come back.
    Exec(QStringLiteral("ALTER TABLE tblstockreceive DROP COLUMN ACTQTY"));
    EXPECT_THROW(RepairStockData(cnn, 0), std::exception);
    EXPECT_EQ(foreignKeyChecks(cnn), 1);
    // Put the suite's tables back for the suites after this one.
    Exec(QStringLiteral("ALTER TABLE tblstockreceive ADD COLUMN ACTQTY DECIMAL(30,9) DEFAULT 0;"
                        "ALTER TABLE tblgroupfunction ADD COLUMN APPROVAL TINYINT(1) DEFAULT 0"));
}

// Before a recalculation from a date, the empty average costs of the lines posted on or after it
// wait for the recalculation, which writes them; those before it, which the recalculation starts
// from, become 0 at once, like every other empty value. The finish leaves no empty cost.
TEST_F(QorStockRepairTest, BeforeARecalculationTheAverageCostsFromItsDateWaitForTheFinish)
{
    AddItem(1, 1);
    AddVoucher(1, QStringLiteral("2024-01-01"), 2, 3, 1);
    AddVoucher(2, QStringLiteral("2024-01-15"), 2, 3, 1);
    AddVoucher(3, QStringLiteral("2023-12-01"), 2, 3, 7); // another period, earlier
    bareLine(1, 1);
    bareLine(2, 2);
    bareLine(3, 3);

    EXPECT_TRUE(RepairStockDataBeforeRecalc(cnn, 1, Date(QStringLiteral("2024-01-15"))));
    EXPECT_EQ(LineValue(1, "COST_BALANCE"), QStringLiteral("0"));
    EXPECT_EQ(LineValue(2, "COST_BALANCE"), QStringLiteral("NULL"));
    EXPECT_EQ(LineValue(3, "COST_BALANCE"), QStringLiteral("0"));
    for (const char *column : {"UNITCOST", "AMOUNT", "QTY", "ITEMSAMOUNT"})
        EXPECT_EQ(LineValue(2, column), QStringLiteral("0")) << column;
    EXPECT_EQ(foreignKeyChecks(cnn), 1);

    FinishStockRepair(cnn);
    EXPECT_EQ(LineValue(2, "COST_BALANCE"), QStringLiteral("0"));
}
