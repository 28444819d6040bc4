#pragma once
// The lines of the opening vouchers a carry-over writes, worked out from the period's closing
// balances and the layers of the goods costed first in first out or last in first out, so that
// the new period costs, returns and issues its goods as if the old one had not ended.
#include "db/QorCostLayers.h"
#include "db/QorDatabase.h"

#include <QDateTime>
#include <QString>

#include <vector>

struct TOpeningLine
{
    int Stock = 0;
    int ObjectType = 0;
    int Object = 0;
    QString ObjectName;
    int Job = 0;
    int Item = 0;
    QString Code;
    QString Name;
    int Unit = 0;
    TQorDecimal Qty;      // base units where the balances count them so
    TQorDecimal Value;    // at the currency's decimals
    TQorDecimal UnitCost; // per unit of Qty
    QString Package;
    QDateTime Expiry;
    int Location = 0;
    int Source = 0;       // the purchase a layer came with; 0: none
};

// The opening lines from the closing balances ARows (the rows of GetCarryOverSQL, walked in their
// order; AByObject, AByJob: the split they were read with) and the closing layers:
// - goods costed by moving average or by lot: one line per row, at the row's quantity and value;
// - goods costed first in first out or last in first out: one line per layer with goods left, at
//   its own cost and in its place in posting order, naming the purchase it came with, in the
//   store's voucher that names no object (a layer keeps no job or object); and a line of what the
//   balances hold beyond the layers (stock taken below zero), when the quantities differ; a value
//   left with no quantity is a line of that value at quantity 0, split by the balance rows'
//   objects and jobs when no layer is left.
// Ordered by store and object, in the order the vouchers are written.
std::vector<TOpeningLine> CarryOverLines(TQorQuery &ARows, const std::vector<TCostLayer> &ALayers, bool AByObject,
                                         bool AByJob, int ADecimals);
