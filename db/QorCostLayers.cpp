#include "db/QorCostLayers.h"

namespace {

TQorDecimal effectiveRate(const TCostLayer &layer) { return layer.Rate.IsZero() ? TQorDecimal(1) : layer.Rate; }

} // namespace

TQorDecimal LayerBaseCost(const TCostLayer &ALayer) { return TQorDecimal::Div(ALayer.UnitCost, effectiveRate(ALayer)); }

void LayTakenQuantity(std::span<TCostLayer> AVoucherLayers, TQorDecimal ATaken, bool AFromNewest)
{
    const qsizetype n = qsizetype(AVoucherLayers.size());
    for (qsizetype k = 0; k < n; ++k) {
        TCostLayer &layer = AVoucherLayers[size_t(AFromNewest ? n - 1 - k : k)];
        const TQorDecimal held = Max(layer.Qty, TQorDecimal());
        const TQorDecimal laid = Min(Max(ATaken, TQorDecimal()), held);
        layer.Balance = held - laid;
        ATaken -= laid;
    }
}

void TCostCover::Take(TCostLayer &ALayer)
{
    if (FDone || ALayer.Balance.Sign() <= 0)
        return;
    TCostItemInfo batch;
    batch.FROM_INVOICEHEADER_ID = ALayer.InvoiceID;
    batch.ITEM_ID = ALayer.ItemID;
    batch.ONHAND = ALayer.Balance;
    batch.COST = LayerBaseCost(ALayer);
    batch.SALEPRICE = ALayer.SalePrice;
    batch.PACKAGE = ALayer.Package;
    batch.EXPIREDATE = ALayer.ExpireDate;
    batch.LOCATION_ID = ALayer.LocationID;
    if (FNeeded.Sign() <= 0) {
        FTotal = batch.COST;
        FDone = true;
    } else {
        batch.QTY = Min(FNeeded - FCovered, ALayer.Balance);
        // Quantity times the receipt's own line cost, divided once: three units bought for
        // 100,000 cost 100,000, not three times 33,333.333333333.
        FTotal += TQorDecimal::MulDiv(batch.QTY, ALayer.UnitCost, effectiveRate(ALayer));
        FCovered += batch.QTY;
        ALayer.Balance -= batch.QTY;
        FDone = FCovered >= FNeeded;
    }
    FBatches.push_back(std::move(batch));
}
