#pragma once
// The stock card (per stock line, from an opening balance, with running balances) and the
// receipts-issues-balance totals (per goods item: opening, receipts, issues, closing, revenue,
// margin). A line is a receipt when its debit account is an inventory account, an issue when its
// credit account is one. Running balances and line numbers follow posting order (date, voucher
// screen type, voucher, line) through window functions, whatever order the rows are stored in.
#include "reports/engine/QorTypesApp.h"

#include <QString>

class TfrmQorForm;

// The opening query (AOpening: one row, QTY_TD and TD before Date1) or the detail query, whose
// running balances start at the opening values given as exact decimal texts.
QString GetNXTDetailsSQL(const TQorReportVars &AVars, bool AOpening, const QString &AQtyTD = QStringLiteral("0"),
                         const QString &ATD = QStringLiteral("0"));

// The totals per goods item, numbered and ordered by goods group, then by name (AByName) or code.
QString GetNXTTotalSQL(const TQorReportVars &AVars, bool AByName, bool AUnused = false);

// Runners of the stock card (commands 102 and 150) and of the totals (106 and 151), on the
// program's report module.
void RunNXTDetailsReport(const TQorReportVars &AVars);
void RunNXTTotalReport(const TQorReportVars &AVars);
