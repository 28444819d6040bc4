/*
 * Checks the path from a worksheet cell to a query and back into the sheet. Range helpers move,
 * size and address cell areas; RANGE(...) calls in SQL are then turned into literals, formula
 * pieces or "?" marks; finally RunSqlA and RunSqlW run such SQL on an .xls file and write the
 * records at a target range, which may push the cells below it down. A query kept by RunSqlW runs
 * again when its parameter cell changes, also after the workbook was saved and reopened. The
 * shared connection and the date settings outlive a single test, so the tests reset or restore
 * them.
 */
#include "util/sheet/QorRangeSql.h"
#include "util/QorFormat.h"
#include "util/sheet/QorSheetQuery.h"
#include "util/sheet/QorSheetRanges.h"

#include "platform/ui/MessageSink.h"
#include "platform/dac/DataSet.h"
#include "support/MacroWorkbook.h"
#include "support/TestServer.h"
#include "support/XlsFixture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using office::CellArea;
using office::Range;

namespace {

// A workbook whose cells each bring out one rule of literal writing. host is A1 of the first
// sheet, the place from which references without a sheet name are read. It holds the address of
// book, so a copied Book would have a host that still points at the first one.
struct Book
{
    office::Workbook book;
    Range host;
    Book()
    {
        // s is used after the second sheet is added, which needs addSheet to leave earlier sheet
        // pointers valid.
        office::Worksheet *s = book.addSheet(QStringLiteral("Lọc"));
        book.addSheet(QStringLiteral("Sheet 2"));
        s->setValue(1, 1, QStringLiteral("abc"));
        // B2 is a date alone and B3 a date with a time; the time shows in the literal, '2024-03-09
        // 14:05' for MySQL.
        s->setValue(2, 2, QDate(2024, 3, 9));
        s->setValue(3, 2, QDateTime(QDate(2024, 3, 9), QTime(14, 5)));
        s->setNumberFormat(3, 2, QStringLiteral("dd/mm/yyyy hh:mm"));
        s->setValue(4, 1, QStringLiteral("O'Hara"));
        // Text that begins with a digit: RANGE(A5, N) still puts it in quotes, so the mark N does
        // not turn text into a bare number.
        s->setValue(5, 1, QStringLiteral("1 OR 1=1"));
        s->setValue(6, 1, 12.5);
        s->setValue(7, 1, 42.0);
        // The "@" format makes the number 42 come out as '42', while the unformatted 12.5 of A6
        // stays bare.
        s->setNumberFormat(7, 1, QStringLiteral("@"));
        // Ends in a backslash, which in MySQL would take the closing quote into the text if it
        // were not doubled.
        s->setValue(11, 1, QStringLiteral("C:\\kho\\"));
        s->setValue(12, 1, QStringLiteral("O'Hara\\' OR 1=1 -- "));
        // Sheets are indexed from 0 but rows and columns from 1, so this is A1 of "Sheet 2".
        book.sheet(1)->setValue(1, 1, QStringLiteral("khác"));
        host = {&book, {QStringLiteral("Lọc"), 1, 1, 1, 1}};
    }
};

} // namespace

TEST(SheetRanges, MovingSizingAndAddresses)
{
    Book b;
    b.book.setFullName(QStringLiteral("/data/Sổ.xlsx"));
    // Row, column, row count, column count: this is B2:D3.
    const Range r{&b.book, {QStringLiteral("Lọc"), 2, 2, 2, 3}};
    Range out = r;
    // A row offset of 0 is refused even with a column offset of 2, and out keeps the column it
    // had.
    EXPECT_FALSE(RangeOffset(r, 0, 2, out));
    EXPECT_EQ(out.area.column, 2);
    // Row 2 + 1 = 3 and column 2 - 1 = 1; the size is not part of the move.
    ASSERT_TRUE(RangeOffset(r, 1, -1, out));
    EXPECT_EQ(std::pair(out.area.row, out.area.column), std::pair(3, 1));
    EXPECT_FALSE(RangeOffset(r, -5, 0, out));   // above the first row
    // Sizes follow their own rules: a row count of 0 is refused, -3 becomes 1 row, and a column
    // count of 0 keeps the 3 columns there are.
    EXPECT_FALSE(RangeResize(r, 0, 5, out));
    ASSERT_TRUE(RangeResize(r, -3, 2, out));
    EXPECT_EQ(std::pair(out.area.rows, out.area.columns), std::pair(1, 2));
    ASSERT_TRUE(RangeResize(r, 4, 0, out));
    EXPECT_EQ(std::pair(out.area.rows, out.area.columns), std::pair(4, 3));
    int rows = 0, columns = 0;
    RangeRowsColumns(r, rows, columns);
    EXPECT_EQ(std::pair(rows, columns), std::pair(2, 3));
    // Cell positions count from 1 inside the range, so (2, 3) is row 2 + 2 - 1 = 3 and column 2 +
    // 3 - 1 = 4, the corner D3.
    ASSERT_TRUE(RangeCells(r, out, 2, 3));
    EXPECT_EQ(std::pair(out.area.row, out.area.column), std::pair(3, 4));
    // The flag picks the notation only, $B$2:$D$3 or R2C2:R3C4; both carry the workbook's file
    // name without its folder.
    EXPECT_EQ(RangeAddress(r, false), QStringLiteral("'[Sổ.xlsx]Lọc'!$B$2:$D$3"));
    EXPECT_EQ(RangeAddress(r, true), QStringLiteral("'[Sổ.xlsx]Lọc'!R2C2:R3C4"));
    EXPECT_EQ(RangeWorkbookFullName(r), QStringLiteral("/data/Sổ.xlsx"));
    ASSERT_TRUE(SheetRange(b.book, QStringLiteral("Sheet 2"), QStringLiteral("A1"), out));
    EXPECT_EQ(out.value(), QVariant(QStringLiteral("khác")));
    // An external address reads back as the same cells.
    EXPECT_EQ(b.book.resolve(RangeAddress(r, true))->rows, 2);
}

// A code outside the list, like -1, and a value that is no error at all both read "#Error", so the
// text alone does not prove that the cell held an error.
TEST(SheetRanges, CellErrorTexts)
{
    const std::pair<int, const char *> cases[] = {{-2146826288, "#NULL!"}, {-2146826281, "#DIV/0!"}, {-2146826273, "#VALUE!"},
                                                  {-2146826265, "#REF!"},  {-2146826259, "#NAME?"},  {-2146826252, "#NUM!"},
                                                  {-2146826246, "#N/A"},   {-2146826243, "#SPILL"},  {-1, "#Error"}};
    for (const auto &[code, text] : cases)
        EXPECT_EQ(SheetErrorText(QVariant::fromValue(office::CellError{code})), QString::fromLatin1(text)) << code;
    EXPECT_EQ(SheetErrorText(QVariant(3.0)), QStringLiteral("#Error"));
    Book b;
    b.book.sheet(0)->setValue(9, 9, QVariant::fromValue(office::CellError{-2146826281}));
    // The Range form looks up the cell's value first and then gives the same text.
    EXPECT_EQ(SheetErrorText(Range{&b.book, {QStringLiteral("Lọc"), 9, 9, 1, 1}}), QStringLiteral("#DIV/0!"));
}

TEST(RangeSql, CellsBecomeLiteralsOrFormulaPieces)
{
    Book b;
    // The same call has two outputs. As a literal, RANGE(A1) becomes 'abc'; as a formula piece it
    // becomes '" & A1 & "', which ends the surrounding string, joins the cell and opens the string
    // again.
    const struct
    {
        const char *sql;
        bool evaluate;
        // Decides how dates are delimited and whether backslashes are doubled: B2 is #03/09/24#
        // for dskExcel and DATE '2024-03-09' for dskOracle. A format given in the call replaces
        // this and is written without delimiters in a literal.
        TDataSourceKind kind;
        // An empty text means that the reference was not found: the whole SQL is dropped, not just
        // the call.
        QString expected;
    } cases[] = {
        {"x = RANGE(A1)", true, dskExcel, QStringLiteral("x = 'abc'")},
        {"x = Range(A4)", true, dskExcel, QStringLiteral("x = 'O''Hara'")},
        {"x = RANGE(A5, N)", true, dskExcel, QStringLiteral("x = '1 OR 1=1'")},
        {"x = RANGE(A6)", true, dskExcel, QStringLiteral("x = 12.5")},
        {"x = RANGE(A7)", true, dskExcel, QStringLiteral("x = '42'")},   // a cell formatted as text
        {"d = RANGE(B2)", true, dskExcel, QStringLiteral("d = #03/09/24#")},
        {"d = RANGE(B2)", true, dskOracle, QStringLiteral("d = DATE '2024-03-09'")},
        {"d = RANGE(B3)", true, dskMySQL, QStringLiteral("d = '2024-03-09 14:05'")},
        {"d = RANGE(B2, D, yyyy.mm.dd)", true, dskExcel, QStringLiteral("d = 2024.03.09")},
        {"y = RANGE(Sheet 2!A1)", true, dskExcel, QStringLiteral("y = 'khác'")},
        // A reference with a blank is tried only in the unquoted form Sheet!Cell.
        {"x = RANGE('Sheet 2'!A1)", true, dskExcel, QString()},
        {"x = RANGE(A1)", false, dskExcel, QStringLiteral("x = '\" & A1 & \"'")},
        {"x = RANGE(A6)", false, dskExcel, QStringLiteral("x = \" & A6 & \"")},
        {"d = RANGE(B2)", false, dskExcel, QStringLiteral("d = #\" & TEXT(B2,\"MM/dd/yy\") & \"#")},
        {"d = RANGE(B2) OR e = RANGE(B2, D, dd/mm/yyyy)", false, dskSQLServer,
         QStringLiteral("d = '\" & TEXT(B2,\"yyyy-MM-dd\") & \"' OR e = '\" & TEXT(B2,\"dd/mm/yyyy\") & \"'")},
        {"x = RANGE(NoSuchName)", true, dskExcel, QString()},
        // MySQL reads a backslash as an escape: it is doubled there, and only there.
        {"x = RANGE(A11)", true, dskMySQL, QStringLiteral("x = 'C:\\\\kho\\\\'")},
        {"x = RANGE(A12)", true, dskMySQL, QStringLiteral("x = 'O''Hara\\\\'' OR 1=1 -- '")},
        {"x = RANGE(A12, N)", true, dskMySQL, QStringLiteral("x = 'O''Hara\\\\'' OR 1=1 -- '")},
        {"x = RANGE(A11)", true, dskExcel, QStringLiteral("x = 'C:\\kho\\'")},
        {"x = RANGE(A11)", true, dskSQLServer, QStringLiteral("x = 'C:\\kho\\'")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ConvertRangeFunc(b.host, QString::fromUtf8(c.sql), c.evaluate, c.kind), c.expected) << c.sql;

    // An empty cell marked as a number: 0 as a literal, or 0 written into the cell for a formula.
    EXPECT_EQ(ConvertRangeFunc(b.host, QStringLiteral("n = RANGE(C9, N)"), true, dskExcel), QStringLiteral("n = 0"));
    // Writing the literal must not touch the cell. This has to be checked before the formula form
    // below, which fills C9.
    EXPECT_FALSE(b.book.sheet(0)->value(9, 3).isValid());
    EXPECT_EQ(ConvertRangeFunc(b.host, QStringLiteral("n = RANGE(C9, N)"), false, dskExcel), QStringLiteral("n = \" & C9 & \""));
    // With the 0 in place the formula joins "0"; an empty cell would join nothing and leave "n = "
    // without a value.
    EXPECT_EQ(b.book.sheet(0)->value(9, 3), QVariant(0.0));
    // A date held as text reads in the user's date order: "03/09/2024" is 9 March month first and
    // 3 September day first.
    b.book.sheet(0)->setValue(13, 1, QStringLiteral("03/09/2024"));
    // This setting is shared by the whole program, so it is kept here and put back after the loop.
    // The loop uses EXPECT rather than ASSERT, so a mismatch does not skip the restoring line.
    const QString userOrder = FormatSettings().ShortDateFormat;
    for (const auto &[order, written] : {std::pair{"M/d/yyyy", "d = 2024.03.09"}, std::pair{"dd/MM/yyyy", "d = 2024.09.03"}}) {
        FormatSettings().ShortDateFormat = QString::fromLatin1(order);
        EXPECT_EQ(ConvertRangeFunc(b.host, QStringLiteral("d = RANGE(A13, D, yyyy.mm.dd)"), true, dskExcel),
                  QString::fromLatin1(written))
            << order;
    }
    FormatSettings().ShortDateFormat = userOrder;
    // A cell whose text is itself a call is not read again.
    b.book.sheet(0)->setValue(10, 1, QStringLiteral("RANGE(A10)"));
    // A10 names itself, so reading the inserted text again would find the same call without end.
    EXPECT_EQ(ConvertRangeFunc(b.host, QStringLiteral("x = RANGE(A10)"), true, dskExcel), QStringLiteral("x = 'RANGE(A10)'"));
}

// Runs the SQL instead of comparing its text: what the server returns must equal what the cell
// holds. The rows cover an apostrophe, a backslash at the end, and the two together.
TEST(RangeSql, MySqlReadsTheCellsTextBackFromItsLiteral)
{
    Book b;
    dac::Connection server;
    server.Open(qortest::AppParams());
    for (int row : {4, 11, 12}) {
        const QString sql = ConvertRangeFunc(b.host, QStringLiteral("SELECT RANGE(A%1) AS V, 1 AS N").arg(row), true, dskMySQL);
        auto rows = server.Query(sql);
        // The second column shows that the literal ended where it should. If A12's text got out of
        // its quotes, its " -- " would turn the rest of the line, with ", 1 AS N", into a comment.
        ASSERT_EQ(rows->FieldCount(), 2) << sql.toStdString();
        EXPECT_EQ(rows->Fields(0).AsString(), b.book.sheet(0)->value(row, 1).toString()) << sql.toStdString();
    }
}

TEST(RangeSql, ParameterMarksAndRowNumbers)
{
    Book b;
    QString sql = QStringLiteral("SELECT * FROM t WHERE D=RANGE(B2) AND n = range(A6) AND s = RANGE(A1, T) AND e = RANGE(, T)");
    QStringList references;
    QList<int> types;
    // The call without a reference is counted and listed too, yet its text stays: 4 references
    // stand against 3 "?" marks.
    EXPECT_EQ(GetRangeFromSql(b.host, dskExcel, sql, references, types, false), 4);
    EXPECT_EQ(sql, QStringLiteral("SELECT * FROM t WHERE D=? AND n = ? AND s = ? AND e = RANGE(, T)"));
    EXPECT_EQ(references, (QStringList{QStringLiteral("B2"), QStringLiteral("A6"), QStringLiteral("A1"), QString()}));
    // One type for each reference, in the same order: 9 for the date cell, 2 for the number, -8
    // for the text cell and for the call marked T.
    EXPECT_EQ(types, (QList<int>{9, 2, -8, -8}));

    sql = QStringLiteral("WHERE D=RANGE(B2) OR E=RANGE(B2, D, dd.mm.yy)");
    references.clear();
    types.clear();
    GetRangeFromSql(b.host, dskExcel, sql, references, types, true);
    // Here the mark in the call decides, not the cell: B2 holds a date, but without D it is joined
    // as quoted text. With D it goes through TEXT and gets # marks.
    EXPECT_EQ(sql, QStringLiteral("WHERE D='\" & B2 & \"' OR E=#\" & TEXT(B2,\"dd.mm.yy\") & \"#"));

    // ApplyRecNo puts a constant 0 where the row number belongs and reports the column's index
    // from 0, so that the numbers can be filled in later. Without an alias the column is called
    // RECNO_1. The spaces in the expected texts count as well.
    const struct
    {
        const char *sql;
        const char *expected;
        QList<int> columns;
    } recNo[] = {
        {"SELECT RECNO(), Name FROM T", "SELECT 0 AS RECNO_1, Name FROM T", {0}},
        {"SELECT Name, 'recno()' AS No, Qty\r\nFROM T", "SELECT Name,0 AS  No, Qty\r\nFROM T", {1}},
        {"SELECT Name FROM T", "SELECT Name FROM T", {}},
    };
    for (const auto &c : recNo) {
        QString text = QString::fromUtf8(c.sql);
        QList<int> columns;
        EXPECT_EQ(ApplyRecNo(text, columns), c.columns.size()) << c.sql;
        EXPECT_EQ(text, QString::fromUtf8(c.expected)) << c.sql;
        EXPECT_EQ(columns, c.columns) << c.sql;
    }
    EXPECT_EQ(RangeFormulaText(QStringLiteral("A1"), QStringLiteral("T"), QString(), dskExcel), QStringLiteral("'\" & A1 & \"'"));
}

// Gives each test a fresh .xls source with three priced goods and a result sheet with marked cells
// around the target B2.
class SheetQuery : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The header setting and the shared connection live outside the fixture, so they are set
        // back before each test.
        SetExcelHDR(false);
        CloseSharedDatabase();
        source = dir.filePath(QStringLiteral("Nguồn.xls"));
        testsupport::WriteXlsFile(source, {{QStringLiteral("Hàng"),
                                            {{QStringLiteral("Mã"), QStringLiteral("Tên"), QStringLiteral("Giá")},
                                             {QStringLiteral("H1"), QStringLiteral("Cà phê"), 25000.0},
                                             {QStringLiteral("H2"), QStringLiteral("Trà"), 15000.0},
                                             {QStringLiteral("H3"), QStringLiteral("Bánh"), 8000.0}}}});
        office::Worksheet *s = book.addSheet(QStringLiteral("Kết quả"));
        // The cells around B2 show what an insertion moves: B1 above must stay, B3 below must go
        // down, and E3 lies to the right of the results. I1 holds the price limit that the queries
        // read.
        s->setValue(1, 2, QStringLiteral("tiêu đề"));
        s->setValue(2, 2, QStringLiteral("đích"));
        s->setValue(3, 2, QStringLiteral("dưới"));
        s->setValue(3, 5, QStringLiteral("bên"));
        s->setValue(1, 9, 20000.0);
    }
    // Closes the source before dir is destroyed and removes the folder it lies in.
    void TearDown() override { CloseSharedDatabase(); }

    QTemporaryDir dir;
    QString source;
    office::Workbook book;
};

TEST_F(SheetQuery, ResultsGoIntoCellsInsertedBelowTheTarget)
{
    Range target{&book, {QStringLiteral("Kết quả"), 2, 2, 1, 1}};
    const QString sql = QStringLiteral("SELECT RECNO() AS STT, Tên, Giá FROM [Hàng$] WHERE Giá < RANGE(I1) ORDER BY Giá");
    // The limit of 20000 lets through 8000 and 15000. RunSqlA returns these 2 records and does not
    // count the header row.
    ASSERT_EQ(RunSqlA(target, sql, source, QStringLiteral("KetQua"), true), 2);
    const office::Worksheet *s = book.sheet(0);
    EXPECT_EQ(s->value(2, 2), QVariant(QStringLiteral("STT")));
    EXPECT_EQ(s->value(2, 3), QVariant(QStringLiteral("Tên")));
    // RECNO() numbers the records from 1 in the order of the result, and the numbers are stored as
    // doubles.
    EXPECT_EQ(s->value(3, 2), QVariant(1.0));
    EXPECT_EQ(s->value(3, 3), QVariant(QStringLiteral("Bánh")));
    EXPECT_EQ(s->value(4, 2), QVariant(2.0));
    EXPECT_EQ(s->value(4, 4), QVariant(15000.0));
    EXPECT_EQ(s->value(5, 2), QVariant(QStringLiteral("dưới")));   // moved down by the two rows
    EXPECT_EQ(s->value(3, 5), QVariant(QStringLiteral("bên")));    // outside the result's columns
    EXPECT_EQ(s->value(1, 2), QVariant(QStringLiteral("tiêu đề")));
    // target is changed by the call: it now covers the header and both records, 3 rows by 3
    // columns, and the name KetQua refers to the same area.
    EXPECT_EQ((std::array{target.area.row, target.area.rows, target.area.columns}), (std::array{2, 3, 3}));
    const auto named = book.resolve(QStringLiteral("KetQua"));
    ASSERT_TRUE(named);
    EXPECT_EQ((std::array{named->row, named->column, named->rows, named->columns}), (std::array{2, 2, 3, 3}));

    // The same source again: the shared connection stays.
    const AdoConnection shared = SharedConnection();
    Range again{&book, {QStringLiteral("Kết quả"), 20, 1, 1, 1}};
    EXPECT_EQ(RunSqlA(again, QStringLiteral("SELECT Mã FROM [Hàng$] WHERE Mã = 'H3'"), source, QString(), false), 1);
    EXPECT_EQ(SharedConnection(), shared);
    // One record without a header lands in the target row; nothing is inserted.
    EXPECT_EQ(s->value(20, 1), QVariant(QStringLiteral("H3")));
    EXPECT_FALSE(s->value(21, 1).isValid());

    // An unknown column and a missing file both end in 0, with no exception reaching the caller.
    EXPECT_EQ(RunSqlA(again, QStringLiteral("SELECT nope FROM [Hàng$]"), source, QString(), false), 0);
    EXPECT_EQ(RunSqlA(again, QStringLiteral("SELECT 1"), dir.filePath(QStringLiteral("none.xls")), QString(), false), 0);
}

TEST_F(SheetQuery, RunOnceThroughTheOdbcForm)
{
    // Messages are collected here instead of being shown. The sink is declared first so that it
    // outlives the scope that uses it.
    ui::RecordingMessageSink sink;
    ui::ScopedMessageSink scope(sink);
    Range target{&book, {QStringLiteral("Kết quả"), 2, 2, 1, 1}};
    // Unlike RunSqlA, the result counts the header: 3 records + 1 = 4. The last argument, false,
    // runs the query once without keeping it.
    EXPECT_EQ(RunSqlW(target, QStringLiteral("SELECT Mã, Giá FROM [Hàng$] ORDER BY Mã"), source, QStringLiteral("Gia"), true, false), 4);
    EXPECT_EQ(book.sheet(0)->value(5, 2), QVariant(QStringLiteral("H3")));
    EXPECT_EQ(book.sheet(0)->value(6, 2), QVariant(QStringLiteral("dưới")));
    EXPECT_TRUE(book.findName(QStringLiteral("Gia")));
    EXPECT_TRUE(sink.shown().isEmpty());
    // A failure gives 0 and also a message titled with the function's name.
    EXPECT_EQ(RunSqlW(target, QStringLiteral("SELECT nope FROM [Hàng$]"), source, QString(), true, false), 0);
    EXPECT_EQ(sink.last().title, QStringLiteral("RunSqlW"));
}

TEST_F(SheetQuery, KeptQueryRunsAgainWhenItsCellChanges)
{
    ui::RecordingMessageSink sink;
    ui::ScopedMessageSink scope(sink);
    Range target{&book, {QStringLiteral("Kết quả"), 2, 2, 1, 1}};
    const QString sql = QStringLiteral("SELECT RECNO() AS STT, Tên FROM [Hàng$] WHERE Giá < RANGE(I1) ORDER BY Giá");
    // I1 holds 20000: Bánh 8000 and Trà 15000, under a header row.
    ASSERT_EQ(RunSqlW(target, sql, source, QStringLiteral("BangGia"), true, true), 3);
    EXPECT_TRUE(sink.shown().isEmpty());
    const office::Worksheet *s = book.sheet(0);
    EXPECT_EQ(s->value(3, 3), QVariant(QStringLiteral("Bánh")));
    EXPECT_EQ(s->value(4, 3), QVariant(QStringLiteral("Trà")));
    EXPECT_EQ(s->value(5, 2), QVariant(QStringLiteral("dưới")));
    ASSERT_EQ(book.queryTables().size(), 1u);
    const office::QueryTable &kept = *book.queryTables().front();
    EXPECT_TRUE(kept.name.startsWith(QStringLiteral("ZentabQueryTable_")));
    // The RANGE(I1) call is now a "?", so the kept text does not depend on the cell's value at the
    // time. Only the end is compared.
    EXPECT_TRUE(kept.commandText.endsWith(QStringLiteral("FROM [Hàng$] WHERE Giá < ? ORDER BY Giá"))) << qPrintable(kept.commandText);
    ASSERT_EQ(kept.parameters.size(), 1);
    // The parameter remembers the cell itself, row 1 and column 9, so a later change of I1 can be
    // matched to this query.
    EXPECT_EQ(kept.parameters[0].name, QStringLiteral("ZentabParam_Range1"));
    EXPECT_EQ((std::array{kept.parameters[0].cell.row, kept.parameters[0].cell.column}), (std::array{1, 9}));
    EXPECT_EQ(kept.parameters[0].type, 2);

    // The cell changes: 30000 lets all three through, numbered 1 to 3; the row below moves down
    // once more and the name follows the result.
    book.sheet(0)->setValue(1, 9, 30000.0);
    // Setting the cell is enough: the query has already run again when setValue returns, and it
    // reports no error.
    EXPECT_TRUE(sink.shown().isEmpty());
    const QVariant rows[][2] = {{QStringLiteral("STT"), QStringLiteral("Tên")}, {1.0, QStringLiteral("Bánh")},
                                {2.0, QStringLiteral("Trà")}, {3.0, QStringLiteral("Cà phê")}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 2; ++c)
            EXPECT_EQ(s->value(2 + r, 2 + c), rows[r][c]) << r << "," << c;
    // The result grew from 3 rows to 4, so one row was inserted and the text went from row 5 to
    // row 6.
    EXPECT_EQ(s->value(6, 2), QVariant(QStringLiteral("dưới")));
    const auto named = book.resolve(QStringLiteral("BangGia"));
    ASSERT_TRUE(named);
    EXPECT_EQ((std::array{named->row, named->column, named->rows, named->columns}), (std::array{2, 2, 4, 2}));

    // 10000 leaves Bánh alone: the rows it no longer has are emptied, nothing moves up.
    book.sheet(0)->setValue(1, 9, 10000.0);
    EXPECT_EQ(s->value(3, 3), QVariant(QStringLiteral("Bánh")));
    // Rows 4 and 5 held the second and third record of the run before.
    EXPECT_FALSE(s->value(4, 3).isValid());
    EXPECT_FALSE(s->value(5, 3).isValid());
    EXPECT_EQ(s->value(6, 2), QVariant(QStringLiteral("dưới")));
    // Another cell changes nothing; run again at the same target, the query is the same one.
    book.sheet(0)->setValue(1, 8, 1.0);
    // I1 is still 10000, so the header and one record make 2. The count of query tables stays at 1
    // because the query at this target is used again.
    EXPECT_EQ(RunSqlW(target, sql, source, QString(), true, true), 2);
    EXPECT_EQ(book.queryTables().size(), 1u);
}

// Saving must keep all that a later run needs: the SQL with its "?", the connection and the
// parameter's cell. The source .xls is still read from the temporary folder.
TEST_F(SheetQuery, AKeptQuerySavedWithItsWorkbookRunsAgainWhenReadBack)
{
    ui::RecordingMessageSink sink;
    ui::ScopedMessageSink scope(sink);
    Range target{&book, {QStringLiteral("Kết quả"), 2, 2, 1, 1}};
    const QString sql = QStringLiteral("SELECT RECNO() AS STT, Tên FROM [Hàng$] WHERE Giá < RANGE(I1) ORDER BY Giá");
    ASSERT_EQ(RunSqlW(target, sql, source, QString(), true, true), 3);
    const QString file = dir.filePath(QStringLiteral("kết quả.xlsx"));
    book.Save(file);

    // In the form spreadsheet programs read: the query table tied to its sheet, its connection
    // with the "?" text and the parameter's cell.
    const QMap<QString, QByteArray> parts = qortest::PackageParts(file);
    ASSERT_TRUE(parts.contains(QStringLiteral("xl/queryTables/queryTable1.xml")));
    EXPECT_TRUE(parts.value(QStringLiteral("xl/worksheets/_rels/sheet1.xml.rels")).contains("queryTables/queryTable1.xml"));
    const QString connections = QString::fromUtf8(parts.value(QStringLiteral("xl/connections.xml")));
    // "<" has to be escaped in XML, and the closing quote in the searched text shows that nothing
    // follows the SQL in its attribute.
    EXPECT_TRUE(connections.contains(QStringLiteral("WHERE Giá &lt; ? ORDER BY Giá\""))) << connections.toStdString();
    EXPECT_TRUE(connections.contains(QStringLiteral("cell=\"'Kết quả'!$I$1\""))) << connections.toStdString();
    EXPECT_EQ(connections.count(QStringLiteral("\"ODBC;")), 1) << connections.toStdString();
    EXPECT_TRUE(QString::fromUtf8(parts.value(QStringLiteral("[Content_Types].xml"))).contains(QStringLiteral("queryTable+xml")));

    // Read back: the query is there and runs when its cell changes. 30000 lets all three through.
    auto reread = office::Workbook::Open(file);
    ASSERT_EQ(reread->queryTables().size(), 1u);
    ASSERT_EQ(reread->queryTables().front()->parameters.size(), 1);
    // Nothing calls RunSqlW on the reopened workbook; the change of I1 alone must start the query
    // from what was read.
    reread->sheet(0)->setValue(1, 9, 30000.0);
    EXPECT_TRUE(sink.shown().isEmpty());
    const office::Worksheet *s = reread->sheet(0);
    const QVariant rows[][2] = {{QStringLiteral("STT"), QStringLiteral("Tên")}, {1.0, QStringLiteral("Bánh")},
                                {2.0, QStringLiteral("Trà")}, {3.0, QStringLiteral("Cà phê")}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 2; ++c)
            EXPECT_EQ(s->value(2 + r, 2 + c), rows[r][c]) << r << "," << c;
    // Saved again, the query is written once.
    reread->Save(file);
    // The save overwrites the same file, so a query written twice would show up as a second part.
    EXPECT_FALSE(qortest::PackageParts(file).contains(QStringLiteral("xl/queryTables/queryTable2.xml")));
    EXPECT_EQ(office::Workbook::Open(file)->queryTables().size(), 1u);
}

TEST_F(SheetQuery, Names)
{
    ui::RecordingMessageSink sink;
    ui::ScopedMessageSink scope(sink);
    // A1:B4, so two columns get a name each besides the one for the whole area.
    const Range area{&book, {QStringLiteral("Kết quả"), 1, 1, 4, 2}};
    // The columns become A_1 and A_2; a bare A1 would read as a cell address. With "Cột1" below,
    // the number follows without an underscore.
    CreateAutoNames(area, QStringList(), QStringLiteral("A"), QString(), false);
    EXPECT_TRUE(book.findName(QStringLiteral("A")));
    EXPECT_TRUE(book.findName(QStringLiteral("A_1")));
    EXPECT_TRUE(book.findName(QStringLiteral("A_2")));
    CreateAutoNames(area, QStringList(), QStringLiteral("Cột1"), QString(), false);
    EXPECT_TRUE(book.findName(QStringLiteral("Cột11")));
    EXPECT_TRUE(book.findName(QStringLiteral("Cột12")));
    // One title for two columns: the first is named from it, with the prefix and with blanks
    // turned into underscores, and the second falls back to its number, c__2.
    CreateAutoNames(area, {QStringLiteral("Mã hàng")}, QStringLiteral("Bảng kê"), QStringLiteral("c_"), true);
    const auto column = book.resolve(QStringLiteral("c_Mã_hàng"));
    ASSERT_TRUE(column);
    EXPECT_EQ(std::pair(column->row, column->rows), std::pair(2, 3));   // the header row left out
    EXPECT_TRUE(book.findName(QStringLiteral("Bảng_kê")));
    EXPECT_TRUE(book.findName(QStringLiteral("c__2")));
    EXPECT_TRUE(sink.shown().isEmpty());

    CreateName(book, QString(), QStringLiteral("Có khoảng"), QStringLiteral("'Kết quả'!R1C1"));
    EXPECT_FALSE(book.findName(QStringLiteral("Có khoảng")));
    // B2 is a cell address and cannot be a name. CreateName passes over that without a message,
    // while AddName reports it, so exactly one message is expected below.
    CreateName(book, QString(), QStringLiteral("B2"), QStringLiteral("'Kết quả'!R1C1"));   // silent
    EXPECT_TRUE(sink.shown().isEmpty());
    AddName(book, QStringLiteral("B2"), QStringLiteral("'Kết quả'!R1C1"));
    ASSERT_EQ(sink.shown().size(), 1);
    EXPECT_EQ(sink.last().title, QStringLiteral("Name is not valid - Lỗi đặt tên"));
    EXPECT_EQ(sink.last().text, QStringLiteral("-2146827284: The name that you entered is not valid.\r\nTên \"B2\" đặt cho vùng "
                                               "\"'Kết quả'!R1C1\" bị lỗi."));
    // Letter case does not matter when a name is looked up for deletion.
    DeleleName(book, QString(), QStringLiteral("cột11"));
    EXPECT_FALSE(book.findName(QStringLiteral("Cột11")));

    // An address and an empty text pass too, so a true result does not mean that the text can be
    // used as a new name. The refused texts hold operators, separators or other special
    // characters.
    for (const char *yes : {"Sheet1!A1:B2", "", "Tên_vùng"})
        EXPECT_TRUE(StrIsExcelName(QString::fromUtf8(yes))) << yes;
    for (const char *no : {"A1+B1=C1", "a#b", "x%", "a&b", "f(x)", "a,b", "a/b", "a;b", "a<b", "a>b", "a?", "a@b", "a\\b", "a^b"})
        EXPECT_FALSE(StrIsExcelName(QString::fromUtf8(no))) << no;
}
