#pragma once
// The editable line grid of cards and vouchers. A row counts as a line when its key cell is
// filled; lines are filled in order (a cell below an unfilled line is neither selected, clicked
// nor edited); the order column shows each line's number. Columns may be disabled (never entered)
// or numeric (right-aligned, shown in the float format, edited as exact decimals: the cell holds
// the number with '.' and no grouping, as it is stored). Catalog columns keep the chosen card in
// the cell (TQorCellCardDetails), chosen through the column's lookup edit link.
//
// Every edit, insert, removal and card choice marks the grid dirty and reports it to the form.
#include "controls/QorCellData.h"
#include "controls/QorDataControl.h"
#include "controls/QorKeyColumn.h"
#include "platform/grid/StringGrid.h"
#include "util/QorDecimal.h"

#include <QList>
#include <QPointer>

#include <array>
#include <bitset>
#include <functional>

class TQorGridLookupLink;


using TQorColumnSet = std::bitset<256>;
using TOnValidRow = std::function<void(QObject *ASender, qint64 ARow, bool &AValid)>;
using TOnCellCreateCardDetails = std::function<void(QObject *ASender, int ARow, int ACol, TQorCardDetails &ACard)>;
using TOnCellDestroy =
    std::function<void(QObject *ASender, int ARow, int ACol, bool AIsDestroyPointer, bool &ACanDestroy)>;

class TQorStringGrid : public grid::StringGrid, public TQorDataControl
{
    Q_OBJECT
public:
    explicit TQorStringGrid(QWidget *AParent = nullptr);
    ~TQorStringGrid() override;

    // --- settings --------------------------------------------------------------------------------
    int OrderColumn() const { return FOrderColumn; }
    void SetOrderColumn(int AValue) { FOrderColumn = AValue; }
    // The key column: the companion's when one is set, else the grid's own.
    int KeyColumn() const;
    // Stored, and handed to the companion when one is set.
    void SetKeyColumn(int AValue);
    // The key column's companion (not owned; null: none). A companion that names no key column
    // takes the grid's; one that names a column gives it to the grid.
    TQorKeyColumn *KeyColumnControl() const { return FKeyColumnControl; }
    void SetKeyColumnControl(TQorKeyColumn *AValue);
    int BeginColumn() const { return FBeginColumn; }
    void SetBeginColumn(int AValue) { FBeginColumn = AValue; }
    int EndColumn() const { return FEndColumn; }
    void SetEndColumn(int AValue) { FEndColumn = AValue; }
    // False: cell objects are the form's own objects, not cards.
    bool ObjectIsPointer() const { return FObjectIsPointer; }
    void SetObjectIsPointer(bool AValue) { FObjectIsPointer = AValue; }
    TQorColumnSet FFloatCols;
    TQorColumnSet FDisableCols;
    // Columns whose sum the first footer row shows.
    TQorColumnSet FFooterSumCols;

    TOnValidRow OnValidRow;
    TOnCellCreateCardDetails OnCellCreateCardDetails;
    TOnCellDestroy OnCellDestroy;

    bool IsEmptyForCheck() const override;
    QString CheckCaption() const override { return accessibleName(); }

    // --- lines -----------------------------------------------------------------------------------
    // True when the cell of ACol (-1: the key column) is filled, then as OnValidRow says.
    bool ValidRow(int ARow, int ACol = -1);
    // The last row whose cell in the column is not blank; FixedRows() - 1 when none is.
    int GetLastRow(int AColTest) const;
    // The data rows whose cell in the column (-1: the key column) is filled.
    int CountValues(int AColumnKeyTest = -1) const;
    // Numbers the lines 1, 2, 3 ... in the column (-1: the order column); answers the count.
    int ReOrderValue(int ACol = -1);
    // Calls AProc for every line (cell of the column filled), top to bottom; answers the count.
    int DoEnumGridRows(const TEnumGridRowProc &AProc, int AColumnKeyTest = -1);
    // The same; with AChecked only the lines whose check box in that column is ticked.
    int DoEnumGridRows(bool AChecked, const TEnumGridRowProc &AProc, int AColumnKeyTest = -1);
    // Calls AProc for every selected row, bottom to top (so that it may remove rows); answers 0.
    int DoEnumGridSelectedRows(const TEnumGridRowProc &AProc);

    // --- numbers ---------------------------------------------------------------------------------
    // The number in a cell (0 for an empty cell; a text that is no number raises qor::Error).
    TQorDecimal Decimals(int ACol, int ARow) const;
    double Floats(int ACol, int ARow) const { return Decimals(ACol, ARow).ToDouble(); }
    void SetDecimals(int ACol, int ARow, const TQorDecimal &AValue);
    // Writes the sums of FFooterSumCols into the first footer row.
    void UpdateFooter();

    // --- cards in cells --------------------------------------------------------------------------
    TQorCardDetails *GetCellCardDetails(int ACol, int ARow) const;
    // The cell's card (made when missing) takes AValue's fields, keeping its own result.
    void SetCellCardDetails(int ACol, int ARow, const TQorCardDetails &AValue);
    // Puts the card with that ID into the cell through the link's lookup (ID 0: no card).
    void SetCellCardDetailsID(int ACol, int ARow, TQorGridLookupLink *AEditLink, qint64 AValue);
    // For every line (every row with a negative key column): SetCellCardDetails.
    void SetColCardDetails(int AColumnKeyTest, int AColumnSet, const TQorCardDetails &ACard);
    // For every line: SetCellCardDetailsID; answers the number of rows.
    int SetColumnValue(int AColumnKeyTest, int AColumnSet, TQorGridLookupLink *AEditLink, qint64 AValue);
    // For the rows from AFromRow to AEndRow (-1: the first and the last data row) whose key cell
    // (AColumnKey -1: the key column) equals ATest ignoring case (empty: the current row's key):
    // with a link the card of that ID, else the text. Answers the number of rows set.
    int SetColumnValueWithSameKey(int AColumnKey, int AColumnSet, TQorGridLookupLink *AEditLink,
                                  const QString &AValue, const QString &ATest = QString(), int AFromRow = -1,
                                  int AEndRow = -1);
    // The cell's object as a card cell; with ACreate made empty when missing.
    TQorCellCardDetails *CellCard(int ACol, int ARow, bool ACreate) const;
    // The last row whose card in the column has ACard's ID; -1 when none has.
    int FindCardDetails(int AColFindIdx, const TQorCardDetails &ACard) const;

    // The line record of a cell: made (with the card, when missing) and owned by the cell.
    template <class T>
    T *SetCellData(int ACol, int ARow, T AValue = T{})
    {
        TQorCellCardDetails *cell = CellCard(ACol, ARow, true);
        auto block = std::make_unique<TQorCellDataOf<T>>(std::move(AValue));
        T *result = &block->Value;
        cell->Block = std::move(block);
        cell->SyncData();
        return result;
    }
    // The line record of the type, or null.
    template <class T>
    T *CellData(int ACol, int ARow) const
    {
        TQorCellCardDetails *cell = CellCard(ACol, ARow, false);
        auto *block = cell ? dynamic_cast<TQorCellDataOf<T> *>(cell->Block.get()) : nullptr;
        return block ? &block->Value : nullptr;
    }

    // --- copying and clearing --------------------------------------------------------------------
    // The text and a copy of the card: no result list, and its own copy of an item's line record.
    void CopyCell(int ASrcRow, int ASrcCol, int ADestRow, int ADestCol);
    // Grows the grid to reach ADestRow (with AInsert a row is inserted there) and copies every
    // column not in AExceptCols.
    void CopyRow(int ASrcRow, int ADestRow, bool AInsert, const QList<int> &AExceptCols = {});
    // Frees the cell's object unless OnCellDestroy keeps it.
    void FreeAndNilCellObject(int ACol, int ARow);
    void ClearRect(int ACol1, int ARow1, int ACol2, int ARow2) override;
    // Frees every object and removes every row below the fixed rows.
    void ClearAllAndDestroy();

    // --- the grid's rules ------------------------------------------------------------------------
    void InsertRows(int ARow, int ACount) override;
    void RemoveRows(int ARow, int ACount) override;
    void InsertCols(int ACol, int ACount) override;
    void RemoveCols(int ACol, int ACount) override;
    void SetEditLink(grid::EditLink *ALink) override;
    grid::EditLink *ColumnEditLink(int ACol) const;

    bool SelectCell(int ACol, int ARow) override;
    bool CanEditCell(int ARow, int ACol) override;
    bool CanClickCell(int ARow, int ACol) override;
    Qt::Alignment GetAlignment(int ARow, int ACol) override;
    bool GetFloatFormat(int ACol, int ARow, QString &AFloatFormat) override;
    grid::EditorType GetEditorType(int ACol, int ARow) override;
    // Number columns sort as financial numbers.
    grid::SortStyle GetFormat(int ACol, QString &APrefix, QString &ASuffix) override;
    void EditCellDone(int ACol, int ARow) override;
    void AutoDeleteRow(int ARow) override;

    // Numbers are typed and shown with the user's marks, read by the one strict reader: a text
    // it does not read ("12.34" or "1,5,0" where ',' marks the decimals) is refused as a number
    // box refuses it, and the cell keeps its value.
    QString FloatEditText(const QString &ACellText) const override;
    QString FloatCellText(const QString &AEditText) const override;
    bool AcceptsFloatEdit(const QString &AEditText) const override;
    void RefuseFloatEdit(const QString &AEditText) override;

protected:
    // An error of the user's work with the grid is shown in the message box.
    void ShowError() override;
    QString FormatFloat(const QString &AText, const QString &AFloatFormat) const override;
    // The row above a cell below the first data row must be a line.
    bool RowAboveIsLine(int ARow);
    // ValidRow; a row that is no line takes the caret to its key cell when a companion
    // describes the key column and the cell may be edited.
    bool LineOrGoToKey(int ARow);
    // Releases a row's objects without asking OnCellDestroy, and empties its texts.
    void ReleaseRow(int ARow);

private:
    bool ColumnIn(const TQorColumnSet &ASet, int ACol) const { return ACol >= 0 && ACol < 256 && ASet.test(std::size_t(ACol)); }
    int KeyOr(int ACol) const { return ACol < 0 ? KeyColumn() : ACol; }

    int FOrderColumn = -1;
    int FEndColumn = 1;
    int FKeyColumn = 1;
    int FBeginColumn = 1;
    bool FObjectIsPointer = true;
    QPointer<TQorKeyColumn> FKeyColumnControl;
    bool FFocusingKeyCell = false;
    std::array<grid::EditLink *, 256> FEditLinks{};
};
