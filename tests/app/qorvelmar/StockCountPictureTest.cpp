// A stock count as the user reaches it: from the menu command to its list, a new count from the
// list's card launcher, two goods counted against the books of the store, one short and one over.
// The picture goes to QOR_SHOT_DIR when it names a folder.
#include "shell/CommandWalkFixture.h"

#include "app/qorvelmar/QorModuleForms.h"
#include "controls/QorDateEdit.h"
#include "controls/QorEdit.h"
#include "controls/QorEditBtn.h"
#include "controls/QorEditBtnEditLink.h"
#include "controls/QorItemsGrid.h"
#include "framework/QorCoreCardList.h"
#include "platform/ui/ModalRunner.h"
#include "shell/QorCompanyInfo.h"
#include "shell/QorSessionInfo.h"
#include "shell/QorStartup.h"
#include "shell/QorSysSettings.h"
#include "stock/QorImportData.h"
#include "stock/QorStockTake.h"
#include "controls/QorComboBox.h"
#include "platform/office/Workbook.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTemporaryDir>

#include <QDir>

using namespace shelltest;

namespace {

class StockCountPictureTest : public CommandWalkFixture
{
public:
    static void SetUpTestSuite()
    {
        RegisterProgramForms();
        RegisterModuleForms();
        CommandWalkFixture::SetUpTestSuite();
    }

protected:
    void TearDown() override
    {
        CommandWalkFixture::TearDown();
        CurrentCompanyID = CurrentPeriodID = 0;
    }
};

TEST_F(StockCountPictureTest, ACountWithASurplusAndAShortageFromTheMenu)
{
    ASSERT_NO_FATAL_FAILURE(signInToCompany());
    const QDate start = SessionInfo[lrPeriodStart].toDate();
    // The store's opening stock: 240 bottles of beer and 30 of water at 10,000 each.
    Exec(QStringLiteral(
             "INSERT INTO tblstock (ID, CODE, NAME) VALUES (9530, 'KHO9', 'Kho Bình Thạnh');"
             "INSERT INTO tblunit (ID, NAME) VALUES (9530, 'Chai lớn');"
             "INSERT INTO tblinventory (ID, CODE, NAME, KIND_ID, COS_ID, UNIT_ID, PURCHASEUNIT_ID, SALEUNIT_ID,"
             " PURCHASEACCOUNT_ID, COSACCOUNNT_ID) VALUES (9530, 'BIA01', 'Bia Sài Gòn', 1, 1, 9530, 9530, 9530, 6, 10),"
             " (9531, 'NS01', 'Nước suối Lavie', 1, 1, 9530, 9530, 9530, 6, 10);"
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
    auto *list = qobject_cast<TfrmCoreCardList *>(form);
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->CardDetailsForm, nullptr);

    QString opened;
    double total = 0;
    ui::ScriptedModalRunner runner;
    ui::ScopedModalRunner inUse(runner);
    runner.then([&](QDialog &ADialog) {
        opened = QString::fromLatin1(ADialog.metaObject()->className());
        auto *count = qobject_cast<TfrmPeriodicCount *>(&ADialog);
        if (!count) {
            ADialog.reject();
            return;
        }
        count->dedBILLDATE->SetValue(start.addDays(4));
        count->ebtSTOCK_ID->SQLLookup()->SetID(9530);
        count->ebtDEBITACCOUNT_ID->SQLLookup()->SetID(13);
        count->ebtCREDITACCOUNT_ID->SQLLookup()->SetID(14);
        const auto put = [count](int ARow, int AItem, const char *ACounted, const char *APrice) {
            count->grdTK->SetCellCardDetailsID(kcItem, ARow, count->edlInventory, AItem);
            count->grdTK->EditCellDone(kcItem, ARow);
            count->grdTK->HideInplaceEdit();
            count->grdTK->SetCells(kcCountQty, ARow, QString::fromLatin1(ACounted));
            count->grdTK->EditCellDone(kcCountQty, ARow);
            if (APrice) {
                count->grdTK->SetCells(kcPrice, ARow, QString::fromLatin1(APrice));
                count->grdTK->EditCellDone(kcPrice, ARow);
            }
            count->grdTK->SetCells(kcNote, ARow, ARow == 1 ? QStringLiteral("Vỡ") : QStringLiteral("Thừa"));
        };
        put(1, 9530, "238", nullptr);
        put(2, 9531, "32", "11000");
        total = count->edtTotal->FloatValue();
        const QString folder = qEnvironmentVariable("QOR_SHOT_DIR");
        if (!folder.isEmpty()) {
            ADialog.show();
            ADialog.resize(1150, 560);
            QCoreApplication::processEvents();
            QDir().mkpath(folder);
            EXPECT_TRUE(ADialog.grab().save(QDir(folder).filePath(QStringLiteral("stock-count.png"))));
        }
        count->SetIsDirty(false);
        ADialog.reject();
    });
    TQorCustomCardDetailsForm &cards = *list->CardDetailsForm;
    cards.GetParams(list, list, cnn.get(), nullptr, list->CardDetails(), false, 0, false);
    cards.Execute(list, false, false, false);
    EXPECT_EQ(opened, QStringLiteral("TfrmPeriodicCount"));
    // Two bottles of beer short at 10,000, two of water over at 11,000.
    EXPECT_EQ(total, 2000);
    main->CloseChildForms();
    Exec(QStringLiteral("DELETE FROM tblstockreceive WHERE INVOICEHEADER_ID = 99530; DELETE FROM tblinvoiceheader WHERE ID = 99530;"
                        "DELETE FROM tblunitcalc WHERE ITEM_ID IN (9530, 9531); DELETE FROM tblinventory WHERE ID IN (9530, 9531);"
                        "DELETE FROM tblunit WHERE ID = 9530; DELETE FROM tblstock WHERE ID = 9530"));
}

// The catalog import from its menu command, a sheet of three goods loaded.
TEST_F(StockCountPictureTest, TheCatalogImportFromTheMenu)
{
    ASSERT_NO_FATAL_FAILURE(signInToCompany());
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Danh mục hàng.xlsx"));
    {
        office::Workbook book;
        office::Worksheet *sheet = book.addSheet(QStringLiteral("DMHANG"));
        const QVariantList rows[] = {
            {QStringLiteral("MAHANG"), QStringLiteral("TENTIENGVIET"), QStringLiteral("TENTIENGANH"), QStringLiteral("VITRI"),
             QStringLiteral("DONVI"), QStringLiteral("QUYCACH"), QStringLiteral("NHASANXUAT"), QStringLiteral("NHOM"),
             QStringLiteral("DONGIA"), QStringLiteral("NHACC"), QStringLiteral("TON_AN_TOAN"), QStringLiteral("SODUDAU")},
            {QStringLiteral("NK9001"), QStringLiteral("Bánh đậu xanh Rồng Vàng"), QStringLiteral("Mung bean cake"),
             QStringLiteral("Kệ A1"), QStringLiteral("Hộp"), QStringLiteral("250g"), QStringLiteral("Bảo Hiên"),
             QStringLiteral("Bánh kẹo"), 45000.0, QStringLiteral("Công ty Hải Dương"), 5.0, 20.0},
            {QStringLiteral("NK9002"), QStringLiteral("Trà sen Tây Hồ"), QString(), QStringLiteral("Kệ B2"),
             QStringLiteral("Gói"), QStringLiteral("100g"), QStringLiteral("Hồ Tây"), QStringLiteral("Đồ uống"), 120000.0,
             QStringLiteral("Công ty Hà Nội"), 2.0, 8.0},
            {QStringLiteral("NK9003"), QStringLiteral("Nước mắm Phú Quốc"), QString(), QStringLiteral("Kệ C1"),
             QStringLiteral("Chai"), QStringLiteral("500ml"), QStringLiteral("Khải Hoàn"), QStringLiteral("Gia vị"), 65000.0,
             QStringLiteral("Công ty Kiên Giang"), 3.0, 12.0}};
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < rows[r].size(); ++c)
                sheet->setValue(r + 1, c + 1, rows[r][c]);
        book.Save(file);
    }
    TQorCommandInfo info;
    info.ID = info.COMMAND_ID = 115;
    QWidget *form = nullptr;
    main->DoCommand(info, &form);
    auto *import = qobject_cast<TfrmImportData *>(form);
    ASSERT_NE(import, nullptr);
    import->OpenWorkbook(file);
    import->cbb->setCurrentText(QStringLiteral("DMHANG$"));
    import->cbbChange();
    ASSERT_TRUE(import->btnImport->isEnabled());
    import->chb->setChecked(false);
    import->chkCreateOpenInvoice->setChecked(false);
    ASSERT_TRUE(import->btnImportClick());
    const QString folder = qEnvironmentVariable("QOR_SHOT_DIR");
    if (!folder.isEmpty()) {
        main->resize(1200, 760);
        main->show();
        QCoreApplication::processEvents();
        QDir().mkpath(folder);
        EXPECT_TRUE(main->grab().save(QDir(folder).filePath(QStringLiteral("catalog-import.png"))));
    }
    main->CloseChildForms();
    Exec(QStringLiteral("DELETE FROM tblinventory WHERE CODE LIKE 'NK900%'"));
}

} // namespace
