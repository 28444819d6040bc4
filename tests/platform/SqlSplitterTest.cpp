/*
 * Checks how a text of several SQL statements is cut at its semicolons, and which texts count as
 * blank. Each case gives a text and the trimmed pieces expected from it, in order.
 */
#include "platform/dac/SqlSplitter.h"

#include <gtest/gtest.h>

using dac::splitStatements;

TEST(SqlSplitter, SplitsOnlyOutsideQuotesAndComments)
{
    // A doubled or backslashed quote does not end a string, and 1--1 starts no comment because no
    // space follows the dashes. A comment stays with the statement after it; a piece of nothing
    // but comments is dropped.
    struct Case
    {
        const char *sql;
        QStringList want;
    } cases[] = {
        {"select 1; select 2", {"select 1", "select 2"}},
        {"insert into t values ('a;b'); select \"c;d\"", {"insert into t values ('a;b')", "select \"c;d\""}},
        {"select 'it''s; ok'; select 2;", {"select 'it''s; ok'", "select 2"}},
        {"select 'a\\';b'; select 2", {"select 'a\\';b'", "select 2"}},
        {"select `x;y` from t", {"select `x;y` from t"}},
        {"-- note; here\nselect 1; # more; text\nselect 2", {"-- note; here\nselect 1", "# more; text\nselect 2"}},
        {"/* a; b */ select 1;;  ; ", {"/* a; b */ select 1"}},
        {"/* only a comment; */ -- and this\n", {}},
        {"select 1--1; select 2", {"select 1--1", "select 2"}},
        // Texts of one statement or none, without a ';': trimmed, or nothing when only comments.
        {"  select 'a' -- b\n ", {"select 'a' -- b"}},
        {"  -- only\n/* comments */", {}},
        {"# a note\nselect 1", {"# a note\nselect 1"}},
        {"/*!40101 SET NAMES utf8 */", {"/*!40101 SET NAMES utf8 */"}},
        {"", {}},
        {" \n ", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(splitStatements(QString::fromUtf8(c.sql)), c.want) << c.sql;
}

TEST(SqlSplitter, BlankText)
{
    EXPECT_TRUE(dac::isBlankSql(QStringLiteral("  -- x\n/* y */ ;")));
    EXPECT_FALSE(dac::isBlankSql(QStringLiteral("/*!40101 SET NAMES utf8 */;")));
    EXPECT_FALSE(dac::isBlankSql(QStringLiteral("select 1")));
}
