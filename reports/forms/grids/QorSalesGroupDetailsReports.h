#pragma once
// The sales of a period voucher by voucher for customers (254), purchases from suppliers (255),
// sales of employees (256) and sales of jobs (257), each row a voucher and job with its sales,
// returns and net sales. The grouped sales totals open them for a row; "Chi tiết" opens the
// voucher.
#include "reports/forms/grids/QorFinancialDetailsReports.h"

class TQorSalesDetailsGroupByObjectsReportForm : public TfrmQorFinancialReportDetailCustomForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TQorSalesDetailsGroupByObjectsReportForm(QWidget *AParent = nullptr);

    bool DoSetConnectionToCtrls() override;
    void DoGetCardDetails(TQorCardDetails &ACardDetails) override;
    int DoSetupGrid() override;
    QString GetSQL(PFilterInfo p, bool AReset, bool ACheckChange) override;

protected:
    // The set-up both grouped details share: money columns and the stock lookup.
    void SetupSalesDetails();
};

class TQorSalesDetailsGroupByJobsReportForm : public TQorSalesDetailsGroupByObjectsReportForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TQorSalesDetailsGroupByJobsReportForm(QWidget *AParent = nullptr);

    bool DoSetConnectionToCtrls() override;
    int DoSetupGrid() override;
    QString GetSQL(PFilterInfo p, bool AReset, bool ACheckChange) override;
};

void RegisterSalesGroupDetailsReportForms();
