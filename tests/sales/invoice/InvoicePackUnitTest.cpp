// Rice kept in kilograms and sold by the bag of 25 kg: the price a bag was sold at is proposed again
// per kilogram (and per bag) on the next sale.
#include "sales/invoice/QorPurchaseInvoice.h"

#include "controls/QorEditBtn.h"
#include "controls/QorDateEdit.h"
#include "framework/QorInvoiceRecord.h"
#include "stock/StockFixture.h"

namespace {

using namespace stocktest;

enum : int { kRice = 731, kKg = 731, kBag = 732 };

class InvoicePackUnitTest : public StockFixture
{
public:
    static void SetUpTestSuite()
    {
        StockFixture::SetUpTestSuite();
        Exec(QStringLiteral(
            "INSERT INTO tblunit (ID, NAME) VALUES (731, 'Kg'), (732, 'Bao');"
            "INSERT INTO tblinventory (ID, CODE, NAME, KIND_ID, COS_ID, UNIT_ID, UNIT2_ID, PURCHASEUNIT_ID, SALEUNIT_ID, TAX_ID,"
            " PURCHASEACCOUNT_ID, COSACCOUNNT_ID, INCOMEACCOUNT_ID, PURCHASEPRICE, SALEPRICE) VALUES"
            " (731, 'gao', 'Gạo tám thơm', 1, 2, 731, 732, 731, 731, 5, 6, 10, 17, 0, 0);"
            "INSERT INTO tblunitcalc (ITEM_ID, UNIT_ID, UNIT2_ID, RATE, `INDEX`) VALUES (731, 731, 732, 25, 1),"
            " (731, 731, 731, 1, 2)"));
    }

protected:
    void SetUp() override
    {
        StockFixture::SetUp();
        SessionInfo[lrAllowNegative] = 1;
        Exec(QStringLiteral("UPDATE tblinventory SET SALEPRICE = 0 WHERE ID = 731"));
    }

    static std::unique_ptr<TfrmPurchaseInvoice> newSale(const QDate &ADate)
    {
        auto form = open<TfrmPurchaseInvoice>(45);
        form->dedBILLDATE->SetValue(ADate);
        form->dedPOSTEDDATE->SetValue(ADate);
        form->ebtOBJECT_ID->SQLLookup()->SetID(kCustomer);
        form->ebtStockIssue->SQLLookup()->SetID(kStore);
        return form;
    }
    // The rice on line 1, then the unit chosen in the line's unit cell.
    static void rice(TfrmPurchaseInvoice &AForm, int AUnit)
    {
        TQorItemsGrid *grid = AForm.grdTK;
        grid->SetCellCardDetailsID(icItem, 1, AForm.edlInventory, kRice);
        AForm.EditCellDone(grid, icItem, 1, true);
        const TQorCardDetails *unit = grid->GetCellCardDetails(icUnit, 1);
        if (!unit || unit->ID != AUnit) {
            grid->SetCellCardDetailsID(icUnit, 1, AForm.edlUnit, AUnit);
            AForm.EditCellDone(grid, icUnit, 1, true);
        }
    }
    static void typeIn(TfrmPurchaseInvoice &AForm, int ACol, const char *AText)
    {
        AForm.grdTK->SetCells(ACol, 1, QString::fromLatin1(AText));
        AForm.EditCellDone(AForm.grdTK, ACol, 1, true);
    }
    // 2 bags at 440,000 a bag, saved: the sale's ID.
    qint64 sellTwoBags()
    {
        auto form = newSale(periodStart.addDays(3));
        rice(*form, kBag);
        typeIn(*form, icQty, "2");
        typeIn(*form, icPrice, "440000");
        form->InvoiceRecord()->RecordButton()->click();
        EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
        sink.clear();
        return form->GetCardID();
    }
};

// The catalog price the sale leaves is per kilogram (440,000 / 25 = 17,600), and the next sale
// proposes 17,600 a kilogram, or 17,600 × 25 = 440,000 a bag.
TEST_F(InvoicePackUnitTest, APricePerBagIsProposedPerKilogramAndPerBag)
{
    ASSERT_GT(sellTwoBags(), 0);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT SALEPRICE FROM tblinventory WHERE ID = 731")).toString(),
              QStringLiteral("17600.0000")); // 440,000 / 25, the column keeping 4 decimals

    const struct
    {
        int unit;
        const char *price;
    } cases[] = {{kKg, "17600"}, {kBag, "440000"}};
    for (const auto &c : cases) {
        auto next = newSale(periodStart.addDays(4));
        rice(*next, c.unit);
        EXPECT_EQ(next->grdTK->Cells(icPrice, 1), QString::fromLatin1(c.price)) << "unit " << c.unit;
    }
}

// "Tổng Slg" adds the quantities of lines in one unit: 2 bags and 5 bags are 7; 2 bags and 5 kg
// add up to nothing and the box stays blank.
TEST_F(InvoicePackUnitTest, TheQuantityTotalAddsOnlyLinesOfOneUnit)
{
    auto form = newSale(periodStart.addDays(3));
    TQorItemsGrid *grid = form->grdTK;
    const auto line = [&](int ARow, int AUnit, const char *AQty) {
        grid->SetCellCardDetailsID(icItem, ARow, form->edlInventory, kRice);
        form->EditCellDone(grid, icItem, ARow, true);
        grid->SetCellCardDetailsID(icUnit, ARow, form->edlUnit, AUnit);
        form->EditCellDone(grid, icUnit, ARow, true);
        grid->SetCells(icQty, ARow, QString::fromLatin1(AQty));
        form->EditCellDone(grid, icQty, ARow, true);
    };
    line(1, kBag, "2");
    line(2, kBag, "5");
    form->DoUpdateTotal();
    EXPECT_EQ(form->edtTotalQty->FloatValue(), 7.0);
    line(2, kKg, "5");
    form->DoUpdateTotal();
    EXPECT_EQ(grid->Cells(icUnit, 1), QStringLiteral("Bao"));
    EXPECT_EQ(grid->Cells(icUnit, 2), QStringLiteral("Kg"));
    EXPECT_EQ(form->edtTotalQty->text(), QString());
}

} // namespace
