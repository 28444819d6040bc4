// The filter bar's rows of a line grid: a condition typed under ',' for decimals, '.' for thousands
// and day-first dates is read with those marks; number cells are compared by the number they hold,
// date cells by the date they show.
#include "VoucherGrid.h"

#include "controls/QorFilterRows.h"

#include <gtest/gtest.h>

namespace controlstest {
namespace {

TEST(QorFilterRows, TypedConditionsAreReadWithTheUsersMarksAndDateFormat)
{
    VoucherGrid v;
    TQorItemsGrid &g = *v.grid;
    const char *amounts[] = {"7", "1234.5", "5000"};
    const char *expiries[] = {"31/12/2025", "15/01/2026", "01/03/2026"};
    for (int row = 1; row <= 3; ++row) {
        v.Fill(row, row);
        g.SetCells(colAmount, row, QString::fromLatin1(amounts[row - 1]));
        g.SetCells(colExpiry, row, QString::fromLatin1(expiries[row - 1]));
    }
    TQorStringGridRows rows(&g);
    struct
    {
        int col;
        const char *condition;
        QList<int> shown;
    } cases[] = {
        {colAmount, "<1.000", {1}},              // 7 < 1,000; read with '.' it was 1
        {colAmount, "=1.234,5", {2}},            // 1,234.5 (shown "1.234,50")
        {colAmount, ">=1.234,5", {2, 3}},        // 1,234.5 and 5,000
        {colExpiry, "=15/01/2026", {2}},         // 15 January
        {colExpiry, ">31/12/2025", {2, 3}},      // by date, not by text ("01/03" < "31/12")
        {-1, "=5.000", {3}},                     // any column
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.condition);
        rows.FilterRows(c.col, QString::fromLatin1(c.condition));
        QList<int> shown;
        for (int row = 1; row <= 3; ++row)
            if (rows.RowShown(row))
                shown << row;
        EXPECT_EQ(shown, c.shown);
        rows.FilterRows(c.col, QString());
    }
}

} // namespace
} // namespace controlstest
