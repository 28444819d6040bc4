#pragma once
// The stock reports as grids: the receipts-issues-balance totals per goods item ("TỔNG HỢP NXT")
// and the stock card of goods items ("THẺ KHO"), over the same SQL as their printed reports. They
// keep their periods in the STOCKREPORT section and come up inside the working period. Asking for
// the details of a goods row of the totals opens (or reuses) the stock card of that item.
#include "reports/forms/grids/QorReportDetailsForm.h"

#include <QColor>

#include <functional>

struct TQorCommandInfo;

class TfrmQorStockDetailsReportCustomForm : public TfrmQorReportDetailsCustomForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmQorStockDetailsReportCustomForm(QWidget *AParent = nullptr);

    bool DoSetConnectionToCtrls() override;

    // The balance brought forward from the first row of an opening query (quantity, value) into
    // the opening edits; none gives 0.
    void ReadOpeningBalance(const QString &AOpeningSQL);
    // Closing = brought forward + received - issued, from the footers of the grid columns.
    void WriteClosingBalance(int AQtyIn, int AValueIn, int AQtyOut, int AValueOut);

    // The colours of the stock grids (the system's money green and cream among them).
    static const QColor MoneyGreen, Cream, LightYellow, Wheat, PeachPuff;
};

class TQorNXTTotalForm : public TfrmQorStockDetailsReportCustomForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TQorNXTTotalForm(QWidget *AParent = nullptr);

    bool DoSetConnectionToCtrls() override;
    void DoGetCardDetails(TQorCardDetails &ACardDetails) override;
    int DoSetupGrid() override;
    QString GetSQL(PFilterInfo p, bool AReset, bool ACheckChange) override;
    void grdGetCellColor(int ARow, int ACol, bool ASelected, QColor &ABrush, QColor &AFont) override;
    // The details of a goods row: the stock card of the item instead of a voucher.
    void DoBeforeEdit(QObject *ASender, TQorQuery *ARow, bool &AAllow, TQorCardDetails &ACardDetails) override;
};

class TQorNXTDetailsReportForm : public TfrmQorStockDetailsReportCustomForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TQorNXTDetailsReportForm(QWidget *AParent = nullptr);

    bool DoSetConnectionToCtrls() override;
    void DoGetCardDetails(TQorCardDetails &ACardDetails) override;
    int DoSetupGrid() override;
    QString GetSQL(PFilterInfo p, bool AReset, bool ACheckChange) override;
    // The row numbers and running balances, from the opening read with the SQL.
    void DoRowsRead(dac::DataSet &ARows) override;
    void ShowPrintOptions(TfrmReportOptions *ADialog) override;
    void grdGetCellColor(int ARow, int ACol, bool ASelected, QColor &ABrush, QColor &AFont) override;
    void DoWriteTotal(TQorDBGrid *Sender, TQorListFieldCalcs &ListFieldCalcs) override;

protected:
    void DoUpdateCalc() override;
    void DoAlignAmountEdits(int AColumn) override;

private:
    // The stores chosen, as the rows shown were read for them.
    QString ChosenStores();
    QString FStoresRead;
};

void RegisterStockReportForms();
