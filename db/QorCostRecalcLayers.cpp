// The pass of the cost recalculation for items costed first in first out or last in first out.
// The cost items of the range go first, all at once, so that no issue sees what a later one took;
// then every issue line of the range, in posting order, takes its batches again from the
// receipts of its item in all the company's stores (by the rule of db/QorCostLayers.h), the
// receipts' balances kept in memory, and the new cost items and costs are written in bulk.
#include "db/QorCostAmount.h"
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

QString isInventory(const QString &categoryColumn)
{
    return QStringLiteral("ifnull(") + GetInventoryAccountCatFilter(categoryColumn) + QStringLiteral(", 0)");
}

QString issueColumns()
{
    return QStringLiteral("sr.ID, sr.INVOICEHEADER_ID, sr.ITEM_ID, ifnull(uc.RATE, 1) AS RATE, sr.QTY, "
                          "sr.UNITCOST, sr.AMOUNT, sr.AMOUNT2, i.COS_ID, ih.POSTEDDATE, ")
        + isInventory(QStringLiteral("idr.ACCOUNTCAT_ID")) + QStringLiteral(" AS ISTRANSFER");
}

QString issueFromWhere(const TRecalcScope &scope)
{
    return QStringLiteral("FROM tblstockreceive sr") + kCrLf
        + QStringLiteral("INNER JOIN tblinventory i ON sr.ITEM_ID = i.ID") + kCrLf
        + QStringLiteral("INNER JOIN tblinvoiceheader ih ON sr.INVOICEHEADER_ID = ih.ID") + kCrLf
        + GetAccountJoinSql(QStringLiteral("sr.CREDITACCOUNT_ID"), QStringLiteral("INNER")) + kCrLf
        + QStringLiteral("  LEFT JOIN tblaccount idr ON idr.ID = sr.DEBITACCOUNT_ID") + kCrLf
        + QStringLiteral("  LEFT JOIN tblunitcalc AS uc ON sr.ITEM_ID = uc.ITEM_ID AND sr.UNIT_ID = uc.UNIT2_ID")
        + kCrLf + QStringLiteral("WHERE ") + scope.CountedLines(QStringLiteral("sr"))
        + QStringLiteral(" AND ih.POSTEDDATE >= ") + DateLiteral(scope.FromDate) + scope.ItemFilter(QStringLiteral("sr"))
        + QStringLiteral(" AND tblaccountcat.ID >= 23 AND tblaccountcat.ID <= 26") + QStringLiteral("  AND i.COS_ID <> 1");
}

QDateTime earliestDate(TQorConnection &cnn, const QString &sql)
{
    const std::unique_ptr<dac::DataSet> rows = cnn.Native().Query(sql);
    return rows->IsEmpty() ? QDateTime() : DateTimeAt(*rows, 0, 0);
}

// Where the range must start so that it gives what a recalculation from the start gives: at
// the earliest issue before the date that took goods from a receipt posted on or after it (the
// receipt may have changed), or that is not wholly covered (a receipt of the range may cover it
// now). The issues before that start keep their cost items and costs.
QDateTime rangeStart(TQorConnection &cnn, const TRecalcScope &scope)
{
    const QString before = QStringLiteral(" AND ih.POSTEDDATE < ") + DateLiteral(scope.FromDate);
    const QDateTime tookLater = earliestDate(
        cnn, QStringLiteral("SELECT MIN(ih.POSTEDDATE) FROM tblcositems ci") + kCrLf
                 + QStringLiteral("INNER JOIN tblinvoiceheader ihr ON ihr.ID = ci.FROM_INVOICEHEADER_ID") + kCrLf
                 + QStringLiteral("INNER JOIN tblstockreceive sr ON sr.ID = ci.STOCKRECEIVE_ID") + kCrLf
                 + QStringLiteral("INNER JOIN tblinvoiceheader ih ON ih.ID = sr.INVOICEHEADER_ID") + kCrLf
                 + QStringLiteral("WHERE ") + scope.CountedLines(QStringLiteral("sr")) + before
                 + QStringLiteral(" AND ihr.POSTEDDATE >= ") + DateLiteral(scope.FromDate)
                 + scope.ItemFilter(QStringLiteral("sr")));
    const QDateTime shortIssue = earliestDate(
        cnn, QStringLiteral("SELECT MIN(ih.POSTEDDATE) FROM tblstockreceive sr") + kCrLf
                 + QStringLiteral("INNER JOIN tblinvoiceheader ih ON ih.ID = sr.INVOICEHEADER_ID") + kCrLf
                 + QStringLiteral("INNER JOIN tblinventory i ON i.ID = sr.ITEM_ID") + kCrLf
                 + QStringLiteral("INNER JOIN tblaccount icr ON icr.ID = sr.CREDITACCOUNT_ID") + kCrLf
                 + QStringLiteral("LEFT JOIN tblaccount idr ON idr.ID = sr.DEBITACCOUNT_ID") + kCrLf
                 + QStringLiteral("LEFT JOIN tblunitcalc AS uc ON sr.ITEM_ID = uc.ITEM_ID AND sr.UNIT_ID = uc.UNIT2_ID")
                 + kCrLf + QStringLiteral("WHERE ") + scope.CountedLines(QStringLiteral("sr")) + before
                 + scope.ItemFilter(QStringLiteral("sr")) + QStringLiteral(" AND i.COS_ID IN (2,3) AND ")
                 + GetInventoryAccountCatFilter(QStringLiteral("icr.ACCOUNTCAT_ID")) + QStringLiteral(" AND NOT ")
                 + isInventory(QStringLiteral("idr.ACCOUNTCAT_ID")) + QStringLiteral(" AND sr.QTY > 0")
                 + QStringLiteral(" AND sr.QTY * ifnull(uc.RATE, 1) > ifnull((SELECT SUM(ci.QTY) FROM tblcositems ci "
                                  "WHERE ci.STOCKRECEIVE_ID = sr.ID), 0)"));
    QDateTime start = scope.FromDate;
    for (const QDateTime &d : {tookLater, shortIssue})
        if (d.isValid() && d < start)
            start = d;
    return start;
}

// Every cost item of a line of the range goes, whatever the line is now.
void deleteRangeCostItems(TQorConnection &cnn, const TRecalcScope &scope)
{
    cnn.ExecuteDirect(QStringLiteral("DELETE ci FROM tblcositems ci") + kCrLf
                      + QStringLiteral("INNER JOIN tblstockreceive sr ON sr.ID = ci.STOCKRECEIVE_ID") + kCrLf
                      + QStringLiteral("INNER JOIN tblinvoiceheader ih ON ih.ID = sr.INVOICEHEADER_ID") + kCrLf
                      + QStringLiteral("WHERE ih.COMPANY_ID = %1").arg(CurrentCompanyID)
                      + InPeriod(QStringLiteral("ih"), scope.PeriodID) + QStringLiteral(" AND ih.POSTEDDATE >= ")
                      + DateLiteral(scope.FromDate) + scope.ItemFilter(QStringLiteral("sr")));
}

// Reads the numbered layer rows item by item, in the order of the issues' items.
class LayerCursor
{
public:
    explicit LayerCursor(TCostRows &rows) : m_rows(rows) {}

    // The item's layers, their balances set; the items before it are passed over.
    TCostChain Collect(int item, bool newestFirst)
    {
        std::vector<TCostLayer> layers;
        std::vector<TQorDecimal> taken;
        while (Current()) {
            const dac::DataSet &page = m_rows.Page();
            const int at = IntAt(page, m_row, m_reader->item);
            if (item < at)
                break;
            if (at == item) {
                taken.emplace_back();
                layers.push_back(m_reader->layers.Read(page, m_row, taken.back()));
            }
            ++m_row;
        }
        LayTakenByVoucher(layers, taken, newestFirst);
        return TCostChain(std::move(layers), newestFirst);
    }

private:
    struct Reader
    {
        explicit Reader(const dac::DataSet &page) : layers(page), item(Column(page, "ITEM_ID")) {}
        TLayerReader layers;
        int item;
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
          Rate(Column(rows, "RATE")), Qty(Column(rows, "QTY")), Cost(Column(rows, "UNITCOST")),
          Amount(Column(rows, "AMOUNT")), Amount2(Column(rows, "AMOUNT2")), Cos(Column(rows, "COS_ID")),
          Date(Column(rows, "POSTEDDATE")), Transfer(Column(rows, "ISTRANSFER"))
    {
    }
    int ID, Invoice, Item, Rate, Qty, Cost, Amount, Amount2, Cos, Date, Transfer;
};

// Costs one issue line from its item's chain: its cost items and, when it changes, its cost. A
// transfer is valued at what it moves and takes nothing.
void costIssue(const dac::DataSet &rows, int r, const IssueColumns &c, TCostChain &chain, TCostItemInserter &inserter,
               TCostLineWriter &writer)
{
    const int lineID = IntAt(rows, r, c.ID), invoiceID = IntAt(rows, r, c.Invoice), itemID = IntAt(rows, r, c.Item);
    const bool transfer = IntAt(rows, r, c.Transfer) != 0;
    const TQorDecimal qty = DecimalAt(rows, r, c.Qty);
    const TQorDecimal rawRate = DecimalAt(rows, r, c.Rate);
    const TQorDecimal rate = rawRate.IsZero() ? TQorDecimal(1) : rawRate;
    TCostCover cover(TQorDecimal::Mul(qty, rate));
    chain.Take(cover, DateTimeAt(rows, r, c.Date), !transfer);
    TQorDecimal unitCost, amount;
    if (cover.Needed().Sign() > 0) {
        if (!transfer)
            for (const TCostItemInfo &b : cover.Batches())
                inserter.Add(CostItemRow(b.FROM_INVOICEHEADER_ID, itemID, b.QTY, b.COST, invoiceID, lineID));
        amount = StoredAmount(cover.Total());
        unitCost = TQorDecimal::Div(cover.Total(), qty);
    } else {
        // Nothing is taken; the line is valued at the cost of the batch it would take.
        const TQorDecimal cost = cover.Batches().empty() ? TQorDecimal() : cover.Batches().front().COST;
        unitCost = TQorDecimal::Mul(cost, rate);
        amount = StoredAmount(TQorDecimal::Mul(cost, cover.Needed()));
    }
    if (DecimalAt(rows, r, c.Cost) != unitCost || differs(rows.Cell(r, c.Amount), amount)
        || differs(rows.Cell(r, c.Amount2), amount)) {
        TCostLineWriter::TValues values;
        values.UnitCost = unitCost;
        values.Amount = values.Amount2 = amount;
        writer.Add(lineID, values);
    }
}

// Whether an item of the scope takes batches (first in first out or last in first out).
bool anyLayeredItem(TQorConnection &cnn, const TRecalcScope &scope)
{
    return !cnn.Native()
                .Query(QStringLiteral("SELECT ID FROM tblinventory WHERE COS_ID IN (2,3)")
                       + scope.IdFilter(QStringLiteral("ID")) + QStringLiteral(" LIMIT 1"))
                ->IsEmpty();
}

} // namespace

int RecalcLayeredCosts(TQorConnection &AConnection, const TRecalcScope &AScope)
{
    TRecalcScope scope = AScope;
    scope.FromDate = rangeStart(AConnection, AScope);
    if (!anyLayeredItem(AConnection, scope)) {
        // Only the cost items of the range go (an item may have left the method since they were
        // written); no issue line is read.
        scope.Start(0);
        deleteRangeCostItems(AConnection, scope);
        return 0;
    }
    TCostRows issues(AConnection, kIssues, issueColumns(), issueFromWhere(scope),
                     QStringLiteral("sr.ITEM_ID, ih.POSTEDDATE, sr.INVOICEHEADER_ID, sr.ID"), scope.WideRange);
    scope.Start(issues.Count());
    deleteRangeCostItems(AConnection, scope);

    // The items that take batches and their method.
    QHash<int, bool> newestFirst;
    QStringList layered;
    {
        const std::unique_ptr<dac::DataSet> rows = AConnection.Native().Query(
            QStringLiteral("SELECT ITEM_ID, MAX(COS_ID) AS COS_ID FROM %1 WHERE COS_ID IN (2,3) GROUP BY ITEM_ID")
                .arg(issues.Table()));
        for (int r = 0; r < rows->RecordCount(); ++r) {
            newestFirst.insert(IntAt(*rows, r, 0), IntAt(*rows, r, 1) == 3);
            layered << QString::number(IntAt(*rows, r, 0));
        }
    }
    if (layered.isEmpty()) {
        for (int i = 1; i <= issues.Count(); ++i)
            scope.Step(i);
        return 0;
    }

    TLayerQuery q;
    q.PeriodID = scope.PeriodID;
    q.ItemCondition = QStringLiteral(" AND tblstockreceive.ITEM_ID IN (%1)").arg(layered.join(u','));
    q.LayeredItemsOnly = true;
    const TSelectParts parts = LayersSelect(q);
    TCostRows layerRows(AConnection, kLayers, parts.Columns, parts.FromWhere, parts.Order, scope.WideRange);
    LayerCursor layers(layerRows);

    TCostLineWriter writer(AConnection);
    TCostItemInserter inserter(AConnection);
    int position = 0;
    int current = 0;
    TCostChain chain;
    while (issues.Next()) {
        const dac::DataSet &rows = issues.Page();
        const IssueColumns c(rows);
        for (int r = 0; r < rows.RecordCount(); ++r) {
            const int cos = IntAt(rows, r, c.Cos);
            if (cos == 2 || cos == 3) {
                const int item = IntAt(rows, r, c.Item);
                if (item != current) {
                    current = item;
                    chain = layers.Collect(item, newestFirst.value(item, false));
                }
                costIssue(rows, r, c, chain, inserter, writer);
            }
            scope.Step(++position);
        }
    }
    inserter.Flush();
    return writer.Flush();
}
