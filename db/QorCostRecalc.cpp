#include "db/QorCostRecalc.h"

#include "db/QorCardCompanies.h"
#include "db/QorCostClaim.h"
#include "db/QorCostRecalcScope.h"
#include "db/QorCostSql.h"
#include "db/QorDBUtils.h"
#include "util/SqlGuards.h"

#include <QSet>

namespace {

// The stocks whose items are recalculated: the list given, else those the signed-in user may
// use (nothing when the stock catalog is not bound to companies: every stock).
QString recalcStocks(TQorConnection &cnn, const QString &given)
{
    return given.trimmed().isEmpty() ? GetUserStockIDs(cnn) : SqlIdList(given);
}

// The items of a card list's choice. A choice with no list of IDs leaves every item in: a
// recalculation of more items than needed is only slower, one of fewer leaves costs wrong.
void chooseItems(const TQorCardDetails &items, TRecalcScope &scope)
{
    if (items.IsCheckAll)
        return;
    if (items.HasList) {
        if (items.CountChecked == 1 && items.ID > 0)
            scope.ItemID = items.ID;
        else
            scope.ItemList = SqlIdList(items.ListIDs);
    } else if (items.ID > 0) {
        scope.ItemID = items.ID;
    }
}

// Whether a third or more of the vouchers of the company (and period) are posted in the range.
bool wideRange(TQorConnection &cnn, const TRecalcScope &scope)
{
    const std::unique_ptr<dac::DataSet> counts = cnn.Native().Query(
        QStringLiteral("SELECT COUNT(*), IFNULL(SUM(ih.POSTEDDATE >= %1), 0) FROM tblinvoiceheader ih WHERE "
                       "ih.COMPANY_ID = %2")
            .arg(qorcost::DateLiteral(scope.FromDate))
            .arg(CurrentCompanyID)
        + qorcost::InPeriod(QStringLiteral("ih"), scope.PeriodID));
    return counts->Fields(1).AsLargeInt() * 3 >= counts->Fields(0).AsLargeInt() && counts->Fields(1).AsLargeInt() > 0;
}

// Whether one item's lines are no more than the vouchers posted from the date, so that its lines
// should drive. Both are counted on their keys only as far as needed: a save's recalculation,
// whose range is the last few vouchers, never reads the item's history. Both counts go in one
// statement, the item's lines as far as kLinesAtOnce, and further only when as many vouchers
// follow the date; a range of fewer vouchers than the limit is a short one. The claim of the item
// goes first in the same text (its statements answer no rows). With AReadWalk, the moving-average
// walk of a save's few vouchers and the item's opening among the last ones go right after the
// claim, once the item is held, and the counts are left out when that walk is whole: it is then
// the whole recalculation, and it reads nothing else that the counts would choose a way for. A
// look that answers rows (`first`, its rows into `firstRows`) may go first in the same text.
bool itemLinesFewer(TQorConnection &cnn, const QString &claim, bool readWalk, TRecalcScope &scope,
                    const QString &first = QString(), std::unique_ptr<dac::DataSet> *firstRows = nullptr)
{
    constexpr int kEnough = 5000;
    constexpr int kLinesAtOnce = 50;
    // Rows of a 1 each, counted as they come: a count over a derived table costs the server more.
    const auto counted = [](const QString &rows, int limit) { return rows + QStringLiteral(" LIMIT %1").arg(limit); };
    const QString vouchers = QStringLiteral("SELECT 1 FROM tblinvoiceheader ih WHERE ih.COMPANY_ID = %1")
                                 .arg(CurrentCompanyID)
        + qorcost::InPeriod(QStringLiteral("ih"), scope.PeriodID) + QStringLiteral(" AND ih.POSTEDDATE >= ")
        + qorcost::DateLiteral(scope.FromDate);
    const QString lines = QStringLiteral("SELECT 1 FROM tblstockreceive WHERE ITEM_ID = %1").arg(scope.ItemID);
    const QString countsSql = counted(vouchers, kEnough) + u';' + counted(lines, kLinesAtOnce);
    const QString walk = readWalk ? RecentWalkSql(cnn.Native(), scope) : QString();
    auto sets = cnn.Native().QueryEach((first.isEmpty() ? QString() : first + u';') + claim + u';'
                                       + (walk.isEmpty() ? countsSql : walk));
    if (!first.isEmpty()) {
        *firstRows = std::move(sets.front());
        sets.erase(sets.begin());
    }
    if (!walk.isEmpty()) {
        SplitRecentWalk(*sets.at(0), scope);
        if (RecentWalkWhole(*scope.RecentWalk)) {
            scope.ShortRange = true;
            return false;
        }
        sets = cnn.Native().QueryEach(countsSql);
    }
    const int voucherCount = sets.at(0)->RecordCount();
    scope.ItemLines = sets.at(1)->RecordCount();
    scope.ItemLinesCounted = kLinesAtOnce;
    if (voucherCount >= kEnough)
        return true;
    scope.ShortRange = true;
    if (scope.ItemLines >= kLinesAtOnce && voucherCount >= kLinesAtOnce) {
        scope.ItemLinesCounted = voucherCount + 1;
        scope.ItemLines = cnn.Native().Query(counted(lines, scope.ItemLinesCounted))->RecordCount();
    }
    return scope.ItemLines <= voucherCount;
}

// Whether the stocks hold every stock that lines name. Answered from the stock columns' indexes
// alone, where finding the items of some stocks reads every line.
bool everyStockInUse(TQorConnection &cnn, const QString &stocks)
{
    QSet<int> chosen;
    for (const QString &id : stocks.split(u',', Qt::SkipEmptyParts))
        chosen.insert(id.trimmed().toInt());
    const std::unique_ptr<dac::DataSet> rows = cnn.Native().Query(
        QStringLiteral("SELECT STOCK_ID FROM tblstockreceive WHERE STOCK_ID IS NOT NULL GROUP BY STOCK_ID UNION "
                       "SELECT STOCKISSUE_ID FROM tblstockreceive WHERE STOCKISSUE_ID IS NOT NULL GROUP BY "
                       "STOCKISSUE_ID"));
    for (int r = 0; r < rows->RecordCount(); ++r)
        if (!chosen.contains(qorcost::IntAt(*rows, r, 0)))
            return false;
    return true;
}

// Narrows the items to those with lines in the stocks (received into or issued from them). An
// item is recalculated in all the stores of the company at once, so the stocks choose the items
// only.
// Stocks that hold every stock in use narrow nothing: the items stay as chosen, as when no stock
// is named (an item whose lines name no stock is then recalculated too, as it is then).
void itemsOfStocks(TQorConnection &cnn, const QString &stocks, TRecalcScope &scope)
{
    if (everyStockInUse(cnn, stocks))
        return;
    const std::unique_ptr<dac::DataSet> rows = cnn.Native().Query(
        QStringLiteral("SELECT DISTINCT ITEM_ID FROM tblstockreceive WHERE (STOCK_ID IN (%1) OR STOCKISSUE_ID IN (%1))")
            .arg(stocks)
        + scope.ItemFilter(QStringLiteral("tblstockreceive")));
    QStringList items;
    for (int r = 0; r < rows->RecordCount(); ++r)
        if (const int item = qorcost::IntAt(*rows, r, 0); item > 0)
            items << QString::number(item);
    scope.NoItems = items.isEmpty();
    if (scope.ItemID == 0)
        scope.ItemList = items.join(u',');
}

// Leaves out of the scope the items done before; false when none is left.
bool leaveOutDone(const TRecalcDone &done, TRecalcScope &scope)
{
    if (done.All)
        return false;
    if (scope.ItemID > 0)
        return !done.Items.contains(scope.ItemID);
    if (scope.ItemList.isEmpty())
        return true; // every item: the run's first stock that named no narrower choice
    QStringList left;
    for (const QString &id : scope.ItemList.split(u','))
        if (!done.Items.contains(id.toInt()))
            left << id;
    scope.ItemList = left.join(u',');
    return !left.isEmpty();
}

void markDone(const TRecalcScope &scope, TRecalcDone &done)
{
    if (scope.ItemID > 0)
        done.Items.insert(scope.ItemID);
    else if (scope.ItemList.isEmpty())
        done.All = true;
    else
        for (const QString &id : scope.ItemList.split(u','))
            done.Items.insert(id.toInt());
}

// The scope of a recalculation: its items chosen, narrowed to the stocks' and to those not done
// yet, and claimed. False when nothing is left to recalculate.
// AReadWalk: the moving-average pass follows (itemLinesFewer).
bool prepareScope(TQorConnection &cnn, int periodID, const QDateTime &fromDate, int itemID, TQorProgress *progress,
                  const TQorCardDetails *items, const QString &stockList, int mode, bool readWalk, TRecalcScope &scope,
                  const TRecalcDone *done = nullptr)
{
    scope.PeriodID = periodID;
    scope.FromDate = fromDate;
    scope.Mode = mode;
    scope.Progress = progress;
    if (itemID > 0)
        scope.ItemID = itemID;
    else if (items)
        chooseItems(*items, scope);
    // One item of the user's stocks (a save's): whether the stocks are bound to companies is read
    // with the claim, and they narrow it afterwards only when they are (rarely: then an item left
    // out was held to the commit for nothing).
    const QString stocksBoundSql =
        scope.ItemID > 0 && stockList.trimmed().isEmpty() ? CheckCompanySql(ctStock) : QString();
    if (stocksBoundSql.isEmpty()) {
        if (const QString stocks = recalcStocks(cnn, stockList); !stocks.isEmpty())
            itemsOfStocks(cnn, stocks, scope);
    }
    if (!scope.NoItems && done && !leaveOutDone(*done, scope))
        scope.NoItems = true;
    if (scope.NoItems) {
        scope.Start(0);
        return false;
    }
    if (scope.ItemID > 0) {
        std::unique_ptr<dac::DataSet> stocksBound;
        scope.WideRange = itemLinesFewer(cnn, ClaimItemsSql(QString::number(scope.ItemID)), readWalk, scope,
                                         stocksBoundSql, &stocksBound);
        if (stocksBound) {
            if (const QString stocks = GetUserStockIDs(cnn, CheckCompanyIn(*stocksBound)); !stocks.isEmpty())
                itemsOfStocks(cnn, stocks, scope);
            if (scope.NoItems) {
                scope.Start(0);
                return false;
            }
        }
    } else {
        ClaimItemsForCostRecalc(cnn, scope.ItemList);
        scope.WideRange = wideRange(cnn, scope);
    }
    return true;
}

} // namespace

QString TRecalcScope::ItemFilter(const QString &AAlias) const
{
    return IdFilter(AAlias + QStringLiteral(".ITEM_ID"));
}

QString TRecalcScope::IdFilter(const QString &AColumn) const
{
    if (ItemID > 0)
        return QStringLiteral(" AND %1 = %2 ").arg(AColumn).arg(ItemID);
    if (!ItemList.isEmpty())
        return QStringLiteral(" AND %1 IN (%2) ").arg(AColumn, ItemList);
    return QString();
}

QString TRecalcScope::CountedLines(const QString &AAlias) const
{
    return CountedVouchers() + QStringLiteral(" AND %1.FLAT IS NULL").arg(AAlias);
}

QString TRecalcScope::CountedVouchers() const
{
    return QStringLiteral("ih.COMPANY_ID = %1").arg(CurrentCompanyID) + qorcost::InPeriod(QStringLiteral("ih"), PeriodID)
        + qorcost::ApprovedOnly(QStringLiteral("ih"));
}

void TRecalcScope::Start(int AMax) const
{
    if (Progress)
        Progress->SetMax(AMax);
}

void TRecalcScope::Step(int APosition) const
{
    if (Progress) {
        Progress->SetPosition(APosition);
        Progress->ProcessEvents();
    }
}

int RecalcCost(TQorConnection &AConnection, int APeriodID, const QDateTime &AFromDate, int AInvoiceID, int AItemID,
               int ACostSelector, TQorProgress *AProgress, const TQorCardDetails *AItems, const QString &AStockList,
               int AMode)
{
    Q_UNUSED(AInvoiceID);
    TRecalcScope scope;
    if (!prepareScope(AConnection, APeriodID, AFromDate, AItemID, AProgress, AItems, AStockList, AMode,
                      ACostSelector == 1, scope))
        return 0;
    return ACostSelector == 1 ? RecalcMovingAverage(AConnection, scope) : RecalcLayeredCosts(AConnection, scope);
}

int RecalcAllCosts(TQorConnection &AConnection, int APeriodID, const QDateTime &AFromDate, TQorProgress *AProgress,
                   const TQorCardDetails *AItems, const QString &AStockList, int AMode, TRecalcDone *ADone)
{
    TRecalcScope scope;
    if (!prepareScope(AConnection, APeriodID, AFromDate, 0, AProgress, AItems, AStockList, AMode, true, scope, ADone))
        return 0;
    if (ADone)
        markDone(scope, *ADone);
    const int averaged = RecalcMovingAverage(AConnection, scope);
    return averaged + RecalcLayeredCosts(AConnection, scope);
}
