#pragma once
// One column per goods item in the transport and fuel lists: the first goods by name (the chosen
// ones, else those with stock lines) each give a set of summing columns for the caller's SELECT
// list, numbered from 1 in name order, and the report variable ITEMk holding the item's name so
// that the template can head its columns. The texts keep "%0:d" (quantity decimals) and "%1:d"
// (money decimals) for the caller to fill.
#include "reports/engine/QorTypesApp.h"

#include <QString>

namespace rpt {
class Report;
}
class TQorConnection;

// ITEMk: the sum of AQtyExpression per goods item; with AWithAmounts also ITEM1k (PD.QTY),
// ITEMSAMOUNTk (average price, 0 where the item has no quantity) and TOTAL_AMOUNTk (PD.AMOUNT).
void GetItemPivotColumnsSQL(TQorConnection &AConnection, rpt::Report &AReport, const TQorReportVars &AVars,
                            const QString &AQtyExpression, bool AWithAmounts, int ACount, QString &AColumns);

// AOpening: the balance before Date1 per item (TDITEMk in PD.ACTQTY, TDACITEMk in PD.QTY);
// otherwise the movement on the side of the inventory accounts that AAccountCatField names
// (ITEMk in PD.ACTQTY, ACITEMk in PD.QTY).
void GetItemStockPivotColumnsSQL(TQorConnection &AConnection, rpt::Report &AReport, const TQorReportVars &AVars,
                                 const QString &AAccountCatField, bool AOpening, int ACount, QString &AColumns);
