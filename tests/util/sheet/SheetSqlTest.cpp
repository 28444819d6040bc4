/*
 * Checks the path from sheet-style SQL to a result on a real workbook file. The fixture writes six
 * sales rows into a temporary .xls and opens it; ConvertToSql expands VTC, SUBT and FIELDIF into
 * plain SQL, reading the pivot values from that data, and GetRS runs the result. Other tests cover
 * how sources are opened, the one shared connection, and the error texts. The header flag, last
 * source kind, stored server and shared connection live outside the fixture and outlast a test, so
 * they are reset before each one.
 */
#include "util/sheet/QorSheetSql.h"

#include "platform/core/QorError.h"
#include "platform/ui/MessageSink.h"
#include "support/XlsFixture.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Both texts have 70 characters and differ only in the last one, so their column names become
// equal once cut and need a number to stay apart.
const QString kLong1 = QString(70, u'A');
const QString kLong2 = QString(69, u'A') + u'B';

// A sales workbook as an .xls file: customers, months, categories, amounts, days and notes.
class SheetSql : public ::testing::Test
{
protected:
    // Tests here change the header flag, the source kind and the stored server without restoring
    // them. Without these resets a result would depend on which test ran before.
    void SetUp() override
    {
        // False means that the first row holds the column names: OpeningSources counts 6 records
        // this way, and 7 with a field F1 after setting it to true.
        SetExcelHDR(false);
        SetLastSourceKind(dskNone);
        ClearServer();
        CloseSharedDatabase();
        path = dir.filePath(QStringLiteral("Sales.xls"));
        // The expected texts and numbers below follow from these rows. Month 1 has the amounts 10,
        // 1.5 and 2, month 2 has 20, 5 and 3; there are two distinct days, and Note is null in
        // four rows. A changed row means new expected columns.
        testsupport::WriteXlsFile(
            path, {{QStringLiteral("Sales"),
                    {{QStringLiteral("Customer"), QStringLiteral("Month"), QStringLiteral("Category"), QStringLiteral("Amount"),
                      QStringLiteral("Day"), QStringLiteral("Note")},
                     {QStringLiteral("An"), 1.0, QStringLiteral("A1"), 10.0, QDate(2024, 1, 5), QVariant()},
                     {QStringLiteral("Bình"), 2.0, QStringLiteral("B1"), 20.0, QDate(2024, 2, 7), QStringLiteral("x")},
                     {QStringLiteral("An"), 2.0, QStringLiteral("C1"), 5.0, QDate(2024, 2, 7), QVariant()},
                     {QStringLiteral("O'Hara"), 1.0, QStringLiteral("A2"), 1.5, QDate(2024, 1, 5), QStringLiteral("y")},
                     {kLong1, 1.0, QStringLiteral("A2"), 2.0, QDate(2024, 1, 5), QVariant()},
                     {kLong2, 2.0, QStringLiteral("B2"), 3.0, QDate(2024, 2, 7), QVariant()}}}});
    }
    // Runs before the member dir is destroyed and removes its folder, so the shared connection no
    // longer holds a file in it.
    void TearDown() override { CloseSharedDatabase(); }

    // Opening also sets the last source kind, which ConvertToSql uses to pick the dialect, so a
    // test that translates for the workbook calls this first.
    AdoConnection open()
    {
        AdoConnection c = GetConnDB(path, QString(), true);
        EXPECT_EQ(GetLastSourceKind(), dskExcel);
        return c;
    }

    QTemporaryDir dir;
    QString path;
};

// Runs f and returns the text of the qor::Error it throws. Exceptions of other types pass through
// and fail the test.
QString sqlErrorOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const qor::Error &e) {
        return e.text();
    }
    // A marker instead of an empty text, so that a call that unexpectedly succeeds shows up
    // clearly in the failed comparison.
    return QStringLiteral("<no error>");
}

} // namespace

// The new columns come from the data, under the outer query's WHERE: "Amount > 4" leaves 10, 20
// and 5, hence months 1 and 2, while "Month = 1 AND Amount < 2" leaves only O'Hara's 1.5, hence
// one column.
TEST_F(SheetSql, PivotsAndConditionalsTranslate)
{
    AdoConnection c = open();
    // SUBT fills with 0 where the plain pivot fills with NULL: a SUM over nothing but NULL is NULL
    // and would make the whole difference NULL. In the date case the literal is month first
    // (#01/05/24#) while the column name is day first (05/01/2024).
    const struct
    {
        const char *sql;
        QString expected;
    } cases[] = {
        {"SELECT Customer FROM [Sales$]", QStringLiteral("SELECT Customer FROM [Sales$]")},
        {"SELECT Customer, VTC(Month, SUM, Amount) FROM [Sales$] GROUP BY Customer",
         QStringLiteral("SELECT Customer, SUM(IIF(Month=1,Amount,NULL)) AS `1`,SUM(IIF(Month=2,Amount,NULL)) AS `2` FROM [Sales$] "
                        "GROUP BY Customer")},
        {"SELECT VTC(SUBT(Month, 1, 2), SUM, Amount) FROM [Sales$]",
         QStringLiteral("SELECT SUM(IIF(Month=1,Amount,0))-SUM(IIF(Month=2,Amount,0)) FROM [Sales$]")},
        {"SELECT VTC(Category IN('A%','B%'), SUM, Amount) FROM [Sales$]",
         QStringLiteral("SELECT SUM(IIF(Category LIKE 'A%',Amount,NULL)) AS `'A%'`,SUM(IIF(Category LIKE 'B%',Amount,NULL)) AS "
                        "`'B%'` FROM [Sales$]")},
        // The values' own sort (descending), then a date field in the dialect's literals.
        {"SELECT VTC(Month, SUM, Amount, , FALSE), VTC(Day, MAX, Amount) FROM [Sales$] WHERE Amount > 4",
         QStringLiteral("SELECT SUM(IIF(Month=2,Amount,NULL)) AS `2`,SUM(IIF(Month=1,Amount,NULL)) AS `1`, "
                        "MAX(IIF(Day=#01/05/24#,Amount,NULL)) AS `05/01/2024`,MAX(IIF(Day=#02/07/24#,Amount,NULL)) AS `07/02/2024` "
                        "FROM [Sales$] WHERE Amount > 4")},
        // A value with a quote stays one literal.
        {"SELECT VTC(Customer, SUM, Amount) FROM [Sales$] WHERE Month = 1 AND Amount < 2",
         QStringLiteral("SELECT SUM(IIF(Customer='O''Hara',Amount,NULL)) AS `O'Hara` FROM [Sales$] WHERE Month = 1 AND Amount < 2")},
        // Nulls met twice make one BLANK column.
        {"SELECT VTC(Note IN(SELECT Note FROM [Sales$]), COUNT, Amount) FROM [Sales$]",
         QStringLiteral("SELECT COUNT(IIF(Note=NULL,Amount,NULL)) AS `BLANK`,COUNT(IIF(Note='x',Amount,NULL)) AS "
                        "`x`,COUNT(IIF(Note='y',Amount,NULL)) AS `y` FROM [Sales$]")},
        {"SELECT VTC(Month, SUM, (SUM(Amount), Amount*2), , , Amount>2) FROM [Sales$]",
         QStringLiteral("SELECT SUM(IIF(Month=1 AND Amount>2,Amount,NULL)) AS `1 SUM(Amount)`,SUM(IIF(Month=1 AND "
                        "Amount>2,Amount*2,NULL)) AS `1 (Amount*2)`,SUM(IIF(Month=2 AND Amount>2,Amount,NULL)) AS `2 "
                        "SUM(Amount)`,SUM(IIF(Month=2 AND Amount>2,Amount*2,NULL)) AS `2 (Amount*2)` FROM [Sales$]")},
        {"SELECT FIELDIF(Amount>4, Amount, 0, SUM, Big.One) FROM [Sales$]",
         QStringLiteral("SELECT SUM(IIF(Amount>4,Amount,0)) AS `Big_One` FROM [Sales$]")},
        // A range reference is left for the range resolution, and the loop moves past it.
        {"SELECT * FROM [Sales$] WHERE Month = RANGE(A1) OR Month = RANGE(A2)",
         QStringLiteral("SELECT * FROM [Sales$] WHERE Month = RANGE(A1) OR Month = RANGE(A2)")},
    };
    for (const auto &tc : cases)
        EXPECT_EQ(ConvertToSql(QString::fromUtf8(tc.sql), c), tc.expected) << tc.sql;

    // Long text values: 62 characters and a number.
    const QString sql = ConvertToSql(QStringLiteral("SELECT VTC(Customer, SUM, Amount) FROM [Sales$] WHERE Amount IN (2, 3)"), c);
    // Only the two long customers have the amounts 2 and 3. Their first 62 characters are equal,
    // so "_1" and "_2" are what tells the columns apart, giving names of 64 characters.
    EXPECT_TRUE(sql.contains(QStringLiteral("AS `") + QString(62, u'A') + QStringLiteral("_1`"))) << qPrintable(sql);
    EXPECT_TRUE(sql.contains(QStringLiteral("AS `") + QString(62, u'A') + QStringLiteral("_2`"))) << qPrintable(sql);
}

TEST_F(SheetSql, TheServerDialects)
{
    // The source kind alone picks the dialect here. FIELDIF needs no values from the data, so the
    // connection may be null.
    SetLastSourceKind(dskSQLServer);
    // With only a condition and a value there is no aggregate and no alias, and the missing third
    // argument becomes ELSE NULL.
    EXPECT_EQ(ConvertToSql(QStringLiteral("SELECT FIELDIF(Qty>0, Amount) FROM t"), nullptr),
              QStringLiteral("SELECT (CASE WHEN Qty>0 THEN Amount ELSE NULL END) FROM t"));
    // The quotes around the aggregate name are dropped, while those in the condition stay. With an
    // aggregate and no other value, the ELSE part is left out.
    EXPECT_EQ(FieldIfExpr(dskOracle, QStringLiteral("a=\"x\""), QStringLiteral("b"), QString(), QStringLiteral("\"SUM\""),
                          QStringLiteral("Tổng")),
              QStringLiteral("SUM(CASE WHEN a=\"x\" THEN b END) AS \"Tổng\""));
    // For this dialect the double-quoted text in the condition becomes single-quoted, and a name
    // already in brackets is not quoted again.
    EXPECT_EQ(FieldIfExpr(dskMySQL, QStringLiteral("a=\"x\""), QStringLiteral("b"), QStringLiteral("0"), QString(), QStringLiteral("[N]")),
              QStringLiteral("(CASE WHEN a='x' THEN b ELSE 0 END) AS [N]"));
    // Day, month, hour, minute and second all differ, so a swapped part shows in the text.
    const QDateTime when(QDate(2024, 3, 9), QTime(14, 5, 7));
    EXPECT_EQ(DateLiteral(dskExcel, QString(), when), QStringLiteral("#03/09/24#"));
    // The time goes into the literal because the format has time parts; the two calls with an
    // empty format give the date alone.
    EXPECT_EQ(DateLiteral(dskPostgreSQL, QStringLiteral("hh:nn:ss"), when), QStringLiteral("'2024-03-09 14:05:07'"));
    EXPECT_EQ(DateLiteral(dskOracle, QString(), when), QStringLiteral("DATE '2024-03-09'"));
    // The same letters mm stand for the month after dd and for the minutes after hh, and text in
    // single quotes is copied without its quotes.
    EXPECT_EQ(FormatDateText(QStringLiteral("dd/mm/yyyy hh:mm 'h'"), when), QStringLiteral("09/03/2024 14:05 h"));
}

TEST_F(SheetSql, TranslatedQueriesRunOnTheWorkbook)
{
    AdoConnection c = open();
    AdoRecordset rs = GetRS(QStringLiteral("SELECT Customer, VTC(Month, SUM, Amount) FROM [Sales$] WHERE Customer = 'An' "
                                           "GROUP BY Customer"),
                            c);
    // Customer plus one column for each month in which An bought. It is an ASSERT because the
    // lines below index into the fields.
    ASSERT_EQ(rs->fieldCount(), 3);
    EXPECT_EQ(rs->fields()[1].name, QStringLiteral("1"));
    // An has 10 in month 1 and 5 in month 2, and GROUP BY folds both rows into one record.
    EXPECT_EQ(rs->value(1).toDouble(), 10.0);
    EXPECT_EQ(rs->value(2).toDouble(), 5.0);
    EXPECT_EQ(CountRecordsetRows(*rs), 1);
}

// Messages are compared to the letter, so a change of their wording has to be made here too.
TEST_F(SheetSql, TranslationErrors)
{
    AdoConnection c = open();
    // SUBT needs a field and two values to subtract; here the second value is missing.
    EXPECT_EQ(sqlErrorOf([&] { ConvertToSql(QStringLiteral("SELECT VTC(SUBT(Month, 1), SUM, Amount) FROM [Sales$]"), c); }),
              QStringLiteral("Error in function SUBT() with parmameters."));
    EXPECT_EQ(sqlErrorOf([&] { ConvertToSql(QStringLiteral("SELECT VTC(Month IN(), SUM, Amount) FROM [Sales$]"), c); }),
              QStringLiteral("Error in function IN() with parmameters."));
    EXPECT_TRUE(sqlErrorOf([&] { ConvertToSql(QStringLiteral("SELECT VTC(Month, SUM) FROM [Sales$]"), c); })
                    .endsWith(QStringLiteral("Invalid paramters in function ValuesToColumns (VTC).")));
    // The field is first used when its distinct values are read, so the error is the one GetRS
    // reports. Only the start is compared, as the SQL syntax help follows it.
    EXPECT_TRUE(sqlErrorOf([&] { ConvertToSql(QStringLiteral("SELECT VTC(Nope, SUM, Amount) FROM [Sales$]"), c); })
                    .startsWith(QStringLiteral("GetRS: SQL Syntax:\r\n-2147467259: no such column: Nope\r\n")));
}

TEST_F(SheetSql, OpeningSources)
{
    // A workbook, the first row as names or as data.
    AdoConnection c = GetConnXLS(path.toUpper().replace(QStringLiteral("SALES.XLS"), QStringLiteral("sales.xls")), true);
    ASSERT_TRUE(c);
    // The folder part was upper-cased and the file name lower-cased, so on a case-sensitive file
    // system this opens only if the path is looked up without regard to case.
    EXPECT_EQ(GetRS(QStringLiteral("SELECT Customer FROM [Sales$]"), c)->RecordCount(), 6);
    SetExcelHDR(true);
    c = GetConnXLS(path, true);
    // With the first row as data the columns are called F1 and so on, and the heading row counts
    // as a record: 6 + 1 = 7.
    EXPECT_EQ(GetRS(QStringLiteral("SELECT F1 FROM [Sales$]"), c)->RecordCount(), 7);

    const QString missing = dir.filePath(QStringLiteral("none.xls"));
    // The last argument chooses how a failure is reported: false gives a null connection, true
    // throws.
    EXPECT_EQ(GetConnXLS(missing, false), nullptr);
    EXPECT_EQ(sqlErrorOf([&] { GetConnXLS(missing, true); }), QStringLiteral("file can not found \"%1\".").arg(missing));
    const QString mdb = dir.filePath(QStringLiteral("k.mdb"));
    // The temporary QFile creates an empty file and closes it at the end of the statement, so the
    // errors below are not about a missing file.
    QFile(mdb).open(QIODevice::WriteOnly);
    EXPECT_EQ(GetConnXLS(mdb, true), nullptr);   // not a workbook: none, and no error
    EXPECT_EQ(sqlErrorOf([&] { GetConnDB(mdb, QStringLiteral("pw"), true); }),
              QStringLiteral("Provider cannot be found. It may not be properly installed."));

    // A name without extension: a file while no server is stored, a SQL Server database after.
    EXPECT_EQ(sqlErrorOf([&] { GetConnDB(QStringLiteral("KhoHang"), QString(), true); }),
              QStringLiteral("Can not found file \"KhoHang\"."));
    // The file exists but is of no known kind, so the message is the general connection error and
    // not the one for a missing file.
    const QString other = dir.filePath(QStringLiteral("notes.txt"));
    QFile(other).open(QIODevice::WriteOnly);
    EXPECT_EQ(sqlErrorOf([&] { GetConnDB(other, QString(), true); }),
              QStringLiteral("Can not connect to database \"%1\".\r\nError: ").arg(other));
    EXPECT_EQ(GetConnDB(other, QString(), false), nullptr);
    EXPECT_EQ(sqlErrorOf([&] { GetConnDB(QStringLiteral("/no/such/folder/a.xls"), QString(), true); }),
              QStringLiteral("Can not found file \"/no/such/folder/a.xls\"."));
    // From here on a bare name means a database on this server, so the same call now fails on the
    // provider instead of the file.
    SetServer(QStringLiteral("srv"), QStringLiteral("sa"), QStringLiteral("secret-pw"), false, QString());
    EXPECT_EQ(sqlErrorOf([&] { GetConnDB(QStringLiteral("KhoHang"), QString(), true); }),
              QStringLiteral("Provider cannot be found. It may not be properly installed."));
    // GetConnDB3 still takes the name as a path, even with a server stored.
    EXPECT_EQ(GetConnDB3(QStringLiteral("KhoHang"), false), nullptr);
    EXPECT_EQ(sqlErrorOf([&] { GetConnDB3(QStringLiteral("KhoHang"), true); }), QStringLiteral("Can not found path \"KhoHang\"."));

    // A connection text is opened as it is.
    AdoConnection byText;
    // GetConnDB2 returns -1 on success and 0 on failure, and hands the connection back through its
    // second argument.
    EXPECT_EQ(GetConnDB2(QStringLiteral("Provider=Microsoft.ACE.OLEDB.12.0;Data Source=") + path
                             + QStringLiteral(";Extended Properties=\"Excel 12.0 Xml;HDR=YES\";"),
                         byText, QStringLiteral("pw"), true),
              -1);
    // HDR=YES in the text wins over SetExcelHDR(true), which is still in force from above: the
    // heading row is not counted.
    EXPECT_EQ(GetRS(QStringLiteral("SELECT COUNT(*) FROM [Sales$]"), byText)->value(0).toInt(), 6);
    EXPECT_EQ(GetConnDB2(QStringLiteral("DRIVER=/tmp/x.so;PWD=secret-pw"), byText, QString(), false), 0);
    // The error text must not repeat the password given in the connection text.
    const QString refused = sqlErrorOf([&] { GetConnDB(QStringLiteral("DRIVER=/tmp/x.so;PWD=secret-pw"), QString(), true); });
    EXPECT_FALSE(refused.contains(QStringLiteral("secret-pw"))) << qPrintable(refused);
}

TEST_F(SheetSql, TheSharedConnection)
{
    ASSERT_TRUE(OpenSharedDatabase(path, QString()));
    // Holding this reference keeps the connection object alive after it is replaced, so its state
    // can still be read below.
    const AdoConnection first = SharedConnection();
    EXPECT_EQ(SharedDatabaseName(), path);
    EXPECT_TRUE(OpenSharedDatabase(path, QString()));
    EXPECT_EQ(SharedConnection(), first);   // the same source: kept

    // A source that does not open leaves the open one alone.
    EXPECT_FALSE(OpenSharedDatabase(dir.filePath(QStringLiteral("none.xls")), QString()));
    EXPECT_EQ(SharedConnection(), first);
    EXPECT_EQ(first->State(), ado::adStateOpen);

    // A copy under another name has the same contents but counts as another source.
    const QString second = dir.filePath(QStringLiteral("Copy.xls"));
    ASSERT_TRUE(QFile::copy(path, second));
    ASSERT_TRUE(OpenSharedDatabase(second, QString()));
    EXPECT_NE(SharedConnection(), first);
    // Replacing the shared connection closes the old one, even for callers that still hold it.
    EXPECT_EQ(first->State(), ado::adStateClosed);
    CloseSharedDatabase();
    EXPECT_EQ(SharedConnection(), nullptr);
}

TEST_F(SheetSql, RecordsetsAndTheirErrors)
{
    AdoConnection c = open();
    // With false as the last argument a bad statement gives a null recordset; without it, the call
    // throws.
    EXPECT_EQ(GetRS(QStringLiteral("SELEC nothing"), c, 8, 4, 3, false), nullptr);
    const QString crlf = QStringLiteral("\r\n");
    // The help text mixes "\r\n" and "\r\r" breaks, and the comparison is exact, so both kinds
    // have to stay where they are.
    EXPECT_EQ(sqlErrorOf([&] { GetRS(QStringLiteral("SELEC nothing"), c); }),
              QStringLiteral("GetRS: SQL Syntax:") + crlf + QStringLiteral("-2147467259: near \"SELEC\": syntax error") + crlf
                  + QString(54, u'_') + crlf + QStringLiteral("SQL syntax must follow structure:\r\r")
                  + QStringLiteral("SELECT select_list FROM table_source") + crlf + QStringLiteral("[WHERE search_condition]") + crlf
                  + QStringLiteral("[GROUP BY group_by_expression]") + crlf + QStringLiteral("[HAVING search_condition]") + crlf
                  + QStringLiteral("[ORDER BY order_expression [ASC|DESC]]\r\r") + QStringLiteral("Key word in [ ] can be ignore."));
    EXPECT_EQ(sqlErrorOf([&] { GetRS(QStringLiteral("SELECT 1"), nullptr); }), QStringLiteral("Can not connect to database."));
    EXPECT_EQ(GetRS(QStringLiteral("SELECT 1"), nullptr, 8, 4, 3, false), nullptr);
    AdoRecordset empty = GetRS(QStringLiteral("SELECT * FROM [Sales$] WHERE Amount > 1000"), c);
    // Counting must cope with a recordset that has no current record, and must leave it open.
    EXPECT_EQ(CountRecordsetRows(*empty), 0);
    EXPECT_EQ(empty->State(), ado::adStateOpen);
    AdoRecordset all = GetRS(QStringLiteral("SELECT Customer FROM [Sales$] ORDER BY Amount DESC"), c);
    // Moves off the first record, Bình with 20, so the checks below show that all 6 rows are
    // counted from any position and not just the 5 that remain.
    all->MoveNext();
    EXPECT_EQ(CountRecordsetRows(*all), 6);
    EXPECT_EQ(all->value(0), QVariant(QStringLiteral("Bình")));   // back on the first record
}

TEST_F(SheetSql, ConnectionTexts)
{
    ui::RecordingMessageSink sink;
    // While this scope lives, messages go to the sink, where the test can read them. OpenConnText
    // reports a failure as a message and returns null instead of throwing.
    ui::ScopedMessageSink scope(sink);
    EXPECT_EQ(OpenConnText(QStringLiteral("ODBC=DSN=NoSuchSource;PWD=hidden-pw"), QString()), nullptr);
    // An ASSERT, because last() below needs a message to look at.
    ASSERT_EQ(sink.shown().size(), 1);
    EXPECT_EQ(sink.last().title, QStringLiteral("Connection Error"));
    // Compared without regard to case, so a password that was upper-cased on its way into the
    // message is found as well.
    EXPECT_FALSE(sink.last().text.contains(QStringLiteral("HIDDEN-PW"), Qt::CaseInsensitive));

    // The FILE= part is found behind another setting, and its path is opened as a workbook.
    AdoConnection byFile = OpenConnText(QStringLiteral("x=1;FILE=") + path, QString());
    ASSERT_TRUE(byFile);
    EXPECT_EQ(GetLastSourceKind(), dskExcel);
    EXPECT_TRUE(OpenConnText(path, QString()));
}
