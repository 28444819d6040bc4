#pragma once
// The trial balance: every account with a balance brought forward or a movement in the period,
// by account code, with the opening balance, the period's debits and credits and the closing
// balance.
#include "reports/engine/QorTypesApp.h"

#include <QString>

// Columns ID, STT, then split: CODE, NAME, TDNO, TDCO, TKNO, TKCO, TCNO, TCCO, ID (each balance
// on the side its sign gives); or signed: CODE, NAME, TD, TKNO, TKCO, TC, ID (negated for accounts
// that are not of the debit nature). Lines of the chosen stocks and jobs only; approved vouchers
// only while the company approves vouchers; the working company and period.
QString GetTrialBalanceSQL(const TQorReportVars &AVars, bool ASplit, bool ALinesWithoutFlat);

// The trial balance printed (command 82): the split form as "qry".
void RunTrialBalanceReport(const TQorReportVars &AVars);
