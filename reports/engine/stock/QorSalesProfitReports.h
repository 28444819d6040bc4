#pragma once
// Profit of the goods sold and cost of the goods received over a period, each with totals the
// program works out exactly from the rows and hands to the template: sales, discounts or cost,
// the profit and its rate of the sales. The sales report has one row per issue line; the receipt
// report one row per bill date, item, batch and expiry date, with the quantity also in the item's
// first conversion unit.
#include "reports/engine/QorTypesApp.h"
#include "util/QorDecimal.h"

#include <QString>

namespace dac {
class DataSet;
}
class TQorConnection;

QString GetSalesProfitSQL(const TQorReportVars &AVars);
QString GetSalesProfitByDateSQL(TQorConnection &AConnection, const TQorReportVars &AVars);

struct TSalesProfitTotals
{
    TQorDecimal Sales;
    TQorDecimal Discount;   // the sales report
    TQorDecimal UnitCost;   // the receipt report
    TQorDecimal Profit;
    TQorDecimal Rate;       // profit per 100 of sales, to two places; 0 without sales
    int Count = 0;
};

// The totals of the sales report's rows (AByDate false) or of the receipt report's.
TSalesProfitTotals SalesProfitTotals(const dac::DataSet &ARows, bool AByDate);

// Commands 196 and 197.
void RunSalesProfitReport(const TQorReportVars &AVars);
void RunSalesProfitByDateReport(const TQorReportVars &AVars);
