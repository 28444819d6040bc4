// An unknown goods code typed into a voucher's line grid and Enter: the goods list opens once, and
// closing it leaves the grid usable with the focus in it, however often the user does it. Goods
// chosen in the list the code cell's button or F4 opens fill the cell and the line.
#include "StockFixture.h"

#include "controls/QorEditBtn.h"
#include "framework/QorCoreCardList.h"
#include "platform/ui/ModalRunner.h"
#include "sales/QorSalesLists.h"
#include "stock/QorStockTake.h"

#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace stocktest;

namespace {

class VoucherGridListTest : public StockFixture
{
protected:
    // The stock count on screen with its store chosen, editing the goods code of its first line.
    static std::unique_ptr<TfrmPeriodicCount> countEditingCode()
    {
        RegisterSalesLists();
        RegisterCoreCardList();
        auto form = open<TfrmPeriodicCount>(74);
        form->resize(1100, 640);
        form->show();
        QApplication::setActiveWindow(form.get());
        form->ebtSTOCK_ID->SQLLookup()->SetID(kStore);
        QCoreApplication::processEvents();
        form->grdTK->EditCell(kcItem, form->grdTK->FixedRows());
        QCoreApplication::processEvents();
        return form;
    }
};

// The list's button of that caption, clicked as the user clicks it; without one the list is left.
void clickButton(QDialog &ADialog, const QString &ACaption)
{
    for (QPushButton *button : ADialog.findChildren<QPushButton *>())
        if (button->text().remove(u'&') == ACaption && button->isVisible()) {
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
    ADialog.reject();
}

void clickClose(QDialog &ADialog)
{
    clickButton(ADialog, QStringLiteral("Đóng"));
}

TEST_F(VoucherGridListTest, AnUnknownCodeOpensTheGoodsListOnceAndClosingItTwiceKeepsTheGrid)
{
    auto form = countEditingCode();
    ui::ScriptedModalRunner runner;
    ui::ScopedModalRunner inUse{runner};
    TQorItemsGrid *grid = form->grdTK;
    const int row = grid->FixedRows();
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

// The user opens the goods list from the code cell (its button, or F4), lets the list settle as a
// person looks at it, highlights BB01 and clicks "Chọn": the cell's editor is still open and shows
// the code, and Enter takes the goods into the line with their name.
TEST_F(VoucherGridListTest, GoodsChosenInTheListOfTheCodeCellFillTheLine)
{
    enum class Opened { Button, F4 };
    for (const Opened opened : {Opened::Button, Opened::F4}) {
        const char *road = opened == Opened::Button ? "button" : "F4";
        auto form = countEditingCode();
        ui::ScriptedModalRunner runner;
        ui::ScopedModalRunner inUse{runner};
        TQorItemsGrid *grid = form->grdTK;
        const int row = grid->FixedRows();
        auto *editor = qobject_cast<TQorEditBtn *>(form->edlInventory->GetEditControl());
        ASSERT_TRUE(editor && editor->isVisible()) << road;
        int listed = 0;
        runner.then([&](QDialog &ADialog) {
            // The list is on screen a while before the user clicks: whatever its opening set off
            // has run.
            QTest::qWait(50);
            auto &list = dynamic_cast<TfrmCoreCardList &>(ADialog);
            for (int r = list.grd->FixedRows(); r < list.grd->FixedRows() + list.grd->DataRowCount(); ++r)
                for (int c = 0; c < list.grd->ColCount(); ++c)
                    if (list.grd->CellValue(c, r).toString() == QStringLiteral("BB01")) {
                        list.grd->SetRow(r);
                        ++listed;
                    }
            clickButton(ADialog, QStringLiteral("Chọn"));
        });
        if (opened == Opened::Button)
            QTest::mouseClick(editor->findChild<QToolButton *>(QStringLiteral("btnShowList")), Qt::LeftButton);
        else
            QTest::keyClick(editor, Qt::Key_F4);
        QApplication::setActiveWindow(form.get());
        QTest::qWait(50);
        EXPECT_EQ(runner.opened(), 1) << road;
        EXPECT_EQ(listed, 1) << road;
        // Back in the form, the code cell's editor still edits and shows the code; Enter takes it,
        // and the line's rules go on to the counted quantity.
        ASSERT_TRUE(grid->EditMode()) << road;
        ASSERT_EQ(QApplication::focusWidget(), editor) << road;
        EXPECT_TRUE(editor->text().contains(QStringLiteral("BB01"))) << road << " " << editor->text().toStdString();
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_TRUE(grid->Cells(kcItem, row).contains(QStringLiteral("BB01"))) << road << " " << grid->Cells(kcItem, row).toStdString();
        EXPECT_EQ(grid->Cells(kcName, row), QStringLiteral("Bánh bông lan")) << road;
        const TQorCardDetails *card = grid->GetCellCardDetails(kcItem, row);
        EXPECT_TRUE(card && card->ID == kAverage) << road;
        EXPECT_EQ(grid->Row(), row) << road;
        EXPECT_EQ(grid->Col(), kcCountQty) << road;
        EXPECT_TRUE(runner.problems().isEmpty()) << road << runner.problems().join(u'|').toStdString();
    }
}

} // namespace
