#pragma once
// What a customer owes or a supplier is owed in each currency other than the book's, as the debt
// reports show it beside the đồng balance. A debt in a currency is a set of open items, each at
// its own book rate, and one rule of the voucher side reads them, the rule every payment settles
// by. That side is built above the reports, so it hands its reader in when the program starts:
// a report never counts a currency debt its own way, and shows what the payment forms propose.
#include "reports/engine/QorTypesApp.h"
#include "util/QorDecimal.h"

#include <QList>
#include <QString>

#include <functional>

class TQorConnection;

// A partner's debt in one currency: Owed in the currency, Book what the same items stand at in
// the book currency; both above 0 for a debt on the partner's own side (a customer's to us, ours
// to a supplier), below 0 for what was paid ahead of it.
struct TCurrencyDebt
{
    QString Code;
    int Decimals = 2;
    TQorDecimal Owed;
    TQorDecimal Book;
};

// One customer (its receivable) or one supplier (its payable).
struct TCurrencyDebtPartner
{
    bool Receivable = true;
    int ObjectType = 0;
    qint64 Object = 0;
};

using TCurrencyDebtReader = std::function<QList<TCurrencyDebt>(TQorConnection &, const TCurrencyDebtPartner &)>;

// The reader of the open items, set once at start; an empty reader takes it away.
void SetCurrencyDebtReader(TCurrencyDebtReader AReader);

// The partner's debts in the working period, one per currency it has items in; none without a
// reader. A failing query raises.
QList<TCurrencyDebt> PartnerCurrencyDebts(TQorConnection &AConnection, const TCurrencyDebtPartner &APartner);

// The partner a liabilities report stands for: exactly one customer or one supplier chosen.
bool LiabilitiesPartner(const TQorReportVars &AVars, TCurrencyDebtPartner &APartner);

// "Ngoại tệ: 500.00 USD = 12,600,000.00", one currency after another, what was paid ahead with
// "(trả trước)" after it; empty without debts. Numbers with the user's marks.
QString CurrencyDebtsText(const QList<TCurrencyDebt> &ADebts);
