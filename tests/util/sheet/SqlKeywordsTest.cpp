// The keywords of a workbook query are whole words: a column named FROM_DATE, DATE_FROM or
// WHERE_USED never ends a select list or starts a clause.
#include "util/sheet/QorRangeSql.h"
#include "util/sheet/QorSheetSql.h"

#include <gtest/gtest.h>

namespace {

// A line break counts as a blank and an underscore as part of a word. In the first case FROM_DATE
// takes positions 8 to 16, so the keyword is found at 18.
TEST(SqlKeywords, AWordIsFoundOnlyBetweenBlanksOrTheTextsEnds)
{
    const struct
    {
        const char *word;
        const char *text;
        // 1-based and inclusive: FROM at position 10 is found from 10 but no longer from 11.
        int from;
        int expected; // 1-based, 0 for none
    } cases[] = {
        {"FROM", "SELECT FROM_DATE FROM T", 1, 18},
        {"FROM", "SELECT DATE_FROM, X FROM T", 1, 21},
        {"FROM", "SELECT FROMAGE\nFROM T", 1, 16},
        {"FROM", "SELECT FROM_DATE, TO_DATE_FROM FROM_T", 1, 0},
        {"FROM", "FROM", 1, 1},
        {"FROM", "SELECT A FROM T", 10, 10},
        {"FROM", "SELECT A FROM T", 11, 0},
        {"WHERE", "SELECT * FROM T WHERE_USED", 1, 0},
        {"GROUP BY", "SELECT A FROM T_GROUP BY_X GROUP BY A", 1, 28},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FindSqlWord(QString::fromLatin1(c.word), QString::fromLatin1(c.text), c.from), c.expected)
            << c.word << " in " << c.text << " from " << c.from;
}

TEST(SqlKeywords, ClausesAndTheSelectListStopAtWholeWords)
{
    const struct
    {
        const char *sql;
        const char *from;
        const char *where;
        const char *select;
    } cases[] = {
        {"SELECT FROM_DATE, TO_DATE FROM T1 WHERE WHERE_FLAG = 1 ORDER BY ORDER_NO", "T1", "WHERE_FLAG = 1",
         " FROM_DATE, TO_DATE "},
        {"select from_date from t where from_date > 1", "t", "from_date > 1", " from_date "},
        {"SELECT A FROM T WHERE HAVING_TAX = 1 AND GROUPING = 2 ORDER BY A", "T", "HAVING_TAX = 1 AND GROUPING = 2", " A "},
        {"SELECT A FROM ORDER_BY_T GROUP BY A", "ORDER_BY_T", "", " A "},
        {"SELECT FROM_DATE, DATE_FROM\nFROM T WHERE_USED", "T WHERE_USED", "", " FROM_DATE, DATE_FROM\n"},
        {"SELECTED FROM T", "T", "", ""},
    };
    // Keywords match in either case. With SELECTED there is no SELECT word, so the list is empty,
    // yet the FROM clause is still found.
    for (const auto &c : cases) {
        const QString sql = QString::fromLatin1(c.sql);
        EXPECT_EQ(GetFromClause(sql).trimmed(), QString::fromLatin1(c.from)) << c.sql;
        EXPECT_EQ(GetWhereClause(sql).trimmed(), QString::fromLatin1(c.where)) << c.sql;
        // Compared untrimmed, because the select list keeps the blanks and line breaks between
        // SELECT and FROM.
        EXPECT_EQ(GetSelectList(sql), QString::fromLatin1(c.select)) << c.sql;
    }
}

TEST(SqlKeywords, RowNumbersAfterAColumnNamedLikeAKeyword)
{
    QString sql = QStringLiteral("SELECT FROM_DATE, RECNO() FROM T");
    QList<int> columns;
    EXPECT_EQ(ApplyRecNo(sql, columns), 1);
    // RECNO() becomes a constant 0 whose alias carries its 1-based column position, here 2.
    EXPECT_EQ(sql, QStringLiteral("SELECT FROM_DATE,0 AS RECNO_2 FROM T"));
    // The list holds 0-based column indexes, so the second column is 1, although its alias ends in
    // 2.
    EXPECT_EQ(columns, QList<int>{1});
}

} // namespace
