// A stock count as the user reaches it: from the menu command to its list, a new count from the
// list's card launcher, two goods counted against the books of the store, one short and one over.
// The picture goes to QOR_SHOT_DIR when it names a folder.
#include "ProgramFixture.h"

#include "app/qorvelmar/QorModuleForms.h"
#include "controls/QorDateEdit.h"
#include "controls/QorEdit.h"
#include "controls/QorEditBtn.h"
#include "framework/QorCardRecord.h"
#include "controls/QorSQLLookup.h"
#include "controls/QorEditBtnEditLink.h"
#include "controls/QorItemsGrid.h"
#include "framework/QorCoreCardList.h"
#include "platform/ui/ModalRunner.h"
#include "shell/QorCompanyInfo.h"
#include "shell/QorSessionInfo.h"
#include "shell/QorStartup.h"
#include "shell/QorSysSettings.h"
#include "stock/QorImportCards.h"
#include "stock/QorImportData.h"
#include "stock/QorStockTake.h"
#include "support/XlsFixture.h"
#include "controls/QorComboBox.h"
#include "platform/office/Workbook.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QMenuBar>
#include <QAction>
#include <QPushButton>
#include <QTemporaryDir>

#include <QDir>

using namespace shelltest;

namespace {

// Walks the program's main window the way a user does and checks what comes back: a count dialog's
// total, an import's return value, the message shown and the rows stored. Each test signs in
// first, because the period start and CurrentPeriodID used afterwards come from that session.
// Modal dialogs are answered by a callback queued on a ScriptedModalRunner before the call that
// opens them; it writes its findings into locals of the test, which are compared once that call
// has returned. Test rows carry fixed IDs or code prefixes, so the deletes at the end of a test
// can find them.
class StockCountPictureTest : public ProgramFixture
{
protected:
    // The two IDs are cleared after the base tear-down, so a base step that reads them still finds
    // the signed-in values, while the next test starts with no company or period chosen.
    void TearDown() override
    {
        ProgramFixture::TearDown();
        CurrentCompanyID = CurrentPeriodID = 0;
    }
};

TEST_F(StockCountPictureTest, ACountWithASurplusAndAShortageFromTheMenu)
{
    // A fatal assertion inside a helper only returns from that helper. The wrapper turns it into a
    // stop of this test, so nothing below runs without a signed-in session.
    ASSERT_NO_FATAL_FAILURE(signInToCompany());
    // All dates hang on the period's start: the opening receipt is dated one day before it and the
    // count four days after it, so the stock is on the books by the day of the count.
    const QDate start = SessionInfo[lrPeriodStart].toDate();
    // The store's opening stock: 240 bottles of beer and 30 of water at 10,000 each.
    Exec(QStringLiteral(
             "INSERT INTO tblstock (ID, CODE, NAME) VALUES (9530, 'KHO9', 'Kho Bình Thạnh');"
             "INSERT INTO tblunit (ID, NAME) VALUES (9530, 'Chai lớn');"
             "INSERT INTO tblinventory (ID, CODE, NAME, KIND_ID, COS_ID, UNIT_ID, PURCHASEUNIT_ID, SALEUNIT_ID,"
             " PURCHASEACCOUNT_ID, COSACCOUNNT_ID) VALUES (9530, 'BIA01', 'Bia Sài Gòn', 1, 1, 9530, 9530, 9530, 6, 10),"
             " (9531, 'NS01', 'Nước suối Mây Ngàn', 1, 1, 9530, 9530, 9530, 6, 10);"
             "INSERT INTO tblunitcalc (ITEM_ID, UNIT_ID, UNIT2_ID, RATE, `INDEX`) VALUES (9530, 9530, 9530, 1, 1),"
             " (9531, 9530, 9530, 1, 1);"
             "INSERT INTO tblinvoiceheader (ID, CODE, BILLDATE, POSTEDDATE, TRANSTYPE_ID, SCREENTYPE_ID, COMPANY_ID,"
             " PERIOD_ID, STATUS_ID, STOCK_ID, ITEMSAMOUNT) VALUES (99530, 'TD1', '%1', '%1', 9, 8, 1, %2, 3, 9530, 2700000);"
             "INSERT INTO tblstockreceive (INVOICEHEADER_ID, LINE, ITEM_ID, UNIT_ID, QTY, UNITCOST, ITEMSAMOUNT, AMOUNT,"
             " AMOUNT2, DEBITACCOUNT_ID, STOCK_ID, QTY_BALANCE, COST_BALANCE) VALUES"
             " (99530, 1, 9530, 9530, 240, 10000, 10000, 2400000, 2400000, 6, 9530, 240, 10000),"
             " (99530, 2, 9531, 9530, 30, 10000, 10000, 300000, 300000, 6, 9530, 30, 10000)")
             .arg(start.addDays(-1).toString(Qt::ISODate))
             .arg(CurrentPeriodID));

    TQorCommandInfo info;
    info.ID = info.COMMAND_ID = 74;
    QWidget *form = nullptr;
    main->DoCommand(info, &form);
    // qobject_cast gives null for a null pointer as well as for another class, so the assertion
    // after it covers both a command that opened nothing and one that opened a different form.
    auto *list = qobject_cast<TfrmCoreCardList *>(form);
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->CardDetailsForm, nullptr);

    // These locals outlive the dialog. The callback fills them by reference while the dialog is
    // open, and they keep their empty and zero values if it never runs.
    QString opened;
    double total = 0;
    ui::ScriptedModalRunner runner;
    ui::ScopedModalRunner inUse(runner);
    // Queued before Execute, because the answer has to be in place when the dialog opens.
    runner.then([&](QDialog &ADialog) {
        opened = QString::fromLatin1(ADialog.metaObject()->className());
        auto *count = qobject_cast<TfrmPeriodicCount *>(&ADialog);
        // On any other dialog the callback closes it and leaves. The class name is already noted,
        // so the comparison after Execute reports which dialog came instead of a null pointer
        // being used here.
        if (!count) {
            ADialog.reject();
            return;
        }
        // The header is filled before any goods. Store 9530 is the one the opening receipt was
        // booked into, so the books to count against are 240 of item 9530 and 30 of item 9531.
        count->dedBILLDATE->SetValue(start.addDays(4));
        count->ebtSTOCK_ID->SQLLookup()->SetID(9530);
        count->ebtDEBITACCOUNT_ID->SQLLookup()->SetID(13);
        count->ebtCREDITACCOUNT_ID->SQLLookup()->SetID(14);
        // Enters one line in the order a user would: goods, counted quantity, then the price if
        // there is one. EditCellDone follows each of these three cells to act as the user leaving
        // it; the values must be set before it is called.
        const auto put = [count](int ARow, int AItem, const char *ACounted, const char *APrice) {
            count->grdTK->SetCellCardDetailsID(kcItem, ARow, count->edlInventory, AItem);
            count->grdTK->EditCellDone(kcItem, ARow);
            count->grdTK->HideInplaceEdit();
            count->grdTK->SetCells(kcCountQty, ARow, QString::fromLatin1(ACounted));
            count->grdTK->EditCellDone(kcCountQty, ARow);
            // A null price leaves the cell as the form filled it. Row 1 relies on this: the
            // expected total only works out if its price is the 10,000 of the opening receipt.
            if (APrice) {
                count->grdTK->SetCells(kcPrice, ARow, QString::fromLatin1(APrice));
                count->grdTK->EditCellDone(kcPrice, ARow);
            }
            count->grdTK->SetCells(kcNote, ARow, ARow == 1 ? QStringLiteral("Vỡ") : QStringLiteral("Thừa"));
        };
        put(1, 9530, "238", nullptr);
        put(2, 9531, "32", "11000");
        // Row 1 gives (238 - 240) * 10,000 = -20,000 and row 2 gives (32 - 30) * 11,000 = 22,000,
        // so the total is 2,000. The differing prices matter: at one price the two lines would
        // cancel out to 0, the value total starts with.
        total = count->edtTotal->FloatValue();
        const QString folder = qEnvironmentVariable("QOR_SHOT_DIR");
        if (!folder.isEmpty()) {
            ADialog.show();
            ADialog.resize(1150, 560);
            QCoreApplication::processEvents();
            // Saving an image does not create missing directories, so the folder is made first.
            QDir().mkpath(folder);
            EXPECT_TRUE(ADialog.grab().save(QDir(folder).filePath(QStringLiteral("stock-count.png"))));
        }
        // The dirty flag is cleared before the dialog is rejected, so it does not close with
        // unsaved changes. The count itself is not recorded, and the clean-up below only has to
        // remove the rows inserted above.
        count->SetIsDirty(false);
        ADialog.reject();
    });
    TQorCustomCardDetailsForm &cards = *list->CardDetailsForm;
    // The launcher is given its list, connection and card details before Execute, which opens the
    // dialog and returns after the callback has closed it.
    cards.GetParams(list, list, cnn.get(), nullptr, list->CardDetails(), false, 0, false);
    cards.Execute(list, false, false, false);
    EXPECT_EQ(opened, QStringLiteral("TfrmPeriodicCount"));
    // Two bottles of beer short at 10,000, two of water over at 11,000.
    EXPECT_EQ(total, 2000);
    main->CloseChildForms();
    // Rows go in the order of their references: receipt lines before their header, unit
    // conversions before the goods, and the goods before the unit and the store they name.
    Exec(QStringLiteral("DELETE FROM tblstockreceive WHERE INVOICEHEADER_ID = 99530; DELETE FROM tblinvoiceheader WHERE ID = 99530;"
                        "DELETE FROM tblunitcalc WHERE ITEM_ID IN (9530, 9531); DELETE FROM tblinventory WHERE ID IN (9530, 9531);"
                        "DELETE FROM tblunit WHERE ID = 9530; DELETE FROM tblstock WHERE ID = 9530"));
}

// The catalog import from its menu command, a sheet of three goods loaded.
TEST_F(StockCountPictureTest, TheCatalogImportFromTheMenu)
{
    ASSERT_NO_FATAL_FAILURE(signInToCompany());
    // The directory and the workbook in it are removed when this object goes out of scope, so it
    // has to live as long as the import reads the file.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Danh mục hàng.xlsx"));
    // The first row holds the column names and the other three one item each; two have no English
    // name, which covers an empty cell. The sheet is picked below as DMHANG$, its name with a
    // dollar sign added, so both places must change together.
    testsupport::WriteXlsxFile(file, {{QStringLiteral("DMHANG"), {
            {QStringLiteral("MAHANG"), QStringLiteral("TENTIENGVIET"), QStringLiteral("TENTIENGANH"), QStringLiteral("VITRI"),
             QStringLiteral("DONVI"), QStringLiteral("QUYCACH"), QStringLiteral("NHASANXUAT"), QStringLiteral("NHOM"),
             QStringLiteral("DONGIA"), QStringLiteral("NHACC"), QStringLiteral("TON_AN_TOAN"), QStringLiteral("SODUDAU")},
            {QStringLiteral("NK9001"), QStringLiteral("Bánh đậu xanh Ngọc Lan"), QStringLiteral("Mung bean cake"),
             QStringLiteral("Kệ A1"), QStringLiteral("Hộp"), QStringLiteral("250g"), QStringLiteral("Bảo Hiên"),
             QStringLiteral("Bánh kẹo"), 45000.0, QStringLiteral("Công ty Hải Dương"), 5.0, 20.0},
            {QStringLiteral("NK9002"), QStringLiteral("Trà sen Tây Hồ"), QString(), QStringLiteral("Kệ B2"),
             QStringLiteral("Gói"), QStringLiteral("100g"), QStringLiteral("Hồ Tây"), QStringLiteral("Đồ uống"), 120000.0,
             QStringLiteral("Công ty Hà Nội"), 2.0, 8.0},
            {QStringLiteral("NK9003"), QStringLiteral("Nước mắm Phú Quốc"), QString(), QStringLiteral("Kệ C1"),
             QStringLiteral("Chai"), QStringLiteral("500ml"), QStringLiteral("Khải Hoàn"), QStringLiteral("Gia vị"), 65000.0,
             QStringLiteral("Công ty Kiên Giang"), 3.0, 12.0}}}});
    TQorCommandInfo info;
    info.ID = info.COMMAND_ID = 115;
    QWidget *form = nullptr;
    main->DoCommand(info, &form);
    auto *import = qobject_cast<TfrmImportData *>(form);
    ASSERT_NE(import, nullptr);
    import->OpenWorkbook(file);
    import->cbb->setCurrentText(QStringLiteral("DMHANG$"));
    import->cbbChange();
    // The handler is called directly further down and not through the button, so this is the check
    // that a user could press it once the sheet is chosen.
    ASSERT_TRUE(import->btnImport->isEnabled());
    import->chb->setChecked(false);
    import->chkCreateOpenInvoice->setChecked(false);
    ASSERT_TRUE(import->btnImportClick());
    const QString folder = qEnvironmentVariable("QOR_SHOT_DIR");
    if (!folder.isEmpty()) {
        // The whole main window is pictured, not just the import form that the command opened.
        main->resize(1200, 760);
        main->show();
        QCoreApplication::processEvents();
        QDir().mkpath(folder);
        EXPECT_TRUE(main->grab().save(QDir(folder).filePath(QStringLiteral("catalog-import.png"))));
    }
    main->CloseChildForms();
    // The goods are found by code because the test does not choose their IDs; the pattern matches
    // NK9001 to NK9003.
    Exec(QStringLiteral("DELETE FROM tblinventory WHERE CODE LIKE 'NK900%'"));
}

// Stock receipts loaded from a workbook through the main menu's import: the receipt sheet chosen
// with its store, the record button; two vouchers of the sheet's numbers.
TEST_F(StockCountPictureTest, ReceiptsFromAWorkbookThroughTheImportMenu)
{
    ASSERT_NO_FATAL_FAILURE(signInToCompany());
    const QDate start = SessionInfo[lrPeriodStart].toDate();
    Exec(QStringLiteral("INSERT INTO tblstock (ID, CODE, NAME) VALUES (9540, 'KHO94', 'Kho Thủ Đức')"));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Phiếu nhập tháng.xlsx"));
    // Rows with the same SOPHIEU make one voucher: NK9401 has two lines, 40 * 12,000 + 25 * 18,000
    // = 930,000, and NK9402 has one, 10 * 12,500 = 125,000. The supplier's code stands on the
    // first row only, and the last row gives its goods by name alone, a name the first row already
    // used, so only two goods may be created.
    testsupport::WriteXlsxFile(file, {{QStringLiteral("PHIEUNHAP"), {
            {QStringLiteral("SOPHIEU"), QStringLiteral("NGAY"), QStringLiteral("MADOITUONG"), QStringLiteral("TENDOITUONG"),
             QStringLiteral("MAHANGHOA"), QStringLiteral("TENHANGHOA"), QStringLiteral("DVT"), QStringLiteral("SOLUONG"),
             QStringLiteral("DONGIA"), QStringLiteral("THANHTIEN"), QStringLiteral("GHICHU"), QStringLiteral("MAUSO"),
             QStringLiteral("KYHIEU")},
            {QStringLiteral("NK9401"), start.addDays(1), QStringLiteral("NCC9401"), QStringLiteral("Công ty Nông sản Đà Lạt"),
             QStringLiteral("RAU01"), QStringLiteral("Cải thảo Đà Lạt"), QStringLiteral("Kg"), 40.0, 12000.0, 480000.0, QVariant(),
             QStringLiteral("01GTKT0/001"), QStringLiteral("DL/26E")},
            {QStringLiteral("NK9401"), start.addDays(1), QVariant(), QStringLiteral("Công ty Nông sản Đà Lạt"),
             QStringLiteral("RAU02"), QStringLiteral("Khoai tây Đà Lạt"), QStringLiteral("Kg"), 25.0, 18000.0, 450000.0,
             QVariant(), QStringLiteral("01GTKT0/001"), QStringLiteral("DL/26E")},
            {QStringLiteral("NK9402"), start.addDays(2), QVariant(), QStringLiteral("Công ty Nông sản Đà Lạt"), QVariant(),
             QStringLiteral("Cải thảo Đà Lạt"), QStringLiteral("Kg"), 10.0, 12500.0, 125000.0, QVariant(),
             QStringLiteral("01GTKT0/001"), QStringLiteral("DL/26E")}}}});
    QAction *item = main->menuBar()->findChild<QAction *>(QStringLiteral("mnImport"));
    ASSERT_NE(item, nullptr);
    // Kept to show at the end that importing vouchers leaves the working period as it was.
    const int period = CurrentPeriodID;
    QString title;
    ui::ScriptedModalRunner runner;
    runner.then([&](QDialog &d) {
        // A cast to a reference throws std::bad_cast when another dialog opens, so the steps below
        // cannot run on the wrong form.
        auto &form = dynamic_cast<TfrmImport &>(d);
        title = form.windowTitle();
        form.edtFileRestore->setText(file);
        form.OpenDBsource(file);
        // The kind of voucher is set first and its change handler called by hand, and only then is
        // the store chosen; the record button is checked after all three.
        form.SetCardImportType(ciImportNote);
        form.cbCardTypeChange();
        form.ebtStock->SQLLookup()->SetID(9540);
        if (const QString folder = qEnvironmentVariable("QOR_SHOT_DIR"); !folder.isEmpty()) {
            form.show();
            QCoreApplication::processEvents();
            QDir().mkpath(folder);
            EXPECT_TRUE(form.grab().save(QDir(folder).filePath(QStringLiteral("voucher-import.png"))));
        }
        // A fatal assertion in a callback leaves only the callback. The import is then not
        // started, and the checks after the trigger fail in turn.
        ASSERT_TRUE(form.CardRecord()->RecordButton()->isEnabled());
        form.CardRecord()->ClickButton(TQorCardRecord::cbtSelect);
        form.CardRecord()->ClickButton(TQorCardRecord::cbtCancel);
    });
    {
        // The inner scope takes the runner out of use as soon as the menu item's work has
        // returned.
        ui::ScopedModalRunner inUse(runner);
        item->trigger();
    }
    EXPECT_TRUE(runner.problems().isEmpty()) << runner.problems().join(u'\n').toStdString();
    EXPECT_EQ(title, QStringLiteral("NHẬP DỮ LIỆU TỪ TỆP BÊN NGOÀI"));
    // Fatal, because the next check reads the last message and needs one to exist.
    ASSERT_FALSE(sink.shown().isEmpty());
    // The supplier, the unit and the two goods the rows named are new to the catalogs, and listed.
    EXPECT_EQ(sink.last().text, QStringLiteral("Hệ thống đã nhập 2 đối tượng vào CSDL.\r\nĐã tạo thêm:\r\n"
                                               "- DANH MỤC NGƯỜI BÁN: \"Công ty Nông sản Đà Lạt\"\r\n"
                                               "- DANH MỤC ĐƠN VỊ TÍNH: \"Kg\"\r\n"
                                               "- DANH MỤC V. LIỆU, S. PHẨM, H.HÓA: \"Cải thảo Đà Lạt\", \"Khoai tây Đà Lạt\""));
    // Each voucher becomes code:amount:store:lines, joined by slashes in sorted order. Multiplying
    // by 1e0 makes the amount a double, so it prints as 930000 without decimals. The inner query
    // does the counting because GROUP_CONCAT cannot take COUNT as its argument.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(t.x ORDER BY t.x SEPARATOR '/') FROM (SELECT CONCAT_WS(':', h.CODE,"
                                    " h.ITEMSAMOUNT * 1e0, h.STOCK_ID, COUNT(r.ID)) AS x FROM tblinvoiceheader h JOIN"
                                    " tblstockreceive r ON r.INVOICEHEADER_ID = h.ID WHERE h.CODE LIKE 'NK940%' GROUP BY h.ID) t"))
                  .toString(),
              QStringLiteral("NK9401:930000:9540:2/NK9402:125000:9540:1"));
    EXPECT_EQ(CurrentPeriodID, period);
    // The receipt lines go first: they are found by joining to their headers, which would match
    // nothing once the headers were gone.
    Exec(QStringLiteral("DELETE r FROM tblstockreceive r JOIN tblinvoiceheader h ON h.ID = r.INVOICEHEADER_ID WHERE h.CODE LIKE"
                        " 'NK940%'; DELETE FROM tblinvoiceheader WHERE CODE LIKE 'NK940%'; DELETE FROM tblstock WHERE ID = 9540"));
}

} // namespace
