#pragma once
// Stock lines brought to one unit before they are summed: the lines in each item's base unit,
// the lines in one conversion unit, in the smallest or largest conversion unit, the conversion
// rows these use, a balance per item with its last unit cost, and a pivot of each item's
// conversion rates. With the company's unit conversion off, lines are never converted and the
// builders give the plain line table.
#include "reports/engine/QorTypesApp.h"

#include <QString>

class TQorConnection;

// The lines in base units: a line in a conversion unit has its quantity multiplied and its unit
// values divided by the rate, and reports the item's base unit in UNIT_ID.
QString GetReportStockLinesSQL(const TQorReportVars &AVars, const QString &AHeaderTable, const QString &ALineTable,
                               int ASide, bool AWithDate1, const QString &AAlias, const QString &AHeaderAlias);

// The lines in one conversion unit (AUnitID; 0 = each item's own conversion unit).
QString GetUnitStockLinesSQL(const TQorReportVars &AVars, int AUnitID, const QString &AHeaderTable,
                             const QString &APlainTable, const QString &AAlias, int ASide);

// Each item's conversion row of its own conversion unit.
QString GetItemUnitCalcSQL(const TQorReportVars &AVars, const QString &AAlias);

// The conversion row with the smallest (AMode 0) or largest (AMode 2) rate per item.
QString GetItemMinMaxUnitCalcSQL(const QString &AAlias, int AMode);

// The lines in the smallest- or largest-rate unit (AMode 0 or 2; any other mode: every
// conversion row). Lines whose item has no matching conversion row are left out.
QString GetMinMaxUnitStockLinesSQL(const TQorReportVars &AVars, const QString &AAlias, int AMode, int ASide);

// Balance per item (receipts less issues) with the item's last unit cost.
QString GetLastCostStockBalanceSQL(const TQorReportVars &AVars, const QString &AAlias, int AMode);

// One row per item with its conversion rates by order (UNIT1_RATE ... at least UNIT3_RATE);
// reads the conversion orders in use. A failed read gives the three padded columns only.
QString GetUnitIndexPivotSQL(TQorConnection &AConnection, const QString &AAlias, int AIndex);
