// Named parameters of a statement: found outside quoted texts, names and comments, turned into
// the server's positional marks in the order they stand.
#include "db/QorDatabase.h"

#include <gtest/gtest.h>

TEST(NamedParams, MarksAreFoundOnlyOutsideQuotesAndComments)
{
    struct
    {
        const char *sql;
        const char *positional;
        QStringList names;
    } cases[] = {
        {"UPDATE t SET A = 1,PIC = :PIC WHERE ID=5", "UPDATE t SET A = 1,PIC = ? WHERE ID=5", {"PIC"}},
        {"INSERT INTO t SET N = 'a:PIC\\' :X',P = :pic ", "INSERT INTO t SET N = 'a:PIC\\' :X',P = ? ", {"pic"}},
        {"SET N = \"x:Y\",`c:Z` = :A1, B = :b_2", "SET N = \"x:Y\",`c:Z` = ?, B = ?", {"A1", "b_2"}},
        {"SELECT 1 -- :NOT\n, :YES # :NOT2\n/* :NOT3 */", "SELECT 1 -- :NOT\n, ? # :NOT2\n/* :NOT3 */", {"YES"}},
        {"SET @a := 5, x = '12:30', y = a:b", "SET @a := 5, x = '12:30', y = a:b", {}},
    };
    for (const auto &c : cases) {
        QStringList names;
        EXPECT_EQ(PositionalParamSQL(QString::fromUtf8(c.sql), names), QString::fromUtf8(c.positional)) << c.sql;
        EXPECT_EQ(names, c.names) << c.sql;
    }
}
