#pragma once
// What a partner owes or has paid ahead in each currency, summed from its open items: the same
// items, at the same book rates, that the payment forms propose and every payment settles, so
// that the debt reports show in the currency and in đồng what the payments will meet.
#include "reports/engine/finance/QorCurrencyDebts.h"

// The partner's debt in each currency other than the book's that it has items in this period,
// by the currency's code: what the items still owe (or hold paid ahead) in the currency, with
// its decimals, and what they stand at in the book currency.
QList<TCurrencyDebt> CurrencyDebtsOf(TQorConnection &AConnection, const TCurrencyDebtPartner &APartner);

// Hands CurrencyDebtsOf to the reports.
void RegisterDebtBalances();
