// The pass of the cost recalculation for items costed first in first out or last in first out.
// The layers are read as if no issue line of the range had taken anything, so that no issue
// sees what a later one took; then every issue line of the range, in posting order, takes its
// batches again from the layers of its item in the store it takes its goods from (by the rule
// of db/QorCostLayers.h), the layers' balances kept in memory. A transfer takes from the store
// it moves the goods out of, and what it took becomes layers of the store it moves them to. The cost items a line already has
// are set against the new ones: those that stay the same keep their rows (and IDs), the others
// are deleted and the new ones inserted in bulk, as the changed costs are written.
#include "db/QorCostAmount.h"
#include "util/QorMessageTypes.h"
#include "db/QorCostItems.h"
#include "db/QorCostLayers.h"
#include "db/QorCostRecalcScope.h"
#include "db/QorCostReturnJournal.h"
#include "db/QorCostRows.h"
#include "db/QorCostSql.h"
#include "db/QorCostWriter.h"
#include "db/QorDBUtils.h"
#include "db/QorStoreSides.h"

#include <QHash>

#include <algorithm>
#include <map>
#include <optional>
#include <tuple>

using namespace qorcost;

namespace {

const QString kIssues = QStringLiteral("qor_cost_issues");
const QString kLayers = QStringLiteral("qor_cost_layers");

QString isInventory(const QString &categoryColumn)
{
    return QStringLiteral("ifnull(") + GetInventoryAccountCatFilter(categoryColumn) + QStringLiteral(", 0)");
}

// What goods sent back to their supplier credit the goods account with by their own line: its
// amount and the shares of the taxes and costs that went into their cost when bought (insurance,
// transport, environment tax, other costs, import tax, excise tax), less the share of the
// purchase's header discount they take back (kind 7, debiting the goods account on a return),
// all in the book currency. A kind left out here is counted twice: once by the line's own
// journal line, once again as a cost difference.
QString ownValue()
{
    return QStringLiteral(", sr.AMOUNT + IFNULL((SELECT SUM(j.AMOUNT * IF(j.SERVICE_ID = 7 AND j.`ABS` < 0, -1, 1)) "
                          "FROM tbljournaldetails j WHERE j.STOCKRECEIVE_ID = sr.ID AND j.SERVICE_ID IN (1, 2, 3, 4, 6, 7, 9)), 0)");
}

QString issueColumns()
{
    return QStringLiteral("sr.ID, sr.INVOICEHEADER_ID, sr.ITEM_ID, ifnull(uc.RATE, 1) AS RATE, sr.QTY, "
                          "sr.UNITCOST, sr.AMOUNT, sr.AMOUNT2, i.COS_ID, ih.POSTEDDATE, ")
        + ReturnedPurchaseSql(QStringLiteral("ih"), QStringLiteral("sr")) + QStringLiteral(" AS ORDERHEADER_ID, ")
        + isInventory(QStringLiteral("idr.ACCOUNTCAT_ID")) + QStringLiteral(" AS ISTRANSFER, ")
        + ReturnedToSupplier(QStringLiteral("ih"), QStringLiteral("sr")) + QStringLiteral(" AS ISRETURN, ")
        + QStringLiteral("IF(") + ReturnedToSupplier(QStringLiteral("ih"), QStringLiteral("sr")) + ownValue()
        + QStringLiteral(", 0) AS OWNVALUE, ")
        + IssuingStoreSql(QStringLiteral("sr"), QStringLiteral("ih")) + QStringLiteral(" AS ISSUESTORE, ")
        + ReceivingStoreSql(QStringLiteral("sr"), QStringLiteral("ih")) + QStringLiteral(" AS RECEIVESTORE");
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
                 + QStringLiteral("LEFT JOIN tblunitcalc AS uc ON sr.ITEM_ID = uc.ITEM_ID AND sr.UNIT_ID = uc.UNIT2_ID")
                 + kCrLf + QStringLiteral("WHERE ") + scope.CountedLines(QStringLiteral("sr")) + before
                 + scope.ItemFilter(QStringLiteral("sr")) + QStringLiteral(" AND i.COS_ID IN (2,3) AND ")
                 + GetInventoryAccountCatFilter(QStringLiteral("icr.ACCOUNTCAT_ID")) + QStringLiteral(" AND sr.QTY > 0")
                 + QStringLiteral(" AND sr.QTY * ifnull(uc.RATE, 1) > ifnull((SELECT SUM(ci.QTY) FROM tblcositems ci "
                                  "WHERE ci.STOCKRECEIVE_ID = sr.ID), 0)"));
    QDateTime start = scope.FromDate;
    for (const QDateTime &d : {tookLater, shortIssue})
        if (d.isValid() && d < start)
            start = d;
    return start;
}

// The issue lines of the range on header h and line l, whatever they are now: the cost items
// of these are recalculated.
QString rangeLines(const TRecalcScope &scope, const QString &h, const QString &l)
{
    return QStringLiteral("%1.COMPANY_ID = %2").arg(h).arg(CurrentCompanyID) + InPeriod(h, scope.PeriodID)
        + QStringLiteral(" AND %1.POSTEDDATE >= ").arg(h) + DateLiteral(scope.FromDate) + scope.ItemFilter(l);
}

QString rangeCostItemsFromWhere(const TRecalcScope &scope)
{
    return QStringLiteral("FROM tblcositems ci") + kCrLf
        + QStringLiteral("INNER JOIN tblstockreceive sr ON sr.ID = ci.STOCKRECEIVE_ID") + kCrLf
        + QStringLiteral("INNER JOIN tblinvoiceheader ih ON ih.ID = sr.INVOICEHEADER_ID") + kCrLf
        + QStringLiteral("WHERE ") + rangeLines(scope, QStringLiteral("ih"), QStringLiteral("sr"));
}

// Every cost item of a line of the range goes, whatever the line is now.
void deleteRangeCostItems(TQorConnection &cnn, const TRecalcScope &scope)
{
    cnn.ExecuteDirect(QStringLiteral("DELETE ci ") + rangeCostItemsFromWhere(scope));
}

// Walks the rows of a TCostRows one at a time across its pages, with the columns C of each
// page at hand.
template <typename C>
class RowWalk
{
public:
    explicit RowWalk(TCostRows &rows) : m_rows(rows) {}

    // Whether a row is at hand, loading the next page when this one is done.
    bool Current()
    {
        if (m_started && m_row < m_rows.Page().RecordCount())
            return true;
        m_started = true;
        if (!m_rows.Next())
            return false;
        m_row = 0;
        m_columns.emplace(m_rows.Page());
        return true;
    }
    const dac::DataSet &Page() const { return m_rows.Page(); }
    int Row() const { return m_row; }
    const C &Columns() const { return *m_columns; }
    void Advance() { ++m_row; }

private:
    TCostRows &m_rows;
    bool m_started = false;
    int m_row = 0;
    std::optional<C> m_columns;
};

// Reads the numbered layer rows item by item, in the order of the issues' items.
class LayerCursor
{
public:
    explicit LayerCursor(TCostRows &rows) : m_walk(rows) {}

    // The item's layers by store, their balances set; the items before it are passed over.
    std::map<int, TCostChain> Collect(int item, bool newestFirst)
    {
        std::vector<TCostLayer> layers;
        std::vector<TLayerTaken> taken;
        while (m_walk.Current()) {
            const dac::DataSet &page = m_walk.Page();
            const int at = IntAt(page, m_walk.Row(), m_walk.Columns().item);
            if (item < at)
                break;
            if (at == item) {
                taken.emplace_back();
                layers.push_back(m_walk.Columns().layers.Read(page, m_walk.Row(), taken.back()));
            }
            m_walk.Advance();
        }
        LayTakenByVoucher(layers, taken, newestFirst);
        std::map<int, std::vector<TCostLayer>> byStore;
        for (TCostLayer &layer : layers)
            byStore[layer.StockID].push_back(std::move(layer));
        std::map<int, TCostChain> chains;
        for (auto &[store, storeLayers] : byStore)
            chains.try_emplace(store, std::move(storeLayers), newestFirst);
        return chains;
    }

private:
    struct Reader
    {
        explicit Reader(const dac::DataSet &page) : layers(page), item(Column(page, "ITEM_ID")) {}
        TLayerReader layers;
        int item;
    };

    RowWalk<Reader> m_walk;
};

struct IssueColumns
{
    explicit IssueColumns(const dac::DataSet &rows)
        : ID(Column(rows, "ID")), Invoice(Column(rows, "INVOICEHEADER_ID")), Item(Column(rows, "ITEM_ID")),
          Rate(Column(rows, "RATE")), Qty(Column(rows, "QTY")), Cost(Column(rows, "UNITCOST")),
          Amount(Column(rows, "AMOUNT")), Amount2(Column(rows, "AMOUNT2")), Cos(Column(rows, "COS_ID")),
          Date(Column(rows, "POSTEDDATE")), Transfer(Column(rows, "ISTRANSFER")), Source(Column(rows, "ORDERHEADER_ID")),
          Return(Column(rows, "ISRETURN")), Own(Column(rows, "OWNVALUE")), IssueStore(Column(rows, "ISSUESTORE")),
          ReceiveStore(Column(rows, "RECEIVESTORE"))
    {
    }
    int ID, Invoice, Item, Rate, Qty, Cost, Amount, Amount2, Cos, Date, Transfer, Source, Return, Own, IssueStore,
        ReceiveStore;
};

// The chains of one item, one per store, all by the item's method.
class StoreChains
{
public:
    StoreChains() = default;
    StoreChains(std::map<int, TCostChain> chains, bool newestFirst)
        : m_chains(std::move(chains)), m_newestFirst(newestFirst)
    {
    }
    TCostChain &Of(int store)
    {
        return m_chains.try_emplace(store, std::vector<TCostLayer>{}, m_newestFirst).first->second;
    }

private:
    std::map<int, TCostChain> m_chains;
    bool m_newestFirst = false;
};

// A cost item of an issue line: what it took from which receipt voucher, at what cost.
struct TakenItem
{
    int From = 0;
    TQorDecimal Qty, Cost;
    bool operator==(const TakenItem &) const = default;
};

// The place of an issue line in the walk's order (item, posting date, voucher, line).
struct LineKey
{
    int Item = 0;
    QDateTime Date;
    int Invoice = 0;
    int Line = 0;
    bool operator<(const LineKey &o) const
    {
        if (Item != o.Item)
            return Item < o.Item;
        if (Date != o.Date)
            return Date < o.Date;
        return std::tie(Invoice, Line) < std::tie(o.Invoice, o.Line);
    }
    bool operator==(const LineKey &o) const
    {
        return Item == o.Item && Date == o.Date && Invoice == o.Invoice && Line == o.Line;
    }
};

// The cost items that the range's issue lines have, read in the order of the walk, set against
// the items the walk gives each line. A row equal to a new item is kept as it is, so that a run
// that changes nothing writes nothing and the rows keep their IDs; the rows left over are
// deleted and the new items without a row inserted. The rows are read as they were before the
// walk began: nothing the walk writes is read back.
class CostItemSync
{
public:
    CostItemSync(TQorConnection &cnn, const TRecalcScope &scope)
        : m_cnn(cnn),
          m_rows(cnn, QStringLiteral("qor_cost_items"),
                 QStringLiteral("ci.ID, ci.FROM_INVOICEHEADER_ID, ci.ITEM_ID, ci.INVOICEHEADER_ID, ci.QTY, "
                                "ci.UNITCOST, sr.ITEM_ID AS LINE_ITEM, ih.POSTEDDATE, "
                                "sr.INVOICEHEADER_ID AS LINE_INVOICE, sr.ID AS LINE_ID"),
                 rangeCostItemsFromWhere(scope), QStringLiteral("sr.ITEM_ID, ih.POSTEDDATE, sr.INVOICEHEADER_ID, sr.ID, ci.ID")),
          m_inserter(cnn)
    {
    }

    // The items the walk gives one issue line; the lines come in the walk's order.
    void Line(const LineKey &key, const std::vector<TakenItem> &items)
    {
        std::vector<std::pair<int, TakenItem>> stored;   // ID, values
        while (m_walk.Current()) {
            const dac::DataSet &page = m_walk.Page();
            const int r = m_walk.Row();
            const Columns &c = m_walk.Columns();
            const LineKey at{IntAt(page, r, c.LineItem), DateTimeAt(page, r, c.Date), IntAt(page, r, c.LineInvoice),
                             IntAt(page, r, c.Line)};
            if (key < at)
                break;
            const int id = IntAt(page, r, c.ID);
            // A row of another line, or one naming another item or voucher than its line, goes.
            if (at == key && IntAt(page, r, c.Item) == key.Item && IntAt(page, r, c.Invoice) == key.Invoice)
                stored.emplace_back(id, TakenItem{IntAt(page, r, c.From), DecimalCell(page, r, c.Qty),
                                                  DecimalCell(page, r, c.Cost)});
            else
                Delete(id);
            m_walk.Advance();
        }
        for (const TakenItem &item : items) {
            const auto same = std::find_if(stored.begin(), stored.end(), [&](const auto &s) { return s.second == item; });
            if (same != stored.end()) {
                stored.erase(same);
                continue;
            }
            m_inserter.Add({key.Line, item.From, key.Item, key.Invoice, item.Qty, item.Cost});
        }
        for (const auto &s : stored)
            Delete(s.first);
    }

    // Deletes the rows of the lines the walk did not reach.
    void Finish()
    {
        for (; m_walk.Current(); m_walk.Advance())
            Delete(IntAt(m_walk.Page(), m_walk.Row(), m_walk.Columns().ID));
        FlushDeletes();
    }

    // Writes the new items with the lines' changed costs: those of each range of lines just
    // before the writer's UPDATE of that range, so that the server visits the lines' pages once
    // for both instead of once for each; those of lines whose cost stays the same with the range
    // they fall in, or last. Answers the lines changed.
    int WriteWith(TCostLineWriter &writer)
    {
        const int changed = writer.Flush([this](int lastLine) { m_inserter.WriteUpTo(lastLine); });
        m_inserter.Flush();
        return changed;
    }

private:
    struct Columns
    {
        explicit Columns(const dac::DataSet &page)
            : ID(Column(page, "ID")), From(Column(page, "FROM_INVOICEHEADER_ID")), Item(Column(page, "ITEM_ID")),
              Invoice(Column(page, "INVOICEHEADER_ID")), Qty(Column(page, "QTY")), Cost(Column(page, "UNITCOST")),
              LineItem(Column(page, "LINE_ITEM")), Date(Column(page, "POSTEDDATE")),
              LineInvoice(Column(page, "LINE_INVOICE")), Line(Column(page, "LINE_ID"))
        {
        }
        int ID, From, Item, Invoice, Qty, Cost, LineItem, Date, LineInvoice, Line;
    };

    void Delete(int id)
    {
        m_deleted << QString::number(id);
        if (m_deleted.size() >= kDeletesPerStatement)
            FlushDeletes();
    }

    void FlushDeletes()
    {
        if (m_deleted.isEmpty())
            return;
        m_cnn.ExecuteDirect(QStringLiteral("DELETE FROM tblcositems WHERE ID IN (%1)").arg(m_deleted.join(u',')));
        m_deleted.clear();
    }

    static constexpr int kDeletesPerStatement = 5000;
    TQorConnection &m_cnn;
    TCostRows m_rows;
    RowWalk<Columns> m_walk{m_rows};
    TCostItemInserter m_inserter;
    QStringList m_deleted;
};

// Costs one issue line from the chain of its item in the store it takes from: its cost items
// and, when it changes, its cost. A transfer is valued at what it moves, and what it took arrives
// in the other store as layers at the cost it left with. Goods sent back to their supplier take
// the units of the purchase they came with and keep their own cost, the value they came in at.
void costIssue(const dac::DataSet &rows, int r, const IssueColumns &c, StoreChains &chains, CostItemSync &items,
               TCostLineWriter &writer, TReturnCostJournal &returns)
{
    const int lineID = IntAt(rows, r, c.ID), invoiceID = IntAt(rows, r, c.Invoice), itemID = IntAt(rows, r, c.Item);
    const bool transfer = IntAt(rows, r, c.Transfer) != 0;
    const QDateTime date = DateTimeAt(rows, r, c.Date);
    const TQorDecimal qty = DecimalCell(rows, r, c.Qty);
    const TQorDecimal rawRate = DecimalCell(rows, r, c.Rate);
    const TQorDecimal rate = rawRate.IsZero() ? TQorDecimal(1) : rawRate;
    TCostCover cover(TQorDecimal::Mul(qty, rate));
    TCostChain &chain = chains.Of(IntAt(rows, r, c.IssueStore));
    const bool returned = !transfer && IntAt(rows, r, c.Return) != 0;
    if (returned)
        chain.TakeFromVoucher(cover, IntAt(rows, r, c.Source), date);
    else
        chain.Take(cover, date);
    TQorDecimal unitCost, amount;
    std::vector<TakenItem> taken;
    if (cover.Needed().Sign() > 0) {
        for (const TCostItemInfo &b : cover.Batches())
            taken.push_back({b.FROM_INVOICEHEADER_ID, b.QTY, b.COST});
        if (transfer) {
            TCostChain &to = chains.Of(IntAt(rows, r, c.ReceiveStore));
            for (const TCostItemInfo &b : cover.Batches()) {
                TCostLayer moved;
                moved.InvoiceID = moved.SourceID = invoiceID;
                moved.LineID = lineID;
                moved.ItemID = itemID;
                moved.StockID = IntAt(rows, r, c.ReceiveStore);
                moved.PostedDate = date;
                moved.Qty = moved.Balance = b.QTY;
                moved.UnitCost = b.COST;
                moved.SalePrice = b.SALEPRICE;
                moved.Package = b.PACKAGE;
                moved.ExpireDate = b.EXPIREDATE;
                moved.LocationID = b.LOCATION_ID;
                to.Add(std::move(moved));
            }
        }
        amount = StoredAmount(cover.Total());
        unitCost = TQorDecimal::Div(cover.Total(), qty);
    } else {
        // Nothing is taken; the line is valued at the cost of the batch it would take.
        const TQorDecimal cost = cover.Batches().empty() ? TQorDecimal() : cover.Batches().front().COST;
        unitCost = TQorDecimal::Mul(cost, rate);
        amount = StoredAmount(TQorDecimal::Mul(cost, cover.Needed()));
    }
    items.Line(LineKey{itemID, date, invoiceID, lineID}, taken);
    // The line credits the goods account with its own value, what it was bought at; the units it
    // takes may have cost more or less. It keeps that amount, and leaves the stock at the cost of
    // its units, as the stock reports value it.
    if (returned) {
        returns.Add(lineID, amount - DecimalCell(rows, r, c.Own));
        if (cover.Needed().Sign() > 0 && DecimalCell(rows, r, c.Cost) != unitCost) {
            TCostLineWriter::TValues values;
            values.UnitCost = unitCost;
            writer.Add(lineID, values);
        }
    }
    if (!returned && (DecimalCell(rows, r, c.Cost) != unitCost || StoredDiffers(rows, r, c.Amount, amount)
        || StoredDiffers(rows, r, c.Amount2, amount))) {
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
    CostItemSync items(AConnection, scope);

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
        items.Finish();
        return 0;
    }

    TLayerQuery q;
    q.PeriodID = scope.PeriodID;
    q.ItemCondition = QStringLiteral(" AND tblstockreceive.ITEM_ID IN (%1)").arg(layered.join(u','));
    q.LayeredItemsOnly = true;
    q.ReceiptsFromLines = scope.WideRange;
    q.LeaveOutTakenBy = [&scope](const QString &AHeader, const QString &ALine) { return rangeLines(scope, AHeader, ALine); };
    const TSelectParts parts = LayersSelect(q);
    TCostRows layerRows(AConnection, kLayers, parts.Columns, parts.FromWhere, parts.Order, scope.WideRange);
    LayerCursor layers(layerRows);

    TCostLineWriter writer(AConnection);
    TReturnCostJournal returns(AConnection, rangeLines(scope, QStringLiteral("ih"), QStringLiteral("sr")) + QStringLiteral(" AND ")
                                                + ReturnedToSupplier(QStringLiteral("ih"), QStringLiteral("sr")));
    int position = 0;
    int current = 0;
    StoreChains chains;
    while (issues.Next()) {
        const dac::DataSet &rows = issues.Page();
        const IssueColumns c(rows);
        for (int r = 0; r < rows.RecordCount(); ++r) {
            const int cos = IntAt(rows, r, c.Cos);
            if (cos == 2 || cos == 3) {
                const int item = IntAt(rows, r, c.Item);
                if (item != current) {
                    current = item;
                    const bool lifo = newestFirst.value(item, false);
                    chains = StoreChains(layers.Collect(item, lifo), lifo);
                }
                costIssue(rows, r, c, chains, items, writer, returns);
            }
            scope.Step(++position);
        }
    }
    items.Finish();
    returns.Flush();
    return items.WriteWith(writer);
}
