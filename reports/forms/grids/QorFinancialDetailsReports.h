#pragma once
// The financial detail reports as grids. They keep their periods in the STOCKREPORT section and
// come up inside the working period. The cash book ("SỔ QUỸ") shows the receipts and payments of
// the chosen cash and bank accounts (all of them when none is chosen) with the running balance
// from the balance brought forward, and the closing balance under it.
#include "reports/forms/grids/QorCurrencyDebtLine.h"
#include "reports/forms/grids/QorReportDetailsForm.h"
#include "shell/QorAccountServices.h"

#include <functional>
#include <memory>

class TfrmQorFinancialReportDetailCustomForm : public TfrmQorReportDetailsCustomForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmQorFinancialReportDetailCustomForm(QWidget *AParent = nullptr);

    bool DoSetConnectionToCtrls() override;

protected:
    // The set-up of the reports over an account's vouchers (ledger and cash book): accounts and
    // customers chosen, debit and credit totalled, balance edits over them and the balance.
    void SetupAccountLedger();
    // The description column narrows when the columns are wider than the grid, so that the
    // amounts and the balance stay in sight.
    void LetDescriptionYield();
    // The binding of a report whose object kind is fixed: this form's, after which a chosen
    // account no longer retypes the object lookup.
    bool BindControlsOfFixedKind();
    // The binding of a report per job: the kind with the form's caption, ASetup, the job lookup.
    bool BindJobControls(const std::function<void()> &ASetup);
};

class TQorCashBookDetalsReportForm : public TfrmQorFinancialReportDetailCustomForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TQorCashBookDetalsReportForm(QWidget *AParent = nullptr);

    bool DoSetConnectionToCtrls() override;
    void DoGetCardDetails(TQorCardDetails &ACardDetails) override;
    int DoSetupGrid() override;
    QString GetSQL(PFilterInfo p, bool AReset, bool ACheckChange) override;

protected:
    void DoUpdateCalc() override;
    void DoAlignAmountEdits(int AColumn) override;
};

// The ledger ("SỔ CÁI") of the chosen accounts: the balance brought forward on its side, the
// running balance on the account's own side, and the closing balance split by its sign.
class TQorLedgerReportForm : public TfrmQorFinancialReportDetailCustomForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TQorLedgerReportForm(QWidget *AParent = nullptr);

    bool DoSetConnectionToCtrls() override;
    void DoGetCardDetails(TQorCardDetails &ACardDetails) override;
    int DoSetupGrid() override;
    QString GetSQL(PFilterInfo p, bool AReset, bool ACheckChange) override;

    // The balance brought forward on the debit and the credit side.
    TQorDecimal OpeningDebit, OpeningCredit;

protected:
    void DoUpdateCalc() override;
};

// The liabilities details of customers (183), suppliers (184), employees (185) and of the
// object kind the command gives (148, 149, 191): the movements of their accounts with the
// balance on the side the accounts keep it. For one customer or supplier, the status strip also
// shows what it owes or has paid ahead in each currency, with what that stands at in đồng.
class TQorDetailsLiabilitiesReportForm : public TfrmQorFinancialReportDetailCustomForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TQorDetailsLiabilitiesReportForm(QWidget *AParent = nullptr);

    bool DoSetConnectionToCtrls() override;
    void DoGetCardDetails(TQorCardDetails &ACardDetails) override;
    int DoSetupGrid() override;
    QString GetSQL(PFilterInfo p, bool AReset, bool ACheckChange) override;
    void grdGetCellColor(int ARow, int ACol, bool ASelected, QColor &ABrush, QColor &AFont) override;

    bool FIsAccounting = false;
    TQorAccountRule FAccRull = acrDebit;
    TQorDecimal OpeningDebit, OpeningCredit;
    std::unique_ptr<TCurrencyDebtLine> FCurrencyDebts;

protected:
    void DoUpdateCalc() override;
    void DoAlignAmountEdits(int AColumn) override;

private:
    void ShowCurrencyDebts(const TQorReportVars &AVars);
};

void RegisterFinancialReportForms();
