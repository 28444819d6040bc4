// Keys in an invoice's partner box: with a partner chosen, Enter or Tab goes on to the line grid.
#include "sales/invoice/QorPurchaseInvoice.h"
#include "stock/StockFixture.h"

#include <QApplication>
#include <QTest>

namespace {

// Opens a purchase (40) and a sale (45), chooses a partner, then presses Enter and Tab in the
// partner box, expecting the keyboard focus to land in the line grid each time.
class InvoicePartnerFocusTest : public stocktest::StockFixture
{
};

TEST_F(InvoicePartnerFocusTest, EnterOrTabInThePartnerBoxGoesToTheGrid)
{
    for (int command : {40, 45}) {
        auto form = open<TfrmPurchaseInvoice>(command);
        form->resize(1100, 700);
        form->show();
        // A widget reports hasFocus() only in the active window, so the form must be shown and
        // activated before the keys are sent.
        QApplication::setActiveWindow(form.get());
        form->chbSearchInCard->setChecked(true);
        form->ebtOBJECT_ID->SQLLookup()->SetID(form->IsPurchase() ? stocktest::kSupplier : stocktest::kCustomer);
        for (int key : {Qt::Key_Return, Qt::Key_Tab}) {
            // Enter has already moved the focus to the grid when Tab's turn comes, so each key
            // starts from the box again.
            form->ebtOBJECT_ID->setFocus(Qt::OtherFocusReason);
            QCoreApplication::processEvents();
            ASSERT_TRUE(form->ebtOBJECT_ID->hasFocus()) << command;
            QTest::keyClick(form->ebtOBJECT_ID, Qt::Key(key));
            QCoreApplication::processEvents();
            QWidget *now = QApplication::focusWidget();
            // The focus may sit on a widget inside the grid, so a descendant counts too.
            EXPECT_TRUE(now == form->grdTK || form->grdTK->isAncestorOf(now))
                << command << " key " << key << ": " << (now ? now->objectName().toStdString() : std::string("none"));
        }
        EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    }
}

} // namespace
