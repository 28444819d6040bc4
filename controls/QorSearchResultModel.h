#pragma once
// The rows the search list shows: node i is result i of the search (or, once sorted by a column,
// the i-th in that order). A node's texts are made when the view first asks for them, and kept
// for the next asks.
// The node count changes only on the main thread, when the list refreshes; a result that is no
// longer in the result list (a new search has emptied it) shows nothing rather than failing.
#include "controls/QorSearchTable.h"
#include "controls/QorThreadFind.h"

#include <QAbstractTableModel>
#include <QColor>

#include <memory>
#include <unordered_map>
#include <vector>

// The text a cell shows: an empty text as one blank, 0 in a number column as " - ", numbers of
// number columns with thousands separators, other values as their text.
QString ListCellText(const QVariant &ACell, dac::FieldType AFieldType);

// The header text of a search-list column whose set-up caption is "k=NAME": the usual caption
// of the catalogs' common columns ("Tên", "Mã", "Số dư", "Nhóm", ...), else the field name.
QString ColumnHeaderText(const QString &ASetupCaption);

class TQorSearchResultModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit TQorSearchResultModel(QObject *AParent = nullptr);

    // New data: the columns of the table, no rows.
    void SetSource(std::shared_ptr<const TQorSearchTable> ATable, const TQorListRows *ARows);
    const TQorSearchTable *Table() const { return FTable.get(); }
    // A column's set-up caption, "k=NAME" (column number and field name, as column conditions
    // name columns): the header shows the column's caption for the user (ColumnHeaderText) and
    // keeps the set-up caption as its tool tip.
    void SetCaption(int AColumn, const QString &ACaption);
    void SetAlignment(int AColumn, Qt::Alignment AAlignment);

    // The number of nodes: more announces the new rows, fewer starts again from none.
    void SetNodeCount(int ACount);
    int NodeCount() const { return FNodeCount; }
    // The data row (in the table's rows) of a node; -1 when it has none.
    int NodeRow(int ANode) const;
    QString NodeText(int ANode, int AColumn) const;

    // Sorts the nodes by a column (typed values by value, texts ignoring case); ClearSorting
    // keeps the order the nodes have.
    void sort(int AColumn, Qt::SortOrder AOrder = Qt::AscendingOrder) override;
    void ClearSorting() { FSortColumn = -1; }
    int SortColumn() const { return FSortColumn; }

    QColor RowColor1;   // odd rows; invalid: none
    QColor RowColor2;   // even rows (0, 2, ...)

    QModelIndex index(int ARow, int AColumn, const QModelIndex &AParent = QModelIndex()) const override;
    Qt::ItemFlags flags(const QModelIndex &AIndex) const override;
    int rowCount(const QModelIndex &AParent = QModelIndex()) const override;
    int columnCount(const QModelIndex &AParent = QModelIndex()) const override;
    QVariant data(const QModelIndex &AIndex, int ARole = Qt::DisplayRole) const override;
    QVariant headerData(int ASection, Qt::Orientation AOrientation, int ARole = Qt::DisplayRole) const override;

private:
    int ResultIndex(int ANode) const;
    const QStringList &NodeTexts(int ANode) const;

    std::shared_ptr<const TQorSearchTable> FTable;
    const TQorListRows *FRows = nullptr;
    int FNodeCount = 0;
    std::vector<int> FOrder;                 // node -> result index, once sorted
    int FSortColumn = -1;
    Qt::SortOrder FSortOrder = Qt::AscendingOrder;
    QStringList FCaptions;
    QList<Qt::Alignment> FAlignments;
    static constexpr std::size_t KeptTexts = 8192;
    mutable std::unordered_map<int, QStringList> FTexts; // by node, made on first use
};
