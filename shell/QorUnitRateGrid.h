#pragma once
// Asking the user for a missing unit conversion, and the unit-rate step of the voucher grids
// after a unit cell changed.
#include "db/QorDatabase.h"
#include "shell/QorItemInfo.h"

class TQorItemsGrid;

// Opens the conversion card (the registered form class "TfrmUnitCalc") for the item's unit
// AUnitID, preset to the item, its base unit (read from the item when ABaseUnitID is 0) and the
// unit when the item has no conversion for it yet. Answers the rate entered, 0 when the user
// cancels or the program has no such card.
double ShowUnitCalcCard(TQorConnection &AConnection, int AItemID, int ABaseUnitID, int AUnitID);

// For grid row ARow, whose unit cells (AUnitCol, and AUnit2Col for a second unit) carry the
// chosen unit's card: puts the unit's rate into AItem->UnitCalc.RATE (1 without a conversion) and
// the second unit's into RATE2, writes their ratio into the rate cell (1 when it would be 0) and
// rate x quantity into the result cell. A missing conversion is asked for with AAsk; one still
// missing sends the caret to the cell to correct. Answers 0 when the first unit is not set or its
// rate is still missing, else the ratio (1 without a second unit).
double UpdateGridUnitRate(TQorConnection &AConnection, TQorItemsGrid *AGrid, PQorItemInfo AItem, int AUnitCol,
                          int AUnit2Col, int AQtyCol, int ARateCol, int AResultCol, int ARow, bool AAsk);
