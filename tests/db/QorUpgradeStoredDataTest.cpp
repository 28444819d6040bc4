// What the steps from 1.1.2.3 to 1.1.3.6 do to rows a company database already holds: rights,
// groups, goods, menu panels, vouchers, stock lines and accounts written before the upgrade.
#include "UpgradeRecorder.h"
#include "support/TemplateDatabase.h"

#include "db/QorDBUtils.h"
#include "db/QorUpgrade.h"

#include <gtest/gtest.h>

using namespace qortest;

namespace {

// The recorder lives just for this call, so the previous message handler and progress display are
// back before the caller goes on. On failure the last recorded message explains why, and the
// returned false lets the caller stop with ASSERT_TRUE.
bool upgradeStoredTo(TQorConnection &ACnn, const QString &ATarget)
{
    UpgradeRecorder rec;
    TQorDBInfo info;
    EXPECT_TRUE(ReadDBInfo(ACnn, QorAppCode(), 0, info));
    const bool done = UpgradeDatabase(ACnn, info, QorUpgradeSteps(), ATarget);
    EXPECT_TRUE(done) << (rec.Messages.isEmpty() ? std::string() : rec.Messages.last().Text.toStdString());
    return done;
}

// Returns the first field of each row as text, in the order the server sends them, so a query
// whose rows differ needs an ORDER BY. NULL becomes the word "NULL" and cannot be mistaken for an
// empty string; no rows give an empty list.
QStringList column(const QString &ASQL)
{
    QStringList values;
    auto ds = DatabaseFixture::Admin().Query(ASQL);
    for (ds->First(); !ds->Eof(); ds->Next())
        values.append(ds->Fields(0).IsNull() ? QStringLiteral("NULL") : ds->Fields(0).AsString());
    return values;
}

} // namespace

// The old rows are planted and upgraded once for the whole suite, and the tests just read the
// result. A test that changed rows here would alter what the others see, since nothing is restored
// between them.
class UpgradeStoredData : public TemplateDatabase
{
protected:
    static void SetUpTestSuite()
    {
        // This static function hides the base one and the test framework calls just the most
        // derived, so the base setup must be called by hand, before anything uses the database.
        TemplateDatabase::SetUpTestSuite();
        auto cnn = OpenConnection();
        StartAtVersion(QStringLiteral("1.1.2.2"));
        // Lets the planted rows name groups, commands and stores without those having to exist;
        // switched on again before the upgrade starts.
        Exec(QStringLiteral("SET FOREIGN_KEY_CHECKS = 0"));
        // A right that views and one that does not.
        Exec(QStringLiteral("INSERT INTO tblgroupfunction (GROUP_ID, COMMAND_ID, `VIEW`) VALUES (12, 500, 1), (12, 501, 0)"));
        Exec(QStringLiteral("INSERT INTO tblinventory (ID, NAME, CODE, PURCHASEUNIT_ID) VALUES (9101, 'A', 'A', 1)"));
        // A purchase, a sale and a receipt, all paid; a line whose stores differ from its voucher's.
        Exec(QStringLiteral("INSERT INTO tblinvoiceheader (ID, NAME, SCREENTYPE_ID, PAYMENTED, STOCK_ID, STOCKISSUE_ID) VALUES "
                             "(9201, 'mua', 1, 100, 6, NULL), (9202, 'bán', 5, 200, NULL, 6), (9203, 'thu', 3, 300, NULL, NULL)"));
        Exec(QStringLiteral("INSERT INTO tblstockreceive (ID, INVOICEHEADER_ID, NAME, STOCK_ID, STOCKISSUE_ID) VALUES "
                             "(9301, 9201, 'A', NULL, 7), (9302, 9202, 'A', 7, 7)"));
        // A payable to employees of the company's own, in the category the upgrade renumbers.
        Exec(QStringLiteral("INSERT INTO tblaccount (ID, NAME, CODE, ACCOUNTCAT_ID) VALUES (9401, 'Lương phải trả', '3341', 26)"));
        Exec(QStringLiteral("SET FOREIGN_KEY_CHECKS = 1"));
        ASSERT_TRUE(upgradeStoredTo(*cnn, QStringLiteral("1.1.3.6")));
    }
};

TEST_F(UpgradeStoredData, RightsShowInTheMenuWhereTheyViewAndOneGroupAdministers)
{
    // Right 500 was planted with VIEW 1 and right 501 with VIEW 0; MENU must follow, giving 1 and
    // 0 in that order.
    EXPECT_EQ(column(QStringLiteral("SELECT `MENU` FROM tblgroupfunction WHERE COMMAND_ID IN (500, 501) ORDER BY COMMAND_ID")),
              (QStringList{QStringLiteral("1"), QStringLiteral("0")}));
    EXPECT_EQ(column(QStringLiteral("SELECT ID FROM tblgroup WHERE ISADMIN = 1")), QStringList{QStringLiteral("28")});
}

TEST_F(UpgradeStoredData, GoodsAreOfTheFirstKind)
{
    EXPECT_EQ(column(QStringLiteral("SELECT KIND_ID FROM tblinventory WHERE ID = 9101")), QStringList{QStringLiteral("1")});
}

TEST_F(UpgradeStoredData, EveryPanelOfTheStockAndReportModulesShows)
{
    // Selects the offenders rather than counting them, so a failure prints the IDs of the panels
    // still switched off.
    EXPECT_EQ(column(QStringLiteral("SELECT p.ID FROM tblpanel p INNER JOIN tblpanelcat c ON c.ID = p.PANELCAT_ID "
                                    "WHERE c.MODULE_ID IN (4, 5) AND p.INACTIVE <> 0")),
              QStringList());
    // The query above would also be empty if its join matched nothing, so three panels are checked
    // by ID. All expected values are equal, which is why no ORDER BY is needed.
    EXPECT_EQ(column(QStringLiteral("SELECT INACTIVE FROM tblpanel WHERE ID IN (110, 132, 191)")),
              (QStringList{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")}));
}

TEST_F(UpgradeStoredData, PurchasesAndSalesWereTakenAsPaidAndTheOverpaymentServiceStaysOut)
{
    // The purchase and the sale carry their PAYMENTED of 100 and 200 over to PAYMENT, while the
    // receipt, planted with 300, must end at zero. The four decimals come from the column's scale
    // and are part of the comparison.
    EXPECT_EQ(column(QStringLiteral("SELECT PAYMENT FROM tblinvoiceheader WHERE ID IN (9201, 9202, 9203) ORDER BY ID")),
              (QStringList{QStringLiteral("100.0000"), QStringLiteral("200.0000"), QStringLiteral("0.0000")}));
    EXPECT_EQ(column(QStringLiteral("SELECT NAME FROM tblservice WHERE ID = 11")), QStringList{QStringLiteral("Thu khác")});
}

TEST_F(UpgradeStoredData, StockLinesMoveBetweenTheStoresOfTheirVoucher)
{
    // CONCAT_WS skips NULL arguments, so without IFNULL a line with one store would read "9301|6"
    // whichever store it was. The dash keeps each store in its place.
    EXPECT_EQ(column(QStringLiteral("SELECT CONCAT_WS('|', ID, IFNULL(STOCK_ID, '-'), IFNULL(STOCKISSUE_ID, '-')) "
                                    "FROM tblstockreceive WHERE ID IN (9301, 9302) ORDER BY ID")),
              (QStringList{QStringLiteral("9301|6|-"), QStringLiteral("9302|-|6")}));
}

// Finished goods take category 26 among the stock categories (23 to 26); payables to employees
// move to 28 with their accounts, so that stock balances never count them.
TEST_F(UpgradeStoredData, AccountsFollowTheirCategoryToItsNewNumber)
{
    EXPECT_EQ(column(QStringLiteral("SELECT NAME FROM tblaccountcat WHERE ID IN (26, 28) ORDER BY ID")),
              (QStringList{QStringLiteral("THÀNH PHẨM"), QStringLiteral("Phải trả người lao động")}));
    // Account 9401 was planted in category 26 and must arrive in 28; account 45 is not planted by
    // this suite.
    EXPECT_EQ(column(QStringLiteral("SELECT ID FROM tblaccount WHERE ACCOUNTCAT_ID = 28 ORDER BY ID")),
              (QStringList{QStringLiteral("45"), QStringLiteral("9401")}));
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM tblaccount WHERE ACCOUNTCAT_ID = 26")), QStringList{QStringLiteral("0")});
    EXPECT_EQ(column(QStringLiteral("SELECT ACCOUNTCAT_ID FROM tblaccount WHERE ID = 6")), QStringList{QStringLiteral("23")});
}

// A suite of its own gets its own database setup, so this test does not start from the data
// upgraded above.
class UpgradeWithoutFirstCompany : public TemplateDatabase
{
};

TEST_F(UpgradeWithoutFirstCompany, NoVoucherNumberingIsMadeForIt)
{
    // With foreign keys off, rows that refer to company 1 do not block the change of its ID.
    Exec(QStringLiteral("SET FOREIGN_KEY_CHECKS = 0; UPDATE tblcompany SET ID = 2 WHERE ID = 1; SET FOREIGN_KEY_CHECKS = 1"));
    auto cnn = OpenConnection();
    ASSERT_TRUE(upgradeStoredTo(*cnn, QStringLiteral("1.1.3.1")));
    // Counts the whole table, so numbering made for company 2 would fail the test as well.
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM tbltranstypecatcompany")), QStringList{QStringLiteral("0")});
}
