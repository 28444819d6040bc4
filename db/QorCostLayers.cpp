/*
 * Works out which receipt layers an issue uses up and what they cost. LayTakenOnVoucher sets the
 * balances that earlier issues left; TCostChain walks the layers in the method's order and hands
 * them to a TCostCover, which lowers each balance and gathers batches and cost. What one cover
 * takes is therefore gone for the next cover on the same chain. FFront, FReached and FStack hold
 * positions in FLayers, so an insertion must correct them.
 */
#include "db/QorCostLayers.h"

#include <algorithm>
#include <tuple>

namespace {

TQorDecimal effectiveRate(const TCostLayer &layer) { return layer.Rate.IsZero() ? TQorDecimal(1) : layer.Rate; }

} // namespace

TQorDecimal LayerBaseCost(const TCostLayer &ALayer) { return TQorDecimal::Div(ALayer.UnitCost, effectiveRate(ALayer)); }

void LayTakenOnVoucher(std::span<TCostLayer> AVoucherLayers, std::span<const TLayerTaken> ATaken, bool AFromNewest)
{
    const size_t n = AVoucherLayers.size();
    // Must come before ATaken[0] is read: with no layers there is no entry to read.
    if (n == 0)
        return;
    for (TCostLayer &layer : AVoucherLayers)
        layer.Balance = Max(layer.Qty, TQorDecimal());
    // Each purchase's returns once, on its own layers.
    TQorDecimal rest = Max(ATaken[0].All, TQorDecimal());
    std::vector<int> laidSources;
    for (size_t i = 0; i < n; ++i) {
        const int source = AVoucherLayers[i].SourceID;
        // Back is repeated on each layer of a purchase; without this check two lines with Back 5
        // would lose 10.
        if (std::find(laidSources.begin(), laidSources.end(), source) != laidSources.end())
            continue;
        laidSources.push_back(source);
        // Returns are part of All, so they come off rest too. With layers of 10 from purchase 1
        // and 10 from purchase 2, All 12 and Back 5 for purchase 2, oldest first, the second drops
        // to 5 and the remaining 7 leave 3 on the first.
        TQorDecimal back = Min(Max(ATaken[i].Back, TQorDecimal()), rest);
        for (size_t k = 0; k < n && back.Sign() > 0; ++k) {
            TCostLayer &layer = AVoucherLayers[AFromNewest ? n - 1 - k : k];
            if (layer.SourceID != source)
                continue;
            const TQorDecimal laid = Min(back, layer.Balance);
            layer.Balance -= laid;
            back -= laid;
            rest -= laid;
        }
    }
    for (size_t k = 0; k < n && rest.Sign() > 0; ++k) {
        TCostLayer &layer = AVoucherLayers[AFromNewest ? n - 1 - k : k];
        const TQorDecimal laid = Min(rest, layer.Balance);
        layer.Balance -= laid;
        rest -= laid;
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
        // An issue of 25 over layers of 10, 10 and 20 gives batches of 10, 10 and 5, leaving 15 on
        // the last.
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

TCostChain::TCostChain(std::vector<TCostLayer> ALayers, bool ANewestFirst)
    : FLayers(std::move(ALayers)), FNewestFirst(ANewestFirst)
{
}

void TCostChain::TakeFromVoucher(TCostCover &ACover, int AInvoiceID, const QDateTime &AIssueDate)
{
    const size_t n = FLayers.size();
    for (size_t i = 0; i < n && !ACover.Done(); ++i) {
        const size_t k = FNewestFirst ? n - 1 - i : i;
        // The issue date is not tested here, so the named purchase is used even when posted later.
        // An ID of 0 goes straight to the ordinary order.
        if (AInvoiceID > 0 && FLayers[k].SourceID == AInvoiceID && HasGoods(k))
            ACover.Take(FLayers[k]);
    }
    if (!ACover.Done())
        Take(ACover, AIssueDate);
}

void TCostChain::Add(TCostLayer ALayer)
{
    const auto before = [](const TCostLayer &a, const TCostLayer &b) {
        return std::tie(a.PostedDate, a.InvoiceID, a.LineID) < std::tie(b.PostedDate, b.InvoiceID, b.LineID);
    };
    // After the layers of the same place: the parts of one transfer line keep their order.
    const size_t p = size_t(std::upper_bound(FLayers.begin(), FLayers.end(), ALayer, before) - FLayers.begin());
    FLayers.insert(FLayers.begin() + std::ptrdiff_t(p), std::move(ALayer));
    for (size_t &k : FStack)
        if (k >= p)
            ++k;
    if (p < FReached) {
        // Among the layers last in first out has reached: on the stack in its place.
        ++FReached;
        // Keeps the stack ascending, which this search and the newest-first walk rely on.
        FStack.insert(std::lower_bound(FStack.begin(), FStack.end(), p), p);
        if (FFront >= p)
            ++FFront;
    } else {
        // Take starts at FFront and would miss goods inserted before it.
        FFront = std::min(FFront, p);
    }
}

void TCostChain::Take(TCostCover &ACover, const QDateTime &AIssueDate)
{
    auto takeFrom = [&](size_t k) {
        if (!ACover.Done() && HasGoods(k))
            ACover.Take(FLayers[k]);
    };
    const size_t n = FLayers.size();
    if (FNewestFirst) {
        // FReached never moves back, so issues must come in date order, or later layers would
        // already be on the stack. With layers of 10 on days 1, 3 and 5, an issue of 25 on day 3
        // takes 10 from day 3, 10 from day 1, then 5 from day 5.
        for (; FReached < n && FLayers[FReached].PostedDate <= AIssueDate; ++FReached)
            if (HasGoods(FReached))
                FStack.push_back(FReached);
        for (size_t i = FStack.size(); i-- > 0 && !ACover.Done();)
            takeFrom(FStack[i]);
    }
    // First in first out takes every layer in posting order; last in first out goes on here
    // with the layers posted after the issue, voucher after voucher, each from its last line.
    FFront = std::max(FFront, FNewestFirst ? FReached : size_t(0));
    while (FFront < n && !HasGoods(FFront))
        ++FFront;
    for (size_t begin = FFront, end = FFront; begin < n && !ACover.Done(); begin = end) {
        end = begin + 1;
        if (FNewestFirst) {
            while (end < n && FLayers[end].InvoiceID == FLayers[begin].InvoiceID)
                ++end;
            for (size_t k = end; k-- > begin;)
                takeFrom(k);
        } else {
            takeFrom(begin);
        }
    }
    // Clears only the top; emptied layers deeper down stay until they surface, and takeFrom skips
    // them.
    while (!FStack.empty() && !HasGoods(FStack.back()))
        FStack.pop_back();
}
