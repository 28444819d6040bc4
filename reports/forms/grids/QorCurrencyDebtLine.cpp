/*
 * Adds a label to a status strip's box layout and fills it with one partner's debts in other
 * currencies, or empties it.
 */
#include "reports/forms/grids/QorCurrencyDebtLine.h"

#include <QBoxLayout>
#include <QLabel>

TCurrencyDebtLine::TCurrencyDebtLine(QWidget *AStatus)
    : FLabel(new QLabel(AStatus))
{
    FLabel->setObjectName(QStringLiteral("lblCurrencyDebt"));
    if (auto *status = qobject_cast<QBoxLayout *>(AStatus->layout())) {
        status->insertSpacing(1, 24);
        status->insertWidget(2, FLabel);
    }
}

void TCurrencyDebtLine::Show(TQorConnection *AConnection, const TCurrencyDebtPartner &APartner, const QString &APrefix)
{
    // Without a connection nothing is asked for, and empty debts blank the label, so APrefix does
    // not stand alone.
    const QString debts = AConnection ? CurrencyDebtsText(PartnerCurrencyDebts(*AConnection, APartner)) : QString();
    FLabel->setText(debts.isEmpty() ? QString() : APrefix + debts);
}

void TCurrencyDebtLine::Clear()
{
    FLabel->clear();
}
