#pragma once
// The trial balance as a grid ("CÂN ĐỐI PHÁT SINH"): each account with an opening balance or a
// movement in the period, by code, with its balances split into debit and credit and the totals
// under them. Asking for the details of an account row opens (or reuses) the ledger of that
// account, for every object.
#include "reports/forms/grids/QorReportCustomForm.h"

// The base of the financial total reports: a report grid that keeps its period in the
// STOCKREPORT section and comes up inside the working period.
class TfrmQorFinancialReportCustomForm : public TfrmQorReportCustomForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmQorFinancialReportCustomForm(QWidget *AParent = nullptr);

    bool DoSetConnectionToCtrls() override;
};

class TQorTrialBalanceReportForm : public TfrmQorFinancialReportCustomForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TQorTrialBalanceReportForm(QWidget *AParent = nullptr);

    bool DoSetConnectionToCtrls() override;
    void DoGetCardDetails(TQorCardDetails &ACardDetails) override;
    int DoSetupGrid() override;
    QString GetSQL(PFilterInfo p, bool AReset, bool ACheckChange) override;
    void grdGetCellColor(int ARow, int ACol, bool ASelected, QColor &ABrush, QColor &AFont) override;
    // The details of an account row: the ledger of the account instead of a voucher.
    void DoBeforeEdit(QObject *ASender, TQorQuery *ARow, bool &AAllow, TQorCardDetails &ACardDetails) override;
};

void RegisterTrialBalanceForms();
