#pragma once
// The sales and job reports as grids, over the same SQL as their printed reports: sales per goods
// item ("TỔNG HỢP DOANH THU") and per sold line ("CHI TIẾT DOANH THU"), revenue, expense and
// profit per job ("T.H CHI PHÍ, LỢI NHUẬN VỤ VIỆC/CT") and per voucher and job, and the goods
// issued to and returned from jobs per job and item and per stock line. A totals row asks for its
// details: the sales details of the item, the vouchers of the job, the stock lines of the item and
// job, in the details form of that command (made, or the tab it has, filled and read again).
//
// The six forms differ only in their data (lookups, columns, colours, builder), held by one
// description each; the two details forms of jobs add their closing figures.
#include "reports/forms/grids/QorFinancialDetailsReports.h"

#include <functional>

struct TQorCommandInfo;
struct TQorSalesJobReportKind;

class TfrmQorSalesJobReportForm : public TfrmQorFinancialReportDetailCustomForm
{
    Q_OBJECT
public:
    explicit TfrmQorSalesJobReportForm(const TQorSalesJobReportKind &AKind, QWidget *AParent = nullptr);

    bool DoSetConnectionToCtrls() override;
    void DoGetCardDetails(TQorCardDetails &ACardDetails) override;
    int DoSetupGrid() override;
    QString GetSQL(PFilterInfo p, bool AReset, bool ACheckChange) override;
    void grdGetCellColor(int ARow, int ACol, bool ASelected, QColor &ABrush, QColor &AFont) override;
    void DoWriteTotal(TQorDBGrid *Sender, TQorListFieldCalcs &ListFieldCalcs) override;
    // A totals row opens the details form of its command; a details row its voucher.
    void DoBeforeEdit(QObject *ASender, TQorQuery *ARow, bool &AAllow, TQorCardDetails &ACardDetails) override;


protected:
    void DoAlignAmountEdits(int AColumn) override;
    const TQorSalesJobReportKind &FKind;
};

class TQorSaleTotalReportForm : public TfrmQorSalesJobReportForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TQorSaleTotalReportForm(QWidget *AParent = nullptr);
};

class TQorSaleDetailReportForm : public TfrmQorSalesJobReportForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TQorSaleDetailReportForm(QWidget *AParent = nullptr);
};

class TQorJobTotalReportForm : public TfrmQorSalesJobReportForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TQorJobTotalReportForm(QWidget *AParent = nullptr);
};

// The vouchers of jobs with their revenue and expense, and the profit of those listed under them.
class TQorJobDetailsReportForm : public TfrmQorSalesJobReportForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TQorJobDetailsReportForm(QWidget *AParent = nullptr);

protected:
    void DoUpdateCalc() override;
};

class TQorJobWithInventoryTotalReportForm : public TfrmQorSalesJobReportForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TQorJobWithInventoryTotalReportForm(QWidget *AParent = nullptr);
};

// The stock lines of jobs, and under them the quantity and value actually issued (issued less
// returned).
class TQorJobWithInventoryDetailsReportForm : public TfrmQorSalesJobReportForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TQorJobWithInventoryDetailsReportForm(QWidget *AParent = nullptr);

protected:
    void DoUpdateCalc() override;
};

void RegisterSalesJobReportForms();
