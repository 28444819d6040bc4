#include "db/QorCostClaim.h"

#include <QHash>
#include <QStringList>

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

// The goods each connection's transaction inserted, while a TQorGoodsHeld lives; a connection is
// used by one thread.
thread_local QHash<const TQorConnection *, QSet<qint64>> heldGoods;

// AItemIDs without the goods the connection holds already.
QString unheld(const QString &AItemIDs, const TQorConnection &AConnection)
{
    const auto held = heldGoods.constFind(&AConnection);
    if (held == heldGoods.constEnd() || AItemIDs.isEmpty())
        return AItemIDs;
    QStringList left;
    for (const QString &id : AItemIDs.split(u','))
        if (!held->contains(id.trimmed().toLongLong()))
            left << id.trimmed();
    return left.join(u',');
}

} // namespace

QString ClaimItemsSql(const QString &AItemIDs, const TQorConnection &AConnection)
{
    const QString items = unheld(AItemIDs, AConnection);
    // Every good of the list held already: a statement of no effect, so that a caller sending the
    // claim with its own statements need not look.
    if (items.isEmpty() && !AItemIDs.isEmpty())
        return QStringLiteral("DO 0");
    const QString where = items.isEmpty() ? QString() : QStringLiteral(" WHERE ID IN (%1)").arg(items);
    const QString order = QStringLiteral(" ORDER BY ID");
    return kAway + where + order + QStringLiteral(";") + kBack + where + order;
}

void ClaimItemsForCostRecalc(TQorConnection &AConnection, const QString &AItemIDs)
{
    if (!AItemIDs.isEmpty() && unheld(AItemIDs, AConnection).isEmpty())
        return;
    AConnection.ExecuteDirect(ClaimItemsSql(AItemIDs, AConnection));
}

TQorGoodsHeld::TQorGoodsHeld(const TQorConnection &AConnection, const QSet<qint64> &AItems)
    : FConnection(AConnection), FBefore(heldGoods.value(&AConnection))
{
    heldGoods[&FConnection] += AItems;
}

TQorGoodsHeld::~TQorGoodsHeld()
{
    if (FBefore.isEmpty())
        heldGoods.remove(&FConnection);
    else
        heldGoods[&FConnection] = FBefore;
}
