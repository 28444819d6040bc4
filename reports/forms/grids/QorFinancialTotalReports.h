#pragma once
// The total grid reports: the balances of customers (174), suppliers (175) and employees (176),
// the profit and loss statement (89) and the sales per customer (250), supplier (251), employee
// (252) or job (253). "Chi tiết" on a row opens the matching detail report for that row: the
// liabilities details, the ledger of the account, or the grouped sales details. A detail report
// reached this way still needs the user's right to view its own command.
#include "reports/forms/grids/QorFinancialDetailsReports.h"

#include <memory>

#include <functional>

// A totals report: "Chi tiết" on a row opens the row's detail report, through DoBeforeEdit.
class TfrmQorTotalsReportForm : public TfrmQorFinancialReportDetailCustomForm
{
    Q_OBJECT
public:
    explicit TfrmQorTotalsReportForm(QWidget *AParent = nullptr);

    void DoCreate(QObject *AOwner, const TQorCardDetails &ACardDetails, TQorConnection *AConnection) override;
};

// Totals per object (customer, supplier, employee): the report's variables hold the chosen
// objects, which the filter form offers again.
class TfrmQorObjectTotalsReportForm : public TfrmQorTotalsReportForm
{
    Q_OBJECT
public:
    explicit TfrmQorObjectTotalsReportForm(QWidget *AParent = nullptr);

    void ShowFilterForm(TfrmFilterBuilder *AFilterForm) override;

    TQorReportVars FVarReport;

protected:
    // The report's variables, with ACardDetails, made the filter's.
    void KeepReportVars(const TQorCardDetails &ACardDetails);
    // The columns the totals start with: the object's ID (hidden), number, code, name and group.
    void ApplyObjectColumns();
};

class TQorTotalObjectsReportForm : public TfrmQorObjectTotalsReportForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TQorTotalObjectsReportForm(QWidget *AParent = nullptr);

    bool DoSetConnectionToCtrls() override;
    void DoGetCardDetails(TQorCardDetails &ACardDetails) override;
    int DoSetupGrid() override;
    QString GetSQL(PFilterInfo p, bool AReset, bool ACheckChange) override;
    void grdGetCellColor(int ARow, int ACol, bool ASelected, QColor &ABrush, QColor &AFont) override;
    void DoBeforeEdit(QObject *ASender, TQorQuery *ARow, bool &AAllow, TQorCardDetails &ACardDetails) override;

protected:
    // The current row's customer or supplier: what it owes in other currencies, in the status strip.
    void DoRowChanged(int ARow) override;

private:
    std::unique_ptr<TCurrencyDebtLine> FCurrencyDebts;
    qint64 FCurrencyDebtsOf = -1;
};

// The revenue (4), cost (5) and expense (6) accounts with their balances, each statement group
// headed by a row with its sum; the footer and the "Lợi nhuận:" edit show revenue less costs
// less expenses.
class TQorProfitAndLostReportForm : public TfrmQorTotalsReportForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TQorProfitAndLostReportForm(QWidget *AParent = nullptr);

    bool DoSetConnectionToCtrls() override;
    void DoGetCardDetails(TQorCardDetails &ACardDetails) override;
    int DoSetupGrid() override;
    QString GetSQL(PFilterInfo p, bool AReset, bool ACheckChange) override;
    void grdGetCellColor(int ARow, int ACol, bool ASelected, QColor &ABrush, QColor &AFont) override;
    void DoBeforeEdit(QObject *ASender, TQorQuery *ARow, bool &AAllow, TQorCardDetails &ACardDetails) override;

    // The value column; the statement group's number stands two columns further.
    int FColAmount = 4;
    bool FAutoCalculate = false;
    // Whether a grid row heads a statement group.
    bool IsGroupRow(int ARow) const;
    TQorDecimal Profit;

protected:
    void DoUpdateCalc() override;
    void DoAlignAmountEdits(int AColumn) override;
};

class TQorSalesTotalGroupByObjectsReportForm : public TfrmQorObjectTotalsReportForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TQorSalesTotalGroupByObjectsReportForm(QWidget *AParent = nullptr);

    bool DoSetConnectionToCtrls() override;
    void DoGetCardDetails(TQorCardDetails &ACardDetails) override;
    int DoSetupGrid() override;
    QString GetSQL(PFilterInfo p, bool AReset, bool ACheckChange) override;
    void DoBeforeEdit(QObject *ASender, TQorQuery *ARow, bool &AAllow, TQorCardDetails &ACardDetails) override;

    TQorCardType FCardType = ctCustomer;

protected:
    // The set-up both grouped totals share: money columns, footer and the stock lookup.
    void SetupSalesTotals();
};

class TQorSalesTotalGroupByJobsReportForm : public TQorSalesTotalGroupByObjectsReportForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TQorSalesTotalGroupByJobsReportForm(QWidget *AParent = nullptr);

    bool DoSetConnectionToCtrls() override;
    void DoGetCardDetails(TQorCardDetails &ACardDetails) override;
    int DoSetupGrid() override;
    QString GetSQL(PFilterInfo p, bool AReset, bool ACheckChange) override;
    void DoBeforeEdit(QObject *ASender, TQorQuery *ARow, bool &AAllow, TQorCardDetails &ACardDetails) override;
};

void RegisterFinancialTotalReportForms();
