// Sales per customer and purchases per supplier over February 2025, for the grouped sales grids.
#include "../stock/StockReportFixture.h"

#include "reports/engine/QorReportMod.h"
#include "reports/engine/sales/QorSalesGroupSql.h"

namespace qortest {
namespace {

class SalesGroupSqlTest : public StockReportFixture
{
public:
    static void SetUpTestSuite()
    {
        StockReportFixture::SetUpTestSuite();
        Exec(QStringLiteral("INSERT INTO tblcustomer (ID, CODE, NAME) VALUES (801, 'KH8', 'Khách Tám')"));
        Exec(QStringLiteral("INSERT INTO tblsupplier (ID, CODE, NAME) VALUES (811, 'NCC8', 'Nhà cung cấp Tám')"));
        AddVoucher(99, QStringLiteral("2025-02-12"));
        // Sold 100, 30 given back, and a line with a credit account only.
        for (const char *line : {"3, 9, 100", "9, 3, 30", "NULL, 9, 55"})
            Exec(QStringLiteral("INSERT INTO tbljournaldetails (INVOICEHEADER_ID, DEBITACCOUNT_ID, CREDITACCOUNT_ID, AMOUNT, "
                                "OBJECT_ID, OBJECTTYPE_ID) VALUES (99, %1, 801, 1)")
                     .arg(QString::fromLatin1(line)));
        // Bought 100 of goods from the supplier.
        AddItem(41, QStringLiteral("G8"), QStringLiteral("Hàng tám"));
        AddLine(991, 99, 41, Kind::Receipt, QStringLiteral("1"), QStringLiteral("100"));
        Exec(QStringLiteral("UPDATE tblstockreceive SET OBJECT_ID = 811, OBJECTTYPE_ID = 2 WHERE ID = 991"));
    }

protected:
    static TQorReportVars Of(TQorCardType kind)
    {
        TQorReportVars v = February(0, 0);
        v.Objects.CardType = kind;
        return v;
    }
};

TEST_F(SalesGroupSqlTest, SalesPerCustomerAndPurchasesPerSupplier)
{
    const struct
    {
        TQorCardType kind;
        const char *code;
        QStringList periodColumns;
        const char *psNo, *psCo, *tc;
    } cases[] = {
        {ctCustomer, "KH8", {"PS_CO", "PS_NO"}, "30", "100", "70"},
        {ctSupplier, "NCC8", {"PS_NO", "PS_CO"}, "100", "0", "100"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        std::unique_ptr<dac::DataSet> totals = OpenReportQuery(Cnn(), GetSalesTotalGroupByObjectsSQL(Of(c.kind), QString(), false));
        ASSERT_EQ(totals->RecordCount(), 1);
        EXPECT_EQ(totals->FieldNames().mid(5, 2), c.periodColumns);
        EXPECT_EQ(Cell(*totals, 0, "CODE"), c.code);
        EXPECT_EQ(Cell(*totals, 0, "STT"), "1");
        EXPECT_EQ(Cell(*totals, 0, "PS_NO"), c.psNo);
        EXPECT_EQ(Cell(*totals, 0, "PS_CO"), c.psCo);
        EXPECT_EQ(Cell(*totals, 0, "TC"), c.tc);

        std::unique_ptr<dac::DataSet> details =
            OpenReportQuery(Cnn(), GetSalesDetailsGroupByObjectsSQL(Of(c.kind), QString(), false));
        ASSERT_EQ(details->RecordCount(), 1);
        EXPECT_EQ(Cell(*details, 0, "CODE"), "CT99");
        EXPECT_EQ(Cell(*details, 0, "TC"), c.tc);
    }
}

} // namespace
} // namespace qortest
