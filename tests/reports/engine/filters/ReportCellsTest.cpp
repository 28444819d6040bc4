// The table of cells that the table and document exports share, over a page made by hand.
#include "reports/engine/filters/ReportCells.h"

#include <gtest/gtest.h>

namespace {

rpt::PreparedItem Memo(double x, double y, double w, const QString &text, const QVariant &value = {}, int bandRow = 0)
{
    rpt::PreparedItem item;
    item.rect = QRectF(x, y, w, 20);
    item.text = text;
    item.value = value;
    item.style = std::make_shared<rpt::MemoStyle>();
    item.bandRow = bandRow;
    return item;
}

TEST(ReportCells, ColumnsSpansHiddenZerosAndSheetWidths)
{
    rpt::PreparedPage page;
    page.paperMm = QSizeF(210, 297);
    page.items = {
        Memo(0, 0, 400, QStringLiteral("BÁO CÁO")),                                   // the title over every column
        Memo(0, 20, 100, QStringLiteral("Hàng"), {}, 1),
        Memo(100, 20, 120, QStringLiteral("1.234,50"), 1234.5, 1),                    // a number reaching over x = 150
        Memo(300, 20, 100, QString(), 0, 1),                                          // a zero the format hid
        Memo(150, 40, 250, QStringLiteral("Ngày 15 tháng 12"), {}, 2),
    };
    page.items[2].formatString = QStringLiteral("%2.2n");
    const rpt::CellTable table = rpt::PageTable(page);

    ASSERT_EQ(table.lefts, (QList<double>{0, 100, 150, 300}));
    // The last column reaches the widest memo's right edge: 400 - 300.
    EXPECT_EQ(table.widths, (QList<double>{100, 50, 150, 100}));
    ASSERT_EQ(table.rows.size(), 3);
    EXPECT_EQ(table.rows[0].cells[0].span, 4);

    const auto &cells = table.rows[1].cells;
    ASSERT_EQ(cells.size(), 3);
    EXPECT_EQ(cells[1].column, 1);
    EXPECT_EQ(cells[1].span, 2);   // 100 to 220 covers the columns at 100 and 150
    EXPECT_EQ(cells[1].kind, rpt::TableCell::Kind::Number);
    EXPECT_EQ(cells[1].number, 1234.5);
    EXPECT_EQ(rpt::SheetFormat(cells[1]), QStringLiteral("#,##0.00"));
    EXPECT_EQ(cells[2].kind, rpt::TableCell::Kind::Text);   // nothing printed, nothing in the cell
    EXPECT_TRUE(cells[2].text.isEmpty());

    // A spreadsheet widens the column at 100 to the number's 120, where paper gives it 50.
    EXPECT_EQ(rpt::SheetColumnWidths(table), (QList<double>{100, 120, 150, 100}));
}

// A number's decimals are the digits after a point that a number conversion (n, m, f, any case)
// follows in the memo's format; a format that tells none gives -1. A memo that printed only
// blanks is an empty text cell, whatever its value.
TEST(ReportCells, DecimalsFromTheFormatAndBlankMemos)
{
    const struct
    {
        const char *format;
        int decimals;
    } cases[] = {{"%2.2n", 2}, {"%.0f", 0}, {"%10.3M", 3}, {"x.y %1.12F", 12}, {"%2.n", -1}, {"%2.2d", -1},
                 {"#,##0.00", -1}, {"", -1}, {"%2.2", -1}};
    for (const auto &c : cases) {
        rpt::PreparedPage page;
        page.items = {Memo(0, 0, 100, QStringLiteral("1"), 1)};
        page.items[0].formatString = QString::fromLatin1(c.format);
        const rpt::TableCell cell = rpt::PageTable(page).rows.value(0).cells.value(0);
        EXPECT_EQ(cell.kind, rpt::TableCell::Kind::Number) << c.format;
        EXPECT_EQ(cell.decimals, c.decimals) << c.format;
    }
    rpt::PreparedPage page;
    page.items = {Memo(0, 0, 100, QStringLiteral(" \t\u00a0 "), 0), Memo(100, 0, 100, QStringLiteral(" 5 "), 5)};
    const auto cells = rpt::PageTable(page).rows.value(0).cells;
    ASSERT_EQ(cells.size(), 2);
    EXPECT_EQ(cells[0].kind, rpt::TableCell::Kind::Text);
    EXPECT_EQ(cells[1].kind, rpt::TableCell::Kind::Number);
}

// Two memos at one place of a line: the one printed later is the cell; a memo on a line of its
// own starts a row, as does the same height in another band row.
TEST(ReportCells, TheLaterMemoAtOnePlaceIsTheCellAndLinesAreRows)
{
    rpt::PreparedPage page;
    page.items = {Memo(0, 0, 100, QStringLiteral("cũ")), Memo(100, 0, 100, QStringLiteral("B")), Memo(0.4, 0.3, 100, QStringLiteral("mới")),
                  Memo(0, 30, 100, QStringLiteral("C"), {}, 1), Memo(0, 0, 100, QStringLiteral("dòng sau"), {}, 1)};
    const rpt::CellTable table = rpt::PageTable(page);
    ASSERT_EQ(table.rows.size(), 3);
    QList<QStringList> texts;
    for (const rpt::TableRow &row : table.rows) {
        texts.append(QStringList());
        for (const rpt::TableCell &cell : row.cells)
            texts.last() << cell.text;
    }
    // Band row 0 sorts before band row 1, whose line at the same height 0 is a row of its own;
    // within band row 1, 0 before 30 from the top.
    EXPECT_EQ(texts, (QList<QStringList>{{QStringLiteral("mới"), QStringLiteral("B")}, {QStringLiteral("dòng sau")}, {QStringLiteral("C")}}));
}

// A column for every left edge, whatever order the lines bring them in (0 and 300, then 0, 100
// and 200); a memo spans the columns that start before its right edge, up to the next memo of
// its line: the one from 0 to 250 is cut at 100, the one from 100 to 250 at 200, and the last,
// from 200 to 350, spans the columns at 200 and 300.
TEST(ReportCells, EveryLeftEdgeIsAColumnAndASpanEndsAtTheNextCell)
{
    rpt::PreparedPage page;
    page.items = {Memo(0, 0, 50, QStringLiteral("A")), Memo(300, 0, 50, QStringLiteral("B")), Memo(0, 30, 250, QStringLiteral("C")),
                  Memo(100, 30, 150, QStringLiteral("D")), Memo(200, 30, 150, QStringLiteral("E"))};
    const rpt::CellTable table = rpt::PageTable(page);
    EXPECT_EQ(table.lefts, (QList<double>{0, 100, 200, 300}));
    EXPECT_EQ(table.widths, (QList<double>{100, 100, 100, 50}));   // the last to the rightmost edge, 350
    ASSERT_EQ(table.rows.size(), 2);
    QList<QList<int>> places;   // column and span of each cell
    for (const rpt::TableRow &row : table.rows) {
        places.append(QList<int>());
        for (const rpt::TableCell &cell : row.cells)
            places.last() << cell.column << cell.span;
    }
    EXPECT_EQ(places, (QList<QList<int>>{{0, 1, 3, 1}, {0, 1, 1, 1, 2, 2}}));
}

} // namespace
