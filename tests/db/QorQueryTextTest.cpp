/*
 * Checks query and connection texts built from plain arguments: the company and period condition
 * of a WHERE clause, and the provider string for opening a workbook by its file extension. The
 * condition also depends on the global CurrentCompanyID, which the first test sets and puts back
 * to 0.
 */
#include "db/QorCompanyPeriodWhere.h"
#include "db/QorDBUtils.h"
#include "db/QorExcelConnStr.h"

#include <gtest/gtest.h>

TEST(QorQueryTextTest, CompanyPeriodWhere)
{
    CurrentCompanyID = 3;
    // A company of 0 falls back to the current one, here 3, unless noDefault is set. Period 0 and
    // negative numbers add no condition, and company -2 does not fall back either, so the last
    // case gives an empty text.
    const struct
    {
        int period;
        QString alias;
        int company;
        bool noDefault;
        QString expected;
    } cases[] = {
        {7, QStringLiteral("HD"), 0, false, QStringLiteral("HD.COMPANY_ID = 3 AND HD.PERIOD_ID = 7")},
        {7, QString(), 5, false, QStringLiteral("COMPANY_ID = 5 AND PERIOD_ID = 7")},
        {0, QStringLiteral("A"), 0, false, QStringLiteral("A.COMPANY_ID = 3")},
        {7, QStringLiteral("A"), 0, true, QStringLiteral("A.PERIOD_ID = 7")},
        {0, QString(), 0, true, QString()},
        {-1, QString(), -2, false, QString()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(GetCompanyPeriodWhere(c.period, c.alias, c.company, c.noDefault), c.expected);
    CurrentCompanyID = 0;

    QString text = QStringLiteral("WHERE X = 1");
    // With true as the second argument the text stays as it was, although a company and a period
    // are given.
    AppendCompanyPeriodWhere(QStringLiteral("HD"), true, text, 3, 7);
    EXPECT_EQ(text, QStringLiteral("WHERE X = 1"));
}

TEST(QorQueryTextTest, WorkbookConnectionStrings)
{
    const QString jet = QStringLiteral(
        "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%s;Extended Properties=\"Excel 8.0;HDR=Yes;IMEX=1\";");
    const QString ace = QStringLiteral(
        "Provider=Microsoft.ACE.OLEDB.12.0;Data Source=%s;Extended Properties=\"Excel 12.0 Xml;HDR=YES\";");
    // The extension must end the name and match in case: "book.XLS" and "my.xls/book" get no
    // format.
    const struct
    {
        QString file;
        QString format;
    } cases[] = {
        {QStringLiteral("/d/book.xls"), jet},
        {QStringLiteral("C:\\d\\book.xlsx"), ace},
        {QStringLiteral("book.xlsm"), ace},
        {QStringLiteral("book.XLS"), QString()},
        {QStringLiteral("book.xl"), QString()},
        {QStringLiteral("book.csv"), QString()},
        {QStringLiteral("my.xls/book"), QString()},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(GetExcelConnStrFormat(c.file), c.format) << qPrintable(c.file);
        // Where no format is expected, the replacement leaves an empty text, so the connection
        // string must be empty too.
        EXPECT_EQ(GetExcelConnStr(c.file), QString(c.format).replace(QStringLiteral("%s"), c.file)) << qPrintable(c.file);
    }
}
