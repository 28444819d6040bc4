/*
 * Reads the layers once per costing method, keeps those with goods left and joins both lists in
 * item order.
 */
#include "db/QorCostClosingLayers.h"

#include "db/QorCostSql.h"

#include <algorithm>

std::vector<TCostLayer> ReadClosingLayers(TQorConnection &AConnection, int APeriodID)
{
    std::vector<TCostLayer> closing;
    // Each method lays what was taken from its own end of a voucher.
    for (const int method : {2, 3}) {
        qorcost::TLayerQuery q;
        q.PeriodID = APeriodID;
        // The method is a field of the item, so an item's layers come from one pass only.
        q.ItemCondition =
            QStringLiteral(" AND tblstockreceive.ITEM_ID IN (SELECT ID FROM tblinventory WHERE COS_ID = %1)").arg(method);
        for (TCostLayer &layer : qorcost::ReadLayers(AConnection, q, method == 3))
            if (layer.Balance.Sign() > 0)
                closing.push_back(std::move(layer));
    }
    // Only items are compared, so the sort must be stable to keep the order ReadLayers gave within
    // an item.
    std::stable_sort(closing.begin(), closing.end(),
                     [](const TCostLayer &a, const TCostLayer &b) { return a.ItemID < b.ItemID; });
    return closing;
}
