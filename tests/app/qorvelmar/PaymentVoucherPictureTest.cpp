// The payment against invoices, the customers' opening balances and the accounting voucher as the
// user reaches them from
// the shipped main window's menu: the command's voucher list, then a new voucher from it, filled in
// as a user fills it, or a stored one. Pictures go to QOR_SHOT_DIR when it names a folder.
#include "ProgramFixture.h"

#include "app/qorvelmar/QorModuleForms.h"
#include "controls/QorEdit.h"
#include "controls/QorEditBtn.h"
#include "controls/QorEditBtnEditLink.h"
#include "controls/QorItemsGrid.h"
#include "controls/QorListBoxSeach.h"
#include "controls/QorMemo.h"
#include "controls/QorSQLLookup.h"
#include "controls/QorSearchHook.h"
#include "controls/QorSearchTable.h"
#include "framework/QorInvoiceRecord.h"
#include "framework/QorCoreCardList.h"
#include "framework/QorCustomCardDetailsForm.h"
#include "platform/ui/ModalRunner.h"
#include "shell/QorCompanyInfo.h"
#include "shell/QorStartup.h"
#include "shell/QorSysSettings.h"
#include "stock/QorGeneralJournal.h"
#include "stock/QorOpeningAccounts.h"
#include "stock/QorOpeningObjects.h"
#include "stock/QorSalePayment.h"

#include <QApplication>
#include <QLineEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QTest>
#include <QToolButton>

using namespace shelltest;

namespace {

class PaymentVoucherPictureTest : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        signInAdministrator();
        ReadStartFormats();
        ReadSysSettings();
        SessionInfo[lrCompanyID] = 1;
        SessionInfo[lrPeriodID] = Scalar(QStringLiteral("SELECT PERIOD_ID FROM tblcompany WHERE ID = 1"));
        ASSERT_TRUE(ReadCompanyInfo(*cnn, SessionInfo));
        ApplyCompanyInfo(SessionInfo);
        const QString start = SessionInfo[lrPeriodStart].toDate().toString(Qt::ISODate);
        Exec(QStringLiteral("INSERT INTO tblcustomer (ID, CODE, NAME, INDIVIDUAL, ADDRESS, TAXCODE) VALUES"
                            " (88001, 'KH881', 'Cửa hàng Đức Thành', 0, '5 Trần Phú, Đà Nẵng', '0401234567'),"
                            " (88002, 'KH882', 'Tiệm vàng Hồng Phúc', 0, '7 Lý Thái Tổ', NULL);"
                            "INSERT INTO tblinvoiceheader (ID, CODE, BILLDATE, PERIOD_ID, COMPANY_ID, SCREENTYPE_ID, TRANSTYPE_ID,"
                            " OBJECTTYPE_ID, OBJECT_ID) VALUES (88011, 'HĐ000123', '%1', %2, 1, 5, 4, 1, 88001),"
                            " (88012, 'HĐ000124', DATE_ADD('%1', INTERVAL 2 DAY), %2, 1, 5, 4, 1, 88001);"
                            "INSERT INTO tbljournaldetails (INVOICEHEADER_ID, DEBITACCOUNT_ID, CREDITACCOUNT_ID, OBJECTTYPE_ID,"
                            " OBJECT_ID, AMOUNT, LINE) VALUES (88011, 3, 9, 1, 88001, 2500000, 1),"
                            " (88012, 3, 9, 1, 88001, 1200000, 1)")
                 .arg(start)
                 .arg(CurrentPeriodID));
    }
    void TearDown() override
    {
        Exec(QStringLiteral("DELETE FROM tbljournaldetails WHERE INVOICEHEADER_ID IN (88011, 88012);"
                            "DELETE FROM tblinvoiceheader WHERE ID IN (88011, 88012);"
                            "DELETE FROM tblcustomer WHERE ID IN (88001, 88002)"));
        ProgramFixture::TearDown();
        CurrentCompanyID = CurrentPeriodID = 0;
    }

    // The command's list from the menu, then a new voucher from its New button; AFill runs on the
    // voucher while it is open, and the voucher closes unsaved.
    void openNewVoucher(int ACommand, const std::function<void(QDialog &)> &AFill, qint64 AStored = 0)
    {
        TQorCommandInfo info;
        info.ID = info.COMMAND_ID = ACommand;
        QWidget *form = nullptr;
        main->DoCommand(info, &form);
        auto *list = qobject_cast<TfrmCoreCardList *>(form);
        ASSERT_NE(list, nullptr);
        ASSERT_NE(list->CardDetailsForm, nullptr);
        bool opened = false;
        ui::ScriptedModalRunner runner;
        ui::ScopedModalRunner inUse(runner);
        runner.then([&](QDialog &ADialog) {
            opened = true;
            AFill(ADialog);
            for (const ui::MessageRequest &m : sink.shown())
                ADD_FAILURE() << m.text.toStdString();
            // Closed unsaved: the question whether to save is answered No.
            sink.clear();
            sink.answer(7);
            ADialog.reject();
        });
        TQorCustomCardDetailsForm &cards = *list->CardDetailsForm;
        cards.GetParams(list, list, cnn.get(), nullptr, list->CardDetails(), AStored > 0, AStored, false);
        cards.Execute(list, false, false, false);
        EXPECT_TRUE(opened);
        main->CloseChildForms();
    }
    static void shoot(QWidget &AForm, const QString &AName)
    {
        const QString folder = qEnvironmentVariable("QOR_SHOT_DIR");
        if (folder.isEmpty())
            return;
        AForm.resize(1100, 640);
        AForm.show();
        QCoreApplication::processEvents();
        QDir().mkpath(folder);
        EXPECT_TRUE(AForm.grab().save(QDir(folder).filePath(AName)));
    }
    static void type(TQorItemsGrid &AGrid, int ACol, int ARow, const QString &AText)
    {
        AGrid.HideInplaceEdit();
        AGrid.SetCells(ACol, ARow, AText);
        AGrid.EditCellDone(ACol, ARow);
    }
};

} // namespace

TEST_F(PaymentVoucherPictureTest, ACustomerPaysTwoInvoices)
{
    openNewVoucher(46, [&](QDialog &ADialog) {
        auto *form = qobject_cast<TfrmSalePayment *>(&ADialog);
        ASSERT_NE(form, nullptr);
        form->ebtOBJECT_ID->SQLLookup()->SetID(88001);
        for (const auto &[row, invoice] : {std::pair{1, 88011}, std::pair{2, 88012}}) {
            form->grdTK->HideInplaceEdit();
            form->grdTK->SetCellCardDetailsID(spInvoice, row, form->edlACCOUNT, invoice);
            form->grdTK->EditCellDone(spInvoice, row);
        }
        type(*form->grdTK, spDiscount, 2, QStringLiteral("20000"));
        type(*form->grdTK, spPayment, 2, QStringLiteral("1180000"));
        EXPECT_EQ(form->grdTK->Cells(spInvoice, 2), QStringLiteral("HĐ000124"));
        EXPECT_DOUBLE_EQ(form->edtPaymentAmount->FloatValue(), 3680000);
        shoot(*form, QStringLiteral("sale-payment.png"));
    });
}

TEST_F(PaymentVoucherPictureTest, CustomersOpeningBalances)
{
    openNewVoucher(70, [&](QDialog &ADialog) {
        auto *form = qobject_cast<TfrmOpeningObjects *>(&ADialog);
        ASSERT_NE(form, nullptr);
        form->PlaceObjects({88001, 88002}, 1);
        type(*form->grdTK, ooAmount, 1, QStringLiteral("3500000"));
        type(*form->grdTK, ooAmount, 2, QStringLiteral("-750000"));
        EXPECT_DOUBLE_EQ(form->edtItemsAmount->FloatValue(), 2750000);
        shoot(*form, QStringLiteral("opening-customers.png"));
    });
}

TEST_F(PaymentVoucherPictureTest, AnAccountingVoucher)
{
    openNewVoucher(97, [&](QDialog &ADialog) {
        auto *form = qobject_cast<TfrmGeneralJournal *>(&ADialog);
        ASSERT_NE(form, nullptr);
        const auto account = [form](int ARow, int AAccount) {
            form->grdTK->HideInplaceEdit();
            form->grdTK->SetCellCardDetailsID(gjAccount, ARow, form->edlDEBIT, AAccount);
            form->grdTK->EditCellDone(gjAccount, ARow);
        };
        account(1, 8);
        type(*form->grdTK, gjDebit, 1, QStringLiteral("1500000"));
        account(2, 1);
        type(*form->grdTK, gjCredit, 2, QStringLiteral("1000000"));
        account(3, 3);
        form->grdTK->SetCellCardDetailsID(gjObject, 3, form->edlOBJECT, 88001);
        EXPECT_EQ(form->Amount(gjCredit, 3), TQorDecimal(500000));
        shoot(*form, QStringLiteral("general-journal.png"));
    });
}

TEST_F(PaymentVoucherPictureTest, TheOpeningBalanceSheet)
{
    const QString day = SessionInfo[lrPeriodStart].toDate().addDays(-1).toString(Qt::ISODate);
    Exec(QStringLiteral("INSERT INTO tblinvoiceheader (ID, CODE, NAME, BILLDATE, POSTEDDATE, PERIOD_ID, COMPANY_ID, TRANSTYPE_ID,"
                        " SCREENTYPE_ID, RATE, CURRENCY_ID) VALUES"
                        " (88021, 'TD88021', 'Tồn đầu khách hàng', '%1', '%1', %2, 1, 28, 19, 1, 1),"
                        " (88022, 'TD88022', 'Tồn đầu tài khoản Số : [TD88022]', '%1', '%1', %2, 1, 34, 12, 1, 1);"
                        "INSERT INTO tbljournaldetails (INVOICEHEADER_ID, LINE, DEBITACCOUNT_ID, CREDITACCOUNT_ID, AMOUNT, NAME,"
                        " OBJECTTYPE_ID, OBJECT_ID) VALUES (88021, 1, 3, NULL, 300000, 'Cửa hàng Đức Thành', 1, 88001),"
                        " (88021, 2, NULL, 3, 50000, 'Tiệm vàng Hồng Phúc', 1, 88002),"
                        " (88022, 1, 1, NULL, 1000000, 'Tiền mặt', NULL, NULL),"
                        " (88022, 2, NULL, 19, 1250000, 'Vốn đầu tư của chủ sở hữu', NULL, NULL)")
             .arg(day)
             .arg(CurrentPeriodID));
    openNewVoucher(
        73,
        [&](QDialog &ADialog) {
            auto *form = qobject_cast<TfrmOpeningAccounts *>(&ADialog);
            ASSERT_NE(form, nullptr);
            EXPECT_EQ(form->grdTK->Cells(gjAccount, 1), QStringLiteral("131"));
            EXPECT_EQ(form->grdTK->Cells(gjLine, 3), QStringLiteral("3"));
            EXPECT_EQ(form->edtTotal->LabelCaption(), QStringLiteral("Cân đối:"));
            shoot(*form, QStringLiteral("opening-accounts.png"));
        },
        88022);
    Exec(QStringLiteral("DELETE FROM tbljournaldetails WHERE INVOICEHEADER_ID IN (88021, 88022);"
                        "DELETE FROM tblinvoiceheader WHERE ID IN (88021, 88022)"));
}

namespace {

// From the invoice cell the user opens the customer's invoices with the cell's button; the list
// names its columns, and Enter takes the highlighted invoice into the line.
TEST_F(PaymentVoucherPictureTest, EnterInTheInvoiceListTakesTheHighlightedInvoice)
{
    openNewVoucher(46, [&](QDialog &ADialog) {
        auto *form = qobject_cast<TfrmSalePayment *>(&ADialog);
        ASSERT_NE(form, nullptr);
        form->ebtOBJECT_ID->SQLLookup()->SetID(88001);
        form->grdTK->EditCell(spInvoice, 1);
        QWidget *editor = form->edlACCOUNT->GetEditControl();
        ASSERT_NE(editor, nullptr);
        auto *button = editor->findChild<QToolButton *>(QStringLiteral("btnShowList"));
        ASSERT_NE(button, nullptr);

        QStringList headings;
        ui::ScriptedModalRunner lists;
        ui::ScopedModalRunner listsInUse(lists);
        lists.then([&](QDialog &AList) {
            auto *list = dynamic_cast<TfrmCoreCardList *>(&AList);
            ASSERT_NE(list, nullptr);
            for (int c = 0; c < list->grd->ColCount(); ++c)
                if (list->grd->ColWidth(c) > 0)
                    headings << list->grd->Cells(c, 0);
            shoot(AList, QStringLiteral("sale-payment-invoices.png"));
            // The list as it comes up on screen: active, its keyboard where it puts it.
            QApplication::setActiveWindow(&AList);
            QCoreApplication::processEvents();
            QWidget *focused = QApplication::focusWidget();
            QTest::keyClick(focused && focused->window() == &AList ? focused : &AList, Qt::Key_Return);
        });
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(lists.opened(), 1);
        EXPECT_TRUE(lists.problems().isEmpty()) << lists.problems().join(u'\n').toStdString();
        for (const QString &field : {QStringLiteral("BILLDATE"), QStringLiteral("AMOUNT"), QStringLiteral("PAID"),
                                     QStringLiteral("BALANCEDUEDATE")})
            EXPECT_FALSE(headings.contains(field)) << headings.join(u',').toStdString();
        // The first invoice, highlighted when the list opened, is the cell's choice.
        EXPECT_EQ(form->edlACCOUNT->EditLookup()->CardDetails.ID, 88011);
        EXPECT_EQ(qobject_cast<QLineEdit *>(editor)->text(), QStringLiteral("HĐ000123"));
        shoot(*form, QStringLiteral("sale-payment-after-enter.png"));
    });
}

// The payment on screen, the customer chosen, its first invoice cell open for editing with its
// search list dropped down from the keyboard (Ctrl+J) and the first invoice highlighted.
TQorEditBtn *openInvoiceCellList(TfrmSalePayment &AForm)
{
    AForm.resize(1100, 640);
    AForm.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&AForm));
    QApplication::setActiveWindow(&AForm);
    AForm.ebtOBJECT_ID->SQLLookup()->SetID(88001);
    AForm.grdTK->setFocus();
    AForm.grdTK->GotoCell(spInvoice, 1);
    QCoreApplication::processEvents();
    // The cell opens its editor as the grid lands on it; the user opens its search list.
    auto *editor = qobject_cast<TQorEditBtn *>(AForm.edlACCOUNT->GetEditControl());
    if (!editor || QApplication::focusWidget() != editor) {
        ADD_FAILURE() << "the invoice cell's editor has the keyboard";
        return nullptr;
    }
    QTest::keyClick(editor, Qt::Key_J, Qt::ControlModifier);
    TQorSearchHook *hook = editor->SearchWindow();
    if (!hook) {
        ADD_FAILURE() << "the cell's editor has a search list";
        return nullptr;
    }
    QElapsedTimer waited;
    waited.start();
    while (!(hook->ListBoxSeach() && hook->Showing() && hook->ListBoxSeach()->FocusedRow() >= 0)
           && waited.elapsed() < 20000)
        QTest::qWait(5);
    if (!(hook->ListBoxSeach() && hook->Showing() && hook->ListBoxSeach()->FocusedRow() >= 0)) {
        ADD_FAILURE() << "the list shows, its first invoice highlighted";
        return nullptr;
    }
    return editor;
}

// Enter takes the highlighted invoice: the row holds the invoice and its amounts, as a double
// click leaves it, not an empty row.
TEST_F(PaymentVoucherPictureTest, EnterInTheCellsSearchListFillsTheRow)
{
    openNewVoucher(46, [&](QDialog &ADialog) {
        auto *form = qobject_cast<TfrmSalePayment *>(&ADialog);
        ASSERT_NE(form, nullptr);
        TQorEditBtn *editor = openInvoiceCellList(*form);
        ASSERT_NE(editor, nullptr);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(form->grdTK->Cells(spInvoice, 1), QStringLiteral("HĐ000123"));
        const TQorCardDetails *card = form->grdTK->GetCellCardDetails(spInvoice, 1);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->ID, 88011);
        // the invoice's 2,500,000 owed in full, proposed as the payment
        EXPECT_EQ(form->Amount(spAmount, 1), TQorDecimal(2500000));
        EXPECT_EQ(form->Amount(spPayment, 1), TQorDecimal(2500000));
        shoot(*form, QStringLiteral("sale-payment-typed-enter.png"));
    });
}

// With the list open, the moving keys move its highlight, not the grid's row: the list holds the
// customer's two invoices (HĐ000123 dated first, then HĐ000124), and Return takes the one the keys
// reached, into the first row.
TEST_F(PaymentVoucherPictureTest, MovingKeysInTheCellsSearchListMoveItsHighlight)
{
    struct Case
    {
        std::vector<Qt::Key> keys;
        const char *invoice;
        qint64 id;
        int owed;
    };
    const Case cases[] = {
        {{Qt::Key_Down}, "HĐ000124", 88012, 1200000},
        {{Qt::Key_PageDown}, "HĐ000124", 88012, 1200000}, // a page past the last row stops on it
        {{Qt::Key_Down, Qt::Key_Up}, "HĐ000123", 88011, 2500000},
        {{Qt::Key_PageDown, Qt::Key_PageUp}, "HĐ000123", 88011, 2500000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << "case " << (&c - cases) + 1);
        sink.clear(); // the question the last case's unsaved voucher asked as it closed
        openNewVoucher(46, [&](QDialog &ADialog) {
            auto *form = qobject_cast<TfrmSalePayment *>(&ADialog);
            ASSERT_NE(form, nullptr);
            TQorEditBtn *editor = openInvoiceCellList(*form);
            ASSERT_NE(editor, nullptr);
            for (Qt::Key key : c.keys)
                QTest::keyClick(editor, key);
            EXPECT_EQ(form->grdTK->Row(), 1) << "the grid keeps its row while the list is open";
            EXPECT_TRUE(editor->SearchWindow()->Showing());
            QTest::keyClick(editor, Qt::Key_Return);
            QCoreApplication::processEvents();
            EXPECT_EQ(form->grdTK->Cells(spInvoice, 1), QString::fromUtf8(c.invoice));
            const TQorCardDetails *card = form->grdTK->GetCellCardDetails(spInvoice, 1);
            ASSERT_NE(card, nullptr);
            EXPECT_EQ(card->ID, c.id);
            EXPECT_EQ(form->Amount(spPayment, 1), TQorDecimal(c.owed));
            EXPECT_TRUE(form->grdTK->Cells(spInvoice, 2).isEmpty());
        });
    }
}

} // namespace

namespace {

// The invoices the cell's search list offers, as "number owed".
QStringList listedInvoices(TQorEditBtn &AEditor)
{
    QStringList out;
    TfrmQorListBoxSeach *list = AEditor.SearchWindow()->ListBoxSeach();
    const auto table = list->Data().Table();
    if (!table)
        return out;
    for (int r = table->HasHeaderRow() ? 2 : 1; r <= table->RowCount(); ++r)
        out << table->Cell(r, 2).toString() + u' ' + TQorDecimal::FromVariant(table->Cell(r, 6)).ToString();
    return out;
}

// A cashier takes HĐ000124's 1,200,000 in two parts, 500,000 then 700,000, each saved from the
// same open voucher for the same customer: the list offers what is left after each, and the
// invoice paid in full owes nothing (it stays in the list, after the open ones, only so that a
// refund can be entered against it), so it cannot be collected twice; the customer chosen again
// fills its address again.
TEST_F(PaymentVoucherPictureTest, AnInvoicePaidInPartsOffersWhatIsLeftThenLeavesTheList)
{
    openNewVoucher(46, [&](QDialog &ADialog) {
        auto *form = qobject_cast<TfrmSalePayment *>(&ADialog);
        ASSERT_NE(form, nullptr);
        const auto takeSecond = [&](const QStringList &AOffered, const QString &AAmount) {
            form->dedBILLDATE->SetValue(SessionInfo[lrPeriodStart].toDate().addDays(3));
            form->ebtStockIssue->SQLLookup()->SetID(6);
            TQorEditBtn *editor = openInvoiceCellList(*form);
            ASSERT_NE(editor, nullptr);
            EXPECT_EQ(listedInvoices(*editor), AOffered);
            // Chosen again after a save, the customer brings its address again.
            EXPECT_EQ(form->memADDRESS->toPlainText(), QStringLiteral("5 Trần Phú, Đà Nẵng"));
            QTest::keyClick(editor, Qt::Key_Down);
            QTest::keyClick(editor, Qt::Key_Return);
            QCoreApplication::processEvents();
            ASSERT_EQ(form->grdTK->Cells(spInvoice, 1), QStringLiteral("HĐ000124"));
            type(*form->grdTK, spPayment, 1, AAmount);
            QTest::mouseClick(form->InvoiceRecord()->RecordButton(), Qt::LeftButton);
            for (const ui::MessageRequest &m : sink.shown())
                ADD_FAILURE() << m.text.toStdString();
            sink.clear();
        };
        takeSecond({QStringLiteral("HĐ000123 2500000"), QStringLiteral("HĐ000124 1200000")}, QStringLiteral("500000"));
        // 1,200,000 - 500,000 = 700,000 left.
        takeSecond({QStringLiteral("HĐ000123 2500000"), QStringLiteral("HĐ000124 700000")}, QStringLiteral("700000"));
        form->dedBILLDATE->SetValue(SessionInfo[lrPeriodStart].toDate().addDays(3));
        TQorEditBtn *editor = openInvoiceCellList(*form);
        ASSERT_NE(editor, nullptr);
        // 700,000 - 700,000 = 0 left on HĐ000124.
        EXPECT_EQ(listedInvoices(*editor), (QStringList{QStringLiteral("HĐ000123 2500000"), QStringLiteral("HĐ000124 0")}));
        shoot(*form, QStringLiteral("sale-payment-paid-invoice-owes-nothing.png"));
        QTest::keyClick(editor, Qt::Key_Escape);
    });
    Exec(QStringLiteral("DELETE FROM tbljournaldetails WHERE OBJECT_ID = 88001 AND INVOICEHEADER_ID NOT IN (88011, 88012);"
                        "DELETE FROM tblinvoicestatus WHERE INVOICEHEADER_ID IN (SELECT ID FROM tblinvoiceheader WHERE "
                        "OBJECT_ID = 88001 AND ID NOT IN (88011, 88012));"
                        "DELETE FROM tblinvoiceheader WHERE OBJECT_ID = 88001 AND ID NOT IN (88011, 88012)"));
}

// The payment's store is always asked for: its label is marked required, and the store the user
// types and leaves reads by its name (the template's store 6, "Kho hàng hóa", code KHO00006).
TEST_F(PaymentVoucherPictureTest, TheStoreBoxIsMarkedRequiredAndShowsTheStoresName)
{
    openNewVoucher(46, [&](QDialog &ADialog) {
        auto *form = qobject_cast<TfrmSalePayment *>(&ADialog);
        ASSERT_NE(form, nullptr);
        form->resize(1100, 640);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
        QApplication::setActiveWindow(form);
        EXPECT_EQ(form->ebtStockIssue->LabelCaption(), QStringLiteral("&Kho/CH (*):"));
        TQorEditBtn *store = form->ebtStockIssue;
        QTest::mouseClick(store, Qt::LeftButton);
        store->selectAll();
        QTest::keyClick(store, Qt::Key_Delete);
        QTest::keyClicks(store, QStringLiteral("Kho h"));
        QElapsedTimer waited;
        waited.start();
        while (store->SQLLookup()->ID() != 6 && waited.elapsed() < 10000)
            QTest::qWait(5);
        QTest::keyClick(store, Qt::Key_Tab);
        QCoreApplication::processEvents();
        EXPECT_EQ(store->SQLLookup()->ID(), 6);
        EXPECT_EQ(store->text(), QStringLiteral("Kho hàng hóa"));
    });
}

} // namespace
