// A voucher line grid with a few filled lines and the goods editor open on the next line,
// written as a picture under the build folder (screenshots/voucher-grid.png) to be looked at.
#include "VoucherGrid.h"

#include "platform/grid/StringGridFrozen.h"

#include <QDir>
#include <QHeaderView>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace controlstest {
namespace {

TEST(GridScreenshot, FilledLinesAndAnOpenEditor)
{
    VoucherGrid v;
    v.window.setWindowTitle(QStringLiteral("Phiếu nhập kho"));
    v.Show();
    TQorItemsGrid &g = *v.grid;
    const struct
    {
        int goods;
        int stock;
        const char *expiry;
        const char *amount;
    } lines[] = {{1, 7, "31/12/2026", "1250000"}, {2, 8, "", "87500.5"}, {3, 7, "15/06/2027", "12000000"}};
    int row = 1;
    for (const auto &line : lines) {
        v.Fill(row, line.goods);
        g.SetCellCardDetailsID(colStock, row, &v.stockLink, line.stock);
        g.SetCells(colExpiry, row, QString::fromLatin1(line.expiry));
        g.SetCells(colAmount, row, QString::fromLatin1(line.amount));
        ++row;
    }
    g.ReOrderValue();
    g.SetRowCount(6);
    ASSERT_TRUE(g.FocusCell(colGoods, 4));
    v.Type(QStringLiteral("GA"));
    QCoreApplication::processEvents();
    ASSERT_TRUE(g.EditMode());

    const QDir folder(QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots"));
    QDir().mkpath(folder.path());
    EXPECT_TRUE(v.window.grab().save(folder.filePath(QStringLiteral("voucher-grid.png"))));
}

// A money grid much wider and taller than its window, scrolled right and down: the line-number
// column and the totals row stay where they are, show the rows and columns beside them, and a
// cell moved to comes out from under them.
TEST(GridScreenshot, FixedColumnAndFooterStayWhileTheDataScroll)
{
    struct Restore
    {
        TQorFormatSettings saved = FormatSettings();
        ~Restore() { FormatSettings() = saved; }
    } restore;
    FormatSettings().DecimalSeparator = u',';
    FormatSettings().ThousandSeparator = u'.';
    QWidget window;
    window.setWindowTitle(QStringLiteral("Kế hoạch bán hàng theo tháng"));
    window.resize(430, 250);
    TQorStringGrid g(&window);
    g.setGeometry(0, 0, 430, 250);
    g.SetColCount(13);
    g.SetFixedRows(1);
    g.SetFixedCols(1);
    g.SetRowCount(1 + 30 + 1);
    g.SetFixedFooters(1);
    g.SetFloatFormat(QStringLiteral("%.0n"));
    g.SetColWidths(0, 70);
    g.SetCells(0, 0, QStringLiteral("STT"));
    for (int month = 1; month <= 12; ++month) {
        g.SetCells(month, 0, QStringLiteral("Tháng %1").arg(month));
        g.SetColWidths(month, 95);
        g.FFloatCols.set(std::size_t(month));
        g.FFooterSumCols.set(std::size_t(month));
    }
    for (int row = 1; row <= 30; ++row) {
        g.SetCells(0, row, QString::number(row));
        for (int month = 1; month <= 12; ++month)
            g.SetCells(month, row, QString::number(row * 1000 + month * 10));
    }
    g.SetCells(0, 31, QStringLiteral("Cộng"));
    g.UpdateFooter();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    auto *cols = g.FrozenColsView();
    auto *footers = g.FrozenFootersView();
    ASSERT_TRUE(cols->isVisible());
    ASSERT_TRUE(footers->isVisible());
    ASSERT_TRUE(g.FrozenCornerView()->isVisible());

    g.horizontalScrollBar()->setValue(g.horizontalScrollBar()->maximum());
    g.verticalScrollBar()->setValue(g.verticalScrollBar()->maximum() / 2);
    QCoreApplication::processEvents();
    ASSERT_LT(g.columnViewportPosition(0), 0) << "the grid's own first column has scrolled away";
    const QRect area = g.viewport()->geometry();
    // The fixed column: at the left edge, as wide as the column, beside the rows the grid shows.
    EXPECT_EQ(cols->geometry().left(), area.left());
    EXPECT_EQ(cols->width(), 70);
    EXPECT_EQ(cols->columnViewportPosition(0), 0);
    const int y = area.height() / 3;
    EXPECT_EQ(cols->indexAt(QPoint(5, y)).row(), g.indexAt(QPoint(cols->width() + 5, y)).row());
    // The footer: on the bottom edge, its cells under the grid's columns.
    EXPECT_EQ(footers->geometry().bottom(), area.bottom());
    EXPECT_EQ(footers->geometry().left(), area.left());
    for (int month : {11, 12})
        EXPECT_EQ(footers->columnViewportPosition(month), g.columnViewportPosition(month)) << month;
    // What the user sees: the heading colour of the fixed cells on the left and bottom edges.
    const QImage shot = g.grab().toImage();
    const QColor fixed = g.palette().color(QPalette::Button);
    EXPECT_EQ(shot.pixelColor(area.left() + 3, area.top() + y), fixed);
    EXPECT_EQ(shot.pixelColor(area.center().x(), area.bottom() - 3), fixed);
    EXPECT_EQ(shot.pixelColor(area.left() + 3, area.bottom() - 3), fixed);

    const QDir folder(QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots"));
    QDir().mkpath(folder.path());
    EXPECT_TRUE(window.grab().save(folder.filePath(QStringLiteral("grid-fixed-parts-scrolled.png"))));

    // A cell moved to is shown beside the fixed column and above the footer.
    ASSERT_TRUE(g.FocusCell(1, 30));
    QCoreApplication::processEvents();
    const QRect cell = g.visualRect(g.currentIndex());
    EXPECT_GE(cell.left(), cols->width());
    EXPECT_LE(cell.bottom(), footers->geometry().top() - area.top() - 1);
}

} // namespace
} // namespace controlstest
