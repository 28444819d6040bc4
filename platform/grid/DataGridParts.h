#pragma once
// The pieces of the data grid: the item model over its rows, the table view and the header that
// carries the filter-edit row, the floating footer and the search footer.
#include <QAbstractTableModel>
#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QWidget>

namespace grid {

class DataGrid;

class DataGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit DataGridModel(DataGrid *grid);
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    void Reset()
    {
        beginResetModel();
        endResetModel();
    }
    void CellsChanged() { emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1)); }
    void HeaderChanged() { emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1); }

private:
    DataGrid *m_grid;
};

// The editor of the spin column: a whole-number spin box over the cell's value.
class DataGridDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit DataGridDelegate(DataGrid *grid);
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

private:
    DataGrid *m_grid;
};

class DataGridView : public QTableView
{
    Q_OBJECT
public:
    explicit DataGridView(DataGrid *grid);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    DataGrid *m_grid;
};

// The column header; with the filter-edit row on, one line edit per column under the captions.
class DataGridHeader : public QHeaderView
{
    Q_OBJECT
public:
    explicit DataGridHeader(DataGrid *grid);
    void SetEditRow(bool on);
    bool EditRow() const { return m_editRow; }
    QLineEdit *Edit(int col) const { return col >= 0 && col < m_edits.size() ? m_edits[col] : nullptr; }
    void PlaceEdits();
    int CaptionHeight() const;
    QSize sizeHint() const override;

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void EnsureEdits();
    void EditMenu(int col, const QPoint &pos);

    DataGrid *m_grid;
    bool m_editRow = false;
    QList<QLineEdit *> m_edits;
};

// The floating footer's room between a column's edges and its total, on either side.
constexpr int kFooterPadding = 3;

// The floating footer: one text per column, aligned under the column.
class DataGridStrip : public QWidget
{
    Q_OBJECT
public:
    explicit DataGridStrip(DataGrid *grid);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    DataGrid *m_grid;
};

// Find next, find previous, highlight and match case over the grid's texts.
class DataGridSearchFooter : public QWidget
{
    Q_OBJECT
public:
    explicit DataGridSearchFooter(DataGrid *grid);
    QLineEdit *Edit() const { return m_edit; }
    QToolButton *FindNextButton() const { return m_next; }
    QToolButton *FindPreviousButton() const { return m_previous; }
    QCheckBox *HighlightBox() const { return m_highlight; }
    QCheckBox *MatchCaseBox() const { return m_matchCase; }
    QToolButton *CloseButton() const { return m_close; }

private:
    void Search(bool forward, bool fromCurrent);

    DataGrid *m_grid;
    QLineEdit *m_edit;
    QToolButton *m_next;
    QToolButton *m_previous;
    QCheckBox *m_highlight;
    QCheckBox *m_matchCase;
    QToolButton *m_close;
};

} // namespace grid
