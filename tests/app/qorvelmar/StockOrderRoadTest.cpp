// The warehouse orders reached as a user reaches them: the issue orders' command opens their
// list, whose New opens the order form; a tanker with three compartments typed on a line fills
// three lines; goods ticked through a receipt order's goods cell each keep a line. Pictured for a person to look at when QOR_SHOT_DIR names a folder.
#include "ProgramFixture.h"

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
#include "support/TickedListRows.h"

#include <QDir>
#include <QScrollBar>

using namespace shelltest;

namespace {

// Opens a new warehouse order from its list and checks how the form spreads one entry over several
// grid lines: a vehicle into its compartments, ticked goods into a line each. Both tests insert
// their catalog rows, then hand openNewOrder a command number and a callback that works on the
// open form. That helper runs the list's launcher under a scripted modal runner and discards the
// order afterwards, so only catalog rows are left for TearDown to delete.
class StockOrderRoadTest : public ProgramFixture
{
protected:
    // The form saved as AName in the folder QOR_SHOT_DIR names, when it names one.
    static void picture(QWidget &AForm, const QString &AName)
    {
        const QString folder = qEnvironmentVariable("QOR_SHOT_DIR");
        if (folder.isEmpty())
            return;
        // Created if missing, since saving the picture would fail without the folder.
        QDir().mkpath(folder);
        EXPECT_TRUE(AForm.grab().save(QDir(folder).filePath(AName)));
    }
    // The order form the command's list opens on New, run modally with AOnOrder answering it.
    void openNewOrder(int ACommand, const std::function<void(TfrmStockOrder &)> &AOnOrder)
    {
        TQorCommandInfo info;
        info.ID = info.COMMAND_ID = ACommand;
        QWidget *listForm = nullptr;
        main->DoCommand(info, &listForm);
        auto *list = qobject_cast<TfrmCoreCardList *>(listForm);
        ASSERT_NE(list, nullptr);
        ASSERT_NE(list->CardDetailsForm, nullptr);
        // Records that the callback got a real order form. The fatal assertion in the callback
        // leaves only the callback, so without this flag the helper would go on as if the order
        // had been filled in.
        bool opened = false;
        ui::ScriptedModalRunner runner;
        ui::ScopedModalRunner inUse(runner);
        runner.then([&](QDialog &ADialog) {
            auto *order = qobject_cast<TfrmStockOrder *>(&ADialog);
            ASSERT_NE(order, nullptr);
            opened = true;
            AOnOrder(*order);
            // Clearing the flag before the reject lets the order close without unsaved changes; no
            // order is stored.
            order->SetIsDirty(false);
            ADialog.reject();
        });
        TQorCustomCardDetailsForm &cards = *list->CardDetailsForm;
        // The launcher needs its parameters before Execute, which returns once the callback has
        // closed the dialog.
        cards.GetParams(list, list, cnn.get(), nullptr, list->CardDetails(), false, 0, false);
        cards.Execute(list, false, false, false);
        EXPECT_TRUE(opened);
        EXPECT_TRUE(sink.shown().isEmpty()) << sink.last().text.toStdString();
        main->CloseChildForms();
    }
    void TearDown() override
    {
        // Deleting here and not in the tests means the rows also go when a fatal assertion ends a
        // test early. The range covers the goods of both tests, and a delete that finds no row,
        // such as the vehicle's after the receipt test, does no harm. It runs before the base
        // tear-down, while the fixture is still set up.
        Exec(QStringLiteral("DELETE FROM tblvehiclecapacity WHERE VEHICLE_ID = 96001; DELETE FROM tblvehicle WHERE ID = 96001;"
                            " DELETE FROM tblemployee WHERE ID = 96001; DELETE FROM tblinventory WHERE ID BETWEEN 96001 AND 96004;"
                            " DELETE FROM tblstock WHERE ID = 96001"));
        ProgramFixture::TearDown();
        CurrentCompanyID = CurrentPeriodID = 0;
    }
};

TEST_F(StockOrderRoadTest, AnIssueOrderFillsALinePerCompartmentOfTheTanker)
{
    ASSERT_NO_FATAL_FAILURE(signInToCompany());
    // MIN(ID) takes a unit that is already in the catalog, so the test does not depend on a
    // particular unit ID. The three compartments add up to the vehicle's capacity: 5,000 + 4,000 +
    // 3,000 = 12,000.
    Exec(QStringLiteral(
        "INSERT INTO tblstock (ID, CODE, NAME) VALUES (96001, 'KXD', 'Kho xăng dầu Nhà Bè');"
        "INSERT INTO tblinventory (ID, CODE, NAME, KIND_ID, COS_ID, UNIT_ID, PURCHASEUNIT_ID, SALEUNIT_ID, PURCHASEPRICE,"
        " SALEPRICE) SELECT 96001, 'DO005', 'Dầu Diesel 0,05S', 1, 2, MIN(ID), MIN(ID), MIN(ID), 19800, 21500 FROM tblunit;"
        "INSERT INTO tblemployee (ID, CODE, NAME, LASTNAME) VALUES (96001, 'TX01', 'Văn Hùng', 'Nguyễn');"
        "INSERT INTO tblvehicle (ID, CODE, NAME, EMPLOYEE_ID, CAPACITY) VALUES (96001, '51C-12345', 'Xe bồn 12 khối', 96001, 12000);"
        "INSERT INTO tblvehiclecapacity (VEHICLE_ID, NAME, CAPACITY) VALUES (96001, 'Ngăn 1', 5000), (96001, 'Ngăn 2', 4000),"
        " (96001, 'Ngăn 3', 3000)"));

    openNewOrder(168, [&](TfrmStockOrder &AOrder) {
        TfrmStockOrder *order = &AOrder;
        EXPECT_EQ(order->windowTitle(), QStringLiteral("LỆNH XUẤT HÀNG TẠI KHO"));
        order->resize(1560, 560);
        order->show();
        QCoreApplication::processEvents();
        order->dedBILLDATE->SetValue(SessionInfo[lrPeriodStart].toDate().addDays(4));
        order->ebtStock->SQLLookup()->SetID(96001);
        TQorItemsGrid &grid = *order->grdTK;
        // Each cell as the user finishes it: the caret on it, the value in, the editor closed.
        const auto enter = [&grid](int ACol, const std::function<void()> &APut) {
            // The editor is closed before the value goes in, so an open editor cannot write its
            // old text over it, and again after EditCellDone, so none is left open for the next
            // cell.
            grid.GotoCell(ACol, 1);
            grid.HideInplaceEdit();
            APut();
            grid.EditCellDone(ACol, 1);
            grid.HideInplaceEdit();
        };
        enter(ocItem, [&] { grid.SetCellCardDetailsID(ocItem, 1, order->edlInventory, 96001); });
        // The quantity is entered as 0, so the amounts checked below can only come from the
        // compartments.
        enter(ocQty, [&] { grid.SetCells(ocQty, 1, QStringLiteral("0")); });
        enter(ocPrice, [&] { grid.SetCells(ocPrice, 1, QStringLiteral("21500")); });
        enter(ocNote, [&] { grid.SetCells(ocNote, 1, QStringLiteral("Giao cây xăng số 3, Quận 7")); });
        // The vehicle comes last, when the line already has its goods, price and note; finishing
        // this cell is what spreads the line over three.
        enter(ocVehicle, [&] { grid.SetCellCardDetailsID(ocVehicle, 1, order->edlVehicle, 96001); });
        for (int row = 1; row <= 3; ++row) {
            EXPECT_EQ(grid.Floats(ocQty, row), (QList<double>{5000, 4000, 3000}).at(row - 1)) << row;
            // Nobody types the employee: 96001 is the one set on the vehicle, and it must reach
            // each of the three lines.
            EXPECT_EQ(grid.GetCellCardDetails(ocEmployee, row)->ID, 96001) << row;
        }
        // The caret moves to the line under the filled ones and the grid scrolls back to its left
        // edge, so the picture shows the first columns with no editor over the three lines.
        grid.GotoCell(ocItem, 4);
        grid.HideInplaceEdit();
        grid.horizontalScrollBar()->setValue(0);
        QCoreApplication::processEvents();
        picture(*order, QStringLiteral("issue-order-compartments.png"));
    });
}

// Three goods ticked in the list a new receipt order's goods cell opens, on the line under a filled
// one: each goods item keeps a line of its own.
TEST_F(StockOrderRoadTest, GoodsTickedOnAReceiptOrderEachKeepTheirLine)
{
    ASSERT_NO_FATAL_FAILURE(signInToCompany());
    Exec(QStringLiteral(
        "INSERT INTO tblstock (ID, CODE, NAME) VALUES (96001, 'KXD', 'Kho xăng dầu Nhà Bè');"
        "INSERT INTO tblinventory (ID, CODE, NAME, KIND_ID, COS_ID, UNIT_ID, PURCHASEUNIT_ID, SALEUNIT_ID, PURCHASEPRICE,"
        " SALEPRICE) SELECT 96001, 'DO005', 'Dầu Diesel 0,05S', 1, 2, MIN(ID), MIN(ID), MIN(ID), 19800, 21500 FROM tblunit"
        " UNION ALL SELECT 96002, 'XA92', 'Xăng RON 92', 1, 2, MIN(ID), MIN(ID), MIN(ID), 20100, 22000 FROM tblunit"
        " UNION ALL SELECT 96003, 'XA95', 'Xăng RON 95-III', 1, 2, MIN(ID), MIN(ID), MIN(ID), 21300, 23100 FROM tblunit"
        " UNION ALL SELECT 96004, 'XE5', 'Xăng sinh học E5 RON 92', 1, 2, MIN(ID), MIN(ID), MIN(ID), 19900, 21200 FROM tblunit"));

    // Command 167 opens the receipt orders, where the other test's 168 opens the issue orders; the
    // window title tells the two apart.
    openNewOrder(167, [&](TfrmStockOrder &AOrder) {
        EXPECT_EQ(AOrder.windowTitle(), QStringLiteral("LỆNH NHẬP HÀNG TẠI KHO"));
        AOrder.resize(1560, 560);
        AOrder.show();
        QCoreApplication::processEvents();
        AOrder.dedBILLDATE->SetValue(SessionInfo[lrPeriodStart].toDate().addDays(4));
        AOrder.ebtStock->SQLLookup()->SetID(96001);
        TQorItemsGrid &grid = *AOrder.grdTK;
        grid.GotoCell(ocItem, 1);
        grid.HideInplaceEdit();
        grid.SetCellCardDetailsID(ocItem, 1, AOrder.edlInventory, 96001);
        grid.EditCellDone(ocItem, 1);
        testsupport::ChooseTickedThroughCellEditor(grid, *AOrder.edlInventory, ocItem, 2, {96002, 96003, 96004});
        QStringList got;
        for (int row = 1; row <= 5; ++row)
            got << grid.Cells(ocItem, row) + u' ' + grid.Cells(ocName, row);
        EXPECT_EQ(got, (QStringList{"DO005 Dầu Diesel 0,05S", "XA92 Xăng RON 92", "XA95 Xăng RON 95-III",
                                    "XE5 Xăng sinh học E5 RON 92", " "}));
        grid.horizontalScrollBar()->setValue(0);
        QCoreApplication::processEvents();
        picture(AOrder, QStringLiteral("receipt-order-ticked-goods.png"));
    });
}

} // namespace
