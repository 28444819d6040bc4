#pragma once
// Revenue, expense and profit per job over a period: the voucher lines that carry a job, counted
// by the statement groups of their accounts' categories (revenue on the credit side, expense on
// the debit side, each less what goes back; lines touching the group of internal transfers left
// out).
#include "reports/engine/QorTypesApp.h"

#include <QString>

QString GetJobTotalSQL(const TQorReportVars &AVars);
// The same per voucher and job.
QString GetJobDetailsSQL(const TQorReportVars &AVars);

// Goods issued to each job (a stock line from an inventory account to an account of the cost,
// expense or asset groups) and returned from it, per job and goods item, with what stays.
QString GetJobWithInventoryTotalSQL(const TQorReportVars &AVars);
// The stock lines of jobs, one row each, with the quantity and value issued or returned.
QString GetJobWithInventoryDetailsSQL(const TQorReportVars &AVars);

// Commands 103 and 137.
void RunJobTotalReport(const TQorReportVars &AVars);
void RunJobWithInventoryTotalReport(const TQorReportVars &AVars);
