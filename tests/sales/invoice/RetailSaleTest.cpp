// The counter screen on the offscreen platform: what it shows for a sale and a return, the price
// a line starts at, its three keys and the salesperson it requires.
#include "sales/invoice/QorRetailSale.h"

#include "controls/QorComboBox.h"
#include "controls/QorDateEdit.h"
#include "controls/QorEdit.h"
#include "controls/QorEditBtn.h"
#include "controls/QorMemo.h"
#include "stock/StockFixture.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

using namespace stocktest;

// The ID of the first item SetUpTestSuite inserts. Its purchase, sale and retail prices all differ
// (3000, 4000, 5000), so a price read from a line tells which of the three it was taken from.
constexpr int kRetailGoods = 611;

// Gives the tests four goods and one salesperson of their own, and helpers that drive the form the
// way a seller does. counter() yields a shown, focused form, goods() fills an item line without
// the scanner, and press() sends a key to whatever has the focus. Key tests need a form from
// counter(); tests that only read cells can do with open().
class RetailSaleTest : public StockFixture
{
public:
    // Runs once before the first test, so the tests share these rows. The base set-up comes first
    // because the rows are added to the database it prepares.
    static void SetUpTestSuite()
    {
        StockFixture::SetUpTestSuite();
        // The tax set on all four items is behind the VAT of 10 % in the expected totals, and each
        // item converts to its single unit at rate 1, so a typed quantity is also the stock
        // quantity. Changing a price here changes the expected amounts in the tests below. The
        // employee has the same number as the first item, but in another table.
        Exec(QStringLiteral(
            "INSERT INTO tblinventory (ID, CODE, NAME, KIND_ID, COS_ID, UNIT_ID, PURCHASEUNIT_ID, SALEUNIT_ID,"
            " PURCHASEACCOUNT_ID, COSACCOUNNT_ID, INCOMEACCOUNT_ID, PURCHASEPRICE, SALEPRICE, RETAILPRICE) VALUES"
            " (611, 'NUOC01', 'Nước suối Mây Ngàn', 1, 1, 501, 501, 501, 6, 10, 17, 3000, 4000, 5000),"
            " (612, 'TRA01', 'Trà xanh Không Độ', 1, 1, 501, 501, 501, 6, 10, 17, 6000, 8000, 10000),"
            " (613, 'BANH01', 'Bánh quy bơ', 1, 1, 501, 501, 501, 6, 10, 17, 50000, 60000, 75000),"
            " (614, 'QUA01', 'Giỏ quà Tết', 1, 1, 501, 501, 501, 6, 10, 17, 80000, 90000, 100000);"
            "UPDATE tblinventory SET TAX_ID = 5 WHERE ID BETWEEN 611 AND 614;"
            "INSERT INTO tblunitcalc (ITEM_ID, UNIT_ID, UNIT2_ID, RATE, `INDEX`) VALUES (611, 501, 501, 1, 1),"
            " (612, 501, 501, 1, 1), (613, 501, 501, 1, 1), (614, 501, 501, 1, 1);"
            "INSERT INTO tblemployee (ID, CODE, LASTNAME, NAME) VALUES (611, 'NV611', 'Trần Thị', 'Bích')"));
    }

protected:
    void SetUp() override
    {
        StockFixture::SetUp();
        // This name must match the seller in the window title that the first test compares word
        // for word.
        SessionInfo[lrEmployeeName] = QStringLiteral("Trần Thị Bích");
        // The tests sell these goods without buying any in first, so stock must be allowed to go
        // below zero.
        SessionInfo[lrAllowNegative] = 1;
    }

    // The counter as the seller sees it: shown and active, so that the keys reach it.
    static std::unique_ptr<TfrmPurchaseInvoice2> counter(int ACommand)
    {
        // The form is returned in a unique_ptr: the caller owns it, and it is destroyed when the
        // caller's scope ends.
        auto form = open<TfrmPurchaseInvoice2>(ACommand);
        form->ebtStockIssue->SQLLookup()->SetID(kStore);
        form->show();
        form->activateWindow();
        // QApplication::focusWidget() only reports a widget of the active window, and press() and
        // the focus checks depend on it.
        QApplication::setActiveWindow(form.get());
        // Delivers the pending show and activation events, so that the focus has settled before
        // the test looks at it.
        QCoreApplication::processEvents();
        return form;
    }
    static void goods(TfrmPurchaseInvoice &AForm, int ARow, int AItem)
    {
        // Writing the cell from code is not a finished edit, so EditCellDone is called by hand
        // afterwards. The line's price can be read as soon as it returns. The parameter is the
        // base form, so the helper serves the ordinary sale as well as the counter.
        AForm.grdTK->SetCellCardDetailsID(icItem, ARow, AForm.edlInventory, AItem);
        AForm.EditCellDone(AForm.grdTK, icItem, ARow, true);
    }
    static void press(QWidget *AForm, Qt::Key AKey)
    {
        // The key goes to the focused widget, as on a real keyboard, and to the form itself only
        // when nothing has the focus.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : AForm, AKey);
        QCoreApplication::processEvents();
    }
};

TEST_F(RetailSaleTest, TheCounterSellsToTheWalkInCustomerAndNamesTheSeller)
{
    // Command 205 opens a sale of type 37 and command 206 a return of type 40; everything checked
    // below the type and the return flag is the same for both.
    const struct
    {
        int command, type;
        bool isReturn;
    } cases[] = {{205, 37, false}, {206, 40, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command);
        auto form = counter(c.command);
        EXPECT_EQ(form->TransTypeID, c.type);
        EXPECT_EQ(form->IsReturn(), c.isReturn);
        EXPECT_EQ(form->lbInvoice->text(), QStringLiteral("HÓA ĐƠN BÁN LẺ"));
        EXPECT_EQ(form->windowTitle(), QStringLiteral("BÁN LẺ - Người bán: Trần Thị Bích - F12 - Barcode, F3 - Nhập số "
                                                      "lượng, F5 - Nhập thanh toán"));
        // With the box unticked the buyer is a free name in the memo and the catalog lookup is
        // hidden. The credit sale test ticks it to reach the lookup.
        EXPECT_FALSE(form->chbSearchInCard->isChecked());
        EXPECT_TRUE(form->memOBJECTNAME->isVisible());
        EXPECT_FALSE(form->ebtOBJECT_ID->isVisible());
        EXPECT_EQ(form->memOBJECTNAME->toPlainText(), QStringLiteral("Khách mua lẻ"));
        // isVisible() is false for every widget of a form not yet shown, so this loop proves
        // something only because counter() has shown the form.
        for (QWidget *hidden : std::initializer_list<QWidget *>{
                 form->pnOtherAmounts, form->edtSYMBOL, form->ebtCURRENCY_ID, form->edtRATE, form->ebtTAX_ID,
                 form->dedPROMISEDATE, form->dedPOSTEDDATE, form->edtS_P_PERSON, form->ebtInvoiceType, form->edtCODEDOC,
                 form->edtOrderAddress, form->edtImportTax, form->ebtOrderID, form->ebtContract, form->cbInvoiceStatus})
            EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();
        EXPECT_EQ(form->edtPaymented->LabelCaption(), QStringLiteral("[F5]Thanh toán:"));
        // This is the rule that makes the save in the last test fail when no salesperson is set.
        EXPECT_FALSE(form->ebtS_P_PERSON_ID->AllowEmpty());
    }
}

// The counter sells at the retail price; a return credits the sale price, as an ordinary sale
// charges it.
TEST_F(RetailSaleTest, ALineStartsAtTheRetailPriceOnASaleAndAtTheSalePriceOtherwise)
{
    // For item 611 the sale at the counter must give 5000, while the return and the ordinary sale
    // of command 45 must both give 4000.
    const struct
    {
        int command;
        const char *price;
    } cases[] = {{205, "5000"}, {206, "4000"}, {45, "4000"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command);
        // Both branches become a pointer to the base form. The form need not be shown, because
        // goods() works on the grid directly and sends no keys.
        auto form = c.command == 45 ? open<TfrmPurchaseInvoice>(45) : open<TfrmPurchaseInvoice2>(c.command);
        goods(*form, 1, kRetailGoods);
        EXPECT_EQ(form->grdTK->Cells(icPrice, 1), QString::fromLatin1(c.price));
    }
}

TEST_F(RetailSaleTest, F3EditsTheCodeOfAnEmptyLineAndTheQuantityOfAnItemLineSelected)
{
    auto form = counter(205);
    // The name column is neither of the two F3 goes to, so the column checked afterwards proves
    // that the key moved the cell.
    form->grdTK->GotoCell(icName, 1);
    press(form.get(), Qt::Key_F3);
    EXPECT_TRUE(form->grdTK->EditMode());
    EXPECT_EQ(form->grdTK->Col(), int(icItem));

    // Closes the editor the first F3 opened before the cells are written from code, so the second
    // F3 starts without one.
    form->grdTK->HideInplaceEdit();
    goods(*form, 1, kRetailGoods);
    form->grdTK->SetCells(icQty, 1, QStringLiteral("2"));
    form->grdTK->GotoCell(icName, 1);
    form->FormActivate();
    press(form.get(), Qt::Key_F3);
    EXPECT_TRUE(form->grdTK->EditMode());
    EXPECT_EQ(form->grdTK->Col(), int(icQty));
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    // The old quantity is wholly selected, so the next digit typed replaces it: typing 5 gives 5,
    // not 25.
    EXPECT_EQ(editor->selectedText(), QStringLiteral("2"));
}

TEST_F(RetailSaleTest, F12EmptiesTheBarcodeBoxAndF5GoesToThePaidAmount)
{
    auto form = counter(205);
    EXPECT_EQ(QApplication::focusWidget(), form->ebtInvBarcode) << "the caret rests in the barcode box";
    form->edtPaymented->setText(QStringLiteral("50000"));
    press(form.get(), Qt::Key_F5);
    EXPECT_EQ(QApplication::focusWidget(), form->edtPaymented);
    // The whole amount is selected, so a typed amount replaces the old 50000 instead of being
    // added to its digits.
    EXPECT_EQ(form->edtPaymented->selectedText(), form->edtPaymented->text());

    // The focus is in the paid amount at this point, and the box holds a code none of the inserted
    // goods has. F12 must both move back and clear it.
    form->ebtInvBarcode->setText(QStringLiteral("KHONG-CO"));
    press(form.get(), Qt::Key_F12);
    EXPECT_EQ(QApplication::focusWidget(), form->ebtInvBarcode);
    EXPECT_TRUE(form->ebtInvBarcode->text().isEmpty());

    // After a save the next sale starts there too.
    form->ebtInvBarcode->setText(QStringLiteral("NUOC01"));
    // Moves the focus away first, so that finding it in the barcode box afterwards is the work of
    // DoAfterRecord. No voucher is saved here; the step after a save is called directly.
    form->edtPaymented->setFocus();
    form->DoAfterRecord(form.get(), form->CardDetails());
    EXPECT_EQ(QApplication::focusWidget(), form->ebtInvBarcode);
    EXPECT_TRUE(form->ebtInvBarcode->text().isEmpty());
}

// A whole sale at the counter: three codes scanned (one twice), F5, the amount paid, Ctrl+Enter.
TEST_F(RetailSaleTest, ASaleAtTheCounterIsSavedWithItsStockAndCashVouchersAndTheNextSaleStartsAtTheScanner)
{
    // The inserted goods have codes but no separate barcodes, so what is scanned must be taken as
    // the item code.
    SessionInfo[lrBarcodeIsCode] = true;
    SessionInfo[lrImportIssueAuto] = 1;
    auto form = counter(205);
    form->dedBILLDATE->SetValue(periodStart.addDays(4));
    form->dedPOSTEDDATE->SetValue(periodStart.addDays(4));
    form->ebtS_P_PERSON_ID->SQLLookup()->SetID(611);
    // Run after the fields are filled, so that the focus is in the barcode box when the first code
    // is typed.
    form->FormActivate();
    // NUOC01 comes twice with another code between, and must end as one line of quantity 2, not
    // two lines. Return ends each code, and the focus is asked for again each time because the
    // codes go wherever it rests.
    for (const char *code : {"NUOC01", "TRA01", "NUOC01", "BANH01"}) {
        QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(code));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    press(form.get(), Qt::Key_F5);
    ASSERT_EQ(QApplication::focusWidget(), form->edtPaymented);
    // The sale comes to 95,000 + 9,500 = 104,500, so the customer hands over more than is due, and
    // the sale must still be saved.
    QTest::keyClicks(form->edtPaymented, QStringLiteral("200000"));
    QTest::keyClick(form->edtPaymented, Qt::Key_Return, Qt::ControlModifier);
    QCoreApplication::processEvents();
    // A refusal would leave a message here; stopping now shows its text instead of a row of
    // failures in the queries below.
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();

    // The newest voucher of type 37 is the one just saved. With no such voucher the query gives
    // null, which reads as 0 and stops the test at the next line.
    const qint64 id = Scalar(QStringLiteral("SELECT MAX(ID) FROM tblinvoiceheader WHERE TRANSTYPE_ID = 37")).toLongLong();
    ASSERT_GT(id, 0);
    // Each row's fields, numbers without trailing zeros, joined by spaces.
    const auto rowsOf = [](const QString &ASql) {
        QStringList out;
        auto q = Admin().Query(ASql);
        for (q->First(); !q->Eof(); q->Next()) {
            QStringList fields;
            for (int i = 0; i < q->FieldCount(); ++i) {
                TQorDecimal number;
                const QString text = q->Fields(i).AsString();
                // The database may return a quantity as 2.0000, which becomes 2; text that is not
                // a number is kept as it is.
                fields << (TQorDecimal::TryParse(text, number) ? number.ToString() : text);
            }
            out << fields.join(u' ');
        }
        return out;
    };
    // At retail prices (the lines keep the sale price in ITEMSAMOUNT): 2 × 5 000, 10 000 and
    // 75 000 make 95 000 of revenue, with VAT 10 % of each line.
    EXPECT_EQ(rowsOf(QStringLiteral("SELECT ITEM_ID, QTY, ITEMSAMOUNT FROM tblstockreceive WHERE INVOICEHEADER_ID = %1"
                                    " ORDER BY LINE").arg(id)),
              (QStringList{QStringLiteral("611 2 5000"), QStringLiteral("612 1 10000"), QStringLiteral("613 1 75000")}));
    // Saving the one sale must also write exactly two vouchers linked to it, one of type 4 and one
    // of type 35.
    EXPECT_EQ(rowsOf(QStringLiteral("SELECT TRANSTYPE_ID FROM tblinvoiceheader WHERE INVOICELINK_ID = %1 ORDER BY TRANSTYPE_ID")
                         .arg(id)),
              (QStringList{QStringLiteral("4"), QStringLiteral("35")}));
    // Service 10 carries the revenue and service 5 the VAT: 1,000 + 1,000 + 7,500 = 9,500 on lines
    // of 10,000, 10,000 and 75,000.
    EXPECT_EQ(rowsOf(QStringLiteral("SELECT SERVICE_ID, SUM(AMOUNT) FROM tbljournaldetails WHERE INVOICEHEADER_ID = %1 AND"
                                    " SERVICE_ID IN (10, 5) GROUP BY SERVICE_ID ORDER BY SERVICE_ID").arg(id)),
              (QStringList{QStringLiteral("5 9500"), QStringLiteral("10 95000")}));
    EXPECT_EQ(QApplication::focusWidget(), form->ebtInvBarcode);
    EXPECT_TRUE(form->ebtInvBarcode->text().isEmpty());
}

// A sale on credit at the counter is made out to the catalog customer who owes it: KH01 buys one
// gift basket at 100,000 + VAT 10 % = 110,000 and pays 40,000, so he owes 110,000 − 40,000 =
// 70,000 on 131. The sale keeps him when it is opened and saved again. Left owing with no catalog
// customer, the sale is refused and nothing is written; paid in full, the walk-in customer buys
// without one (the sale above of this suite).
TEST_F(RetailSaleTest, ASaleOnCreditKeepsItsCatalogCustomerWhoOwesWhatIsLeft)
{
    SessionInfo[lrImportIssueAuto] = 1;
    // What the customer owes is his debits on 131 less his credits on it, added up over both
    // tables that hold postings. A side without an account counts as 0, and so does a table
    // without rows for him. Here 110,000 debited less 40,000 credited gives 70,000.
    const auto owed = [] {
        const QString side = QStringLiteral("SELECT IFNULL(SUM(IF(d.CODE = '131', j.AMOUNT, 0)) - SUM(IF(c.CODE = '131', j.AMOUNT, "
                                            "0)), 0) FROM %1 j LEFT JOIN tblaccount d ON d.ID = j.DEBITACCOUNT_ID LEFT JOIN "
                                            "tblaccount c ON c.ID = j.CREDITACCOUNT_ID WHERE j.OBJECTTYPE_ID = 1 AND j.OBJECT_ID = %2");
        return TQorDecimal::FromVariant(Scalar(QStringLiteral("SELECT (%1) + (%2)")
                                                   .arg(side.arg(QStringLiteral("tbljournaldetails")).arg(kCustomer),
                                                        side.arg(QStringLiteral("tblstockreceive")).arg(kCustomer))))
            .ToString();
    };
    const auto sale = [this](bool ACatalog) {
        auto form = counter(205);
        form->dedBILLDATE->SetValue(periodStart.addDays(5));
        form->dedPOSTEDDATE->SetValue(periodStart.addDays(5));
        form->ebtS_P_PERSON_ID->SQLLookup()->SetID(611);
        form->ebtPAYMENTKIND_ID->SQLLookup()->SetID(1); // "Thanh toán chậm"
        if (ACatalog) {
            // The box is ticked before the customer is set, since the lookup is in use only while
            // it is ticked.
            form->chbSearchInCard->setChecked(true);
            form->ebtOBJECT_ID->SQLLookup()->SetID(kCustomer);
        }
        goods(*form, 1, 614);
        form->grdTK->SetCells(icQty, 1, QStringLiteral("1"));
        form->EditCellDone(form->grdTK, icQty, 1, true);
        form->edtPaymented->setFocus();
        // The line already stands at 110,000 with VAT, so this is a part payment and leaves the
        // sale owing.
        form->edtPaymented->setText(QStringLiteral("40000"));
        return form;
    };
    // No catalog customer: refused, nothing written.
    {
        auto form = sale(false);
        const QString before = savedRows();
        form->InvoiceRecord()->RecordButton()->click();
        // The test left the box unticked, so the form itself ticks it while refusing, and then
        // asks for the customer.
        EXPECT_TRUE(form->chbSearchInCard->isChecked()) << "a sale left owing is made out to a catalog customer";
        EXPECT_EQ(texts(), QStringList{QStringLiteral("Hệ thống yêu cầu nhập dữ liệu tại \"Khách hàng:\".")});
        EXPECT_EQ(savedRows(), before);
        // Drops the expected message; otherwise the check after the next save would take it for a
        // new refusal.
        sink.clear();
    }
    auto form = sale(true);
    form->InvoiceRecord()->RecordButton()->click();
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    const qint64 id = Scalar(QStringLiteral("SELECT MAX(ID) FROM tblinvoiceheader WHERE TRANSTYPE_ID = 37")).toLongLong();
    // Reads the stored header afresh at each call, so the same check serves after the first save
    // and after the second.
    const auto header = [id] {
        return Scalar(QStringLiteral("SELECT CONCAT_WS('/', OBJECTTYPE_ID, OBJECT_ID, OBJECTNAME) FROM tblinvoiceheader WHERE ID = %1")
                          .arg(id))
            .toString();
    };
    EXPECT_EQ(header(), QStringLiteral("1/%1/Cửa hàng Đức Thành").arg(kCustomer));
    EXPECT_EQ(owed(), QStringLiteral("70000"));
    // Opened again: the customer is there, and saving keeps him.
    {
        // Passing the ID opens the saved voucher instead of a new one; the customer must come back
        // from the stored header, as nothing here sets him.
        auto stored = open<TfrmPurchaseInvoice2>(205, id);
        EXPECT_TRUE(stored->chbSearchInCard->isChecked());
        EXPECT_EQ(stored->ebtOBJECT_ID->SQLLookup()->ID(), kCustomer);
        stored->memNAME->setPlainText(QStringLiteral("Bán lẻ giỏ quà, khách nợ"));
        stored->InvoiceRecord()->RecordButton()->click();
        ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    }
    EXPECT_EQ(header(), QStringLiteral("1/%1/Cửa hàng Đức Thành").arg(kCustomer));
    // Still 70,000 and not 140,000: saving again must replace the sale's postings, not add a
    // second set.
    EXPECT_EQ(owed(), QStringLiteral("70000"));
}

TEST_F(RetailSaleTest, ASaleWithoutASalespersonIsRefusedAndNothingIsWritten)
{
    auto form = counter(205);
    goods(*form, 1, kRetailGoods);
    form->grdTK->SetCells(icQty, 1, QStringLiteral("1"));
    // Paid in full (5,000 + VAT 500): the walk-in customer needs no catalog customer.
    form->edtPaymented->setText(QStringLiteral("5500"));
    // Everything else the sale needs is filled in, so the missing salesperson is the only cause
    // left for a refusal.
    form->ebtS_P_PERSON_ID->SQLLookup()->SetID(0);
    const QString before = savedRows();
    form->InvoiceRecord()->RecordButton()->click();
    // The whole list is compared, so a second message would fail the test too. The field's name is
    // taken from its label, as the message quotes it.
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Hệ thống yêu cầu nhập dữ liệu tại \"%1\".")
                                       .arg(form->ebtS_P_PERSON_ID->LabelCaption())});
    EXPECT_EQ(savedRows(), before);
}

} // namespace
