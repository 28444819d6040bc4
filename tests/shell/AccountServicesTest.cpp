/*
 * Checks the account lookups, the plan workbook functions and the helpers that turn lists and grid
 * columns into values. The database tests share rows written once for the suite, and the expected
 * IDs follow the links between those rows, such as payment kind to account to category. The other
 * tests need no database and work on plain values, an empty recordset or a grid filled in place.
 * Output arguments are often given other values first, so that a function which leaves them
 * untouched is noticed.
 */
#include "shell/QorAccountServices.h"
#include "shell/QorSpreadsheetApp.h"

#include "controls/QorItemsGrid.h"

#include "support/TemplateDatabase.h"
#include "support/XlsFixture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace qortest;

namespace {

// A company database with accounts of known categories, taxes, services, payment kinds and
// plan workbooks.
class AccountServices : public TemplateDatabase
{
public:
    // Runs once before the first test of the suite, so the tests share these rows and one that
    // changed them would affect those after it.
    static void SetUpTestSuite()
    {
        DatabaseFixture::SetUpTestSuite();
        BuildCompanyTemplate(*OpenQorConnection(Params()));
        // Foreign key checks are off because the deletes may hit referenced rows and some new rows
        // name accounts not inserted here, such as 1331. The setting belongs to the connection and
        // is restored at the end. REPLACE copes with categories 11 and 12 already being there.
        Exec(QStringLiteral(
            "SET FOREIGN_KEY_CHECKS=0;"
            "DELETE FROM tblpaymentkind; DELETE FROM tblservice; DELETE FROM tbltax;"
            "DELETE FROM tbl_pl_exceluseredit; DELETE FROM tbl_pl_exceltemplate;"
            "DELETE FROM tblaccount WHERE ID >= 900;"
            "REPLACE INTO tblaccountcat (ID, NAME, ACCOUNTRULE_ID, ACCOUNTCAT_QD_ID) VALUES (11, 'Tiền', 1, 111), (12, 'Ngân hàng', 2, 112);"
            "INSERT INTO tblaccount (ID, NAME, CODE, ACCOUNTCAT_ID) VALUES (901, 'Tiền mặt', '1111', 11), (902, 'Tiền gửi', '1121', 12),"
            " (903, 'Phải thu', '131', 10);"
            "INSERT INTO tbltax (ID, NAME, RATE, PURCHASEACCOUNT_ID, SALEACCOUNT_ID) VALUES (7, 'VAT 8%', 8.0000, 1331, 33311);"
            "INSERT INTO tblservice (ID, NAME, PURCHASEACCOUNT_ID, SALEACCOUNT_ID) VALUES (5, 'Vận chuyển', 6421, 5113);"
            // Purchase: only a bank account; sale: the bank kind listed first, the cash kind preferred.
            "INSERT INTO tblpaymentkind (ID, NAME, PURCHASEACCOUNT_ID, SALEACCOUNT_ID) VALUES (21, 'Ngân hàng', 902, 902),"
            " (22, 'Công nợ', 903, 903), (23, 'Tiền mặt', 903, 901);"
            "INSERT INTO tbl_pl_exceltemplate (ID, NAME) VALUES (3, 'Mẫu kế hoạch');"
            "INSERT INTO tbl_pl_exceluseredit (ID, NAME, EXCELTEMPLATE_ID) VALUES (4, 'Kế hoạch tháng 3', 3);"
            "SET FOREIGN_KEY_CHECKS=1;"));
    }
};

} // namespace

TEST(AccountCategories, KindsAndPredicates)
{
    // Categories 26 and 27 both mean an employee; 28 and 11 have no card type and give ctUnknown.
    const std::pair<int, TQorCardType> kinds[] = {{10, ctCustomer}, {9, ctSupplier}, {26, ctEmployee}, {27, ctEmployee},
                                                  {28, ctUnknown},  {11, ctUnknown}};
    for (const auto &[cat, kind] : kinds)
        EXPECT_EQ(AccountCatToCardType(cat), kind) << cat;
    EXPECT_TRUE(IsCashAccountCat(11));
    EXPECT_FALSE(IsCashAccountCat(12));
    // Cash, bank and 27 count as paid, but 26 does not, although both 26 and 27 map to ctEmployee.
    // The card type therefore cannot replace this test.
    for (int cat : {11, 12, 27})
        EXPECT_TRUE(IsPaidAccountCat(cat)) << cat;
    EXPECT_FALSE(IsPaidAccountCat(26));
    // For these types the two conversions undo each other. ctStock has no object type, so it
    // becomes otUnknown and cannot be recovered.
    for (TQorCardType t : {ctCustomer, ctSupplier, ctEmployee, ctPersonal, ctCompany, ctUnknown})
        EXPECT_EQ(ObjectTypeToCardType(CardTypeToObjectType(t)), t);
    EXPECT_EQ(CardTypeToObjectType(ctPersonal), otPersonal);
    EXPECT_EQ(CardTypeToObjectType(ctStock), otUnknown);
}

TEST(AccountCategories, QuotedLists)
{
    EXPECT_EQ(QuoteListItems(QStringLiteral("a,b"), QStringLiteral(",")), QStringLiteral("'a','b'"));
    // An item that is already a whole literal keeps its quotes and gets no second pair. The
    // separator applies to the input only; the result is joined with commas.
    EXPECT_EQ(QuoteListItems(QStringLiteral("'a';b"), QStringLiteral(";")), QStringLiteral("'a','b'"));
    // An empty list stays empty and does not become one empty literal.
    EXPECT_EQ(QuoteListItems(QString(), QStringLiteral(",")), QString());
    // An item with a quote that is no whole literal cannot end the literal early.
    EXPECT_EQ(QuoteListItems(QStringLiteral("O'Hara,x') OR ('1'='1"), QStringLiteral(",")),
              QStringLiteral("'O\\'Hara','x\\') OR (\\'1\\'=\\'1'"));
}

TEST(AccountCategories, FieldsOfAnImportedTable)
{
    // The table has two fields and no rows, as only the field names matter here.
    const ado::Recordset table({{QStringLiteral("CODE"), ado::adVarWChar}, {QStringLiteral("Tên"), ado::adVarWChar}}, {});
    // Names match in any letter case, accented letters included, and an empty name in the list is
    // passed over.
    EXPECT_TRUE(DataSetHasFields(table, {QStringLiteral("code"), QString(), QStringLiteral("TÊN")}));
    EXPECT_FALSE(DataSetHasFields(table, {QStringLiteral("CODE"), QStringLiteral("PRICE")}));
}

TEST_F(AccountServices, AccountsTaxesAndPaymentKinds)
{
    auto cnn = OpenConnection();
    EXPECT_EQ(GetAccountCatID(*cnn, 902), 12);
    EXPECT_EQ(GetAccountCatID(*cnn, 99999), 0);
    // Account 902 is in category 12, whose rule is 2, read as acrCredit.
    EXPECT_EQ(GetAccountRule(*cnn, 902), acrCredit);
    EXPECT_EQ(GetAccountRule(*cnn, 99999), acrUnknown);
    TQorAccountInfo info{1, 2, 3, 4};
    GetAccountInfo(*cnn, 901, info);
    // The values come along the links: account 901, its category 11, then that category's rule 1
    // and ACCOUNTCAT_QD_ID 111.
    EXPECT_EQ((std::array{info.AccountID, info.ACCOUNTCAT_ID, info.ACCOUNTRULE_ID, info.ACCOUNTCAT_QD_ID}),
              (std::array{901, 11, 1, 111}));
    // info still holds account 901, so a lookup that finds nothing must reset it.
    GetAccountInfo(*cnn, 99999, info);
    EXPECT_EQ(info.AccountID, 0);

    // TaxID is the input and the nines are to be overwritten.
    TQorTaxInfo tax{7, 9, 9, 9};
    EXPECT_TRUE(GetTaxInfo(*cnn, tax));
    EXPECT_EQ((std::array{tax.TaxID, tax.PURCHASEACCOUNT_ID, tax.SALEACCOUNT_ID}), (std::array{7, 1331, 33311}));
    EXPECT_DOUBLE_EQ(tax.RATE, 8.0);
    tax = {8, 9, 9, 9};
    EXPECT_FALSE(GetTaxInfo(*cnn, tax));
    // After a miss the ID asked for stays and the accounts become 0, so nothing of the nines
    // remains.
    EXPECT_EQ((std::array{tax.TaxID, tax.PURCHASEACCOUNT_ID, tax.SALEACCOUNT_ID}), (std::array{8, 0, 0}));

    int purchase = -1, sale = -1;
    GetServiceAccounts(*cnn, 5, purchase, sale);
    EXPECT_EQ(std::pair(purchase, sale), std::pair(6421, 5113));
    GetServiceAccounts(*cnn, 6, purchase, sale);
    EXPECT_EQ(std::pair(purchase, sale), std::pair(0, 0));

    // True asks for a sale, false for a purchase. Sale accounts: kind 21 has 902 (bank), 22 has
    // 903 (category 10, not paid) and 23 has 901 (cash), so 23 wins. For a purchase, kinds 22 and
    // 23 both use 903, which leaves 21.
    EXPECT_EQ(GetDefaultPaymentKind(*cnn, true), 23);    // cash (11) before bank (12)
    EXPECT_EQ(GetDefaultPaymentKind(*cnn, false), 21);   // only the bank kind is paid in money
}

TEST_F(AccountServices, PlanWorkbooks)
{
    auto cnn = OpenConnection();
    EXPECT_EQ(GetExcelUserName(*cnn, 4, true), QStringLiteral("Kế hoạch tháng 3"));
    // With false, the function follows row 4 to its template 3 and gives that name instead of the
    // row's own.
    EXPECT_EQ(GetExcelUserName(*cnn, 4, false), QStringLiteral("Mẫu kế hoạch"));
    EXPECT_EQ(GetExcelUserName(*cnn, 5, true), QString());

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("KeHoach.xls"));
    testsupport::WriteXlsFile(path, {{QStringLiteral("KH"), {{QStringLiteral("Kế hoạch")}}}});
    // The application object is shared by the whole process, so it is released first in case
    // something else left it connected.
    ReleaseExcelApp();
    EXPECT_FALSE(IsExcelAppAlive());
    // The file exists, yet the answer is null: this call does not connect the application itself,
    // so ConnectExcelApp() must come before it.
    EXPECT_EQ(GetExcelWorkbook(path), nullptr);
    EXPECT_TRUE(ConnectExcelApp());
    EXPECT_TRUE(IsExcelAppAlive());
    office::Workbook *book = GetExcelWorkbook(path);
    ASSERT_NE(book, nullptr);
    // Sheets count from 0, but rows and columns from 1.
    EXPECT_EQ(book->sheet(0)->value(1, 1), QVariant(QStringLiteral("Kế hoạch")));
    // Found again by its name alone, from any folder and in any letter case.
    EXPECT_EQ(GetExcelWorkbook(QStringLiteral("C:\\Khac\\kehoach.XLS")), book);
    EXPECT_EQ(GetExcelWorkbook(dir.filePath(QStringLiteral("none.xls"))), nullptr);
    ReleaseExcelApp();
}

namespace {

// The record a line's cell carries beside its card; the walk reads the line ID from it.
struct LineRecord
{
    int DetailID = 0;
    QString Note;
};

// The walks over a grid column: blank texts, cards without an ID and the footer row are passed
// over; line IDs come from each card's line record (0 without one).
TEST(GridColumnWalks, IDsOfCardsAndValuesOfTexts)
{
    TQorItemsGrid grid;
    // Keeps the row count fixed while cells are filled, so the footer stays in row 6.
    grid.SetAutoChangeRowCount(false);
    grid.SetColCount(3);
    grid.SetFixedCols(0);
    // One header row, five lines and one footer. SetFixedFooters(1) takes the footer from this
    // count and does not add a row.
    grid.SetRowCount(1 + 5 + 1);
    grid.SetFixedFooters(1);
    const struct
    {
        const char *text;
        qint64 id;
        int detail;        // -1: no line record
        const char *value;
    } rows[] = {{"GAO01", 3, 41, "12"}, {"   ", 5, 42, " "}, {"NM02", 0, 43, "abc"}, {"CF03", 9, -1, "7"}, {"", 0, -1, ""}};
    // Row 0 is the header, so entry i goes to row i + 1.
    for (int i = 0; i < 5; ++i) {
        const int row = i + 1;
        grid.SetCells(1, row, QString::fromLatin1(rows[i].text));
        TQorCardDetails card;
        card.ID = rows[i].id;
        card.CardType = ctInventory;
        grid.SetCellCardDetails(1, row, card);
        if (rows[i].detail >= 0)
            grid.SetCellData<LineRecord>(1, row, LineRecord{rows[i].detail, QStringLiteral("ghi chú")});
        grid.SetCells(2, row, QString::fromLatin1(rows[i].value));
    }
    // The footer row is no line, whatever it holds.
    grid.SetCells(1, 6, QStringLiteral("TỔNG"));
    // The footer gets a text and a card ID, so only its position can keep it out of the results.
    TQorCardDetails footer;
    footer.ID = 77;
    grid.SetCellCardDetails(1, 6, footer);
    grid.SetCells(2, 6, QStringLiteral("99"));

    // The old entry must be gone after the call: the list is replaced, not extended.
    QList<qint64> ids{1000};
    QString text = QStringLiteral("cũ");
    // Rows 1 and 4 remain, with IDs 3 and 9. Row 2 has a card but only spaces as text, row 3 has a
    // text but ID 0, and row 5 has neither.
    EXPECT_EQ(GetGridColumnIDs(grid, 1, ids, false, text), 2);
    EXPECT_EQ(ids, (QList<qint64>{3, 9}));
    EXPECT_EQ(text, QStringLiteral("3,9"));
    // The same two rows count, but now give line IDs. Row 4 has no record and still adds a 0,
    // while 42 and 43 stay out with their rows.
    EXPECT_EQ(GetGridColumnIDs(grid, 1, ids, true, text), 2);
    EXPECT_EQ(ids, (QList<qint64>{41, 0}));
    EXPECT_EQ(text, QStringLiteral("41,0"));

    QList<qint64> values;
    // Blank texts are skipped, but "abc" is kept: it adds 0 to the numbers and itself to the text,
    // so both results have three entries in the same order.
    EXPECT_EQ(GetGridColumnValues(grid, 2, values, QStringLiteral("; "), text), 3);
    EXPECT_EQ(values, (QList<qint64>{12, 0, 7}));
    EXPECT_EQ(text, QStringLiteral("12; abc; 7"));
    // Column 0 was never filled, so no row counts, and both results of the earlier calls must be
    // emptied.
    EXPECT_EQ(GetGridColumnIDs(grid, 0, ids, false, text), 0);
    EXPECT_TRUE(ids.isEmpty());
    EXPECT_EQ(text, QString());
}

} // namespace
