// Lines that reach the stock voucher other than by typing a code into the grid: a barcode
// scanned into the barcode box, several goods ticked in the goods list, and the in-cell goods
// editor choosing several goods.
#include "stock/QorStockReceive.h"

#include "controls/QorCardDetailsCopy.h"
#include "controls/QorDateEdit.h"
#include "controls/QorEditBtn.h"
#include "controls/QorEditBtnEditLink.h"
#include "controls/QorItemsGrid.h"
#include "controls/QorLookupCellEditor.h"
#include "framework/QorCoreCardList.h"
#include "framework/QorCustomCardListForm.h"
#include "framework/QorModalResult.h"
#include "catalogs/vouchers/QorListInventory.h"
#include "shell/QorListLaunchers.h"
#include "platform/dac/DataSet.h"
#include "shell/QorSessionInfo.h"
#include "catalogs/vouchers/QorVoucherHandlers.h"

#include <QApplication>
#include <QLabel>
#include <QScopeGuard>

namespace {

bool option(int ASlot)
{
    return SessionInfo[ASlot].toInt() != 0;
}

} // namespace

// ------------------------------------------------------------------------------------------------
// The barcode box

void TfrmStockReceive::SetupBarcodeBox()
{
    SetUpBarcodeLookup(*ebtInvBarcode->SQLLookup(), Connection(), edlInventory->SQLLookup()->CardDetails,
                       !FStockRecevie && option(lrPackageMethod));
    ebtInvBarcode->OnBeforeFind = [this](QObject *, QString &AText) { ebtInvBarcodeBeforeFind(AText); };
    ebtInvBarcode->OnFound = [this](QObject *, bool AFound) { ebtInvBarcodeFound(AFound); };
    ebtInvBarcode->OnKeyEnter = [this](QObject *) { ebtInvBarcodeKeyEnter(); };
    // A code typed or scanned replaces a batch chosen in the list.
    connect(ebtInvBarcode, &QLineEdit::textEdited, this, [this] { FPickedPackage.clear(); });
    edlInventory->OnFound = [this](QObject *, bool AFound) { edlInventoryFound(AFound); };
    lbInvName->clear();
}

void TfrmStockReceive::ebtInvBarcodeBeforeFind(QString &AFindText)
{
    FPackage = ScannedBatch(AFindText);
    AFindText = ScannedCode(AFindText);
}

void TfrmStockReceive::ebtInvBarcodeFound(bool AFound)
{
    TQorSQLLookup &lookup = *ebtInvBarcode->SQLLookup();
    QPalette palette = lbInvName->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    if (AFound) {
        // A batch row chosen in the box's list stands for a scan of "code-batch".
        if (lookup.CardDetails.HasArrayResult && !lookup.CardDetails.ArrayResult.isEmpty()) {
            for (const QString &pair : std::as_const(lookup.CardDetails.ArrayResult))
                if (pair.section(u'=', 0, 0).compare(QStringLiteral("PACKAGE"), Qt::CaseInsensitive) == 0)
                    FPickedPackage = pair.section(u'=', 1).trimmed().toUpper();
            lookup.CardDetails.ArrayResult.clear();
        }
        // The card's own name: with barcodes the lookup names its cards by their barcode.
        QString name = lookup.CardDetails.NAME;
        if (dac::DataSet *query = lookup.SQLQuery(); query && query->Active() && lookup.DoGoToID())
            name = query->FieldByName(QStringLiteral("NAME")).AsString();
        lbInvName->setText(name);
    } else if (!ebtInvBarcode->text().isEmpty()) {
        lbInvName->setText(QStringLiteral("Không tìm thấy hàng"));
        palette.setColor(QPalette::WindowText, Qt::red);
        FPackage.clear();
        FPickedPackage.clear();
    } else {
        lbInvName->clear();
    }
    lbInvName->setPalette(palette);
}

int TfrmStockReceive::ScannedLineRow(int AItemID) const
{
    // Where batches are kept, a scan that names a batch belongs to the line of that batch, so that
    // one batch's count never grows by another's scans.
    return FLines->ScannedLineRow(AItemID, option(lrPackageMethod) ? FPackage : QString());
}

void TfrmStockReceive::ebtInvBarcodeKeyEnter()
{
    TQorSQLLookup &lookup = *ebtInvBarcode->SQLLookup();
    const int itemID = lookup.CardDetails.Found ? int(lookup.CardDetails.ID) : 0;
    if (itemID <= 0) {
        QApplication::beep();
        ebtInvBarcode->selectAll();
        return;
    }
    if (!grdTK->isEnabled())
        return;
    // A cell still being edited keeps what was typed there; the scan counts after it.
    if (grdTK->EditMode())
        grdTK->HideInplaceEdit();
    const QString scanned = ScannedBatch(ebtInvBarcode->text()).toUpper();
    FPackage = scanned.isEmpty() ? FPickedPackage : scanned;
    FPickedPackage.clear();
    int row = ScannedLineRow(itemID);
    if (row < 0)
        row = PutCode(itemID, 1);
    else
        SetNumber(scQty, row, Number(scQty, row) + 1);
    EditCellDone(grdTK, scQty, row, true, true);
    grdTK->GotoCell(scQty, row);
    FScannedRow = row;
    lookup.SetID(0);
    ebtInvBarcode->setFocus(Qt::OtherFocusReason);
}

void TfrmStockReceive::EditScannedQuantity()
{
    if (!grdTK->isEnabled())
        return;
    // The line the last scan counted, else the last line.
    int row = FScannedRow;
    if (!grdTK->IsDataRow(row) || !LineFilled(row))
        row = grdTK->GetLastRow(scItem);
    if (!grdTK->IsDataRow(row) || !LineFilled(row)) {
        QApplication::beep();
        return;
    }
    grdTK->setFocus(Qt::OtherFocusReason);
    grdTK->GotoCell(scQty, row);
    grdTK->EditCell(scQty, row);
}

int TfrmStockReceive::PutCode(int AItemID, double AQty)
{
    const int row = grdTK->GetLastRow(scItem) + 1;
    if (grdTK->LastDataRow() < row)
        grdTK->SetRowCount(grdTK->RowCount() + row - grdTK->LastDataRow());
    grdTK->SetCells(scLine, row, QString::number(row - grdTK->FixedRows() + 1));
    PutCard(scItem, row, edlInventory, AItemID);
    if (option(lrPackageMethod))
        grdTK->SetCells(scPackage, row, FPackage);
    EditCellDone(grdTK, scItem, row, true, true);
    SetNumber(scQty, row, AQty);
    grdTK->GotoCell(scItem, row);
    return row;
}

// ------------------------------------------------------------------------------------------------
// Several goods from the goods list

void TfrmStockReceive::PrepareGoodsPicker(TfrmQorForm *AList)
{
    auto *goods = qobject_cast<TfrmListInventory *>(AList);
    if (!goods)
        return;
    TQorCardDetails details = goods->CardDetails();
    details.Tag = FStockRecevie ? -1 : -2;
    details.HasArrayResult = !FStockRecevie;
    // The list takes its title from its details when it is built, which comes after this.
    details.CardListCaption = QStringLiteral("DANH MỤC V. LIỆU S. PHẨM H. HÓA - [KHO: %1]").arg(ebtStock->text());
    goods->SetCardDetails(details);
    goods->setWindowTitle(details.CardListCaption);
    goods->SetDate2(QDateTime(dedPOSTEDDATE->Value(), QTime(23, 59, 59)));
    const qint64 store = ebtStock->SQLLookup()->ID();
    goods->ListStockIDs = store > 0 ? QString::number(store) : QString();
}

void TfrmStockReceive::InstallGoodsPicker()
{
    const auto launcher = [this] {
        return new TVoucherGoodsLauncher(
            this, [this](TfrmQorForm *AList) { PrepareGoodsPicker(AList); },
            [this](TfrmCoreCardList *AList) { DoPickGoodsFromList(AList); });
    };
    edlInventory->SQLLookup()->CardListForm = launcher();
    // The barcode box's list is the same goods list, over the voucher's store and date.
    ebtInvBarcode->SQLLookup()->CardListForm = launcher();
}

void TfrmStockReceive::DoPickGoodsFromList(TfrmCoreCardList *AList)
{
    const auto done = qScopeGuard([this] {
        FSelectInForm = false;
        edlInventory->SQLLookup()->CardDetails.HasArrayResult = true;
    });
    if (PutTickedGoods(AList, grdTK, FIndex, FPickStart, FSelectInForm,
                       [this](TQorDBGrid *AGrid, int ARow) { AddPickedLine(AGrid, ARow); }) > 0) {
        UpdateCodeCountCaption();
        RecalcLineAmount(0, true, true);
    }
}

void TfrmStockReceive::AddPickedLine(TQorDBGrid *AGrid, int ARow)
{
    const auto value = [AGrid, ARow](const char *AField) { return PickedValue(AGrid, ARow, AField); };
    PutPickedGoodsLine(grdTK, AGrid, ARow, FIndex, FPickStart, scLine, scItem, scName, edlInventory, FEnableEvent);
    if (!FStockRecevie)
        SetNumber(scQty, FIndex, 0);
    EditCellDone(grdTK, scItem, FIndex, true, false);
    if (FStockRecevie || !option(lrPackageMethod))
        return;
    if (const int location = value("LOCATION_ID").toInt(); location > 0)
        PutCard(scLocation, FIndex, edlLocation, location);
    if (const int unit = value("UNIT_ID").toInt(); unit > 0)
        PutCard(scUnit, FIndex, edlUnit, unit);
    SetNumber(scQty, FIndex, value("BALANCE").toDouble());
    grdTK->SetCells(scPackage, FIndex, value("PACKAGE").toString());
    EditCellDone(grdTK, scPackage, FIndex, true, false);
}

// ------------------------------------------------------------------------------------------------
// The in-cell goods editor

void TfrmStockReceive::edlInventoryFound(bool AFound)
{
    TQorSQLLookup *lookup = edlInventory->EditLookup();
    if (!lookup)
        return;
    // The row chosen in the goods list (a batch in stock) is kept for the line: the cell takes
    // the chosen card without it when the editor closes.
    FPickedRow = -1;
    FPickedValues.clear();
    if (AFound && lookup->CardDetails.HasArrayResult && !lookup->CardDetails.ArrayResult.isEmpty()) {
        const int row = grdTK->Row();
        TQorItemInfo *info = LineInfo(row);
        if (info && info->ItemID == lookup->CardDetails.ID && !FStockRecevie) {
            // Another batch of the line's own goods: the code stays, so the line takes the batch
            // now, with its stock and cost.
            ApplyPickedRow(row, info, lookup->CardDetails.ArrayResult);
            EditCellDone(grdTK, scPackage, row, true, true);
        } else {
            FPickedRow = row;
            FPickedValues = lookup->CardDetails.ArrayResult;
        }
        lookup->CardDetails.ArrayResult.clear();
    }
    // Several goods chosen at once are lines already (the list's choice put them there).
    if (AFound)
        KeepLineUnderGoodsEditor(edlInventory, grdTK, scItem);
}
