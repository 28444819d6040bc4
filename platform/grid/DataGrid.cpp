/*
 * Shows a data set in a table view with a header, a footer strip and a search bar, and translates
 * between its index spaces. Grid rows begin with the fixed rows; behind them m_rows leads from
 * displayed rows to real rows, which include those a filter hides, and on to records. Displayed
 * columns skip the removed and grouped ones. Sorting and filtering work on m_rows, after which the
 * model is reset so that the view asks again. Between BeginUpdate and EndUpdate repaints are noted
 * in m_refreshPending. Owners step in through callbacks, which may be left unset unless the
 * constructor gives them a default.
 */
#include "platform/grid/DataGrid.h"

#include "platform/dac/DataSet.h"
#include "platform/grid/DataGridParts.h"
#include "platform/ui/DropDownPopup.h"

#include <QDateTime>
#include <QKeyEvent>
#include <QListWidget>
#include <QScrollBar>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>

namespace grid {

DataGrid::DataGrid(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *view = new DataGridView(this);
    m_view = view;
    m_header = new DataGridHeader(this);
    m_view->setHorizontalHeader(m_header);
    m_header->setMinimumSectionSize(0);   // the check column is narrower than a caption
    m_model = new DataGridModel(this);
    m_view->setModel(m_model);
    m_view->setItemDelegate(new DataGridDelegate(this));
    m_view->verticalHeader()->hide();
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 6);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_view->setWordWrap(false);
    // Sorting goes through HeaderClicked and m_rows, so the view must not sort by itself.
    m_view->setSortingEnabled(false);
    m_footerStrip = new DataGridStrip(this);
    m_footerStrip->hide();
    m_searchFooter = new DataGridSearchFooter(this);
    m_searchFooter->hide();
    layout->addWidget(m_view, 1);
    layout->addWidget(m_footerStrip);
    layout->addWidget(m_searchFooter);
    setFocusProxy(m_view);

    connect(m_header, &QHeaderView::sectionClicked, this, [this](int section) { HeaderClicked(section); });
    connect(m_header, &QHeaderView::sectionResized, this, [this] { m_footerStrip->update(); });
    // setModel gives the view a new selection model, so these connections have to come after it.
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current, const QModelIndex &) {
                // Inside an update bracket moves are neither reported nor recorded: m_lastRow
                // keeps the row from before.
                if (m_updateCount > 0)
                    return;
                const int newRow = current.isValid() ? current.row() + FixedRows() : -1;
                const int oldRow = m_lastRow;
                // Stored before the callback runs, so that a callback which moves the row again is
                // told the right old row.
                m_lastRow = newRow;
                if (OnRowChanged)
                    OnRowChanged(oldRow, newRow);
            });
    connect(m_view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection &selected, const QItemSelection &) {
                if (m_updateCount > 0 || !m_disjunct || !OnRowDisjunctSelected)
                    return;
                for (const QModelIndex &i : selected.indexes()) {
                    // The selection lists single cells; taking column 0 alone reports a fully
                    // selected row once.
                    if (i.column() == 0)
                        OnRowDisjunctSelected(i.row() + FixedRows());
                }
            });
    connect(m_view, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        if (OnClickCell)
            OnClickCell(index.row() + FixedRows(), index.column());
    });
    // A date is matched by the patterns a person types as the grid shows it.
    m_rows.ShownDateText = [this](const QVariant &value) { return ValueDisplayText(-1, value); };
    // Without an owner's formats a number is shown, and read back, as the data set writes it.
    FloatFormatter = [](const QString &, double value) { return DataGridRows::ValueText(value); };
    // ok may be null; a text that is no number gives 0.
    FloatReader = [](const QString &text, bool *ok) {
        double value = 0.0;
        const bool read = DataGridCondition::ValueReaders().Number(text, value);
        if (ok)
            *ok = read;
        return read ? value : 0.0;
    };
}

DataGrid::~DataGrid()
{
    // The view, its header and the strips ask the grid for texts and sizes while they go: they
    // go first, while the grid's columns and rows are still whole.
    delete m_view;
    delete m_footerStrip;
    delete m_searchFooter;
}

// ------------------------------------------------------------------------------------------------
// Data and index space

void DataGrid::SetDataSet(dac::DataSet *dataSet)
{
    m_dataSet = dataSet;
    m_rows.Reset(dataSet);
    m_rows.SetActive(FilterActive());
    // One entry for each record, not each row, so check marks follow their records through sorting
    // and filtering: 0 is no box, 1 an empty one, 2 a ticked one.
    m_checks.assign(size_t(dataSet ? dataSet->RecordCount() : 0), 0);
    m_recordFilter = nullptr;
    m_sortColumn = -1;
    m_groupColumn = -1;
    m_removed.clear();
    m_footerTexts.clear();
    m_currentRecord = -1;
    m_lastRow = -1;
    m_findPoint = QPoint(-1, -1);
    m_header->setSortIndicatorShown(false);
    // From here the view asks for counts and texts again, so the state of the old data set must be
    // gone by now.
    m_model->Reset();
    // A resize mode can be set just for a section that exists, so this follows the reset. Without
    // a callback the user may resize each column.
    for (int col = 0; col < ColCount(); ++col) {
        bool allow = true;
        if (OnColumnSize)
            OnColumnSize(col, allow);
        m_header->setSectionResizeMode(col, allow ? QHeaderView::Interactive : QHeaderView::Fixed);
    }
    m_header->PlaceEdits();
    emit RowsChanged();
}

// Takes a real column. Column 0 holds the check boxes and has no field, so column 1 is field 0;
// numbers outside the fields give null.
const dac::FieldDef *DataGrid::FieldOfCol(int col) const
{
    if (!m_dataSet || col < 1 || col > m_dataSet->FieldCount())
        return nullptr;
    return &m_dataSet->FieldDefs()[size_t(col - 1)];
}

// The real columns that are not displayed, removed or grouped, in ascending order as RealColIndex
// needs them.
std::vector<int> DataGrid::LeftOut() const
{
    std::vector<int> out = m_removed;
    if (m_groupColumn >= 0)
        out.push_back(m_groupColumn);
    std::sort(out.begin(), out.end());
    return out;
}

int DataGrid::RealColIndex(int col) const
{
    if (m_removed.empty() && m_groupColumn < 0)
        return col;
    // With real columns 2 and 3 left out, displayed column 2 moves to 3 past the first and to 4
    // past the second. In the order 3, 2 the walk would stop at 3, a column that is not shown.
    int real = col;
    for (int item : LeftOut()) {
        if (item <= real)
            ++real;
    }
    return real;
}

int DataGrid::DisplColIndex(int realCol) const
{
    if (m_removed.empty() && m_groupColumn < 0)
        return realCol;
    // The way back: with 2 and 3 left out, real column 5 has two before it and is displayed at 3.
    // A column left out gives -1.
    int before = 0;
    for (int item : LeftOut()) {
        if (item == realCol)
            return -1;
        if (item < realCol)
            ++before;
    }
    return realCol - before;
}

// Takes a real column, whose number does not shift as others are removed. The check column and a
// column already removed are ignored.
void DataGrid::RemoveColumn(int realCol)
{
    if (!FieldOfCol(realCol) || std::find(m_removed.begin(), m_removed.end(), realCol) != m_removed.end())
        return;
    m_removed.push_back(realCol);
    Refresh();
}

void DataGrid::RestoreColumns()
{
    if (m_removed.empty())
        return;
    m_removed.clear();
    Refresh();
}

const dac::FieldDef *DataGrid::FieldOfDisplayCol(int col) const
{
    return FieldOfCol(RealColIndex(col));
}

int DataGrid::ColOfField(const QString &name) const
{
    if (!m_dataSet)
        return -1;
    const int f = m_dataSet->FindFieldIndex(name);
    // The answer is a displayed column: -1 stands for an unknown name and for a field whose column
    // is removed or grouped.
    return f < 0 ? -1 : DisplColIndex(f + 1);
}

int DataGrid::ColCount() const
{
    return ColumnItemCount() - int(LeftOut().size());
}

// Counts real columns; the check column is there even without a data set.
int DataGrid::ColumnItemCount() const
{
    return 1 + (m_dataSet ? m_dataSet->FieldCount() : 0);
}

void DataGrid::SetFixedCols(int count)
{
    m_fixedCols = qBound(0, count, 1);
    m_header->PlaceEdits();
}

int DataGrid::RecordOfRow(int row) const
{
    return IsDataRow(row) ? m_rows.RecordOfDisplay(row - FixedRows()) : -1;
}

// Gives -1 for a record that no displayed row shows, such as one the filter hides.
int DataGrid::RowOfRecord(int record) const
{
    const int d = m_rows.DisplayOfRecord(record);
    return d < 0 ? -1 : d + FixedRows();
}

// Rows that hold no data keep their number, so a caller may pass a header row through.
int DataGrid::RealRowIndex(int row) const
{
    if (!IsDataRow(row))
        return row;
    return m_rows.RealOfDisplay(row - FixedRows()) + FixedRows();
}

int DataGrid::DisplRowIndex(int realRow) const
{
    const int r = realRow - FixedRows();
    // Numbers outside the real rows come back unchanged, while a real row that the filter hides
    // gives -1.
    if (r < 0 || r >= m_rows.RealCount())
        return realRow;
    const int d = m_rows.DisplayOfReal(r);
    return d < 0 ? -1 : d + FixedRows();
}

// Reaches rows that the filter hides as well, which RecordOfRow cannot; the check box methods rely
// on it.
int DataGrid::RecordOfRealRow(int realRow) const
{
    const int r = realRow - FixedRows();
    return r >= 0 && r < m_rows.RealCount() ? m_rows.RecordOfReal(r) : -1;
}

int DataGrid::Row() const
{
    const QModelIndex i = m_view->currentIndex();
    // Without a current cell the answer is the first row after the fixed ones, even in an empty
    // grid, so callers still have to test it.
    return i.isValid() ? i.row() + FixedRows() : FixedRows();
}

void DataGrid::SetRow(int row)
{
    if (!IsDataRow(row))
        return;
    // The current column is kept but is at least 1, off the check boxes; a grid with no other
    // column falls back to 0.
    const int col = qMax(m_view->currentIndex().column(), 1);
    const QModelIndex i = m_model->index(row - FixedRows(), qMin(col, ColCount() - 1));
    // With disjunct selection the current row moves on its own; the view's setCurrentIndex would
    // replace the rows the user has picked.
    if (m_disjunct)
        m_view->selectionModel()->setCurrentIndex(i, QItemSelectionModel::NoUpdate);
    else
        m_view->setCurrentIndex(i);
    if (m_updateCount == 0)
        m_view->scrollTo(i);
}

int DataGrid::Col() const
{
    const QModelIndex i = m_view->currentIndex();
    return i.isValid() ? i.column() : 1;
}

// ------------------------------------------------------------------------------------------------
// Cells

QVariant DataGrid::CellValue(int col, int row) const
{
    const int record = RecordOfRow(row);
    const dac::FieldDef *field = FieldOfDisplayCol(col);
    // Header and footer rows and the check column have no value and give a null variant.
    if (record < 0 || !field)
        return QVariant();
    return m_dataSet->Cell(record, RealColIndex(col) - 1);
}

QString DataGrid::ValueDisplayText(int, const QVariant &value) const
{
    if (value.isNull())
        return QString();
    // A moment at midnight is a day (vouchers store their date in a date-time column): it shows
    // as the date alone, as a date-time holding no time always has.
    if (value.typeId() == QMetaType::QDateTime && value.toDateTime().time() == QTime(0, 0))
        return DataGridRows::ValueText(value.toDateTime().date());
    return DataGridRows::ValueText(value);
}

// Chooses the text by the kind of row, then lets the owner change it through OnGetDisplText. For
// data rows AdjustCellText comes last and so has the final word.
QString DataGrid::DisplayText(int col, int row) const
{
    QString text;
    if (row == 0) {
        if (const dac::FieldDef *field = FieldOfDisplayCol(col))
            text = field->name;
    } else if (m_filterEditRow && row == 1) {
        text = FilterEditText(col);
    } else if (m_footerVisible && row == RowCount() - 1) {
        // The footer returns at once: its texts were formatted when they were set and pass through
        // neither OnGetDisplText nor AdjustCellText.
        return FooterText(col);
    } else if (IsDataRow(row)) {
        const QVariant value = CellValue(col, row);
        bool isFloat = false;
        QString format = FloatFormat;
        // The owner says whether the cell is a number and in which format. A NULL, or a value that
        // does not convert, is still shown as plain text.
        if (OnGetFloatFormat)
            OnGetFloatFormat(col, row, isFloat, format);
        bool ok = false;
        const double number = value.toDouble(&ok);
        if (isFloat && !value.isNull() && ok)
            text = FloatFormatter(format, number);
        else
            text = ValueDisplayText(col, value);
    }
    if (OnGetDisplText)
        OnGetDisplText(col, row, text);
    if (IsDataRow(row))
        text = const_cast<DataGrid *>(this)->AdjustCellText(col, row, text);
    return text;
}

QString DataGrid::Cells(int col, int row) const
{
    if (col < 0 || col >= ColCount() || row < 0 || row >= RowCount())
        return QString();
    // The check column of a data row has no text; without this test OnGetDisplText would be asked
    // for one.
    if (col == 0 && IsDataRow(row))
        return QString();
    return DisplayText(col, row);
}

double DataGrid::Floats(int col, int row, bool *ok) const
{
    bool good = false;
    double value = 0.0;
    if (IsDataRow(row)) {
        const QVariant v = CellValue(col, row);
        // Read from the value itself, not from the displayed text, so that an owner's format or
        // thousands separators do not get in the way.
        if (!v.isNull())
            value = DataGridRows::ValueText(v).toDouble(&good);
    } else if (m_footerVisible && row == RowCount() - 1) {
        // The footer keeps nothing but text, so it is read back with FloatReader, the counterpart
        // of FloatFormatter.
        value = FloatReader(FooterText(col), &good);
    }
    if (ok)
        *ok = good;
    return good ? value : 0.0;
}

Qt::Alignment DataGrid::Alignment(int col, int row) const
{
    Qt::Alignment a = row < FixedRows() ? Qt::AlignHCenter : ColumnAlignment(col);
    // This callback takes the row first, while OnGetDisplText and OnGetFloatFormat take the column
    // first.
    if (OnGetAlignment)
        OnGetAlignment(row, col, a);
    return a;
}

void DataGrid::SetCheckBoxColumn(int col, const QString &checkedText, const QString &uncheckedText)
{
    m_checkBoxColumns.insert(col, qMakePair(checkedText, uncheckedText));
}

QString DataGrid::AdjustCellText(int, int, const QString &text)
{
    return text;
}

// ------------------------------------------------------------------------------------------------
// Check boxes

bool DataGrid::HasCheckBox(int col, int realRow) const
{
    const int record = RecordOfRealRow(realRow);
    return col == 0 && record >= 0 && m_checks[size_t(record)] != 0;
}

bool DataGrid::GetCheckBoxState(int col, int realRow) const
{
    const int record = RecordOfRealRow(realRow);
    return col == 0 && record >= 0 && m_checks[size_t(record)] == 2;
}

void DataGrid::SetCheckBoxState(int col, int realRow, bool checked)
{
    const int record = RecordOfRealRow(realRow);
    if (col != 0 || record < 0)
        return;
    // Setting a state also gives the record its box, since 1 and 2 both mean that one is there.
    m_checks[size_t(record)] = checked ? 2 : 1;
    if (m_updateCount > 0) {
        m_refreshPending = true;
        return;
    }
    // A record the filter hides keeps its new state but has no cell to repaint.
    const int row = RowOfRecord(record);
    if (row >= 0)
        emit m_model->dataChanged(m_model->index(row - FixedRows(), 0), m_model->index(row - FixedRows(), 0));
}

void DataGrid::RemoveCheckBoxes()
{
    std::fill(m_checks.begin(), m_checks.end(), 0);
    Repaint();
}

void DataGrid::SetHeaderCheckBox(bool present, bool checked)
{
    m_headerCheckBox = present;
    m_headerChecked = checked;
    m_model->HeaderChanged();
}

// ------------------------------------------------------------------------------------------------
// Selection

void DataGrid::SetDisjunctRowSelect(bool on)
{
    m_disjunct = on;
    // Disjunct selection wins over range selection; turning it off brings back the mode
    // SetRangeSelect last asked for and clears the rows picked.
    m_view->setSelectionMode(on ? QAbstractItemView::ExtendedSelection
                                : (m_rangeSelect ? QAbstractItemView::ContiguousSelection : QAbstractItemView::SingleSelection));
    if (!on)
        ClearRowSelect();
}

void DataGrid::SetRangeSelect(bool on)
{
    m_rangeSelect = on;
    if (!m_disjunct)
        m_view->setSelectionMode(on ? QAbstractItemView::ContiguousSelection : QAbstractItemView::SingleSelection);
}

void DataGrid::SetRowSelectMode(bool on)
{
    m_rowSelect = on;
    m_view->setSelectionBehavior(on ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
}

bool DataGrid::RowSelect(int row) const
{
    return IsDataRow(row) && m_view->selectionModel()->isRowSelected(row - FixedRows(), QModelIndex());
}

void DataGrid::SetRowSelect(int row, bool selected)
{
    if (!IsDataRow(row))
        return;
    const QModelIndex i = m_model->index(row - FixedRows(), 0);
    // The Rows flag widens the cell in column 0 to its whole row.
    m_view->selectionModel()->select(i, (selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) |
                                            QItemSelectionModel::Rows);
}

// Each run is a first and a last grid row, both included. They are data rows: unlike SetRowSelect,
// nothing is checked here.
void DataGrid::SetRowRunsSelect(const QList<std::pair<int, int>> &runs, bool selected)
{
    QItemSelection rows;
    for (const auto &[first, last] : runs)
        rows.select(m_model->index(first - FixedRows(), 0), m_model->index(last - FixedRows(), 0));
    // One call for all the runs changes the selection once, not once for each run.
    if (!rows.isEmpty())
        m_view->selectionModel()->select(rows, (selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) |
                                                   QItemSelectionModel::Rows);
}

void DataGrid::ClearRowSelect()
{
    m_view->selectionModel()->clearSelection();
}

int DataGrid::SelectedRowCount() const
{
    // Qt counts here the rows selected in their full width. SelectedRows also lists a row with a
    // single selected cell, so the two can differ once SetRowSelectMode is off.
    return int(m_view->selectionModel()->selectedRows().size());
}

QList<int> DataGrid::SelectedRows() const
{
    QList<int> rows;
    for (const QItemSelectionRange &range : m_view->selectionModel()->selection()) {
        for (int r = range.top(); r <= range.bottom(); ++r) {
            const int row = r + FixedRows();
            // Two ranges may lie side by side in one row, which must still be listed once. The
            // rows come in the order of the ranges, not sorted.
            if (!rows.contains(row))
                rows.append(row);
        }
    }
    return rows;
}

// The smallest rectangle around the selection, columns as x and rows as y. It may cover rows that
// are not selected: 3 and 7 give 3 to 7. With nothing selected it is the current cell.
QRect DataGrid::Selection() const
{
    const QItemSelection sel = m_view->selectionModel()->selection();
    if (sel.isEmpty()) {
        const int r = Row();
        return QRect(QPoint(Col(), r), QPoint(Col(), r));
    }
    int top = INT_MAX, bottom = -1, left = INT_MAX, right = -1;
    for (const QItemSelectionRange &range : sel) {
        top = qMin(top, range.top());
        bottom = qMax(bottom, range.bottom());
        left = qMin(left, range.left());
        right = qMax(right, range.right());
    }
    return QRect(QPoint(left, top + FixedRows()), QPoint(right, bottom + FixedRows()));
}

// ------------------------------------------------------------------------------------------------
// Update bracket and refreshes

void DataGrid::BeginUpdate()
{
    // Brackets may be nested; the outermost one alone stops and restarts the painting.
    if (m_updateCount++ == 0)
        m_view->setUpdatesEnabled(false);
}

void DataGrid::EndUpdate()
{
    // An EndUpdate without its BeginUpdate is ignored, so the count never falls below zero.
    if (m_updateCount == 0)
        return;
    if (--m_updateCount > 0)
        return;
    m_view->setUpdatesEnabled(true);
    // Repaints asked for inside the bracket, however many, are made up for once here.
    if (m_refreshPending) {
        m_refreshPending = false;
        m_model->CellsChanged();
        m_model->HeaderChanged();
    }
    m_footerStrip->update();
    m_view->viewport()->update();
}

// For a change in the rows or columns themselves. Resetting the model drops the view's current
// cell, so its record is noted before and looked up again after.
void DataGrid::Refresh()
{
    RememberCurrent();
    m_model->Reset();
    RestoreCurrent();
    m_header->PlaceEdits();
    m_footerStrip->update();
    emit RowsChanged();
}

void DataGrid::RepaintCol(int)
{
    Repaint();
}

// For changed texts or states while rows and columns stay as they are: the model is not reset, so
// the current cell and the selection remain.
void DataGrid::Repaint()
{
    if (m_updateCount > 0) {
        m_refreshPending = true;
        return;
    }
    m_model->CellsChanged();
    m_model->HeaderChanged();
    m_footerStrip->update();
    m_view->viewport()->update();
}

void DataGrid::RememberCurrent()
{
    const QModelIndex i = m_view->currentIndex();
    m_currentRecord = i.isValid() ? RecordOfRow(i.row() + FixedRows()) : -1;
}

void DataGrid::RestoreCurrent()
{
    int row = m_currentRecord >= 0 ? RowOfRecord(m_currentRecord) : -1;
    // When the record is not displayed, the first data row becomes current.
    if (row < 0 && DataRowCount() > 0)
        row = FixedRows();
    // A row number from before the reset may now mean another record, so the next row change is
    // reported as coming from -1.
    m_lastRow = -1;
    if (row >= 0) {
        const QModelIndex i = m_model->index(row - FixedRows(), 1 < ColCount() ? 1 : 0);
        // Picked rows are left to the owner with disjunct selection; otherwise the current row is
        // also the selected one.
        m_view->selectionModel()->setCurrentIndex(
            i, m_disjunct ? QItemSelectionModel::NoUpdate : QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
}

// ------------------------------------------------------------------------------------------------
// Sorting, filtering, grouping

void DataGrid::SetShowSortIndicator(bool on)
{
    m_showSortIndicator = on;
    m_header->setSortIndicatorShown(on && m_sortColumn > 0);
}

void DataGrid::SortByColumn(int col, bool ascending)
{
    // Takes a displayed column. The check column or a number out of range ends the sorting, for
    // which m_rows is given -1.
    m_sortColumn = col > 0 && col < ColCount() ? col : -1;
    m_sortAscending = ascending;
    RememberCurrent();
    // m_rows counts the data set's fields from 0 and knows nothing of removed columns: with real
    // column 2 removed, displayed column 2 is real column 3 and field 2.
    m_rows.Sort(m_sortColumn > 0 ? RealColIndex(m_sortColumn) - 1 : -1, ascending);
    m_header->setSortIndicatorShown(m_showSortIndicator && m_sortColumn > 0);
    if (m_sortColumn > 0)
        m_header->setSortIndicator(m_sortColumn, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    Refresh();
}

void DataGrid::HeaderClicked(int section)
{
    if (section == 0) {
        if (OnFixedCellClick)
            OnFixedCellClick(0, 0);
        return;
    }
    if (!FieldOfDisplayCol(section))
        return;
    // A click on the column already sorted turns the order round; another column starts ascending.
    // DoClickSort and OnClickSort run after the sort and so find the rows in their new order.
    const bool ascending = section == m_sortColumn ? !m_sortAscending : true;
    SortByColumn(section, ascending);
    DoClickSort(section);
    if (OnClickSort)
        OnClickSort(section);
}

void DataGrid::DoClickSort(int) {}

void DataGrid::SetFilterActive(bool on)
{
    // Nothing is rebuilt, and OnFilterChanged is not called, when the state stays the same.
    if (m_rows.Active() == on)
        return;
    m_rows.SetActive(on);
    RebuildFilter();
    m_header->viewport()->update();
}

void DataGrid::RebuildFilter()
{
    if (m_recordFilter && m_dataSet) {
        // The owner's filter is asked once for each record and its answers are kept as flags, so a
        // change in what it would answer shows after the next rebuild.
        std::vector<char> hidden(size_t(m_dataSet->RecordCount()), 0);
        for (int r = 0; r < m_dataSet->RecordCount(); ++r)
            hidden[size_t(r)] = m_recordFilter(r) ? 0 : 1;
        m_rows.SetHiddenRecords(std::move(hidden));
    } else {
        m_rows.SetHiddenRecords({});
    }
    RememberCurrent();
    m_rows.Apply();
    if (m_updateCount > 0) {
        m_refreshPending = true;
        // The number of rows may have changed, so the model is reset even inside a bracket;
        // repainting can wait for EndUpdate.
        m_model->Reset();
    } else {
        Refresh();
    }
    if (OnFilterChanged)
        OnFilterChanged();
}

void DataGrid::AddFilterCondition(int col, const QString &condition, bool caseSensitive)
{
    // Meant for text a person types: TypedReaders read its values, while ShowFilterDropDown builds
    // its condition without them.
    SetFilterCondition(col, DataGridCondition(condition, caseSensitive, m_textFold, TypedReaders));
}

// A column without a field, such as the check column, sets the condition on the row as a whole.
// While the filter is off the condition is just stored, and the displayed rows do not change.
void DataGrid::SetFilterCondition(int col, const DataGridCondition &c)
{
    if (FieldOfDisplayCol(col))
        m_rows.SetCondition(RealColIndex(col) - 1, c);
    else
        m_rows.SetRowCondition(c);
    if (FilterActive())
        RebuildFilter();
}

void DataGrid::RemoveFilterCondition(int col)
{
    if (FieldOfDisplayCol(col))
        m_rows.RemoveCondition(RealColIndex(col) - 1);
    else
        m_rows.SetRowCondition(DataGridCondition());
    if (FilterActive())
        RebuildFilter();
}

void DataGrid::ClearFilterConditions()
{
    m_rows.ClearConditions();
    if (FilterActive())
        RebuildFilter();
}

QString DataGrid::FilterCondition(int col) const
{
    if (FieldOfDisplayCol(col)) {
        const DataGridCondition *c = m_rows.Condition(RealColIndex(col) - 1);
        return c ? c->Text() : QString();
    }
    return m_rows.RowCondition().Text();
}

void DataGrid::SetRecordFilter(const std::function<bool(int)> &keep)
{
    m_recordFilter = keep;
    // Giving a filter also switches filtering on. Taking it away with an empty function leaves
    // filtering on, for the column conditions.
    if (keep)
        m_rows.SetActive(true);
    RebuildFilter();
}

// Goes through the real rows, so a value whose rows are now hidden can still be chosen. Each text
// is listed once, in the order first met, before DoFilterDropDown may change the list.
QStringList DataGrid::FilterDropDownValues(int col)
{
    QStringList values;
    if (!FieldOfDisplayCol(col))
        return values;
    QSet<QString> seen;
    for (int r = 0; r < m_rows.RealCount(); ++r) {
        const QString text = DataGridRows::ValueText(m_dataSet->Cell(m_rows.RecordOfReal(r), RealColIndex(col) - 1));
        if (!seen.contains(text)) {
            seen.insert(text);
            values.append(text);
        }
    }
    DoFilterDropDown(col, values);
    return values;
}

void DataGrid::DoFilterDropDown(int, QStringList &) {}

void DataGrid::SetFilterDropDownAuto(bool on)
{
    m_dropDownAuto = on;
    m_header->viewport()->update();
}

QRect DataGrid::FilterDropDownButton(int col) const
{
    if (!m_dropDownAuto || !FilterActive() || !FieldOfDisplayCol(col) || m_header->isSectionHidden(col))
        return {};
    const int width = m_header->sectionSize(col);
    const int height = m_header->CaptionHeight();
    // At most 16 pixels, less in a low caption or a narrow column: with a caption of 24 and a
    // width of 20 the least of 16, 20 and 10 is 10. At 4 or less there is no button.
    const int side = std::min({16, height - 4, width / 2});
    if (side <= 4)
        return {};
    const int left = m_header->sectionViewportPosition(col) + width - side - 2;
    return QRect(left, (height - side) / 2, side, side);
}

// A check list of the column's values under its header: "(All)" lets every row pass.
void DataGrid::ShowFilterDropDown(int col)
{
    auto *popup = new ui::DropDownPopup(this);
    // The popup deletes itself when closed, and the list and its items go with it.
    popup->setAttribute(Qt::WA_DeleteOnClose);
    auto *list = new QListWidget;
    popup->SetContent(list);
    auto *all = new QListWidgetItem(QStringLiteral("(All)"), list);
    all->setFlags(all->flags() | Qt::ItemIsUserCheckable);
    all->setCheckState(FilterCondition(col).isEmpty() ? Qt::Checked : Qt::Unchecked);
    for (const QString &value : FilterDropDownValues(col)) {
        auto *item = new QListWidgetItem(value, list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    connect(list, &QListWidget::itemChanged, this, [this, list, col, all](QListWidgetItem *changed) {
        // The check states set below would signal itemChanged again and run this handler inside
        // itself.
        QSignalBlocker block(list);
        if (changed == all) {
            // Item 0 is "(All)", so the values start at 1. Choosing it clears the other ticks and
            // drops the column's condition.
            for (int i = 1; i < list->count(); ++i)
                list->item(i)->setCheckState(Qt::Unchecked);
            RemoveFilterCondition(col);
            return;
        }
        QStringList terms;
        for (int i = 1; i < list->count(); ++i) {
            // Ticks on A and B join to "=A | =B". With no tick left, "(All)" is ticked again.
            if (list->item(i)->checkState() == Qt::Checked)
                terms.append(QStringLiteral("=") + list->item(i)->text());
        }
        all->setCheckState(terms.isEmpty() ? Qt::Checked : Qt::Unchecked);
        // SetFilterCondition rebuilds the rows just while filtering is on, so it is switched on
        // first.
        SetFilterActive(true);
        // The values listed are the data set's own texts, read back as such.
        if (terms.isEmpty())
            RemoveFilterCondition(col);
        else
            SetFilterCondition(col, DataGridCondition(terms.join(QStringLiteral(" | ")), false, m_textFold));
    });
    const QPoint at = m_header->mapToGlobal(QPoint(m_header->sectionViewportPosition(col), m_header->height()));
    popup->ShowAt(at, QSize(qMax(160, m_header->sectionSize(col)), 240));
}

// Takes a real column, as FieldOfCol does. An earlier group is undone first, even when the new
// column has no field and nothing is grouped.
void DataGrid::Group(int col)
{
    UnGroup();
    if (!FieldOfCol(col))
        return;
    m_pageMode = false;
    // The order now belongs to the group, so the header must not show an earlier sort.
    m_sortColumn = -1;
    m_header->setSortIndicatorShown(false);
    RememberCurrent();
    // Sorting by the field brings equal values together. Setting m_groupColumn then takes the
    // column out of the display through LeftOut.
    m_rows.Sort(col - 1, true);
    m_groupColumn = col;
    Refresh();
}

void DataGrid::UnGroup()
{
    if (m_groupColumn < 0)
        return;
    // The column comes back; the rows stay in the order the grouping gave them.
    m_groupColumn = -1;
    Refresh();
}

// ------------------------------------------------------------------------------------------------
// Filter-edit row

void DataGrid::SetFilterEditRow(bool on)
{
    m_filterEditRow = on;
    m_header->SetEditRow(on);
}

QString DataGrid::FilterEditText(int col) const
{
    return m_editTexts.value(col);
}

void DataGrid::SetFilterEditText(int col, const QString &text)
{
    // The text is kept by column apart from the edit, so it also holds for a column that has no
    // edit at the moment.
    m_editTexts.insert(col, text);
    if (QLineEdit *edit = m_header->Edit(col))
        edit->setText(text);
    ApplyFilterEdit(col);
}

void DataGrid::SetFilterEditKind(int col, FilterEditKind kind)
{
    m_editKinds.insert(col, kind);
    // The text already typed is applied again, as the new kind gives it another meaning.
    ApplyFilterEdit(col);
}

void DataGrid::ClearFilterEdits()
{
    for (auto it = m_editTexts.begin(); it != m_editTexts.end(); ++it) {
        // The texts are emptied while each column keeps its kind.
        it.value().clear();
        if (QLineEdit *edit = m_header->Edit(it.key()))
            edit->clear();
    }
}

// For the text ab the kinds give ab*, *ab, *ab*, !*ab*, =ab and <>ab. An empty text gives no
// condition, which ApplyFilterEdit takes as removing the column's filter.
QString DataGrid::FilterEditCondition(FilterEditKind kind, const QString &text)
{
    if (text.isEmpty())
        return QString();
    switch (kind) {
    case FilterEditKind::StartsWith: return text + u'*';
    case FilterEditKind::EndsWith: return u'*' + text;
    case FilterEditKind::Contains: return u'*' + text + u'*';
    case FilterEditKind::NotContains: return QStringLiteral("!*") + text + u'*';
    case FilterEditKind::Equal: return u'=' + text;
    case FilterEditKind::NotEqual: return QStringLiteral("<>") + text;
    }
    return text;
}

void DataGrid::ApplyFilterEdit(int col)
{
    const QString condition = FilterEditCondition(FilterEditKindOf(col), FilterEditText(col));
    if (condition.isEmpty()) {
        RemoveFilterCondition(col);
        return;
    }
    // Switched on directly in m_rows: SetFilterActive would rebuild the rows with the old
    // condition, and AddFilterCondition rebuilds them right after.
    m_rows.SetActive(true);
    AddFilterCondition(col, condition);
}

// ------------------------------------------------------------------------------------------------
// Floating footer

void DataGrid::SetFloatingFooterVisible(bool on)
{
    m_footerVisible = on;
    m_footerStrip->setVisible(on);
}

void DataGrid::SetFooterText(int col, const QString &text)
{
    m_footerTexts.insert(col, text);
    // A total cut at its left edge reads as another number: its column grows to hold it whole,
    // in the strip's bold font and inside the strip's padding.
    if (const int width = ColWidth(col); width > 0 && !text.isEmpty()) {
        // ColWidth gives 0 for a hidden column, which is passed over because SetColWidth would
        // show it again.
        QFont bold = m_footerStrip->font();
        bold.setBold(true);
        const int needed = QFontMetrics(bold).horizontalAdvance(text) + 2 * kFooterPadding + 2;
        if (needed > width)
            SetColWidth(col, needed);
    }
    m_footerStrip->update();
}

void DataGrid::SetFooterFloat(int col, double value)
{
    // A total reads as the column's own numbers do (their decimals, their negatives): the owner
    // is asked for the column's format at the footer row, as it is for each cell.
    bool isFloat = false;
    QString format = FloatFormat;
    // In a grid without data the last row may be a header row, so the row passed is kept from
    // falling below the first one after the fixed rows.
    if (OnGetFloatFormat)
        OnGetFloatFormat(col, qMax(FixedRows(), RowCount() - 1), isFloat, format);
    // A format the owner set counts if it also called the column a number; otherwise the grid's
    // own FloatFormat is used.
    SetFooterText(col, FloatFormatter(isFloat ? format : FloatFormat, value));
}

void DataGrid::ClearFooter()
{
    m_footerTexts.clear();
    m_footerStrip->update();
}

// The total is left to the hook, which does nothing by default.
void DataGrid::CalcFooter(int col)
{
    DoFooterCalculated(col);
}

void DataGrid::DoFooterCalculated(int) {}

// ------------------------------------------------------------------------------------------------
// Search footer and finding

bool DataGrid::SearchFooterVisible() const
{
    // isHidden tells what was asked for even while the grid itself is not on screen, where
    // isVisible would answer false.
    return !m_searchFooter->isHidden();
}

void DataGrid::SetSearchFooterVisible(bool on)
{
    m_searchFooter->setVisible(on);
    if (on)
        m_searchFooter->Edit()->setFocus();
}

QPoint DataGrid::Find(const QString &text, const FindParams &params)
{
    m_findText = text;
    m_findParams = params;
    m_findPoint = QPoint(-1, -1);
    // Backward, the start is one past the row's last cell, so the first step lands on that cell;
    // forward, it is the check column, which is never searched.
    if (params.fromCurrent) {
        // Start just before (or after) the current row's cells, so that they are searched too.
        m_findPoint = QPoint(params.forward ? 0 : ColCount(), Row());
    }
    return params.forward ? FindNext() : FindPrevious();
}

namespace {
bool cellMatches(const QString &cell, const QString &text, const FindParams &p, DataGridCondition::TextFold fold)
{
    // With a fold both sides are folded and compared exactly, so what counts as equal is the
    // fold's choice. Without one, Qt's own case rules apply.
    if (!p.matchCase && fold) {
        const QString folded = fold(cell), sought = fold(text);
        return p.wholeCell ? folded == sought : folded.contains(sought);
    }
    const Qt::CaseSensitivity cs = p.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    return p.wholeCell ? cell.compare(text, cs) == 0 : cell.contains(text, cs);
}
} // namespace

QPoint DataGrid::FindNext()
{
    return FindStep(true);
}

QPoint DataGrid::FindPrevious()
{
    return FindStep(false);
}

// Walks the cells of the data rows from the last match (or from the start or end), row by row,
// one cell at a time in the direction asked, and stops at the next cell that matches.
QPoint DataGrid::FindStep(bool forward)
{
    if (m_findText.isEmpty() || DataRowCount() == 0)
        return QPoint(-1, -1);
    const int cols = ColCount();
    const int first = FixedRows(), last = FixedRows() + DataRowCount() - 1;
    // The cells are numbered row by row: with 5 columns, column 3 of the second data row is 1 * 5
    // + 3 = 8. Rows times columns may pass the range of int.
    const qint64 end = qint64(last - first + 1) * cols;
    // Both starts lie just outside the cells, so the first step reaches the first or the last one.
    qint64 pos = forward ? -1 : end;
    // A last match outside the present rows, as after a filter has shortened them, is not used and
    // the search starts afresh.
    if (m_findPoint.y() >= first && m_findPoint.y() <= last && m_findPoint.x() >= 0)
        pos = qint64(m_findPoint.y() - first) * cols + m_findPoint.x();
    for (pos += forward ? 1 : -1; pos >= 0 && pos < end; pos += forward ? 1 : -1) {
        const int row = first + int(pos / cols), col = int(pos % cols);
        // Passes over the check column, hidden columns and, when one column is to be searched, the
        // others.
        if (col < 1 || (m_findParams.column > 0 && col != m_findParams.column) || m_view->isColumnHidden(col))
            continue;
        if (cellMatches(Cells(col, row), m_findText, m_findParams, m_textFold)) {
            m_findPoint = QPoint(col, row);
            SetRow(row);
            return m_findPoint;
        }
    }
    // Nothing more was found, so the next FindNext starts again at the top and the next
    // FindPrevious at the bottom.
    m_findPoint = QPoint(-1, -1);
    return m_findPoint;
}

// ------------------------------------------------------------------------------------------------
// Columns

int DataGrid::ColWidth(int col) const
{
    return m_view->isColumnHidden(col) ? 0 : m_view->columnWidth(col);
}

// The column counts as stretched just while it has the width FitToWidth gave it: once the user
// drags it, the new width is its own.
bool DataGrid::IsFitStretched(int col) const
{
    return col == m_fitCol && col >= 0 && col < ColCount() && !m_view->isColumnHidden(col) &&
           m_view->columnWidth(col) == m_fitWidth;
}

int DataGrid::DesignColWidth(int col) const
{
    // A column of 80 stretched to 120 has an extra of 40 and gives 80. One cut from 200 to 150 has
    // an extra of -50 and gives 200.
    return IsFitStretched(col) ? m_fitWidth - m_fitExtra : ColWidth(col);
}

void DataGrid::SetColWidth(int col, int width)
{
    if (col < 0 || col >= ColCount())
        return;
    // A width set from outside is the column's own: no stretch of it is left to take back.
    if (col == m_fitCol)
        m_fitCol = -1;
    // A width of zero or less hides the column, and a positive one shows it again.
    if (width <= 0) {
        m_view->setColumnHidden(col, true);
    } else {
        m_view->setColumnHidden(col, false);
        m_view->setColumnWidth(col, width);
    }
    m_header->PlaceEdits();
}

void DataGrid::FitToWidth()
{
    // The last stretch is taken back first: a view that shrank would otherwise keep the column
    // as wide as the larger view it once filled, and its values would need a horizontal scroll.
    if (IsFitStretched(m_fitCol))
        m_view->setColumnWidth(m_fitCol, qMax(1, m_fitWidth - m_fitExtra));
    m_fitCol = -1;
    int total = 0;
    int last = -1;
    for (int c = 0; c < ColCount(); ++c) {
        if (!m_view->isColumnHidden(c)) {
            total += m_view->columnWidth(c);
            last = c;
        }
    }
    // Room for a vertical scroll bar that is not there yet: rows read later would bring it and
    // push the stretched column out of sight.
    QScrollBar *vertical = m_view->verticalScrollBar();
    // The viewport's width already leaves out a scroll bar that is visible, so its room is
    // subtracted just when it is not.
    const int room = m_view->viewport()->width() - (vertical->isVisible() ? 0 : vertical->sizeHint().width());
    // Columns of 420 in a room of 500 leave 80: a last visible column of 100 grows to 180. The
    // check column is never stretched, as last must be above 0.
    if (last > 0 && total > 0 && total < room) {
        m_fitExtra = room - total;
        m_fitWidth = m_view->columnWidth(last) + m_fitExtra;
        m_fitCol = last;
        m_view->setColumnWidth(last, m_fitWidth);
    } else if (total > room && m_yieldCol >= 0 && m_yieldCol < ColCount() && !m_view->isColumnHidden(m_yieldCol)) {
        const int own = m_view->columnWidth(m_yieldCol);
        // Columns 60 too wide, with a yielding column of 150 that may shrink to 100, give a cut of
        // 50, the lesser of 60 and 50; the remaining 10 are left to scrolling.
        const int cut = qMin(total - room, own - m_yieldLeast);
        if (cut > 0) {
            // The extra is negative here, so taking it back widens the column again.
            m_fitExtra = -cut;
            m_fitWidth = own - cut;
            m_fitCol = m_yieldCol;
            m_view->setColumnWidth(m_yieldCol, m_fitWidth);
        }
    }
    m_header->PlaceEdits();
}

void DataGrid::SetYieldingColumn(int col, int leastWidth)
{
    // A negative column turns yielding off. The setting takes effect at the next FitToWidth.
    m_yieldCol = col;
    // At least one pixel is kept, so yielding never brings the column to zero width.
    m_yieldLeast = qMax(1, leastWidth);
}

void DataGrid::PlaceStrips()
{
    m_header->PlaceEdits();
    m_footerStrip->update();
}

// ------------------------------------------------------------------------------------------------
// Mouse and keys of the view

void DataGrid::ViewMouseReleased(QMouseEvent *event)
{
    if (OnMouseUp)
        OnMouseUp(event->button(), event->modifiers(), event->position().toPoint());
}

void DataGrid::SetSpinEditColumn(int col, int minimum, int maximum)
{
    m_spinColumn = col;
    m_spinMinimum = minimum;
    m_spinMaximum = maximum;
    // The triggers hold for the whole view, not for one column; a negative column makes the grid
    // read-only again.
    m_view->setEditTriggers(col >= 0 ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                           QAbstractItemView::AnyKeyPressed
                                     : QAbstractItemView::NoEditTriggers);
}

void DataGrid::ViewDoubleClicked(QMouseEvent *event)
{
    const QModelIndex i = m_view->indexAt(event->position().toPoint());
    // A double click below the last row or beside the columns meets no cell and is not reported.
    if (i.isValid() && OnDblClickCell)
        OnDblClickCell(i.row() + FixedRows(), i.column());
}

bool DataGrid::ViewKeyPressed(QKeyEvent *event)
{
    bool handled = false;
    if (OnKeyDown)
        OnKeyDown(event, handled);
    // True when the owner has dealt with the key; without a callback it is false.
    return handled;
}

} // namespace grid
