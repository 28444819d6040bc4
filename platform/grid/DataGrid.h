#pragma once
// The data grid of the program's lists: a table view over a data set (records stay in the data
// set; the view asks only for the cells it shows, so a list of a million records opens without a
// widget or a text per record), with the index space that list forms address:
//
//   rows      0 the column captions, 1 the filter-edit row (when enabled): the fixed rows;
//             then one grid row per record that passes the filter, in the sort order (display
//             rows); last, the floating footer when it shows (the fixed footer row).
//   columns   0 the check column (empty unless a check box is put there), then one column per
//             field: grid column c shows field c - 1. Column 0 is a fixed column when FixedCols
//             is 1.
//   real rows the same index space as if no record were filtered out (sort order kept); check
//             boxes of column 0 belong to their records, so they survive sorting and filtering.
//
// Sorting by a header click (with its indicator), per-column and whole-row filter conditions
// (DataGridCondition.h) typed into the filter-edit row or set by code, filter drop-downs of
// distinct values, a floating footer, a search footer (find next and previous), check boxes,
// disjunct row selection, and an update bracket (BeginUpdate/EndUpdate) that defers the view's
// refresh to the end of a walk over many rows.
//
// The owner shapes the cells through events (display text, number format, alignment, colours)
// and derived grids through the virtual hooks; numbers are shown through FloatFormatter and
// dates through ValueDisplayText, which the owner supplies (the defaults write them as the data
// set does: "1234.5", "2026-03-01").
#include "platform/grid/DataGridRows.h"

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QSet>
#include <QTableView>
#include <QWidget>

#include <functional>

class QLineEdit;
class QMenu;

namespace dac {
class DataSet;
struct FieldDef;
}

namespace grid {

class DataGridHeader;
class DataGridModel;
class DataGridStrip;
class DataGridView;
class DataGridSearchFooter;

// How the text typed into a filter-edit cell becomes a condition.
enum class FilterEditKind { StartsWith, EndsWith, Contains, NotContains, Equal, NotEqual };

// Where a search looks and how.
struct FindParams
{
    bool matchCase = false;
    bool wholeCell = false;
    bool forward = true;
    int column = -1;          // -1: every column
    bool fromCurrent = true;  // start at the current row (else at the first or last data row)
};

class DataGrid : public QWidget
{
    Q_OBJECT
public:
    explicit DataGrid(QWidget *parent = nullptr);
    ~DataGrid() override;

    // The table view inside (with the filter-edit row under its header); the floating footer and
    // the search footer sit under it.
    QTableView *View() const { return m_view; }

    // --- data ---------------------------------------------------------------------------------
    // Binds the data set (the caller's; null unbinds) and makes one column per field. Sorting,
    // conditions and check boxes start over; a data set whose records changed is bound again.
    void SetDataSet(dac::DataSet *dataSet);
    dac::DataSet *DataSet() const { return m_dataSet; }
    const DataGridRows &Rows() const { return m_rows; }
    // Columns are addressed as they show (display columns); while the rows are grouped on a
    // column, that column is not shown and the columns after it move one place left. Column items
    // (real columns) keep one index per field: item c shows field c - 1.
    int RealColIndex(int col) const;
    int DisplColIndex(int realCol) const;        // -1 for a column left out of the display
    // Leaves a column item out of the display (the columns after it move left), and back.
    void RemoveColumn(int realCol);
    void RestoreColumns();
    // The field of a column item; null for column 0 and items past the fields.
    const dac::FieldDef *FieldOfCol(int realCol) const;
    // The field a display column shows.
    const dac::FieldDef *FieldOfDisplayCol(int col) const;
    int ColOfField(const QString &name) const;   // display column; -1 when there is none

    // --- index space ------------------------------------------------------------------------------
    int FixedRows() const { return m_filterEditRow ? 2 : 1; }
    int FixedCols() const { return m_fixedCols; }
    void SetFixedCols(int count);
    int FixedFooters() const { return m_footerVisible ? 1 : 0; }
    int RowCount() const { return FixedRows() + m_rows.DisplayCount() + FixedFooters(); }
    int ColCount() const;                        // display columns
    int ColumnItemCount() const;                 // column items: 1 + fields
    int DataRowCount() const { return m_rows.DisplayCount(); }
    bool IsDataRow(int row) const { return row >= FixedRows() && row < FixedRows() + m_rows.DisplayCount(); }
    // The record of a data row; -1 for other rows.
    int RecordOfRow(int row) const;
    int RowOfRecord(int record) const;           // -1 when filtered out
    // Real index of a display row and back (fixed rows count in both).
    int RealRowIndex(int row) const;
    int DisplRowIndex(int realRow) const;        // -1 when filtered out
    int RealRowCount() const { return FixedRows() + m_rows.RealCount(); }
    int RecordOfRealRow(int realRow) const;
    // A cell that exists and is covered by no other (the grid merges none).
    bool IsBaseCell(int col, int row) const { return col >= 0 && col < ColCount() && row >= 0 && row < RowCount(); }
    // First row and column of an export or a walk.
    int SaveStartRow() const { return 0; }
    int SaveStartCol() const { return 0; }

    int Row() const;                             // current grid row (FixedRows when none)
    void SetRow(int row);
    int Col() const;

    // --- cells ---------------------------------------------------------------------------------------
    QVariant CellValue(int col, int row) const;  // the value of a data cell (null elsewhere)
    QString Cells(int col, int row) const;       // the text shown
    // The value of a cell as a number: data cells by their value, footer cells by their number
    // text; ok false when it does not read as one.
    double Floats(int col, int row, bool *ok = nullptr) const;
    // Marks a field column as a check-box column: its cells show a check box that is checked when
    // the value's text is checkedText.
    void SetCheckBoxColumn(int col, const QString &checkedText, const QString &uncheckedText);
    bool IsCheckBoxColumn(int col) const { return m_checkBoxColumns.contains(col); }
    void ClearCheckBoxColumns() { m_checkBoxColumns.clear(); }

    // --- check boxes of column 0 (per record, so per real row) ------------------------------------
    bool HasCheckBox(int col, int realRow) const;
    bool GetCheckBoxState(int col, int realRow) const;
    // Adds the box when there is none.
    void SetCheckBoxState(int col, int realRow, bool checked);
    void RemoveCheckBoxes();
    // The check box of the header cell (0, 0).
    void SetHeaderCheckBox(bool present, bool checked);
    bool HasHeaderCheckBox() const { return m_headerCheckBox; }
    bool HeaderCheckBoxState() const { return m_headerChecked; }
    bool DefaultCheckState() const { return m_defaultCheckState; }
    void SetDefaultCheckState(bool checked) { m_defaultCheckState = checked; }

    // --- selection ------------------------------------------------------------------------------------
    bool DisjunctRowSelect() const { return m_disjunct; }
    void SetDisjunctRowSelect(bool on);
    bool RangeSelect() const { return m_rangeSelect; }
    void SetRangeSelect(bool on);
    bool RowSelectMode() const { return m_rowSelect; }   // whole-row selection
    void SetRowSelectMode(bool on);
    bool RowSelect(int row) const;
    void SetRowSelect(int row, bool selected);
    // Runs of rows (first and last grid row of each) selected or not at once: row by row, each
    // selection merges with every range before it, and thousands of rows take seconds.
    void SetRowRunsSelect(const QList<std::pair<int, int>> &runs, bool selected);
    void ClearRowSelect();
    int SelectedRowCount() const;
    QList<int> SelectedRows() const;             // grid rows in the order they were selected
    QRect Selection() const;                     // left, top, right, bottom in grid indexes

    // --- update bracket -------------------------------------------------------------------------------
    void BeginUpdate();
    void EndUpdate();
    bool Updating() const { return m_updateCount > 0; }
    // Repaints column 0 / the whole grid (deferred inside the update bracket).
    void RepaintCol(int col);
    void Repaint();

    // --- page mode, sorting, filtering, grouping ------------------------------------------------
    bool PageMode() const { return m_pageMode; }
    void SetPageMode(bool on) { m_pageMode = on; }
    int SortColumn() const { return m_sortColumn; }
    bool SortAscending() const { return m_sortAscending; }
    bool ShowSortIndicator() const { return m_showSortIndicator; }
    void SetShowSortIndicator(bool on);
    // Sorts by a grid column (0 or less: the data set's own order).
    void SortByColumn(int col, bool ascending);

    bool FilterActive() const { return m_rows.Active(); }
    void SetFilterActive(bool on);
    // Conditions per grid column; a column of -1 (or one past the fields) filters the whole row.
    // A condition a person typed has its operands read by TypedReaders.
    void AddFilterCondition(int col, const QString &condition, bool caseSensitive = false);
    // How typed conditions read their numbers and dates; an owner that shows values with a
    // person's marks and date format reads them back with the same. The default reads them as
    // the data set writes its values.
    DataGridCondition::Readers TypedReaders = DataGridCondition::ValueReaders();
    // How the filters and the search compare texts that are not compared case by case (none: as
    // they are, case aside).
    void SetTextFold(DataGridCondition::TextFold fold) { m_textFold = fold; }
    DataGridCondition::TextFold TextFold() const { return m_textFold; }
    void RemoveFilterCondition(int col);
    void ClearFilterConditions();
    bool HasFilterConditions() const { return m_rows.HasConditions(); }
    QString FilterCondition(int col) const;
    // Shows only the records the function keeps (on top of the conditions); an empty function
    // shows them all again.
    void SetRecordFilter(const std::function<bool(int record)> &keep);
    // The distinct values of a column as its filter drop-down lists them (see DoFilterDropDown).
    QStringList FilterDropDownValues(int col);
    // Opens the drop-down of a column's values; choosing values filters on them.
    void ShowFilterDropDown(int col);
    // With automatic drop-downs and the filter on, every field column's header carries a drop-down
    // button at its right; a click on it opens the column's drop-down instead of sorting.
    bool FilterDropDownAuto() const { return m_dropDownAuto; }
    void SetFilterDropDownAuto(bool on);
    // The button of a column in the header's coordinates; empty when the column has none.
    QRect FilterDropDownButton(int col) const;

    int GroupColumn() const { return m_groupColumn; }
    // Groups the rows on a column item: they are sorted by it (page mode ends) and the column
    // leaves the display.
    void Group(int col);
    void UnGroup();

    // --- filter-edit row ----------------------------------------------------------------------------
    bool FilterEditRow() const { return m_filterEditRow; }
    void SetFilterEditRow(bool on);
    QString FilterEditText(int col) const;
    void SetFilterEditText(int col, const QString &text);
    FilterEditKind FilterEditKindOf(int col) const { return m_editKinds.value(col, FilterEditKind::Contains); }
    void SetFilterEditKind(int col, FilterEditKind kind);
    void ClearFilterEdits();
    static QString FilterEditCondition(FilterEditKind kind, const QString &text);

    // --- floating footer --------------------------------------------------------------------------
    bool FloatingFooterVisible() const { return m_footerVisible; }
    void SetFloatingFooterVisible(bool on);
    QString FooterText(int col) const { return m_footerTexts.value(col); }
    void SetFooterText(int col, const QString &text);
    // A number in the footer, formatted as the column formats its cells.
    void SetFooterFloat(int col, double value);
    void ClearFooter();
    // Recalculates the footer: for every column when col is -1.
    void CalcFooter(int col);

    // --- search footer -----------------------------------------------------------------------------
    bool SearchFooterVisible() const;
    void SetSearchFooterVisible(bool on);
    DataGridSearchFooter *SearchFooter() const { return m_searchFooter; }
    // Finds the first cell whose text holds (or is) the text; answers (col, row) or (-1, -1).
    QPoint Find(const QString &text, const FindParams &params);
    QPoint FindNext();
    QPoint FindPrevious();
    const QString &FindText() const { return m_findText; }
    void SetHighlightText(const QString &text) { m_highlight = text; Repaint(); }
    const QString &HighlightText() const { return m_highlight; }

    // --- columns ---------------------------------------------------------------------------------------
    int ColWidth(int col) const;
    // The width the column was given, without what FitToWidth added to fill the view: the width
    // to keep when the columns are read back and set again.
    int DesignColWidth(int col) const;
    void SetColWidth(int col, int width);
    Qt::Alignment ColumnAlignment(int col) const { return m_alignments.value(col, Qt::AlignLeft); }
    void SetColumnAlignment(int col, Qt::Alignment a) { m_alignments.insert(col, a); }
    // Fits the visible columns to the view's width: the last visible column is stretched to fill
    // the view, and narrowed again when the view shrinks (never below its own width). Columns
    // wider than the view narrow the yielding column, when one is set, down to its least width,
    // so that the columns right of it stay in sight.
    void FitToWidth();
    // The column that gives up width when the columns do not fit the view (-1: none); its own
    // width (DesignColWidth) stays the one it was given.
    void SetYieldingColumn(int col, int leastWidth);

    // --- formatting -----------------------------------------------------------------------------------
    QString FloatFormat = QStringLiteral("%2.2n");
    std::function<QString(const QString &format, double value)> FloatFormatter;
    // Reads back a number FloatFormatter wrote (a footer's total), with the same marks; ok false
    // when the text holds none. The default reads the plain number the default formatter
    // writes; an owner that supplies the formatter supplies its reader.
    std::function<double(const QString &text, bool *ok)> FloatReader;
    QColor SelectionColor = QColor(0x33, 0x99, 0xff);
    // Data cells of these columns are drawn in bold.
    QSet<int> BoldColumns;

    // --- cell editing ------------------------------------------------------------------------------
    // The one column whose data cells are edited in place with a whole-number spin box (a double
    // click, F2 or a typed digit opens it); -1 for none. What is typed reaches OnCellEdited.
    void SetSpinEditColumn(int col, int minimum, int maximum);
    int SpinEditColumn() const { return m_spinColumn; }
    int SpinMinimum() const { return m_spinMinimum; }
    int SpinMaximum() const { return m_spinMaximum; }

    // --- events (the owner's) ------------------------------------------------------------------------
    std::function<void(int col, int row, QString &value)> OnGetDisplText;
    std::function<void(int col, int row, bool &isFloat, QString &floatFormat)> OnGetFloatFormat;
    std::function<void(int row, int col, Qt::Alignment &hAlign)> OnGetAlignment;
    std::function<void(int row, int col, bool selected, QColor &brush, QColor &font)> OnGetCellColor;
    // Whether a data cell's text is bold (a report's total column, a group's heading row).
    std::function<bool(int row, int col)> OnGetCellBold;
    std::function<void(int row, int col)> OnClickCell;
    std::function<void(int row, int col)> OnDblClickCell;
    std::function<void(int col, int row)> OnFixedCellClick;
    std::function<void(int col, int row, bool state)> OnCheckBoxClick;
    // The text a cell editor of the spin column left: the owner stores it (the grid keeps nothing).
    std::function<void(int col, int row, const QString &text)> OnCellEdited;
    std::function<void(int oldRow, int newRow)> OnRowChanged;
    std::function<void(int row)> OnRowDisjunctSelected;
    std::function<void(int col, bool &allow)> OnColumnSize;
    std::function<void(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos)> OnMouseUp;
    std::function<void(int col)> OnClickSort;
    std::function<void()> OnSearchFooterClose;
    std::function<void()> OnFilterChanged;
    std::function<void(QKeyEvent *event, bool &handled)> OnKeyDown;

signals:
    void RowsChanged();

protected:
    // Hooks for derived grids.
    // The text of a data cell after the owner's formats and events (derived grids adjust it).
    virtual QString AdjustCellText(int col, int row, const QString &text);
    // Orders the distinct values of a column's filter drop-down (kept in the order found here).
    virtual void DoFilterDropDown(int col, QStringList &values);
    // After the footer was recalculated (col -1: all columns).
    virtual void DoFooterCalculated(int col);
    // After a click on a sortable header has sorted the grid.
    virtual void DoClickSort(int col);
    // The text of a value that no number format shows: a date as the data set writes it
    // (yyyy-MM-dd; a moment at midnight as its day); an owner that shows dates to a person
    // shows them in his date format here.
    virtual QString ValueDisplayText(int col, const QVariant &value) const;

private:
    bool IsFitStretched(int col) const;
    void SetFilterCondition(int col, const DataGridCondition &condition);
    friend class DataGridModel;
    friend class DataGridStrip;
    friend class DataGridView;
    friend class DataGridHeader;
    void ViewMouseReleased(QMouseEvent *event);
    void ViewDoubleClicked(QMouseEvent *event);
    bool ViewKeyPressed(QKeyEvent *event);
    QString DisplayText(int col, int row) const;
    Qt::Alignment Alignment(int col, int row) const;
    void Refresh();               // the view reads rows and cells again (or later, when updating)
    void RebuildFilter();
    void HeaderClicked(int section);
    void PlaceStrips();
    void ApplyFilterEdit(int col);
    std::vector<int> LeftOut() const;
    QPoint FindStep(bool forward);
    void RememberCurrent();
    void RestoreCurrent();

    QTableView *m_view = nullptr;
    DataGridHeader *m_header = nullptr;
    DataGridModel *m_model = nullptr;
    dac::DataSet *m_dataSet = nullptr;
    DataGridRows m_rows;
    DataGridCondition::TextFold m_textFold = nullptr;
    std::vector<char> m_checks;   // per record: 0 no box, 1 unchecked, 2 checked
    std::function<bool(int)> m_recordFilter;
    QHash<int, QPair<QString, QString>> m_checkBoxColumns;
    QHash<int, Qt::Alignment> m_alignments;
    QHash<int, QString> m_footerTexts;
    QHash<int, QString> m_editTexts;
    QHash<int, FilterEditKind> m_editKinds;
    DataGridStrip *m_footerStrip = nullptr;
    DataGridSearchFooter *m_searchFooter = nullptr;
    int m_fixedCols = 0;
    // The column FitToWidth stretched (or narrowed), the width it left and what it added (less
    // than 0 for a narrowing); the change is taken back only while the column still has that
    // width (nobody has set it since).
    int m_fitCol = -1;
    int m_fitWidth = 0;
    int m_fitExtra = 0;
    int m_yieldCol = -1;
    int m_yieldLeast = 0;
    bool m_filterEditRow = false;
    int m_spinColumn = -1;
    int m_spinMinimum = 0;
    int m_spinMaximum = 0;
    bool m_footerVisible = false;
    bool m_headerCheckBox = false;
    bool m_headerChecked = false;
    bool m_defaultCheckState = false;
    bool m_disjunct = false;
    bool m_rangeSelect = false;
    bool m_rowSelect = true;
    bool m_pageMode = true;
    bool m_showSortIndicator = true;
    bool m_dropDownAuto = false;
    int m_sortColumn = -1;
    bool m_sortAscending = true;
    int m_groupColumn = -1;
    std::vector<int> m_removed;
    int m_updateCount = 0;
    bool m_refreshPending = false;
    int m_currentRecord = -1;
    int m_lastRow = -1;
    QString m_findText;
    FindParams m_findParams;
    QPoint m_findPoint{-1, -1};
    QString m_highlight;
};

} // namespace grid
