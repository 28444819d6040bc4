// Returns and a dollar payment as a user reaches them from the shipped main window's menu: each
// command's voucher list, a new voucher from its New, filled in and recorded, then its journal
// window; the receipt and payment forms' proposals afterwards. Pictures go to QOR_SHOT_DIR when
// it names a folder.
#include "ProgramFixture.h"
#include "PurchaseEntry.h"

#include "controls/QorDateEdit.h"
#include "controls/QorEdit.h"
#include "controls/QorEditBtn.h"
#include "controls/QorEditBtnEditLink.h"
#include "controls/QorItemsGrid.h"
#include "framework/QorCoreCardList.h"
#include "framework/QorCustomCardDetailsForm.h"
#include "framework/QorInvoiceRecord.h"
#include "framework/QorVoucherJournal.h"
#include "platform/ui/ModalRunner.h"
#include "sales/invoice/QorInvoiceKinds.h"
#include "shell/QorCompanyInfo.h"
#include "stock/QorCashVoucher.h"
#include "stock/QorMoneyVoucherParts.h"
#include "stock/QorSalePayment.h"

#include <QDir>

using namespace shelltest;

namespace {

enum : int { kFifoBowls = 96001, kWineSold = 96002, kPartner96 = 96001, kStoreGoVap = 96001, kDollar96 = 96001 };

class ReturnAndCurrencyPictureTest : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        signInToCompany();
        SessionInfo[lrImportIssueAuto] = 1;
        SessionInfo[lrAllowNegative] = 1;
        Exec(QStringLiteral(
            "INSERT INTO tblstock (ID, CODE, NAME) VALUES (96001, 'KHO96', 'Kho Gò Vấp');"
            "INSERT INTO tblsupplier (ID, CODE, NAME, INDIVIDUAL, ADDRESS) VALUES (96001, 'NCC96', 'Công ty Gốm Minh Long', 0,"
            " '1 Đại lộ Bình Dương');"
            "INSERT INTO tblcustomer (ID, CODE, NAME, INDIVIDUAL, ADDRESS) VALUES (96001, 'KH96', 'Nhà hàng Sen Vàng', 0,"
            " '9 Nguyễn Huệ');"
            "INSERT INTO tblcurrency (ID, CODE, NAME, NAME2, RATE, `DEC`) VALUES (96001, 'USD', 'đô la', 'xu', 25000, 2);"
            "INSERT INTO tblinventory (ID, CODE, NAME, KIND_ID, COS_ID, UNIT_ID, PURCHASEUNIT_ID, SALEUNIT_ID, TAX_ID,"
            " PURCHASEACCOUNT_ID, COSACCOUNNT_ID, INCOMEACCOUNT_ID, SALERETURNACCOUNT_ID) SELECT 96001, 'BAT96',"
            " 'Bát sứ Minh Long (nhập trước xuất trước)', 1, 2, MIN(ID), MIN(ID), MIN(ID), NULL, 6, 10, 9, 11 FROM tblunit"
            " UNION ALL SELECT 96002, 'VANG96', 'Vang Đà Lạt', 1, 2, MIN(ID), MIN(ID), MIN(ID), 5, 6, 10, 9, 11 FROM tblunit;"
            "INSERT INTO tblunitcalc (ITEM_ID, UNIT_ID, UNIT2_ID, RATE, `INDEX`) SELECT 96001, MIN(ID), MIN(ID), 1, 1 FROM"
            " tblunit UNION ALL SELECT 96002, MIN(ID), MIN(ID), 1, 1 FROM tblunit"));
    }
    void TearDown() override
    {
        main->CloseChildForms();
        Exec(QStringLiteral("DELETE FROM tblcositems; DELETE FROM tbljournaldetails; DELETE FROM tblstockreceive;"
                            " DELETE FROM tblinvoicestatus; DELETE FROM tblinvoiceheader;"
                            " DELETE FROM tblunitcalc WHERE ITEM_ID IN (96001, 96002);"
                            " DELETE FROM tblinventory WHERE ID IN (96001, 96002); DELETE FROM tblcurrency WHERE ID = 96001;"
                            " DELETE FROM tblcustomer WHERE ID = 96001; DELETE FROM tblsupplier WHERE ID = 96001;"
                            " DELETE FROM tblstock WHERE ID = 96001"));
        ProgramFixture::TearDown();
        CurrentCompanyID = CurrentPeriodID = 0;
    }

    QDate day(int ADays) const { return SessionInfo[lrPeriodStart].toDate().addDays(ADays); }

    // The command's list from the menu, then a new voucher from its New; the runner's steps work
    // in it (and in the windows it opens).
    void fromMenu(int ACommand, ui::ScriptedModalRunner &ARunner)
    {
        TQorCommandInfo info;
        info.ID = info.COMMAND_ID = ACommand;
        QWidget *form = nullptr;
        main->DoCommand(info, &form);
        auto *list = qobject_cast<TfrmCoreCardList *>(form);
        ASSERT_NE(list, nullptr);
        ASSERT_NE(list->CardDetailsForm, nullptr);
        ui::ScopedModalRunner inUse(ARunner);
        TQorCustomCardDetailsForm &cards = *list->CardDetailsForm;
        cards.GetParams(list, list, cnn.get(), nullptr, list->CardDetails(), false, 0, false);
        cards.Execute(list, false, false, false);
        main->CloseChildForms();
    }
    static void shoot(QWidget &AForm, const QString &AName, QSize ASize = {})
    {
        const QString folder = qEnvironmentVariable("QOR_SHOT_DIR");
        if (folder.isEmpty())
            return;
        if (ASize.isValid())
            AForm.resize(ASize);
        AForm.show();
        QCoreApplication::processEvents();
        QDir().mkpath(folder);
        EXPECT_TRUE(AForm.grab().save(QDir(folder).filePath(AName)));
    }
    // The journal window the voucher's command opens, pictured; the runner takes it as its next step.
    void journalOf(ui::ScriptedModalRunner &ARunner, const QString &AName, QStringList &AShown)
    {
        ARunner.then([this, AName, &AShown](QDialog &ADialog) {
            shoot(ADialog, AName, QSize(720, 300));
            AShown << QStringLiteral("shown");
            ADialog.reject();
        });
    }
    // The invoice's header on credit to the partner, from the store, on ADays into the period (in
    // ACurrency when given), and its first line: AQty of AItem at APrice.
    void onCredit(TfrmPurchaseInvoice &AInvoice, int ADays, int AItem, const char *AQty, const char *APrice,
                  int ACurrency = 0)
    {
        AInvoice.dedBILLDATE->SetValue(day(ADays));
        AInvoice.dedPOSTEDDATE->SetValue(day(ADays));
        AInvoice.ebtOBJECT_ID->SQLLookup()->SetID(kPartner96);
        AInvoice.ebtStockIssue->SQLLookup()->SetID(kStoreGoVap);
        AInvoice.ebtPAYMENTKIND_ID->SQLLookup()->SetID(1);
        if (ACurrency > 0)
            AInvoice.ebtCURRENCY_ID->SQLLookup()->SetID(ACurrency);
        TQorItemsGrid &grid = *AInvoice.grdTK;
        EnterCell(grid, icItem, 1, [&] { grid.SetCellCardDetailsID(icItem, 1, AInvoice.edlInventory, AItem); });
        typed(grid, icQty, 1, QString::fromLatin1(AQty));
        typed(grid, icPrice, 1, QString::fromLatin1(APrice));
    }
    // A voucher on credit (onCredit's header and line, then AAlso) saved from the command's
    // list without a message; its ID.
    qint64 savedOnCredit(int ACommand, int ADays, int AItem, const char *AQty, const char *APrice, int ACurrency = 0,
                         const std::function<void(TfrmPurchaseInvoice &)> &AAlso = {})
    {
        qint64 id = 0;
        ui::ScriptedModalRunner runner;
        runner.then([&](QDialog &ADialog) {
            auto *invoice = ShowPurchase(ADialog);
            ASSERT_NE(invoice, nullptr);
            onCredit(*invoice, ADays, AItem, AQty, APrice, ACurrency);
            if (AAlso)
                AAlso(*invoice);
            invoice->DoUpdateTotal();
            invoice->InvoiceRecord()->RecordButton()->click();
            id = invoice->GetCardID();
            ADialog.reject();
        });
        fromMenu(ACommand, runner);
        noMessages();
        return id;
    }
    // A return of AQty of the first line of the invoice AOf, ADays into the period.
    void returnOf(TfrmPurchaseInvoice &AInvoice, qint64 AOf, int ADays, const char *AQty)
    {
        AInvoice.SetInvoiceTypeID(kReturnInvoiceType);
        AInvoice.dedBILLDATE->SetValue(day(ADays));
        AInvoice.dedPOSTEDDATE->SetValue(day(ADays));
        AInvoice.ebtOrderID->SQLLookup()->SetID(AOf);
        typed(*AInvoice.grdTK, icQty, 1, QString::fromLatin1(AQty));
        AInvoice.DoUpdateTotal();
    }
    // The voucher pictured as typed (before the record button clears it for the next one), saved,
    // and its journal window opened (journalOf takes it); the saved voucher's ID.
    qint64 savedWithItsJournal(QDialog &ADialog, TfrmCustomInvoice &AVoucher, const QString &AShot)
    {
        shoot(ADialog, AShot);
        AVoucher.InvoiceRecord()->RecordButton()->click();
        const qint64 id = AVoucher.GetCardID();
        ShowVoucherJournal(&ADialog, *cnn, id);
        ADialog.reject();
        return id;
    }
    // What the payment form of ACommand proposes for the partner's invoice AInvoice on ADays (in
    // ACurrency when given), pictured; the form is left unsaved.
    QString proposedFor(int ACommand, int ADays, qint64 AInvoice, int ACurrency, const QString &AShot)
    {
        QString proposed;
        ui::ScriptedModalRunner runner;
        runner.then([&](QDialog &ADialog) {
            auto *form = qobject_cast<TfrmSalePayment *>(&ADialog);
            ASSERT_NE(form, nullptr);
            form->dedBILLDATE->SetValue(day(ADays));
            form->ebtOBJECT_ID->SQLLookup()->SetID(kPartner96);
            if (ACurrency > 0)
                form->ebtCURRENCY_ID->SQLLookup()->SetID(ACurrency);
            form->grdTK->HideInplaceEdit();
            form->grdTK->SetCellCardDetailsID(spInvoice, 1, form->edlACCOUNT, int(AInvoice));
            form->grdTK->EditCellDone(spInvoice, 1);
            proposed = form->Amount(spBalance, 1).ToString();
            shoot(ADialog, AShot, QSize(1100, 640));
            sink.answer(7);
            ADialog.reject();
        });
        fromMenu(ACommand, runner);
        sink.clear();
        return proposed;
    }
    void noMessages()
    {
        for (const auto &m : sink.shown())
            ADD_FAILURE() << m.text.toStdString();
        sink.clear();
    }
    static void typed(TQorItemsGrid &AGrid, int ACol, int ARow, const QString &AText)
    {
        EnterCell(AGrid, ACol, ARow, [&] { AGrid.SetCells(ACol, ARow, AText); });
    }
    QString postings(qint64 AID)
    {
        const auto rows = ExecuteOrRaise(*cnn, VoucherJournalSQL(AID));
        QStringList out;
        for (rows->First(); !rows->Eof(); rows->Next())
            out << rows->Fields(0).AsString() + u'/' + rows->Fields(1).AsString() + u' ' +
                       TQorDecimal::FromVariant(rows->Fields(2).Value()).ToString();
        return out.join(QStringLiteral(" | "));
    }
};

} // namespace

// FIFO goods without VAT, 10 @ 100,000 with 30,000 of other costs: 2 sent back. The return's
// journal: 331 debited 200,000 + 6,000, 1561 credited the same, and no line on 632.
TEST_F(ReturnAndCurrencyPictureTest, AFifoPurchaseWithOtherCostsAndAPartialReturn)
{
    const qint64 purchase = savedOnCredit(40, 1, kFifoBowls, "10", "100000", 0, [](TfrmPurchaseInvoice &AInvoice) {
        typed(*AInvoice.grdTK, icOtherCosts, 1, QStringLiteral("30000"));
    });
    ASSERT_GT(purchase, 0);

    qint64 back = 0;
    QStringList journals;
    ui::ScriptedModalRunner giveBack;
    giveBack.then([&](QDialog &ADialog) {
        auto *invoice = ShowPurchase(ADialog);
        ASSERT_NE(invoice, nullptr);
        returnOf(*invoice, purchase, 2, "2");
        back = savedWithItsJournal(ADialog, *invoice, QStringLiteral("160-fifo-return.png"));
    });
    journalOf(giveBack, QStringLiteral("160-fifo-return-journal.png"), journals);
    fromMenu(40, giveBack);
    noMessages();
    ASSERT_GT(back, 0);
    EXPECT_EQ(journals.size(), 1);
    EXPECT_EQ(postings(back), QStringLiteral("331/1561 6000 | 331/1561 200000"));
}

// A sale of 10 @ 200,000 less 200,000 on the invoice, VAT 10 %; 4 brought back naming the sale:
// the return proposes -80,000 of discount, VAT -72,000, -792,000 in all; its journal credits 131
// 792,000 and puts the discount back on 5111; the receipt form then proposes 1,980,000 - 792,000
// = 1,188,000.
TEST_F(ReturnAndCurrencyPictureTest, ASaleWithADiscountAndACustomersReturnOfPart)
{
    ASSERT_GT(savedOnCredit(40, 1, kWineSold, "20", "100000"), 0);
    const qint64 sale = savedOnCredit(45, 2, kWineSold, "10", "200000", 0, [](TfrmPurchaseInvoice &AInvoice) {
        AInvoice.edtDISCOUNTING->setText(QStringLiteral("200000"));
        emit AInvoice.edtDISCOUNTING->editingFinished();
    });
    ASSERT_GT(sale, 0);

    qint64 back = 0;
    QStringList journals;
    QString shown;
    ui::ScriptedModalRunner giveBack;
    giveBack.then([&](QDialog &ADialog) {
        auto *invoice = ShowPurchase(ADialog);
        ASSERT_NE(invoice, nullptr);
        returnOf(*invoice, sale, 3, "4");
        shown = TQorDecimal::FromDouble(invoice->edtDISCOUNTING->FloatValue()).ToString() + u' ' +
                TQorDecimal::FromDouble(invoice->edtPayment->FloatValue()).ToString();
        back = savedWithItsJournal(ADialog, *invoice, QStringLiteral("160-customer-return.png"));
    });
    journalOf(giveBack, QStringLiteral("160-customer-return-journal.png"), journals);
    fromMenu(45, giveBack);
    noMessages();
    ASSERT_GT(back, 0);
    EXPECT_EQ(shown, QStringLiteral("-80000 -792000"));
    EXPECT_EQ(journals.size(), 1);

    EXPECT_EQ(proposedFor(46, 4, sale, 0, QStringLiteral("160-receipt-proposal.png")), QStringLiteral("1188000"));
}

// Bought 2 @ 100 dollars at 25,000 (5,000,000) on credit; 120 dollars paid at 25,300 on the cash
// payment voucher, the supplier in its header, the line on 331: its journal debits 331 3,000,000
// and 635 36,000, crediting 111 3,036,000; the payment form then proposes 80 dollars.
TEST_F(ReturnAndCurrencyPictureTest, ADollarPaymentToASupplierOnTheCashPaymentVoucher)
{
    const qint64 purchase = savedOnCredit(40, 1, kFifoBowls, "2", "100", kDollar96);
    ASSERT_GT(purchase, 0);

    qint64 paid = 0;
    QStringList journals;
    ui::ScriptedModalRunner pay;
    pay.then([&](QDialog &ADialog) {
        auto *cash = qobject_cast<TfrmReceiveDetails *>(&ADialog);
        ASSERT_NE(cash, nullptr);
        cash->resize(1100, 640);
        cash->dedBILLDATE->SetValue(day(4));
        cash->ebtStockIssue->SQLLookup()->SetID(kStoreGoVap);
        TQorSQLLookup &supplier = *cash->ebtOBJECT_ID->SQLLookup();
        supplier.SetCardType(ctSupplier);
        supplier.SetSQL(VoucherObjectSql(ctSupplier));
        supplier.SetID(kPartner96);
        cash->ebtCURRENCY_ID->SQLLookup()->SetID(kDollar96);
        cash->edtRATE->setText(QStringLiteral("25300"));
        cash->edtRATEExit();
        cash->grdTK->HideInplaceEdit();
        cash->grdTK->SetCellCardDetailsID(cvAccount, 1, cash->edlACCOUNT, 4);
        cash->grdTK->EditCellDone(cvAccount, 1);
        typed(*cash->grdTK, cvAmount, 1, QStringLiteral("120"));
        paid = savedWithItsJournal(ADialog, *cash, QStringLiteral("160-cash-payment-dollars.png"));
    });
    journalOf(pay, QStringLiteral("160-cash-payment-dollars-journal.png"), journals);
    fromMenu(59, pay);
    noMessages();
    ASSERT_GT(paid, 0);
    EXPECT_EQ(postings(paid), QStringLiteral("331/111 3000000 | 635/111 36000"));

    EXPECT_EQ(proposedFor(41, 5, purchase, kDollar96, QStringLiteral("160-payment-proposal-dollars.png")),
              QStringLiteral("80"));
}
