// The warehouse orders reached as a user reaches them: the issue orders' command opens their
// list, whose New opens the order form; a tanker with three compartments typed on a line fills
// three lines. Pictured for a person to look at when QOR_SHOT_DIR names a folder.
#include "shell/CommandWalkFixture.h"

#include "app/qorvelmar/QorModuleForms.h"
#include "controls/QorDateEdit.h"
#include "controls/QorEditBtn.h"
#include "controls/QorEditBtnEditLink.h"
#include "controls/QorItemsGrid.h"
#include "sales/QorStockOrder.h"
#include "shell/QorCompanyInfo.h"
#include "shell/QorSessionInfo.h"
#include "shell/QorStartup.h"
#include "shell/QorSysSettings.h"

#include <QDir>
#include <QScrollBar>

using namespace shelltest;

namespace {

class StockOrderRoadTest : public CommandWalkFixture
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
        Exec(QStringLiteral("DELETE FROM tblvehiclecapacity WHERE VEHICLE_ID = 96001; DELETE FROM tblvehicle WHERE ID = 96001;"
                            " DELETE FROM tblemployee WHERE ID = 96001; DELETE FROM tblinventory WHERE ID = 96001;"
                            " DELETE FROM tblstock WHERE ID = 96001"));
        CommandWalkFixture::TearDown();
        CurrentCompanyID = CurrentPeriodID = 0;
    }
};

TEST_F(StockOrderRoadTest, AnIssueOrderFillsALinePerCompartmentOfTheTanker)
{
    const QString folder = qEnvironmentVariable("QOR_SHOT_DIR");
    signInAdministrator();
    ReadSysSettings();
    SessionInfo[lrCompanyID] = 1;
    SessionInfo[lrPeriodID] = Scalar(QStringLiteral("SELECT PERIOD_ID FROM tblcompany WHERE ID = 1"));
    ASSERT_TRUE(ReadCompanyInfo(*cnn, SessionInfo));
    ApplyCompanyInfo(SessionInfo);
    Exec(QStringLiteral(
        "INSERT INTO tblstock (ID, CODE, NAME) VALUES (96001, 'KXD', 'Kho xăng dầu Nhà Bè');"
        "INSERT INTO tblinventory (ID, CODE, NAME, KIND_ID, COS_ID, UNIT_ID, PURCHASEUNIT_ID, SALEUNIT_ID, PURCHASEPRICE,"
        " SALEPRICE) SELECT 96001, 'DO005', 'Dầu Diesel 0,05S', 1, 2, MIN(ID), MIN(ID), MIN(ID), 19800, 21500 FROM tblunit;"
        "INSERT INTO tblemployee (ID, CODE, NAME, LASTNAME) VALUES (96001, 'TX01', 'Văn Hùng', 'Nguyễn');"
        "INSERT INTO tblvehicle (ID, CODE, NAME, EMPLOYEE_ID, CAPACITY) VALUES (96001, '51C-12345', 'Xe bồn 12 khối', 96001, 12000);"
        "INSERT INTO tblvehiclecapacity (VEHICLE_ID, NAME, CAPACITY) VALUES (96001, 'Ngăn 1', 5000), (96001, 'Ngăn 2', 4000),"
        " (96001, 'Ngăn 3', 3000)"));

    TQorCommandInfo info;
    info.ID = info.COMMAND_ID = 168;
    QWidget *listForm = nullptr;
    main->DoCommand(info, &listForm);
    auto *list = qobject_cast<TfrmCoreCardList *>(listForm);
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->CardDetailsForm, nullptr);

    bool opened = false;
    ui::ScriptedModalRunner runner;
    ui::ScopedModalRunner inUse(runner);
    runner.then([&](QDialog &ADialog) {
        auto *order = qobject_cast<TfrmStockOrder *>(&ADialog);
        ASSERT_NE(order, nullptr);
        opened = true;
        EXPECT_EQ(order->windowTitle(), QStringLiteral("LỆNH XUẤT HÀNG TẠI KHO"));
        order->resize(1560, 560);
        order->show();
        QCoreApplication::processEvents();
        order->dedBILLDATE->SetValue(SessionInfo[lrPeriodStart].toDate().addDays(4));
        order->ebtStock->SQLLookup()->SetID(96001);
        TQorItemsGrid &grid = *order->grdTK;
        // Each cell as the user finishes it: the caret on it, the value in, the editor closed.
        const auto enter = [&grid](int ACol, const std::function<void()> &APut) {
            grid.GotoCell(ACol, 1);
            grid.HideInplaceEdit();
            APut();
            grid.EditCellDone(ACol, 1);
            grid.HideInplaceEdit();
        };
        enter(ocItem, [&] { grid.SetCellCardDetailsID(ocItem, 1, order->edlInventory, 96001); });
        enter(ocQty, [&] { grid.SetCells(ocQty, 1, QStringLiteral("0")); });
        enter(ocPrice, [&] { grid.SetCells(ocPrice, 1, QStringLiteral("21500")); });
        enter(ocNote, [&] { grid.SetCells(ocNote, 1, QStringLiteral("Giao cây xăng số 3, Quận 7")); });
        enter(ocVehicle, [&] { grid.SetCellCardDetailsID(ocVehicle, 1, order->edlVehicle, 96001); });
        for (int row = 1; row <= 3; ++row) {
            EXPECT_EQ(grid.Floats(ocQty, row), (QList<double>{5000, 4000, 3000}).at(row - 1)) << row;
            EXPECT_EQ(grid.GetCellCardDetails(ocEmployee, row)->ID, 96001) << row;
        }
        grid.GotoCell(ocItem, 4);
        grid.HideInplaceEdit();
        grid.horizontalScrollBar()->setValue(0);
        QCoreApplication::processEvents();
        if (!folder.isEmpty()) {
            QDir().mkpath(folder);
            EXPECT_TRUE(order->grab().save(QDir(folder).filePath(QStringLiteral("issue-order-compartments.png"))));
        }
        order->SetIsDirty(false);
        ADialog.reject();
    });
    TQorCustomCardDetailsForm &cards = *list->CardDetailsForm;
    cards.GetParams(list, list, cnn.get(), nullptr, list->CardDetails(), false, 0, false);
    cards.Execute(list, false, false, false);
    EXPECT_TRUE(opened);
    EXPECT_TRUE(sink.shown().isEmpty()) << sink.last().text.toStdString();
    main->CloseChildForms();
}

} // namespace
