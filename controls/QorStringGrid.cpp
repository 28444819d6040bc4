/*
 * Treats a grid row as a line of a list once its key cell holds text, and builds counting,
 * numbering, editing rights and copying on that test. A cell holds a text and may own a card
 * object with the record behind it. The rule methods work out a default from the column sets and
 * then let the form's handler change it. FEditLinks remembers the editor link of a column, for
 * columns 0 to 255. A finished edit ends in EditCellDone, which renumbers the line, sums the
 * footer and marks the grid dirty.
 */
#include "controls/QorStringGrid.h"

#include "controls/QorCardDetailsCopy.h"
#include "controls/QorGridLookupLink.h"
#include "controls/QorGuard.h"
#include "controls/QorKeyColumn.h"
#include "controls/QorMsgBox.h"
#include "controls/QorSQLLookup.h"
#include "platform/core/QorError.h"
#include "util/QorFormat.h"
#include "util/QorMessageTypes.h"

namespace {

const QString kLineBreak = QStringLiteral("\r\n");

// Runs AWork; an error comes out with the operation's name in front of its text.
template <class F>
void Named(const QString &AOperation, F &&AWork)
{
    // Only exceptions derived from std::exception get the name; others pass through unchanged.
    try {
        AWork();
    } catch (const std::exception &error) {
        throw qor::Error(AOperation + u':' + kLineBreak + ExceptionText(error));
    }
}

// Errors while freeing and clearing must not stop the rest of the work; they are logged.
template <class F>
void Quietly(F &&AWork)
{
    try {
        AWork();
    } catch (const std::exception &error) {
        qWarning("%s", error.what());
    }
}

} // namespace

TQorStringGrid::TQorStringGrid(QWidget *AParent)
    : grid::StringGrid(AParent)
    , TQorDataControl(this)
{
}

// The cells' objects go with their rows. The form around the grid is already gone at this
// point, so none of its handlers is asked (a record the form kept is its own to release).
TQorStringGrid::~TQorStringGrid() = default;

bool TQorStringGrid::IsEmptyForCheck() const
{
    return CountValues() == 0;
}

// --- lines -------------------------------------------------------------------------------------------

int TQorStringGrid::KeyColumn() const
{
    return FKeyColumnControl ? FKeyColumnControl->KeyColumn() : FKeyColumn;
}

void TQorStringGrid::SetKeyColumn(int AValue)
{
    // Stored even with a companion, because KeyColumn() reads this field again once the companion
    // is taken away with SetKeyColumnControl(nullptr).
    FKeyColumn = AValue;
    if (FKeyColumnControl)
        FKeyColumnControl->SetKeyColumn(AValue);
}

void TQorStringGrid::SetKeyColumnControl(TQorKeyColumn *AValue)
{
    FKeyColumnControl = AValue;
    if (!AValue)
        return;
    // A companion at -1 has no column yet and takes the grid's; otherwise its own column wins and
    // the grid follows it.
    if (AValue->KeyColumn() == -1)
        AValue->SetKeyColumn(FKeyColumn);
    else
        FKeyColumn = AValue->KeyColumn();
}

bool TQorStringGrid::ValidRow(int ARow, int ACol)
{
    // A companion naming a data column decides by its key cell.
    const int key = KeyColumn();
    // While the companion's key lies among the data columns, ACol is ignored. The text is not
    // trimmed, so a cell of spaces counts as filled here, while GetLastRow passes over it. The
    // handler has the last word.
    const bool byCompanion = FKeyColumnControl && key >= FixedCols() && key < ColCount();
    bool valid = !Cells(byCompanion ? key : KeyOr(ACol), ARow).isEmpty();
    if (OnValidRow)
        OnValidRow(this, ARow, valid);
    return valid;
}

int TQorStringGrid::GetLastRow(int AColTest) const
{
    for (int row = LastDataRow(); row >= FixedRows(); --row)
        if (!Cells(AColTest, row).trimmed().isEmpty())
            return row;
    // With no filled row the answer is the row before the first data row, so the answer plus 1 is
    // the row after the last filled one in either case.
    return FixedRows() - 1;
}

int TQorStringGrid::CountValues(int AColumnKeyTest) const
{
    const int col = KeyOr(AColumnKeyTest);
    int count = 0;
    for (int row = FixedRows(); row <= LastDataRow(); ++row)
        if (!Cells(col, row).isEmpty())
            ++count;
    return count;
}

int TQorStringGrid::ReOrderValue(int ACol)
{
    const int col = ACol < 0 ? FOrderColumn : ACol;
    const int key = KeyColumn();
    if (col < 0 || key < 0)
        return 0;
    // Numbers run on over rows without a key: keys "A", "", "B" get 1, no change, 2. A row without
    // a key keeps whatever its number cell held.
    int number = 0;
    for (int row = FixedRows(); row <= LastDataRow(); ++row)
        if (!Cells(key, row).isEmpty())
            SetCells(col, row, QString::number(++number));
    return number;
}

int TQorStringGrid::DoEnumGridRows(const TEnumGridRowProc &AProc, int AColumnKeyTest)
{
    return DoEnumGridRows(false, AProc, AColumnKeyTest);
}

int TQorStringGrid::DoEnumGridRows(bool AChecked, const TEnumGridRowProc &AProc, int AColumnKeyTest)
{
    const int col = KeyOr(AColumnKeyTest);
    int count = 0;
    // The rows are walked upward by index, so AProc must not remove any: the next row would slide
    // into the place just visited and be missed. With AChecked, a cell that has no check box is
    // passed over like an unchecked one.
    for (int row = FixedRows(); row <= LastDataRow(); ++row) {
        if (Cells(col, row).isEmpty() || (AChecked && !(IsCheckBoxCell(col, row) && CheckBoxState(col, row))))
            continue;
        AProc(this, row, count == 0);
        ++count;
    }
    return count;
}

int TQorStringGrid::DoEnumGridSelectedRows(const TEnumGridRowProc &AProc)
{
    // The selection is copied first and walked from its end. With rows in ascending order AProc
    // can therefore remove its own row without shifting those still to come, and the row it sees
    // as first is the lowest one.
    const std::vector<int> rows = SelectedRows();
    BeginUpdate();
    try {
        bool first = true;
        for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
            if (*row < FixedRows())
                continue;
            AProc(this, *row, first);
            first = false;
        }
    } catch (...) {
        // EndUpdate must match BeginUpdate on the error path too, or the grid would stay in its
        // updating state.
        EndUpdate();
        throw;
    }
    EndUpdate();
    return 0;
}

void TQorStringGrid::ShowError()
{
    ShowCurrentException();
}

// --- numbers -----------------------------------------------------------------------------------------

TQorDecimal TQorStringGrid::Decimals(int ACol, int ARow) const
{
    const QString text = Cells(ACol, ARow).trimmed();
    // An empty cell, or one of spaces, gives the default value instead of an error; only a text
    // that cannot be read as a number throws.
    if (text.isEmpty())
        return {};
    TQorDecimal value;
    if (TQorDecimal::TryParse(text, value))
        return value;
    throw qor::Error(QStringLiteral("\"%1\" không phải là số hợp lệ.").arg(text));
}

void TQorStringGrid::SetDecimals(int ACol, int ARow, const TQorDecimal &AValue)
{
    SetCells(ACol, ARow, AValue.ToString());
}

void TQorStringGrid::UpdateFooter()
{
    if (FixedFooters() <= 0 || FFooterSumCols.none())
        return;
    // The sums go to the row right after the last data row; further footer rows are left alone.
    const int footer = LastDataRow() + 1;
    for (int col = 0; col < ColCount(); ++col) {
        if (!ColumnIn(FFooterSumCols, col))
            continue;
        TQorDecimal sum;
        for (int row = FixedRows(); row <= LastDataRow(); ++row) {
            TQorDecimal value;
            // Texts that are no numbers are left out of the sum: "10", "abc" and "5" give 15.
            // Decimals() would throw on the same cell.
            if (TQorDecimal::TryParse(Cells(col, row).trimmed(), value))
                sum += value;
        }
        SetCells(col, footer, sum.ToString());
    }
}

QString TQorStringGrid::FormatFloat(const QString &AText, const QString &AFloatFormat) const
{
    // Works for display and leaves the cell as it is. A text that is no number, or a format that
    // Format refuses, comes back as the plain cell text.
    TQorDecimal value;
    if (!TQorDecimal::TryParse(AText.trimmed(), value))
        return AText;
    // Shown with the marks the user reads, also while a save writes its SQL with ',' and '.'.
    try {
        return Format(AFloatFormat, {value.ToDouble()}, TypingFormatSettings());
    } catch (const std::exception &) {
        return AText;
    }
}

QString TQorStringGrid::FloatEditText(const QString &ACellText) const
{
    // Opposite of FloatCellText: the cell keeps the ToString() form, and the editor gets the
    // number as the user types it. A text that is no number is passed on for the user to correct.
    TQorDecimal value;
    if (!TQorDecimal::TryParse(ACellText.trimmed(), value))
        return ACellText;
    return TypedNumberOf(value.ToString());
}

QString TQorStringGrid::FloatCellText(const QString &AEditText) const
{
    const QString text = AEditText.trimmed();
    if (text.isEmpty())
        return text;
    const std::optional<TQorDecimal> value = StrictTypedDecimal(text);
    // A text that is no number was refused before it got here; nothing typed is thrown away.
    return value ? value->ToString() : text;
}

bool TQorStringGrid::AcceptsFloatEdit(const QString &AEditText) const
{
    const QString text = AEditText.trimmed();
    // Uses the same parser as FloatCellText, so a text accepted here can also be converted there.
    // Empty is accepted and stays empty.
    return text.isEmpty() || StrictTypedDecimal(text).has_value();
}

void TQorStringGrid::RefuseFloatEdit(const QString &AEditText)
{
    MsgBox(RefusedNumberText(AEditText.trimmed()), MsgType::kError);
}

// --- cards in cells -----------------------------------------------------------------------------------

TQorCellCardDetails *TQorStringGrid::CellCard(int ACol, int ARow, bool ACreate) const
{
    // The cast gives null for an empty cell and also for an object of another class. A position
    // outside the grid gives null even with ACreate, which is why the setters below test the
    // result and throw.
    auto *cell = dynamic_cast<TQorCellCardDetails *>(Objects(ACol, ARow));
    if (cell || !ACreate || ACol < 0 || ACol >= ColCount() || ARow < 0 || ARow >= RowCount())
        return cell;
    auto made = std::make_unique<TQorCellCardDetails>();
    // The plain pointer is taken before the move, since the grid owns the object afterwards and
    // made is empty.
    cell = made.get();
    const_cast<TQorStringGrid *>(this)->SetObject(ACol, ARow, std::move(made));
    return cell;
}

TQorCardDetails *TQorStringGrid::GetCellCardDetails(int ACol, int ARow) const
{
    TQorCellCardDetails *cell = CellCard(ACol, ARow, false);
    // Points into the cell's own object, so it must not be kept past a change that replaces or
    // frees that object.
    return cell ? &cell->Details : nullptr;
}

void TQorStringGrid::SetCellCardDetails(int ACol, int ARow, const TQorCardDetails &AValue)
{
    Named(QStringLiteral("SetCellCardDetails"), [&] {
        // The record is assigned into the card already there, if any, so a pointer from
        // GetCellCardDetails stays valid. Unlike SetCellCardDetailsID, this does not call
        // SetIsDirty itself.
        TQorCellCardDetails *cell = CellCard(ACol, ARow, true);
        if (!cell)
            throw qor::Error(QStringLiteral("Ô (%1, %2) không có trong lưới.").arg(ACol).arg(ARow));
        AssignCardDetails(cell->Details, AValue, false);
        cell->SyncData();
    });
}

void TQorStringGrid::SetCellCardDetailsID(int ACol, int ARow, TQorGridLookupLink *AEditLink, qint64 AValue)
{
    if (!AEditLink)
        throw qor::Error(QStringLiteral("AEditLink is nothing"));
    Named(QStringLiteral("SetCellCardDetailsID"), [&] {
        TQorCellCardDetails *existing = CellCard(ACol, ARow, false);
        const bool isNew = existing == nullptr;
        // The work is done on a copy. If a lookup or the handler throws, the cell keeps its former
        // card and text, and a cell without a card does not end up with an empty one.
        TQorCardDetails record = existing ? existing->Details : TQorCardDetails{};
        if (ACol >= 0 && ACol < 256)
            FEditLinks[std::size_t(ACol)] = AEditLink;
        TQorSQLLookup *edit = AEditLink->EditLookup();
        if (edit)
            edit->SetID(AValue);
        AEditLink->LinkLookup()->SetID(AValue);
        // Both lookups get the ID, but the record comes from the edit's lookup when there is one,
        // and from the link's otherwise.
        AssignCardDetails(record, edit ? edit->CardDetails : AEditLink->LinkLookup()->CardDetails, false);
        // Asked only for a cell that had no card, and before the record is stored.
        if (isNew && OnCellCreateCardDetails)
            OnCellCreateCardDetails(this, ARow, ACol, record);
        TQorCellCardDetails *cell = CellCard(ACol, ARow, true);
        if (!cell)
            throw qor::Error(QStringLiteral("Ô (%1, %2) không có trong lưới.").arg(ACol).arg(ARow));
        cell->Details = record;
        cell->SyncData();
        SetCells(ACol, ARow, record.TextDisplay);
        SetIsDirty(true);
    });
}

void TQorStringGrid::SetColCardDetails(int AColumnKeyTest, int AColumnSet, const TQorCardDetails &ACard)
{
    // A negative test column fills every data row; otherwise rows with an empty test cell are
    // passed over.
    for (int row = FixedRows(); row <= LastDataRow(); ++row)
        if (AColumnKeyTest < 0 || !Cells(AColumnKeyTest, row).isEmpty())
            SetCellCardDetails(AColumnSet, row, ACard);
}

int TQorStringGrid::SetColumnValue(int AColumnKeyTest, int AColumnSet, TQorGridLookupLink *AEditLink, qint64 AValue)
{
    int count = 0;
    for (int row = FixedRows(); row <= LastDataRow(); ++row)
        if (!Cells(AColumnKeyTest, row).isEmpty()) {
            // An error ends the loop here: rows above already have the new value, rows below keep
            // the old one.
            SetCellCardDetailsID(AColumnSet, row, AEditLink, AValue);
            ++count;
        }
    return count;
}

int TQorStringGrid::SetColumnValueWithSameKey(int AColumnKey, int AColumnSet, TQorGridLookupLink *AEditLink,
                                              const QString &AValue, const QString &ATest, int AFromRow, int AEndRow)
{
    const int key = KeyOr(AColumnKey);
    const int from = AFromRow < 0 ? FixedRows() : AFromRow;
    // The end is cut to the last data row: asking for 50 in a grid whose data ends at row 20 stops
    // at 20.
    const int end = AEndRow < 0 ? LastDataRow() : std::min(AEndRow, LastDataRow());
    // Read once before the loop, so the comparison text stays the same even when AColumnSet is the
    // key column and its cells are being overwritten.
    const QString test = ATest.isEmpty() ? Cells(key, Row()) : ATest;
    int count = 0;
    for (int row = from; row <= end; ++row) {
        const QString cell = Cells(key, row);
        // Empty keys do not match, so starting from a row without a key changes nothing. Case is
        // ignored: "ab1" matches "AB1".
        if (cell.isEmpty() || QString::compare(cell, test, Qt::CaseInsensitive) != 0)
            continue;
        if (AEditLink) {
            bool number = false;
            const qint64 id = AValue.toLongLong(&number);
            // With a link the value is an ID; a text that is no whole number becomes ID 0.
            SetCellCardDetailsID(AColumnSet, row, AEditLink, number ? id : 0);
        } else {
            SetCells(AColumnSet, row, AValue);
        }
        ++count;
    }
    return count;
}

int TQorStringGrid::FindCardDetails(int AColFindIdx, const TQorCardDetails &ACard) const
{
    // Goes from the bottom up, so of several rows with the same ID the lowest is answered. Only
    // the ID is compared, not the card type.
    for (int row = RowCount() - 1; row >= FixedRows(); --row)
        if (const TQorCardDetails *card = GetCellCardDetails(AColFindIdx, row); card && card->ID == ACard.ID)
            return row;
    return -1;
}

// --- copying and clearing ----------------------------------------------------------------------------

void TQorStringGrid::CopyCell(int ASrcRow, int ASrcCol, int ADestRow, int ADestCol)
{
    SetCells(ADestCol, ADestRow, Cells(ASrcCol, ASrcRow));
    if (!FObjectIsPointer)
        return;
    const TQorCellCardDetails *source = CellCard(ASrcCol, ASrcRow, false);
    if (!source)
        return;
    // The old object leaves through this call so that OnCellDestroy is asked about it before the
    // copy takes its place.
    FreeAndNilCellObject(ADestCol, ADestRow);
    auto copy = std::make_unique<TQorCellCardDetails>();
    copy->Details = CopyCardDetails(source->Details, false);
    // An item's line record goes with the copied line; other records stay with their line.
    if (source->Details.CardType == ctInventory && source->Block)
        copy->Block = source->Block->Clone();
    copy->SyncData();
    SetObject(ADestCol, ADestRow, std::move(copy));
}

void TQorStringGrid::CopyRow(int ASrcRow, int ADestRow, bool AInsert, const QList<int> &AExceptCols)
{
    int src = ASrcRow;
    if (AInsert) {
        InsertRows(ADestRow, 1);
        // A row inserted at or above the source pushes it down: copying row 5 to 3 must then read
        // row 6, while copying row 2 to 3 still reads row 2.
        if (src >= ADestRow)
            ++src;
    }
    // Each pass adds one data row at the end, until the destination exists; writing past the last
    // data row would hit the footer or leave the grid.
    while (ADestRow > LastDataRow())
        InsertRows(LastDataRow() + 1, 1);
    for (int col = FixedCols(); col < ColCount(); ++col)
        if (!AExceptCols.contains(col))
            CopyCell(src, col, ADestRow, col);
}

void TQorStringGrid::FreeAndNilCellObject(int ACol, int ARow)
{
    Quietly([&] {
        if (!Objects(ACol, ARow))
            return;
        bool canDestroy = true;
        if (OnCellDestroy)
            OnCellDestroy(this, ARow, ACol, FObjectIsPointer, canDestroy);
        // A handler that answers false keeps the object in its cell.
        if (!canDestroy)
            return;
        // The object is first taken out of the cell and then destroyed, so the cell no longer
        // refers to it while its destructor runs.
        TakeObject(ACol, ARow).reset();
    });
}

void TQorStringGrid::ClearRect(int ACol1, int ARow1, int ACol2, int ARow2)
{
    // Closed first, or the editor would stay open over a cell whose text is gone.
    if (EditMode())
        HideInplaceEdit();
    // The rectangle is cut to the grid, but fixed rows and columns inside it are cleared too. The
    // text goes even where the handler kept the object.
    for (int row = std::max(ARow1, 0); row <= std::min(ARow2, RowCount() - 1); ++row)
        for (int col = std::max(ACol1, 0); col <= std::min(ACol2, ColCount() - 1); ++col) {
            FreeAndNilCellObject(col, row);
            SetCells(col, row, QString());
        }
}

void TQorStringGrid::ReleaseRow(int ARow)
{
    for (int col = 0; col < ColCount(); ++col) {
        // Unlike ClearRect, this neither asks OnCellDestroy nor logs and swallows errors: the
        // objects are destroyed outright, and a failure reaches the caller.
        TakeObject(col, ARow).reset();
        SetCells(col, ARow, QString());
    }
}

void TQorStringGrid::ClearAllAndDestroy()
{
    if (EditMode())
        HideInplaceEdit();
    // Starts at the bottom so that a removal does not shift rows still to be visited; rows below
    // the data go too. Each row has its own Quietly, so one that fails is logged and the next is
    // still tried.
    for (int row = RowCount() - 1; row >= FixedRows(); --row) {
        Quietly([&] {
            for (int col = 0; col < ColCount(); ++col)
                FreeAndNilCellObject(col, row);
            // The base method is called directly: the override would clear the cells a second time
            // and mark the grid dirty.
            grid::StringGrid::RemoveRows(row, 1);
        });
    }
}

// --- the grid's rules -------------------------------------------------------------------------------------

void TQorStringGrid::InsertRows(int ARow, int ACount)
{
    grid::StringGrid::InsertRows(ARow, ACount);
    SetIsDirty(true);
}

void TQorStringGrid::RemoveRows(int ARow, int ACount)
{
    // Must come before the removal, while ARow still names these rows, so OnCellDestroy hears of
    // each object at its right place.
    Quietly([&] { ClearRect(0, ARow, ColCount() - 1, ARow + ACount - 1); });
    grid::StringGrid::RemoveRows(ARow, ACount);
    SetIsDirty(true);
}

void TQorStringGrid::InsertCols(int ACol, int ACount)
{
    grid::StringGrid::InsertCols(ACol, ACount);
    SetIsDirty(true);
}

void TQorStringGrid::RemoveCols(int ACol, int ACount)
{
    grid::StringGrid::RemoveCols(ACol, ACount);
    SetIsDirty(true);
}

grid::EditLink *TQorStringGrid::ColumnEditLink(int ACol) const
{
    return ACol >= 0 && ACol < 256 ? FEditLinks[std::size_t(ACol)] : nullptr;
}

void TQorStringGrid::SetEditLink(grid::EditLink *ALink)
{
    Named(QStringLiteral("SetEditLink"), [&] {
        grid::StringGrid::SetEditLink(ALink);
        const int col = Col();
        // The link is remembered for the current column, so the caret must already be in the
        // column the link is meant for.
        if (col >= 0 && col < 256)
            FEditLinks[std::size_t(col)] = ALink;
        auto *lookupLink = dynamic_cast<TQorGridLookupLink *>(ALink);
        if (!lookupLink)
            return;
        lookupLink->SetColumn(col);
        // Hands over the record the cell already has, so the lookup link starts from it.
        if (const TQorCardDetails *card = GetCellCardDetails(col, Row()))
            lookupLink->TakeCellCard(*card);
    });
}

bool TQorStringGrid::LineOrGoToKey(int ARow)
{
    if (ValidRow(ARow))
        return true;
    // With a companion, the user trying to get past an unfilled line is taken to its key cell.
    // Counting and sizing ask ValidRow alone, so they never move the caret.
    const int key = KeyColumn();
    // CanEditCell below asks about the row above and so comes back here. The flag makes that inner
    // call only answer, so a run of unfilled lines does not pull the caret up line by line.
    if (FKeyColumnControl && key >= FixedCols() && key < ColCount() && IsDataRow(ARow) && !FFocusingKeyCell) {
        FFocusingKeyCell = true;
        Quietly([&] {
            if (CanEditCell(ARow, key))
                FocusCell(key, ARow);
        });
        FFocusingKeyCell = false;
    }
    // The move the user asked for is refused even when the caret was taken to the key cell.
    return false;
}

bool TQorStringGrid::RowAboveIsLine(int ARow)
{
    return ARow <= FixedRows() || LineOrGoToKey(ARow - 1);
}

bool TQorStringGrid::SelectCell(int ACol, int ARow)
{
    if (ColumnIn(FDisableCols, ACol))
        return false;
    // Tests the key cell's text alone: OnValidRow is not asked and the caret is not moved. With
    // one fixed row, row 3 can be selected only once row 2 has a key, while row 1 is not held back
    // by this.
    if (const int key = KeyColumn(); key >= 0 && ARow > FixedRows() && Cells(key, ARow - 1).isEmpty())
        return false;
    return grid::StringGrid::SelectCell(ACol, ARow);
}

bool TQorStringGrid::CanEditCell(int ARow, int ACol)
{
    // RowAboveIsLine stands last because it can move the caret; it must not run for a cell already
    // ruled out as fixed or disabled.
    bool canEdit = !IsFixedCell(ACol, ARow) && !ColumnIn(FDisableCols, ACol) && RowAboveIsLine(ARow);
    if (OnCanEditCell)
        OnCanEditCell(ARow, ACol, canEdit);
    // A disabled column is never edited, whatever the form answers.
    return canEdit && !ColumnIn(FDisableCols, ACol);
}

bool TQorStringGrid::CanClickCell(int ARow, int ACol)
{
    bool allow = true;
    // Rows up to the first data row are allowed by default, even in a disabled column. Here the
    // handler's answer is final, while CanEditCell tests the disabled columns again after it.
    if (ARow > FixedRows())
        allow = !ColumnIn(FDisableCols, ACol) && LineOrGoToKey(ARow - 1);
    if (OnCanClickCell)
        OnCanClickCell(ARow, ACol, allow);
    return allow;
}

Qt::Alignment TQorStringGrid::GetAlignment(int ARow, int ACol)
{
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    // Tested before the number columns, so a number column's heading is centred and only its data
    // cells are right-aligned.
    if (ARow < FixedRows() || ACol == 0)
        alignment = Qt::AlignCenter;
    else if (ColumnIn(FFloatCols, ACol))
        alignment = Qt::AlignRight | Qt::AlignVCenter;
    if (OnGetAlignment)
        OnGetAlignment(ARow, ACol, alignment);
    return alignment;
}

bool TQorStringGrid::GetFloatFormat(int ACol, int ARow, QString &AFloatFormat)
{
    bool isFloat = ColumnIn(FFloatCols, ACol);
    AFloatFormat = FloatFormat();
    if (OnGetFloatFormat)
        OnGetFloatFormat(ACol, ARow, isFloat, AFloatFormat);
    return isFloat;
}

grid::EditorType TQorStringGrid::GetEditorType(int ACol, int ARow)
{
    grid::EditorType editor = ColumnIn(FFloatCols, ACol) ? grid::EditorType::Float : grid::EditorType::Normal;
    if (FKeyColumnControl && ACol == FKeyColumnControl->KeyColumn() && FKeyColumnControl->EditLink()) {
        editor = grid::EditorType::Custom;
        // Asking for the type has a side effect: Custom needs a link, so the companion's is set in
        // the same step. The handler below can still choose another type.
        SetEditLink(FKeyColumnControl->EditLink());
    }
    if (OnGetEditorType)
        OnGetEditorType(ACol, ARow, editor);
    return editor;
}

grid::SortStyle TQorStringGrid::GetFormat(int ACol, QString &APrefix, QString &ASuffix)
{
    grid::SortStyle style = ColumnIn(FFloatCols, ACol) ? grid::SortStyle::Financial : grid::SortStyle::Alphabetic;
    if (OnGetFormat)
        OnGetFormat(ACol, style, APrefix, ASuffix);
    return style;
}

void TQorStringGrid::EditCellDone(int ACol, int ARow)
{
    Named(QStringLiteral("OnEditCellDone"), [&] {
        // The number is the row's position: with one fixed row, row 3 gets 3 - 1 + 1 = 3. A row
        // that is no longer a line loses its number. ValidRow is asked directly, so finishing an
        // edit does not move the caret.
        if (IsDataRow(ARow) && FOrderColumn >= 0)
            SetCells(FOrderColumn, ARow, ValidRow(ARow) ? QString::number(ARow - FixedRows() + 1) : QString());
        if (FKeyColumnControl)
            FKeyColumnControl->KeyColumnDone(ACol, ARow);
        // Summed only after the companion has run, so that cells it changes are counted.
        UpdateFooter();
        SetIsDirty(true);
        grid::StringGrid::EditCellDone(ACol, ARow);
    });
}

void TQorStringGrid::AutoDeleteRow(int ARow)
{
    SetIsDirty(true);
    grid::StringGrid::AutoDeleteRow(ARow);
}
