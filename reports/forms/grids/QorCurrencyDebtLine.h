#pragma once
// The status strip's line of what one customer or supplier owes, or has paid ahead, in other
// currencies, beside the đồng the grid shows: the liabilities grid of one partner, and the
// balances grid's current row.
#include "reports/engine/finance/QorCurrencyDebts.h"

class QLabel;
class QWidget;

class TCurrencyDebtLine
{
public:
    // The line stands in the status strip AStatus after its row count.
    explicit TCurrencyDebtLine(QWidget *AStatus);

    // The partner's debts after APrefix; empty without a connection or debts in other currencies.
    void Show(TQorConnection *AConnection, const TCurrencyDebtPartner &APartner, const QString &APrefix = QString());
    void Clear();

private:
    QLabel *FLabel;
};
