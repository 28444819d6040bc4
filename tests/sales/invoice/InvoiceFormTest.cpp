// The invoice form on the offscreen platform over a company database: the screen each voucher
// kind sets up, the header's reactions (partner, stock, currency rate, payment kind, number,
// other costs, prices with VAT) and the totals they lead to.
#include "sales/invoice/QorPurchaseInvoice.h"

#include "catalogs/vouchers/QorVoucherHandlers.h"
#include "catalogs/vouchers/QorVoucherRate.h"
#include "controls/QorEdit.h"
#include "controls/QorMemo.h"
#include "stock/StockFixture.h"

#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>

namespace {

using stocktest::kCustomer;
using stocktest::kStore;
using stocktest::kSupplier;

// Lines use this tax when the caller names none, so a test that wants an untaxed line has to pass
// 0 itself.
constexpr int kVat10 = 5;            // the template's 10 % VAT
// IDs for the payment kind lookup. The tests pass them to SetID in place of a user's choice from
// the list.
constexpr int kOnCredit = 1, kCash = 2, kBank = 3;

// Drives the real form through its own widgets: lines go into the grid as cells, header values go
// through the edits and lookups, and the results are read back from the same widgets.
class InvoiceFormTest : public stocktest::StockFixture
{
protected:
    using Form = TfrmPurchaseInvoice;

    // The argument is a menu command, not a transaction type: command 42 opens a form whose
    // TransTypeID is 38. Each call returns a separate form owned by the caller.
    static std::unique_ptr<Form> invoice(int ACommand) { return open<Form>(ACommand); }

    // A line whose item code and amounts were entered.
    static void line(Form &AForm, int ARow, int AItem, const char *AQty, const char *APrice, const char *AAmount,
                     const char *ATax, int ATaxID = kVat10)
    {
        // The item goes in as a card with an ID, not as plain text, because the header handlers
        // look for an item to decide which lines they fill.
        AForm.grdTK->SetCellCardDetailsID(icItem, ARow, AForm.edlInventory, AItem);
        AForm.grdTK->SetCells(icQty, ARow, QString::fromLatin1(AQty));
        AForm.grdTK->SetCells(icPrice, ARow, QString::fromLatin1(APrice));
        // Amount and tax are given, not worked out from quantity and price, so a line can carry a
        // discounted amount: 10 at 120000 with 1140000 instead of 1200000.
        AForm.grdTK->SetCells(icAmount, ARow, QString::fromLatin1(AAmount));
        AForm.grdTK->SetCells(icTaxAmount, ARow, QString::fromLatin1(ATax));
        // With 0 the tax cell gets no card at all, which is how a line without a tax is made.
        if (ATaxID > 0)
            AForm.grdTK->SetCellCardDetailsID(icTax, ARow, AForm.edlTax, ATaxID);
    }
    // Plays a user who types a value and leaves the field, which is when the form reacts to it.
    static void leave(TQorEdit *AEdit, const QString &AText)
    {
        AEdit->setText(AText);
        // Qt emits this signal on Enter or loss of focus, not on setText, so without it the form's
        // handler would not run.
        emit AEdit->editingFinished();
    }
    // Goes through the numeric value, so expected amounts are written as plain digits whatever
    // grouping the edit displays.
    static QString money(const TQorEdit *AEdit) { return TQorDecimal::FromDouble(AEdit->FloatValue()).ToString(); }
    static QString tabText(const Form &AForm)
    {
        // The tab is found by its page, so the check does not depend on the tab's position.
        return AForm.pcInvoice->tabText(AForm.pcInvoice->indexOf(AForm.tabInvoiceAuto));
    }
};

TEST_F(InvoiceFormTest, AReturnsCommandOpensAsAReturnInItsColour)
{
    auto form = invoice(42);
    EXPECT_EQ(form->TransTypeID, 38);
    EXPECT_TRUE(form->IsReturn());
    EXPECT_TRUE(form->IsPurchase());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("HÀNG MUA TRẢ LẠI"));
    EXPECT_EQ(form->lbInvoice->text(), QStringLiteral("TRẢ LẠI"));
    EXPECT_EQ(form->GridColor(), QColor(0x00, 0xB9, 0xB9)) << "$00B9B900 read as blue-green-red";
    // A return refers back to an invoice instead of an order, so both the caption and the table
    // behind the lookup change.
    EXPECT_EQ(form->ebtOrderID->LabelCaption(), QStringLiteral("Hóa đơn:"));
    EXPECT_TRUE(form->ebtOrderID->SQLLookup()->SQL().contains(QStringLiteral("tblinvoiceheader")));
    EXPECT_EQ(form->memNAME->toPlainText(), QStringLiteral("Hàng mua trả lại"));
}

TEST_F(InvoiceFormTest, TheReturnInvoiceTypeTurnsAPurchaseIntoAReturnAndBack)
{
    auto form = invoice(40);
    EXPECT_FALSE(form->IsReturn());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("MUA HÀNG - NHẬP KHO"));
    // Here the return comes from the invoice type on an open purchase form, not from the command,
    // and must lead to the same title, label and colour.
    form->SetInvoiceTypeID(kReturnInvoiceType);
    EXPECT_TRUE(form->IsReturn());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("HÀNG MUA TRẢ LẠI"));
    EXPECT_EQ(form->lbInvoice->text(), QStringLiteral("TRẢ LẠI"));
    EXPECT_EQ(form->GridColor(), form->ReturnColor());
    // As a return, the lookup opens the purchase command 40, the one this form was opened with. As
    // a plain purchase it opens command 38, which is a command number and not the transaction type
    // 38 of the returns.
    EXPECT_EQ(form->ebtOrderID->SQLLookup()->CardDetails.CommandInfo.COMMAND_ID, 40);
    form->SetInvoiceTypeID(1);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("MUA HÀNG - NHẬP KHO"));
    EXPECT_EQ(form->lbInvoice->text(), QStringLiteral("MUA HÀNG"));
    EXPECT_EQ(form->GridColor(), QColor(Qt::white));
    EXPECT_EQ(form->ebtOrderID->LabelCaption(), QStringLiteral("Đơn hàng:"));
    EXPECT_EQ(form->ebtOrderID->SQLLookup()->CardDetails.CommandInfo.COMMAND_ID, 38);
}

TEST_F(InvoiceFormTest, KindsShowTheirOwnParts)
{
    auto service = invoice(95);
    EXPECT_TRUE(service->IsService());
    EXPECT_EQ(service->DetailTable(), QStringLiteral("tbljournaldetails"));
    // isHidden reports the widget's own state. isVisible would also be false when merely a parent
    // or its tab page is not showing.
    EXPECT_TRUE(service->ebtStockIssue->isHidden());
    EXPECT_TRUE(service->ebtInvBarcode->isHidden());
    EXPECT_TRUE(service->edtImportTax->isHidden());
    EXPECT_TRUE(service->pnOtherAmounts->isHidden());
    EXPECT_TRUE(service->grdTK->Cells(icItem, 0).startsWith(QStringLiteral("MÃ DV")));
    // Compares with a purchase form instead of a fixed coordinate, so a change in the layout's
    // sizes does not break the test. The temporary form lives until the end of the statement.
    EXPECT_LT(service->edtPayment->y(), invoice(40)->edtPayment->y()) << "the totals move up";

    auto sale = invoice(45);
    EXPECT_FALSE(sale->ebtStockIssue->isHidden());
    EXPECT_FALSE(sale->ebtInvBarcode->isHidden());
    EXPECT_TRUE(sale->grdTK->Cells(icItem, 0).startsWith(QStringLiteral("MÃ HÀNG")));
    // Row 0 holds the column headings. On a sale the other costs column and the matching header
    // edit are both captioned as revenue, so the two have to change together.
    EXPECT_EQ(sale->grdTK->Cells(icOtherCosts, 0), QStringLiteral("DOANH THU<>"));
    EXPECT_EQ(sale->edtORTHEREXPENSES->LabelCaption(), QStringLiteral("Doanh thu<>:"));
    EXPECT_EQ(sale->grReceivePayment->title(), QStringLiteral("Phiếu thu"));
    // A sale has no import tax, and the customer owes what is left.
    EXPECT_TRUE(sale->edtImportTax->isHidden());
    EXPECT_EQ(sale->edtTotal->LabelCaption(), QStringLiteral("Còn phải thu:"));
    EXPECT_TRUE(sale->edtSYMBOL->text().isEmpty()) << "no purchase series on a sale";
    auto purchase = invoice(40);
    EXPECT_FALSE(purchase->edtImportTax->isHidden());
    EXPECT_EQ(purchase->edtTotal->LabelCaption(), QStringLiteral("Còn phải trả:"));
    EXPECT_EQ(purchase->edtSYMBOL->text(), QStringLiteral("MHNK0001"));
    EXPECT_TRUE(sale->CellComment(icUnitCost, 0).startsWith(QStringLiteral("Giá vốn có thể sai vì các lý do sau:")));

    auto quote = invoice(44);
    EXPECT_TRUE(quote->ebtOrderID->isHidden());
    EXPECT_FALSE(quote->edtOrderAddress->isHidden());
    // Asked of the tab widget because a page that is not the current one is hidden anyway, which
    // would say nothing about its tab.
    EXPECT_FALSE(quote->pcInvoice->isTabVisible(quote->pcInvoice->indexOf(quote->tabInvoiceAuto)));
    EXPECT_EQ(quote->GridColor(), QColor(0xF5, 0xE4, 0x9C)) << "$009CE4F5 is #F5E49C";
}

// The page of linked vouchers counts the groups it shows: the stock voucher only with the
// company option, the cash voucher when paid in cash or when something is paid on credit.
TEST_F(InvoiceFormTest, TheLinkedVouchersPageCountsItsGroups)
{
    // The option adds one group and the payment adds another. Cash with the option gives 2, bank
    // with it gives 1 for the stock voucher alone, and credit counts the cash voucher once 100000
    // has been paid.
    const struct
    {
        bool importIssueAuto;
        int paymentKind;
        const char *paid;
        const char *caption;
    } cases[] = {{false, kCash, "", "(1) CHỨNG TỪ TẠO TỰ ĐỘNG"}, {true, kCash, "", "(2) CHỨNG TỪ TẠO TỰ ĐỘNG"},
                 {false, kOnCredit, "", "(0) CHỨNG TỪ TẠO TỰ ĐỘNG"}, {false, kOnCredit, "100000", "(1) CHỨNG TỪ TẠO TỰ ĐỘNG"},
                 {true, kBank, "", "(1) CHỨNG TỪ TẠO TỰ ĐỘNG"}};
    for (const auto &c : cases) {
        // Set before the form opens, so the form already finds the option during its setup. A new
        // form for each case keeps a paid amount from carrying over to the next.
        SessionInfo[lrImportIssueAuto] = c.importIssueAuto;
        auto form = invoice(45);
        form->ebtPAYMENTKIND_ID->SQLLookup()->SetID(c.paymentKind);
        if (*c.paid)
            leave(form->edtPaymented, QString::fromLatin1(c.paid));
        EXPECT_EQ(tabText(*form), QString::fromUtf8(c.caption)) << c.importIssueAuto << " kind " << c.paymentKind;
        EXPECT_EQ(form->grImportIssue->isHidden(), !c.importIssueAuto);
        // The second payment kind depends on credit alone: it shows even in the credit case where
        // nothing has been paid and the count is 0.
        EXPECT_EQ(form->ebtPAYMENTKIND2_ID->isHidden(), c.paymentKind != kOnCredit);
    }
}

// Walks one form from credit to cash and back. The steps build on each other, since each expected
// remainder comes from the payment and paid amount left by the step before.
TEST_F(InvoiceFormTest, ThePaymentKindMovesThePaidAmount)
{
    auto form = invoice(45);
    line(*form, 1, stocktest::kFifo, "1", "1000000", "1000000", "100000");
    // Totals are recalculated explicitly after cells are written from code. The payment is 1000000
    // plus 100000 tax, and with nothing paid yet all 1100000 remains.
    form->DoUpdateTotal();
    EXPECT_TRUE(form->IsCredit());
    EXPECT_EQ(money(form->edtPayment), QStringLiteral("1100000"));
    EXPECT_EQ(money(form->edtPaymented), QStringLiteral("0"));
    EXPECT_EQ(money(form->edtTotal), QStringLiteral("1100000"));

    form->ebtPAYMENTKIND_ID->SQLLookup()->SetID(kCash);
    EXPECT_TRUE(form->IsMoney());
    EXPECT_EQ(money(form->edtPaymented), QStringLiteral("1100000"));
    EXPECT_EQ(money(form->edtTotal), QStringLiteral("0"));
    EXPECT_EQ(form->PaymentAccountID(), 1) << "the cash account on the sale side";
    EXPECT_EQ(form->grdTK->GetCellCardDetails(icDebit, 1)->ID, 1) << "the lines take the payment account";
    EXPECT_FALSE(form->edtReceivePaymentCODE->text().isEmpty()) << "the receipt's next number";
    // A cash voucher keeps paying the whole payment after a change in the grid.
    form->grdTK->SetCells(icAmount, 1, QStringLiteral("2000000"));
    form->DoUpdateTotal();
    // The tax cell was not touched, so the payment is 2000000 + 100000, and the paid amount has
    // followed it up from 1100000.
    EXPECT_EQ(money(form->edtPaymented), QStringLiteral("2100000"));

    // Going back to credit drops the amount that cash had filled in, so the whole 2100000 is owed
    // again. Paying 400000 then leaves 1700000.
    form->ebtPAYMENTKIND_ID->SQLLookup()->SetID(kOnCredit);
    EXPECT_TRUE(form->IsCredit());
    EXPECT_EQ(money(form->edtPaymented), QStringLiteral("0"));
    EXPECT_EQ(money(form->edtTotal), QStringLiteral("2100000"));
    leave(form->edtPaymented, QStringLiteral("400000"));
    EXPECT_EQ(money(form->edtTotal), QStringLiteral("1700000"));
    EXPECT_TRUE(form->edtTotal->isReadOnly());
    // More paid than owed: a negative remainder the user may edit.
    leave(form->edtPaymented, QStringLiteral("2500000"));
    EXPECT_EQ(money(form->edtTotal), QStringLiteral("-400000"));
    EXPECT_FALSE(form->edtTotal->isReadOnly());
    // Under cash a recalculation overwrites the paid amount. This one checks that on credit it
    // does not, even when the amount exceeds the payment.
    form->DoUpdateTotal();
    EXPECT_EQ(money(form->edtPaymented), QStringLiteral("2500000")) << "on credit the typed amount stays";
}

// The three lines worked by hand: other costs spread by price, header tax on them, discount.
TEST_F(InvoiceFormTest, TotalsFollowTheHeaderAmounts)
{
    auto form = invoice(45);
    line(*form, 1, stocktest::kFifo, "10", "120000", "1140000", "114000");
    line(*form, 2, stocktest::kFifo2, "4", "35500", "134900", "13490");
    line(*form, 3, stocktest::kFifo3, "3", "9995", "28485", "2849");
    // The header tax applies to the other costs, so it is chosen before they are entered: 10 % of
    // 1000 adds 100 to the tax total.
    form->ebtTAX_ID->SQLLookup()->SetID(kVat10);
    leave(form->edtDISCOUNTING, QStringLiteral("50000"));
    leave(form->edtORTHEREXPENSES, QStringLiteral("1000"));
    // The weights are unit prices, not amounts or quantities, and sum to 165495. 1000 × 120000 /
    // 165495 is 725.1, 35500 gives 214.5 and 9995 gives 60.4; rounded, 725 + 215 + 60 is exactly
    // 1000.
    EXPECT_EQ(form->grdTK->Cells(icOtherCosts, 1), QStringLiteral("725"));
    EXPECT_EQ(form->grdTK->Cells(icOtherCosts, 2), QStringLiteral("215"));
    EXPECT_EQ(form->grdTK->Cells(icOtherCosts, 3), QStringLiteral("60"));
    EXPECT_EQ(money(form->edtItemsAmount), QStringLiteral("1303385"));
    // The lines' taxes 114000 + 13490 + 2849 make 130339, and the 100 on the other costs brings it
    // to 130439. The discount does not lower the tax.
    EXPECT_EQ(money(form->edtTax), QStringLiteral("130439"));
    // 1303385 items + 130439 tax + 1000 other costs - 50000 discount = 1384824.
    EXPECT_EQ(money(form->edtPayment), QStringLiteral("1384824"));
    EXPECT_EQ(money(form->edtTotalQty), QStringLiteral("17"));
    // An amount typed into a column's edit goes back to that column's sum.
    leave(form->edtINSURANCE, QStringLiteral("5000"));
    EXPECT_EQ(money(form->edtINSURANCE), QStringLiteral("0"));
    EXPECT_EQ(money(form->edtPayment), QStringLiteral("1384824"));

    form->ebtPAYMENTKIND_ID->SQLLookup()->SetID(kCash);
    EXPECT_EQ(money(form->edtPaymented), QStringLiteral("1384824"));
    EXPECT_EQ(money(form->edtTotal), QStringLiteral("0"));
    form->ebtPAYMENTKIND_ID->SQLLookup()->SetID(kOnCredit);
    leave(form->edtPaymented, QStringLiteral("400000"));
    EXPECT_EQ(money(form->edtTotal), QStringLiteral("984824"));

    // The language is read again at each recalculation, 1 giving Vietnamese and 0 English. The
    // remainder is 984824 at this point, so words starting with one million show that the payment
    // is spelled out, not what is still owed.
    SessionInfo[lrNumToWordsLang] = 1;
    form->DoUpdateTotal();
    EXPECT_TRUE(form->lblCurrency->text().startsWith(QStringLiteral("Một triệu"))) << form->lblCurrency->text().toStdString();
    SessionInfo[lrNumToWordsLang] = 0;
    form->DoUpdateTotal();
    EXPECT_TRUE(form->lblCurrency->text().startsWith(QStringLiteral("One million"))) << form->lblCurrency->text().toStdString();
}

TEST_F(InvoiceFormTest, PartnerAndStockReachOnlyTheLinesWithAnItem)
{
    // The duplicate clause lets the test run even if the row is already there. The name holds
    // double quotes and an apostrophe, doubled for SQL, to check that both reach the form
    // unchanged.
    Exec(QStringLiteral("INSERT INTO tblsupplier (ID, CODE, NAME, INDIVIDUAL, ADDRESS, TAXCODE) VALUES"
                        " (602, 'NCC02', 'Công ty \"Đại Việt\" O''Neil', 0, '7 Hàng Bạc', '0109998887')"
                        " ON DUPLICATE KEY UPDATE NAME = VALUES(NAME)"));
    auto form = invoice(40);
    line(*form, 1, stocktest::kFifo, "1", "100", "100", "10");
    // Row 2 has a note but no item, and sits between two item lines. A fill that went by row
    // number or stopped at the first gap would be caught.
    form->grdTK->SetCells(icNote, 2, QStringLiteral("dòng ghi chú"));
    line(*form, 3, stocktest::kFifo2, "1", "100", "100", "10");
    form->ebtOBJECT_ID->SQLLookup()->SetID(602);
    EXPECT_EQ(form->memOBJECTNAME->toPlainText(), QStringLiteral("Công ty \"Đại Việt\" O'Neil"));
    EXPECT_EQ(form->edtTAXCODE->text(), QStringLiteral("0109998887"));
    EXPECT_EQ(form->memADDRESS->toPlainText(), QStringLiteral("7 Hàng Bạc"));
    EXPECT_EQ(form->mmReceivePaymentDesc->toPlainText(), form->memOBJECTNAME->toPlainText());
    // A cell without a card and a card with ID 0 both read as 0, so the checks need not tell them
    // apart.
    const auto cardID = [&](int ACol, int ARow) {
        const TQorCardDetails *card = form->grdTK->GetCellCardDetails(ACol, ARow);
        return card ? card->ID : 0;
    };
    EXPECT_EQ(cardID(icObject, 1), 602);
    EXPECT_EQ(cardID(icObject, 2), 0);
    EXPECT_EQ(cardID(icObject, 3), 602);

    // One stock in the header fills both stock columns of the item lines, and its name appears in
    // the label.
    form->ebtStockIssue->SQLLookup()->SetID(kStore);
    EXPECT_EQ(cardID(icStock, 1), kStore);
    EXPECT_EQ(cardID(icStockIssue, 3), kStore);
    EXPECT_EQ(cardID(icStock, 2), 0);
    EXPECT_EQ(form->lblStockIssue->text(), QStringLiteral("Kho Tân Bình"));
    // A contract changes no cell.
    form->grdTK->SetCellCardDetailsID(icStock, 1, form->edlStock, 0);
    form->ebtContract->SQLLookup()->SetID(0);
    form->ebtStockIssueFound(false, false);
    EXPECT_EQ(cardID(icStock, 1), 0);

    // Clearing the partner must also clear what was copied from it, or the invoice would keep the
    // old name, tax code and address.
    form->ebtOBJECT_ID->SQLLookup()->SetID(0);
    EXPECT_TRUE(form->memOBJECTNAME->toPlainText().isEmpty());
    EXPECT_TRUE(form->edtTAXCODE->text().isEmpty());
    EXPECT_TRUE(form->memADDRESS->toPlainText().isEmpty());
    // Reached even when a check above fails, because EXPECT macros do not end the test.
    Exec(QStringLiteral("DELETE FROM tblsupplier WHERE ID = 602"));
}

// A rate no bank quotes is refused where it is typed, with its reason; the invoice keeps its own.
TEST_F(InvoiceFormTest, ARateNoBankQuotesIsRefused)
{
    auto form = invoice(40);
    // A valid rate first, typed with a thousands comma, gives the refused ones something to fall
    // back to.
    leave(form->edtRATE, QStringLiteral("23,500"));
    EXPECT_EQ(form->CurrInfo().RATE, TQorDecimal(23500));
    // Zero, a negative, a number of 21 digits, text that is no number, and nothing at all. Each
    // must be refused on its own.
    for (const char *typed : {"0", "-23500", "123456789012345678901", "abc", ""}) {
        leave(form->edtRATE, QString::fromLatin1(typed));
        // Comparing the whole list requires exactly one message per refusal. The sink is cleared
        // afterwards so that the next value starts from an empty list.
        EXPECT_EQ(texts(), QStringList{RefusedRateText(QString::fromLatin1(typed))}) << typed;
        sink.clear();
        // Both the edit and the stored currency info are checked, since restoring just one would
        // leave the screen and the calculation with different rates.
        EXPECT_EQ(form->edtRATE->FloatValue(), 23500) << typed;
        EXPECT_EQ(form->CurrInfo().RATE, TQorDecimal(23500)) << typed;
    }
}

// Ticking and unticking "unit prices include VAT" ten times brings every price back; a line
// whose tax is gone counts at rate 0.
TEST_F(InvoiceFormTest, PricesWithTaxComeBackAfterTenTicks)
{
    Exec(QStringLiteral("INSERT INTO tbltax (ID, NAME, CODE, RATE) VALUES (601, 'Thuế tạm', 'TAM', 10)"));
    auto form = invoice(45);
    line(*form, 1, stocktest::kFifo, "3", "9995", "29985", "2999");
    line(*form, 2, stocktest::kFifo2, "1", "35500", "35500", "3550", 601);
    line(*form, 3, stocktest::kFifo3, "1", "12345", "12345", "0", 0);
    Exec(QStringLiteral("DELETE FROM tbltax WHERE ID = 601"));
    form->chbISINCLUDETAX->setChecked(true);
    // Called by hand because setChecked changes the state without emitting clicked.
    form->chbISINCLUDETAXClick();
    EXPECT_EQ(form->grdTK->Cells(icPrice, 1), QStringLiteral("10995")) << "9,994.5 rounds up";
    EXPECT_EQ(form->grdTK->Cells(icPrice, 2), QStringLiteral("35500")) << "a tax deleted since counts 0";
    // Starts ticked, and ten toggles end ticked again, so the untick after the loop is a real
    // change back to prices without VAT.
    for (int i = 0; i < 10; ++i) {
        form->chbISINCLUDETAX->setChecked(!form->chbISINCLUDETAX->isChecked());
        form->chbISINCLUDETAXClick();
    }
    form->chbISINCLUDETAX->setChecked(false);
    form->chbISINCLUDETAXClick();
    // 10995 / 1.1 is 9995.45, which rounds to 9995. Rounding that drifted by one on each round
    // trip would have added up by now.
    EXPECT_EQ(form->grdTK->Cells(icPrice, 1), QStringLiteral("9995"));
    EXPECT_EQ(form->grdTK->Cells(icPrice, 2), QStringLiteral("35500"));
    EXPECT_EQ(form->grdTK->Cells(icPrice, 3), QStringLiteral("12345"));
}

TEST_F(InvoiceFormTest, TheNumberSuffixIsReplacedNotRepeated)
{
    auto form = invoice(45);
    leave(form->edtCODE, QStringLiteral("BH000123"));
    // Entering the same number again must leave one suffix in the description, not two.
    leave(form->edtCODE, QStringLiteral("BH000123"));
    EXPECT_EQ(form->memNAME->toPlainText(), QStringLiteral("Hóa đơn bán hàng - Xuất kho Số : [BH000123]"));
    // The automatic number placeholder is not a real number, so the suffix goes and the default
    // name alone remains.
    leave(form->edtCODE, QStringLiteral("#autocode"));
    EXPECT_EQ(form->memNAME->toPlainText(), QStringLiteral("Hóa đơn bán hàng - Xuất kho"));
    // A stored voucher's own description keeps its text and gets one number at its end.
    const QString prefix = QStringLiteral(" Số : [");
    QString text = QStringLiteral("Bán cho Đức Thành");
    // Each result is the next input, so a suffix that was not removed first would pile up. The
    // repeated BH1 checks the same number and BH2 a changed one.
    for (const char *number : {"BH1", "BH1", "BH2"})
        text = VoucherDescription(form->DefaultName(), text, QString::fromLatin1(number), false, prefix);
    EXPECT_EQ(text, QStringLiteral("Bán cho Đức Thành Số : [BH2]"));
}

} // namespace
