// The pass of the cost recalculation for items costed first in first out or last in first out.
// The cost items of the range go first, all at once, so that no issue sees what a later one took;
// then every issue line of the range, in posting order, takes its batches again from the
// receipts of its own item and stock posted up to it (by the rule of db/QorCostLayers.h), and
// the new cost items and costs are written in bulk.
#include "db/QorCostItems.h"
#include "db/QorCostLayers.h"
#include "db/QorCostRecalcScope.h"
#include "db/QorCostRows.h"
#include "db/QorCostSql.h"
#include "db/QorCostWriter.h"
#include "db/QorDBUtils.h"

#include <QHash>

#include <optional>

using namespace qorcost;

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kIssues = QStringLiteral("qor_cost_issues");
const QString kLayers = QStringLiteral("qor_cost_layers");

QString issueColumns()
{
    return QStringLiteral("sr.ID, sr.INVOICEHEADER_ID, sr.ITEM_ID, sr.STOCK_ID, ifnull(uc.RATE, 1) AS RATE, sr.QTY, "
                          "sr.UNITCOST, sr.AMOUNT, sr.AMOUNT2, i.COS_ID, ih.POSTEDDATE");
}

QString issueFromWhere(const TRecalcScope &scope)
{
    return QStringLiteral("FROM tblstockreceive sr") + kCrLf
        + QStringLiteral("INNER JOIN tblinventory i ON sr.ITEM_ID = i.ID") + kCrLf
        + QStringLiteral("INNER JOIN tblinvoiceheader ih ON sr.INVOICEHEADER_ID = ih.ID") + kCrLf
        + GetAccountJoinSql(QStringLiteral("sr.CREDITACCOUNT_ID"), QStringLiteral("INNER")) + kCrLf
        + QStringLiteral("  LEFT JOIN tblunitcalc AS uc ON sr.ITEM_ID = uc.ITEM_ID AND sr.UNIT_ID = uc.UNIT2_ID")
        + kCrLf + QStringLiteral("WHERE ") + scope.CountedLines(QStringLiteral("sr"))
        + QStringLiteral(" AND ih.POSTEDDATE >= ") + DateLiteral(scope.FromDate) + scope.ItemFilter(QStringLiteral("sr"))
        + QStringLiteral(" AND tblaccountcat.ID >= 23 AND tblaccountcat.ID <= 26") + QStringLiteral("  AND i.COS_ID <> 1");
}

// Every cost item of a line of the range goes, whatever the line is now.
void deleteRangeCostItems(TQorConnection &cnn, const TRecalcScope &scope)
{
    cnn.ExecuteDirect(QStringLiteral("DELETE ci FROM tblcositems ci") + kCrLf
                      + QStringLiteral("INNER JOIN tblstockreceive sr ON sr.ID = ci.STOCKRECEIVE_ID") + kCrLf
                      + QStringLiteral("INNER JOIN tblinvoiceheader ih ON ih.ID = sr.INVOICEHEADER_ID") + kCrLf
                      + QStringLiteral("WHERE ih.COMPANY_ID = %1").arg(CurrentCompanyID)
                      + InPeriod(QStringLiteral("ih"), scope.PeriodID) + QStringLiteral(" AND ih.POSTEDDATE >= ")
                      + DateLiteral(scope.FromDate) + scope.StockFilter(QStringLiteral("sr"))
                      + scope.ItemFilter(QStringLiteral("sr")));
}

using ChainKey = std::pair<int, int>; // item, stock

// The receipts of one item in one stock in posting order, and how far its issues have got.
struct Chain
{
    std::vector<TCostLayer> Layers;
    bool NewestFirst = false;
    size_t Reached = 0;            // layers posted up to the current issue
    size_t Front = 0;              // first in first out: the oldest layer that may have goods left
    std::vector<size_t> Stack;     // last in first out: reached layers with goods left, newest on top

    void Take(TCostCover &cover, const QDateTime &issueDate)
    {
        for (; Reached < Layers.size() && Layers[Reached].PostedDate <= issueDate; ++Reached)
            if (NewestFirst && Layers[Reached].Balance.Sign() > 0)
                Stack.push_back(Reached);
        if (NewestFirst) {
            while (!cover.Done() && !Stack.empty()) {
                cover.Take(Layers[Stack.back()]);
                if (Layers[Stack.back()].Balance.Sign() <= 0)
                    Stack.pop_back();
            }
            return;
        }
        while (Front < Reached && Layers[Front].Balance.Sign() <= 0)
            ++Front;
        for (size_t k = Front; k < Reached && !cover.Done(); ++k)
            cover.Take(Layers[k]);
    }
};

// Reads the numbered layer rows chain by chain, in the order of the issues' chains.
class LayerCursor
{
public:
    explicit LayerCursor(TCostRows &rows) : m_rows(rows) {}

    // The layers of the chain, their balances set; the chains before it are passed over.
    Chain Collect(const ChainKey &key, bool newestFirst)
    {
        Chain chain;
        chain.NewestFirst = newestFirst;
        std::vector<TQorDecimal> taken;
        while (Current()) {
            const dac::DataSet &page = m_rows.Page();
            const ChainKey at{IntAt(page, m_row, m_reader->item), IntAt(page, m_row, m_reader->stock)};
            if (key < at)
                break;
            if (at == key) {
                taken.emplace_back();
                chain.Layers.push_back(m_reader->layers.Read(page, m_row, taken.back()));
            }
            ++m_row;
        }
        LayTakenByVoucher(chain.Layers, taken, true, newestFirst);
        return chain;
    }

private:
    struct Reader
    {
        explicit Reader(const dac::DataSet &page)
            : layers(page), item(Column(page, "ITEM_ID")), stock(Column(page, "STOCK_ID"))
        {
        }
        TLayerReader layers;
        int item, stock;
    };

    // Whether a row is at hand, loading the next page when this one is done.
    bool Current()
    {
        if (m_started && m_row < m_rows.Page().RecordCount())
            return true;
        m_started = true;
        if (!m_rows.Next())
            return false;
        m_row = 0;
        m_reader.emplace(m_rows.Page());
        return true;
    }

    TCostRows &m_rows;
    bool m_started = false;
    int m_row = 0;
    std::optional<Reader> m_reader;
};

bool differs(const QVariant &stored, const TQorDecimal &value)
{
    return stored.isNull() || TQorDecimal::FromVariant(stored) != value;
}

struct IssueColumns
{
    explicit IssueColumns(const dac::DataSet &rows)
        : ID(Column(rows, "ID")), Invoice(Column(rows, "INVOICEHEADER_ID")), Item(Column(rows, "ITEM_ID")),
          Stock(Column(rows, "STOCK_ID")), Rate(Column(rows, "RATE")), Qty(Column(rows, "QTY")),
          Cost(Column(rows, "UNITCOST")), Amount(Column(rows, "AMOUNT")), Amount2(Column(rows, "AMOUNT2")),
          Cos(Column(rows, "COS_ID")), Date(Column(rows, "POSTEDDATE"))
    {
    }
    int ID, Invoice, Item, Stock, Rate, Qty, Cost, Amount, Amount2, Cos, Date;
};

// Costs one issue line from its chain: its cost items and, when it changes, its cost.
void costIssue(const dac::DataSet &rows, int r, const IssueColumns &c, Chain &chain, TCostItemInserter &inserter,
               TCostLineWriter &writer)
{
    const int lineID = IntAt(rows, r, c.ID), invoiceID = IntAt(rows, r, c.Invoice), itemID = IntAt(rows, r, c.Item);
    const TQorDecimal qty = DecimalAt(rows, r, c.Qty);
    const TQorDecimal rawRate = DecimalAt(rows, r, c.Rate);
    const TQorDecimal rate = rawRate.IsZero() ? TQorDecimal(1) : rawRate;
    TCostCover cover(TQorDecimal::Mul(qty, rate));
    chain.Take(cover, DateTimeAt(rows, r, c.Date));
    TQorDecimal unitCost, amount;
    if (cover.Needed().Sign() > 0) {
        for (const TCostItemInfo &b : cover.Batches())
            inserter.Add(CostItemRow(b.FROM_INVOICEHEADER_ID, itemID, b.QTY, b.COST, invoiceID, lineID));
        amount = cover.Total();
        unitCost = TQorDecimal::Div(amount, qty);
    } else {
        // Nothing is taken; the line is valued at the cost of the batch it would take.
        const TQorDecimal cost = cover.Batches().empty() ? TQorDecimal() : cover.Batches().front().COST;
        unitCost = TQorDecimal::Mul(cost, rate);
        amount = TQorDecimal::Mul(cost, cover.Needed());
    }
    if (DecimalAt(rows, r, c.Cost) != unitCost || differs(rows.Cell(r, c.Amount), amount)
        || differs(rows.Cell(r, c.Amount2), amount)) {
        TCostLineWriter::TValues values;
        values.UnitCost = unitCost;
        values.Amount = values.Amount2 = amount;
        writer.Add(lineID, values);
    }
}

} // namespace

int RecalcLayeredCosts(TQorConnection &AConnection, const TRecalcScope &AScope)
{
    TCostRows issues(AConnection, kIssues, issueColumns(), issueFromWhere(AScope),
                     QStringLiteral("sr.ITEM_ID, sr.STOCK_ID, ih.POSTEDDATE, sr.INVOICEHEADER_ID, sr.ID"),
                     AScope.WideRange);
    AScope.Start(issues.Count());
    deleteRangeCostItems(AConnection, AScope);

    // The items that take batches, their method, and the last date any of their issues has.
    QHash<int, bool> newestFirst;
    QStringList layered;
    QDateTime lastIssue;
    {
        const std::unique_ptr<dac::DataSet> rows = AConnection.Native().Query(
            QStringLiteral("SELECT ITEM_ID, MAX(COS_ID) AS COS_ID, MAX(POSTEDDATE) AS POSTEDDATE FROM %1 WHERE "
                           "COS_ID IN (2,3) GROUP BY ITEM_ID")
                .arg(issues.Table()));
        for (int r = 0; r < rows->RecordCount(); ++r) {
            newestFirst.insert(IntAt(*rows, r, 0), IntAt(*rows, r, 1) == 3);
            layered << QString::number(IntAt(*rows, r, 0));
            lastIssue = std::max(lastIssue, DateTimeAt(*rows, r, 2));
        }
    }
    if (layered.isEmpty()) {
        for (int i = 1; i <= issues.Count(); ++i)
            AScope.Step(i);
        return 0;
    }

    TLayerQuery q;
    q.PeriodID = AScope.PeriodID;
    q.ItemCondition = QStringLiteral(" AND tblstockreceive.ITEM_ID IN (%1)").arg(layered.join(u','));
    q.StockCondition = AScope.StockFilter(QStringLiteral("tblstockreceive"));
    q.TakenStockCondition = AScope.StockFilter(QStringLiteral("sr"));
    q.UpTo = lastIssue;
    q.PerStock = true;
    q.LayeredItemsOnly = true;
    const TSelectParts parts = LayersSelect(q);
    TCostRows layerRows(AConnection, kLayers, parts.Columns, parts.FromWhere, parts.Order, AScope.WideRange);
    LayerCursor layers(layerRows);

    TCostLineWriter writer(AConnection);
    TCostItemInserter inserter(AConnection);
    int position = 0;
    ChainKey current{0, -1};
    Chain chain;
    while (issues.Next()) {
        const dac::DataSet &rows = issues.Page();
        const IssueColumns c(rows);
        for (int r = 0; r < rows.RecordCount(); ++r) {
            const int cos = IntAt(rows, r, c.Cos);
            if (cos == 2 || cos == 3) {
                const ChainKey key{IntAt(rows, r, c.Item), IntAt(rows, r, c.Stock)};
                if (key != current) {
                    current = key;
                    chain = layers.Collect(key, newestFirst.value(key.first, false));
                }
                costIssue(rows, r, c, chain, inserter, writer);
            }
            AScope.Step(++position);
        }
    }
    inserter.Flush();
    return writer.Flush();
}
