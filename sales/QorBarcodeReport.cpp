/*
 * Makes the goods label report callable by its runner name, passing on only the report variables.
 */
#include "sales/QorBarcodeReport.h"

#include "reports/engine/QorReportDispatcher.h"
#include "reports/engine/stock/QorStockLists.h"

void RegisterBarcodeReport()
{
    RegisterReportRunner("RunBarcodeListReport",
                         [](TfrmQorForm *, const TQorReportVars &AVars, int, int) { RunBarcodeListReport(AVars); });
}
