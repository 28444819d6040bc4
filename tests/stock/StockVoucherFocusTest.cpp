// Keys in a stock voucher's partner and store boxes: Enter or Tab goes on to the store box while it
// holds no store, else to the line grid, whether a partner is chosen or not; leaving a box by the
// mouse moves the focus nowhere else. (Enter in a partner box that must be filled and is still empty
// opens its search list instead, as every required lookup does.)
#include "StockFixture.h"

#include "controls/QorMemo.h"

#include <QApplication>
#include <QTest>

using namespace stocktest;

namespace {

class StockVoucherFocusTest : public StockFixture
{
protected:
    // A purchase receipt on screen with a supplier and a store chosen.
    std::unique_ptr<TfrmStockReceive> shownReceipt()
    {
        auto receipt = open(48);
        receipt->resize(1100, 640);
        receipt->show();
        QApplication::setActiveWindow(receipt.get());
        header(*receipt, 1, kSupplier);
        return receipt;
    }
};

TEST_F(StockVoucherFocusTest, EnterOrTabInThePartnerOrStoreBoxGoesToTheEmptyStoreBoxOrTheGrid)
{
    auto receipt = shownReceipt();
    const auto focusAfter = [&](TQorEditBtn *ABox, int AKey) -> QWidget * {
        ABox->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
        EXPECT_TRUE(ABox->hasFocus());
        QTest::keyClick(ABox, Qt::Key(AKey));
        QCoreApplication::processEvents();
        return QApplication::focusWidget();
    };
    const auto inGrid = [&](QWidget *AWidget) {
        return AWidget == receipt->grdTK || receipt->grdTK->isAncestorOf(AWidget);
    };
    struct Case {
        const char *name;
        qint64 partner, store;
        bool fromStoreBox;
        bool toGrid; // else to the store box
    };
    const Case cases[] = {
        {"partner chosen, no store", kSupplier, 0, false, false},
        {"no partner, no store", 0, 0, false, false},
        {"partner chosen, store chosen", kSupplier, kStore, false, true},
        {"no partner, store chosen", 0, kStore, false, true},
        {"in the store box, store chosen", kSupplier, kStore, true, true},
        {"in the store box, no store", kSupplier, 0, true, false},
    };
    // The partner is optional here (an internal voucher's), so Enter in it empty does not open its
    // search list.
    receipt->ebtOBJECT_ID->SetAllowEmpty(true);
    for (const Case &c : cases) {
        for (int key : {Qt::Key_Return, Qt::Key_Tab}) {
            receipt->ebtOBJECT_ID->SQLLookup()->SetID(c.partner);
            receipt->ebtStock->SQLLookup()->SetID(c.store);
            QWidget *after = focusAfter(c.fromStoreBox ? receipt->ebtStock : receipt->ebtOBJECT_ID, key);
            if (c.toGrid)
                EXPECT_TRUE(inGrid(after)) << c.name << " key " << key;
            else
                EXPECT_EQ(after, receipt->ebtStock) << c.name << " key " << key;
        }
    }
    EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
}

TEST_F(StockVoucherFocusTest, AClickOutOfThePartnerBoxLeavesTheFocusWhereItWasPut)
{
    auto receipt = shownReceipt();
    receipt->ebtStock->SQLLookup()->SetID(0);
    receipt->ebtOBJECT_ID->setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
    receipt->memNAME->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget *>(receipt->memNAME));
}

} // namespace
