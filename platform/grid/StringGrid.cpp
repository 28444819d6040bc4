/*
 * Keeps cell texts and owned objects in a vector of rows and shows them through a table view whose
 * model leaves out the fixed top rows, so row numbers shift by FFixedRows wherever grid
 * coordinates meet model indexes. Changes of size happen between the model's begin and end calls
 * or inside a reset, while a changed text is announced by CellChanged, which stays silent during a
 * bulk update. Keys and clicks pass the rule methods and the form's handlers before a cell is
 * entered, edited or toggled. Overlay views hold fixed columns and footers in place and are laid
 * out again when the model, the sizes or the vertical scroll position change.
 */
#include "platform/grid/StringGrid.h"

#include "platform/grid/DataGridCondition.h"
#include "platform/grid/EditLink.h"
#include "platform/grid/StringGridFrozen.h"
#include "platform/grid/StringGridParts.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>

namespace grid {

// --- the edit link's defaults ----------------------------------------------------------------------

void EditLink::DestroyEditor()
{
    // The control is hidden and not deleted, so the link can lend the same one to the next cell. A
    // link without a control is left alone here and in the two methods below.
    if (QWidget *control = GetEditControl())
        control->hide();
}

void EditLink::SetRect(const QRect &ARect)
{
    if (QWidget *control = GetEditControl())
        control->setGeometry(ARect);
}

void EditLink::SetFocus()
{
    if (QWidget *control = GetEditControl())
        control->setFocus();
}

// AKey is a reference so that an override can change the key for its caller; this default leaves
// it as it came.
void EditLink::EditKeyDown(int &AKey, Qt::KeyboardModifiers AShift)
{
    Q_UNUSED(AKey);
    Q_UNUSED(AShift);
}

// --- the grid ---------------------------------------------------------------------------------------

StringGrid::StringGrid(QWidget *AParent)
    : QTableView(AParent)
    , FModel(new StringGridModel(this))
    , FDelegate(new StringGridDelegate(this))
{
    // Five rows of FColCount cells must stand before setModel, because the view may ask the model
    // for its size at once. With the default single fixed row, four of them lie below the
    // headings.
    FRows.resize(5);
    for (RowCells &row : FRows)
        row.resize(std::size_t(FColCount));
    setModel(FModel);
    setItemDelegate(FDelegate);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked
                    | QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    // Tab is handled by MoveNext, which knows fixed columns, hidden columns and the selection
    // rules; the view's own Tab handling would bypass them.
    setTabKeyNavigation(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // Runs before the overlay views exist: SyncFrozenParts, called from here, returns while
    // FFrozenCols is still null.
    SetDefaultRowHeight(24);
    // Laid over the grid in this order, the corner on top; they follow every change of the
    // model and of the sizes after the views' own handlers have run.
    FFrozenCols = new StringGridFrozenView(this, StringGridFrozenView::Part::FixedCols);
    FFrozenFooters = new StringGridFrozenView(this, StringGridFrozenView::Part::Footers);
    FFrozenCorner = new StringGridFrozenView(this, StringGridFrozenView::Part::Corner);
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved,
                        &QAbstractItemModel::columnsInserted, &QAbstractItemModel::columnsRemoved})
        connect(FModel, signal, this, [this] { SyncFrozenParts(); });
    connect(FModel, &QAbstractItemModel::modelReset, this, [this] { SyncFrozenParts(); });
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this] { SyncFrozenParts(); });
    connect(verticalHeader(), &QHeaderView::sectionResized, this, [this] { SyncFrozenParts(); });
    // Scrolling changes no sizes, so it is enough to place the parts again without a full sync.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { PlaceFrozenParts(); });
}

StringGrid::~StringGrid() = default;

bool StringGrid::ValidCell(int ACol, int ARow) const
{
    return ACol >= 0 && ACol < FColCount && ARow >= 0 && ARow < RowCount();
}

// Turns grid coordinates into a model index: with one fixed row, grid row 3 is model row 2. A
// fixed row has no model row and gives an invalid index, which callers must expect.
QModelIndex StringGrid::IndexOf(int ACol, int ARow) const
{
    if (!ValidCell(ACol, ARow) || ARow < FFixedRows)
        return {};
    return FModel->index(ARow - FFixedRows, ACol);
}

void StringGrid::SetColCount(int AValue)
{
    AValue = std::max(AValue, 1);
    if (AValue == FColCount)
        return;
    // The cells and FColCount change between the begin and end calls, so views that read the model
    // after the end call find both in step. Going from 5 to 8 columns announces columns 5 to 7 as
    // new; going back announces the same range as removed and frees the objects in it.
    if (AValue > FColCount) {
        FModel->beginInsertColumns({}, FColCount, AValue - 1);
        FColCount = AValue;
        for (RowCells &row : FRows)
            row.resize(std::size_t(FColCount));
        FModel->endInsertColumns();
    } else {
        FModel->beginRemoveColumns({}, AValue, FColCount - 1);
        FColCount = AValue;
        for (RowCells &row : FRows)
            row.resize(std::size_t(FColCount));
        FModel->endRemoveColumns();
    }
}

void StringGrid::SetRowCount(int AValue)
{
    // The count cannot go below the fixed and footer rows together. Rows are added or cut at the
    // very end, and footers are simply the last rows by number: with one footer, growing from 6 to
    // 8 rows turns row 5 into a data row and makes row 7 the footer.
    AValue = std::max(AValue, FFixedRows + FFixedFooters);
    const int count = RowCount();
    if (AValue > count)
        InsertRowsAt(count, AValue - count);
    else if (AValue < count)
        RemoveRowsAt(AValue, count - AValue);
}

void StringGrid::SetFixedRows(int AValue)
{
    // Moving the border between headings and data renumbers the model's rows, so the whole model
    // is reset instead of inserting or removing rows. The clamp leaves one row below the headings
    // when there are rows at all: 9 fixed rows asked of a grid with 5 become 4. Row changes inside
    // the heading area call this with the unchanged value to get the same reset.
    FModel->beginResetModel();
    FFixedRows = std::clamp(AValue, 0, std::max(0, RowCount() - 1));
    FModel->endResetModel();
    horizontalHeader()->setVisible(FFixedRows > 0);
}

void StringGrid::SetFixedCols(int AValue)
{
    FFixedCols = std::clamp(AValue, 0, FColCount);
    // Columns scroll under the fixed ones by pixels: by whole columns the first data column
    // would go under them at the first step.
    if (FFixedCols > 0)
        setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    SyncFrozenParts();
    viewport()->update();
}

void StringGrid::SetFixedFooters(int AValue)
{
    // Must be stored before SetRowCount, whose lower limit is computed from it. With one fixed
    // row, asking for 3 footers on a grid of 2 rows grows it to 4.
    FFixedFooters = std::max(0, AValue);
    if (RowCount() < FFixedRows + FFixedFooters)
        SetRowCount(FFixedRows + FFixedFooters);
    // By pixels the last data row scrolled to the bottom ends right above the footer rows.
    if (FFixedFooters > 0)
        setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    SyncFrozenParts();
    viewport()->update();
}

int StringGrid::FrozenColsWidth() const
{
    // Hidden columns take no room. The bound by FColCount matters after SetColCount has shrunk the
    // grid, since that leaves FFixedCols as it was.
    int width = 0;
    for (int col = 0; col < std::min(FFixedCols, FColCount); ++col)
        if (!isColumnHidden(col))
            width += columnWidth(col);
    return width;
}

int StringGrid::FooterHeight() const
{
    int height = 0;
    // Rows are counted as the model counts them, without the fixed ones. The start is negative
    // when the model has fewer rows than there are footers, hence the check in the loop.
    for (int row = FModel->rowCount() - FFixedFooters; row < FModel->rowCount(); ++row)
        if (row >= 0)
            height += rowHeight(row);
    return height;
}

void StringGrid::SyncFrozenParts()
{
    if (!FFrozenCols)
        return;
    // A part the grid does not have is not synced, and one whose Sync answers false stays hidden.
    // The corner needs both others. Visibility is set before placing, because PlaceFrozenParts
    // skips hidden parts.
    const bool cols = FFixedCols > 0 && FFrozenCols->Sync();
    const bool footers = FFixedFooters > 0 && FModel->rowCount() >= FFixedFooters && FFrozenFooters->Sync();
    const bool corner = cols && footers && FFrozenCorner->Sync();
    FFrozenCols->setVisible(cols);
    FFrozenFooters->setVisible(footers);
    FFrozenCorner->setVisible(corner);
    PlaceFrozenParts();
}

void StringGrid::PlaceFrozenParts()
{
    if (!FFrozenCols)
        return;
    // The viewport's geometry is in the grid's coordinates, the same ones the overlays are placed
    // in; positions inside the viewport therefore need area.top() added.
    const QRect area = viewport()->geometry();
    const int fixedWidth = std::min(FrozenColsWidth(), area.width());
    if (FFrozenCols->isVisible()) {
        // Starting at the header's top lets the overlay cover the headings of the fixed columns as
        // well. QRect::bottom() is the last row of pixels inside the rectangle, so the height
        // needs the extra 1.
        const int top = horizontalHeader()->isHidden() ? area.top() : horizontalHeader()->geometry().top();
        FFrozenCols->setGeometry(area.left(), top, fixedWidth, area.bottom() + 1 - top);
        FFrozenCols->raise();
    }
    if (FFrozenFooters->isVisible()) {
        const int height = std::min(FooterHeight(), area.height());
        // Under the last data row while the rows do not fill the grid, else on its bottom edge.
        const int firstFooter = FModel->rowCount() - FFixedFooters;
        // For a viewport 200 pixels high and footers 24 high the position is held between 0 and
        // 176: a footer row lying at 96 stays there, one at 300 is pinned to 176. Cutting the
        // height to the viewport's keeps the upper limit from going below 0.
        const int at = std::clamp(rowViewportPosition(firstFooter), 0, area.height() - height);
        FFrozenFooters->setGeometry(area.left(), area.top() + at, area.width(), height);
        FFrozenFooters->raise();
        if (FFrozenCorner->isVisible()) {
            FFrozenCorner->setGeometry(area.left(), area.top() + at, fixedWidth, height);
            FFrozenCorner->raise();
        }
    }
}

void StringGrid::updateGeometries()
{
    QTableView::updateGeometries();
    PlaceFrozenParts();
}

void StringGrid::scrollTo(const QModelIndex &AIndex, ScrollHint AHint)
{
    // The base class counts a cell as visible even under an overlay, so its result is corrected
    // afterwards. With fixed columns 80 wide and a cell at 50, the view scrolls back by 30; with
    // footers from 176 and a cell ending at 190, it scrolls on by 15, so the cell ends at 175. The
    // scroll values are pixels because SetFixedCols and SetFixedFooters switch to scrolling per
    // pixel.
    QTableView::scrollTo(AIndex, AHint);
    if (!AIndex.isValid() || !FFrozenCols)
        return;
    const QRect cell = visualRect(AIndex);
    if (FFrozenCols->isVisible() && AIndex.column() >= FFixedCols && cell.left() < FFrozenCols->width())
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - (FFrozenCols->width() - cell.left()));
    const int footerTop = FFrozenFooters->y() - viewport()->y();
    if (FFrozenFooters->isVisible() && AIndex.row() < FModel->rowCount() - FFixedFooters && cell.bottom() >= footerTop)
        verticalScrollBar()->setValue(verticalScrollBar()->value() + cell.bottom() - footerTop + 1);
}

int StringGrid::DefaultRowHeight() const
{
    return verticalHeader()->defaultSectionSize();
}

void StringGrid::SetDefaultRowHeight(int AValue)
{
    // The header's minimum is lowered first and not raised, so it cannot exceed the new default: a
    // height of 12 pulls a minimum of 20 down to 12, a height of 30 leaves it at 20.
    verticalHeader()->setMinimumSectionSize(std::min(AValue, verticalHeader()->minimumSectionSize()));
    verticalHeader()->setDefaultSectionSize(AValue);
    SyncFrozenParts();
}

void StringGrid::SetColWidths(int ACol, int AWidth)
{
    setColumnWidth(ACol, AWidth);
}

QString StringGrid::Cells(int ACol, int ARow) const
{
    if (!ValidCell(ACol, ARow))
        return {};
    return FRows[std::size_t(ARow)][std::size_t(ACol)].Text;
}

void StringGrid::SetCells(int ACol, int ARow, const QString &AText)
{
    // Writes without asking CanEditCell, so program code can fill headings, fixed columns and
    // footers too. A cell outside the grid is ignored, and an unchanged text causes no signal.
    if (!ValidCell(ACol, ARow))
        return;
    QString &text = FRows[std::size_t(ARow)][std::size_t(ACol)].Text;
    if (text == AText)
        return;
    text = AText;
    CellChanged(ACol, ARow);
}

void StringGrid::CellChanged(int ACol, int ARow)
{
    // EndUpdate announces the whole grid, so single changes can be dropped while an update is
    // open.
    if (FUpdateCount > 0)
        return;
    // Fixed rows are not in the model; a change in one of them is announced as a change of the
    // column's header section.
    if (ARow < FFixedRows) {
        emit FModel->headerDataChanged(Qt::Horizontal, ACol, ACol);
        return;
    }
    const QModelIndex index = IndexOf(ACol, ARow);
    emit FModel->dataChanged(index, index);
}

CellObject *StringGrid::Objects(int ACol, int ARow) const
{
    if (!ValidCell(ACol, ARow))
        return nullptr;
    return FRows[std::size_t(ARow)][std::size_t(ACol)].Object.get();
}

void StringGrid::SetObject(int ACol, int ARow, std::unique_ptr<CellObject> AObject)
{
    // For a cell outside the grid the object is still taken from the caller and is freed when the
    // call returns.
    if (ValidCell(ACol, ARow))
        FRows[std::size_t(ARow)][std::size_t(ACol)].Object = std::move(AObject);
}

std::unique_ptr<CellObject> StringGrid::TakeObject(int ACol, int ARow)
{
    if (!ValidCell(ACol, ARow))
        return {};
    // Moving out leaves the cell's pointer null, so Objects gives nullptr from then on. The text
    // stays.
    return std::move(FRows[std::size_t(ARow)][std::size_t(ACol)].Object);
}

void StringGrid::SetFloatFormat(const QString &AValue)
{
    FFloatFormat = AValue;
    viewport()->update();
}

void StringGrid::InsertRows(int ARow, int ACount)
{
    InsertRowsAt(ARow, ACount);
}

void StringGrid::RemoveRows(int ARow, int ACount)
{
    RemoveRowsAt(ARow, ACount);
}

void StringGrid::InsertRowsAt(int ARow, int ACount)
{
    // A position past the end appends and a negative one inserts at the top.
    ARow = std::clamp(ARow, 0, RowCount());
    if (ACount <= 0)
        return;
    // An insertion above the first data row has no model position to announce. The number of fixed
    // rows stays, so old headings are pushed down: with one fixed row, a row inserted at 0 makes
    // the old heading the first data row, and the reset in SetFixedRows shows that.
    const bool visible = ARow >= FFixedRows;
    if (visible)
        FModel->beginInsertRows({}, ARow - FFixedRows, ARow - FFixedRows + ACount - 1);
    std::vector<RowCells> rows(static_cast<std::size_t>(ACount));
    for (RowCells &row : rows)
        row.resize(std::size_t(FColCount));
    // A cell owns its object through a unique_ptr and cannot be copied, so the new rows are moved
    // in.
    FRows.insert(FRows.begin() + ARow, std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    if (visible)
        FModel->endInsertRows();
    else
        SetFixedRows(FFixedRows);
}

void StringGrid::RemoveRowsAt(int ARow, int ACount)
{
    if (ARow < 0 || ACount <= 0 || ARow >= RowCount())
        return;
    // The count is cut to what exists: 10 rows from row 3 of a 5-row grid removes 2.
    ACount = std::min(ACount, RowCount() - ARow);
    // An open editor is closed while the rows still have their old numbers; afterwards its text
    // could land in a row that moved up.
    if (EditMode())
        HideInplaceEdit();
    const bool visible = ARow >= FFixedRows;
    if (visible)
        FModel->beginRemoveRows({}, ARow - FFixedRows, ARow - FFixedRows + ACount - 1);
    FRows.erase(FRows.begin() + ARow, FRows.begin() + ARow + ACount);
    // When removal starts among the headings, data rows move up into their place. SetFixedRows
    // then limits the fixed count to the rows that are left and resets the model.
    if (visible)
        FModel->endRemoveRows();
    else
        SetFixedRows(FFixedRows);
}

void StringGrid::InsertCols(int ACol, int ACount)
{
    ACol = std::clamp(ACol, 0, FColCount);
    if (ACount <= 0)
        return;
    FModel->beginInsertColumns({}, ACol, ACol + ACount - 1);
    for (RowCells &row : FRows) {
        // Cells cannot be copied, so a fresh batch is made for each row and moved in. FColCount is
        // raised before the end call, when views may read the model again.
        std::vector<Cell> cells(static_cast<std::size_t>(ACount));
        row.insert(row.begin() + ACol, std::make_move_iterator(cells.begin()), std::make_move_iterator(cells.end()));
    }
    FColCount += ACount;
    FModel->endInsertColumns();
}

void StringGrid::RemoveCols(int ACol, int ACount)
{
    if (ACol < 0 || ACol >= FColCount || ACount <= 0)
        return;
    ACount = std::min(ACount, FColCount - ACol);
    // This can only happen from column 0. Removing 5 of 5 columns becomes 4, so the last column
    // survives; with a single column the count drops to 0 and nothing is done.
    if (ACount == FColCount)
        --ACount; // a grid keeps one column
    if (ACount <= 0)
        return;
    if (EditMode())
        HideInplaceEdit();
    FModel->beginRemoveColumns({}, ACol, ACol + ACount - 1);
    for (RowCells &row : FRows)
        row.erase(row.begin() + ACol, row.begin() + ACol + ACount);
    FColCount -= ACount;
    FModel->endRemoveColumns();
}

bool StringGrid::AddRow()
{
    bool canAdd = true;
    if (OnCanAddRow)
        OnCanAddRow(canAdd);
    if (!canAdd)
        return false;
    // The new row takes the number of the first footer, which moves down: with 6 rows and one
    // footer, the row goes in at 5 and the footer becomes row 6. InsertRowsAt is called directly,
    // so an override of InsertRows does not run. OnAutoAddRow comes last and can already fill the
    // row.
    const int row = LastDataRow() + 1;
    InsertRowsAt(row, 1);
    if (OnAutoAddRow)
        OnAutoAddRow(row);
    return true;
}

void StringGrid::ClearRect(int ACol1, int ARow1, int ACol2, int ARow2)
{
    // The rectangle is cut to the grid, and a reversed one clears nothing. Objects go without a
    // signal; CellChanged is called only where a text was there to clear.
    ACol1 = std::max(ACol1, 0);
    ARow1 = std::max(ARow1, 0);
    ACol2 = std::min(ACol2, FColCount - 1);
    ARow2 = std::min(ARow2, RowCount() - 1);
    for (int row = ARow1; row <= ARow2; ++row)
        for (int col = ACol1; col <= ACol2; ++col) {
            Cell &cell = FRows[std::size_t(row)][std::size_t(col)];
            cell.Object.reset();
            if (!cell.Text.isEmpty()) {
                cell.Text.clear();
                CellChanged(col, row);
            }
        }
}

void StringGrid::ClearNormalCells()
{
    ClearRect(FFixedCols, FFixedRows, FColCount - 1, LastDataRow());
}

namespace {

// The number a financial cell shows; false for a text that is none.
bool FinancialNumber(QString AText, const QString &APrefix, const QString &ASuffix,
                     const std::function<QString(const QString &)> &APlain, double &AValue)
{
    // Prefix and suffix are taken off outside the parentheses, and the second trim removes the
    // space that stood between them and the number. With the suffix "EUR", "(12.5) EUR" becomes
    // "(12.5)", then "12.5", and is returned as -12.5.
    AText = AText.trimmed();
    if (!APrefix.isEmpty() && AText.startsWith(APrefix))
        AText.remove(0, APrefix.size());
    if (!ASuffix.isEmpty() && AText.endsWith(ASuffix))
        AText.chop(ASuffix.size());
    AText = AText.trimmed();
    bool negative = false;
    if (AText.size() >= 2 && AText.front() == u'(' && AText.back() == u')') {
        negative = true;
        AText = AText.mid(1, AText.size() - 2);
    }
    // The number as a cell keeps it ('.' before the decimals), else as the grid reads a number
    // typed with the user's marks (APlain gives the kept form of it).
    const auto read = DataGridCondition::ValueReaders().Number;
    double value = 0.0;
    const bool ok = read(AText, value) || read(APlain(AText), value);
    AValue = negative ? -value : value;
    return ok;
}

} // namespace

void StringGrid::SortByColumn(int ACol, bool AAscending)
{
    // Fewer than two data rows leave nothing to order.
    if (ACol < 0 || ACol >= FColCount || LastDataRow() <= FFixedRows)
        return;
    if (EditMode())
        HideInplaceEdit();
    QString prefix;
    QString suffix;
    const SortStyle style = GetFormat(ACol, prefix, suffix);
    struct Key
    {
        bool isNumber = false;
        double number = 0;
        QString text;
    };
    const auto first = FRows.begin() + FFixedRows;
    const auto last = FRows.begin() + LastDataRow() + 1;
    std::vector<std::pair<Key, RowCells>> rows;
    // The key's text is copied before the row is moved away. From here until the rows are written
    // back, the data rows in FRows are hollow, so nothing may read cells from them in between.
    for (auto row = first; row != last; ++row) {
        Key key;
        key.text = (*row)[std::size_t(ACol)].Text;
        if (style == SortStyle::Numeric)
            key.isNumber = DataGridCondition::ValueReaders().Number(key.text, key.number);
        else if (style == SortStyle::Financial)
            key.isNumber = FinancialNumber(key.text, prefix, suffix,
                                           [this](const QString &AText) { return FloatCellText(AText); }, key.number);
        rows.emplace_back(std::move(key), std::move(*row));
    }
    // Texts that are no number come before the numbers.
    auto less = [style](const Key &A, const Key &B) {
        // Ascending, a numeric column holding "10", "n/a" and "2" becomes "n/a", 2, 10, while an
        // alphabetic one gives "10", "2", "n/a". Descending order puts the texts after the
        // numbers.
        if (style == SortStyle::Alphabetic)
            return QString::compare(A.text, B.text, Qt::CaseInsensitive) < 0;
        if (A.isNumber != B.isNumber)
            return !A.isNumber;
        return A.isNumber ? A.number < B.number : QString::compare(A.text, B.text, Qt::CaseInsensitive) < 0;
    };
    // Descending order swaps the arguments instead of negating the result. Negation would call
    // equal rows less than each other, which std::stable_sort does not allow; swapping keeps equal
    // rows in their old order both ways.
    std::stable_sort(rows.begin(), rows.end(), [&](const auto &A, const auto &B) {
        return AAscending ? less(A.first, B.first) : less(B.first, A.first);
    });
    // No persistent index is moved here, so the current cell keeps its position and does not
    // travel with its row.
    emit FModel->layoutAboutToBeChanged();
    auto to = first;
    for (auto &row : rows)
        *to++ = std::move(row.second);
    emit FModel->layoutChanged();
    if (FModel->rowCount() > 0)
        emit FModel->dataChanged(FModel->index(0, 0), FModel->index(FModel->rowCount() - 1, FColCount - 1));
}

void StringGrid::BeginUpdate()
{
    // Calls may be nested, and painting resumes with the outermost EndUpdate. A BeginUpdate
    // without its EndUpdate leaves the grid unpainted and its text changes unannounced.
    ++FUpdateCount;
    setUpdatesEnabled(false);
}

void StringGrid::EndUpdate()
{
    // A surplus call is ignored, so the counter cannot go negative.
    if (FUpdateCount == 0)
        return;
    if (--FUpdateCount > 0)
        return;
    setUpdatesEnabled(true);
    // CellChanged was silent during the update, so the model's whole range and the headings are
    // announced at once.
    if (FModel->rowCount() > 0)
        emit FModel->dataChanged(FModel->index(0, 0), FModel->index(FModel->rowCount() - 1, FColCount - 1));
    emit FModel->headerDataChanged(Qt::Horizontal, 0, FColCount - 1);
}

int StringGrid::Col() const
{
    const QModelIndex index = currentIndex();
    // Without a current cell the first data column is given, as Row gives the first data row, so
    // key handling has a starting point.
    return index.isValid() ? index.column() : FFixedCols;
}

int StringGrid::Row() const
{
    const QModelIndex index = currentIndex();
    return index.isValid() ? index.row() + FFixedRows : FFixedRows;
}

bool StringGrid::FocusCell(int ACol, int ARow)
{
    // Fixed cells are refused before SelectCell, so the form's selection handler is not asked
    // about them from here.
    if (!ValidCell(ACol, ARow) || IsFixedCell(ACol, ARow) || !SelectCell(ACol, ARow))
        return false;
    // Moving now would close the editor whose value is being taken (taking it a second time) or
    // hand the focus back to it while it is being left, which resolves its text again.
    if (FDelegate->Committing()) {
        // True means here that the move was noted; Col and Row still give the old cell when this
        // returns.
        FDelegate->NoteMoveTo(ACol, ARow);
        return true;
    }
    // The cell asked for wins over one that the rules of the edit being taken chose.
    if (EditMode())
        FDelegate->CommitAndClose(StringGridDelegate::RulesMove::Ignore);
    // The index is made after the commit, so it fits the rows as they are by then.
    setCurrentIndex(IndexOf(ACol, ARow));
    if (Navigation.AlwaysEdit && CanEditCell(ARow, ACol))
        edit(currentIndex());
    return true;
}

void StringGrid::EditCell(int ACol, int ARow)
{
    // When the cell is already current, FocusCell and its selection rule are skipped. After a move
    // with AlwaysEdit the editor may be open already, which the EditMode check below takes into
    // account.
    if (Col() != ACol || Row() != ARow) {
        if (!FocusCell(ACol, ARow))
            return;
    }
    if (!EditMode() && CanEditCell(ARow, ACol))
        edit(currentIndex());
}

bool StringGrid::EditMode() const
{
    return FDelegate->OpenEditor() != nullptr;
}

void StringGrid::HideInplaceEdit()
{
    FDelegate->CommitAndClose();
}

bool StringGrid::TakePendingEdit()
{
    return FDelegate->TakePending();
}

std::vector<int> StringGrid::SelectedRows() const
{
    std::vector<int> rows;
    if (selectionModel())
        for (const QModelIndex &index : selectionModel()->selectedIndexes())
            rows.push_back(index.row() + FFixedRows);
    if (rows.empty() && currentIndex().isValid())
        rows.push_back(Row());
    // Several selected cells may share a row. With one fixed row, indexes in model rows 2, 1 and 2
    // give 3, 2, 3 and end as 2, 3.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

void StringGrid::SetColMaxLength(int ACol, int AMaxLength)
{
    if (AMaxLength > 0)
        FColMaxLength.insert(ACol, AMaxLength);
    else
        FColMaxLength.remove(ACol);
}

void StringGrid::SetEditLink(EditLink *ALink)
{
    // The grid keeps a plain pointer and does not delete it, so the link must live as long as it
    // is set here. Null takes the link away.
    FEditLink = ALink;
    if (ALink)
        ALink->SetGrid(this);
}

// --- rules and events ----------------------------------------------------------------------------

bool StringGrid::SelectCell(int ACol, int ARow)
{
    // The rule methods below share this pattern: a default answer is handed to the form's handler
    // by reference, and what the handler leaves in it is returned.
    bool canSelect = true;
    if (OnSelectCell)
        OnSelectCell(ACol, ARow, canSelect);
    return canSelect;
}

bool StringGrid::edit(const QModelIndex &AIndex, EditTrigger ATrigger, QEvent *AEvent)
{
    if (AIndex.isValid()) {
        bool allowed = false;
        // A handler that raises an error leaves allowed false, so no editor opens. Otherwise the
        // exception would travel on through Qt's event code.
        Guard([&] { allowed = CanEditCell(AIndex.row() + FFixedRows, AIndex.column()); });
        if (!allowed)
            return false;
    }
    return QTableView::edit(AIndex, ATrigger, AEvent);
}

bool StringGrid::CanEditCell(int ARow, int ACol)
{
    // The handler is called for fixed cells too and its answer stands. Mind the argument order:
    // this rule takes the row first, SelectCell and FocusCell the column.
    bool canEdit = !IsFixedCell(ACol, ARow);
    if (OnCanEditCell)
        OnCanEditCell(ARow, ACol, canEdit);
    return canEdit;
}

bool StringGrid::CanClickCell(int ARow, int ACol)
{
    bool allow = true;
    if (OnCanClickCell)
        OnCanClickCell(ARow, ACol, allow);
    return allow;
}

Qt::Alignment StringGrid::GetAlignment(int ARow, int ACol)
{
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    if (OnGetAlignment)
        OnGetAlignment(ARow, ACol, alignment);
    return alignment;
}

bool StringGrid::GetFloatFormat(int ACol, int ARow, QString &AFloatFormat)
{
    bool isFloat = false;
    // The grid's own format is filled in first, so a handler may mark a cell as float without
    // naming a format.
    AFloatFormat = FFloatFormat;
    if (OnGetFloatFormat)
        OnGetFloatFormat(ACol, ARow, isFloat, AFloatFormat);
    return isFloat;
}

SortStyle StringGrid::GetFormat(int ACol, QString &APrefix, QString &ASuffix)
{
    SortStyle style = SortStyle::Alphabetic;
    if (OnGetFormat)
        OnGetFormat(ACol, style, APrefix, ASuffix);
    return style;
}

EditorType StringGrid::GetEditorType(int ACol, int ARow)
{
    EditorType editor = EditorType::Normal;
    if (OnGetEditorType)
        OnGetEditorType(ACol, ARow, editor);
    return editor;
}

void StringGrid::EditCellDone(int ACol, int ARow)
{
    if (OnEditCellDone)
        OnEditCellDone(ACol, ARow);
}

bool StringGrid::CanInsertRow(int ARow)
{
    bool canInsert = Navigation.AllowInsertRow;
    if (OnCanInsertRow)
        OnCanInsertRow(ARow, canInsert);
    return canInsert;
}

void StringGrid::AutoDeleteRow(int ARow)
{
    if (OnAutoDeleteRow)
        OnAutoDeleteRow(ARow);
}

void StringGrid::DoKeyDown(int &AKey, Qt::KeyboardModifiers AShift)
{
    if (OnKeyDown)
        OnKeyDown(AKey, AShift);
}

QString StringGrid::DisplayText(int ACol, int ARow)
{
    const QString text = Cells(ACol, ARow);
    // Footers show their sums in the column's format; headings and fixed columns as they are.
    if (text.isEmpty() || ARow < FFixedRows || ACol < FFixedCols)
        return text;
    QString format;
    if (!GetFloatFormat(ACol, ARow, format))
        return text;
    return FormatFloat(text, format);
}

QString StringGrid::FormatFloat(const QString &AText, const QString &AFloatFormat) const
{
    Q_UNUSED(AFloatFormat);
    return AText;
}

bool StringGrid::Guard(const std::function<void()> &AWork)
{
    // ShowError is called inside the catch block, where the exception is still the current one.
    try {
        AWork();
        return true;
    } catch (...) {
        ShowError();
        return false;
    }
}

void StringGrid::ShowError()
{
    try {
        // Throws the current exception again to sort it by type. Without one being handled, this
        // statement ends the program, so overrides that do the same must also be called from a
        // catch block.
        throw;
    } catch (const std::exception &error) {
        qWarning("%s", error.what());
    } catch (...) {
        qWarning("unknown error in a grid");
    }
}

// --- keys and mouse ------------------------------------------------------------------------------

bool StringGrid::MoveNext(bool AForward)
{
    int col = Col();
    int row = Row();
    const int startRow = row;
    const int firstCol = FFixedCols;
    for (;;) {
        // Walks cell by cell until FocusCell accepts one. With columns 0 to 2 and column 0 fixed,
        // a step right from column 2 goes to column 1 of the next row, and a step left from column
        // 1 goes to column 2 of the row above. The row limits end the search when cells keep
        // refusing.
        col += AForward ? 1 : -1;
        if (col >= FColCount) {
            col = firstCol;
            ++row;
            // Only the next row is tried: a line below an unfilled one is never reached by Tab.
            if (row > startRow + 1)
                return false;
            // The conditions run from left to right, so AddRow is reached after the option and the
            // rule for the last row agreed. The row goes in above the footers, so the number in
            // row then belongs to the new data row.
            if (row > LastDataRow() && !(Navigation.AdvanceInsert && CanInsertRow(row - 1) && AddRow()))
                return false;
        } else if (col < firstCol) {
            col = FColCount - 1;
            --row;
            if (row < FFixedRows || row < startRow - 1)
                return false;
        }
        if (isColumnHidden(col) || columnWidth(col) == 0)
            continue;
        if (FocusCell(col, row))
            return true;
    }
}

bool StringGrid::StepInRow(int AFromCol, int AStep)
{
    // A start outside the data columns runs no step, so Left in the first data column and Right in
    // the last one do nothing.
    for (int col = AFromCol; col >= FFixedCols && col < FColCount; col += AStep)
        if (!isColumnHidden(col) && columnWidth(col) > 0 && FocusCell(col, Row()))
            return true;
    return false;
}

void StringGrid::KeyDown(int AKey, Qt::KeyboardModifiers AShift)
{
    // AKey is this method's own copy. A handler that sets it to 0 swallows the key; one that
    // writes another key makes the switch act on that one.
    DoKeyDown(AKey, AShift);
    switch (AKey) {
    case 0:
        return;
    case Qt::Key_Tab:
        MoveNext(!(AShift & Qt::ShiftModifier));
        return;
    case Qt::Key_Backtab:
        MoveNext(false);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (Navigation.AdvanceOnEnter)
            MoveNext(true);
        else if (!EditMode())
            EditCell(Col(), Row());
        return;
    case Qt::Key_Down:
        if (Row() < LastDataRow())
            FocusCell(Col(), Row() + 1);
        else if (CanInsertRow(Row()) && AddRow())
            FocusCell(Col(), Row() + 1);
        return;
    case Qt::Key_Up:
        // From the first data row this names a heading row, which FocusCell refuses, so the
        // current cell stays.
        FocusCell(Col(), Row() - 1);
        return;
    case Qt::Key_Left:
        StepInRow(Col() - 1, -1);
        return;
    case Qt::Key_Right:
        StepInRow(Col() + 1, 1);
        return;
    case Qt::Key_Home:
        StepInRow(FFixedCols, 1);
        return;
    case Qt::Key_End:
        StepInRow(FColCount - 1, -1);
        return;
    case Qt::Key_PageDown:
        // A page is the number of default-height rows that fit the viewport and at least one: 240
        // pixels at 24 a row moves 10 rows, stopping at the last data row.
        FocusCell(Col(), std::min(LastDataRow(), Row() + std::max(1, viewport()->height() / DefaultRowHeight())));
        return;
    case Qt::Key_PageUp:
        FocusCell(Col(), std::max(FFixedRows, Row() - std::max(1, viewport()->height() / DefaultRowHeight())));
        return;
    case Qt::Key_Delete:
        if (Navigation.AllowDeleteRow && !EditMode() && IsDataRow(Row())) {
            const int row = Row();
            // RemoveRows is virtual, so a derived grid's version runs for a row the user deletes.
            // If that was the last data row, an empty one replaces it. AutoDeleteRow is told the
            // old number after the row is gone.
            RemoveRows(row, 1);
            if (LastDataRow() < FFixedRows)
                InsertRowsAt(FFixedRows, 1);
            AutoDeleteRow(row);
        }
        return;
    case Qt::Key_F2:
        EditCell(Col(), Row());
        return;
    default:
        return;
    }
}

void StringGrid::SetCheckBoxColumn(int ACol, bool AOn)
{
    const auto found = std::find(FCheckBoxCols.begin(), FCheckBoxCols.end(), ACol);
    if (AOn && found == FCheckBoxCols.end())
        FCheckBoxCols.push_back(ACol);
    else if (!AOn && found != FCheckBoxCols.end())
        FCheckBoxCols.erase(found);
    viewport()->update();
}

bool StringGrid::IsCheckBoxColumn(int ACol) const
{
    return std::find(FCheckBoxCols.begin(), FCheckBoxCols.end(), ACol) != FCheckBoxCols.end();
}

bool StringGrid::ToggleCheckBox(int ACol, int ARow)
{
    // The checks come before the state is read, and the text is written before OnCheckBoxClick, so
    // the handler finds the new value in the cell. Any text but "1" counts as not ticked, so an
    // empty cell becomes "1" first.
    if (!ValidCell(ACol, ARow) || !IsCheckBoxCell(ACol, ARow) || !CanEditCell(ARow, ACol))
        return false;
    const bool state = !CheckBoxState(ACol, ARow);
    SetCells(ACol, ARow, state ? QStringLiteral("1") : QStringLiteral("0"));
    if (OnCheckBoxClick)
        OnCheckBoxClick(ACol, ARow, state);
    return true;
}

void StringGrid::keyPressEvent(QKeyEvent *AEvent)
{
    if (AEvent->key() == Qt::Key_Space && AEvent->modifiers() == Qt::NoModifier && !EditMode()
        && IsCheckBoxCell(Col(), Row())) {
        Guard([&] { ToggleCheckBox(Col(), Row()); });
        // The key is used up even when the toggle was refused; passed on, Space would count as a
        // printable character and try to open an editor.
        AEvent->accept();
        return;
    }
    Guard([&] { HandleKeyPress(AEvent); });
}

void StringGrid::HandleKeyPress(QKeyEvent *AEvent)
{
    // These keys are the ones KeyDown's switch handles, so a key added there needs a case here
    // too. KeyDown calls DoKeyDown itself, which is why this group returns before the call further
    // down: the handler would otherwise see the key twice.
    switch (AEvent->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Delete:
    case Qt::Key_F2:
        KeyDown(AEvent->key(), AEvent->modifiers());
        AEvent->accept();
        return;
    default:
        break;
    }
    if ((AEvent->matches(QKeySequence::Paste) || (AEvent->key() == Qt::Key_Insert
                                                  && AEvent->modifiers() == Qt::ShiftModifier))
        && PasteIntoCell()) {
        AEvent->accept();
        return;
    }
    int key = AEvent->key();
    DoKeyDown(key, AEvent->modifiers());
    if (key == 0) {
        AEvent->accept();
        return;
    }
    // Control characters fail isPrint and go to the base class. The event is handed to edit along
    // with the trigger, so the character that opened the editor is not lost.
    if (!AEvent->text().isEmpty() && AEvent->text().at(0).isPrint() && !EditMode()) {
        const QModelIndex index = currentIndex();
        if (index.isValid() && edit(index, QAbstractItemView::AnyKeyPressed, AEvent))
            return;
    }
    QTableView::keyPressEvent(AEvent);
}

bool StringGrid::PasteIntoCell()
{
    const QModelIndex index = currentIndex();
    // With an editor already open or the cell refused, false lets the key take its normal course
    // in HandleKeyPress.
    if (EditMode() || !index.isValid() || !edit(index, QAbstractItemView::EditKeyPressed, nullptr))
        return false;
    QWidget *editor = FDelegate->OpenEditor();
    if (!editor)
        return false;
    // An editor made of several widgets may pass its focus to an inner one, and the text has to go
    // where typing would go.
    QWidget *target = editor->focusProxy() ? editor->focusProxy() : editor;
    // A cell holds one line: what was copied from a sheet or a text keeps its first.
    QString line = QGuiApplication::clipboard()->text().section(QLatin1Char('\n'), 0, 0);
    // Text with "\r\n" line ends still carries the "\r" after being cut at "\n": "a\r\nb" gives
    // "a\r", then "a".
    line.remove(QLatin1Char('\r'));
    if (line.isEmpty())
        return true;
    // With everything selected, the committed text replaces the old value instead of being added
    // to it.
    if (auto *lineEdit = qobject_cast<QLineEdit *>(target))
        lineEdit->selectAll();
    // The text arrives as committed typing does, so an editor that searches as the user types
    // searches the pasted text too and resolves it on Enter or on leaving the cell.
    QInputMethodEvent typed;
    typed.setCommitString(line);
    QCoreApplication::sendEvent(target, &typed);
    return true;
}

bool StringGrid::event(QEvent *AEvent)
{
    // Tab moves between cells, never to the next control of the form.
    if (AEvent->type() == QEvent::KeyPress) {
        // Tab is caught before the base class sees it, because QWidget::event uses it to change
        // the focus.
        auto *key = static_cast<QKeyEvent *>(AEvent);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
    }
    return QTableView::event(AEvent);
}

bool StringGrid::focusNextPrevChild(bool ANext)
{
    Q_UNUSED(ANext);
    // True tells Qt that the focus change has been dealt with, so the focus stays in the grid.
    return true;
}

void StringGrid::mousePressEvent(QMouseEvent *AEvent)
{
    const QModelIndex index = indexAt(AEvent->position().toPoint());
    bool allowed = true;
    if (index.isValid()) {
        const int col = index.column();
        const int row = index.row() + FFixedRows;
        // Guard runs first and its lambda sets allowed; the outer allowed is read after that. A
        // rule that raised an error makes Guard answer false, and the click counts as refused.
        allowed = Guard([&] { allowed = !IsFixedCell(col, row) && CanClickCell(row, col) && SelectCell(col, row); })
                  && allowed;
    }
    if (!allowed) {
        // A refused click does not reach the base class, so the current cell and the selection
        // stay as they were.
        AEvent->accept();
        return;
    }
    QTableView::mousePressEvent(AEvent);
    Guard([&] {
        // The base class may have left another cell current, so the editor opens only when the
        // clicked cell really became the current one and none is open yet.
        if (Navigation.AlwaysEdit && index.isValid() && index == currentIndex() && !EditMode()
            && CanEditCell(Row(), Col()))
            edit(index);
    });
}

} // namespace grid
