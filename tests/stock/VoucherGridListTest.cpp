// An unknown goods code typed into a voucher's line grid and Enter: the goods list opens once, and
// closing it leaves the grid usable with the focus in it, however often the user does it.
#include "StockFixture.h"

#include "framework/QorCoreCardList.h"
#include "platform/ui/ModalRunner.h"
#include "sales/QorSalesLists.h"
#include "stock/QorStockTake.h"

#include <QDialog>
#include <QPushButton>
#include <QTest>

using namespace stocktest;

namespace {

class VoucherGridListTest : public StockFixture
{
};

// The list's "Đóng" button, clicked as the user clicks it.
void clickClose(QDialog &ADialog)
{
    for (QPushButton *button : ADialog.findChildren<QPushButton *>())
        if (button->text().remove(u'&') == QStringLiteral("Đóng") && button->isVisible()) {
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
    ADialog.reject();
}

TEST_F(VoucherGridListTest, AnUnknownCodeOpensTheGoodsListOnceAndClosingItTwiceKeepsTheGrid)
{
    RegisterSalesLists();
    RegisterCoreCardList();
    auto form = open<TfrmPeriodicCount>(74);
    form->resize(1100, 640);
    form->show();
    QApplication::setActiveWindow(form.get());
    form->ebtSTOCK_ID->SQLLookup()->SetID(kStore);
    ui::ScriptedModalRunner runner;
    ui::ScopedModalRunner inUse{runner};
    TQorItemsGrid *grid = form->grdTK;
    const int row = grid->FixedRows();
    QCoreApplication::processEvents();
    grid->EditCell(kcItem, row);
    QCoreApplication::processEvents();
    // The user types the code twice, each time answering the list by its close button.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        runner.then(clickClose);
        QWidget *editor = QApplication::focusWidget();
        ASSERT_TRUE(editor && editor != grid && grid->isAncestorOf(editor)) << attempt;
        ASSERT_EQ(grid->Col(), kcItem) << attempt;
        QTest::keyClicks(editor, QStringLiteral("6"));
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        // The window manager hands the activation back once the list is gone.
        QApplication::setActiveWindow(form.get());
        QCoreApplication::processEvents();
        EXPECT_EQ(runner.opened(), attempt) << "one list per Enter";
        QWidget *focus = QApplication::focusWidget();
        EXPECT_TRUE(focus && focus != grid && grid->isAncestorOf(focus)) << "the code cell's editor, attempt " << attempt;
        EXPECT_EQ(grid->Col(), kcItem) << attempt;
        EXPECT_EQ(grid->Row(), row) << attempt;
        EXPECT_TRUE(grid->EditMode()) << attempt;
        const QString cell = grid->Cells(kcItem, row);
        EXPECT_TRUE(cell.isEmpty() || cell == QStringLiteral("6")) << cell.toStdString();
    }
    EXPECT_TRUE(runner.problems().isEmpty()) << runner.problems().join(u'|').toStdString();
}

} // namespace
