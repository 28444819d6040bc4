/*
 * Supplies the working parts of the grid: the item model, the cell editor, the table view, the
 * header with its filter edits, the footer strip and the search bar. Each part keeps a pointer to
 * the DataGrid, asks it for texts, colours and states, and hands user actions back to it, so cell
 * data is not stored here. Model rows leave out the fixed rows, and FixedRows() is added wherever
 * a row goes to the grid. An edited number travels from the spin box through the delegate's
 * setModelData and the model's setData to OnCellEdited.
 */
#include "platform/grid/DataGridParts.h"

#include "platform/grid/DataGrid.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QSpinBox>

namespace grid {

// ------------------------------------------------------------------------------------------------
// Model

DataGridModel::DataGridModel(DataGrid *grid)
    : QAbstractTableModel(grid)
    , m_grid(grid)
{
}

// A table has no child rows, so a valid parent gets 0; otherwise every cell would seem to have a
// table below it.
int DataGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_grid->DataRowCount();
}

int DataGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_grid->ColCount();
}

QVariant DataGridModel::data(const QModelIndex &index, int role) const
{
    const int col = index.column();
    // From here on the row is a grid row: with one fixed row, model row 0 is grid row 1.
    const int row = index.row() + m_grid->FixedRows();
    switch (role) {
    case Qt::DisplayRole:
        // Column 0 and the check box columns show a box through CheckStateRole, so they give no
        // text.
        if (col == 0 || m_grid->IsCheckBoxColumn(col))
            return QVariant();
        return m_grid->DisplayText(col, row);
    case Qt::CheckStateRole: {
        if (col == 0) {
            // The check states of column 0 are kept under the index RealRowIndex gives, not under
            // the shown row; setData and flags must use the same key.
            const int real = m_grid->RealRowIndex(row);
            if (!m_grid->HasCheckBox(0, real))
                return QVariant();
            return m_grid->GetCheckBoxState(0, real) ? Qt::Checked : Qt::Unchecked;
        }
        if (m_grid->IsCheckBoxColumn(col)) {
            const QString text = DataGridRows::ValueText(m_grid->CellValue(col, row));
            // The box is checked only when the value's text equals the first text of the column's
            // pair; any other text shows it unchecked.
            return text == m_grid->m_checkBoxColumns.value(col).first ? Qt::Checked : Qt::Unchecked;
        }
        return QVariant();
    }
    case Qt::EditRole:
        // The editor gets the cell's value rather than its display text, which may be formatted;
        // setEditorData reads it from here.
        return col == m_grid->SpinEditColumn() ? m_grid->CellValue(col, row) : QVariant();
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(m_grid->Alignment(col, row) | Qt::AlignVCenter);
    case Qt::FontRole: {
        // Either source is enough: the column is listed as bold, or the callback says so for this
        // cell. An empty answer leaves the view its own font.
        const bool bold = m_grid->BoldColumns.contains(col) || (m_grid->OnGetCellBold && m_grid->OnGetCellBold(row, col));
        if (!bold)
            return QVariant();
        QFont font = m_grid->font();
        font.setBold(true);
        return font;
    }
    case Qt::BackgroundRole:
    // One callback fills both colours but is called separately for each role, so it should be
    // quick and give the same answer each time. A colour it leaves invalid keeps the view's
    // default.
    case Qt::ForegroundRole: {
        if (!m_grid->OnGetCellColor)
            return QVariant();
        QColor brush, font;
        m_grid->OnGetCellColor(row, col, m_grid->RowSelect(row), brush, font);
        const QColor &c = role == Qt::BackgroundRole ? brush : font;
        return c.isValid() ? QVariant(c) : QVariant();
    }
    default:
        return QVariant();
    }
}

QVariant DataGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return QVariant();
    if (role == Qt::DisplayRole) {
        // The header's check box is a text character, not a widget, so a change of state shows
        // only when the header is painted again.
        if (section == 0 && m_grid->HasHeaderCheckBox())
            return m_grid->HeaderCheckBoxState() ? QStringLiteral("\u2611") : QStringLiteral("\u2610");
        return m_grid->DisplayText(section, 0);
    }
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(m_grid->Alignment(section, 0) | Qt::AlignVCenter);
    return QVariant();
}

Qt::ItemFlags DataGridModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == 0 && m_grid->HasCheckBox(0, m_grid->RealRowIndex(index.row() + m_grid->FixedRows())))
        f |= Qt::ItemIsUserCheckable;
    // Column 0 is kept out even if SpinEditColumn() returns 0; setData makes the same test.
    if (index.column() > 0 && index.column() == m_grid->SpinEditColumn())
        f |= Qt::ItemIsEditable;
    return f;
}

// Takes two kinds of change: a new number in the spin column and a toggled box in column 0.
// Everything else is refused with false.
bool DataGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role == Qt::EditRole && index.column() > 0 && index.column() == m_grid->SpinEditColumn()) {
        // The model stores nothing itself: the callback gets the new text with the grid row, and
        // the view then reads the cell again from the grid.
        if (m_grid->OnCellEdited)
            m_grid->OnCellEdited(index.column(), index.row() + m_grid->FixedRows(), value.toString());
        // The whole row is announced, since the colour and bold callbacks may now answer
        // differently for its other cells.
        emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
        return true;
    }
    if (role != Qt::CheckStateRole || index.column() != 0)
        return false;
    const int row = index.row() + m_grid->FixedRows();
    // Only a full check counts as on; a partly checked state would switch the box off.
    const bool state = value.toInt() == Qt::Checked;
    // The state is set before OnCheckBoxClick runs, so the handler finds the new state in the
    // grid. It is stored under the real row, while the handler gets the shown row.
    m_grid->SetCheckBoxState(0, m_grid->RealRowIndex(row), state);
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
    if (m_grid->OnCheckBoxClick)
        m_grid->OnCheckBoxClick(0, row, state);
    return true;
}

// ------------------------------------------------------------------------------------------------
// Cell editor

DataGridDelegate::DataGridDelegate(DataGrid *grid)
    : QStyledItemDelegate(grid)
    , m_grid(grid)
{
}

QWidget *DataGridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (index.column() != m_grid->SpinEditColumn())
        return QStyledItemDelegate::createEditor(parent, option, index);
    // The editor belongs to the parent widget the view passes in, and the view disposes of it
    // after editing.
    auto *spin = new QSpinBox(parent);
    spin->setObjectName(QStringLiteral("spinEdit"));
    spin->setRange(m_grid->SpinMinimum(), m_grid->SpinMaximum());
    spin->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    spin->setFrame(false);
    return spin;
}

void DataGridDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    // The fraction is cut off, so 12.7 opens as 12. A text that is no number gives 0, which the
    // spin box then moves into its range: with a minimum of 5 it shows 5.
    if (auto *spin = qobject_cast<QSpinBox *>(editor))
        spin->setValue(int(index.data(Qt::EditRole).toDouble()));
    else
        QStyledItemDelegate::setEditorData(editor, index);
}

void DataGridDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (auto *spin = qobject_cast<QSpinBox *>(editor)) {
        // Takes over digits that were typed but not yet turned into the spin box's value; without
        // it value() could still be the old number.
        spin->interpretText();
        model->setData(index, QString::number(spin->value()), Qt::EditRole);
    } else {
        QStyledItemDelegate::setModelData(editor, model, index);
    }
}

// ------------------------------------------------------------------------------------------------
// View

DataGridView::DataGridView(DataGrid *grid)
    : QTableView(grid)
    , m_grid(grid)
{
}

void DataGridView::mouseReleaseEvent(QMouseEvent *event)
{
    // The base class goes first, so the grid sees the selection and the current cell as the click
    // left them.
    QTableView::mouseReleaseEvent(event);
    m_grid->ViewMouseReleased(event);
}

void DataGridView::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTableView::mouseDoubleClickEvent(event);
    m_grid->ViewDoubleClicked(event);
}

void DataGridView::keyPressEvent(QKeyEvent *event)
{
    // The grid sees the key before the table does; when it returns true, the table's own handling,
    // such as moving the current cell, is skipped.
    if (!m_grid->ViewKeyPressed(event))
        QTableView::keyPressEvent(event);
}

void DataGridView::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    // The strips follow the columns, so only a sideways scroll moves them. They are placed after
    // the base call, when the header has its new offset.
    if (dx != 0)
        m_grid->PlaceStrips();
}

// ------------------------------------------------------------------------------------------------
// Header with the filter-edit row

DataGridHeader::DataGridHeader(DataGrid *grid)
    : QHeaderView(Qt::Horizontal, grid)
    , m_grid(grid)
{
    setSectionsClickable(true);
    setHighlightSections(false);
    // Each edit lies over its own section, so a new width or a new number of columns means placing
    // them all again.
    connect(this, &QHeaderView::sectionResized, this, [this] { PlaceEdits(); });
    connect(this, &QHeaderView::sectionCountChanged, this, [this] { PlaceEdits(); });
}

int DataGridHeader::CaptionHeight() const
{
    // Calls the base version by name: this class's sizeHint adds the edit row, which would make
    // the caption as tall as the whole header.
    return QHeaderView::sizeHint().height();
}

QSize DataGridHeader::sizeHint() const
{
    QSize s = QHeaderView::sizeHint();
    // Room for one line of text and 8 pixels around it: a font 16 pixels high adds 24.
    if (m_editRow)
        s.setHeight(s.height() + fontMetrics().height() + 8);
    return s;
}

void DataGridHeader::SetEditRow(bool on)
{
    m_editRow = on;
    if (!on) {
        // Only the widgets go. Typed texts were put into the grid's m_editTexts, and EnsureEdits
        // fills new edits through FilterEditText.
        qDeleteAll(m_edits);
        m_edits.clear();
    }
    updateGeometry();
    // After switching on, this creates and places the edits; after switching off, it returns at
    // once.
    PlaceEdits();
}

void DataGridHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    QRect caption = rect;
    // The base class centres the caption in the rectangle it gets, so the edit row is cut off
    // first to keep the caption above it.
    if (m_editRow)
        caption.setHeight(CaptionHeight());
    QHeaderView::paintSection(painter, caption, logicalIndex);
    const QRect button = m_grid->FilterDropDownButton(logicalIndex);
    if (button.isEmpty())
        return;
    // The button stands where the column does in the header (rect is in the same coordinates):
    // a raised face with a down arrow.
    painter->save();
    // Lifts a clip that may have been set for the section, so that it cannot cut the button;
    // restore() brings it back.
    painter->setClipping(false);
    painter->setPen(palette().color(QPalette::Mid));
    painter->setBrush(palette().color(QPalette::Button));
    // A one-pixel outline is drawn one pixel beyond the rectangle's size at the right and bottom,
    // hence the -1.
    painter->drawRect(button.adjusted(0, 0, -1, -1));
    const QPointF middle = QRectF(button).center();
    // For a button 16 wide, half is 4: the arrow is 8 wide and runs from 2 above the middle to 3
    // below it.
    const qreal half = button.width() / 4.0;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(palette().color(QPalette::ButtonText));
    painter->drawPolygon(QPolygonF{QPointF(middle.x() - half, middle.y() - half / 2),
                                   QPointF(middle.x() + half, middle.y() - half / 2),
                                   QPointF(middle.x(), middle.y() + half / 2 + 1)});
    painter->restore();
}

void DataGridHeader::resizeEvent(QResizeEvent *event)
{
    QHeaderView::resizeEvent(event);
    PlaceEdits();
}

// The base handler starts both sorting and resizing by drag, so a press that returns early here
// does neither.
void DataGridHeader::mousePressEvent(QMouseEvent *event)
{
    if (m_editRow && event->position().y() >= CaptionHeight())
        return;   // the edits take their own clicks; the space between them sorts nothing
    const QPoint at = event->position().toPoint();
    const int col = logicalIndexAt(at);
    if (event->button() == Qt::LeftButton && col >= 0 && m_grid->FilterDropDownButton(col).contains(at)) {
        m_grid->ShowFilterDropDown(col);   // a press here sorts nothing
        return;
    }
    QHeaderView::mousePressEvent(event);
}

// An edit's place in the list is its column. Edits are added and removed only at the end, so the
// column number captured by the remaining ones stays right.
void DataGridHeader::EnsureEdits()
{
    const int n = count();
    while (m_edits.size() > n)
        delete m_edits.takeLast();
    while (m_edits.size() < n) {
        const int col = int(m_edits.size());
        auto *edit = new QLineEdit(this);
        edit->setFrame(false);
        edit->setContextMenuPolicy(Qt::CustomContextMenu);
        edit->setText(m_grid->FilterEditText(col));
        // textEdited fires for the user's typing but not for setText, so filling an edit from the
        // grid does not apply the filter again. The text is stored before ApplyFilterEdit, which
        // is passed only the column.
        connect(edit, &QLineEdit::textEdited, this, [this, col](const QString &text) {
            m_grid->m_editTexts.insert(col, text);
            m_grid->ApplyFilterEdit(col);
        });
        connect(edit, &QWidget::customContextMenuRequested, this,
                [this, col, edit](const QPoint &pos) { EditMenu(col, edit->mapToGlobal(pos)); });
        m_edits.append(edit);
    }
}

// The condition kinds of a filter-edit cell; "Clear" empties it.
void DataGridHeader::EditMenu(int col, const QPoint &pos)
{
    // The sign of kind tells the entries apart: -1 is "Clear", so the values of FilterEditKind
    // must be zero or more.
    static const struct
    {
        const char16_t *caption;
        int kind;
    } items[] = {{u"Starts with", int(FilterEditKind::StartsWith)}, {u"Ends with", int(FilterEditKind::EndsWith)},
                 {u"Contains", int(FilterEditKind::Contains)},      {u"Not contains", int(FilterEditKind::NotContains)},
                 {u"Equal", int(FilterEditKind::Equal)},            {u"Not equal", int(FilterEditKind::NotEqual)},
                 {u"Clear", -1}};
    QMenu menu;
    for (const auto &item : items) {
        QAction *a = menu.addAction(QString::fromUtf16(item.caption));
        a->setData(item.kind);
        if (item.kind >= 0) {
            a->setCheckable(true);
            a->setChecked(int(m_grid->FilterEditKindOf(col)) == item.kind);
        }
    }
    // Waits until the menu closes; null means it was dismissed, and the filter stays as it was.
    QAction *chosen = menu.exec(pos);
    if (!chosen)
        return;
    if (chosen->data().toInt() < 0)
        m_grid->SetFilterEditText(col, QString());
    else
        m_grid->SetFilterEditKind(col, FilterEditKind(chosen->data().toInt()));
}

// Brings the edits in line with the sections. It can be called at any time, since it does nothing
// while the edit row is off and creates missing edits first.
void DataGridHeader::PlaceEdits()
{
    if (!m_editRow)
        return;
    EnsureEdits();
    const int top = CaptionHeight();
    const int h = height() - top;
    for (int col = 0; col < m_edits.size(); ++col) {
        QLineEdit *edit = m_edits[col];
        // Fixed columns, column 0 and hidden or zero-width sections get no edit; theirs is hidden,
        // not deleted, to keep list and columns in step.
        const bool show = col >= m_grid->FixedCols() && col > 0 && !isSectionHidden(col) && sectionSize(col) > 0;
        edit->setVisible(show);
        // One pixel stays free on each side for the section lines: a section at 100 that is 80
        // wide gets an edit at 101, 78 wide. The position already takes scrolling into account.
        if (show)
            edit->setGeometry(sectionViewportPosition(col) + 1, top + 1, sectionSize(col) - 2, h - 2);
    }
}

// ------------------------------------------------------------------------------------------------
// Floating footer

DataGridStrip::DataGridStrip(DataGrid *grid)
    : QWidget(grid)
    , m_grid(grid)
{
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
}

QSize DataGridStrip::sizeHint() const
{
    return QSize(100, fontMetrics().height() + 8);
}

void DataGridStrip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QFont bold = font();
    bold.setBold(true);
    p.setFont(bold);
    QHeaderView *header = m_grid->View()->horizontalHeader();
    // Section positions count from the viewport's left edge, but painting uses the strip's own.
    // With the viewport at 30 and the strip at 10 in the grid, x0 is 20.
    const int x0 = m_grid->View()->viewport()->mapTo(m_grid, QPoint(0, 0)).x() - x();
    p.setPen(palette().color(QPalette::Mid));
    p.drawLine(0, 0, width(), 0);
    p.setPen(palette().color(QPalette::ButtonText));
    for (int col = 0; col < header->count(); ++col) {
        if (header->isSectionHidden(col) || header->sectionSize(col) <= 0)
            continue;
        const QString text = m_grid->FooterText(col);
        if (text.isEmpty())
            continue;
        const QRect r(x0 + header->sectionViewportPosition(col) + kFooterPadding, 0,
                      header->sectionSize(col) - 2 * kFooterPadding, height());
        Qt::Alignment a = m_grid->ColumnAlignment(col);
        // A column aligned neither right nor centred gets its footer text at the right, so a
        // left-aligned column does too.
        if (!(a & (Qt::AlignRight | Qt::AlignHCenter)))
            a = Qt::AlignRight;
        p.drawText(r, int(a | Qt::AlignVCenter), text);
    }
}

// ------------------------------------------------------------------------------------------------
// Search footer

DataGridSearchFooter::DataGridSearchFooter(DataGrid *grid)
    : QWidget(grid)
    , m_grid(grid)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    m_close = new QToolButton(this);
    m_close->setText(QStringLiteral("\u00d7"));
    m_close->setToolTip(QStringLiteral("Đóng"));
    m_edit = new QLineEdit(this);
    m_next = new QToolButton(this);
    m_next->setText(QStringLiteral("Tìm tiếp"));
    m_next->setToolTip(QStringLiteral("Tìm tiếp"));
    m_previous = new QToolButton(this);
    m_previous->setText(QStringLiteral("Tìm về trước"));
    m_previous->setToolTip(QStringLiteral("Tìm hướng về phía trước"));
    m_highlight = new QCheckBox(QStringLiteral("Tô sáng"), this);
    m_highlight->setToolTip(QStringLiteral("Tô sáng giá trị tìm"));
    m_matchCase = new QCheckBox(QStringLiteral("Phân biệt loại chữ"), this);
    layout->addWidget(m_close);
    // Only the edit has a stretch factor, so it takes the width the buttons and boxes leave.
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_next);
    layout->addWidget(m_previous);
    layout->addWidget(m_highlight);
    layout->addWidget(m_matchCase);
    connect(m_close, &QToolButton::clicked, this, [this] {
        // The bar is hidden before the callback runs, so a handler finds it already closed.
        m_grid->SetSearchFooterVisible(false);
        if (m_grid->OnSearchFooterClose)
            m_grid->OnSearchFooterClose();
    });
    // Typing searches anew at each change, while Return and the two buttons continue a search for
    // the same text.
    connect(m_edit, &QLineEdit::textEdited, this, [this] { Search(true, true); });
    connect(m_edit, &QLineEdit::returnPressed, this, [this] { Search(true, false); });
    connect(m_next, &QToolButton::clicked, this, [this] { Search(true, false); });
    connect(m_previous, &QToolButton::clicked, this, [this] { Search(false, false); });
    // Switching the box takes effect at once; while it stays on, Search renews the highlight with
    // each new text.
    connect(m_highlight, &QCheckBox::toggled, this,
            [this](bool on) { m_grid->SetHighlightText(on ? m_edit->text() : QString()); });
}

// Chooses between a new search and the next hit. With fromCurrent, Find runs even if the text is
// the one last searched for.
void DataGridSearchFooter::Search(bool forward, bool fromCurrent)
{
    if (m_edit->text().isEmpty())
        return;
    if (m_highlight->isChecked())
        m_grid->SetHighlightText(m_edit->text());
    if (fromCurrent) {
        FindParams params;
        params.matchCase = m_matchCase->isChecked();
        params.forward = forward;
        m_grid->Find(m_edit->text(), params);
    } else if (m_grid->FindText() != m_edit->text()) {
        // The text differs from the grid's FindText(), so there is no search to continue and a new
        // one starts in the wanted direction. Once FindText() equals the edit's text, the next
        // press goes to FindNext or FindPrevious.
        FindParams params;
        params.matchCase = m_matchCase->isChecked();
        params.forward = forward;
        m_grid->Find(m_edit->text(), params);
    } else {
        forward ? m_grid->FindNext() : m_grid->FindPrevious();
    }
}

} // namespace grid
