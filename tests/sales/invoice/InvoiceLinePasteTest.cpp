// A tax code pasted into a sale line's VAT cell with Ctrl+V or Shift+Insert is taken as typed
// text is: the cell's editor opens with the clipboard's first line, Enter finds that tax and the
// line's VAT follows it. A cell that may not be edited ignores the paste. Figures by hand.
#include "sales/invoice/InvoiceSaveFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

namespace invsave {

namespace {

enum : int { kFivePercent = 3, kEightPercent = 4 };

} // namespace

class InvoiceLinePasteTest : public InvoiceSaveTest
{
protected:
    // The line's VAT cell is current and the grid has the focus, no editor open.
    static void standOnVatCell(TQorItemsGrid &AGrid, int ARow)
    {
        AGrid.HideInplaceEdit();
        AGrid.setCurrentIndex(AGrid.model()->index(ARow - AGrid.FixedRows(), icTax));
        AGrid.setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
    }
};

// One line of 11,000,000:
// - "VAT5" with a second copied line, by Ctrl+V: 11,000,000 × 5 % = 550,000;
// - "VAT10" by Shift+Insert: 11,000,000 × 10 % = 1,100,000;
// - "VAT8" with a Windows line end, by Ctrl+V: 11,000,000 × 8 % = 880,000.
TEST_F(InvoiceLinePasteTest, APastedTaxCodeGivesTheLineThatTax)
{
    const struct
    {
        const char *clipboard;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int tax;
        const char *vat;
        const char *shownVat;
    } cases[] = {
        {"VAT5\nVAT8\n", Qt::Key_V, Qt::ControlModifier, kFivePercent, "550000", "550,000"},
        {"VAT10", Qt::Key_Insert, Qt::ShiftModifier, kTenPercent, "1100000", "1,100,000"},
        {"VAT8\r\n", Qt::Key_V, Qt::ControlModifier, kEightPercent, "880000", "880,000"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.clipboard);
        auto form = voucher(45, kCredit);
        form->resize(1280, 760);
        form->show();
        QApplication::setActiveWindow(form.get());
        lines(*form, {{kRice, "1", "11000000"}});
        TQorItemsGrid &grid = *form->grdTK;
        standOnVatCell(grid, 1);
        ASSERT_FALSE(grid.EditMode());
        ASSERT_EQ(grid.Col(), icTax);

        QGuiApplication::clipboard()->setText(QString::fromLatin1(c.clipboard));
        QTest::keyClick(&grid, c.key, c.modifiers);
        ASSERT_TRUE(grid.EditMode()) << "the paste opens the cell's editor";
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents();

        const TQorCardDetails *tax = grid.GetCellCardDetails(icTax, 1);
        ASSERT_NE(tax, nullptr);
        EXPECT_EQ(tax->ID, c.tax);
        EXPECT_EQ(form->Cell(icTaxAmount, 1).ToString(), QString::fromLatin1(c.vat));
        EXPECT_EQ(form->edtTax->text(), QString::fromLatin1(c.shownVat));
    }
}

// The VAT cell of a line without goods may not be edited: a paste there opens nothing and
// writes nothing.
TEST_F(InvoiceLinePasteTest, APasteIntoACellThatMayNotBeEditedIsIgnored)
{
    auto form = voucher(45, kCredit);
    form->resize(1280, 760);
    form->show();
    QApplication::setActiveWindow(form.get());
    TQorItemsGrid &grid = *form->grdTK;
    standOnVatCell(grid, 1);
    ASSERT_EQ(grid.Col(), icTax);
    QGuiApplication::clipboard()->setText(QStringLiteral("VAT10"));
    QTest::keyClick(&grid, Qt::Key_V, Qt::ControlModifier);
    EXPECT_FALSE(grid.EditMode());
    EXPECT_EQ(grid.Cells(icTax, 1), QString());
    EXPECT_EQ(form->edtTax->text(), QStringLiteral("0"));
}

} // namespace invsave
