// The money vouchers and the stock counts lay out their parts whenever their window changes size:
// the line grid takes the room between the header and the totals, and the totals stay under it.
#include "StockFixture.h"

#include "controls/QorEdit.h"
#include "stock/QorCashVoucher.h"
#include "stock/QorGeneralJournal.h"
#include "stock/QorOpeningObjects.h"
#include "stock/QorSalePayment.h"
#include "stock/QorStockTake.h"

#include <QApplication>

using namespace stocktest;

namespace {

class VoucherFormLayoutTest : public StockFixture
{
protected:
    struct Placed
    {
        QRect grid, total;
    };

    // The grid's and a total's places after the window took ASize.
    template <class TForm>
    static Placed PlacedAt(TForm &AForm, TQorEdit *ATotal, QSize ASize)
    {
        AForm.resize(ASize);
        QApplication::processEvents();
        return {AForm.grdTK->geometry(), ATotal->geometry()};
    }

    // The form of ACommand shown at 1000 x 620, then made 200 wider and 100 taller: the grid grows
    // by as much, its total ATotal moves down with the bottom and stays under the grid.
    template <class TForm>
    static std::unique_ptr<TForm> ExpectPartsFollowTheWindow(int ACommand, TQorEdit *TForm::*ATotal)
    {
        SCOPED_TRACE(ACommand);
        auto form = open<TForm>(ACommand);
        TQorEdit *total = (*form).*ATotal;
        form->resize(1000, 620);
        form->show();
        const Placed small = PlacedAt(*form, total, {1000, 620});
        const Placed large = PlacedAt(*form, total, {1200, 720});
        EXPECT_EQ(large.grid.height(), small.grid.height() + 100);
        EXPECT_EQ(large.grid.width(), small.grid.width() + 200);
        EXPECT_EQ(large.total.top(), small.total.top() + 100);
        EXPECT_GE(small.total.top(), small.grid.bottom());
        EXPECT_GE(large.total.top(), large.grid.bottom());
        return form;
    }
};

} // namespace

// The cash receipt, the payment of invoices, the accounting voucher, the opening balances by
// object and the periodic count.
TEST_F(VoucherFormLayoutTest, GridAndTotalsFollowTheWindowsSize)
{
    const auto cash = ExpectPartsFollowTheWindow<TfrmReceiveDetails>(50, &TfrmReceiveDetails::edtTotal);
    // The grand total keeps to the right edge.
    const int wide = PlacedAt(*cash, cash->edtTotal, {1200, 720}).total.right();
    EXPECT_EQ(PlacedAt(*cash, cash->edtTotal, {1000, 720}).total.right(), wide - 200);
    ExpectPartsFollowTheWindow<TfrmSalePayment>(46, &TfrmSalePayment::edtPaymentAmount);
    ExpectPartsFollowTheWindow<TfrmGeneralJournal>(97, &TfrmGeneralJournal::edtDebit);
    ExpectPartsFollowTheWindow<TfrmOpeningObjects>(70, &TfrmOpeningObjects::edtItemsAmount);
    ExpectPartsFollowTheWindow<TfrmPeriodicCount>(74, &TfrmPeriodicCount::edtTotal);
}
