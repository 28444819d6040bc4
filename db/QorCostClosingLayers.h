#pragma once
// The layers of goods costed first in first out or last in first out that a period closes with:
// what the receipts and transfers of each store still hold once every counted issue of the period
// has taken its cost items, so that the next period can open with them as they are.
#include "db/QorCostLayers.h"

#include <vector>

// The layers of the working company's period APeriodID with goods left, of every item costed
// first in first out or last in first out, in posting order (item, date, voucher, line), each
// with its store, its balance in base units, its cost per line unit and rate, and the purchase
// it came with (SourceID).
std::vector<TCostLayer> ReadClosingLayers(TQorConnection &AConnection, int APeriodID);
