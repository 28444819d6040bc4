#pragma once
// The receipts an issue takes its goods from ("layers"), and the one rule by which an issue
// takes them. The batch search of a single issue and the recalculation of many issues both
// walk layers through TCostChain and TCostCover, so that a voucher saved today and the same
// voucher recalculated later get the same cost.
#include "db/QorCostItems.h"

#include <span>

struct TCostLayer
{
    int InvoiceID = 0;
    int LineID = 0;
    // The purchase the goods came with, which a return to the supplier names: the receipt's own
    // voucher, or for an opening line the carry-over wrote, the voucher its layer came in with
    // in the year before.
    int SourceID = 0;
    int ItemID = 0;
    int StockID = 0;
    QDateTime PostedDate;
    TQorDecimal Qty;          // base units received
    TQorDecimal Balance;      // base units left
    TQorDecimal UnitCost;     // per line unit
    TQorDecimal Rate = 1;     // base units in one line unit
    TQorDecimal SalePrice;
    QString Package;
    QDateTime ExpireDate;
    int LocationID = 0;
};

// What the counted issues took of one layer's voucher: All in all (the same on every layer of the
// voucher), and Back of it by returns to the supplier that name the layer's own purchase (the
// same on every layer of that purchase in the voucher).
struct TLayerTaken
{
    TQorDecimal All;
    TQorDecimal Back;
};

// What earlier issues took from one receipt voucher is known only as a sum per voucher (a cost
// item names the receipt's voucher, not its line). Lays that sum on the voucher's layers (given
// in posting order) one after the other, from the oldest line when AFromNewest is false, from
// the newest when true: the order in which issues take them. What returns to the supplier took
// back of a purchase is laid first on the layers of that purchase (a voucher may hold the layers
// of several purchases: an opening voucher), as TCostChain::TakeFromVoucher takes them. A layer's
// Balance becomes its Qty less what was laid on it, never less than 0; a sum larger than the
// layers hold is spent. ATaken[i] belongs to AVoucherLayers[i].
void LayTakenOnVoucher(std::span<TCostLayer> AVoucherLayers, std::span<const TLayerTaken> ATaken, bool AFromNewest);

// One issue of ANeeded base units taking layers. Hand it the layers in the order the method
// takes them; stop when Done().
class TCostCover
{
public:
    explicit TCostCover(TQorDecimal ANeeded) : FNeeded(ANeeded) {}

    bool Done() const { return FDone; }
    // Takes from a layer with quantity left what the issue still needs (all of the layer when it
    // needs more), appends the batch and lowers the layer's balance. An issue of 0 or less takes
    // nothing: the first layer gives one batch of QTY 0 and the total is its cost per base unit.
    // Layers with nothing left are passed over.
    void Take(TCostLayer &ALayer);

    TQorDecimal Needed() const { return FNeeded; }
    TQorDecimal Covered() const { return FCovered; }
    TQorDecimal Total() const { return FTotal; }
    const TCostItemInfoArray &Batches() const { return FBatches; }
    TCostItemInfoArray &Batches() { return FBatches; }

private:
    TQorDecimal FNeeded;
    TQorDecimal FCovered;
    TQorDecimal FTotal;
    TCostItemInfoArray FBatches;
    bool FDone = false;
};

// A layer's cost per base unit (the rate taken as 1 when it is 0).
TQorDecimal LayerBaseCost(const TCostLayer &ALayer);

// The receipts of one item in one store (or, for a chain asked for any store, in all of them), in
// posting order (date, voucher, line), their balances set, and the order in which issues take
// them:
// - first in first out: the oldest receipt with goods left first;
// - last in first out: the newest receipt posted on or before the issue first;
// - what is still short is taken from the receipts posted after the issue, in date order.
// Within one voucher the lines always go in the method's order (first line first, or last line
// first), the order in which LayTakenOnVoucher lays what earlier issues took of the voucher.
// A chain that serves many issues keeps what each took; they must come in posting order.
class TCostChain
{
public:
    TCostChain() = default;
    TCostChain(std::vector<TCostLayer> ALayers, bool ANewestFirst);

    // Takes for an issue posted on AIssueDate until the cover is done or no layer has goods
    // left.
    void Take(TCostCover &ACover, const QDateTime &AIssueDate);
    // Goods that arrive by a transfer from another store: a layer in its place in posting order,
    // posted no later than the issues taken so far (a transfer is walked in its place among
    // them). Issues take it as any receipt of its date.
    void Add(TCostLayer ALayer);
    // Goods sent back to their supplier: taken first from the layers of the purchase AInvoiceID
    // they came in with (their SourceID; in the method's order), what is still short then as any
    // issue of AIssueDate takes it.
    void TakeFromVoucher(TCostCover &ACover, int AInvoiceID, const QDateTime &AIssueDate);

private:
    bool HasGoods(size_t AIndex) const { return FLayers[AIndex].Balance.Sign() > 0; }

    std::vector<TCostLayer> FLayers;
    bool FNewestFirst = false;
    size_t FFront = 0;         // no layer before it has goods left (first in first out; last in
                               // first out: among the layers not yet reached)
    size_t FReached = 0;       // last in first out: layers posted up to the latest issue
    std::vector<size_t> FStack; // last in first out: reached layers with goods, newest on top
};
