#pragma once
// The stock on hand of every item at the report's end: one quantity and value pair, or one pair
// per chosen stock with the pairs' totals, optionally split by storage location (mode 1) or by
// batch and expiry date (mode 2). The number of stock columns is known only when the report
// runs, so the table of the template is laid out here, under the template's own header.
#include "reports/engine/QorTypesApp.h"

#include <QString>
#include <QStringList>

#include <memory>

class TQorConnection;
namespace dac {
class DataSet;
}
namespace rpt {
class Report;
}

// One chosen stock that has lines: its ID and code.
struct TStockColumn
{
    qint64 ID = 0;
    QString Code;
};

// The chosen stocks of the record (narrowed to the user's own stocks) that have lines, in the
// order they were chosen; empty without a choice.
std::vector<TStockColumn> StockColumnsOf(TQorConnection &AConnection, const TQorReportVars &AVars);

// The query; each stock's pair is named Q<k> and Q<k>_GT, the totals SLG and THANHTIEN. Chosen
// stocks of which none has a line leave the totals alone, over no row.
QString GetStockByLocationSQL(const TQorReportVars &AVars, int AMode, const std::vector<TStockColumn> &AStocks);

// The rows as the template sees them: the stock pairs named after the stock codes (a code met
// twice keeps two columns), "TỒN KHO" and "THÀNH TIỀN", and with stocks chosen each row's totals
// over its pairs worked out exactly.
std::unique_ptr<dac::DataSet> StockByLocationRows(const dac::DataSet &ARows, int AMode, const std::vector<TStockColumn> &AStocks);

// Lays the table out on the template: raises qor::Error naming a page, band or memo it lacks.
void LayoutStockByLocation(rpt::Report &AReport, const dac::DataSet &ARows, int AMode, bool AShowValue);

// Commands 144 (mode 0), 227 (1), 228 (2) and 229 (3).
void RunStockByLocationReport(const TQorReportVars &AVars, int AMode);
