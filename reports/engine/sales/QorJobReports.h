#pragma once
// Revenue, expense and profit per job over a period: the voucher lines that carry a job, counted
// by the statement groups of their accounts' categories (revenue on the credit side, expense on
// the debit side, each less what goes back; lines touching the group of internal transfers left
// out).
#include "reports/engine/QorTypesApp.h"

#include <QString>

QString GetJobTotalSQL(const TQorReportVars &AVars);

// Command 103.
void RunJobTotalReport(const TQorReportVars &AVars);
