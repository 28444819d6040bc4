/*
 * Sums a partner's open debt items for each currency other than the session's book currency, and
 * hands that calculation to the reports as a function pointer. The items come from OpenDebtItems
 * for the current period.
 */
#include "stock/QorDebtBalances.h"

#include "db/QorDBUtils.h"
#include "db/QorDatabase.h"
#include "shell/QorSessionInfo.h"
#include "stock/QorInvoiceDebt.h"

QList<TCurrencyDebt> CurrencyDebtsOf(TQorConnection &AConnection, const TCurrencyDebtPartner &APartner)
{
    QList<TCurrencyDebt> debts;
    const qint64 book = SessionInfo[lrCurrencyID].toLongLong();
    const auto currencies = ExecuteOrRaise(
        AConnection, QStringLiteral("SELECT ID, CODE, `DEC` FROM tblcurrency WHERE ID <> %1 ORDER BY CODE, ID").arg(book));
    for (currencies->First(); !currencies->Eof(); currencies->Next()) {
        TDebtPartner partner;
        partner.Receivable = APartner.Receivable;
        partner.ObjectType = APartner.ObjectType;
        partner.Object = APartner.Object;
        partner.Currency = currencies->FieldByName(QStringLiteral("ID")).AsLargeInt();
        partner.Period = CurrentPeriodID;
        TCurrencyDebt debt;
        debt.Code = currencies->FieldByName(QStringLiteral("CODE")).AsString();
        debt.Decimals = currencies->FieldByName(QStringLiteral("DEC")).AsInteger();
        const QList<TDebtItem> items = OpenDebtItems(AConnection, partner, debt.Decimals);
        // The test is on the items, not on their sum, so a currency whose debts and prepayments
        // cancel out is still listed, with zero owed.
        if (items.isEmpty())
            continue;
        // Amounts paid ahead are negative: items of 100 and -30 give 70 owed.
        for (const TDebtItem &item : items) {
            debt.Owed += item.Currency;
            debt.Book += item.Book;
        }
        debts << debt;
    }
    return debts;
}

void RegisterDebtBalances()
{
    SetCurrencyDebtReader(&CurrencyDebtsOf);
}
