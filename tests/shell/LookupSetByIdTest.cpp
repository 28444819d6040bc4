// A goods lookup set by a goods' ID before its list was ever opened, as a voucher line is when a
// voucher loads: it reads the one goods' row, with what the user's stores hold of it, and the list
// opened afterwards shows every goods with the same figures. Stores are bound to companies and the
// user may see store 1 only.
#include "controls/QorSQLLookup.h"
#include "db/QorCostItems.h"
#include "db/QorDBUtils.h"
#include "shell/QorLookupBalances.h"
#include "support/StockSeed.h"
#include "support/TemplateDatabase.h"

#include <gtest/gtest.h>

namespace {

std::unique_ptr<TQorConnection> gSetByIdCnn;

class LookupSetByIdTest : public qortest::DatabaseFixture
{
public:
    static void SetUpTestSuite()
    {
        DatabaseFixture::SetUpTestSuite();
        gSetByIdCnn = qortest::OpenQorConnection(Params());
        qortest::BuildCompanyTemplate(*gSetByIdCnn);
        Exec(QString::fromUtf8(StockSeedSql()));
        Exec(QStringLiteral("UPDATE tblcards SET CHECK_COMPANY = 1 WHERE CODE = 'tblstock'"));
        // Voucher 2 is a transfer's issue side: its lines leave their own store for STOCKISSUE_ID.
        Exec(QStringLiteral("INSERT INTO tblinvoiceheader (ID, CODE, COMPANY_ID, PERIOD_ID, POSTEDDATE, STATUS_ID, "
                            "TRANSTYPE_ID) VALUES (1, 'V1', 1, 1, '2025-01-10', 3, 1), (2, 'V2', 1, 1, '2025-01-11', 3, 10)"));
        // Goods 3: 10 in and 4 out of store 1, 5 in store 2, 2 moved from store 1 to store 2;
        // goods 4: 7 in store 2 alone. Receipts debit the goods account 6, issues credit it.
        Exec(QStringLiteral("INSERT INTO tblstockreceive (INVOICEHEADER_ID, ITEM_ID, UNIT_ID, QTY, UNITCOST, STOCK_ID, "
                            "STOCKISSUE_ID, DEBITACCOUNT_ID, CREDITACCOUNT_ID) VALUES (1, 3, 1, 10, 100, 1, NULL, 6, 4), "
                            "(1, 3, 1, 4, 100, 1, NULL, 10, 6), (1, 3, 1, 5, 100, 2, NULL, 6, 4), "
                            "(2, 3, 1, 2, 100, 1, 2, 6, 6), (1, 4, 1, 7, 100, 2, NULL, 6, 4)"));
    }
    static void TearDownTestSuite()
    {
        gSetByIdCnn.reset();
        DatabaseFixture::TearDownTestSuite();
    }

protected:
    void SetUp() override
    {
        CurrentCompanyID = 1;
        CurrentPeriodID = 1;
        UseTransApproval = true;
        QuantityDecimals = 2;
        UserStockIDList = QStringLiteral("1");
    }
    void TearDown() override
    {
        UserStockIDList.clear();
        UseTransApproval = false;
        CurrentCompanyID = 0;
        CurrentPeriodID = 0;
    }

    // A goods lookup as a voucher line sets it up, its list opened at its first use.
    static std::unique_ptr<TQorSQLLookup> goodsLookup()
    {
        auto lookup = std::make_unique<TQorSQLLookup>(nullptr, nullptr);
        lookup->SetConnection(gSetByIdCnn.get());
        lookup->SetCardType(ctInventory);
        lookup->SetSQL(GoodsLookupSql(gSetByIdCnn.get(), true));
        lookup->UpdateItemsLater = true;
        return lookup;
    }
};

TEST_F(LookupSetByIdTest, AGoodsSetByItsIdReadsItsOwnRowWithTheUsersStores)
{
    const struct
    {
        int goods;
        const char *name;
        double onHand;
    } cases[] = {
        {3, "Hàng 3", 4},   // 10 − 4 − 2 moved out of store 1; store 2's 5 + 2 not seen
        {4, "Hàng 4", 0},   // only in store 2
        {9, "Hàng 9", 0},   // never moved
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.goods);
        auto lookup = goodsLookup();
        lookup->SetID(c.goods);
        EXPECT_TRUE(lookup->CardDetails.Found);
        EXPECT_EQ(lookup->CardDetails.ID, c.goods);
        EXPECT_EQ(lookup->CardDetails.NAME, QString::fromUtf8(c.name));
        EXPECT_EQ(lookup->CardDetails.BALANCE, c.onHand);
        // The one goods' row alone was read, not the list.
        ASSERT_NE(lookup->SQLQuery(), nullptr);
        EXPECT_EQ(lookup->SQLQuery()->RecordCount(), 1);
    }
}

TEST_F(LookupSetByIdTest, TheListOpenedAfterwardsShowsTheSameFigures)
{
    auto lookup = goodsLookup();
    lookup->SetID(3);
    lookup->DoUpdateList();
    QMap<qint64, double> shown;
    for (int i = 0; i < lookup->Items()->Count(); ++i)
        shown[lookup->Items()->Record(i)->ID] = lookup->Items()->Record(i)->BALANCE;
    EXPECT_EQ(shown.size(), 9);   // goods 1 to 9
    EXPECT_EQ(shown.value(3), 4.0);   // 10 − 4 − 2
    EXPECT_EQ(shown.value(4), 0.0);
}

} // namespace
