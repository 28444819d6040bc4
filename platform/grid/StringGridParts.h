#pragma once
// The model and the delegate behind StringGrid (private to the grid).
#include "platform/grid/StringGrid.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <QStyledItemDelegate>

namespace grid {

// The grid's cells as a Qt table: model row = grid row - FixedRows (the fixed rows are the
// headings).
class StringGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit StringGridModel(StringGrid *AGrid) : QAbstractTableModel(AGrid), FGrid(AGrid) {}

    int rowCount(const QModelIndex &AParent = QModelIndex()) const override;
    int columnCount(const QModelIndex &AParent = QModelIndex()) const override;
    QVariant data(const QModelIndex &AIndex, int ARole) const override;
    QVariant headerData(int ASection, Qt::Orientation AOrientation, int ARole) const override;
    Qt::ItemFlags flags(const QModelIndex &AIndex) const override;
    bool setData(const QModelIndex &AIndex, const QVariant &AValue, int ARole) override;

    using QAbstractTableModel::beginInsertColumns;
    using QAbstractTableModel::beginInsertRows;
    using QAbstractTableModel::beginRemoveColumns;
    using QAbstractTableModel::beginRemoveRows;
    using QAbstractTableModel::beginResetModel;
    using QAbstractTableModel::endInsertColumns;
    using QAbstractTableModel::endInsertRows;
    using QAbstractTableModel::endRemoveColumns;
    using QAbstractTableModel::endRemoveRows;
    using QAbstractTableModel::endResetModel;

private:
    QVariant CellData(const QModelIndex &AIndex, int ARole) const;
    StringGrid *FGrid;
};

// Lends each edited cell its editor: a line edit, a number edit or an edit link's control, which
// is hidden (never deleted) when editing ends.
class StringGridDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit StringGridDelegate(StringGrid *AGrid) : QStyledItemDelegate(AGrid), FGrid(AGrid) {}

    // Check-box cells draw their box in the middle of the cell and tick on a click anywhere in it.
    void paint(QPainter *APainter, const QStyleOptionViewItem &AOption, const QModelIndex &AIndex) const override;
    bool editorEvent(QEvent *AEvent, QAbstractItemModel *AModel, const QStyleOptionViewItem &AOption,
                     const QModelIndex &AIndex) override;
    QWidget *createEditor(QWidget *AParent, const QStyleOptionViewItem &AOption,
                          const QModelIndex &AIndex) const override;
    void destroyEditor(QWidget *AEditor, const QModelIndex &AIndex) const override;
    void setEditorData(QWidget *AEditor, const QModelIndex &AIndex) const override;
    void setModelData(QWidget *AEditor, QAbstractItemModel *AModel, const QModelIndex &AIndex) const override;
    void updateEditorGeometry(QWidget *AEditor, const QStyleOptionViewItem &AOption,
                              const QModelIndex &AIndex) const override;

    QWidget *OpenEditor() const { return FOpenEditor; }
    // Takes the editor's value into the cell and closes it. A link's control first loses the
    // focus, so that it finishes what was typed (a lookup resolves its text) before it is read.
    // The rules that run meanwhile may choose the cell to go to: a key that ended the edit goes
    // there and edits it, an edit ended otherwise only makes it the current cell, and a caller
    // that moves on itself ignores it. Answers false when the rules chose a cell, so that the key
    // moves no further.
    enum class RulesMove { Edit, Select, Ignore };
    bool CommitAndClose(RulesMove AMove = RulesMove::Select);
    // For a save: refuses the open editor's text as leaving the cell would, else takes it into the
    // cell and closes the editor; false when refused (the editor stays, with the cell's value).
    bool TakePending();
    // While an edit is being taken, the editor is still open and a modal list of a lookup may be
    // showing: a cell the rules move to is only noted, and gone to once the editor is closed.
    bool Committing() const { return FCommitting; }
    void NoteMoveTo(int ACol, int ARow)
    {
        FMoveCol = ACol;
        FMoveRow = ARow;
    }

protected:
    bool eventFilter(QObject *AObject, QEvent *AEvent) override;

private:
    // A link's control has lost the focus: its value is taken unless the focus is back in it.
    void TakeIfLeft(const QPointer<QWidget> &AEditor);
    // A number editor holding a text its cell does not take gets the cell's value back, and the
    // grid says why; true when that happened.
    bool RefusedFloatText(QWidget *AEditor) const;

    StringGrid *FGrid;
    mutable QPointer<QWidget> FOpenEditor;
    mutable EditLink *FOpenLink = nullptr;
    mutable bool FLoaded = false;
    mutable EditorType FOpenType = EditorType::Normal;
    mutable QPersistentModelIndex FOpenIndex;
    bool FCommitting = false;
    int FMoveCol = -1;
    int FMoveRow = -1;
};

} // namespace grid
