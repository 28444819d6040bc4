#pragma once
// The sales of goods over a period: each revenue line of a sale beside the stock line it sold, so
// that sales, cost and gross profit stand side by side (one row per sold line), and the same
// summed per goods item with the returns apart. A return's stock line carries ABS -1, which signs
// its quantity, amounts and profit.
#include "reports/engine/QorTypesApp.h"

#include <QString>

// AFlag is not read; callers pass true.
QString GetSaleDetailSQL(const TQorReportVars &AVars, bool AFlag = true);
QString GetSaleTotalSQL(const TQorReportVars &AVars, bool AFlag = true);

// Commands 165 and 166.
void RunSaleDetailReport(const TQorReportVars &AVars, bool AFlag = true);
void RunSaleTotalReport(const TQorReportVars &AVars, bool AFlag = true);
// Commands 254-257: the sales details on the templates of the grouped sales.
void RunSalesGroupDetailsReport(const TQorReportVars &AVars);
