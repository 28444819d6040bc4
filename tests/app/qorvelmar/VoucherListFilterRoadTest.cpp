// The stock receipts' list reached from its command, narrowed with the multi-condition filter to
// the receipts of one supplier, and the labels of a stored receipt's lines reached from the
// receipt's print menu. Pictured for a person to look at when QOR_SHOT_DIR names a folder.
#include "ProgramFixture.h"

#include "controls/QorChoiceDate.h"
#include "controls/QorEditBtn.h"
#include "controls/QorFilterBar.h"
#include "controls/QorSQLLookup.h"
#include "controls/QorSmallChoiceDate.h"
#include "framework/QorCustomCardDetailsForm.h"
#include "framework/QorCardRecord.h"
#include "platform/ui/ModalRunner.h"
#include "reports/engine/QorReportMod.h"
#include "reports/forms/QorFilterBuilder.h"
#include "catalogs/vouchers/QorBarcodeLabels.h"
#include "sales/QorTransList.h"
#include "shell/QorCommandTables.h"
#include "stock/QorStockReceive.h"

#include <QAction>
#include <QDialog>
#include <QMenu>
#include <QPainter>

using namespace shelltest;

namespace {

// Each test starts with two stored receipts, one per supplier, and reads the list back through
// codes() and objectCaption(). SetUp resolves the transaction type of command 48 and seeds the
// rows, openReceipts() opens the list on them, and TearDown removes exactly the IDs that were
// inserted, so a new row needs a matching delete.
class VoucherListFilterRoadTest : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        // Sign-in comes before the period start and CurrentPeriodID are read, because the receipts
        // take their dates and period from them.
        signInToCompany();
        // The type found here goes into TRANSTYPE_ID of both receipts. If this assertion fails,
        // the test body is skipped but TearDown still runs, and its deletes then simply match
        // nothing.
        ASSERT_TRUE(GetTransTypeOfCommand(48, receiptType, receiptCaption));
        start = SessionInfo[lrPeriodStart].toDate();
        // Two suppliers, a receipt from each in the first month of the period, one line each.
        Exec(QStringLiteral("INSERT INTO tblsupplier (ID, CODE, NAME) VALUES (98601, 'NCC-TD', 'Công ty Tâm Đạt'),"
                            " (98602, 'NCC-MK', 'Công ty Minh Khang');"
                            "INSERT INTO tblinventorycat (ID, CODE, NAME) VALUES (98601, 'TP', 'Thực phẩm');"
                            "INSERT INTO tblinventory (ID, CODE, NAME, KIND_ID, COS_ID, INVENTORYCAT_ID, UNIT_ID, SALEUNIT_ID,"
                            " PURCHASEUNIT_ID) VALUES (98601, 'GAO01', 'Gạo thơm Sóc Sơn', 1, 2, 98601, 1, 1, 1),"
                            " (98602, 'MUOI01', 'Muối hạt Sa Huỳnh', 1, 2, 98601, 1, 1, 1);"
                            "INSERT INTO tblunitcalc (ITEM_ID, UNIT_ID, UNIT2_ID, RATE, `INDEX`) VALUES"
                            " (98601, 1, 1, 1, 1), (98602, 1, 1, 1, 1)"));
        // Receipt NK98611 is dated three days after the period start, with 40 x 25000 = 1000000.
        // The next one is two days later, with 10 x 8000 = 80000.
        receipt(98611, 98601, 98601, 3, 40, 25000);
        receipt(98612, 98602, 98602, 5, 10, 8000);
    }

    void TearDown() override
    {
        // The forms showing these receipts are closed before the rows under them are deleted.
        main->CloseChildForms();
        // Rows that refer to others go first: receipt lines, then headers, then unit rates, items,
        // the category and the suppliers.
        Exec(QStringLiteral("DELETE FROM tblstockreceive WHERE INVOICEHEADER_ID IN (98611, 98612);"
                            "DELETE FROM tblinvoiceheader WHERE ID IN (98611, 98612);"
                            "DELETE FROM tblunitcalc WHERE ITEM_ID IN (98601, 98602);"
                            "DELETE FROM tblinventory WHERE ID IN (98601, 98602);"
                            "DELETE FROM tblinventorycat WHERE ID = 98601;"
                            "DELETE FROM tblsupplier WHERE ID IN (98601, 98602)"));
        ProgramFixture::TearDown();
        // These globals outlive the fixture object, so they are zeroed to keep the next test from
        // starting with this company and period.
        CurrentCompanyID = CurrentPeriodID = 0;
    }

    // A stored receipt of the supplier ADays into the period with one line of the item.
    void receipt(int AID, int ASupplier, int AItem, int ADays, int AQty, int ACost)
    {
        const QString day = start.addDays(ADays).toString(Qt::ISODate);
        // QString::arg replaces every occurrence of the lowest remaining marker, so one AID fills
        // both the ID and the code: 98611 gives 'NK98611', the form codes() is compared with.
        // OBJECTNAME is copied from the supplier row, which must therefore exist already.
        Exec(QStringLiteral("INSERT INTO tblinvoiceheader (ID, CODE, BILLDATE, POSTEDDATE, TRANSTYPE_ID, COMPANY_ID, PERIOD_ID,"
                            " STATUS_ID, NAME, OBJECT_ID, OBJECTTYPE_ID, OBJECTNAME, STOCK_ID) VALUES (%1, 'NK%1', '%2', '%2',"
                            " %3, 1, %4, 3, 'Nhập hàng', %5, 2, (SELECT NAME FROM tblsupplier WHERE ID = %5), 6)")
                 .arg(AID)
                 .arg(day)
                 .arg(receiptType)
                 .arg(CurrentPeriodID)
                 .arg(ASupplier));
        // The database multiplies quantity by cost for AMOUNT, and the sale price is set equal to
        // the unit cost.
        Exec(QStringLiteral("INSERT INTO tblstockreceive (INVOICEHEADER_ID, ITEM_ID, UNIT_ID, QTY, UNITCOST, AMOUNT, SALEPRICE,"
                            " DEBITACCOUNT_ID, CREDITACCOUNT_ID, OBJECTTYPE_ID, OBJECT_ID, STOCK_ID) VALUES"
                            " (%1, %2, 1, %3, %4, %3 * %4, %4, 6, 4, 2, %5, 6)")
                 .arg(AID)
                 .arg(AItem)
                 .arg(AQty)
                 .arg(ACost)
                 .arg(ASupplier));
    }

    // The receipts' list as the menu opens it, on the month of the receipts.
    TfrmTransList *openReceipts()
    {
        TQorCommandInfo info;
        // ID and COMMAND_ID carry the same number, and the other fields keep their defaults.
        info.ID = info.COMMAND_ID = 48;
        QWidget *form = nullptr;
        main->DoCommand(info, &form);
        auto *list = qobject_cast<TfrmTransList *>(form);
        // A null form or one of another class both end here as nullptr. The caller has to assert
        // on it, since a fatal gtest assertion cannot be used in a function that returns a value.
        if (!list)
            return nullptr;
        TQorSmallChoiceDate *chooser = list->FilterBar->ChoiceDate();
        chooser->SetChoiceDateType(cdtMonth);
        chooser->SetYear(start.year());
        chooser->SetMonth(start.month());
        // The filter runs once type, year and month are all set, so the rows match the complete
        // choice.
        list->DoFilter();
        return list;
    }

    // The voucher codes are in column 2, below the fixed heading rows. With one heading row and
    // two receipts the loop reads rows 1 and 2. Sorting makes the comparison independent of the
    // order in which the list shows them.
    static QStringList codes(TfrmTransList &AList)
    {
        QStringList seen;
        for (int row = AList.grd->FixedRows(); row < AList.grd->FixedRows() + AList.grd->DataRowCount(); ++row)
            seen << AList.grd->Cells(2, row);
        seen.sort();
        return seen;
    }

    static QString objectCaption(TfrmTransList &AList) { return AList.grd->Cells(5, 0); }

    // The widget's picture, with ADialog drawn over its middle when given.
    static void picture(QWidget *AWidget, const QString &AName, QWidget *ADialog = nullptr)
    {
        const QString folder = qEnvironmentVariable("QOR_SHOT_DIR");
        if (folder.isEmpty())
            return;
        // Pending layout and paint events are handled first, so that the grab shows the current
        // state.
        QCoreApplication::processEvents();
        QPixmap shot = AWidget->grab();
        if (ADialog) {
            const QPixmap over = ADialog->grab();
            QPainter painter(&shot);
            // The dialog is centred: 920 x 520 over a 1200 x 560 list lands at (140, 20). The
            // clamp to zero keeps the top edge of a dialog taller than the widget inside the
            // picture.
            painter.drawPixmap((shot.width() - over.width()) / 2, std::max(0, (shot.height() - over.height()) / 2), over);
            painter.setPen(Qt::darkGray);
            // A one-pixel pen draws a rectangle one pixel wider and higher than its given size,
            // hence the -1 to keep the frame on the dialog's own edge.
            painter.drawRect((shot.width() - over.width()) / 2, std::max(0, (shot.height() - over.height()) / 2),
                             over.width() - 1, over.height() - 1);
        }
        QDir().mkpath(folder);
        EXPECT_TRUE(shot.save(QDir(folder).filePath(AName)));
    }

    int receiptType = 0;
    QString receiptCaption;
    QDate start;
};

// Ctrl+Alt+F over the receipts: the filter form comes up on the list's month, the supplier chosen
// in it narrows the list to that supplier's receipt, and the object column takes the supplier
// kind's caption. A cancelled filter changes nothing; the clear button brings every receipt back.
TEST_F(VoucherListFilterRoadTest, TheFilterFormNarrowsTheReceiptsToOneSupplier)
{
    TfrmTransList *list = openReceipts();
    ASSERT_NE(list, nullptr);
    main->resize(1280, 720);
    list->resize(1200, 560);
    ASSERT_EQ(codes(*list), (QStringList{"NK98611", "NK98612"}));
    EXPECT_EQ(objectCaption(*list), QStringLiteral("ĐỐI TƯỢNG"));

    // Cancelled: the list and its filter stay as they were.
    ui::ScriptedModalRunner runner;
    // The scripted answers stay in force until the end of the test. Each one serves a single
    // dialog, in the order queued, so every trigger below has its own answer queued just before
    // it.
    ui::ScopedModalRunner inUse(runner);
    runner.then([](QDialog &ADialog) { ADialog.reject(); });
    list->acAdvancedFiler->trigger();
    EXPECT_EQ(codes(*list), (QStringList{"NK98611", "NK98612"}));
    EXPECT_EQ(objectCaption(*list), QStringLiteral("ĐỐI TƯỢNG"));

    QString opened;
    // The starting values differ from what is expected later, so the checks fail if the dialog
    // never opens or is of another class.
    TQorChoiceDateType type = cdtDate;
    int year = 0, month = 0;
    runner.then([&](QDialog &ADialog) {
        opened = QString::fromLatin1(ADialog.metaObject()->className());
        auto *filter = qobject_cast<TfrmFilterBuilder *>(&ADialog);
        if (!filter) {
            ADialog.reject();
            return;
        }
        // The period is read before anything in the form is changed, which shows that it came from
        // the list.
        type = filter->QorChoiceDate1->ChoiceDateType();
        year = filter->QorChoiceDate1->Year();
        month = filter->QorChoiceDate1->Month();
        // The supplier card is filled in by hand instead of being looked up; ID and ListIDs name
        // the same supplier.
        TQorCardDetails supplier;
        supplier.CardType = ctSupplier;
        supplier.TABLENAME = QStringLiteral("tblsupplier");
        supplier.ID = 98601;
        supplier.CODE = QStringLiteral("NCC-TD");
        supplier.NAME = QStringLiteral("Công ty Tâm Đạt");
        supplier.ListIDs = QStringLiteral("98601");
        supplier.Found = true;
        SetChooserCardDetails(filter->ebtObject, supplier);
        ADialog.resize(920, 520);
        picture(list, QStringLiteral("receipts-filter-form.png"), &ADialog);
        // The record button applies the choice, whereas the rejected dialog above left the list
        // alone.
        filter->QorCardRecord1->RecordButton()->click();
    });
    // Both codes contain this text, so it cannot narrow the list to one receipt by itself. It is
    // set so that the check for an empty search box below proves that applying the filter clears
    // it.
    list->FilterBar->SetSearchText(QStringLiteral("NK"));
    list->acAdvancedFiler->trigger();
    EXPECT_EQ(opened, QStringLiteral("TfrmFilterBuilder"));
    EXPECT_EQ(type, cdtMonth);
    EXPECT_EQ(year, start.year());
    EXPECT_EQ(month, start.month());
    EXPECT_EQ(codes(*list), QStringList{"NK98611"});
    EXPECT_EQ(objectCaption(*list), QStringLiteral("NHÀ CUNG CẤP"));
    EXPECT_TRUE(list->FilterBar->SearchText().isEmpty());
    EXPECT_EQ(list->FReportVars.Period_ID.ID, CurrentPeriodID);
    EXPECT_EQ(list->FReportVars.Company_ID.ID, CurrentCompanyID);
    EXPECT_EQ(list->FReportVars.Objects.ID, 98601);
    // The streamed message is evaluated only when the check fails, so sink.last() is not called on
    // an empty record of messages.
    EXPECT_TRUE(sink.shown().isEmpty()) << sink.last().text.toStdString();
    picture(list, QStringLiteral("receipts-filtered.png"));

    // The form opens again with the supplier still chosen.
    qint64 kept = 0;
    runner.then([&](QDialog &ADialog) {
        if (auto *filter = qobject_cast<TfrmFilterBuilder *>(&ADialog))
            kept = ChooserCardDetails(filter->ebtObject).ID;
        ADialog.reject();
    });
    list->acAdvancedFiler->trigger();
    EXPECT_EQ(kept, 98601);

    list->FilterBarClearFilterClick(list->FilterBar);
    // Both receipts return and the stored supplier goes back to 0, so the clearing reaches the
    // filter's variables as well as the grid.
    EXPECT_EQ(codes(*list), (QStringList{"NK98611", "NK98612"}));
    EXPECT_FALSE(list->FReportVars.Init);
    EXPECT_EQ(list->FReportVars.Objects.ID, 0);
}

// "In mã vạch" of a stored receipt opens the labels of its lines over the receipt's day; three
// labels of its line go to the preview.
TEST_F(VoucherListFilterRoadTest, AStoredReceiptsLabelsOpenFromItsPrintMenu)
{
    QTemporaryDir program;
    ASSERT_TRUE(useShippedTemplates(program));
    TRptMod module(cnn.get());
    RptMod = &module;
    TfrmTransList *list = openReceipts();
    ASSERT_NE(list, nullptr);
    // The list must stand on the receipt before TransCardEdit is called, as that call is given no
    // ID.
    ASSERT_TRUE(list->FindRecord(98611));
    // The receipt opens from the list as a tab of the main window.
    bool edit = true;
    list->TransCardEdit(edit);
    // The search covers the main window's descendants, so it also proves that the form was opened
    // inside that window.
    auto *receipt = main->findChild<TfrmStockReceive *>();
    ASSERT_NE(receipt, nullptr) << (sink.shown().isEmpty() ? std::string() : sink.last().text.toStdString());
    // Minus one is no possible count, which tells an answer that never ran from a list with zero
    // rows.
    int voucher = -1, rows = -1, labelRows = -1;
    QString preview;
    ui::ScriptedModalRunner runner;
    ui::ScopedModalRunner inUse(runner);
    // The two answers nest. The first handles the labels form and calls PrintLabels, which opens
    // the preview while that form is still up; the second answer handles the preview and rejects
    // it, and only then does the first go on to reject the labels form.
    runner.then([&](QDialog &ADialog) {
        auto *labels = qobject_cast<TfrmReportBarcode *>(&ADialog);
        if (labels) {
            voucher = labels->VoucherID;
            rows = labels->grd->DataRowCount();
            labels->resize(1000, 420);
            picture(labels, QStringLiteral("receipt-labels-list.png"));
            // The first data row comes right after the fixed rows, and the receipt has only that
            // one.
            labels->SetLabelCount(labels->grd->FixedRows(), QStringLiteral("3"));
            labels->PrintLabels(apPrintPreview);
        }
        ADialog.reject();
    });
    runner.then([&](QDialog &ADialog) {
        preview = QString::fromLatin1(ADialog.metaObject()->className());
        // The records are counted while the preview is open: one line with a label count of 3
        // gives 3 records.
        labelRows = module.frxDBDataset.DataSet ? module.frxDBDataset.DataSet->RecordCount() : -1;
        ADialog.resize(900, 700);
        picture(&ADialog, QStringLiteral("receipt-labels-preview.png"));
        ADialog.reject();
    });
    QAction *labels = receipt->mnPrints->actions().last();
    // The item is taken by its position at the end of the menu, so its text is checked before it
    // is triggered.
    ASSERT_EQ(labels->text(), QStringLiteral("In mã vạch"));
    labels->trigger();
    RptMod = nullptr;
    EXPECT_EQ(voucher, 98611);
    EXPECT_EQ(rows, 1) << "the receipt's one line";
    EXPECT_FALSE(preview.isEmpty()) << "the labels' preview";
    EXPECT_EQ(labelRows, 3) << "three labels of the line";
    EXPECT_TRUE(sink.shown().isEmpty()) << sink.last().text.toStdString();
}

} // namespace
