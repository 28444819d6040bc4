/*
 * Works out which stores a report may show and turns the answer into SQL over a store column.
 * ReportStores settles the ID list and the flag for lines without a store, ReportStoreTest writes
 * them as a bare condition, and ReportStoreCondition puts AND in front of it. An empty ID list
 * means no condition at all, so a limit that leaves no store has to be given as the list "0"
 * instead.
 */
#include "reports/engine/sql/QorReportStores.h"

#include "db/QorDBUtils.h"
#include "db/QorTypes.h"
#include "reports/engine/sql/QorReportSqlText.h"
#include "util/SqlGuards.h"

#include <QStringList>

namespace {

// No store has the ID 0: a list of it keeps no store's lines.
const QString kNoStore = QStringLiteral("0");

QString ListOrNone(const QStringList &AIDs)
{
    return AIDs.isEmpty() ? kNoStore : AIDs.join(u',');
}

} // namespace

TReportStores ReportStores(const TQorReportVars &AVars, bool AUserLimits)
{
    // The list is checked even when every store is ticked: a damaged list never passes quietly.
    const QString listed = rptsql::IdsOf(AVars.Stock);
    const QString chosen = AVars.NoStockinCondition ? QString() : listed;
    if (!AUserLimits || UserDetails.IsAdmin)
        return {chosen, chosen.isEmpty()};
    const QStringList own = SqlIdList(UserStockIDList).split(u',', Qt::SkipEmptyParts);
    if (chosen.isEmpty())
        return {ListOrNone(own), true};
    // With own stores 1,2 and chosen stores 2,5 only 2 is kept; with 5 alone chosen the result is
    // "0".
    QStringList kept;
    for (const QString &id : chosen.split(u','))
        if (own.contains(id))
            kept << id;
    return {ListOrNone(kept), false};
}

QString ReportStoreTest(const TQorReportVars &AVars, const QString &AColumn, bool AUserLimits)
{
    const TReportStores stores = ReportStores(AVars, AUserLimits);
    if (stores.IDs.isEmpty())
        return QString();
    const QString condition = AColumn + QStringLiteral(" IN (") + stores.IDs + u')';
    return stores.NoStoreLines ? u'(' + condition + QStringLiteral(" OR ") + AColumn + QStringLiteral(" IS NULL)") : condition;
}

QString ReportStoreCondition(const TQorReportVars &AVars, const QString &AColumn, bool AUserLimits)
{
    const QString condition = ReportStoreTest(AVars, AColumn, AUserLimits);
    return condition.isEmpty() ? QString() : QStringLiteral(" AND ") + condition + u' ';
}
