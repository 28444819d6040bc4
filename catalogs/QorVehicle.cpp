/*
 * Edits a vehicle's compartments in a grid, sums them, and stores them as rows of their own tied
 * to the vehicle's ID. Grid events drive the screen: entering another row names or clears a
 * compartment through RowEntered, and finishing a capacity calls UpdateTotal, which may raise the
 * vehicle's own capacity. CompartmentValid is the shared test of a filled row, used by the grid's
 * row check, by the clearing of abandoned rows and by the save. The vehicle row is written first,
 * then its compartments are deleted and inserted again.
 */
#include "catalogs/QorVehicle.h"

#include "catalogs/QorCatalogDescriptions.h"
#include "controls/QorEdit.h"
#include "controls/QorItemsGrid.h"
#include "db/QorDBUtils.h"
#include "util/QorDecimal.h"
#include "util/QorFormat.h"

#include <QLabel>

namespace {

constexpr int kName = 1;
constexpr int kCapacity = 2;
constexpr int kDesignedRows = 11;

QString CompartmentName(int ARow) { return QStringLiteral("Khoang ") + QString::number(ARow); }

} // namespace

TfrmVehicle::TfrmVehicle(QWidget *AParent)
    : TfrmDescribedCard(AParent, VehicleDescription())
{
    const int top = NextTop() + 4;
    grdCapacity = new TQorItemsGrid(ProfilePage());
    grdCapacity->setObjectName(QStringLiteral("grdCapacity"));
    grdCapacity->SetAutoChangeRowCount(false);
    grdCapacity->SetColCount(3);
    // The heading takes row 0, so 11 compartments need 12 rows and a compartment's number equals
    // its grid row.
    grdCapacity->SetRowCount(kDesignedRows + 1);
    grdCapacity->SetFixedRows(1);
    grdCapacity->SetCells(0, 0, QStringLiteral("STT"));
    grdCapacity->SetCells(kName, 0, QStringLiteral("TÊN: KHOANG/VỊ TRÍ"));
    grdCapacity->SetCells(kCapacity, 0, QStringLiteral("DUNG TÍCH"));
    grdCapacity->SetColWidths(0, 40);
    grdCapacity->SetColWidths(kName, 330);
    grdCapacity->SetColWidths(kCapacity, 130);
    grdCapacity->FDisableCols.set(0);
    grdCapacity->FFloatCols.set(kCapacity);
    grdCapacity->SetFloatFormat(QStringLiteral("%2.2n"));
    grdCapacity->SetOrderColumn(0);
    grdCapacity->SetKeyColumn(kName);
    grdCapacity->SetBeginColumn(kName);
    grdCapacity->SetEndColumn(kCapacity);
    grdCapacity->setGeometry(12, top, 540, 210);
    grdCapacity->OnValidRow = [this](QObject *, qint64 ARow, bool &AValid) { AValid = CompartmentValid(int(ARow)); };
    grdCapacity->OnEditCellDone = [this](int ACol, int) {
        if (ACol == kCapacity)
            UpdateTotal();
    };
    grdCapacity->OnSelectCell = [this](int, int ARow, bool &) {
        // Moves between cells of one row are ignored. FCurrentRow is updated before RowEntered
        // runs, so a selection made during that call is compared with the new row.
        if (ARow != FCurrentRow) {
            const int old = FCurrentRow;
            FCurrentRow = ARow;
            RowEntered(old, ARow);
        }
    };
    AdvanceTop(214);
    edtTotalPayment = new TQorEdit(ProfilePage());
    edtTotalPayment->setObjectName(QStringLiteral("edtTotalPayment"));
    edtTotalPayment->SetLabelCaption(QStringLiteral("Cộng:"));
    edtTotalPayment->setReadOnly(true);
    edtTotalPayment->setAlignment(Qt::AlignRight);
    edtTotalPayment->setGeometry(422, NextTop() + 4, 130, 24);
    AdvanceTop(34);
    resize(600, NextTop() + 150);
}

bool TfrmVehicle::CompartmentValid(int ARow) const
{
    if (grdCapacity->Cells(kName, ARow).trimmed().isEmpty())
        return false;
    // A capacity that cannot be read as a number makes the row invalid instead of letting the
    // exception out to the grid or the save.
    try {
        return grdCapacity->Decimals(kCapacity, ARow).ToDouble() != 0;
    } catch (const std::exception &) {
        return false;
    }
}

void TfrmVehicle::FirstCompartment()
{
    grdCapacity->SetCells(0, 1, QStringLiteral("1"));
    grdCapacity->SetCells(kName, 1, CompartmentName(1));
    // The name is already given, so the cursor goes to the capacity, the cell left to fill.
    grdCapacity->FocusCell(kCapacity, 1);
}

bool TfrmVehicle::DoSetConnectionToCtrls()
{
    TfrmDescribedCard::DoSetConnectionToCtrls();
    FirstCompartment();
    return true;
}

void TfrmVehicle::RowEntered(int AOldRow, int ANewRow)
{
    if (!grdCapacity->IsDataRow(ANewRow))
        return;
    // Going down from row 2 to an unnamed row 3 writes the number 3 and the name "Khoang 3". Going
    // up from row 3 to a named row 2 clears row 3 if it lacks a name or a capacity.
    const bool named = !grdCapacity->Cells(kName, ANewRow).isEmpty();
    if (named && ANewRow < AOldRow && grdCapacity->IsDataRow(AOldRow) && !CompartmentValid(AOldRow)) {
        // Going back up leaves no half-filled compartment behind.
        grdCapacity->ClearRect(0, AOldRow, kCapacity, AOldRow);
    } else if (!named && ANewRow > AOldRow && grdCapacity->IsDataRow(AOldRow)) {
        grdCapacity->SetCells(0, ANewRow, QString::number(ANewRow));
        grdCapacity->SetCells(kName, ANewRow, CompartmentName(ANewRow));
    }
}

void TfrmVehicle::UpdateTotal()
{
    TQorDecimal sum;
    // Blank capacities are skipped before Decimals is asked to read them.
    for (int row = 1; row <= grdCapacity->LastDataRow(); ++row)
        if (!grdCapacity->Cells(kCapacity, row).trimmed().isEmpty())
            sum += grdCapacity->Decimals(kCapacity, row);
    // Both boxes are written with the marks they are read back with: the capacity is saved from its box.
    edtTotalPayment->setText(TypedNumber(sum.ToDouble(), 2));
    auto *capacity = ControlAs<TQorEdit>(QStringLiteral("edtCapacity"));
    TQorDecimal current;
    // Compartments of 10 and 15 add up to 25: a capacity of 20 becomes 25, one of 30 stays. Text
    // that cannot be parsed is replaced by the sum as well.
    if (!TQorDecimal::TryParse(TypedNumberText(capacity->text()), current) || current < sum)
        capacity->setText(TypedNumber(sum.ToDouble(), 2));
}

bool TfrmVehicle::DoLoadData()
{
    if (!TfrmDescribedCard::DoLoadData())
        return false;
    grdCapacity->ClearNormalCells();
    // Old rows are emptied before the fill; otherwise a shorter stored list would leave earlier
    // compartments below it, and the next save would store them.
    grdCapacity->ClearRect(0, 1, kCapacity, grdCapacity->LastDataRow());
    // The lowest place number is filled first: %0 is the compartment table, %1 the vehicle table
    // and %2 the vehicle's ID. Rows come in the order of their names and are numbered afresh from
    // 1.
    auto rows = ExecuteOrRaise(*Connection(),
                               QStringLiteral("select %1.ID, %0.NAME,%0.CAPACITY from %0 inner join %1  ON "
                                              "(%0.VEHICLE_ID=%1.ID) where VEHICLE_ID = %2 order by %0.NAME")
                                   .arg(QStringLiteral("tblvehiclecapacity"), CardTableNames[ctVehicle].toString())
                                   .arg(GetCardID()));
    int row = 0;
    for (rows->First(); !rows->Eof(); rows->Next()) {
        ++row;
        // The designed rows may not suffice: a 12th compartment sets the row count to 13, heading
        // included.
        if (row > grdCapacity->LastDataRow())
            grdCapacity->SetRowCount(row + 1);
        grdCapacity->SetCells(0, row, QString::number(row));
        grdCapacity->SetCells(kName, row, rows->FieldByName(QStringLiteral("NAME")).AsString());
        grdCapacity->SetDecimals(kCapacity, row, TQorDecimal::FromVariant(rows->FieldByName(QStringLiteral("CAPACITY")).AsFloat()));
    }
    // Summed once all rows are in, so the capacity box is compared with the full total.
    UpdateTotal();
    // A vehicle without stored compartments starts with the same named first row as a new card.
    if (grdCapacity->Cells(kName, 1).isEmpty())
        FirstCompartment();
    return true;
}

bool TfrmVehicle::DoRecordData()
{
    RunStatement(BuildStatement());
    // The vehicle's ID is taken before any compartment is inserted: what follows the save (the
    // stored row read back, the list positioned on it) must see the vehicle, not a compartment.
    const qint64 id = GetCardID();
    // Compartments taken off the grid disappear through this delete, as the loop below only
    // inserts.
    Connection()->ExecuteDirect(QStringLiteral("DELETE FROM `%0` WHERE %1 = %2")
                                    .arg(QStringLiteral("tblvehiclecapacity"), QStringLiteral("VEHICLE_ID"))
                                    .arg(id));
    // Invalid rows are passed over, so gaps do no harm: with rows 1 and 3 filled, two compartments
    // are stored, and the next load shows them in rows 1 and 2.
    for (int row = 1; row <= grdCapacity->LastDataRow(); ++row) {
        if (!CompartmentValid(row))
            continue;
        const TQorDecimal capacity = grdCapacity->Decimals(kCapacity, row);
        Connection()->ExecuteDirect(QStringLiteral("INSERT INTO tblvehiclecapacity SET VEHICLE_ID = %1,NAME = %2,CAPACITY = %3")
                                        .arg(id)
                                        .arg(StrToSqlStr(grdCapacity->Cells(kName, row), true), capacity.ToString()));
    }
    return true;
}
