#pragma once
// The editable text grid under every line grid of cards and vouchers. Cells are addressed column
// first, Cells(col, row), in one index space that counts the fixed rows at the top, the fixed
// columns at the left and the footer rows at the bottom as real cells: data rows run from
// FixedRows() to RowCount() - FixedFooters() - 1. The fixed rows are drawn as the column headings,
// fixed columns and footer rows in the heading colour; none of them is selected or edited.
//
// Every cell holds a text and may hold an object that the grid owns. Float cells show their text
// through a display format; editing a cell lends it an editor: a plain line edit, a number edit,
// or the control of an edit link. Keys move between cells as a line grid does (Tab, Enter with
// advance-on-Enter, arrows), append and delete rows when the navigation allows it, and every step
// asks the grid's rules and then the form's handlers first.
#include <QColor>
#include <QFont>
#include <QHash>
#include <QTableView>

#include <functional>
#include <memory>
#include <vector>

namespace ui {
class ImageList;
}

namespace grid {

class EditLink;
class StringGridModel;
class StringGridDelegate;
class StringGridFrozenView;

// An object held by a cell; the grid frees it with the cell.
class CellObject
{
public:
    virtual ~CellObject() = default;
};

enum class EditorType { Normal, Float, Custom };

// How a column's cells compare when the grid sorts its rows: as texts (letter case ignored), as
// plain numbers, or as financial numbers (a sign in parentheses, the separators of a shown
// number, a prefix and a suffix of the cell's own are all allowed).
enum class SortStyle { Alphabetic, Numeric, Financial };

struct NavigationOptions
{
    bool AllowInsertRow = false; // Down or Tab past the last row may append a row
    bool AllowDeleteRow = false; // Delete removes the current row
    bool AlwaysEdit = false;     // the current cell's editor opens as soon as the cell is entered
    bool AdvanceOnEnter = false; // Enter moves on as Tab does
    bool AdvanceInsert = false;  // moving on past the last cell of the last row appends a row
};

class StringGrid : public QTableView
{
    Q_OBJECT
public:
    explicit StringGrid(QWidget *AParent = nullptr);
    ~StringGrid() override;

    // --- size ----------------------------------------------------------------------------------
    int ColCount() const { return FColCount; }
    void SetColCount(int AValue);
    int RowCount() const { return int(FRows.size()); }
    void SetRowCount(int AValue);
    int FixedRows() const { return FFixedRows; }
    void SetFixedRows(int AValue);
    int FixedCols() const { return FFixedCols; }
    void SetFixedCols(int AValue);
    int FixedFooters() const { return FFixedFooters; }
    void SetFixedFooters(int AValue);
    // The last data row (FixedRows() - 1 when there is none).
    int LastDataRow() const { return RowCount() - FFixedFooters - 1; }
    bool IsDataRow(int ARow) const { return ARow >= FFixedRows && ARow <= LastDataRow(); }
    bool IsFixedCell(int ACol, int ARow) const { return ACol < FFixedCols || !IsDataRow(ARow); }
    int DefaultRowHeight() const;
    void SetDefaultRowHeight(int AValue);
    void SetColWidths(int ACol, int AWidth);

    // --- cells ---------------------------------------------------------------------------------
    QString Cells(int ACol, int ARow) const;
    void SetCells(int ACol, int ARow, const QString &AText);
    CellObject *Objects(int ACol, int ARow) const;
    // The cell takes the object; an object it held before is freed.
    void SetObject(int ACol, int ARow, std::unique_ptr<CellObject> AObject);
    std::unique_ptr<CellObject> TakeObject(int ACol, int ARow);
    // The display format of float cells (the pattern language of the program's Format).
    QString FloatFormat() const { return FFloatFormat; }
    void SetFloatFormat(const QString &AValue);
    // The pictures the grid's cells and editors may show (not owned).
    const ui::ImageList *GridImages() const { return FGridImages; }
    void SetGridImages(const ui::ImageList *AImages) { FGridImages = AImages; }

    // --- check-box cells ------------------------------------------------------------------------
    // The data cells of a check-box column show a check box, ticked when the cell's text is "1"
    // (any other text: not ticked), and open no text editor. A click on the cell or Space ticks
    // or unticks it when the cell may be edited, writes "1" or "0" into it and fires
    // OnCheckBoxClick.
    void SetCheckBoxColumn(int ACol, bool AOn);
    bool IsCheckBoxColumn(int ACol) const;
    bool IsCheckBoxCell(int ACol, int ARow) const { return IsCheckBoxColumn(ACol) && !IsFixedCell(ACol, ARow); }
    bool CheckBoxState(int ACol, int ARow) const { return Cells(ACol, ARow) == QStringLiteral("1"); }
    // Ticks or unticks the cell when it may be edited; answers whether it changed.
    bool ToggleCheckBox(int ACol, int ARow);

    // --- rows and columns ----------------------------------------------------------------------
    virtual void InsertRows(int ARow, int ACount);
    // Frees the rows' objects with them.
    virtual void RemoveRows(int ARow, int ACount);
    virtual void InsertCols(int ACol, int ACount);
    virtual void RemoveCols(int ACol, int ACount);
    // Appends an empty data row in front of the footers when OnCanAddRow allows it, then fires
    // OnAutoAddRow; answers whether a row was added.
    bool AddRow();
    // Empties texts and objects of the rectangle (both corners included).
    virtual void ClearRect(int ACol1, int ARow1, int ACol2, int ARow2);
    // Empties every data cell and keeps the rows.
    void ClearNormalCells();

    // Sorts the data rows by a column (in the style GetFormat gives for it), their texts and
    // objects moving together; rows that compare equal keep their order.
    void SortByColumn(int ACol, bool AAscending);

    // Holds back repainting while many cells change.
    void BeginUpdate();
    void EndUpdate();
    bool Updating() const { return FUpdateCount > 0; }

    // --- the current cell and editing ----------------------------------------------------------
    int Col() const;
    int Row() const;
    // Moves to the cell when it may be selected; answers whether it moved.
    bool FocusCell(int ACol, int ARow);
    bool GotoCell(int ACol, int ARow) { return FocusCell(ACol, ARow); }
    // Moves to the cell and opens its editor when it may be edited.
    void EditCell(int ACol, int ARow);
    bool EditMode() const;
    // Ends editing, taking the editor's text into the cell.
    void HideInplaceEdit();
    // For a save that reads the cells: the edit still open is taken as leaving the cell takes it.
    // A number cell's text that is no number (or a link's text its control refuses) is refused
    // instead: the editor gets the cell's value back, the reason is shown and false comes back.
    bool TakePendingEdit();
    // The rows that hold a selected cell, top to bottom (the current row when nothing else is).
    std::vector<int> SelectedRows() const;

    // The most characters a cell of the column takes when typed (0 or less: no limit), so that a
    // line never holds more than the column it is saved to.
    void SetColMaxLength(int ACol, int AMaxLength);
    int ColMaxLength(int ACol) const { return FColMaxLength.value(ACol, 0); }

    // The edit link whose control edits custom cells; chosen per cell by the editor-type event.
    EditLink *CurrentEditLink() const { return FEditLink; }
    virtual void SetEditLink(EditLink *ALink);

    // Handles a key as the grid does when it holds the focus (the editors pass Tab, Enter and the
    // vertical keys on through here).
    void KeyDown(int AKey, Qt::KeyboardModifiers AShift);

    NavigationOptions Navigation;

    // --- events: the form's handlers, called after the grid's own rules ------------------------
    std::function<void(int ARow, int ACol, bool &ACanEdit)> OnCanEditCell;
    std::function<void(int ARow, int ACol, bool &AAllow)> OnCanClickCell;
    std::function<void(int ACol, int ARow, bool &ACanSelect)> OnSelectCell;
    std::function<void(int ARow, int ACol, Qt::Alignment &AAlignment)> OnGetAlignment;
    std::function<void(int ACol, int ARow, bool &AIsFloat, QString &AFloatFormat)> OnGetFloatFormat;
    std::function<void(int ACol, int ARow, EditorType &AEditor)> OnGetEditorType;
    std::function<void(int ACol, SortStyle &AStyle, QString &APrefix, QString &ASuffix)> OnGetFormat;
    std::function<void(int ACol, int ARow)> OnEditCellDone;
    std::function<void(int ARow, int ACol, QColor &ABackground, QFont &AFont)> OnGetCellColor;
    std::function<void(bool &ACanAdd)> OnCanAddRow;
    std::function<void(int ARow, bool &ACanInsert)> OnCanInsertRow;
    std::function<void(int ARow)> OnAutoAddRow;
    std::function<void(int ARow)> OnAutoDeleteRow;
    std::function<void(int &AKey, Qt::KeyboardModifiers AShift)> OnKeyDown;
    std::function<void(int ACol, int ARow, bool AState)> OnCheckBoxClick;

    // The rules the grid applies before the handlers; a line grid adds its own.
    virtual bool SelectCell(int ACol, int ARow);
    virtual bool CanEditCell(int ARow, int ACol);
    virtual bool CanClickCell(int ARow, int ACol);
    virtual Qt::Alignment GetAlignment(int ARow, int ACol);
    virtual bool GetFloatFormat(int ACol, int ARow, QString &AFloatFormat);
    virtual EditorType GetEditorType(int ACol, int ARow);
    virtual SortStyle GetFormat(int ACol, QString &APrefix, QString &ASuffix);
    virtual void EditCellDone(int ACol, int ARow);
    virtual bool CanInsertRow(int ARow);
    virtual void AutoDeleteRow(int ARow);
    virtual void DoKeyDown(int &AKey, Qt::KeyboardModifiers AShift);

    // Runs a step of the user's work (a key, a click, an edit taken into a cell); an error it
    // raises is shown and the grid stays usable. Answers whether the step ran to its end.
    bool Guard(const std::function<void()> &AWork);

    // The text a cell shows: a float cell's value in the display format.
    QString DisplayText(int ACol, int ARow);
    // The editor text of a float cell and the cell text of an edited number (empty stays empty).
    virtual QString FloatEditText(const QString &ACellText) const { return ACellText; }
    virtual QString FloatCellText(const QString &AEditText) const { return AEditText; }
    // Whether a float cell takes the text typed into its editor. A text it does not take never
    // reaches the cell: the editor gets the cell's value back and RefuseFloatEdit says why.
    virtual bool AcceptsFloatEdit(const QString &AEditText) const
    {
        Q_UNUSED(AEditText);
        return true;
    }
    virtual void RefuseFloatEdit(const QString &AEditText) { Q_UNUSED(AEditText); }

protected:
    // Shows the error being handled (called inside a catch block); the grid itself logs it.
    virtual void ShowError();
    // The shown text of a float cell; the grid itself shows the text as it is.
    virtual QString FormatFloat(const QString &AText, const QString &AFloatFormat) const;

    // Every way to open an editor (a key, a click, a call) passes here: CanEditCell decides.
    using QTableView::edit;
    bool edit(const QModelIndex &AIndex, EditTrigger ATrigger, QEvent *AEvent) override;
    void keyPressEvent(QKeyEvent *AEvent) override;
    void mousePressEvent(QMouseEvent *AEvent) override;
    bool focusNextPrevChild(bool ANext) override;
    bool event(QEvent *AEvent) override;
    void updateGeometries() override;

public:
    // A cell moved to is scrolled out from under the fixed columns and the footer rows too.
    void scrollTo(const QModelIndex &AIndex, ScrollHint AHint = EnsureVisible) override;
    // The views that keep the fixed columns, the footer rows and their corner in place (hidden
    // while the grid has none of them); for the grid's own use and its tests.
    StringGridFrozenView *FrozenColsView() const { return FFrozenCols; }
    StringGridFrozenView *FrozenFootersView() const { return FFrozenFooters; }
    StringGridFrozenView *FrozenCornerView() const { return FFrozenCorner; }

protected:

private:
    friend class StringGridModel;
    friend class StringGridDelegate;
    struct Cell
    {
        QString Text;
        std::unique_ptr<CellObject> Object;
    };
    using RowCells = std::vector<Cell>;

    bool ValidCell(int ACol, int ARow) const;
    void HandleKeyPress(QKeyEvent *AEvent);
    // Ctrl+V or Shift+Insert on a cell not being edited: opens the cell's editor with the
    // clipboard's first line in it; false when the cell may not be edited.
    bool PasteIntoCell();
    // Row changes that are no edit of the lines (the row count, appending a row).
    void InsertRowsAt(int ARow, int ACount);
    void RemoveRowsAt(int ARow, int ACount);
    QModelIndex IndexOf(int ACol, int ARow) const;
    void CellChanged(int ACol, int ARow);
    // Moves to the next (or previous) cell that may be selected, in reading order; past the last
    // row a row is appended when the navigation allows it.
    bool MoveNext(bool AForward);
    // Moves to the first shown cell from AFromCol on (AStep 1 to the right, -1 to the left) that
    // may be selected.
    bool StepInRow(int AFromCol, int AStep);
    // Shows the frozen parts the grid has, with its sizes, and lays them over it.
    void SyncFrozenParts();
    void PlaceFrozenParts();
    int FrozenColsWidth() const;
    int FooterHeight() const;

    std::vector<RowCells> FRows;
    std::vector<int> FCheckBoxCols;
    int FColCount = 5;
    int FFixedRows = 1;
    int FFixedCols = 1;
    int FFixedFooters = 0;
    int FUpdateCount = 0;
    QString FFloatFormat = QStringLiteral("%g");
    EditLink *FEditLink = nullptr;
    QHash<int, int> FColMaxLength;
    const ui::ImageList *FGridImages = nullptr;
    StringGridModel *FModel;
    StringGridDelegate *FDelegate;
    StringGridFrozenView *FFrozenCols = nullptr;
    StringGridFrozenView *FFrozenFooters = nullptr;
    StringGridFrozenView *FFrozenCorner = nullptr;
};

} // namespace grid
