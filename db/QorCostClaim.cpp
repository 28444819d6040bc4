#include "db/QorCostClaim.h"

namespace {

// ONHAND moves away from its value and back: a value >= 0 goes up by one and one below 0 down
// by one, so that no value is left where it was and the way back is known from where it went
// (the gap (-1, 1) holds only NULL's stand-in).
const QString kAway = QStringLiteral(
    "UPDATE tblinventory SET ONHAND = CASE WHEN ONHAND IS NULL THEN 0.5 WHEN ONHAND >= 0 THEN ONHAND + 1 "
    "ELSE ONHAND - 1 END");
const QString kBack = QStringLiteral(
    "UPDATE tblinventory SET ONHAND = CASE WHEN ONHAND = 0.5 THEN NULL WHEN ONHAND >= 1 THEN ONHAND - 1 "
    "ELSE ONHAND + 1 END");

} // namespace

QString ClaimItemsSql(const QString &AItemIDs)
{
    const QString where =
        AItemIDs.isEmpty() ? QString() : QStringLiteral(" WHERE ID IN (%1)").arg(AItemIDs);
    const QString order = QStringLiteral(" ORDER BY ID");
    return kAway + where + order + QStringLiteral(";") + kBack + where + order;
}

void ClaimItemsForCostRecalc(TQorConnection &AConnection, const QString &AItemIDs)
{
    AConnection.ExecuteDirect(ClaimItemsSql(AItemIDs));
}
