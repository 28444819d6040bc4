// A list grid fills its view with its last visible column, and gives that stretch back when the
// view narrows: a form first laid out wide and then placed in a smaller tab shows its last
// column whole, without a horizontal scroll.
#include "platform/dac/DataSet.h"
#include "platform/grid/DataGrid.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QScrollBar>
#include <QTableView>

namespace {

class DataGridFitTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char *name : {"A", "B", "C", "D"})
            data.AddField(QString::fromLatin1(name), dac::FieldType::String);
        data.AppendRow({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")});
        data.First();
        grid.SetDataSet(&data);
        // the grid's own first column and the last field hidden, three fields of 100 shown
        grid.SetColWidth(0, 0);
        for (int c = 1; c <= 3; ++c)
            grid.SetColWidth(c, 100);
        grid.SetColWidth(4, 0);
        grid.show();
    }

    // The grid at a width, fitted as a list fits it on each resize.
    void fitAt(int AWidth)
    {
        grid.resize(AWidth, 200);
        QApplication::processEvents();
        grid.FitToWidth();
        QApplication::processEvents();
    }

    int columnsWidth() const
    {
        int sum = 0;
        for (int c = 0; c < grid.ColCount(); ++c)
            sum += grid.ColWidth(c);
        return sum;
    }
    int viewWidth() const { return grid.View()->viewport()->width(); }

    dac::DataSet data;
    grid::DataGrid grid;
};

TEST_F(DataGridFitTest, TheLastColumnFillsTheViewAndNarrowsWithIt)
{
    fitAt(900);
    EXPECT_GT(grid.ColWidth(3), 400) << "the last visible column fills a wide view";
    EXPECT_LE(columnsWidth(), viewWidth());
    EXPECT_EQ(grid.ColWidth(4), 0) << "a hidden column is not the one stretched";

    fitAt(500);
    EXPECT_LE(columnsWidth(), viewWidth()) << "the stretch of the wider view is given back";
    EXPECT_GT(grid.ColWidth(3), 100);
    EXPECT_EQ(grid.View()->horizontalScrollBar()->maximum(), 0);

    // Too narrow for the columns' own widths: every column keeps its width, none is stretched.
    fitAt(250);
    EXPECT_EQ(grid.ColWidth(3), 100);
    EXPECT_EQ(grid.DesignColWidth(3), 100);
}

// A list reads its columns' widths before it reads its rows again and sets them back after: it
// reads the widths it gave, so the view that shrank since still fits the columns.
TEST_F(DataGridFitTest, WidthsReadBackAndSetAgainKeepTheColumnsOwnWidths)
{
    fitAt(900);
    EXPECT_EQ(grid.DesignColWidth(3), 100);
    EXPECT_EQ(grid.DesignColWidth(2), 100);
    QList<int> widths;
    for (int c = 0; c < grid.ColCount(); ++c)
        widths << grid.DesignColWidth(c);
    for (int c = 0; c < grid.ColCount(); ++c)
        grid.SetColWidth(c, widths[c]);
    EXPECT_EQ(grid.ColWidth(3), 100);
    fitAt(500);
    EXPECT_LE(columnsWidth(), viewWidth());

    // A width set by hand after the stretch is the column's own: the next fit starts from it.
    grid.SetColWidth(3, 150);
    fitAt(250);
    EXPECT_EQ(grid.ColWidth(3), 150);
}

// A total wider than its column widens the column: a total cut at its left edge reads as another
// number ("2,456,061,559.83" for 12,456,061,559.83). A total that fits, and a hidden column, keep
// their widths.
TEST_F(DataGridFitTest, AFooterTotalWiderThanItsColumnWidensItToBeReadWhole)
{
    grid.SetFloatingFooterVisible(true);
    const QString total = QStringLiteral("12,456,061,559.83");
    QFont bold = grid.font();
    bold.setBold(true);
    const int totalWidth = QFontMetrics(bold).horizontalAdvance(total);
    ASSERT_GT(totalWidth, 100) << "the total does not fit the column as it is";
    grid.SetFooterText(1, total);
    EXPECT_GE(grid.ColWidth(1), totalWidth + 6) << "the total and the footer's padding on both sides";
    grid.SetFooterText(2, QStringLiteral("7.00"));
    EXPECT_EQ(grid.ColWidth(2), 100);
    grid.SetFooterText(4, total);
    EXPECT_EQ(grid.ColWidth(4), 0);
}

// Columns wider than the view narrow the yielding column, down to its least width, so that the
// columns right of it stay in sight; the column keeps its own width to be read back, and gets
// it again when the view widens.
TEST_F(DataGridFitTest, TheYieldingColumnNarrowsSoTheLastColumnStaysInSight)
{
    grid.SetYieldingColumn(2, 40);
    fitAt(280);
    EXPECT_LE(columnsWidth(), viewWidth()) << "the three columns of 300 fit a view of about 265";
    EXPECT_LT(grid.ColWidth(2), 100);
    EXPECT_EQ(grid.ColWidth(1), 100);
    EXPECT_EQ(grid.ColWidth(3), 100);
    EXPECT_EQ(grid.DesignColWidth(2), 100);

    fitAt(200);
    EXPECT_EQ(grid.ColWidth(2), 40) << "never below its least width";

    fitAt(900);
    EXPECT_EQ(grid.ColWidth(2), 100) << "the narrowing is given back";
    EXPECT_GT(grid.ColWidth(3), 100);
}

} // namespace
