#include "db/QorCostRecalc.h"

#include "db/QorCardCompanies.h"
#include "db/QorCostClaim.h"
#include "db/QorCostRecalcScope.h"
#include "db/QorCostSql.h"
#include "db/QorDBUtils.h"
#include "util/SqlGuards.h"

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

// Narrows the items to those with lines in the stocks (received into or issued from them). An
// item's costs run over all the stores of the company, so the stocks choose the items only.
void itemsOfStocks(TQorConnection &cnn, const QString &stocks, TRecalcScope &scope)
{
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

} // namespace

QString TRecalcScope::ItemFilter(const QString &AAlias) const
{
    if (ItemID > 0)
        return QStringLiteral(" AND %1.ITEM_ID = %2 ").arg(AAlias).arg(ItemID);
    if (!ItemList.isEmpty())
        return QStringLiteral(" AND %1.ITEM_ID IN (%2) ").arg(AAlias, ItemList);
    return QString();
}

QString TRecalcScope::CountedLines(const QString &AAlias) const
{
    return QStringLiteral("ih.COMPANY_ID = %1").arg(CurrentCompanyID) + qorcost::InPeriod(QStringLiteral("ih"), PeriodID)
        + QStringLiteral(" AND %1.FLAT IS NULL").arg(AAlias) + qorcost::ApprovedOnly(QStringLiteral("ih"));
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
    scope.PeriodID = APeriodID;
    scope.FromDate = AFromDate;
    scope.Mode = AMode;
    scope.Progress = AProgress;
    if (AItemID > 0)
        scope.ItemID = AItemID;
    else if (AItems)
        chooseItems(*AItems, scope);
    if (const QString stocks = recalcStocks(AConnection, AStockList); !stocks.isEmpty())
        itemsOfStocks(AConnection, stocks, scope);
    if (scope.NoItems) {
        scope.Start(0);
        return 0;
    }
    ClaimItemsForCostRecalc(AConnection, scope.ItemID > 0 ? QString::number(scope.ItemID) : scope.ItemList);
    scope.WideRange = wideRange(AConnection, scope);
    return ACostSelector == 1 ? RecalcMovingAverage(AConnection, scope) : RecalcLayeredCosts(AConnection, scope);
}
