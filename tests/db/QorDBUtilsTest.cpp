/*
 * Checks the helpers that turn values into SQL text and those that fetch single values, rows and
 * counts. The first group of tests needs no server: it compares literals, joins and name tables
 * with fixed texts, partly under Vietnamese display settings. The second group writes with the
 * same helpers into a small table, tblitem, made anew for each test, and reads the values back.
 * Display settings and locale are global to the process, so both fixtures put them back after each
 * test. Two rules run through the file: SQL text does not depend on how values are displayed, and
 * a failing statement raises instead of giving an empty result.
 */
#include "db/QorDBUtils.h"

#include "ForwardingLink.h"
#include "QorConnectionFixture.h"
#include "SideDatabase.h"
#include "support/TimeZoneScope.h"
#include "platform/dac/DbError.h"
#include "util/QorFormat.h"
#include "util/QorTextParts.h"
#include "util/SqlGuards.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <clocale>

using qortest::QorConnectionFixture;

namespace {

// Display settings as a Vietnamese office sets them: nothing of them may reach SQL text.
void useVietnameseDisplay()
{
    // Changes three separate sources of formatting, since number and date code may draw on any of
    // them: the program's own settings, Qt's default locale and the C library's locale. A decimal
    // comma that leaked into SQL would turn 1234.5 into "1234,5", which a VALUES list reads as two
    // values.
    TQorFormatSettings &fs = FormatSettings();
    fs.DecimalSeparator = u',';
    fs.ThousandSeparator = u'.';
    fs.DateSeparator = u'-';
    fs.TimeSeparator = u'.';
    fs.ShortDateFormat = QStringLiteral("dd/MM/yyyy");
    QLocale::setDefault(QLocale(QLocale::Vietnamese, QLocale::Vietnam));
    // If the locale is not installed, setlocale returns null and changes nothing; the two settings
    // above still apply.
    std::setlocale(LC_ALL, "vi_VN.UTF-8");   // when the system has it
}

// Undoes all three changes of useVietnameseDisplay. The default settings read dates month first,
// which the tests with texts such as "1/2/2024" count on.
void restoreDisplay()
{
    FormatSettings() = TQorFormatSettings{};
    QLocale::setDefault(QLocale::c());
    std::setlocale(LC_ALL, "C");
}

// A text with every character that could end or bend a literal, and Vietnamese letters.
QString awkwardText()
{
    // The zero character is added as a QChar of its own, so it is plainly part of the text and
    // does not end it. The last piece has a backslash before a quote: an escaper that treated the
    // quote alone would make \\' of it, which reads as one backslash and then the end of the
    // literal.
    return QStringLiteral("Đồng 'một' \"hai\" C:\\new\\table\\") + QChar(u'\0') + QStringLiteral("x\r\ny")
        + QChar(0x1A) + QStringLiteral(" \\' OR 1=1 -- ");
}

// For tests that compare text and need no server.
class DBUtilsLiteralTest : public ::testing::Test
{
protected:
    // TearDown runs even when an ASSERT has ended the test early, so a test may switch the display
    // and leave it so.
    void TearDown() override { restoreDisplay(); }
};

// For tests against the server, each with an empty tblitem.
class DBUtilsTest : public QorConnectionFixture
{
protected:
    void SetUp() override
    {
        // The base comes first, because Exec needs the connection it sets up.
        QorConnectionFixture::SetUp();
        // Dropping the table first also resets its numbering, so the next ID of the new table is
        // 1. PRICE keeps four decimals, which the amounts used below fit exactly.
        Exec(QStringLiteral("DROP TABLE IF EXISTS tblitem; CREATE TABLE tblitem (ID INT AUTO_INCREMENT PRIMARY KEY, "
                            "CODE VARCHAR(20), NAME VARCHAR(200), PRICE DECIMAL(20,4), BILLDATE DATETIME) "
                            "ENGINE=InnoDB DEFAULT CHARSET=utf8 COLLATE=utf8_unicode_ci"));
    }

    void TearDown() override
    {
        // Put back before the base cleans up, so that its work runs under the ordinary settings.
        restoreDisplay();
        QorConnectionFixture::TearDown();
    }
};

} // namespace

// ---------------------------------------------------------------------------------------------
// Literals and fragments

TEST_F(DBUtilsLiteralTest, LiteralsAreTheSameUnderAnyDisplaySettings)
{
    const QDateTime moment(QDate(2024, 1, 2), QTime(13, 5, 9));
    // The same expectations are run twice, first under the default display and then under the
    // Vietnamese one. SCOPED_TRACE adds to a failure which pass it came from.
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1)
            useVietnameseDisplay();
        SCOPED_TRACE(pass == 0 ? "en-US display" : "Vietnamese display");
        EXPECT_EQ(DateToSqlStr(QDateTime(), false), QStringLiteral("NULL"));
        // 30 December 1899 at 00:00 is day zero, the value of an empty date, and is written as
        // NULL just like an invalid QDateTime.
        EXPECT_EQ(DateToSqlStr(QDateTime(QDate(1899, 12, 30), QTime(0, 0)), true), QStringLiteral("NULL"));
        EXPECT_EQ(DateToSqlStr(moment, false), QStringLiteral("'2024/01/02'"));
        EXPECT_EQ(DateToSqlStr(moment, true), QStringLiteral("'2024/01/02 13:05:09'"));
        // A time of its own cannot tell midnight from "no time": both give NULL.
        EXPECT_EQ(TimeToSqlStr(QTime(0, 0)), QStringLiteral("NULL"));
        EXPECT_EQ(TimeToSqlStr(QTime()), QStringLiteral("NULL"));
        EXPECT_EQ(TimeToSqlStr(QTime(7, 8, 9)), QStringLiteral("'07:08:09'"));
        EXPECT_EQ(IntToSqlStr(0, false), QStringLiteral("NULL"));
        // With true the result is the right side of a condition, operator included: 15 gives "=15"
        // and 0 gives "IS NULL", because "= NULL" matches no row in SQL.
        EXPECT_EQ(IntToSqlStr(0, true), QStringLiteral("IS NULL"));
        EXPECT_EQ(IntToSqlStr(15, true), QStringLiteral("=15"));
        EXPECT_EQ(IntToSqlStr(1234567, false), QStringLiteral("1234567"));
        // quint32(-1) is the largest unsigned value. It must come out as 4294967295 and not as -1,
        // so the number may not pass through a signed 32-bit type.
        EXPECT_EQ(IntToSqlStr(quint32(-1), false), QStringLiteral("4294967295"));
        EXPECT_EQ(SqlFloat(1234567.5), QStringLiteral("1234567.5"));
    }
}

TEST_F(DBUtilsLiteralTest, DateTextsAreReadInTheDisplayOrder)
{
    // Under the default settings the month comes first, so "1/2/2024" is 2 January.
    EXPECT_EQ(StrDateToSqlStr(QStringLiteral("1/2/2024"), false), QStringLiteral("'2024/01/02'"));
    EXPECT_EQ(StrDateToSqlStr(QStringLiteral("1/2/2024 1:05:09 PM"), true), QStringLiteral("'2024/01/02 13:05:09'"));
    // A text with a time does not count as a date when just a date is asked for. It gives NULL and
    // is not cut down to its date part.
    EXPECT_EQ(StrDateToSqlStr(QStringLiteral("1/2/2024 1:05:09 PM"), false), QStringLiteral("NULL"));
    EXPECT_EQ(StrDateToSqlStr(QString(), false), QStringLiteral("NULL"));
    // There is no month 13, and a text that cannot be read gives NULL instead of an error.
    EXPECT_EQ(StrDateToSqlStr(QStringLiteral("13/13/2024"), false), QStringLiteral("NULL"));
    useVietnameseDisplay();
    // Now the day comes first and the separators are "-" and ".", yet both texts lead to the same
    // literals as above.
    EXPECT_EQ(StrDateToSqlStr(QStringLiteral("02-01-2024"), false), QStringLiteral("'2024/01/02'"));
    EXPECT_EQ(StrDateToSqlStr(QStringLiteral("02-01-2024 13.05.09"), true), QStringLiteral("'2024/01/02 13:05:09'"));
}

// A QDateTime in local time is invalid when the clocks skip that moment, although it still has a
// date and a time. A DATETIME column has no time zone, so the literal must be built from these
// parts, and isValid() cannot decide whether there is a date.
TEST_F(DBUtilsLiteralTest, DatesThatTheTimeZoneSkipsAreStillDates)
{
    {
        // Berlin's clocks went from 02:00 to 03:00 on 31 March 2024.
        qortest::TimeZoneScope berlin("Europe/Berlin");
        const QDateTime gap(QDate(2024, 3, 31), QTime(2, 30));
        // Makes sure that the moment really falls into a gap; with other zone data the
        // expectations below would prove nothing.
        ASSERT_FALSE(gap.isValid()) << "the zone data lack the change";
        EXPECT_EQ(DateToSqlStr(gap, true), QStringLiteral("'2024/03/31 02:30:00'"));
        EXPECT_EQ(DateToSqlStr(gap, false), QStringLiteral("'2024/03/31'"));
        EXPECT_EQ(StrDateToSqlStr(QStringLiteral("3/31/2024 2:30"), true), QStringLiteral("'2024/03/31 02:30:00'"));
    }
    {
        // São Paulo's summer time of 2018 began at midnight: 4 November had no 00:00.
        qortest::TimeZoneScope saoPaulo("America/Sao_Paulo");
        ASSERT_FALSE(QDateTime(QDate(2018, 11, 4), QTime(0, 0)).isValid()) << "the zone data lack the change";
        // A date without a time stands for its midnight, and on this day there was none. Read by
        // way of local time, the date would be lost.
        EXPECT_EQ(StrDateToSqlStr(QStringLiteral("11/04/2018"), false), QStringLiteral("'2018/11/04'"));
        // Midnight of an ordinary day is written out in full. It means "no date" on day zero
        // alone.
        EXPECT_EQ(DateToSqlStr(QDateTime(QDate(2018, 11, 4), QTime(0, 0)), true), QStringLiteral("'2018/11/04 00:00:00'"));
    }
}

TEST_F(DBUtilsLiteralTest, ATimeAloneIsOnDayZeroAndOnlyItsMidnightIsNull)
{
    // A text with just a time is placed on day zero: "10:30" becomes 30 December 1899, 10:30.
    EXPECT_EQ(StrDateToSqlStr(QStringLiteral("10:30"), true), QStringLiteral("'1899/12/30 10:30:00'"));
    // Asked for a date, a text without one gives NULL. DateToSqlStr below differs: it is handed a
    // QDateTime on day zero at 6:00 and writes that day.
    EXPECT_EQ(StrDateToSqlStr(QStringLiteral("10:30"), false), QStringLiteral("NULL"));
    EXPECT_EQ(StrDateToSqlStr(QStringLiteral("0:00"), true), QStringLiteral("NULL"));
    const QDateTime sixOnDayZero(QDate(1899, 12, 30), QTime(6, 0));
    EXPECT_EQ(DateToSqlStr(sixOnDayZero, true), QStringLiteral("'1899/12/30 06:00:00'"));
    EXPECT_EQ(DateToSqlStr(sixOnDayZero, false), QStringLiteral("'1899/12/30'"));
    // The day before day zero is a date like any other, so a test for "zero or less" would be
    // wrong here.
    EXPECT_EQ(DateToSqlStr(QDateTime(QDate(1899, 12, 29), QTime(0, 0)), false), QStringLiteral("'1899/12/29'"));
    // The year is filled up to four digits: 800 becomes "0800".
    EXPECT_EQ(DateToSqlStr(QDateTime(QDate(800, 1, 5), QTime(0, 0)), false), QStringLiteral("'0800/01/05'"));
}

TEST_F(DBUtilsLiteralTest, TextLiterals)
{
    // With true the result is a complete literal in double quotes. With false just the inside is
    // escaped, and the caller has to put the quotes around it.
    EXPECT_EQ(StrToSqlStr(QStringLiteral("O'Brien"), true), QStringLiteral("\"O\\'Brien\""));
    EXPECT_EQ(StrToSqlStr(QStringLiteral("O'Brien"), false), QStringLiteral("O\\'Brien"));
    // Blank text becomes NULL when a whole literal is asked for. Without quotes the blanks stay,
    // because the caller has already opened a literal and the word NULL would end up inside it.
    EXPECT_EQ(StrToSqlStr(QStringLiteral("   "), true), QStringLiteral("NULL"));
    EXPECT_EQ(StrToSqlStr(QStringLiteral(" \t "), true), QStringLiteral("NULL"));
    EXPECT_EQ(StrToSqlStr(QString(), true), QStringLiteral("NULL"));
    EXPECT_EQ(StrToSqlStr(QStringLiteral("   "), false), QStringLiteral("   "));
    EXPECT_EQ(StrToSqlStr(QStringLiteral("a\\b"), true), QStringLiteral("\"a\\\\b\""));
    // A double quote no longer ends the literal early.
    EXPECT_EQ(StrToSqlStr(QStringLiteral("say \"hi\""), true), QStringLiteral("\"say \\\"hi\\\"\""));
    // "%" stays as it is: it has a meaning in LIKE patterns but none in a literal.
    EXPECT_EQ(StrToSqlStr(QStringLiteral("Hàng hóa 50%"), true), QStringLiteral("\"Hàng hóa 50%\""));
}

TEST_F(DBUtilsLiteralTest, AccountJoinsAndFilters)
{
    // Without aliases the tables go by their own names, and the second join refers to the first by
    // "tblaccount".
    EXPECT_EQ(GetAccountJoinSql(QStringLiteral("ii.ACCOUNT_ID"), QStringLiteral("LEFT")),
              QStringLiteral("LEFT JOIN tblaccount\r\n  ON ii.ACCOUNT_ID = tblaccount.ID\r\n"
                             "LEFT JOIN tblaccountcat\r\n  ON tblaccount.ACCOUNTCAT_ID = tblaccountcat.ID"));
    // With aliases the second join must use the alias, since SQL no longer knows the table by its
    // own name once it has one.
    EXPECT_EQ(GetAccountJoinSql(QStringLiteral("sr.DEBITACCOUNT_ID"), QStringLiteral("INNER"), QStringLiteral("a"),
                                QStringLiteral("ac")),
              QStringLiteral("INNER JOIN tblaccount AS a\r\n  ON sr.DEBITACCOUNT_ID = a.ID\r\n"
                             "INNER JOIN tblaccountcat AS ac\r\n  ON a.ACCOUNTCAT_ID = ac.ID"));
    EXPECT_EQ(GetInventoryAccountCatFilter(QStringLiteral("ac.ID")), QStringLiteral("ac.ID IN (23,24,25,26)"));
    EXPECT_EQ(GetAccountCatFilter4And20(QStringLiteral("ac.ID")), QStringLiteral("ac.ID IN (4,20)"));
    EXPECT_EQ(GetAccountCatFilter5And6And21(QStringLiteral("ac.ID")), QStringLiteral("ac.ID IN (5,6,21)"));
    EXPECT_EQ(GetAccountCatList4And20(), QStringLiteral("4,20"));
}

TEST_F(DBUtilsLiteralTest, CatalogKindsOfFieldNames)
{
    // Names are matched exactly, with their odd spellings and in capitals: COSACOUNNT_ID is an
    // account but COSACCOUNT_ID is not. "ACCOUNT_" counts at the front of a name, so ACCOUNT_X is
    // an account while DEBITACCOUNT_ID is unknown, and ACCOUNTCAT_ID has a kind of its own.
    const std::pair<const char *, TQorCardType> byName[] = {
        {"CUSTOMER_ID", ctCustomer},      {"SUPERVISER_ID", ctEmployee}, {"MANAGER_ID", ctEmployee},
        {"HH_ID", ctInventory},           {"COSACCOUNNT_ID", ctAccount}, {"ACCOUNT_X", ctAccount},
        {"ACCOUNT_", ctAccount},          {"INCOMEACCOUNT_ID", ctAccount}, {"ACCOUNTCAT_ID", ctAccountCat},
        {"UNIT", ctUnit},                 {"UNIT_2", ctUnit},            {"SALEUNIT_ID", ctUnit},
        {"STATUS_ID", ctContractStatus},  {"ROAD_ID", ctRoad},           {"account_id", ctUnknown},
        {"COSACCOUNT_ID", ctUnknown},     {"", ctUnknown},               {"DEBITACCOUNT_ID", ctUnknown},
    };
    for (const auto &[name, kind] : byName)
        EXPECT_EQ(GetCardTypeByFieldName(QString::fromLatin1(name)), kind) << name;

    // The way back is not an exact inverse: several field names lead to ctEmployee, but it gives
    // back EMPLOYEE_ID alone. A kind without a field gives an empty text.
    const std::pair<TQorCardType, const char *> byKind[] = {
        {ctEmployee, "EMPLOYEE_ID"}, {ctInventory, "INVENTORY_ID"}, {ctAccount, "ACCOUNT_ID"},
        {ctUnit, "UNIT_ID"},         {ctRoad, "ROAD_ID"},           {ctCompany, "COMPANY_ID"},
        {ctPersonal, ""},            {ctAsset, ""},                 {ctPeriod, ""},
        {ctUnknown, ""},
    };
    for (const auto &[kind, name] : byKind)
        EXPECT_EQ(GetFieldNameByCardType(kind), QString::fromLatin1(name)) << name;
    EXPECT_EQ(GetCardFormClass(ctCustomer), nullptr);
}

// ---------------------------------------------------------------------------------------------
// Against the server

TEST_F(DBUtilsTest, RecordCountAutoIncrementAndLastInsertID)
{
    EXPECT_EQ(GetRecordCount(cnn, QStringLiteral("tblitem")), 0);
    EXPECT_EQ(GetNextAutoIncrement(cnn, QStringLiteral("tblitem")), 1);
    // IDs are read back, never assumed: a server may number by steps (a cluster does).
    const auto idOf = [this](const char *code) {
        // Looks an ID up by the code of its row, so the expectations below hold whatever numbers
        // the server gave out.
        return Scalar(QStringLiteral("SELECT ID FROM tblitem WHERE CODE = '%1'").arg(QLatin1String(code))).toLongLong();
    };
    cnn.ExecuteDirect(QStringLiteral("INSERT INTO tblitem (CODE, NAME) VALUES ('A1', '100% bông'), ('B2', 'x')"));
    EXPECT_EQ(GetLastInsertID(cnn), idOf("A1"));   // the first row of a multi-row insert
    EXPECT_LT(idOf("A1"), idOf("B2"));
    cnn.ExecuteDirect(QStringLiteral("INSERT INTO tblitem (CODE) VALUES ('C3')"));
    EXPECT_EQ(GetLastInsertID(cnn), idOf("C3"));
    EXPECT_GT(GetNextAutoIncrement(cnn, QStringLiteral("tblitem")), idOf("C3"));
    // An unknown table gives 0 here and no error, unlike GetRecordCount below.
    EXPECT_EQ(GetNextAutoIncrement(cnn, QStringLiteral("no_such_table")), 0);

    EXPECT_EQ(GetRecordCount(cnn, QStringLiteral("tblitem")), 3);
    EXPECT_EQ(GetRecordCount(cnn, QStringLiteral("tblitem"), QStringLiteral("WHERE ID=%1").arg(idOf("A1"))), 1);
    // The "%" of the condition must reach the server as written and not be taken for a format mark
    // on the way.
    EXPECT_EQ(GetRecordCount(cnn, QStringLiteral("tblitem"), QStringLiteral("WHERE NAME LIKE '100%'")), 1);
    // A backtick would end a quoted table name early, so such a name is refused. A well-formed
    // name that does not exist is reported by the server as a DbError.
    EXPECT_THROW(GetRecordCount(cnn, QStringLiteral("tbl`item")), qor::Error);
    EXPECT_THROW(GetRecordCount(cnn, QStringLiteral("no_such_table")), dac::DbError);
}

TEST_F(DBUtilsTest, RecordCountsOnBothConnectionRoads)
{
    Exec(QStringLiteral("INSERT INTO tblitem (CODE) VALUES ('A'), ('B'), ('C')"));
    // A second connection that passes its statements on over cnn, so both roads count the same
    // three rows.
    const auto forwarded = qortest::ForwardingLink::Over(cnn);
    for (TQorConnection *c : {&cnn, forwarded.get()}) {
        SCOPED_TRACE(c->ConnectionType() == cntSQL ? "direct" : "line protocol");
        EXPECT_EQ(GetRecordCount(*c, QStringLiteral("tblitem")), 3);
        EXPECT_EQ(GetRecordCount(*c, QStringLiteral("tblitem"), QStringLiteral("WHERE CODE > 'A'")), 2);
        // The server's error must arrive as the same type over the forwarded road, so callers need
        // no separate handling.
        EXPECT_THROW(GetRecordCount(*c, QStringLiteral("no_such_table")), dac::DbError);
    }
}

TEST_F(DBUtilsTest, AutoIncrementOfThisCompanyDatabaseOnly)
{
    // Another company database with the same tables, further on in its numbering, and a table
    // this one does not have.
    const qortest::SideDatabase other(QStringLiteral(
        "CREATE TABLE `%1`.tblitem (ID INT AUTO_INCREMENT PRIMARY KEY, CODE VARCHAR(20)) AUTO_INCREMENT = 500;"
        "CREATE TABLE `%1`.tblonlythere (ID INT AUTO_INCREMENT PRIMARY KEY) AUTO_INCREMENT = 700"));
    Exec(QStringLiteral("INSERT INTO tblitem (CODE) VALUES ('A'), ('B')"));
    // The next number must lie above this table's highest ID and below 500, where the other
    // database's table of the same name starts. A look-up by table name alone could return that
    // 500.
    const qint64 next = GetNextAutoIncrement(cnn, QStringLiteral("tblitem"));
    EXPECT_GT(next, Scalar(QStringLiteral("SELECT MAX(ID) FROM tblitem")).toLongLong());
    EXPECT_LT(next, 500);
    // The table exists on the server but not in this database, so it counts as unknown.
    EXPECT_EQ(GetNextAutoIncrement(cnn, QStringLiteral("tblonlythere")), 0);
}

TEST_F(DBUtilsTest, ANullFieldIsNotAMissingRow)
{
    Exec(QStringLiteral("INSERT INTO tblitem (ID, CODE, NAME) VALUES (1, 'A1', NULL), (2, NULL, 'Bút')"));
    // GetSqlValue has three kinds of answer: a value, a null that is valid and means the field is
    // empty, and an invalid QVariant that means there was no row. Callers tell the last two apart
    // with isValid().
    const QVariant nullField = GetSqlValue(cnn, QStringLiteral("SELECT NAME FROM tblitem WHERE ID = 1"));
    EXPECT_TRUE(nullField.isValid()) << "a row came back";
    EXPECT_TRUE(nullField.isNull()) << "its field holds no value";
    // Compares the type, so that a null field always looks like SqlNullValue().
    EXPECT_EQ(nullField.typeId(), SqlNullValue().typeId());
    const QVariant noRow = GetSqlValue(cnn, QStringLiteral("SELECT NAME FROM tblitem WHERE ID = 9"));
    EXPECT_FALSE(noRow.isValid()) << "no row: the unassigned value";

    // The named field, not the first.
    EXPECT_EQ(GetSqlValue(cnn, QStringLiteral("SELECT CODE, NAME FROM tblitem WHERE ID = 2"), QStringLiteral("NAME")),
              QVariant(QStringLiteral("Bút")));
    EXPECT_EQ(GetSqlValue(cnn, QStringLiteral("SELECT NAME, CODE FROM tblitem WHERE ID = 1"), QStringLiteral("CODE")),
              QVariant(QStringLiteral("A1")));
    // The first field of this row has a value, so a null here proves that the named field was
    // read.
    EXPECT_TRUE(GetSqlValue(cnn, QStringLiteral("SELECT NAME, CODE FROM tblitem WHERE ID = 2"), QStringLiteral("CODE"))
                    .isNull());
}

TEST_F(DBUtilsTest, OneRowLookups)
{
    Exec(QStringLiteral("INSERT INTO tblitem (ID, CODE, NAME, PRICE) VALUES (1, 'A1', 'Áo', 1234.5), (2, 'B2', 'Bút', 2)"));

    // Starts with an entry of its own, to show that a look-up without a row returns false and
    // leaves the array alone.
    TQorArrayVariant values{QStringLiteral("kept")};
    EXPECT_FALSE(GetFieldValues(cnn, QStringLiteral("tblitem"), QStringLiteral("CODE, NAME"), QStringLiteral("ID=99"),
                                values, true));
    EXPECT_EQ(values, TQorArrayVariant{QStringLiteral("kept")});
    // The condition may carry an ORDER BY, and of several rows the first one counts: sorted
    // downwards by ID that is row 2. Here the array's old contents are replaced.
    ASSERT_TRUE(GetFieldValues(cnn, QStringLiteral("tblitem"), QStringLiteral("CODE, NAME"),
                               QStringLiteral("ID>0 ORDER BY ID DESC"), values, true));
    EXPECT_EQ(values, (TQorArrayVariant{QStringLiteral("B2"), QStringLiteral("Bút")}));

    // GetRowValues appends, unlike GetFieldValues: the 1 stays in front. The blank name between
    // the commas is skipped, so two fields are counted and not three.
    values = {1};
    EXPECT_EQ(GetRowValues(cnn, QStringLiteral("SELECT * FROM tblitem WHERE ID=1"), values, QStringLiteral("CODE, ,NAME")), 2);
    EXPECT_EQ(values, (TQorArrayVariant{1, QStringLiteral("A1"), QStringLiteral("Áo")}));
    values.clear();
    // A list with nothing but blanks and commas counts as no list, and all fields of the row are
    // taken.
    EXPECT_EQ(GetRowValues(cnn, QStringLiteral("SELECT CODE, ID FROM tblitem WHERE ID=1"), values, QStringLiteral(" , ")), 2);
    EXPECT_EQ(values.size(), 2);
    // Without a row the result is 0 and the array keeps its two entries.
    EXPECT_EQ(GetRowValues(cnn, QStringLiteral("SELECT * FROM tblitem WHERE ID=9"), values), 0);
    EXPECT_EQ(values.size(), 2);
    EXPECT_THROW(GetRowValues(cnn, QStringLiteral("SELECT * FROM tblitem WHERE ID=1"), values, QStringLiteral("NOPE")),
                 qor::Error);

    EXPECT_DOUBLE_EQ(GetSqlFloat(cnn, QStringLiteral("SELECT PRICE FROM tblitem WHERE ID=1")), 1234.5);
    EXPECT_DOUBLE_EQ(GetSqlFloat(cnn, QStringLiteral("SELECT CODE, PRICE FROM tblitem WHERE ID=2"), QStringLiteral("PRICE")), 2);
    // A missing row gives 0, the same as a stored zero. Where the difference matters, GetSqlValue
    // has to be used.
    EXPECT_DOUBLE_EQ(GetSqlFloat(cnn, QStringLiteral("SELECT PRICE FROM tblitem WHERE ID=9")), 0);
    EXPECT_EQ(GetSqlValue(cnn, QStringLiteral("SELECT CODE FROM tblitem WHERE ID=2")), QVariant(QStringLiteral("B2")));
    EXPECT_FALSE(GetSqlValue(cnn, QStringLiteral("SELECT CODE FROM tblitem WHERE ID=9")).isValid());

    TQorQuery q;
    q.SetSQLConnection(&cnn);
    q.SQL = QStringLiteral("SELECT * FROM tblitem");
    q.Open();
    // RecNo counts from 0, so the last of two rows is 1. Counting the rows must leave the cursor
    // there.
    q.Last();
    EXPECT_EQ(GetDataSetRowCount(q), 2);
    EXPECT_EQ(q.RecNo(), 1);
}

TEST_F(DBUtilsTest, AFailingLookupRaisesTheServersError)
{
    TQorArrayVariant values;
    try {
        GetSqlValue(cnn, QStringLiteral("SELECT X FROM no_such_table"));
        // Reached only if nothing was thrown. FAIL leaves the test at once.
        FAIL() << "a failing statement must raise";
    } catch (const dac::DbError &e) {
        // 42S02 is the SQL state for an unknown table. It is available by itself and also stands
        // at the front of the message.
        EXPECT_EQ(e.sqlState(), QStringLiteral("42S02"));
        EXPECT_TRUE(e.text().startsWith(QStringLiteral("#42S02"))) << e.what();
    }
    EXPECT_THROW(GetSqlFloat(cnn, QStringLiteral("SELEC 1")), dac::DbError);
    EXPECT_THROW(GetRowValues(cnn, QStringLiteral("SELEC 1"), values), dac::DbError);
    EXPECT_THROW(GetFieldValues(cnn, QStringLiteral("tblitem"), QStringLiteral("NOPE"), QStringLiteral("1"), values, true),
                 dac::DbError);
    // The table name goes into the statement as text, so anything that is not a name must be
    // refused.
    EXPECT_THROW(GetFieldValues(cnn, QStringLiteral("tblitem; DROP TABLE tblitem"), QStringLiteral("*"),
                                QStringLiteral("1"), values, true),
                 qor::Error);
    // Counting would raise if the table had been dropped, so the 0 shows that it is still there
    // and simply empty.
    EXPECT_EQ(GetRecordCount(cnn, QStringLiteral("tblitem")), 0);
}

TEST_F(DBUtilsTest, AwkwardTextIsStoredAndReadBackUnchanged)
{
    // The text must survive unchanged through each way of building a literal. StrToSqlStr with
    // true brings its own quotes; the others supply the inside, and the quotes are added here,
    // single or double.
    const QString text = awkwardText();
    // Through every text builder, in the quotes each is made for.
    const QStringList literals{
        StrToSqlStr(text, true),
        u'\'' + StrToSqlStr(text, false) + u'\'',
        u'\'' + SqlEscape(text) + u'\'',
        u'"' + SqlEscape(text) + u'"',
        u'\'' + EscapeSqlQuotes(text) + u'\'',
    };
    // Row i + 1 belongs to builder i, so a failure names the builder at fault.
    for (int i = 0; i < literals.size(); ++i) {
        cnn.ExecuteDirect(FormatSql(QStringLiteral("INSERT INTO tblitem (ID, NAME) VALUES (%d, %s)"), {i + 1, literals[i]}));
        EXPECT_EQ(GetSqlValue(cnn, FormatSql(QStringLiteral("SELECT NAME FROM tblitem WHERE ID=%d"), {i + 1})).toString(),
                  text)
            << "builder " << i;
    }
    EXPECT_EQ(GetRecordCount(cnn, QStringLiteral("tblitem")), literals.size());
    // The same text as a lookup condition finds exactly those rows.
    EXPECT_EQ(GetRecordCount(cnn, QStringLiteral("tblitem"), QStringLiteral("WHERE NAME = ") + StrToSqlStr(text, true)),
              literals.size());
}

TEST_F(DBUtilsTest, AnIdListThatIsNotOneRunsNothing)
{
    Exec(QStringLiteral("INSERT INTO tblitem (ID, CODE) VALUES (1, 'A'), (2, 'B'), (3, 'C')"));
    // Shows the order in which the two helpers are used: the test for an empty list comes first,
    // because "IN ()" is a syntax error, and SqlIdList then lets through nothing but a list of
    // numbers.
    const auto deleteByIds = [this](const QString &ids) {
        if (IsEmptyIdList(ids))
            return 0;
        return cnn.ExecuteDirect(QStringLiteral("DELETE FROM tblitem WHERE ID IN (") + SqlIdList(ids) + u')');
    };
    try {
        // Put in unchecked, this would close the bracket after 1,2 and add a statement of its own.
        deleteByIds(QStringLiteral("1,2);DROP TABLE tblitem"));
        FAIL() << "the list must be refused";
    } catch (const qor::Error &e) {
        EXPECT_TRUE(e.text().startsWith(QStringLiteral("Danh sách mã số (ID) không hợp lệ"))) << e.what();
    }
    EXPECT_EQ(GetRecordCount(cnn, QStringLiteral("tblitem")), 3);
    EXPECT_EQ(deleteByIds(QStringLiteral("  ")), 0);   // empty: skipped, never "IN ()"
    EXPECT_EQ(GetRecordCount(cnn, QStringLiteral("tblitem")), 3);
    // Blanks around the numbers are allowed. Rows 1 and 3 go and row 2 remains.
    EXPECT_EQ(deleteByIds(QStringLiteral(" 1, 3 ")), 2);
    EXPECT_EQ(GetRecordCount(cnn, QStringLiteral("tblitem")), 1);
}

TEST_F(DBUtilsTest, NumbersAndDatesReachTheServerAlikeUnderVietnameseSettings)
{
    useVietnameseDisplay();
    const QDateTime moment(QDate(2024, 1, 2), QTime(13, 5, 9));
    // With the display's separators, 1234567 would become "1.234.567" and 1234.5 would become
    // "1234,5"; neither may appear in the statement.
    cnn.ExecuteDirect(FormatSql(QStringLiteral("INSERT INTO tblitem (ID, PRICE, BILLDATE) VALUES (%s, %s, %s)"),
                                {IntToSqlStr(1234567, false), SqlFloat(1234.5), DateToSqlStr(moment, true)}));
    // Here the moment comes from a text typed the Vietnamese way. Both rows must therefore hold
    // the same BILLDATE, although they were built from different sources.
    cnn.ExecuteDirect(FormatSql(QStringLiteral("INSERT INTO tblitem (ID, PRICE, BILLDATE) VALUES (2, %s, %s)"),
                                {SqlFloat(-0.25), StrDateToSqlStr(QStringLiteral("02-01-2024 13.05.09"), true)}));
    EXPECT_DOUBLE_EQ(GetSqlFloat(cnn, QStringLiteral("SELECT PRICE FROM tblitem WHERE ID=1234567")), 1234.5);
    EXPECT_DOUBLE_EQ(GetSqlFloat(cnn, QStringLiteral("SELECT PRICE FROM tblitem WHERE ID=2")), -0.25);
    EXPECT_EQ(GetSqlValue(cnn, QStringLiteral("SELECT BILLDATE FROM tblitem WHERE ID=1234567")).toDateTime(), moment);
    EXPECT_EQ(GetSqlValue(cnn, QStringLiteral("SELECT BILLDATE FROM tblitem WHERE ID=2")).toDateTime(), moment);
    // IntToSqlStr with true supplies the operator, so the condition reads "WHERE ID =2".
    EXPECT_EQ(GetRecordCount(cnn, QStringLiteral("tblitem"), QStringLiteral("WHERE ID ") + IntToSqlStr(2, true)), 1);
}

TEST_F(DBUtilsTest, ADateTimeTheTimeZoneSkipsIsWrittenAndReadBack)
{
    // Set before any QDateTime is built, because the zone decides whether a local time exists.
    qortest::TimeZoneScope berlin("Europe/Berlin");
    const QDateTime gap(QDate(2024, 3, 31), QTime(2, 30));
    ASSERT_FALSE(gap.isValid()) << "the zone data lack the change";
    // An hour later on the same day and past the gap. If 2:30 were moved forward to a time that
    // exists, the two rows could become equal.
    const QDateTime ordinary(QDate(2024, 3, 31), QTime(3, 30));
    cnn.ExecuteDirect(FormatSql(QStringLiteral("INSERT INTO tblitem (ID, BILLDATE) VALUES (1, %s), (2, %s)"),
                                {DateToSqlStr(gap, true), DateToSqlStr(ordinary, true)}));
    // The server itself formats the stored value, so this checks what was written without any date
    // conversion on the way back.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT DATE_FORMAT(BILLDATE, '%Y-%m-%d %H:%i:%s') FROM tblitem WHERE ID = 1")),
              QVariant(QStringLiteral("2024-03-31 02:30:00")));

    TQorQuery q;
    q.SetSQLConnection(&cnn);
    q.SQL = QStringLiteral("SELECT BILLDATE FROM tblitem ORDER BY ID");
    q.Open();
    const QDateTime back = q.Fields(0).AsDateTime();
    // Valid, although local time has no 2:30 on this day, so the value read back cannot be a local
    // time. Its date and time are what callers may rely on.
    EXPECT_TRUE(back.isValid());
    EXPECT_EQ(back.date(), QDate(2024, 3, 31));
    EXPECT_EQ(back.time(), QTime(2, 30));
    EXPECT_EQ(q.Fields(0).AsString(), QStringLiteral("2024-03-31 02:30:00"));
    // Written once more, it gives the same literal, so reading and saving a record does not shift
    // the time.
    EXPECT_EQ(DateToSqlStr(back, true), QStringLiteral("'2024/03/31 02:30:00'"));
    q.Next();
    EXPECT_EQ(q.Fields(0).AsDateTime(), ordinary) << "a time the zone has is local time as before";
    EXPECT_EQ(GetSqlValue(cnn, QStringLiteral("SELECT BILLDATE FROM tblitem WHERE ID = 1")).toDateTime().time(), QTime(2, 30));
}

TEST_F(DBUtilsTest, ExtremeFloatsComeBackFromTheServerUnchanged)
{
    // A table of its own with a DOUBLE column, since PRICE in tblitem would round to four
    // decimals.
    Exec(QStringLiteral("DROP TABLE IF EXISTS tblfloat; CREATE TABLE tblfloat (ID INT PRIMARY KEY, V DOUBLE) ENGINE=InnoDB"));
    // The ends of the range are here: the largest double, the smallest normal one and the smallest
    // of all, 5e-324. The sum 0.1 + 0.2 needs 17 digits, 0.30000000000000004, to come back as the
    // same number.
    const double values[] = {1e300, -1e300, 1.7976931348623157e308, 2.2250738585072014e-308, 5e-324, -5e-324,
                             1e65, 1e64, 1e-30, 1.5e-30, 0.1 + 0.2, 123456789.123456789, 1e20, -0.25};
    int id = 0;
    for (const double v : values) {
        ++id;
        cnn.ExecuteDirect(FormatSql(QStringLiteral("INSERT INTO tblfloat (ID, V) VALUES (%d, %s)"), {id, SqlFloat(v)}));
        // Must directly follow the insert, because the next statement would replace the list of
        // warnings. A value that the server had cut or rounded into range would show up here.
        EXPECT_EQ(GetSqlValue(cnn, QStringLiteral("SHOW COUNT(*) WARNINGS")).toInt(), 0) << SqlFloat(v).toStdString();
        const double back = GetSqlFloat(cnn, FormatSql(QStringLiteral("SELECT V FROM tblfloat WHERE ID = %d"), {id}));
        // Compared exactly and not with a tolerance: a single wrong last digit in SqlFloat is what
        // this looks for.
        EXPECT_EQ(back, v) << SqlFloat(v).toStdString();
    }
}
