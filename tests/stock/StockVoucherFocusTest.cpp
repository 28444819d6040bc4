// Keys in a stock voucher's partner box: with a partner chosen, Enter or Tab goes on to the store
// box while it holds no store, else to the line grid.
#include "StockFixture.h"

#include <QApplication>
#include <QTest>

using namespace stocktest;

namespace {

class StockVoucherFocusTest : public StockFixture
{
};

TEST_F(StockVoucherFocusTest, EnterOrTabInThePartnerBoxGoesToTheStoreBoxOrTheGrid)
{
    auto receipt = open(48);
    receipt->resize(1100, 640);
    receipt->show();
    QApplication::setActiveWindow(receipt.get());
    header(*receipt, 1, kSupplier);
    const auto focusAfter = [&](int AKey) -> QWidget * {
        receipt->ebtOBJECT_ID->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
        EXPECT_TRUE(receipt->ebtOBJECT_ID->hasFocus());
        QTest::keyClick(receipt->ebtOBJECT_ID, Qt::Key(AKey));
        QCoreApplication::processEvents();
        return QApplication::focusWidget();
    };
    const auto inGrid = [&](QWidget *AWidget) {
        return AWidget == receipt->grdTK || receipt->grdTK->isAncestorOf(AWidget);
    };
    // No store yet: the store box is next, by Enter and by Tab.
    for (int key : {Qt::Key_Return, Qt::Key_Tab}) {
        receipt->ebtStock->SQLLookup()->SetID(0);
        EXPECT_EQ(focusAfter(key), receipt->ebtStock) << key;
    }
    // A store chosen: the grid.
    for (int key : {Qt::Key_Return, Qt::Key_Tab}) {
        receipt->ebtStock->SQLLookup()->SetID(kStore);
        EXPECT_TRUE(inGrid(focusAfter(key))) << key;
    }
    EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
}

} // namespace
