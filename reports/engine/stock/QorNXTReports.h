#pragma once
// The stock card (per stock line, from an opening balance, with running balances) and the
// receipts-issues-balance totals (per goods item: opening, receipts, issues, closing, revenue,
// margin). A line is a receipt when its debit account is an inventory account, an issue when its
// credit account is one. Running balances and line numbers follow posting order (date, voucher
// screen type, voucher, line).
#include "reports/engine/QorTypesApp.h"
#include "util/QorDecimal.h"

#include <QString>

class TfrmQorForm;
namespace dac {
class DataSet;
}

// The opening query (AOpening: one row, QTY_TD and TD before Date1) or the detail query: the
// card's lines in posting order, whose row numbers (STT) and running balances (QTY_T, T and
// COST_BALANCE) FillNXTRunningBalances writes.
QString GetNXTDetailsSQL(const TQorReportVars &AVars, bool AOpening);

// The balances after a card's last line, or at its opening when it has none.
struct TStockCardBalance
{
    TQorDecimal Qty, Value, Cost;
};

// Numbers the lines of the detail query and carries the opening quantity and value through them:
// each row's QTY_T and T are the exact running sums rounded to the quantity and money decimals
// (half away from zero), its COST_BALANCE the value over the quantity taken to four places, or
// the line's own cost where that quantity is 0.
TStockCardBalance FillNXTRunningBalances(dac::DataSet &ALines, TQorDecimal AQtyTD, TQorDecimal ATD);

// The totals per goods item, numbered and ordered by goods group, then by name (AByName) or code.
QString GetNXTTotalSQL(const TQorReportVars &AVars, bool AByName, bool AUnused = false);

// Runners of the stock card (commands 102 and 150) and of the totals (106 and 151), on the
// program's report module.
void RunNXTDetailsReport(const TQorReportVars &AVars);
void RunNXTTotalReport(const TQorReportVars &AVars);
