// What an invoice line takes without being typed: the batch row chosen in the goods list, and on
// a new voucher the vehicle, load, stores and partner of the line above; the caret's moves of a
// fuel sale.
#include "sales/invoice/QorPurchaseInvoice.h"

#include "controls/QorEditBtn.h"
#include "controls/QorEditBtnEditLink.h"
#include "stock/StockFixture.h"

#include <QApplication>
#include <QTest>

namespace {

using namespace stocktest;

constexpr int kTanker = 97401;

class InvoiceLineDefaultsTest : public StockFixture
{
public:
    static void SetUpTestSuite()
    {
        StockFixture::SetUpTestSuite();
        Exec(QStringLiteral("INSERT INTO tblvehicle (ID, CODE, NAME, CAPACITY) VALUES (97401, '43C-97401', 'Xe bồn 10 khối',"
                            " 10000)"));
    }

protected:
    void SetUp() override
    {
        StockFixture::SetUp();
        SessionInfo[lrAllowNegative] = 1;
    }
    static void goods(TfrmPurchaseInvoice &AForm, int ARow, int AItem, const QStringList &APicked = {})
    {
        AForm.grdTK->SetCellCardDetailsID(icItem, ARow, AForm.edlInventory, AItem);
        if (!APicked.isEmpty()) {
            TQorCardDetails *card = AForm.grdTK->GetCellCardDetails(icItem, ARow);
            card->HasArrayResult = true;
            card->ArrayResult = APicked;
        }
        AForm.EditCellDone(AForm.grdTK, icItem, ARow, true);
    }
};

// A batch chosen in the goods list brings its price (a price of 0 leaves the goods' own), its
// batch, expiry and stock on hand; the row is used once.
TEST_F(InvoiceLineDefaultsTest, ABatchChosenInTheGoodsListFillsTheSaleLine)
{
    SessionInfo[lrPackageMethod] = 1;
    const double catalogPrice = value(QStringLiteral("SELECT SALEPRICE FROM tblinventory WHERE ID = %1").arg(kFifo));
    const struct
    {
        const char *salePrice;
        QString price;
    } cases[] = {{"150000", QStringLiteral("150000")}, {"0", TQorDecimal::FromDouble(catalogPrice).ToString()}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.salePrice);
        auto form = open<TfrmPurchaseInvoice>(45);
        goods(*form, 1, kFifo,
              {QStringLiteral("UNITCOST=120"), QStringLiteral("SALEPRICE=") + QLatin1String(c.salePrice),
               QStringLiteral("PACKAGE=L02"), QStringLiteral("EXPIREDDATE=30/06/2031"), QStringLiteral("LOCATION_ID=0"),
               QStringLiteral("BALANCE=7")});
        EXPECT_EQ(form->grdTK->Cells(icPrice, 1), c.price);
        EXPECT_EQ(form->grdTK->Cells(icPackage, 1), QStringLiteral("L02"));
        EXPECT_EQ(form->grdTK->Cells(icExpiredDate, 1), QStringLiteral("30/06/2031"));
        EXPECT_EQ(form->CellComment(icItem, 1), QStringLiteral("Tồn kho là: 7"));
        EXPECT_TRUE(form->grdTK->GetCellCardDetails(icItem, 1)->ArrayResult.isEmpty());
    }
}

// On a new voucher the next line goes on the same vehicle with the same load and keeps the
// stores and partner of the line above; a stored voucher's new line takes none of it.
TEST_F(InvoiceLineDefaultsTest, ANewVouchersLineTakesTheVehicleLoadStoresAndPartnerOfTheLineAbove)
{
    auto form = open<TfrmPurchaseInvoice>(45);
    goods(*form, 1, kFifo);
    form->grdTK->SetCellCardDetailsID(icVehicle, 1, form->edlVehicle, kTanker);
    form->grdTK->SetCells(icQty, 1, QStringLiteral("8000"));
    form->grdTK->SetCellCardDetailsID(icStockIssue, 1, form->edlStock, kStore);
    form->grdTK->SetCellCardDetailsID(icObject, 1, form->edlOBJECT, kCustomer);
    goods(*form, 2, kFifo2);
    EXPECT_EQ(form->grdTK->GetCellCardDetails(icVehicle, 2)->ID, kTanker);
    EXPECT_EQ(form->grdTK->Cells(icQty, 2), QStringLiteral("8000"));
    EXPECT_EQ(form->grdTK->GetCellCardDetails(icStockIssue, 2)->ID, kStore);
    EXPECT_EQ(form->grdTK->GetCellCardDetails(icObject, 2)->ID, kCustomer);
}

TEST_F(InvoiceLineDefaultsTest, TabFromTheBarcodeBoxAndAFuelPriceMoveTheCaret)
{
    SessionInfo[lrPetrol] = 1;
    auto form = open<TfrmPurchaseInvoice>(45);
    form->show();
    QApplication::setActiveWindow(form.get());
    form->ebtInvBarcode->setFocus();
    QTest::keyClick(form->ebtInvBarcode, Qt::Key_Tab);
    EXPECT_TRUE(form->grdTK->hasFocus() || form->grdTK->isAncestorOf(QApplication::focusWidget()));

    goods(*form, 1, kFifo);
    form->grdTK->setColumnHidden(icActQty, false);
    form->grdTK->SetColWidths(icActQty, 70);
    form->grdTK->FDisableCols.reset(std::size_t(icActQty));
    form->grdTK->GotoCell(icPrice, 1);
    form->grdTK->SetCells(icPrice, 1, QStringLiteral("21000"));
    form->EditCellDone(form->grdTK, icPrice, 1, false);
    EXPECT_EQ(form->grdTK->Col(), int(icActQty)) << "the quantity at 15 degrees is typed next";
}

} // namespace
