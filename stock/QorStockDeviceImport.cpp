// The scanner's file appended to the stock voucher: the file is read and its codes looked up
// first; the lines reach the voucher only when nothing was left out, or when the user agrees to
// what would be.
#include "stock/QorStockReceive.h"
#include "stock/QorStockImport.h"

#include "controls/QorCardDetailsCopy.h"
#include "controls/QorEditBtnEditLink.h"
#include "controls/QorItemsGrid.h"
#include "controls/QorMsgBox.h"
#include "db/QorDBUtils.h"
#include "platform/core/QorError.h"
#include "platform/ui/ModalRunner.h"
#include "platform/win/WinMessages.h"
#include "shell/QorCommandDispatch.h"
#include "catalogs/vouchers/QorDeviceItems.h"
#include "util/SqlGuards.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHash>


// An empty name stops the command before anything is read. The lines go in append mode, so those
// already in the voucher stay.
void TfrmStockReceive::mnImportPDAClick()
{
    const QString file = ChooseDeviceFile(this);
    if (!file.isEmpty() && OpenDeviceFile(file))
        ImportDeviceFileLines(true);
}

// The file held from an earlier attempt is dropped before the new one is read. A failed read
// therefore leaves FDeviceFile null, and ImportDeviceFileLines would then return at once.
bool TfrmStockReceive::OpenDeviceFile(const QString &AFileName)
{
    FDeviceFile.reset();
    FDeviceFileName.clear();
    try {
        FDeviceFile = std::make_unique<TDeviceFile>(ReadDeviceFile(AFileName));
        FDeviceFileName = QFileInfo(AFileName).fileName();
        return true;
    } catch (const qor::Error &error) {
        MsgBox(error.text(), win::MB_ICONERROR);
    } catch (const std::exception &error) {
        MsgBox(QString::fromUtf8(error.what()), win::MB_ICONERROR);
    }
    return false;
}

void TfrmStockReceive::ImportDeviceFileLines(bool AAppend)
{
    if (!FDeviceFile)
        return;
    // Moving the file out empties the member on every path below, so one reading of a file is not
    // entered twice.
    const std::unique_ptr<TDeviceFile> file = std::move(FDeviceFile);

    bool allTaken = false;
    const std::vector<TDeviceItem> items = DeviceFileItems(*Connection(), *file, FDeviceFileName, allTaken);
    // The grid has not been touched yet: with no items the voucher keeps its lines, even when
    // AAppend is false.
    if (items.empty())
        return;

    int count = 0;
    if (AAppend) {
        // With one fixed row and the last goods in row 3, count is 3. The first item makes it 4
        // and goes to row 1 + 4 - 1 = 4.
        count = grdTK->GetLastRow(scItem) - grdTK->FixedRows() + 1;
    } else {
        grdTK->ClearNormalCells();
    }
    grdTK->SetFloatFormat(QStringLiteral("%2.9n"));
    for (const TDeviceItem &item : items) {
        ++count;
        const int row = grdTK->FixedRows() + count - 1;
        if (grdTK->LastDataRow() < row)
            grdTK->SetRowCount(grdTK->RowCount() + row - grdTK->LastDataRow());
        grdTK->SetCells(scLine, row, QString::number(count));
        TQorCardDetails card = CopyCardDetails(edlInventory->SQLLookup()->CardDetails, false);
        card.ID = item.ID;
        card.CODE = item.Code;
        card.NAME = item.Name;
        card.TextDisplay = item.Name;
        card.Found = true;
        PutCard(scItem, row, card, item.Code);
        // The goods are settled before the quantity is written, so nothing the goods rules put in
        // the line can replace the quantity from the file. The second call then works the line out
        // from that quantity.
        EditCellDone(grdTK, scItem, row, true, true);
        SetNumber(scQty, row, item.Qty);
        EditCellDone(grdTK, scQty, row, true, true);
    }
    // The closing message is kept for a file taken whole.
    if (allTaken)
        SayDeviceItemsAdded(items.size(), FDeviceFileName);
}

void TfrmStockReceive::ImportFromWorkbook(const QString &AFileName)
{
    try {
        TQorImportStock importer(this, AFileName, ScreenType());
        importer.Execute();
    } catch (const qor::Error &error) {
        MsgBox(error.text(), win::MB_ICONERROR);
    } catch (const std::exception &error) {
        MsgBox(QString::fromUtf8(error.what()), win::MB_ICONERROR);
    }
}
