/*
 * Presents the rows a search found to a Qt view as a flat table, formatting cell texts only when
 * the view asks for them. SetSource comes first, since it sizes the captions and alignments and
 * leaves the model with no rows; SetNodeCount then reveals them. A node is a position on screen:
 * FOrder turns it into an index among the results, and FRows turns that into a row of FTable.
 * Sorting rearranges FOrder alone, so the table and the result list stay untouched.
 */
#include "controls/QorSearchResultModel.h"

#include "controls/QorCellError.h"
#include "controls/QorCellValues.h"
#include "db/QorTypes.h"
#include "util/QorMoneyFormat.h"

#include <QHash>

#include <algorithm>

// The result is never empty: a blank cell gives one space. An error cell is tested first, so its
// error text wins whatever the field's type. Only a float cell in a Float or Decimal field gets
// money format, with " - " for zero.
QString ListCellText(const QVariant &ACell, dac::FieldType AFieldType)
{
    QString text;
    if (IsCellError(ACell))
        text = CellErrorText(ACell);
    else if (IsFloatCell(ACell) && (AFieldType == dac::FieldType::Float || AFieldType == dac::FieldType::Decimal))
        text = IsZeroValue(ACell.toDouble()) ? QStringLiteral(" - ") : FormatMoney(false, ACell.toDouble());
    else
        text = CellText(ACell);
    return text.isEmpty() ? QStringLiteral(" ") : text;
}

TQorSearchResultModel::TQorSearchResultModel(QObject *AParent)
    : QAbstractTableModel(AParent)
{
}

// ARows is kept as a bare pointer and read again on later calls, so it must outlive its use here.
// Captions and alignments set earlier are lost.
void TQorSearchResultModel::SetSource(std::shared_ptr<const TQorSearchTable> ATable, const TQorListRows *ARows)
{
    beginResetModel();
    FTable = std::move(ATable);
    FRows = ARows;
    FNodeCount = 0;
    FOrder.clear();
    FSortColumn = -1;
    FTexts.clear();
    const int columns = FTable ? FTable->ColumnCount() : 0;
    FCaptions = QStringList(columns, QString());
    FAlignments = QList<Qt::Alignment>(columns, Qt::AlignLeft | Qt::AlignVCenter);
    endResetModel();
}

void TQorSearchResultModel::SetCaption(int AColumn, const QString &ACaption)
{
    if (AColumn >= 0 && AColumn < FCaptions.size()) {
        FCaptions[AColumn] = ACaption;
        emit headerDataChanged(Qt::Horizontal, AColumn, AColumn);
    }
}

void TQorSearchResultModel::SetAlignment(int AColumn, Qt::Alignment AAlignment)
{
    if (AColumn >= 0 && AColumn < FAlignments.size())
        FAlignments[AColumn] = AAlignment | Qt::AlignVCenter;
}

// Growing keeps the sort and the cached texts, and rows added after a sort go to the end in result
// order. Shrinking resets the model and drops the order, which could name results past the new
// end. A negative count means 0.
void TQorSearchResultModel::SetNodeCount(int ACount)
{
    ACount = std::max(0, ACount);
    if (ACount > FNodeCount) {
        // The range is inclusive: growing from 40 to 100 inserts rows 40 to 99.
        beginInsertRows(QModelIndex(), FNodeCount, ACount - 1);
        // A non-empty order must cover every node, or ResultIndex would read past its end.
        if (!FOrder.empty())
            for (int i = FNodeCount; i < ACount; ++i)
                FOrder.push_back(i);
        FNodeCount = ACount;
        endInsertRows();
    } else if (ACount < FNodeCount) {
        beginResetModel();
        FNodeCount = ACount;
        FOrder.clear();
        FTexts.clear();
        endResetModel();
    }
}

// An empty FOrder means result order. With FOrder {2, 0, 1}, node 0 shows result 2.
int TQorSearchResultModel::ResultIndex(int ANode) const
{
    if (ANode < 0 || ANode >= FNodeCount)
        return -1;
    return FOrder.empty() ? ANode : FOrder[std::size_t(ANode)];
}

int TQorSearchResultModel::NodeRow(int ANode) const
{
    TQorListRow item;
    const int index = ResultIndex(ANode);
    return index >= 0 && FRows && FRows->GetItem(index, item) ? item.Row : -1;
}

// The reference points into the cache, which a later call may clear, so use it before asking for
// another node.
const QStringList &TQorSearchResultModel::NodeTexts(int ANode) const
{
    static const QStringList none;
    if (ANode < 0 || ANode >= FNodeCount || !FTable)
        return none;
    if (const auto kept = FTexts.find(ANode); kept != FTexts.end())
        return kept->second;
    const int row = NodeRow(ANode);
    if (row < 0)
        return none;
    // The view asks for the rows on screen, again and again: those are kept, not the texts of
    // every row a long walk through the list has passed.
    if (FTexts.size() >= KeptTexts)
        FTexts.clear();
    QStringList &texts = FTexts[ANode];
    for (int col = FTable->LowCol(); col <= FTable->HighCol(); ++col)
        texts.append(ListCellText(FTable->Cell(row, col), FTable->Field(col).type));
    return texts;
}

QString TQorSearchResultModel::NodeText(int ANode, int AColumn) const
{
    const QStringList &texts = NodeTexts(ANode);
    return AColumn >= 0 && AColumn < texts.size() ? texts.at(AColumn) : QString();
}

void TQorSearchResultModel::sort(int AColumn, Qt::SortOrder AOrder)
{
    if (!FTable || AColumn < 0 || AColumn >= columnCount())
        return;
    emit layoutAboutToBeChanged();
    std::vector<int> order(static_cast<std::size_t>(FNodeCount));
    // Starting from the order on screen lets the stable sort keep an earlier sort among equal
    // values.
    for (int i = 0; i < FNodeCount; ++i)
        order[std::size_t(i)] = ResultIndex(i);
    // Rows are fetched once, before sorting, and are indexed by result index, which is also what
    // FOrder holds.
    std::vector<int> rows(static_cast<std::size_t>(FNodeCount));
    for (int i = 0; i < FNodeCount; ++i) {
        TQorListRow item;
        rows[std::size_t(i)] = FRows && FRows->GetItem(i, item) ? item.Row : -1;
    }
    // Model columns count from 0, the table's from 1.
    const int col = AColumn + 1;
    auto less = [&](int a, int b) {
        const QVariant x = FTable->Cell(rows[std::size_t(a)], col);
        const QVariant y = FTable->Cell(rows[std::size_t(b)], col);
        double nx = 0;
        double ny = 0;
        // Cells of one type that both yield numbers compare by value, so 9 precedes 10; as text,
        // 10 would come first.
        if (x.typeId() == y.typeId() && CellNumber(x, nx) && CellNumber(y, ny))
            return nx < ny;
        return CellText(x).compare(CellText(y), Qt::CaseInsensitive) < 0;
    };
    // Descending swaps the arguments instead of reversing the result, so equal rows keep their
    // order both ways.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return AOrder == Qt::AscendingOrder ? less(a, b) : less(b, a); });
    // Texts follow their nodes.
    FOrder = std::move(order);
    // The cache is keyed by node, and a node may now show another row.
    FTexts.clear();
    FSortColumn = AColumn;
    FSortOrder = AOrder;
    emit layoutChanged();
}

// The tree asks for an index and the flags of every row each time it lays out its rows: answered
// here without the base's checks through the virtual counts.
QModelIndex TQorSearchResultModel::index(int ARow, int AColumn, const QModelIndex &AParent) const
{
    // FCaptions has one entry for each table column, so its size serves as the column count.
    const bool inside = !AParent.isValid() && ARow >= 0 && ARow < FNodeCount && AColumn >= 0
        && AColumn < FCaptions.size();
    return inside ? createIndex(ARow, AColumn) : QModelIndex();
}

Qt::ItemFlags TQorSearchResultModel::flags(const QModelIndex &AIndex) const
{
    return AIndex.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren : Qt::ItemFlags();
}

int TQorSearchResultModel::rowCount(const QModelIndex &AParent) const
{
    return AParent.isValid() ? 0 : FNodeCount;
}

int TQorSearchResultModel::columnCount(const QModelIndex &AParent) const
{
    return AParent.isValid() || !FTable ? 0 : FTable->ColumnCount();
}

QVariant TQorSearchResultModel::data(const QModelIndex &AIndex, int ARole) const
{
    if (!AIndex.isValid())
        return QVariant();
    switch (ARole) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return NodeText(AIndex.row(), AIndex.column());
    case Qt::TextAlignmentRole:
        return AIndex.column() < FAlignments.size() ? QVariant(int(FAlignments.at(AIndex.column()))) : QVariant();
    case Qt::BackgroundRole: {
        // An invalid colour yields no background, leaving the view's own.
        const QColor &colour = AIndex.row() % 2 == 0 ? RowColor2 : RowColor1;
        return colour.isValid() ? QVariant(colour) : QVariant();
    }
    default:
        return QVariant();
    }
}

QString ColumnHeaderText(const QString &ASetupCaption)
{
    // Takes what follows the first "=": "A=RATE" gives "RATE". Without one, indexOf returns -1 and
    // the whole text is kept.
    const QString name = ASetupCaption.mid(ASetupCaption.indexOf(u'=') + 1);
    // Of the lookups, the currencies' selects a rate: an exchange rate.
    if (name.compare(u"RATE", Qt::CaseInsensitive) == 0)
        return QStringLiteral("Tỷ giá");
    const QString caption = FieldCaption(name);
    return caption.isEmpty() ? name : caption;
}

QVariant TQorSearchResultModel::headerData(int ASection, Qt::Orientation AOrientation, int ARole) const
{
    const bool column = AOrientation == Qt::Horizontal && ASection >= 0 && ASection < FCaptions.size();
    if (column && ARole == Qt::DisplayRole)
        return ColumnHeaderText(FCaptions.at(ASection));
    // The tooltip shows the caption as it was set, before ColumnHeaderText changes it.
    if (column && ARole == Qt::ToolTipRole)
        return FCaptions.at(ASection);
    return QAbstractTableModel::headerData(ASection, AOrientation, ARole);
}
