/*
 * Fills the open order form from a worksheet: first the header fields, then one grid line for each
 * goods row. DoSetupControls pairs sheet columns with grid columns and the form's lookups, and
 * DoImport finds the row range, writes the header, decides where the lines begin and hands the
 * rows to the base's ImportLines. The form's own line rules run for the goods cell through a
 * callback, while the count of lines and the totals wait until the rows are in.
 */
#include "sales/QorStockOrderImport.h"

#include "catalogs/vouchers/QorVoucherHandlers.h"
#include "controls/QorDateEdit.h"
#include "controls/QorEdit.h"
#include "controls/QorEditBtn.h"
#include "controls/QorItemsGrid.h"
#include "controls/QorMemo.h"
#include "platform/core/QorError.h"
#include "platform/office/Workbook.h"
#include "catalogs/vouchers/QorImportTarget.h"
#include "sales/QorStockOrder.h"

namespace {

TfrmStockOrder &orderForm(TfrmQorForm *AForm)
{
    return ImportTargetForm<TfrmStockOrder>(AForm, QStringLiteral("Mẫu nhập phiếu này chỉ dùng cho lệnh nhập, lệnh xuất."));
}

} // namespace

void TQorImportStockOrder::DoSetupControls()
{
    TfrmStockOrder &form = orderForm(FForm);
    // The first number of an entry is the sheet column counted from 1, so 2 is B and 14 is N; the
    // next is the grid column. Name and note have no lookup and are taken as plain text.
    FControls = {TQorControlInfo::Create(form.edlInventory, 2, ocItem, wrCode),
                 TQorControlInfo::Create(nullptr, 3, ocName, wrValue),
                 TQorControlInfo::Create(form.edlUnit, 4, ocUnit, wrName),
                 TQorControlInfo::CreateNumber(5, ocQty),
                 TQorControlInfo::CreateNumber(6, ocPrice),
                 TQorControlInfo::CreateNumber(7, ocAmount),
                 TQorControlInfo::Create(form.edlOBJECT, 8, ocObject, wrName),
                 TQorControlInfo::Create(form.edlVehicle, 9, ocVehicle, wrCode),
                 TQorControlInfo::Create(form.edlEmployee, 10, ocEmployee, wrName),
                 TQorControlInfo::Create(form.edlJob, 11, ocJob, wrCode),
                 TQorControlInfo::Create(form.edlStock, 12, ocStock, wrCode),
                 TQorControlInfo::Create(form.edlLocation, 13, ocLocation, wrCode),
                 TQorControlInfo::Create(nullptr, 14, ocNote, wrValue)};
}

bool TQorImportStockOrder::DoImport(const office::Workbook &ABook, const office::Worksheet &ASheet, TfrmQorForm *AForm,
                                    bool AAppend)
{
    TfrmStockOrder &form = orderForm(AForm);
    const int lastRow = LastRowOfColumnB(ASheet);
    const int firstRow = DetailsStartCell(ABook, ASheet).first;
    // Stands before the first write to the form, so an exception raised here leaves the open order
    // as it was.
    CheckNumberCells(ASheet, firstRow, lastRow);
    // A header cell that is empty, or a date that is not valid, keeps what the form already shows.
    if (const QDate day = CellDate(ASheet, 3, 2, QStringLiteral("B3")); day.isValid())
        form.dedBILLDATE->SetValue(day);
    if (const QString number = CellText(ASheet, 4, 2); !number.isEmpty())
        form.edtCODE->setText(number);
    if (const QString store = CellText(ASheet, 5, 2); !store.isEmpty())
        FindCard(*form.ebtStock->SQLLookup(), wrCode, store);
    if (const QString name = CellText(ASheet, 6, 2); !name.isEmpty())
        form.memNAME->setPlainText(name);

    TQorItemsGrid *grid = form.grdTK;
    int counter = 0;
    if (AAppend) {
        // The number of line rows already used: with one fixed row and the last goods in row 3, it
        // is 3 - 1 + 1 = 3.
        counter = grid->GetLastRow(ocItem) - grid->FixedRows() + 1;
    } else {
        // The events are off for the clearing alone; the guard ends with this block, before
        // ImportLines gets the switch itself.
        TQorEventsOff off(form.EnableEvents());
        grid->ClearRect(0, grid->FixedRows(), grid->ColCount() - 1, grid->RowCount() - 1);
    }
    ImportLines(ASheet, grid, firstRow, lastRow, counter, form.EnableEvents(),
                [&form](int ARow) { form.EditCellDone(form.grdTK, ocItem, ARow, true, false); });
    // The caret stands on the last line read: its amount is its price times its quantity.
    form.UpdateRowAmountAndTotals();
    form.DoUpdateCountCodes();
    grid->SetIsDirty(true);
    return true;
}
