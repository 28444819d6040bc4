// The invoice's line rules on the offscreen platform over a company database with stock of its
// own: goods entered on a line, a typed amount, the stock checks of a sale in a larger unit and
// the issue cost by costing method.
#include "sales/invoice/QorPurchaseInvoice.h"

#include "controls/QorEdit.h"
#include "controls/QorEditBtn.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include "stock/StockFixture.h"

namespace {

using namespace stocktest;

enum : int { kChai = 601, kThung = 602, kBeer = 601, kFifoGoods = 602, kAverageGoods = 603, kByBatch = 604 };

class InvoiceLinesTest : public StockFixture
{
public:
    static void SetUpTestSuite()
    {
        StockFixture::SetUpTestSuite();
        Exec(QStringLiteral(
            "INSERT INTO tblunit (ID, NAME) VALUES (601, 'chai'), (602, 'thùng');"
            "INSERT INTO tblinventory (ID, CODE, NAME, KIND_ID, COS_ID, UNIT_ID, PURCHASEUNIT_ID, SALEUNIT_ID,"
            " PURCHASEACCOUNT_ID, COSACCOUNNT_ID, INCOMEACCOUNT_ID, PURCHASEPRICE, SALEPRICE, MIN_IN_STOCK) VALUES"
            " (601, 'BIA01', 'Bia Sài Gòn', 1, 1, 601, 601, 602, 6, 10, 17, 10000, 300000, 12),"
            " (602, 'GAO01', 'Gạo ST25', 1, 2, 501, 501, 501, 6, 10, 17, 100, 200, 0),"
            " (603, 'DAU01', 'Dầu ăn Tường An', 1, 1, 501, 501, 501, 6, 10, 17, 150, 250, 0),"
            " (604, 'THUOC01', 'Thuốc ho Bảo Thanh', 1, 4, 501, 501, 501, 6, 10, 17, 100, 0, 0);"
            "INSERT INTO tblunitcalc (ITEM_ID, UNIT_ID, UNIT2_ID, RATE, `INDEX`) VALUES"
            " (601, 601, 601, 1, 1), (601, 601, 602, 24, 2), (602, 501, 501, 1, 1), (603, 501, 501, 1, 1),"
            " (604, 501, 501, 1, 1);"
            "INSERT INTO tbltax (ID, NAME, CODE, RATE, TAXCAT_ID) VALUES (601, 'Thuế nhập khẩu 5%', 'NK5', 5, 2);"));
    }

protected:
    void SetUp() override
    {
        StockFixture::SetUp();
        // What the store received, saved once by the stock voucher of a signed-in user.
        static bool received = false;
        if (!std::exchange(received, true)) {
            receive(1, kBeer, "30", "10000");
            receive(1, kFifoGoods, "4", "100");
            receive(2, kFifoGoods, "6", "110");
            receive(1, kAverageGoods, "10", "150");
            receive(1, kByBatch, "2", "100", "B1", "31/12/2030");
            receive(2, kByBatch, "3", "120", "B2", "30/06/2031");
            receive(3, kByBatch, "5", "130", "B3", "31/12/2031");
            ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
        }
    }

    static void receive(int ADays, int AItem, const char *AQty, const char *APrice, const char *ABatch = "",
                        const char *AExpiry = "")
    {
        auto receipt = open(48);
        receipt->dedBILLDATE->SetValue(SessionInfo[lrPeriodStart].toDate().addDays(ADays));
        receipt->dedPOSTEDDATE->SetValue(receipt->dedBILLDATE->Value());
        receipt->chbSearchInCard->setChecked(true);
        receipt->ebtOBJECT_ID->SQLLookup()->SetID(kSupplier);
        receipt->ebtStock->SQLLookup()->SetID(kStore);
        item(*receipt, 1, AItem);
        type(*receipt, scQty, 1, QString::fromLatin1(AQty));
        type(*receipt, scPrice, 1, QString::fromLatin1(APrice));
        receipt->grdTK->SetCells(scPackage, 1, QString::fromLatin1(ABatch));
        receipt->grdTK->SetCells(scExpiredDate, 1, QString::fromLatin1(AExpiry));
        receipt->InvoiceRecord()->RecordButton()->click();
    }
    // A sale dated five days into the period, from the store.
    std::unique_ptr<TfrmPurchaseInvoice> sale(int ACommand = 45)
    {
        auto form = open<TfrmPurchaseInvoice>(ACommand);
        form->dedBILLDATE->SetValue(periodStart.addDays(5));
        form->ebtStockIssue->SQLLookup()->SetID(kStore);
        return form;
    }
    static void goods(TfrmPurchaseInvoice &AForm, int ARow, int AItem)
    {
        AForm.grdTK->SetCellCardDetailsID(icItem, ARow, AForm.edlInventory, AItem);
        AForm.EditCellDone(AForm.grdTK, icItem, ARow, true);
    }
    static bool typeIn(TfrmPurchaseInvoice &AForm, int ACol, int ARow, const QString &AText)
    {
        AForm.grdTK->SetCells(ACol, ARow, AText);
        return AForm.EditCellDone(AForm.grdTK, ACol, ARow, false);
    }
    static QString cell(TfrmPurchaseInvoice &AForm, int ACol, int ARow) { return AForm.grdTK->Cells(ACol, ARow); }
};

TEST_F(InvoiceLinesTest, GoodsEnteredTakeTheirCatalogValuesAndKeepTheUsersChoices)
{
    auto form = open<TfrmPurchaseInvoice>(40);
    goods(*form, 1, kFifo3);
    EXPECT_EQ(cell(*form, icName, 1), QStringLiteral("Cà phê Buôn Ma Thuột"));
    EXPECT_EQ(cell(*form, icUnit, 1), QStringLiteral("Cái"));
    EXPECT_EQ(cell(*form, icQty, 1), QStringLiteral("1"));
    EXPECT_EQ(cell(*form, icPrice, 1), QStringLiteral("2000"));
    EXPECT_EQ(cell(*form, icAmount, 1), QStringLiteral("2000"));
    EXPECT_EQ(form->grdTK->GetCellCardDetails(icDebit, 1)->ID, kStockAccount) << "the goods' purchase account";
    EXPECT_EQ(cell(*form, icItem, 0), QStringLiteral("MÃ HÀNG[1]"));

    // The user's price and unit stay when the same goods are chosen again.
    typeIn(*form, icPrice, 1, QStringLiteral("2100"));
    form->grdTK->SetCellCardDetailsID(icUnit, 1, form->edlUnit, kBox);
    goods(*form, 1, kFifo3);
    EXPECT_EQ(cell(*form, icPrice, 1), QStringLiteral("2100"));
    EXPECT_EQ(form->grdTK->GetCellCardDetails(icUnit, 1)->ID, kBox);
    // Other goods bring their own.
    goods(*form, 1, kNoStock);
    EXPECT_EQ(cell(*form, icName, 1), QStringLiteral("Nước mắm Phú Quốc"));
    EXPECT_EQ(cell(*form, icPrice, 1), QStringLiteral("3000"));
    EXPECT_EQ(form->grdTK->GetCellCardDetails(icUnit, 1)->ID, kPiece);
}

TEST_F(InvoiceLinesTest, DiscountsTaxesAndATypedAmount)
{
    auto form = open<TfrmPurchaseInvoice>(40);
    goods(*form, 1, kFifoGoods);
    form->grdTK->SetCellCardDetailsID(icTax, 1, form->edlTax, 5);
    form->EditCellDone(form->grdTK, icTax, 1, true);
    typeIn(*form, icQty, 1, QStringLiteral("3"));
    typeIn(*form, icPrice, 1, QStringLiteral("9995"));
    typeIn(*form, icDiscountPercent, 1, QStringLiteral("5"));
    EXPECT_EQ(cell(*form, icDiscountUnit, 1), QStringLiteral("500"));
    EXPECT_EQ(cell(*form, icDiscount, 1), QStringLiteral("1500"));
    EXPECT_EQ(cell(*form, icAmount, 1), QStringLiteral("28485"));
    EXPECT_EQ(cell(*form, icTaxAmount, 1), QStringLiteral("2849"));
    EXPECT_EQ(form->edtPayment->FloatValue(), 28485 + 2849);

    // 1,000,000 typed over 10 with a loss of 2 (no discount): the price follows, not the quantity.
    auto other = open<TfrmPurchaseInvoice>(40);
    goods(*other, 1, kFifoGoods);
    typeIn(*other, icQty, 1, QStringLiteral("10"));
    typeIn(*other, icQtyLoss, 1, QStringLiteral("2"));
    typeIn(*other, icAmount, 1, QStringLiteral("1000000"));
    EXPECT_EQ(cell(*other, icPrice, 1), QStringLiteral("125000"));
    EXPECT_EQ(cell(*other, icQty, 1), QStringLiteral("10"));
    EXPECT_EQ(cell(*other, icAmount, 1), QStringLiteral("1000000"));
    // A quantity that is no number counts as none: nothing breaks.
    EXPECT_TRUE(typeIn(*other, icQty, 1, QStringLiteral("abc")));
}

// A purchase line of 10 x 100 at a VAT of 10% (amount 1000, VAT 100), then one change of what the
// VAT is worked out from, as the user makes it in the grid; the VAT shown follows at once.
TEST_F(InvoiceLinesTest, VatFollowsEveryChangeOfItsRateAndBase)
{
    enum : int { kVat5 = 3, kVat10 = 5, kImport5 = 601 };
    struct Change
    {
        const char *what;
        bool pricesIncludeTax;
        std::function<void(TfrmPurchaseInvoice &)> make;
        const char *amount;
        const char *vat;
    };
    const auto card = [](int ACol, TQorEditBtnEditLink *TfrmPurchaseInvoice::*ALink, int AID) {
        return [=](TfrmPurchaseInvoice &AForm) {
            AForm.grdTK->SetCellCardDetailsID(ACol, 1, AForm.*ALink, AID);
            AForm.grdTK->EditCellDone(ACol, 1);
        };
    };
    const auto typed = [](int ACol, const char *AText) {
        return [=](TfrmPurchaseInvoice &AForm) {
            AForm.grdTK->SetCells(ACol, 1, QString::fromLatin1(AText));
            AForm.grdTK->EditCellDone(ACol, 1);
        };
    };
    const std::vector<Change> changes{
        {"VAT 10% -> 5%: 1000 x 5% = 50", false, card(icTax, &TfrmPurchaseInvoice::edlTax, kVat5), "1000", "50"},
        {"import tax 5% chosen: 1000 x 5% = 50 more in the base, (1000 + 50) x 10% = 105", false,
         card(icImportTax, &TfrmPurchaseInvoice::edlImportTax, kImport5), "1000", "105"},
        {"import tax typed 200: (1000 + 200) x 10% = 120", false, typed(icImportTaxAmount, "200"), "1000", "120"},
        {"excise tax typed 300: (1000 + 300) x 10% = 130", false, typed(icExciseTax, "300"), "1000", "130"},
        // The box turns the price 100 into 110 with its 10%; the amount stays 1000. At 5% the
        // amount is 10 x 110 / 1.05 = 1047.62 -> 1048 and its VAT 1048 x 5% = 52.4 -> 52.
        {"prices with VAT, VAT 10% -> 5%", true, card(icTax, &TfrmPurchaseInvoice::edlTax, kVat5), "1048", "52"},
    };
    for (const Change &change : changes) {
        SCOPED_TRACE(change.what);
        auto form = open<TfrmPurchaseInvoice>(40);
        goods(*form, 1, kFifoGoods);
        typeIn(*form, icQty, 1, QStringLiteral("10"));
        typeIn(*form, icPrice, 1, QStringLiteral("100"));
        form->grdTK->SetCellCardDetailsID(icTax, 1, form->edlTax, kVat10);
        form->EditCellDone(form->grdTK, icTax, 1, true);
        ASSERT_EQ(cell(*form, icTaxAmount, 1), QStringLiteral("100"));
        if (change.pricesIncludeTax) {
            form->chbISINCLUDETAX->click();
            ASSERT_EQ(cell(*form, icPrice, 1), QStringLiteral("110"));
            ASSERT_EQ(cell(*form, icTaxAmount, 1), QStringLiteral("100"));
        }
        change.make(*form);
        EXPECT_EQ(cell(*form, icAmount, 1), QString::fromLatin1(change.amount));
        EXPECT_EQ(cell(*form, icTaxAmount, 1), QString::fromLatin1(change.vat));
        EXPECT_EQ(form->edtTax->FloatValue(), QString::fromLatin1(change.vat).toDouble()) << "the voucher's total follows";
    }
}

// Beer kept by the bottle and sold by the crate of 24; 30 bottles in the store, 12 kept as safety
// stock.
TEST_F(InvoiceLinesTest, StockChecksOfASaleInCrates)
{
    auto form = sale();
    goods(*form, 1, kBeer);
    EXPECT_EQ(cell(*form, icUnit, 1), QStringLiteral("thùng"));
    EXPECT_EQ(form->CellComment(icItem, 1), QStringLiteral("Tồn kho là: 1.25"));
    sink.clear();
    sink.answer(2); // Cancel
    EXPECT_FALSE(typeIn(*form, icQty, 1, QStringLiteral("2")));
    ASSERT_EQ(texts().size(), 1);
    EXPECT_TRUE(texts()[0].startsWith(QStringLiteral("Bạn đã xuất vượt số tồn kho là: 0.75 thùng\r\n")));
    EXPECT_EQ(sink.last().flags & 0xF, 5u) << "Retry and Cancel";
    EXPECT_EQ(cell(*form, icQty, 1), QStringLiteral("2")) << "the quantity stays";

    sink.clear();
    EXPECT_TRUE(typeIn(*form, icQty, 1, QStringLiteral("1")));
    ASSERT_EQ(texts().size(), 1);
    EXPECT_TRUE(texts()[0].startsWith(QStringLiteral("Số lượng tồn kho thấp hơn quy định là: 0.25 thùng")));
    EXPECT_EQ(form->CellComment(icQty, 1), QStringLiteral("Số lượng tồn kho thấp hơn quy định là: 0.25 thùng"));

    // Lines copied from an order only get comments.
    sink.clear();
    form->SetDisplayAlert(false);
    EXPECT_TRUE(typeIn(*form, icQty, 1, QStringLiteral("2")));
    EXPECT_TRUE(texts().isEmpty());
    EXPECT_EQ(form->CellComment(icQty, 1),
              QStringLiteral("Vượt tồn kho là: 0.75 thùng\r\nXuất âm sẽ làm giá vốn tính sai."));

    // Negative stock allowed: no balance is read and nothing is said.
    SessionInfo[lrAllowNegative] = true;
    auto free = sale();
    goods(*free, 1, kBeer);
    sink.clear();
    EXPECT_TRUE(typeIn(*free, icQty, 1, QStringLiteral("5")));
    EXPECT_TRUE(texts().isEmpty());
    EXPECT_TRUE(free->CellComment(icQty, 1).isEmpty());
}

TEST_F(InvoiceLinesTest, IssueCostsByCostingMethod)
{
    // First in, first out: 4 at 100 and 3 of the 6 at 110.
    auto form = sale();
    goods(*form, 1, kFifoGoods);
    sink.answer(1);
    typeIn(*form, icQty, 1, QStringLiteral("7"));
    EXPECT_DOUBLE_EQ(form->LineInfo(1)->TotalCost, 730);
    EXPECT_NEAR(form->grdTK->Floats(icUnitCost, 1), 730.0 / 7, 1e-6);
    // Moving average: 10 at 150.
    goods(*form, 2, kAverageGoods);
    typeIn(*form, icQty, 2, QStringLiteral("4"));
    EXPECT_DOUBLE_EQ(form->grdTK->Floats(icUnitCost, 2), 150);
}

// Scanned "code-batch" texts on a sale where batches are kept: goods not on the voucher get a line
// of the scanned batch; goods already on it one more on their last line, whatever batch the scan
// names; an unknown code nothing.
TEST_F(InvoiceLinesTest, BarcodeScansCountOnTheGoodsLastLine)
{
    SessionInfo[lrPackageMethod] = true;
    SessionInfo[lrBarcodeIsCode] = true;
    SessionInfo[lrAllowNegative] = true;
    auto form = sale();
    const auto scan = [&](const char *ACode) {
        form->ebtInvBarcode->setFocus();
        form->ebtInvBarcode->clear();
        QTest::keyClicks(form->ebtInvBarcode, QString::fromLatin1(ACode));
        QTest::keyClick(form->ebtInvBarcode, Qt::Key_Return);
        QApplication::processEvents();
    };
    const auto lines = [&] {
        QStringList out;
        for (int row = 1; row <= form->grdTK->GetLastRow(icItem); ++row)
            out << cell(*form, icItem, row) + u'/' + cell(*form, icPackage, row) + u'/' + cell(*form, icQty, row);
        return out;
    };
    scan("CF01-l01");
    EXPECT_EQ(lines(), QStringList{QStringLiteral("CF01/L01/1")});
    scan("CF01-l01");
    EXPECT_EQ(lines(), QStringList{QStringLiteral("CF01/L01/2")});
    scan("CF01-L02");
    EXPECT_EQ(lines(), QStringList{QStringLiteral("CF01/L01/3")}) << "whatever batch the scan names";
    // A second line of the goods, typed in with its own batch: a scan counts on the last one.
    form->grdTK->SetCells(icPackage, 1, QStringLiteral("L01"));
    form->PutCode(form->grdTK->GetCellCardDetails(icItem, 1)->ID, 1);
    form->grdTK->SetCells(icPackage, 2, QStringLiteral("L02"));
    scan("CF01-L01");
    EXPECT_EQ(lines(), (QStringList{QStringLiteral("CF01/L01/3"), QStringLiteral("CF01/L02/2")}))
        << "the goods' last line, not the line of the batch scanned";
    scan("KHONGCO");
    EXPECT_EQ(form->lbInvName->text(), QStringLiteral("Không tìm thấy hàng"));
    EXPECT_EQ(form->lbInvName->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_EQ(lines().size(), 2);
    EXPECT_TRUE(form->Package().isEmpty());
    EXPECT_EQ(form->edtPayment->FloatValue(), 5 * 2500) << "the sale price of five";
}

// Goods costed by batch: a sale of 7 over batches of 2, 3 and 5 becomes three lines, each with
// its batch, expiry, cost and the quantity it takes.
TEST_F(InvoiceLinesTest, GoodsCostedByBatchSplitIntoOneLinePerBatch)
{
    SessionInfo[lrPackageMethod] = true;
    SessionInfo[lrAllowNegative] = true;
    auto form = sale();
    goods(*form, 1, kByBatch);
    form->grdTK->SetCells(icPackage, 1, QString());
    typeIn(*form, icQty, 1, QStringLiteral("7"));
    QStringList lines;
    for (int row = 1; row <= form->grdTK->GetLastRow(icItem); ++row)
        lines << cell(*form, icPackage, row) + u'/' + cell(*form, icExpiredDate, row) + u'/' + cell(*form, icQty, row) +
                     u'/' + QString::number(form->grdTK->Floats(icUnitCost, row));
    EXPECT_EQ(lines, (QStringList{QStringLiteral("B1/31/12/2030/2/100"), QStringLiteral("B2/30/06/2031/3/120"),
                                  QStringLiteral("B3/31/12/2031/2/130")}));
    EXPECT_EQ(cell(*form, icItem, 0), QStringLiteral("MÃ HÀNG[3]"));
}

// A stored line whose goods are replaced is saved as a new line; putting the goods back gives it
// its stored line again. A unit without a conversion leaves the values as they are.
TEST_F(InvoiceLinesTest, ReplacedGoodsAndUnitsWithoutConversion)
{
    auto stored = open<TfrmPurchaseInvoice>(45, 999999);
    goods(*stored, 1, kFifo3);
    TQorItemInfo *info = stored->LineInfo(1);
    ASSERT_NE(info, nullptr);
    info->OldItemID = kFifo3;
    info->OldDetailID = 77;
    info->DetailID = 77;
    goods(*stored, 1, kNoStock);
    EXPECT_EQ(info->DetailID, 0);
    goods(*stored, 1, kFifo3);
    EXPECT_EQ(info->DetailID, 77);

    SessionInfo[lrAllowNegative] = true;
    auto form = sale();
    goods(*form, 1, kFifo3);
    EXPECT_EQ(cell(*form, icPrice, 1), QStringLiteral("2500"));
    form->grdTK->SetCellCardDetailsID(icUnit, 1, form->edlUnit, kBox);
    EXPECT_TRUE(form->EditCellDone(form->grdTK, icUnit, 1, false));
    EXPECT_EQ(cell(*form, icPrice, 1), QStringLiteral("2500"));
    EXPECT_EQ(cell(*form, icAmount, 1), QStringLiteral("2500"));
}

// A batch with a quote and a percent sign reaches the stock query as a value.
TEST_F(InvoiceLinesTest, ABatchWithQuotesIsOnlyAValue)
{
    SessionInfo[lrPackageMethod] = true;
    auto form = sale();
    form->SetDisplayAlert(false);
    form->grdTK->SetCells(icPackage, 1, QStringLiteral("L'01%"));
    goods(*form, 1, kBeer);
    EXPECT_EQ(cell(*form, icPackage, 1), QStringLiteral("L'01%"));
    EXPECT_EQ(form->CellComment(icItem, 1),
              QStringLiteral("Tồn kho là: 0\r\nSố lượng Tồn kho phụ thuộc vào việc chọn Kho và Ngày CT."))
        << "no bottle of that batch";
    EXPECT_TRUE(typeIn(*form, icPackage, 1, QStringLiteral("L'01%")));
    EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
}

} // namespace
