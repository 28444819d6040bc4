// The cash voucher over a company database made from the template: the commands that open it in
// receipt or payment mode, a receipt in a foreign currency and a payment with positive and
// negative lines and a 10 % tax, written with their account sides, reopened with their signs and
// saved again without a second tax row, the tax-included switch, texts with quotes, and a voucher
// an invoice wrote, whose lines the cash voucher never touches.
#include "StockFixture.h"
#include "sales/invoice/ListedTotal.h"
#include "util/QorFormat.h"

#include "catalogs/vouchers/QorVoucherRate.h"
#include "controls/QorComboBox.h"
#include "controls/QorEdit.h"
#include "controls/QorMemo.h"
#include "db/QorRights.h"
#include "framework/QorFormRegistry.h"
#include "shell/QorCardFormClasses.h"
#include "shell/QorCommandDispatcher.h"
#include "shell/QorCommandTables.h"
#include "stock/QorCashVoucher.h"

#include <QLabel>
#include <QTest>

#include <functional>

using namespace stocktest;

namespace {

enum : int {
    kCash = 1, kReceivable = 3, kPayable = 4, kAdminCost = 8, kOtherIncome = 27, kInputVat = 16, kOutputVat = 24,
    kVat10 = 5, kDollar = 501, kEmployee = 501, kJob = 501
};

class CashVoucherTest : public StockFixture
{
public:
    static void SetUpTestSuite()
    {
        StockFixture::SetUpTestSuite();
        Exec(QStringLiteral("INSERT INTO tblcurrency (ID, NAME, CODE, RATE, `DEC`) VALUES (501, 'đô la Mỹ', 'USD', 24000, 2);"
                            "INSERT INTO tblemployee (ID, CODE, NAME, LASTNAME, INDIVIDUAL, ADDRESS) VALUES"
                            " (501, 'NV01', 'Lan', 'Nguyễn Thị', 1, '3 Hai Bà Trưng');"
                            "INSERT INTO tbljob (ID, CODE, NAME) VALUES (501, 'VV01', 'Công trình cầu Rồng')"));
    }

protected:
    void SetUp() override
    {
        StockFixture::SetUp();
        previousWords = SetAmountWordsReader([](double AAmount, const QString &AUnit) {
            return QStringLiteral("%1 %2").arg(AAmount, 0, 'f', 2).arg(AUnit);
        });
    }
    void TearDown() override
    {
        SetAmountWordsReader(previousWords);
        StockFixture::TearDown();
    }

    static std::unique_ptr<TfrmReceiveDetails> openCash(int ACommand, qint64 AID = 0)
    {
        return open<TfrmReceiveDetails>(ACommand, AID);
    }
    void header(TfrmReceiveDetails &AForm, qint64 AObject)
    {
        AForm.dedBILLDATE->SetValue(periodStart.addDays(2));
        AForm.ebtDEBITACCOUNT_ID->SQLLookup()->SetID(kCash);
        AForm.ebtStockIssue->SQLLookup()->SetID(kStore);
        if (AObject > 0)
            AForm.ebtOBJECT_ID->SQLLookup()->SetID(AObject);
    }
    // A line as the user types it: the account, then the amount, then the tax when there is one.
    static void line(TfrmReceiveDetails &AForm, int ARow, int AAccount, const QString &AAmount, int ATax = 0)
    {
        AForm.grdTK->HideInplaceEdit();
        AForm.grdTK->SetCellCardDetailsID(cvAccount, ARow, AForm.edlACCOUNT, AAccount);
        AForm.grdTK->EditCellDone(cvAccount, ARow);
        type(AForm, cvAmount, ARow, AAmount);
        if (ATax > 0) {
            AForm.grdTK->SetCellCardDetailsID(cvTax, ARow, AForm.edlTAX, ATax);
            AForm.grdTK->EditCellDone(cvTax, ARow);
        }
    }
    static void type(TfrmReceiveDetails &AForm, int ACol, int ARow, const QString &AText)
    {
        AForm.grdTK->HideInplaceEdit();
        AForm.grdTK->SetCells(ACol, ARow, AText);
        AForm.grdTK->EditCellDone(ACol, ARow);
    }
    static void save(TfrmReceiveDetails &AForm) { AForm.InvoiceRecord()->RecordButton()->click(); }

    // The voucher's rows in saving order: "LINE debit/credit ABS amount tax-amount tax".
    static QStringList rows(qint64 AVoucher)
    {
        return Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS(' ', IFNULL(LINE, '-'), CONCAT(DEBITACCOUNT_ID, '/', "
                                     "CREDITACCOUNT_ID), `ABS`, ROUND(ITEMSAMOUNT), ROUND(AMOUNT), ROUND(AMOUNT2), "
                                     "ROUND(TAXAMOUNT), IFNULL(TAX_ID, '-')) ORDER BY LINE IS NULL, LINE, ID SEPARATOR "
                                     "' | ') FROM tbljournaldetails WHERE INVOICEHEADER_ID=%1")
                          .arg(AVoucher))
            .toString()
            .split(QStringLiteral(" | "), Qt::SkipEmptyParts);
    }
    static QString headerRow(qint64 AVoucher)
    {
        return Scalar(QStringLiteral("SELECT CONCAT_WS('/', TRANSTYPE_ID, SCREENTYPE_ID, IFNULL(DEBITACCOUNT_ID, '-'), "
                                     "IFNULL(CREDITACCOUNT_ID, '-'), CURRENCY_ID, ROUND(RATE), ROUND(ITEMSAMOUNT), "
                                     "ROUND(PAYMENTED), ROUND(TAXAMOUNT), ISINCLUDETAX, STATUS_ID) FROM tblinvoiceheader "
                                     "WHERE ID=%1")
                          .arg(AVoucher))
            .toString();
    }

    TAmountWordsReader previousWords;
};

} // namespace

// Each cash command opens the voucher in the mode of its type, through the form class the program
// finds for it: the lists of receipts and payments by their card class, the voucher commands by
// the form of their voucher type.
TEST_F(CashVoucherTest, EachCashCommandOpensTheVoucherInItsMode)
{
    RegisterCashForms();
    // The currency used last does not carry over: a new voucher is in the book currency.
    TIniFile ini(SessionInfo[SettingsFilePath].toString());
    ini.WriteInteger(QStringLiteral("RECEIVEDETAILS"), QStringLiteral("CURRENCY_ID"), kDollar);
    ini.WriteInteger(QStringLiteral("PAYMENTDETAILS"), QStringLiteral("CURRENCY_ID"), kDollar);
    SessionInfo[lrCurrencyID] = 1;
    struct Case
    {
        int command;
        int type;
        bool receipt;
        const char *firstCaption;
    };
    const Case cases[] = {{50, 7, true, "PHIẾU THU"},    {58, 7, true, "PHIẾU THU"},  {51, 8, false, "PHIẾU CHI"},
                          {59, 8, false, "PHIẾU CHI"},   {52, 24, false, "GIẤY BÁO CÓ"}, {53, 23, false, "GIẤY BÁO NỢ"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.command);
        TQorCommandInfo command;
        command.ID = command.COMMAND_ID = c.command;
        TQorCardDetails d = CommandCardDetails(command);
        d.TABLENAME = QStringLiteral("tblinvoiceheader");
        ASSERT_TRUE(GetCommandRights(&cnn(), UserDetails.UserID, c.command, d.RightDetails));
        int type = 0;
        QString caption;
        ASSERT_TRUE(GetTransTypeOfCommand(c.command, type, caption));
        const TQorFormClass cls = c.command >= 58 ? GetFormCardClass(d) : GetTransFormClass(type);
        ASSERT_EQ(cls, &TfrmReceiveDetails::staticMetaObject);
        std::unique_ptr<TfrmReceiveDetails> form{qobject_cast<TfrmReceiveDetails *>(CreateForm(cls))};
        ASSERT_TRUE(form);
        form->construct(nullptr, d, &cnn());
        EXPECT_EQ(form->FirstCaption(), QString::fromUtf8(c.firstCaption));
        EXPECT_EQ(form->TransTypeID, c.type);
        EXPECT_EQ(form->IsReceive(), c.receipt);
        EXPECT_EQ(form->windowTitle(), c.receipt ? QStringLiteral("PHIẾU THU") : QStringLiteral("PHIẾU CHI"));
        EXPECT_EQ(form->lblObject->text(), c.receipt ? QStringLiteral("Đơn &vị nộp tiền:") : QStringLiteral("Đơn &vị nhận tiền:"));
        EXPECT_EQ(form->grdTK->Cells(cvAccount, 0), c.receipt ? QStringLiteral("CÓ TK") : QStringLiteral("NỢ TK"));
        EXPECT_EQ(form->AccountHeaderField(), c.receipt ? QStringLiteral("DEBITACCOUNT_ID") : QStringLiteral("CREDITACCOUNT_ID"));
        EXPECT_EQ(form->ebtOBJECT_ID->SQLLookup()->CardType(), c.receipt ? ctCustomer : ctSupplier);
        EXPECT_EQ(form->edtCODE->text(), QStringLiteral("#AutoCode"));
        EXPECT_EQ(form->memNAME->toPlainText(), c.receipt ? QStringLiteral("Phiếu thu") : QStringLiteral("Phiếu chi"));
        EXPECT_EQ(form->ebtCURRENCY_ID->SQLLookup()->ID(), 1);
        EXPECT_EQ(form->CurrInfo().RATE, TQorDecimal(1));
        EXPECT_EQ(form->cbInvoiceStatus->SQLLookup()->ID(), c.receipt ? 3 : 1) << "a new receipt is approved";
    }
    EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
}

// A receipt in dollars: 100 on the customers' account with 10 % tax and -20 on other income, at
// 24 000 a dollar; then a payment in the book currency: 1 000 000 of costs and -200 000 back from
// the supplier, both with 10 % tax. Every amount is stored in book currency, positive, with the
// sign in ABS and the sides turned round for the negative line.
TEST_F(CashVoucherTest, ReceiptAndPaymentKeepTheirSignsTaxRowsAndRate)
{
    const QString reason = QStringLiteral("Thu tiền O'Brien \\ \"đợt 1\"");
    const QString note = QStringLiteral("Ghi chú 'a' \\ \"b\"");
    auto receipt = openCash(50);
    header(*receipt, kCustomer);
    EXPECT_EQ(receipt->memOBJECTNAME->toPlainText(), QStringLiteral("Cửa hàng Đức Thành"));
    EXPECT_EQ(receipt->memADDRESS->toPlainText(), QStringLiteral("5 Trần Phú"));
    EXPECT_EQ(receipt->lblDebitAccout->text(), QStringLiteral("(Tiền mặt)"));
    receipt->ebtCURRENCY_ID->SQLLookup()->SetID(kDollar);
    EXPECT_EQ(receipt->edtRATE->text(), QStringLiteral("24,000"));
    line(*receipt, 1, kReceivable, QStringLiteral("100"), kVat10);
    EXPECT_EQ(receipt->grdTK->Cells(cvName, 1), QStringLiteral("Phải thu của khách hàng")) << "the account's name";
    EXPECT_EQ(receipt->grdTK->Cells(cvObject, 1), QStringLiteral("KH01")) << "the header's customer";
    EXPECT_EQ(receipt->Amount(cvTaxAmount, 1), TQorDecimal(10));
    line(*receipt, 2, kOtherIncome, QStringLiteral("-20"));
    EXPECT_EQ(receipt->grdTK->Cells(cvObject, 2), QStringLiteral("KH01"));
    type(*receipt, cvNote, 1, note);
    type(*receipt, cvInvoiceCode, 1, QStringLiteral("HĐ'01\\"));
    receipt->memNAME->setPlainText(reason);
    receipt->memADDRESS->setPlainText(QStringLiteral("Số 5 \\ ngõ 'Hòa'"));
    EXPECT_DOUBLE_EQ(receipt->edtItemsAmount->FloatValue(), 80);
    EXPECT_DOUBLE_EQ(receipt->edtTaxAmount->FloatValue(), 10);
    EXPECT_DOUBLE_EQ(receipt->edtTotal->FloatValue(), 90);
    EXPECT_EQ(receipt->lblCurrency->text(), QStringLiteral("90.00 đô la Mỹ")) << "the total in words, in the currency";
    screenshot(*receipt, QStringLiteral("cash-receipt-voucher.png"));
    save(*receipt);
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    const qint64 r = lastVoucher();
    EXPECT_EQ(receipt->edtCODE->text(), QStringLiteral("#AutoCode")) << "the form starts the next voucher";
    // 90 dollars in all, 10 of them tax; a new receipt is approved.
    EXPECT_EQ(headerRow(r), QStringLiteral("7/3/1/-/501/24000/2160000/2160000/240000/0/3"));
    EXPECT_EQ(rows(r), (QStringList{QStringLiteral("1 1/3 1 2400000 2400000 2400000 240000 5"),
                                    QStringLiteral("2 27/1 -1 480000 480000 480000 0 -"),
                                    QStringLiteral("- 1/24 1 240000 240000 240000 240000 5")}));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT_WS('|', NAME, ADDRESS, OBJECTTYPE_ID, OBJECT_ID, STOCK_ID, "
                                    "NAME = CONCAT('Thu tiền O''Brien \\\\ \"đợt 1\"')) FROM tblinvoiceheader WHERE ID=%1")
                         .arg(r))
                  .toString(),
              reason + QStringLiteral("|Số 5 \\ ngõ 'Hòa'|1|501|501|1"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT_WS('|', NOTEITEM, CODE, OBJECT_ID) FROM tbljournaldetails WHERE "
                                    "INVOICEHEADER_ID=%1 AND LINE=1")
                         .arg(r))
                  .toString(),
              note + QStringLiteral("|HĐ'01\\|501"));

    // Reopened: the customers' account with +100, other income with -20, in dollars.
    const qint64 firstLine =
        Scalar(QStringLiteral("SELECT ID FROM tbljournaldetails WHERE INVOICEHEADER_ID=%1 AND LINE=1").arg(r)).toLongLong();
    {
        auto stored = openCash(58, r);
        EXPECT_TRUE(stored->IsReceive());
        EXPECT_EQ(stored->CurrInfo().RATE, TQorDecimal(24000));
        EXPECT_EQ(stored->grdTK->Cells(cvAccount, 1), QStringLiteral("131"));
        EXPECT_EQ(stored->Amount(cvAmount, 1), TQorDecimal(100));
        EXPECT_EQ(stored->Amount(cvTaxAmount, 1), TQorDecimal(10));
        EXPECT_EQ(stored->grdTK->Cells(cvTax, 1), QStringLiteral("VAT10"));
        EXPECT_EQ(stored->grdTK->Cells(cvAccount, 2), QStringLiteral("711"));
        EXPECT_EQ(stored->Amount(cvAmount, 2), TQorDecimal(-20));
        EXPECT_EQ(stored->grdTK->Cells(cvAccount, 3), QString()) << "the tax row is no line";
        EXPECT_EQ(stored->grdTK->Cells(cvNote, 1), note);
        EXPECT_EQ(stored->memNAME->toPlainText(), reason);
        EXPECT_DOUBLE_EQ(stored->edtTotal->FloatValue(), 90);
        // Saved again with a changed line: still one tax row, the first line keeps its row.
        type(*stored, cvAmount, 1, QStringLiteral("110"));
        EXPECT_EQ(stored->Amount(cvTaxAmount, 1), TQorDecimal(11));
        save(*stored);
        ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    }
    EXPECT_EQ(rows(r), (QStringList{QStringLiteral("1 1/3 1 2640000 2640000 2640000 264000 5"),
                                    QStringLiteral("2 27/1 -1 480000 480000 480000 0 -"),
                                    QStringLiteral("- 1/24 1 264000 264000 264000 264000 5")}));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT ID FROM tbljournaldetails WHERE INVOICEHEADER_ID=%1 AND LINE=1").arg(r)).toLongLong(),
              firstLine);
    EXPECT_EQ(headerRow(r), QStringLiteral("7/3/1/-/501/24000/2424000/2424000/264000/0/3"));
    // Saved once more with the lines untouched and then with a line saved unchanged: the tax row
    // stays, once.
    {
        auto stored = openCash(58, r);
        stored->edtCODEDOC->setText(QStringLiteral("02"));
        save(*stored);
        auto again = openCash(58, r);
        type(*again, cvAmount, 1, QStringLiteral("110"));
        save(*again);
        ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    }
    EXPECT_EQ(rows(r).size(), 3);
    EXPECT_EQ(rows(r).last(), QStringLiteral("- 1/24 1 264000 264000 264000 264000 5"));

    // A payment in the book currency.
    auto payment = openCash(51);
    header(*payment, kSupplier);
    line(*payment, 1, kAdminCost, QStringLiteral("1000000"), kVat10);
    line(*payment, 2, kPayable, QStringLiteral("-200000"), kVat10);
    EXPECT_EQ(payment->Amount(cvTaxAmount, 2), TQorDecimal(-20000));
    EXPECT_DOUBLE_EQ(payment->edtTotal->FloatValue(), 880000);
    save(*payment);
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    const qint64 p = lastVoucher();
    EXPECT_EQ(headerRow(p), QStringLiteral("8/4/-/1/1/1/880000/880000/80000/0/1"));
    EXPECT_EQ(rows(p), (QStringList{QStringLiteral("1 8/1 1 1000000 1000000 1000000 100000 5"),
                                    QStringLiteral("2 1/4 -1 200000 200000 200000 -20000 5"),
                                    QStringLiteral("- 16/1 1 100000 100000 100000 100000 5"),
                                    QStringLiteral("- 1/16 -1 20000 20000 20000 -20000 5")}));
    {
        auto stored = openCash(59, p);
        EXPECT_FALSE(stored->IsReceive());
        EXPECT_EQ(stored->grdTK->Cells(cvAccount, 1), QStringLiteral("642"));
        EXPECT_EQ(stored->Amount(cvAmount, 1), TQorDecimal(1000000));
        EXPECT_EQ(stored->grdTK->Cells(cvAccount, 2), QStringLiteral("331"));
        EXPECT_EQ(stored->Amount(cvAmount, 2), TQorDecimal(-200000));
        EXPECT_EQ(stored->Amount(cvTaxAmount, 2), TQorDecimal(-20000));
        EXPECT_EQ(stored->grdTK->Cells(cvObject, 2), QStringLiteral("NCC01"));
        // The negative line edited: it keeps its row, its sides and its tax row.
        type(*stored, cvName, 2, QStringLiteral("Nhà cung cấp trả lại"));
        save(*stored);
        ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    }
    EXPECT_EQ(rows(p), (QStringList{QStringLiteral("1 8/1 1 1000000 1000000 1000000 100000 5"),
                                    QStringLiteral("2 1/4 -1 200000 200000 200000 -20000 5"),
                                    QStringLiteral("- 16/1 1 100000 100000 100000 100000 5"),
                                    QStringLiteral("- 1/16 -1 20000 20000 20000 -20000 5")}));

    // Every line removed: the voucher keeps its header alone.
    {
        auto stored = openCash(59, p);
        for (int i = 0; i < 2; ++i) {
            stored->grdTK->GotoCell(cvAccount, 1);
            sink.answer(6);
            stored->RemoveRow->click();
        }
        sink.clear();
        save(*stored);
        ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    }
    EXPECT_TRUE(rows(p).isEmpty());
}

// The number still to be drawn is never shown in the reason: the reason a new receipt is given
// (at the start, on leaving the number box, after a save) is the kind alone, and the save writes
// the number it draws into it; a typed number shows at once.
TEST_F(CashVoucherTest, ANewReceiptsReasonNamesItsNumberAndNeverThePlaceholder)
{
    auto receipt = openCash(50);
    receipt->resize(1100, 640);
    receipt->show();
    header(*receipt, kCustomer);
    line(*receipt, 1, kReceivable, QStringLiteral("500"));
    QTest::keyClick(receipt->edtCODE, Qt::Key_Return);
    EXPECT_EQ(receipt->memNAME->toPlainText(), QStringLiteral("Phiếu thu"));
    save(*receipt);
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    const qint64 r = lastVoucher();
    const QString code = Scalar(QStringLiteral("SELECT CODE FROM tblinvoiceheader WHERE ID=%1").arg(r)).toString();
    ASSERT_FALSE(code.isEmpty());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT NAME FROM tblinvoiceheader WHERE ID=%1").arg(r)).toString(),
              QStringLiteral("Phiếu thu Số : [%1]").arg(code));
    // The next receipt starts clean; a number typed by hand is named as soon as the box is left.
    EXPECT_EQ(receipt->edtCODE->text(), QStringLiteral("#AutoCode"));
    EXPECT_EQ(receipt->memNAME->toPlainText(), QStringLiteral("Phiếu thu"));
    receipt->edtCODE->selectAll();
    QTest::keyClicks(receipt->edtCODE, QStringLiteral("PT-77"));
    QTest::keyClick(receipt->edtCODE, Qt::Key_Return);
    EXPECT_EQ(receipt->memNAME->toPlainText(), QStringLiteral("Phiếu thu Số : [PT-77]"));
    // A reason the user wrote is his, even with a number still to be drawn.
    receipt->edtCODE->setText(QStringLiteral("#AutoCode"));
    header(*receipt, 0);
    line(*receipt, 1, kOtherIncome, QStringLiteral("70"));
    receipt->memNAME->setPlainText(QStringLiteral("Thu tiền thanh lý"));
    save(*receipt);
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT NAME FROM tblinvoiceheader WHERE ID=%1").arg(lastVoucher())).toString(),
              QStringLiteral("Thu tiền thanh lý"));
}

TEST_F(CashVoucherTest, TheTaxIncludedSwitchMovesTheTaxOutOfTheAmountAndBack)
{
    auto receipt = openCash(50);
    header(*receipt, kCustomer);
    line(*receipt, 1, kReceivable, QStringLiteral("1000"), kVat10);
    line(*receipt, 2, kOtherIncome, QStringLiteral("333"));
    EXPECT_EQ(receipt->Amount(cvTaxAmount, 1), TQorDecimal(100));
    // On: the amounts grow by their tax; the tax stays; the sum before tax is what it was.
    receipt->chbISINCLUDETAX->click();
    EXPECT_EQ(receipt->Amount(cvAmount, 1), TQorDecimal(1100));
    EXPECT_EQ(receipt->Amount(cvAmount, 2), TQorDecimal(333)) << "no tax, no change";
    EXPECT_EQ(receipt->Amount(cvTaxAmount, 1), TQorDecimal(100));
    EXPECT_DOUBLE_EQ(receipt->edtItemsAmount->FloatValue(), 1333);
    EXPECT_DOUBLE_EQ(receipt->edtTotal->FloatValue(), 1433);
    // A tax-included amount typed: 2 200 holds 200 of tax.
    type(*receipt, cvAmount, 1, QStringLiteral("2200"));
    EXPECT_EQ(receipt->Amount(cvTaxAmount, 1), TQorDecimal(200));
    // Off again: back to the amount before tax.
    receipt->chbISINCLUDETAX->click();
    EXPECT_EQ(receipt->Amount(cvAmount, 1), TQorDecimal(2000));
    EXPECT_EQ(receipt->Amount(cvTaxAmount, 1), TQorDecimal(200));
    receipt->chbISINCLUDETAX->click();
    save(*receipt);
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    // With the tax included the header holds the whole total: 2 000 + 200 + 333.
    EXPECT_EQ(headerRow(lastVoucher()), QStringLiteral("7/3/1/-/1/1/2533/2533/200/1/3"));
}

// "Đã bao gồm thuế" ticked, 1,100 typed with VAT 10 %: the 1,100 holds 1,100 × 10 / 110 = 100 of
// tax, so the line is written at 1,100 − 100 = 1,000 and the tax row at 100: a receipt debits cash
// 1,000 + 100 = 1,100 (income 1,000, output VAT 100), a payment credits cash 1,100 (expense 1,000,
// input VAT 100). Opened again the line shows 1,100 with its tax of 100, and saved again nothing
// changes.
TEST_F(CashVoucherTest, ATaxIncludedAmountMovesTheCashByTheAmountTypedOnce)
{
    const struct
    {
        int command, reopen, account;
        const char *header, *line, *tax, *cash;
    } cases[] = {
        {50, 58, kOtherIncome, "7/3/1/-/1/1/1100/1100/100/1/3", "1 1/27 1 1000 1000 1000 100 5", "- 1/24 1 100 100 100 100 5", "1100"},
        {51, 59, kAdminCost, "8/4/-/1/1/1/1100/1100/100/1/1", "1 8/1 1 1000 1000 1000 100 5", "- 16/1 1 100 100 100 100 5", "-1100"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command);
        auto form = openCash(c.command);
        header(*form, 0);
        form->chbISINCLUDETAX->click();
        line(*form, 1, c.account, QStringLiteral("1100"), kVat10);
        EXPECT_EQ(form->Amount(cvTaxAmount, 1), TQorDecimal(100));
        EXPECT_DOUBLE_EQ(form->edtItemsAmount->FloatValue(), 1000);
        EXPECT_DOUBLE_EQ(form->edtTotal->FloatValue(), 1100);
        save(*form);
        ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
        const qint64 id = lastVoucher();
        const auto cash = [id] {
            return TQorDecimal::FromVariant(
                       Scalar(QStringLiteral("SELECT SUM(IF(DEBITACCOUNT_ID = 1, AMOUNT, 0)) - SUM(IF(CREDITACCOUNT_ID = 1, AMOUNT, "
                                             "0)) FROM tbljournaldetails WHERE INVOICEHEADER_ID = %1")
                                  .arg(id)))
                .ToString();
        };
        EXPECT_EQ(headerRow(id), QString::fromLatin1(c.header));
        EXPECT_EQ(rows(id), (QStringList{QString::fromLatin1(c.line), QString::fromLatin1(c.tax)}));
        EXPECT_EQ(cash(), QString::fromLatin1(c.cash));
        // The voucher list shows 1,000 + 100 = 1,100 in all, not the tax twice.
        EXPECT_EQ(ListedTotal(details(c.command), cnn(), periodStart, id), QStringLiteral("1100"));
        {
            auto stored = openCash(c.reopen, id);
            EXPECT_TRUE(stored->chbISINCLUDETAX->isChecked());
            EXPECT_EQ(stored->Amount(cvAmount, 1), TQorDecimal(1100));
            EXPECT_EQ(stored->Amount(cvTaxAmount, 1), TQorDecimal(100));
            EXPECT_DOUBLE_EQ(stored->edtTotal->FloatValue(), 1100);
            type(*stored, cvName, 1, QStringLiteral("Đã gồm VAT"));
            save(*stored);
            ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
        }
        EXPECT_EQ(rows(id), (QStringList{QString::fromLatin1(c.line), QString::fromLatin1(c.tax)}));
        EXPECT_EQ(cash(), QString::fromLatin1(c.cash));
    }
}

// With the decimal comma and the thousands dot of Vietnamese users, a rate typed "24.500,5" is
// 24,500.5 also when the save reads it (the save writes its SQL with a point): 100 dollars are
// 2,450,050 đồng, and the voucher opens again showing "24.500,5".
TEST_F(CashVoucherTest, ARateTypedWithADecimalCommaIsReadAsTyped)
{
    const TQorFormatSettings saved = FormatSettings();
    FormatSettings().DecimalSeparator = u',';
    FormatSettings().ThousandSeparator = u'.';
    auto receipt = openCash(50);
    header(*receipt, kCustomer);
    receipt->ebtCURRENCY_ID->SQLLookup()->SetID(kDollar);
    receipt->edtRATE->setText(QStringLiteral("24.500,5"));
    line(*receipt, 1, kOtherIncome, QStringLiteral("100"));
    save(*receipt);
    const QStringList shown = texts();
    const qint64 id = lastVoucher();
    QString reopened;
    {
        auto stored = openCash(58, id);
        reopened = stored->edtRATE->text();
    }
    FormatSettings() = saved;
    ASSERT_TRUE(shown.isEmpty()) << shown.join(u'|').toStdString();
    EXPECT_EQ(headerRow(id), QStringLiteral("7/3/1/-/501/24501/2450050/2450050/0/0/3"));
    EXPECT_EQ(rows(id), QStringList{QStringLiteral("1 1/27 1 2450050 2450050 2450050 0 -")});
    EXPECT_EQ(reopened, QStringLiteral("24.500,5"));
}

// A receipt an invoice wrote: its lines belong to the invoice. Its stored rate of 0 reads as 1.
TEST_F(CashVoucherTest, AVoucherAnInvoiceWroteKeepsItsLines)
{
    const QString date = periodStart.addDays(3).toString(QStringLiteral("yyyy-MM-dd"));
    Exec(QStringLiteral("INSERT INTO tblinvoiceheader (CODE, NAME, TRANSTYPE_ID, SCREENTYPE_ID, BILLDATE, POSTEDDATE, "
                        "ITEMSAMOUNT, PERIOD_ID, COMPANY_ID) VALUES ('HD1', 'Bán hàng', 14, 5, '%1', '%1', 500, %2, 1)")
             .arg(date)
             .arg(CurrentPeriodID));
    const qint64 invoice = lastVoucher();
    Exec(QStringLiteral("INSERT INTO tblinvoiceheader (CODE, NAME, TRANSTYPE_ID, SCREENTYPE_ID, BILLDATE, POSTEDDATE, "
                        "DEBITACCOUNT_ID, CURRENCY_ID, RATE, ITEMSAMOUNT, OBJECTTYPE_ID, OBJECT_ID, INVOICELINK_ID, "
                        "STATUS_ID, PERIOD_ID, COMPANY_ID, USER_ID, STOCK_ID) VALUES ('PT-HD1', 'Thu tiền hóa đơn', 7, 3, "
                        "'%1', '%1', 1, 1, 0, 500, 1, 501, %4, 1, %2, 1, %3, 501)")
             .arg(date)
             .arg(CurrentPeriodID)
             .arg(UserDetails.UserID)
             .arg(invoice));
    const qint64 v = lastVoucher();
    Exec(QStringLiteral("INSERT INTO tbljournaldetails (INVOICEHEADER_ID, LINE, DEBITACCOUNT_ID, CREDITACCOUNT_ID, `ABS`, "
                        "ITEMSAMOUNT, AMOUNT, AMOUNT2, NAME) VALUES (%1, 1, 1, 3, 1, 500, 500, 500, 'Hóa đơn bán hàng')")
             .arg(v));
    const QStringList before = rows(v);
    auto stored = openCash(58, v);
    EXPECT_EQ(stored->CurrInfo().RATE, TQorDecimal(1));
    EXPECT_EQ(stored->LinkID(), invoice);
    EXPECT_FALSE(stored->grdTK->isEnabled());
    EXPECT_FALSE(stored->ebtOBJECT_ID->isEnabled());
    EXPECT_FALSE(stored->chbSearchInCard->isEnabled());
    EXPECT_EQ(stored->grdTK->Cells(cvAccount, 1), QStringLiteral("131"));
    EXPECT_EQ(stored->Amount(cvAmount, 1), TQorDecimal(500));
    EXPECT_EQ(stored->grdTK->Cells(cvAccount, 2), QString());
    EXPECT_GE(stored->grdTK->LastDataRow(), 2) << "one empty row after the lines";
    stored->memNAME->setPlainText(QStringLiteral("Thu tiền hóa đơn số 1"));
    stored->grdTK->SetIsDirty(true);
    save(*stored);
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT NAME FROM tblinvoiceheader WHERE ID=%1").arg(v)).toString(),
              QStringLiteral("Thu tiền hóa đơn số 1"));
    EXPECT_EQ(rows(v), before);
}

// The header's object goes to every line: a customer to the object column, an employee (chosen
// from the one list of objects) to the employee column, emptying the object column, and is
// written as the voucher's person. A new line takes what the line above names.
TEST_F(CashVoucherTest, TheHeaderObjectFollowsIntoTheLinesAndTheLineAboveIsCopied)
{
    auto payment = openCash(51);
    header(*payment, 0);
    line(*payment, 1, kAdminCost, QStringLiteral("300"));
    EXPECT_EQ(payment->grdTK->Col(), cvAmount) << "a new line goes on to its amount";
    payment->grdTK->SetCellCardDetailsID(cvJob, 1, payment->edlJOB, kJob);
    payment->grdTK->EditCellDone(cvJob, 1);
    type(*payment, cvSymbol, 1, QString());
    EXPECT_EQ(payment->grdTK->Row(), 2) << "an empty invoice symbol goes to the next line's account";
    EXPECT_EQ(payment->grdTK->Col(), cvAccount);
    line(*payment, 2, kPayable, QStringLiteral("200"));
    EXPECT_EQ(payment->grdTK->Cells(cvJob, 2), QStringLiteral("VV01")) << "the job of the line above";

    payment->ebtOBJECT_ID->SQLLookup()->SetID(kSupplier);
    EXPECT_EQ(payment->grdTK->Cells(cvObject, 1), QStringLiteral("NCC01"));
    EXPECT_EQ(payment->grdTK->Cells(cvObject, 2), QStringLiteral("NCC01"));
    // The list of objects hands back an employee.
    TQorSQLLookup &object = *payment->ebtOBJECT_ID->SQLLookup();
    object.SetCardType(ctEmployee);
    object.SetID(kEmployee);
    EXPECT_EQ(payment->lblObject->text(), QStringLiteral("Nhân viên:"));
    for (int row : {1, 2}) {
        EXPECT_EQ(payment->grdTK->Cells(cvObject, row), QString());
        EXPECT_EQ(payment->grdTK->Cells(cvEmployee, row), QStringLiteral("NV01"));
    }
    EXPECT_EQ(payment->memADDRESS->toPlainText(), QStringLiteral("3 Hai Bà Trưng"));
    EXPECT_FALSE(payment->edtS_P_PERSON->text().isEmpty());
    save(*payment);
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    const qint64 p = lastVoucher();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT_WS('/', IFNULL(OBJECTTYPE_ID, '-'), IFNULL(OBJECT_ID, '-'), S_P_PERSON_ID) "
                                    "FROM tblinvoiceheader WHERE ID=%1")
                         .arg(p))
                  .toString(),
              QStringLiteral("-/-/501"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS('/', IFNULL(OBJECT_ID, '-'), EMPLOYEE_ID, JOB_ID) ORDER BY "
                                    "LINE) FROM tbljournaldetails WHERE INVOICEHEADER_ID=%1")
                         .arg(p))
                  .toString(),
              QStringLiteral("-/501/501,-/501/501"));
}

// An approver without the right to change a stored voucher writes its status and nothing else.
TEST_F(CashVoucherTest, AnApproverWithoutTheEditRightSavesTheStatusAlone)
{
    SessionInfo[lrApproveTrans] = 1;
    auto payment = openCash(51);
    header(*payment, kSupplier);
    line(*payment, 1, kAdminCost, QStringLiteral("500"));
    payment->memNAME->setPlainText(QStringLiteral("Chi phí văn phòng"));
    save(*payment);
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    const qint64 p = lastVoucher();
    TQorCardDetails d = details(59);
    d.RightDetails.CommandInfo = d.CommandInfo;
    d.RightDetails.EDIT = false;
    auto stored = std::make_unique<TfrmReceiveDetails>();
    stored->construct(nullptr, &cnn(), nullptr, d, true, p);
    ASSERT_TRUE(stored->cbInvoiceStatus->isEnabled());
    stored->memNAME->setPlainText(QStringLiteral("Không được lưu"));
    stored->cbInvoiceStatus->SQLLookup()->SetID(3);
    save(*stored);
    const QString status = Scalar(QStringLiteral("SELECT NAME FROM tblstatus WHERE ID=3")).toString();
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Chương trình không lưu những thay đổi của chứng từ mà chỉ lưu trạng thái là "
                                                  "\"%1\".")
                                       .arg(status)});
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT_WS('/', NAME, STATUS_ID) FROM tblinvoiceheader WHERE ID=%1").arg(p)).toString(),
              QStringLiteral("Chi phí văn phòng/3"));
}

// A voucher dated outside the working period, or one that is locked, is not written.
TEST_F(CashVoucherTest, ADateOutsideThePeriodOrALockedVoucherIsRefused)
{
    const QString first = SessionInfo[lrPeriodStart].toDate().toString(QStringLiteral("dd/MM/yyyy"));
    const QString last = SessionInfo[lrPeriodEnd].toDate().toString(QStringLiteral("dd/MM/yyyy"));
    const qint64 before = lastVoucher();
    auto receipt = openCash(50);
    header(*receipt, kCustomer);
    line(*receipt, 1, kReceivable, QStringLiteral("100"));
    receipt->dedBILLDATE->SetValue(periodStart.addDays(-1));
    save(*receipt);
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Ngày chứng từ phải >= ngày đầu kỳ (%1) và <= ngày cuối kỳ (%2).").arg(first, last)});
    EXPECT_EQ(lastVoucher(), before);
    sink.clear();

    receipt->dedBILLDATE->SetValue(periodStart.addDays(1));
    save(*receipt);
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    const qint64 r = lastVoucher();
    Exec(QStringLiteral("UPDATE tblinvoiceheader SET INACTIVE = 1 WHERE ID=%1").arg(r));
    const QString code = Scalar(QStringLiteral("SELECT CODE FROM tblinvoiceheader WHERE ID=%1").arg(r)).toString();
    auto stored = openCash(58, r);
    stored->memNAME->setPlainText(QStringLiteral("Sửa phiếu đã khóa"));
    save(*stored);
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Chứng từ \"%1\" đã bị khóa, bạn không thể ghi sổ được. Để ghi sổ được, bạn "
                                                  "cần liên hệ với người quản trị hệ thống để mở khóa cho chứng từ này.")
                                       .arg(code)});
    EXPECT_NE(Scalar(QStringLiteral("SELECT NAME FROM tblinvoiceheader WHERE ID=%1").arg(r)).toString(),
              QStringLiteral("Sửa phiếu đã khóa"));
}

// A voucher type that prints on saving prints the new voucher once it is stored, with its kind
// and total.
TEST_F(CashVoucherTest, ARecordAndPrintTypePrintsTheNewVoucherAfterTheCommit)
{
    printOnSaving(8, 2);
    QList<TQorReportVars> printed;
    {
        PrintCatcher prints;
        auto payment = openCash(51);
        header(*payment, kSupplier);
        line(*payment, 1, kAdminCost, QStringLiteral("750"));
        save(*payment);
        printed = prints.printed;
        EXPECT_TRUE(prints.stored) << "the voucher is stored before it prints";
    }
    printNothingOnSaving();
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    ASSERT_EQ(printed.size(), 1);
    EXPECT_EQ(printed[0].InvoiceID, lastVoucher());
    EXPECT_EQ(printed[0].TransTypeID, 8);
    EXPECT_EQ(printed[0].InvoiceKind, ikPaidNode);
    EXPECT_EQ(printed[0].Copies, 2);
    EXPECT_TRUE(printed[0].ActionPrint.Contains(apPrint));
    EXPECT_EQ(printed[0].Total, TQorDecimal(750));
}

// Each refusal comes after the header, an earlier line and its tax row were written; afterwards
// the database is as before and the voucher stays on screen as typed.
// A rate is refused where it is typed when it is no rate a bank quotes (0, negative, beyond the
// RATE column's 16 digits or its 4 decimals): the voucher keeps its 24,000; saved with one typed,
// nothing is written. At 24,500 the 100 dollars are 2,450,000.
TEST_F(CashVoucherTest, ARateNoBankQuotesIsRefusedAndNothingIsWritten)
{
    for (const int command : {50, 51}) {
        SCOPED_TRACE(command);
        auto form = openCash(command);
        header(*form, 0);
        form->memOBJECTNAME->setPlainText(QStringLiteral("Anh Tư"));
        form->ebtCURRENCY_ID->SQLLookup()->SetID(kDollar);
        line(*form, 1, kAdminCost, QStringLiteral("100"));
        const QString before = savedRows();
        for (const char *typed : {"0", "-24000", "100000000000000000000", "24000.12345"}) {
            SCOPED_TRACE(typed);
            form->edtRATE->setText(QString::fromLatin1(typed));
            emit form->edtRATE->editingFinished();
            EXPECT_EQ(texts(), QStringList{RefusedRateText(QString::fromLatin1(typed))});
            sink.clear();
            EXPECT_EQ(form->edtRATE->text(), QStringLiteral("24,000"));
            EXPECT_EQ(form->CurrInfo().RATE, TQorDecimal(24000));
            form->edtRATE->setText(QString::fromLatin1(typed));
            save(*form);
            EXPECT_EQ(texts(), QStringList{RefusedRateText(QString::fromLatin1(typed))});
            sink.clear();
            EXPECT_EQ(savedRows(), before);
        }
        form->edtRATE->setText(QStringLiteral("24500"));
        save(*form);
        ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
        EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(ROUND(h.RATE), '/', ROUND(SUM(d.AMOUNT))) FROM tblinvoiceheader h JOIN "
                                        "tbljournaldetails d ON d.INVOICEHEADER_ID = h.ID WHERE h.ID = %1 GROUP BY h.ID")
                             .arg(lastVoucher()))
                      .toString(),
                  QStringLiteral("24500/2450000"));
    }
}

TEST_F(CashVoucherTest, ARefusedSaveLeavesNothingOfTheVoucherBehind)
{
    auto first = openCash(50);
    header(*first, kCustomer);
    line(*first, 1, kReceivable, QStringLiteral("100"), kVat10);
    save(*first);
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    const qint64 stored = lastVoucher();
    const QStringList storedRows = rows(stored);
    // A line whose account stands in the cell without the line rules having run over it.
    const auto bareLine = [](TfrmReceiveDetails &AForm, int ARow, int AAccount) {
        AForm.grdTK->HideInplaceEdit();
        AForm.grdTK->SetCellCardDetailsID(cvAccount, ARow, AForm.edlACCOUNT, AAccount);
    };
    const QString noRecord = QStringLiteral("Lỗi tại mã hàng \"711\". Bạn hãy kiểm tra lại.");
    struct Case
    {
        const char *name;
        qint64 voucher; // 0: a new receipt
        std::function<void(TfrmReceiveDetails &)> typeLines;
        QString message;
    };
    const Case cases[] = {
        {"a new receipt's second line without its line record", 0,
         [&](TfrmReceiveDetails &f) {
             line(f, 1, kReceivable, QStringLiteral("100"), kVat10);
             bareLine(f, 2, kOtherIncome);
         },
         noRecord},
        {"a new receipt whose second line's invoice series does not fit its column", 0,
         [&](TfrmReceiveDetails &f) {
             line(f, 1, kReceivable, QStringLiteral("100"), kVat10);
             line(f, 2, kOtherIncome, QStringLiteral("20"));
             type(f, cvSymbol, 2, QStringLiteral("AB/2025/TOOLONG/X"));
         },
         QStringLiteral("SYMBOL")},
        {"a stored receipt: its line removed, a new line without its record", stored,
         [&](TfrmReceiveDetails &f) {
             line(f, 2, kAdminCost, QStringLiteral("5"));
             f.grdTK->GotoCell(cvAccount, 1);
             sink.answer(6);
             f.RemoveRow->click();
             sink.clear();
             bareLine(f, 2, kOtherIncome);
         },
         noRecord},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        sink.clear();
        auto form = openCash(50, c.voucher);
        if (c.voucher == 0)
            header(*form, kCustomer);
        c.typeLines(*form);
        const QString before = savedRows();
        const QString accountOnScreen = form->grdTK->Cells(cvAccount, 2);
        save(*form);
        ASSERT_EQ(sink.shown().size(), 1) << texts().join(u'|').toStdString();
        EXPECT_TRUE(sink.last().text.contains(c.message)) << sink.last().text.toStdString();
        EXPECT_EQ(sink.last().flags & 0xF0, 16u) << "an error";
        EXPECT_EQ(savedRows(), before) << "header, lines, tax rows and status as before";
        EXPECT_EQ(form->grdTK->Cells(cvAccount, 2), accountOnScreen) << "the voucher stays as typed";
        if (c.voucher == 0)
            EXPECT_EQ(form->edtCODE->text(), QStringLiteral("#AutoCode")) << "the voucher stays new";
    }
    EXPECT_EQ(rows(stored), storedRows);
}


namespace {

// The receipt's store is asked for as every required box is: its label marked, the refusal naming
// it as the user reads it, and the box showing the store by its name once chosen.
TEST_F(CashVoucherTest, TheReceiptsStoreIsMarkedRequiredNamedAndShownByItsName)
{
    const qint64 before = lastVoucher();
    auto form = openCash(50);
    EXPECT_EQ(form->ebtStockIssue->LabelCaption(), QStringLiteral("&Kho/CH (*):"));
    header(*form, kCustomer);
    form->ebtStockIssue->SQLLookup()->SetID(0);
    form->ebtStockIssue->clear();
    line(*form, 1, kReceivable, QStringLiteral("100"));
    save(*form);
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Hệ thống yêu cầu nhập dữ liệu tại \"Kho/CH (*):\".")});
    EXPECT_EQ(lastVoucher(), before);

    form->ebtStockIssue->SQLLookup()->SetID(kStore);
    EXPECT_EQ(form->ebtStockIssue->text(), QStringLiteral("Kho Tân Bình"));
}

} // namespace
