/*
 * Keeps a goods item's unit conversions in a grid whose hidden columns carry the record ID, the
 * rate and both units. Stored() decides where a change goes: on a stored item the conversion
 * dialog and the removal write to the table at once, while for a new item the grid is the only
 * copy until DoRecordData() inserts its rows. The grid keeps at least one data row, blank when
 * there are no conversions, and the methods recognise that row by its empty description. After the
 * dialog has saved something the rows are sorted by rate, and a stored item's records are
 * renumbered.
 */
#include "catalogs/QorItemUnitCalc.h"
#include "util/QorMessageTypes.h"

#include "controls/QorSideButtons.h"

#include "catalogs/QorInventDetails.h"
#include "catalogs/QorUnitCalc.h"
#include "controls/QorEdit.h"
#include "controls/QorGuard.h"
#include "controls/QorItemsGrid.h"
#include "controls/QorMsgBox.h"
#include "db/QorDBUtils.h"
#include "framework/QorFormRegistry.h"
#include "shell/QorSessionInfo.h"
#include "shell/QorStockBalances.h"
#include "util/QorDecimal.h"
#include "util/QorFormat.h"
#include "util/SqlGuards.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <memory>

namespace {

using namespace MsgType;
constexpr int kUnitCalcCommand = 33;
// ValueGroup() must give its values in exactly this column order. INDEX is a reserved word in
// MySQL, hence the backticks.
const QString kInsertHead =
    QStringLiteral("INSERT INTO `tblunitcalc` (NAME,ITEM_ID,RATE, UNIT_ID, UNIT2_ID, `INDEX`) VALUES");

// The rate with every decimal it holds (a bare %f would write two).
QString ValueGroup(const QString &AName, qint64 AItem, const TQorDecimal &ARate, qint64 AUnit, qint64 AUnit2, int AIndex)
{
    // The name stands between quotes and is therefore escaped; the rate goes in as bare number
    // text through %s.
    return FormatSql(QStringLiteral("('%s',%d,%s,%d,%d,%d)"),
                     {SqlEscape(AName), AItem, ARate.ToString(), AUnit, AUnit2, AIndex});
}

} // namespace

TfrmCustomItemUnitCalc::TfrmCustomItemUnitCalc(TfrmInventDetails *AHost)
    : TfrmEmbeddedForm(AHost)
    , FHost(AHost)
{
    setObjectName(QStringLiteral("frmCustomItemUnitCalc"));
    setWindowTitle(QStringLiteral("ĐƠN VỊ QUY ĐỔI"));
    auto *layout = new QVBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("ĐƠN VỊ QUY ĐỔI"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(Label1);
    auto *row = new QHBoxLayout;
    grdGroups = new TQorItemsGrid(this);
    grdGroups->setObjectName(QStringLiteral("grdGroups"));
    grdGroups->SetAutoChangeRowCount(false);
    grdGroups->SetColCount(5);
    grdGroups->SetFixedCols(0);
    // One heading row and one data row, which is the empty state ClearRows() returns to.
    grdGroups->SetRowCount(2);
    grdGroups->SetFixedRows(1);
    grdGroups->SetCells(colName, 0, QStringLiteral("MÔ TẢ"));
    grdGroups->SetColWidths(colName, 420);
    // Zero width hides these columns but keeps their cells, from which the ID, rate and units are
    // read back.
    for (int col = colID; col <= colUnit2; ++col)
        grdGroups->SetColWidths(col, 0);
    grdGroups->SetKeyColumn(colName);
    // Cells are never typed into, because description, rate and units belong together and change
    // only through the dialog.
    grdGroups->OnCanEditCell = [](int, int, bool &ACanEdit) { ACanEdit = false; };
    grdGroups->OnGetAlignment = [](int, int, Qt::Alignment &AAlignment) { AAlignment = Qt::AlignLeft | Qt::AlignVCenter; };
    grdGroups->OnSelectCell = [this](int, int, bool &) { UpdateButtons(); };
    connect(grdGroups, &QAbstractItemView::doubleClicked, this,
            [this] { Guarded([this] { ShowUnitCalc(true, 0, 0); }); });
    row->addWidget(grdGroups, 1);
    const QList<QPushButton *> buttons = AddSideButtons(this, row,
                                                        {{"cmdAdd", QStringLiteral("+"), QStringLiteral("Thêm")},
                                                         {"cmdRemove", QStringLiteral("-"), QStringLiteral("Gỡ bỏ")},
                                                         {"cmdEdit", QStringLiteral("..."), QStringLiteral("Sửa")}});
    cmdAdd = buttons[0];
    cmdRemove = buttons[1];
    cmdEdit = buttons[2];
    layout->addLayout(row, 1);
    connect(cmdAdd, &QPushButton::clicked, this, [this] { Guarded([this] { ShowUnitCalc(false, 0, 0); }); });
    connect(cmdEdit, &QPushButton::clicked, this, [this] { Guarded([this] { ShowUnitCalc(true, 0, 0); }); });
    connect(cmdRemove, &QPushButton::clicked, this, [this] { Guarded([this] { RemoveSelected(); }); });
    UpdateButtons();
}

// The blank row of an empty grid is skipped, so an item without conversions counts 0 although the
// grid has a data row.
int TfrmCustomItemUnitCalc::ConversionCount() const
{
    int count = 0;
    for (int row = 1; row <= grdGroups->LastDataRow(); ++row)
        if (!grdGroups->Cells(colName, row).trimmed().isEmpty())
            ++count;
    return count;
}

// Gives -1 for the heading, for no selection and for the blank row, so callers need only one test.
int TfrmCustomItemUnitCalc::SelectedRow() const
{
    const int row = grdGroups->Row();
    return grdGroups->IsDataRow(row) && !grdGroups->Cells(colName, row).isEmpty() ? row : -1;
}

// Only the edit button follows the selection; RemoveSelected() makes the same check itself and
// does nothing without a row.
void TfrmCustomItemUnitCalc::UpdateButtons() { cmdEdit->setEnabled(SelectedRow() > 0); }

// Shrinking the grid leaves the old contents of row 1 in place, so that row is cleared separately.
void TfrmCustomItemUnitCalc::ClearRows()
{
    grdGroups->SetRowCount(2);
    grdGroups->ClearRect(0, 1, colUnit2, 1);
}

// With ID 0 and the edit flag off, Stored() turns false: later changes stay in the grid and
// DoRecordData() takes the path that inserts them.
void TfrmCustomItemUnitCalc::Forget()
{
    ClearRows();
    SetCardID(0);
    SetIsEdit(false);
    UpdateButtons();
}

bool TfrmCustomItemUnitCalc::DoLoadData()
{
    // The rows of another item go first: the grid shows one item's conversions.
    ClearRows();
    // A new item has nothing to read; false tells the caller that no load took place, and the grid
    // is already empty.
    if (!Stored() || !Connection())
        return false;
    auto rows = ExecuteOrRaise(*Connection(), QStringLiteral("SELECT NAME, ID, RATE, UNIT_ID, UNIT2_ID FROM tblunitcalc "
                                                             "WHERE ITEM_ID=%1 ORDER BY RATE DESC, ID")
                                                  .arg(GetCardID()));
    for (rows->First(); !rows->Eof(); rows->Next()) {
        // The first record fills the blank row and each later one appends a row, so three
        // conversions end with a row count of 4, heading included.
        int row = grdGroups->LastDataRow();
        if (!grdGroups->Cells(colName, row).isEmpty()) {
            grdGroups->SetRowCount(grdGroups->RowCount() + 1);
            row = grdGroups->LastDataRow();
        }
        grdGroups->SetCells(colName, row, rows->FieldByName(QStringLiteral("NAME")).AsString());
        grdGroups->SetCells(colID, row, rows->FieldByName(QStringLiteral("ID")).AsString());
        grdGroups->SetDecimals(colRate, row, TQorDecimal::FromVariant(rows->FieldByName(QStringLiteral("RATE")).Value()));
        grdGroups->SetCells(colUnit, row, rows->FieldByName(QStringLiteral("UNIT_ID")).AsString());
        grdGroups->SetCells(colUnit2, row, rows->FieldByName(QStringLiteral("UNIT2_ID")).AsString());
    }
    // Filling the grid from the table is not a change by the user.
    grdGroups->SetIsDirty(false);
    UpdateButtons();
    return true;
}

// Needs the item's ID, so the goods card must have stored the item and passed its ID here first.
// On an existing item the rows are skipped, as the dialog and the removal have already written
// them; only the base unit's own conversion is checked.
bool TfrmCustomItemUnitCalc::DoRecordData()
{
    TQorConnection &cnn = *Connection();
    const qint64 item = GetCardID();
    int inserted = 0;
    if (!IsEdit()) {
        QString sql = kInsertHead;
        for (int row = 1; row <= grdGroups->LastDataRow(); ++row) {
            const QString name = grdGroups->Cells(colName, row);
            if (name.trimmed().isEmpty())
                continue;
            // The index counts written rows and not grid rows, so a skipped blank row leaves no
            // gap.
            sql += (inserted > 0 ? QStringLiteral(",\r\n") : QStringLiteral("\r\n")) +
                   ValueGroup(name, item, grdGroups->Decimals(colRate, row),
                              grdGroups->Cells(colUnit, row).toLongLong(), grdGroups->Cells(colUnit2, row).toLongLong(),
                              inserted + 1);
            ++inserted;
        }
        // Without a value group the statement would be only its head, which is not valid SQL.
        if (inserted > 0)
            cnn.ExecuteDirect(sql);
    }
    // Every item converts its base unit to itself at rate 1.
    const qint64 base = FHost->BaseUnitID();
    // Asked after the insert on the same connection, so a base-to-base conversion that came from
    // the grid is found and not added twice.
    const QVariant identity =
        GetSqlValue(cnn, QStringLiteral("SELECT ID FROM %1 WHERE ITEM_ID=%2 AND UNIT_ID=%3 AND UNIT2_ID=%4")
                             .arg(QStringLiteral("tblunitcalc"))
                             .arg(item)
                             .arg(base)
                             .arg(base));
    if (!identity.isValid()) {
        // The unit's name stands on both sides of the description. For a new item with two rows
        // written, this conversion gets index 3.
        const QString unitName = FHost->ControlAs<TQorEdit>(QStringLiteral("ebtUnit_ID"))->text();
        cnn.ExecuteDirect(kInsertHead + ValueGroup(TfrmUnitCalc::Description(1, unitName, unitName), item, TQorDecimal(1), base,
                                                   base, inserted + 1));
    }
    return true;
}

// The pair is matched in order: a conversion from unit 3 to unit 5 is not found as 5 to 3. The
// empty cells of a blank row read as 0, so asking for 0 and 0 matches that row; pass units that
// are really chosen.
bool TfrmCustomItemUnitCalc::FindUnitCalc(qint64 AUnitID, qint64 AUnit2ID) const
{
    for (int row = 1; row <= grdGroups->LastDataRow(); ++row)
        if (grdGroups->Cells(colUnit, row).toLongLong() == AUnitID &&
            grdGroups->Cells(colUnit2, row).toLongLong() == AUnit2ID)
            return true;
    return false;
}

bool TfrmCustomItemUnitCalc::ShowUnitCalc(bool AIsEdit, qint64 AUnitID, qint64 AUnit2ID)
{
    Q_UNUSED(AUnitID);
    // On a stored item the dialog writes each conversion at once.
    if (Stored() && !PassCardWriteGate())
        return false;
    // An edit call that names a second unit is handled as a new conversion to that unit; only an
    // edit without one works on the selected row.
    const bool fromRow = AIsEdit && AUnit2ID == 0;
    int editedRow = -1;
    TQorCardDetails cd;
    cd.CardType = ctUnitCalc;
    cd.CommandInfo.COMMAND_ID = kUnitCalcCommand;
    cd.TABLENAME = QStringLiteral("tblunitcalc");
    cd.UserDetails = UserDetails;
    cd.ID = 0;
    if (fromRow) {
        editedRow = SelectedRow();
        if (editedRow < 0)
            return false;
        // A row of an unsaved item can have ID 0 here, and the dialog then opens as a new record
        // although a grid row is being edited.
        cd.ID = grdGroups->Cells(colID, editedRow).toInt();
    }
    const TQorFormClass cls = FindFormClass(QStringLiteral("TfrmUnitCalc"));
    // The form is made by its registered name; an unregistered name or a form of another type ends
    // the call with false.
    std::unique_ptr<TfrmUnitCalc> card(cls ? qobject_cast<TfrmUnitCalc *>(CreateForm(cls)) : nullptr);
    if (!card)
        return false;
    const bool storedRow = cd.ID > 0;
    card->construct(nullptr, Connection(), nullptr, cd, storedRow, cd.ID);
    card->Edit("ebtITEM_ID")->setText(FHost->ItemName());
    // A conversion that exists only in the grid has no record to load, so its units and rate are
    // copied into the dialog by hand.
    if (fromRow && !Stored()) {
        card->Edit("ebtUNIT_ID")->SQLLookup()->SetID(grdGroups->Cells(colUnit, editedRow).toLongLong());
        card->Edit("ebtUNIT2_ID")->SQLLookup()->SetID(grdGroups->Cells(colUnit2, editedRow).toLongLong());
        // Every decimal the rate holds, with the user's mark: shown with two, 0.125 would come back 0.13.
        card->Edit("edtRATE")->setText(TypedNumberOf(grdGroups->Decimals(colRate, editedRow).ToString()));
    } else if (!fromRow) {
        if (Stored()) {
            card->Edit("ebtITEM_ID")->SQLLookup()->SetID(GetCardID());
            card->Edit("ebtITEM_ID")->setText(FHost->ItemName());
        }
        card->Edit("ebtUNIT_ID")->SQLLookup()->SetID(FHost->BaseUnitID());
        // The proposed pair runs from the item's base unit to the requested unit, or to the card's
        // second unit when none was requested.
        card->Edit("ebtUNIT2_ID")->SQLLookup()->SetID(AUnit2ID > 0 ? AUnit2ID : FHost->SecondUnitID());
    }
    // The values filled in above are proposals, so the dialog starts as unchanged.
    card->SetIsDirty(false);
    // Runs after each save in the dialog. With editedRow at -1 every save adds a row; otherwise
    // the edited row is overwritten. Capturing the card by reference is sound because ShowModal()
    // returns before the card is destroyed.
    card->OnAfterRecord = [this, &card, editedRow](QObject *, const TQorCardDetails &) {
        AddGridRow(card.get(), editedRow);
    };
    const bool ok = card->ShowModal() == mrOk;
    // The number of saves is tested and not the dialog's result, since conversions may have been
    // saved in a dialog that did not end with OK. Sorting waits until the dialog is closed,
    // because moving rows earlier would make editedRow point to another conversion.
    if (card->CountSaved > 0) {
        SortByRate();
        if (Stored())
            RenumberUnitCalc(*Connection(), int(GetCardID()));
    }
    return ok;
}

void TfrmCustomItemUnitCalc::AddGridRow(TfrmUnitCalc *ACard, int AEditedRow)
{
    int row = AEditedRow;
    // A new conversion first uses the blank row of an empty grid and only then makes the grid
    // longer.
    if (row < 0) {
        row = grdGroups->LastDataRow();
        if (!grdGroups->Cells(colName, row).isEmpty()) {
            grdGroups->SetRowCount(grdGroups->RowCount() + 1);
            row = grdGroups->LastDataRow();
        }
    }
    grdGroups->SetCells(colName, row, ACard->Edit("edtNAME")->text());
    // RemoveSelected() deletes by this ID, so it is taken from the dialog after its save.
    grdGroups->SetCells(colID, row, QString::number(ACard->GetCardID()));
    grdGroups->SetDecimals(colRate, row, TQorDecimal::FromDouble(ACard->Rate()));
    grdGroups->SetCells(colUnit, row, QString::number(ACard->LookupID("ebtUNIT_ID")));
    grdGroups->SetCells(colUnit2, row, QString::number(ACard->LookupID("ebtUNIT2_ID")));
    grdGroups->FocusCell(colName, row);
    DoDirty(grdGroups, true);
    UpdateButtons();
}

// Lifts the filled rows out of the grid, orders them and writes them back, which also drops blank
// rows between them. The array size and the loops use 5, the number of TColumn values, and must
// follow that enum.
void TfrmCustomItemUnitCalc::SortByRate()
{
    using TRow = std::array<QString, 5>;
    std::vector<TRow> rows;
    for (int row = 1; row <= grdGroups->LastDataRow(); ++row) {
        if (grdGroups->Cells(colName, row).isEmpty())
            continue;
        TRow values;
        for (int col = 0; col < 5; ++col)
            values[std::size_t(col)] = grdGroups->Cells(col, row);
        rows.push_back(values);
    }
    // Rates are compared as numbers, because as text "9" would come before "12". Rates 1, 12 and
    // 0.5 end as 12, 1, 0.5, and equal rates keep their order.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const TRow &a, const TRow &b) {
                         TQorDecimal rateA, rateB;
                         TQorDecimal::TryParse(a[colRate], rateA);
                         TQorDecimal::TryParse(b[colRate], rateB);
                         return rateA > rateB;
                     });
    // At least one data row remains: no conversions give a row count of 2, three give 4.
    grdGroups->SetRowCount(int(qMax<std::size_t>(1, rows.size())) + 1);
    grdGroups->ClearRect(0, 1, colUnit2, grdGroups->LastDataRow());
    for (std::size_t i = 0; i < rows.size(); ++i)
        for (int col = 0; col < 5; ++col)
            grdGroups->SetCells(col, int(i) + 1, rows[i][std::size_t(col)]);
}

void TfrmCustomItemUnitCalc::RemoveSelected()
{
    const int row = SelectedRow();
    if (row < 0)
        return;
    const QString name = grdGroups->Cells(colName, row);
    bool removed = false;
    if (Stored()) {
        if (!PassCardWriteGate())
            return;
        const qint64 base = FHost->BaseUnitID();
        // Only on a stored item is the base unit's conversion to itself protected. On a new item
        // it may be removed, since DoRecordData() adds it again when it is missing.
        if (grdGroups->Decimals(colRate, row) == TQorDecimal(1) && grdGroups->Cells(colUnit, row).toLongLong() == base &&
            grdGroups->Cells(colUnit2, row).toLongLong() == base) {
            MsgBox(QStringLiteral("Bạn không được xóa đơn vị quy đổi cơ sở bắt buộc \"%1\".").arg(name), kErrorIcon);
            return;
        }
        if (MsgBox(QStringLiteral("Bạn có muốn gỡ bỏ đơn vị quy đổi \"%1\" không?").arg(name), kYesNoQuestion) != kYes)
            return;
        // Asked again after the question, inside the delete's own transaction.
        const qint64 id = grdGroups->Cells(colID, row).toLongLong();
        // A delete that touches no row returns false, and the grid row then stays.
        removed = RunCardWrite([&] {
            return Connection()->ExecuteDirect(QStringLiteral("DELETE FROM `tblunitcalc` WHERE ID = %1").arg(id)) > 0;
        });
    } else {
        // A conversion of an item not stored yet exists only in the grid.
        removed = true;
    }
    if (removed) {
        // The last data row is emptied and not removed, to keep the blank row that AddGridRow()
        // and DoLoadData() start from.
        if (grdGroups->LastDataRow() > 1)
            grdGroups->RemoveRows(row, 1);
        else
            grdGroups->ClearRect(0, row, colUnit2, row);
        DoDirty(grdGroups, true);
    }
    UpdateButtons();
    if (Stored())
        RenumberUnitCalc(*Connection(), int(GetCardID()));
}
