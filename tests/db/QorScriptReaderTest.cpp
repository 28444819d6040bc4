/*
 * Checks how a dump script is cut into statements and how the DEFINER clause is taken out of
 * CREATE statements. readAll runs a byte string through a TQorScriptReader and collects what comes
 * out, and the reader tests compare that with the statements or line numbers they expect. The last
 * test calls WithoutDefiner directly on single statements. The scripts are held in memory.
 */
#include "db/QorDumpObjects.h"
#include "db/QorScriptRunnerReader.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace {

// The two lists grow together in readAll: lines[i] is the line on which statements[i] starts.
struct Read
{
    QList<QByteArray> statements;
    QList<int> lines;
};

// The reader works on the open buffer, so the buffer is declared first and outlives it. Next
// returning false ends the script.
Read readAll(const QByteArray &script)
{
    QBuffer buffer;
    buffer.setData(script);
    buffer.open(QIODevice::ReadOnly);
    TQorScriptReader reader(buffer);
    Read r;
    QByteArray s;
    int line = 0;
    while (reader.Next(s, line)) {
        r.statements.append(s);
        r.lines.append(line);
    }
    return r;
}

} // namespace

TEST(QorScriptReader, SplitsAsTheCommandLineClientDoes)
{
    struct Case
    {
        const char *script;
        QList<QByteArray> want;
    } cases[] = {
        {"select 1; select 2", {"select 1", "select 2"}},
        {"insert into t values ('a;b','it''s;','\\';x'),(\"c;d\");", {"insert into t values ('a;b','it''s;','\\';x'),(\"c;d\")"}},
        {"select `x;y` from t;", {"select `x;y` from t"}},
        {"-- a comment; here\nselect 1; # more; text\nselect 2;", {"select 1", "select 2"}},
        {"select 1 /* a; b */ + 1;", {"select 1   + 1"}},
        {"/* only comments; */ -- and this\n;  ;", {}},
        {"select 1--1; select 2", {"select 1--1", "select 2"}},
        {"/*!40101 SET NAMES utf8 */;\n/*M!999999\\- enable the sandbox mode */\nselect 1;",
         {"/*!40101 SET NAMES utf8 */", "/*M!999999\\- enable the sandbox mode */\nselect 1"}},
        {"DELIMITER ;;\nCREATE TRIGGER t BEFORE INSERT ON x FOR EACH ROW BEGIN SET @a = 1; SET @b = ';'; END ;;\n"
         "DELIMITER ;\nselect 3;",
         {"CREATE TRIGGER t BEFORE INSERT ON x FOR EACH ROW BEGIN SET @a = 1; SET @b = ';'; END", "select 3"}},
        {"delimiter $$\r\nselect 1$$\r\ndelimiter ;\r\nselect 2;\r\n", {"select 1", "select 2"}},
        {"\xEF\xBB\xBFselect 'Việt; Nam';", {"select 'Việt; Nam'"}},
        {"select 'unterminated; text", {"select 'unterminated; text"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(readAll(QByteArray(c.script)).statements, c.want) << c.script;
}

TEST(QorScriptReader, CountsLinesInsideQuotesAndComments)
{
    const Read r = readAll("-- head\n/* two\nlines */\nselect 'a\nb';\n\n  select 2;\nselect\n3;");
    EXPECT_EQ(r.lines, (QList<int>{4, 7, 8}));
}

TEST(QorScriptReader, ReadsStatementsLongerThanItsBuffer)
{
    // Rows of text with quotes and semicolons, well past the reader's 4 MB chunks.
    QByteArray row = "('a;b''c\\'d', 12.5, NULL)";
    QByteArray big = "INSERT INTO t VALUES " + row;
    // 9 << 20 is 9,437,184 bytes, so the statement runs over at least two chunk boundaries.
    while (big.size() < 9 << 20)
        big += "," + row;
    const Read r = readAll(big + ";\nselect 1;");
    ASSERT_EQ(r.statements.size(), 2);
    EXPECT_EQ(r.statements[0], big);
    EXPECT_EQ(r.statements[1], "select 1");
}

// Just the clause goes and the spaces around it stay, hence the double space in the results. SQL
// SECURITY DEFINER, a column named DEFINER and quoted text that looks like the clause are left as
// they were.
TEST(QorDumpObjects, DefinerLeavesCreateStatements)
{
    struct Case
    {
        const char *in;
        const char *want;
    } cases[] = {
        {"CREATE ALGORITHM=UNDEFINED DEFINER=`root`@`localhost` SQL SECURITY DEFINER VIEW `v` AS select 1",
         "CREATE ALGORITHM=UNDEFINED  SQL SECURITY DEFINER VIEW `v` AS select 1"},
        {"CREATE DEFINER='kx ropel'@'%' TRIGGER t BEFORE INSERT ON x FOR EACH ROW SET NEW.A = 'DEFINER=`a`@`b`'",
         "CREATE  TRIGGER t BEFORE INSERT ON x FOR EACH ROW SET NEW.A = 'DEFINER=`a`@`b`'"},
        {"/*!50003 CREATE*/ /*!50017 DEFINER=`root`@`localhost`*/ /*!50003 TRIGGER t AFTER INSERT ON x FOR EACH ROW SET @a=1 */",
         "/*!50003 CREATE*/ /*!50017 */ /*!50003 TRIGGER t AFTER INSERT ON x FOR EACH ROW SET @a=1 */"},
        {"CREATE DEFINER=CURRENT_USER() VIEW v AS select 1", "CREATE  VIEW v AS select 1"},
        {"INSERT INTO t VALUES ('CREATE DEFINER=`a`@`b` VIEW')", "INSERT INTO t VALUES ('CREATE DEFINER=`a`@`b` VIEW')"},
        {"CREATE TABLE t (DEFINER INT)", "CREATE TABLE t (DEFINER INT)"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(WithoutDefiner(QString::fromUtf8(c.in)), QString::fromUtf8(c.want)) << c.in;
}
