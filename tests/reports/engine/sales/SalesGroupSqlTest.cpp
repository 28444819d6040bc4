// Sales per customer and purchases per supplier over February 2025, for the grouped sales grids.
#include "../stock/StockReportFixture.h"

#include "reports/engine/QorReportMod.h"
#include "reports/engine/sales/QorSalesGroupSql.h"

namespace qortest {
namespace {

// Seeds one voucher in February and one in March, so the date range of a query alone decides which
// test data it sees. Each test runs the totals query and the details query with the same report
// variables and expects their balances to agree. The data is seeded once for the suite and the
// tests only read it, so a new line on either voucher changes the expected sums.
class SalesGroupSqlTest : public StockReportFixture
{
public:
    static void SetUpTestSuite()
    {
        // This function hides the base's static one of the same name, so the shared data is set up
        // only through this call, and before the rows added here.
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
        // The partner is put on the receipt line afterwards, found by the line's ID 991, so the
        // line must be added first. The supplier's purchases come from this line: no journal line
        // here names 811.
        Exec(QStringLiteral("UPDATE tblstockreceive SET OBJECT_ID = 811, OBJECTTYPE_ID = 2 WHERE ID = 991"));
        // In March, two jobs of one name in one group: J1 sold 300 and took 50 back, J2 sold 70,
        // all on one voucher; a revenue line of no job and a cost line of J1 stay out.
        Exec(QStringLiteral("INSERT INTO tbljobcat (ID, NAME) VALUES (861, 'Công trình dân dụng')"));
        Exec(QStringLiteral("INSERT INTO tbljob (ID, CODE, NAME, JOBCAT_ID) VALUES (851, 'J1', 'Nhà phố', 861), "
                            "(852, 'J2', 'Nhà phố', 861)"));
        AddVoucher(98, QStringLiteral("2025-03-14"));
        // Each text fills debit account, credit account, amount and job in that order. J1 comes to
        // 300 - 50 = 250 and J2 to 70; the 999 and the 40 would show up in these sums if they were
        // counted.
        for (const char *line : {"3, 9, 300, 851", "9, 3, 50, 851", "3, 9, 70, 852", "3, 9, 999, NULL", "8, 1, 40, 851"})
            Exec(QStringLiteral("INSERT INTO tbljournaldetails (INVOICEHEADER_ID, DEBITACCOUNT_ID, CREDITACCOUNT_ID, AMOUNT, "
                                "JOB_ID) VALUES (98, %1)")
                     .arg(QString::fromLatin1(line)));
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
        // The two movement columns change places with the kind: credit first for customers, debit
        // first for suppliers.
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
        // The values below are read by column name, so only this check notices a wrong column
        // order.
        EXPECT_EQ(totals->FieldNames().mid(5, 2), c.periodColumns);
        EXPECT_EQ(Cell(*totals, 0, "CODE"), c.code);
        EXPECT_EQ(Cell(*totals, 0, "STT"), "1");
        EXPECT_EQ(Cell(*totals, 0, "PS_NO"), c.psNo);
        EXPECT_EQ(Cell(*totals, 0, "PS_CO"), c.psCo);
        EXPECT_EQ(Cell(*totals, 0, "TC"), c.tc);

        std::unique_ptr<dac::DataSet> details =
            OpenReportQuery(Cnn(), GetSalesDetailsGroupByObjectsSQL(Of(c.kind), QString(), false));
        // The customer's lines of 100 and 30 share voucher 99 and fold into one row of 70.
        ASSERT_EQ(details->RecordCount(), 1);
        EXPECT_EQ(Cell(*details, 0, "CODE"), "CT99");
        EXPECT_EQ(Cell(*details, 0, "TC"), c.tc);
    }
}

TEST_F(SalesGroupSqlTest, SalesPerJobKeepJobsOfOneNameApart)
{
    TQorReportVars v = February(0, 0);
    v.Date1 = QDateTime(QDate(2025, 3, 1), QTime());
    // The end is the last second of the day, so all of 31 March is inside the range.
    v.Date2 = QDateTime(QDate(2025, 3, 31), QTime(23, 59, 59));
    std::unique_ptr<dac::DataSet> totals = OpenReportQuery(Cnn(), GetSalesTotalGroupByJobsSQL(v, ctJob, ctJobCat, true));
    EXPECT_EQ(totals->FieldNames(), (QStringList{"ID", "STT", "CODE", "FULLNAME", "CATNAME", "PS_CO", "PS_NO", "TC"}));
    QStringList rows;
    for (int r = 0; r < totals->RecordCount(); ++r)
        rows << QStringList{Cell(*totals, r, "CODE"), Cell(*totals, r, "CATNAME"), Cell(*totals, r, "PS_CO"),
                            Cell(*totals, r, "PS_NO"), Cell(*totals, r, "TC")}
                    .join(u' ');
    // Grouping by name alone would give one row of 370, 50 and 320. The list comparison also fixes
    // the order, J1 before J2.
    EXPECT_EQ(rows, (QStringList{"J1 Công trình dân dụng 300 50 250", "J2 Công trình dân dụng 70 0 70"}));

    std::unique_ptr<dac::DataSet> details = OpenReportQuery(Cnn(), GetSalesDetailsGroupByJobsSQL(v, ctJob, ctJobCat, true));
    // One voucher gives two rows here, one for each job.
    ASSERT_EQ(details->RecordCount(), 2);
    EXPECT_EQ(Cell(*details, 0, "CODE"), "CT98");
    EXPECT_EQ(Cell(*details, 0, "FULLNAME"), "Nhà phố");
    QStringList sums{Cell(*details, 0, "TC"), Cell(*details, 1, "TC")};
    // Sorted as text, "250" comes before "70", so the check does not depend on the order of the
    // detail rows.
    sums.sort();
    EXPECT_EQ(sums, (QStringList{"250", "70"}));
}

} // namespace
} // namespace qortest
