/*
 * Fills the open stock voucher from a worksheet. DoSetupControls ties sheet columns to grid
 * columns and to the lookups that resolve them; DoImport checks the sheet, fills the header, lets
 * ImportLines write the rows and then prices the rows without an amount. The checks come before
 * the voucher is cleared, and the header before the lines. An empty header cell leaves the field
 * as it is, except for the person who delivers or receives.
 */
#include "stock/QorStockImport.h"

#include "catalogs/vouchers/QorVoucherHandlers.h"
#include "controls/QorComboBox.h"
#include "controls/QorDateEdit.h"
#include "controls/QorEdit.h"
#include "controls/QorEditBtn.h"
#include "controls/QorItemsGrid.h"
#include "controls/QorMemo.h"
#include "controls/QorMsgBox.h"
#include "platform/core/QorError.h"
#include "platform/office/Workbook.h"
#include "catalogs/vouchers/QorImportTarget.h"
#include "stock/QorStockReceive.h"

namespace {

TfrmStockReceive &stockForm(TfrmQorForm *AForm)
{
    return ImportTargetForm<TfrmStockReceive>(AForm,
                                              QStringLiteral("Mẫu nhập phiếu này chỉ dùng cho phiếu nhập, phiếu xuất kho."));
}

} // namespace

void TQorImportStock::DoSetupControls()
{
    TfrmStockReceive &form = stockForm(FForm);
    // The number in each entry is the sheet column counted from 1, so 2 is column B. scLine has 0,
    // which is no sheet column, and column 10 is not read. wrCode and wrName tell whether the cell
    // holds a card's code or its name; the entries with a null control have no lookup.
    FControls = {TQorControlInfo::Create(form.edlInventory, 2, scItem, wrCode),
                 TQorControlInfo::Create(nullptr, 3, scName, wrValue),
                 TQorControlInfo::Create(form.edlUnit, 4, scUnit, wrName),
                 TQorControlInfo::CreateNumber(5, scQty),
                 TQorControlInfo::CreateNumber(6, scPrice),
                 TQorControlInfo::CreateNumber(7, scAmount),
                 TQorControlInfo::Create(form.edlOBJECT, 8, scObject, wrName),
                 TQorControlInfo::Create(form.edlVehicle, 9, scVehicle, wrCode),
                 TQorControlInfo::Create(nullptr, 0, scLine, wrValue),
                 TQorControlInfo::Create(form.edlJob, 11, scJob, wrCode),
                 TQorControlInfo::Create(form.edlStock, 12, scStock, wrCode),
                 TQorControlInfo::Create(form.edlLocation, 13, scLocation, wrCode),
                 TQorControlInfo::Create(nullptr, 14, scPackage, wrValue),
                 TQorControlInfo::Create(nullptr, 15, scExpiredDate, wrValue),
                 TQorControlInfo::Create(nullptr, 16, scNote, wrValue)};
}

bool TQorImportStock::DoImport(const office::Workbook &ABook, const office::Worksheet &ASheet, TfrmQorForm *AForm,
                               bool AAppend)
{
    TfrmStockReceive &form = stockForm(AForm);
    const int lastRow = LastRowOfColumnB(ASheet);
    const auto [startRow, startColumn] = DetailsStartCell(ABook, ASheet);
    // The cell holds the number of the first line's row.
    const QVariant start = ASheet.value(startRow, startColumn);
    // The type itself is tested, so a start row typed as text is refused even when it looks like a
    // number. An empty cell is refused too.
    bool ok = start.typeId() == QMetaType::Double || start.typeId() == QMetaType::Int
              || start.typeId() == QMetaType::LongLong;
    const int firstRow = ok ? int(start.toDouble()) : 0;
    if (!ok || firstRow < 1)
        throw qor::Error(QStringLiteral("Ô \"DETAILS_STARTROW\" không chứa số dòng đầu tiên của chi tiết."));
    // This runs ahead of DoClear, so an error raised here or above leaves the voucher on screen as
    // it was.
    CheckNumberCells(ASheet, firstRow, lastRow);
    TQorItemsGrid *grid = form.grdTK;
    int counter = 0;
    // Lines already in the voucher are counted so that the new ones follow them: with one fixed
    // row and the last goods in row 5, counter is 5.
    if (AAppend)
        counter = grid->GetLastRow(scItem) - grid->FixedRows() + 1;
    else
        form.DoClear();

    const auto text = [&ASheet](int ARow, int AColumn) { return CellText(ASheet, ARow, AColumn); };
    // The kind comes before the partner because cbbInvoiceTypeFound switches the partner lookup
    // between suppliers and customers, and the partner below is searched by name in that lookup.
    if (const QString kind = text(3, 2); !kind.isEmpty())
        FindCard(*form.cbbInvoiceType->SQLLookup(), wrName, kind);
    if (const QDate day = CellDate(ASheet, 4, 2, QStringLiteral("B4")); day.isValid())
        form.dedBILLDATE->SetValue(day);
    // Set after the voucher date, because the form ties the posting date to it through
    // PostedDateFollowsBillDate. In the other order the date read here could be overwritten.
    if (const QDate day = CellDate(ASheet, 5, 2, QStringLiteral("B5")); day.isValid())
        form.dedPOSTEDDATE->SetValue(day);
    if (const QString object = text(6, 2); !object.isEmpty()) {
        form.memOBJECTNAME->setPlainText(object);
        FindCard(*form.ebtOBJECT_ID->SQLLookup(), wrName, object);
    }
    if (const QString address = text(7, 2); !address.isEmpty())
        form.memADDRESS->setPlainText(address);
    if (const QString person = text(8, 2); !person.isEmpty())
        FindCard(*form.ebtS_P_PERSON_ID->SQLLookup(), wrName, person);
    if (const QString department = text(8, 4); !department.isEmpty())
        FindCard(*form.ebtDepartment->SQLLookup(), wrName, department);
    if (const QString name = text(9, 2); !name.isEmpty())
        form.memNAME->setPlainText(name);
    if (const QString doc = text(3, 9); !doc.isEmpty())
        form.edtCODEDOC->setText(doc);
    if (const QString symbol = text(4, 9); !symbol.isEmpty())
        form.edtSYMBOL->setText(symbol);
    if (const QString number = text(5, 9); !number.isEmpty())
        form.edtCODE->setText(number);
    // The person who delivers or receives is always taken, empty or not.
    form.edtS_P_PERSON->setText(text(6, 9));
    if (const QString store = text(8, 9); !store.isEmpty())
        FindCard(*form.ebtStock->SQLLookup(), wrCode, store);
    if (const QString store = text(9, 9); !store.isEmpty())
        FindCard(*form.ebtStockIssue->SQLLookup(), wrCode, store);

    // Each line gets the same goods rule as a typed code, through EditCellDone on scItem.
    ImportLines(ASheet, grid, firstRow, lastRow, counter, form.EnableEvents(),
                [&form](int ARow) { form.EditCellDone(form.grdTK, scItem, ARow, true, false); });
    // A line whose row gives no amount is priced from the price and quantity read, not left
    // with the amount of the goods' default price.
    int line = counter;
    for (int sheetRow = firstRow; sheetRow <= lastRow; ++sheetRow) {
        // Rows without a goods code make no line, so they must not advance the line number. With
        // one fixed row, counter 0 and codes in sheet rows 12 and 14, those rows are grid rows 1
        // and 2.
        if (text(sheetRow, 2).isEmpty())
            continue;
        ++line;
        if (text(sheetRow, 7).isEmpty())
            form.RecalcLineAmount(grid->FixedRows() + line - 1, false, false);
    }
    // The calls for single lines pass false as the second argument; this one call with true
    // follows once all the lines are in.
    form.RecalcLineAmount(0, true, false);
    form.UpdateCodeCountCaption();
    grid->SetIsDirty(true);
    return true;
}
