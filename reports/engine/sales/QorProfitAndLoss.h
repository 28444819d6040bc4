#pragma once
// Account balances of the working company's current period, each on its account's natural side
// (a credit-natured account shows a credit surplus as positive, any other a debit surplus), and
// the profit-and-loss statement made of the balances of the revenue (4), cost (5) and expense
// (6) statement groups.
#include "reports/engine/QorTypesApp.h"

#include <QString>

// ALinesWhere narrows the voucher lines (alias pd), AOuterWhere the grouped lines (aliases PD and
// HD); both are the caller's own SQL. AAllAccounts lists every account, those without lines with a
// NULL balance. FLAT lines never count.
QString GetAccountBalancesSQL(const TQorReportVars &AVars, const QString &ALinesWhere, const QString &AOuterWhere,
                              bool AWithoutFlat, bool AAllAccounts);

// Every account of the three groups, with 0 for those without lines; only lines with both
// accounts count, of the chosen stocks and jobs. AWhere is the caller's own condition over pd.
QString GetProfitAndLostSQL(const TQorReportVars &AVars, const QString &AWhere, bool AWithoutFlat);

// Gives the main window's account list these balances: every account, FLAT lines left out.
void InstallAccountBalanceList();
