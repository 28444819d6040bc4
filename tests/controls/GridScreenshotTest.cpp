// A voucher line grid with a few filled lines and the goods editor open on the next line,
// written as a picture under the build folder (screenshots/voucher-grid.png) to be looked at.
#include "VoucherGrid.h"

#include <QDir>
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

} // namespace
} // namespace controlstest
