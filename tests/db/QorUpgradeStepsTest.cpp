// Single upgrade steps on prepared data: what they change in rows and what they leave alone.
#include "UpgradeRecorder.h"
#include "support/SchemaManifest.h"
#include "support/TemplateDatabase.h"

#include "db/QorDBUtils.h"
#include "db/QorUpgrade.h"

#include <gtest/gtest.h>

using namespace qortest;

// Tests here prepare a database at a chosen version, plant rows with plain SQL, run the upgrade to
// a target version and read the rows back. StartAtVersion has to come before the planted rows, and
// upgradeTo after them, since it takes its starting point from the version the database holds at
// that moment. The connection that upgrades is kept in the fixture, so a test can also look at the
// session it leaves behind.
class UpgradeSteps : public TemplateDatabase
{
protected:
    void SetUp() override { cnn = OpenConnection(); }

    // Reads the version afresh on each call, so a change made by StartAtVersion or storeVersion
    // decides which steps are due. The result goes back to the test, which stops on false before
    // it reads rows that were never upgraded.
    bool upgradeTo(const char *target)
    {
        TQorDBInfo info;
        EXPECT_TRUE(ReadDBInfo(*cnn, QorAppCode(), 0, info));
        return UpgradeDatabase(*cnn, info, QorUpgradeSteps(), QLatin1String(target));
    }

    // Changes the recorded version and nothing else: the tables keep their newer shape, which
    // makes the upgrade repeat steps whose work is already there.
    void storeVersion(const char *version)
    {
        Exec(QStringLiteral("UPDATE tbldbinfo SET VERSION = '%1'").arg(QLatin1String(version)));
    }

    // Two vouchers of the given screen types, each with one line whose balances differ from its
    // quantity and amount.
    void addVouchersWithLines(int countScreen, int otherScreen)
    {
        // Foreign keys are off during the inserts so that the lines can name item 1 whether or not
        // it exists.
        Exec(QStringLiteral("SET FOREIGN_KEY_CHECKS = 0; "
                            "INSERT INTO tblinvoiceheader (ID, NAME, SCREENTYPE_ID) VALUES (901, 'kk', %1), (902, 'x', %2); "
                            "INSERT INTO tblstockreceive (ID, INVOICEHEADER_ID, ITEM_ID, QTY, ITEMSAMOUNT, QTY_BALANCE, COST_BALANCE) "
                            "VALUES (911, 901, 1, 7, 700, 2, 200), (912, 902, 1, 5, 500, 1, 100); SET FOREIGN_KEY_CHECKS = 1")
                 .arg(countScreen)
                 .arg(otherScreen));
    }

    // Casting to DECIMAL(10,0) drops the decimals, so 7 and 700 read as "7/700" whatever scale the
    // columns have. A NULL balance makes the whole CONCAT NULL and so fails the comparison.
    QString balancesOf(int line)
    {
        return Scalar(QStringLiteral("SELECT CONCAT(CAST(QTY_BALANCE AS DECIMAL(10,0)), '/', CAST(COST_BALANCE AS DECIMAL(10,0))) "
                                     "FROM tblstockreceive WHERE ID = %1").arg(line))
            .toString();
    }

    // Takes over the message handler as soon as the fixture is made, before SetUp; failed upgrades
    // print its last message.
    UpgradeRecorder rec;
    std::unique_ptr<TQorConnection> cnn;
};

TEST_F(UpgradeSteps, StockCountLinesTakeTheirOwnQuantityAndAmountAsBalances)
{
    StartAtVersion(QStringLiteral("1.1.1.3"));
    addVouchersWithLines(8, 2);
    ASSERT_TRUE(upgradeTo("1.1.1.4"));
    EXPECT_EQ(balancesOf(911), QStringLiteral("7/700")) << "a line of a stock count";
    EXPECT_EQ(balancesOf(912), QStringLiteral("1/100")) << "a line of another voucher keeps its balances";
}

TEST_F(UpgradeSteps, TheStockRepairRunsOnTheSchemaBeforeIt)
{
    StartAtVersion(QStringLiteral("1.1.1.4"));
    addVouchersWithLines(8, 2);
    Exec(QStringLiteral("UPDATE tblstockreceive SET AMOUNT = NULL, ACTQTY = NULL WHERE ID = 912"));
    ASSERT_TRUE(upgradeTo("1.1.1.5")) << (rec.Messages.isEmpty() ? std::string() : rec.Messages.last().Text.toStdString());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT VERSION FROM tbldbinfo")).toString(), QStringLiteral("1.1.1.5"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM tblstockreceive WHERE AMOUNT IS NULL OR ACTQTY IS NULL")).toInt(), 0);
    // Asked on the upgrading connection, because the setting belongs to the session and another
    // connection would not show it.
    EXPECT_EQ(GetSqlValue(*cnn, QStringLiteral("SELECT @@FOREIGN_KEY_CHECKS")).toInt(), 1);
    EXPECT_FALSE(cnn->InTransaction());
}

TEST_F(UpgradeSteps, OrderTablesLeftByAnEarlierRunKeepTheirOrders)
{
    StartAtVersion(QStringLiteral("1.1.2.0"));
    Exec(QStringLiteral("SET FOREIGN_KEY_CHECKS = 0; INSERT INTO tblorderheader (ID, NAME, CODE, BILLDATE, SCREENTYPE_ID) "
                        "VALUES (1, 'LN', 'LN00000001', '2024-01-02', 17); "
                        "INSERT INTO tblorderdetails (INVOICEHEADER_ID, ITEM_ID) VALUES (1, 1); SET FOREIGN_KEY_CHECKS = 1"));
    storeVersion("1.1.1.9");
    ASSERT_TRUE(upgradeTo("1.1.2.0")) << (rec.Messages.isEmpty() ? std::string() : rec.Messages.last().Text.toStdString());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM tblorderheader")).toInt(), 1);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM tblorderdetails")).toInt(), 1);
    EXPECT_EQ(SchemaDifferences(Admin(), QStringLiteral("1.1.2.0")), QStringList());
    EXPECT_EQ(RowDifferences(Admin(), QStringLiteral("1.1.2.0")), QStringList()) << "the step's rows are not doubled";
}
