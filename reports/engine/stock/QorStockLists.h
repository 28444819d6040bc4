#pragma once
// Printed lists over the goods catalog and the stock lines: barcodes of the goods, goods to
// reorder, batches near their expiry, negative stock lines and the lines of stock counts. Stock
// balances and lines are those of the working company and period, within the user's stocks.
#include "reports/engine/QorTypesApp.h"

#include <QString>

class TQorConnection;

// The statements, for the runners and for tests that read them on their own.
QString GetBarcodeListSQL(TQorConnection &AConnection);
QString GetReorderSQL(TQorConnection &AConnection, const TQorReportVars &AVars);
QString GetNearExpirySQL(TQorConnection &AConnection, const TQorReportVars &AVars);
QString GetNegativeStockSQL(const TQorReportVars &AVars);
QString GetStockCountSQL(const TQorReportVars &AVars);

// The condition that keeps the lines of header AHeader and line ALine to the working company
// and period and to the user's stocks.
QString WorkingStockScopeSQL(const QString &AHeader, const QString &ALine);

void RunBarcodeListReport(const TQorReportVars &AVars);
void RunReorderReport(const TQorReportVars &AVars);
void RunNearExpiryReport(const TQorReportVars &AVars);
void RunNegativeStockReport(const TQorReportVars &AVars);
void RunStockCountReport(const TQorReportVars &AVars);
