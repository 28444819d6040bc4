// The built-in group of the template's store as its clerk meets it in a new company: signed in
// with his own name and password, he opens the store's vouchers and reports, enters a purchase
// into his store and prints it; administration stays refused, and a store his group is not given
// is not offered to him.
#include "ProgramFixture.h"
#include "PurchaseEntry.h"

#include "controls/QorDateEdit.h"
#include "controls/QorEditBtn.h"
#include "controls/QorEditBtnEditLink.h"
#include "controls/QorFilterBar.h"
#include "controls/QorSmallChoiceDate.h"
#include "controls/QorSQLLookup.h"
#include "db/QorSignIn.h"
#include "framework/QorCustomInvoiceForm.h"
#include "framework/QorTransaction.h"
#include "framework/QorInvoiceButtons.h"
#include "framework/QorInvoiceRecord.h"
#include "reports/engine/QorReportMod.h"
#include "reports/engine/QorReportDispatcher.h"
#include "sales/QorTransList.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QTabWidget>
#include <QPrinter>
#include <QTemporaryDir>

using namespace shelltest;

namespace {

constexpr int kStoreGroup = 12;
constexpr int kClerk = 9812;
constexpr int kOtherStore = 95201;
constexpr int kSupplier = 95201;
constexpr int kGoods = 95201;

class StoreGroupClerkTest : public ProgramFixture
{
protected:
    void TearDown() override
    {
        Exec(QStringLiteral("DELETE FROM tbljournaldetails WHERE INVOICEHEADER_ID IN (SELECT ID FROM tblinvoiceheader WHERE "
                            "OBJECT_ID = %1 AND OBJECTTYPE_ID = 2) OR ITEM_ID = %2;"
                            " DELETE FROM tblstockreceive WHERE ITEM_ID = %2;"
                            " DELETE FROM tblinvoiceheader WHERE OBJECT_ID = %1 AND OBJECTTYPE_ID = 2;"
                            " DELETE FROM tblunitcalc WHERE ITEM_ID = %2; DELETE FROM tblinventory WHERE ID = %2;"
                            " DELETE FROM tblsupplier WHERE ID = %1; DELETE FROM tblstock WHERE ID = %3;"
                            " DELETE FROM tblusergroup WHERE USER_ID = %4; DELETE FROM tbluser WHERE ID = %4")
                 .arg(kSupplier)
                 .arg(kGoods)
                 .arg(kOtherStore)
                 .arg(kClerk));
        ProgramFixture::TearDown();
        CurrentCompanyID = CurrentPeriodID = 0;
    }

    // The company's session, a supplier, one goods item, a second store no group is given, and
    // the clerk of the template's store group signed in through the program's own sign-in.
    void signInStoreClerk()
    {
        signInToCompany();
        Exec(QStringLiteral(
                 "INSERT INTO tblstock (ID, CODE, NAME) VALUES (%3, 'KHO2', 'Kho Thủ Đức');"
                 "INSERT INTO tblsupplier (ID, CODE, NAME, INDIVIDUAL) VALUES (%1, 'NCC952', 'Công ty TNHH Bao bì Phú An', 0);"
                 "INSERT INTO tblinventory (ID, CODE, NAME, KIND_ID, COS_ID, UNIT_ID, PURCHASEUNIT_ID, SALEUNIT_ID, TAX_ID,"
                 " PURCHASEACCOUNT_ID, INCOMEACCOUNT_ID, SALEPRICE) SELECT %2, 'THUNG952', 'Thùng carton 5 lớp', 1, 2, MIN(ID),"
                 " MIN(ID), MIN(ID), 5, 6, 17, 15000 FROM tblunit;"
                 "INSERT INTO tblunitcalc (ITEM_ID, UNIT_ID, UNIT2_ID, RATE, `INDEX`) SELECT %2, MIN(ID), MIN(ID), 1, 1 FROM tblunit;"
                 "INSERT INTO tbluser (ID, NAME, PASSWORD, INACTIVE) VALUES (%4, 'nv.kho', 'kho-một', 0);"
                 "INSERT INTO tblusergroup (USER_ID, GROUP_ID) VALUES (%4, %5)")
                 .arg(kSupplier)
                 .arg(kGoods)
                 .arg(kOtherStore)
                 .arg(kClerk)
                 .arg(kStoreGroup));
        ASSERT_EQ(GetLoginUser(*cnn, QStringLiteral("nv.kho"), QStringLiteral("kho-một"), UserDetails), lrSignedIn);
        SetWorkingCompany(1);
        ASSERT_FALSE(UserDetails.IsAdmin);
        ASSERT_EQ(UserDetails.GroupIDs, TNativeIntArray{kStoreGroup});
    }

    TfrmTransList *openList(int ACommand)
    {
        TQorCommandInfo info;
        info.ID = info.COMMAND_ID = ACommand;
        QWidget *form = nullptr;
        main->DoCommand(info, &form);
        return qobject_cast<TfrmTransList *>(form);
    }
};

// What the clerk's commands open: his store's vouchers with their cards and its reports, as for
// the administrator; every command of administration says he has no right to it.
TEST_F(StoreGroupClerkTest, TheClerkOpensHisVouchersAndReportsButNoAdministration)
{
    signInStoreClerk();
    const struct
    {
        int command;
        const char *outcome;
    } cases[] = {
        {40, "list and card"},  // purchases
        {45, "list and card"},  // sales
        {48, "list and card"},  // stock receipts
        {58, "list and card"},  // cash receipts
        {22, "list and card"},  // customers
        {82, "list and card"},  // trial balance, as the administrator's walk opens it
        {107, "form"},          // purchases of the month
        {108, "form"},          // sales of the month
        {93, "no rights"},      // the company card
        {109, "no rights"},     // groups and rights
        {110, "no rights"},     // users
        {127, "no rights"},     // create, back up, restore, delete databases
        {115, "no rights"},     // import from another database
        {123, "no rights"},     // cost recalculation
        {155, "no rights"},     // system settings
        {120, "no rights"},     // carry-over to a new period
    };
    for (const auto &c : cases) {
        TQorCommandInfo info;
        info.ID = info.COMMAND_ID = c.command;
        info.COMMANDTYPE_ID = Scalar(QStringLiteral("SELECT COMMANDTYPE_ID FROM tblcommands WHERE ID = %1").arg(c.command)).toInt();
        EXPECT_EQ(openCommand(info).toStdString(), c.outcome) << "command " << c.command;
    }
}

// The clerk enters a purchase into his store, the only store his voucher offers, and prints it.
TEST_F(StoreGroupClerkTest, TheClerkEntersAPurchaseIntoHisStoreAndPrintsIt)
{
    signInStoreClerk();
    QTemporaryDir program;
    ASSERT_TRUE(useShippedTemplates(program));
    TRptMod module(cnn.get());
    RptMod = &module;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(program.filePath(QStringLiteral("printed.pdf")));
    SetReportPrintTarget(&printer);

    TfrmTransList *list = openList(40);
    ASSERT_NE(list, nullptr) << (sink.shown().isEmpty() ? std::string() : sink.last().text.toStdString());
    ASSERT_TRUE(list->CardDetailsForm);
    QString offeredStores;
    ui::ScriptedModalRunner runner;
    runner.then([&](QDialog &ADialog) {
        TfrmPurchaseInvoice *invoice = ShowPurchase(ADialog);
        ASSERT_NE(invoice, nullptr);
        TQorSQLLookup &stores = *invoice->ebtStockIssue->SQLLookup();
        stores.DoActive(true);
        QStringList ids;
        for (int i = 0; i < stores.Items()->Count(); ++i)
            if (const TQorCardDetails *store = stores.Items()->Record(i))
                ids << QString::number(store->ID);
        offeredStores = ids.join(u',');
        invoice->dedBILLDATE->SetValue(SessionInfo[lrPeriodStart].toDate().addDays(3));
        invoice->ebtOBJECT_ID->SQLLookup()->SetID(kSupplier);
        stores.SetID(6);
        invoice->ebtPAYMENTKIND_ID->SQLLookup()->SetID(2);
        TQorItemsGrid &grid = *invoice->grdTK;
        EnterCell(grid, icItem, 1, [&] { grid.SetCellCardDetailsID(icItem, 1, invoice->edlInventory, kGoods); });
        EnterCell(grid, icQty, 1, [&] { grid.SetCells(icQty, 1, QStringLiteral("40")); });
        EnterCell(grid, icPrice, 1, [&] { grid.SetCells(icPrice, 1, QStringLiteral("12500")); });
        invoice->InvoiceRecord()->RecordButton()->click();
        invoice->SetIsDirty(false);
        ADialog.reject();
    });
    {
        ui::ScopedModalRunner inUse(runner);
        TQorCustomCardDetailsForm &cards = *list->CardDetailsForm;
        cards.GetParams(list, list, cnn.get(), nullptr, list->CardDetails(), false, 0, false);
        cards.Execute(list, false, false, false);
    }
    for (const auto &m : sink.shown())
        ADD_FAILURE() << m.text.toStdString();
    // Store 6 is the group's; the second store belongs to no group of his.
    EXPECT_EQ(offeredStores, QStringLiteral("6"));
    const qint64 id = Scalar(QStringLiteral("SELECT IFNULL(MAX(ID), 0) FROM tblinvoiceheader WHERE OBJECT_ID = %1 AND "
                                            "OBJECTTYPE_ID = 2 AND TRANSTYPE_ID = 11")
                                 .arg(kSupplier))
                          .toLongLong();
    ASSERT_GT(id, 0);
    // 40 × 12,500 = 500,000 into store 6.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(STOCK_ID, '/', CAST(AMOUNT AS SIGNED)) FROM tblstockreceive WHERE ITEM_ID = %1")
                         .arg(kGoods))
                  .toString(),
              QStringLiteral("6/500000"));

    // Opened again from the list, the purchase prints.
    list->FilterBar->ChoiceDate()->SetChoiceDateType(cdtDate);
    list->FilterBar->ChoiceDate()->SetBeginDate(SessionInfo[lrPeriodStart].toDate());
    list->FilterBar->ChoiceDate()->SetEndDate(SessionInfo[lrPeriodEnd].toDate());
    list->DoFilter();
    bool printed = false;
    const auto print = [&](TfrmCustomInvoice &AVoucher) {
        QMenu *menu = AVoucher.InvoiceButtons()->ButtonMenu(ibtPrint);
        ASSERT_NE(menu, nullptr);
        for (QAction *a : menu->actions())
            if (a->text() == QStringLiteral("In/Print")) {
                EXPECT_TRUE(a->isEnabled());
                a->trigger();
            }
        printed = QFileInfo(printer.outputFileName()).size() > 0;
        AVoucher.DoDirty(nullptr, false);
    };
    ui::ScriptedModalRunner reopened;
    reopened.then([&](QDialog &ADialog) {
        if (auto *voucher = qobject_cast<TfrmCustomInvoice *>(&ADialog))
            print(*voucher);
        ADialog.reject();
    });
    {
        ui::ScopedModalRunner inUse(reopened);
        ASSERT_TRUE(list->FindRecord(id));
        bool edit = true;
        list->TransCardEdit(edit);
    }
    // The voucher may open as a tab of the main window rather than as a dialog.
    if (reopened.stepsLeft() > 0) {
        QWidget *page = main->TabSet()->widget(main->TabSet()->count() - 1);
        auto *voucher = qobject_cast<TfrmCustomInvoice *>(page);
        if (!voucher && page)
            voucher = page->findChild<TfrmCustomInvoice *>();
        ASSERT_NE(voucher, nullptr);
        print(*voucher);
    }
    EXPECT_TRUE(printed);
    for (const auto &m : sink.shown())
        ADD_FAILURE() << m.text.toStdString();
    main->CloseChildForms();
    SetReportPrintTarget(nullptr);
    RptMod = nullptr;
}

} // namespace
