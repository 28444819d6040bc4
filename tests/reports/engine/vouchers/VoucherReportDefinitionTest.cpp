// The report definition a voucher type prints with, and whether a new voucher of a type prints
// at once: the company's row of the type's category decides.
#include "../ReportDatabase.h"

#include "db/QorDBUtils.h"
#include "reports/engine/vouchers/QorVoucherPrint.h"

using namespace qortest;

namespace {

// Puts its own categories, types, company rows and reports into the report database, then checks
// what GetRecordAndPrint and LoadVoucherReport read back from them. The rows are inserted once for
// the suite and are only read by the tests, so the tests can run in any order. The first test also
// depends on the global CurrentCompanyID, which it changes and puts back. The numbers in each
// table of cases follow directly from the inserted rows, so a change to the one needs a change to
// the other.
class VoucherReportDefinitionTest : public ReportDatabase
{
protected:
    // The base setup runs first and the rows are added to the database it prepares. Parents go in
    // before the rows that refer to them: categories before types, report headings and options
    // before reports.
    static void SetUpTestSuite()
    {
        ReportDatabase::SetUpTestSuite();
        // Categories 96-99 and their types 9696-9699; the company rows of companies 1 and 2.
        Exec(QStringLiteral(
            "INSERT INTO tblcompany (ID, NAME, CODE, CURRENCY_ID, PERIOD_ID) VALUES (2, 'Chi nhánh Huế', 'HUE', 1, 1);"
            "INSERT INTO tbltranstypecat (ID, NAME, RECORDANDPRINT, PRINTCOUNT) VALUES"
            " (96, 'Loại 96', 1, 9), (97, 'Loại 97', 0, 3), (98, 'Loại 98', 1, 2), (99, 'Loại 99', 1, 4);"
            "INSERT INTO tbltranstype (ID, NAME, TRANSTYPECAT_ID) VALUES"
            " (9696, 'Loại CT 96', 96), (9697, 'Loại CT 97', 97), (9698, 'Loại CT 98', 98), (9699, 'Loại CT 99', 99);"
            "INSERT INTO tbltranstypecatcompany (TRANSTYPECAT_ID, COMPANY_ID, RECORDANDPRINT, PRINTCOUNT) VALUES"
            " (96, 1, 0, 7), (97, 1, 1, NULL), (98, 1, NULL, NULL), (99, 2, 1, 5);"
            "INSERT INTO tblreportinfo (ID, NAME) VALUES (9701, 'Tiêu đề phiếu');"
            "INSERT INTO tblreportoptions (ID, HIDEINFO, DIRECTOR, DIRECTORNAME, SIG, SIGMASK) VALUES"
            " (9711, 1, 'Giám đốc', 'Nguyễn Văn An', 'sig.png', 'mask.png'),"
            " (9712, 0, 'Thủ trưởng', 'Trần Bình', '', '');"
            "INSERT INTO tblreport (ID, NAME, TITLE, `FILE`, TRANSTYPE_ID, ACTIVE, REPORTINFO_ID, OPTION_ID) VALUES"
            " (9721, 'Mẫu cũ', 'PHIẾU NHẬP (CŨ)', 'reports\\\\QorPHIEUNK2.fr3', 9697, 0, 9701, 9712),"
            " (9722, 'Mẫu chính', 'PHIẾU NHẬP KHO', 'reports\\\\QorPHIEUNK.fr3', 9697, 1, 9701, 9711)"));
    }

    // Deletes in the reverse order of the inserts, reports first and categories last, so that no
    // row is left pointing at a deleted one. It has to happen before the base teardown.
    static void TearDownTestSuite()
    {
        Exec(QStringLiteral("DELETE FROM tblreport WHERE ID IN (9721, 9722);"
                            "DELETE FROM tblreportoptions WHERE ID IN (9711, 9712);"
                            "DELETE FROM tblreportinfo WHERE ID = 9701;"
                            "DELETE FROM tbltranstypecatcompany WHERE TRANSTYPECAT_ID BETWEEN 96 AND 99;"
                            "DELETE FROM tbltranstype WHERE ID BETWEEN 9696 AND 9699;"
                            "DELETE FROM tbltranstypecat WHERE ID BETWEEN 96 AND 99"));
        ReportDatabase::TearDownTestSuite();
    }
};

TEST_F(VoucherReportDefinitionTest, CompanyRowDecidesRecordAndPrint)
{
    // The company is a global that other tests read too. The checks below are EXPECT, not ASSERT,
    // so a failed one still reaches the line that restores it.
    const int saved = CurrentCompanyID;
    CurrentCompanyID = 1;
    struct Case
    {
        int type;
        int print;
        int copies;
        const char *why;
    };
    // Print flag and copy count fall back separately. For 9697 the company row holds 1 and NULL
    // and the category 0 and 3, so the answer is 1 from the company and 3 from the category.
    // Without a row for the current company the category is not consulted: 9699 gives 0 and 0
    // although category 99 holds 1 and 4.
    const Case cases[] = {
        {9696, 0, 7, "the company's values win over the category's"},
        {9697, 1, 3, "a NULL copy count of the company is the category's"},
        {9698, 1, 2, "both NULL: the category's"},
        {9699, 0, 0, "only another company has a row"},
        {9600, 0, 0, "no such type"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        // Starting at -1 shows that the count is written even when the answer is 0.
        int copies = -1;
        EXPECT_EQ(GetRecordAndPrint(Cnn(), c.type, copies), c.print);
        EXPECT_EQ(copies, c.copies);
    }
    // The other company sees its own row.
    CurrentCompanyID = 2;
    int copies = -1;
    EXPECT_EQ(GetRecordAndPrint(Cnn(), 9699, copies), 1);
    EXPECT_EQ(copies, 5);
    CurrentCompanyID = saved;
}

TEST_F(VoucherReportDefinitionTest, ActiveReportOrTheOneAskedFor)
{
    struct Case
    {
        // Zero asks for no particular report, so the type's active one is taken.
        int id;
        int type;
        QString title;
        QString file;
        bool hideInfo;
        QString director;
    };
    // Type 9697 has two reports: 9722 is active and 9721 is not. Asking for 9721 by its ID loads
    // it all the same, and the ID is enough without a type, as the third case shows.
    const Case cases[] = {
        {0, 9697, QStringLiteral("PHIẾU NHẬP KHO"), QStringLiteral("QorPHIEUNK.fr3"), true, QStringLiteral("Nguyễn Văn An")},
        {9721, 9697, QStringLiteral("PHIẾU NHẬP (CŨ)"), QStringLiteral("QorPHIEUNK2.fr3"), false, QStringLiteral("Trần Bình")},
        {9721, 0, QStringLiteral("PHIẾU NHẬP (CŨ)"), QStringLiteral("QorPHIEUNK2.fr3"), false, QStringLiteral("Trần Bình")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        TQorReportVars v;
        v.ID = c.id;
        ASSERT_TRUE(LoadVoucherReport(Cnn(), v, c.type));
        EXPECT_EQ(v.Title, c.title);
        // The stored path has a folder in front, so only its end is compared.
        EXPECT_TRUE(v.ReportFile.endsWith(c.file)) << v.ReportFile.toStdString();
        EXPECT_EQ(v.REPORTINFO_ID, 9701);
        EXPECT_EQ(v.HideInfo, c.hideInfo);
        EXPECT_EQ(v.DIRECTORNAME, c.director);
    }
    TQorReportVars v;
    ASSERT_TRUE(LoadVoucherReport(Cnn(), v, 9697));
    EXPECT_EQ(v.DIRECTOR, QStringLiteral("Giám đốc"));
    EXPECT_EQ(v.SIG, QStringLiteral("sig.png"));
    EXPECT_EQ(v.SIGMASK, QStringLiteral("mask.png"));

    // A type without a report leaves the record as it was.
    TQorReportVars kept;
    kept.Title = QStringLiteral("Giữ nguyên");
    kept.ReportFile = QStringLiteral("x.fr3");
    kept.HideInfo = true;
    // Finding no report still counts as success: the call returns true, and the values set above
    // must survive it.
    ASSERT_TRUE(LoadVoucherReport(Cnn(), kept, 9698));
    EXPECT_EQ(kept.Title, QStringLiteral("Giữ nguyên"));
    EXPECT_EQ(kept.ReportFile, QStringLiteral("x.fr3"));
    EXPECT_TRUE(kept.HideInfo);
}

} // namespace
