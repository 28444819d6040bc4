#pragma once
// The stock detail reports as grids, over the same SQL as their printed reports: the goods
// details through their inventory accounts with balances brought forward and closing ("SỔ CHI
// TIẾT VLSPHH"), the receipt and issue lines ("CHI TIẾT HÀNG NHẬP" / "…XUẤT"), the warehouse order
// lines beside their deliveries ("CHI TIẾT LỆNH NHẬP" / "…XUẤT"), the materials card ("THẺ NHẬP
// VẬT TƯ/HÀNG HÓA" / "THẺ XUẤT …") and the order summary per object and goods item ("TỔNG HỢP
// LỆNH NHẬP HÀNG" / "…XUẤT HÀNG"), whose rows open the order details of their object and item.
//
// The five forms differ only in their data (captions, lookups, columns, colours, builder), held by
// one description each; the goods details add their balances and the summary its details.
#include "reports/forms/grids/QorStockReports.h"

struct TQorStockDetailGridKind;

class TfrmQorStockDetailGridForm : public TfrmQorStockDetailsReportCustomForm
{
    Q_OBJECT
public:
    explicit TfrmQorStockDetailGridForm(const TQorStockDetailGridKind &AKind, QWidget *AParent = nullptr);

    bool DoSetConnectionToCtrls() override;
    void DoGetCardDetails(TQorCardDetails &ACardDetails) override;
    int DoSetupGrid() override;
    QString GetSQL(PFilterInfo p, bool AReset, bool ACheckChange) override;
    void ShowPrintOptions(TfrmReportOptions *ADialog) override;
    void grdGetCellColor(int ARow, int ACol, bool ASelected, QColor &ABrush, QColor &AFont) override;

    // Receipts, or issues: taken from the command the form was opened for.
    bool FIsReceive = true;

protected:
    const TQorStockDetailGridKind &FKind;
};

class TQorGoodsDetailsAccountingReportForm : public TfrmQorStockDetailGridForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TQorGoodsDetailsAccountingReportForm(QWidget *AParent = nullptr);

    QString GetSQL(PFilterInfo p, bool AReset, bool ACheckChange) override;

protected:
    void DoUpdateCalc() override;
    void DoAlignAmountEdits(int AColumn) override;
};

// Receipts for commands 105 and the others, issues for 156 and 159.
class TQorImportAndExportDetailsReportForm : public TfrmQorStockDetailGridForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TQorImportAndExportDetailsReportForm(QWidget *AParent = nullptr);
};

// Receipt orders for command 223, issue orders otherwise.
class TQorOrdertDetailsReportForm : public TfrmQorStockDetailGridForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TQorOrdertDetailsReportForm(QWidget *AParent = nullptr);
};

// Receipts with their suppliers for command 213, issues with their customers otherwise.
class TQorTheVatTutDetailsReportForm : public TfrmQorStockDetailGridForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TQorTheVatTutDetailsReportForm(QWidget *AParent = nullptr);
};

// Receipt orders against suppliers for command 225, issue orders against customers otherwise.
class TQorOrderSummaryReportForm : public TfrmQorStockDetailGridForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TQorOrderSummaryReportForm(QWidget *AParent = nullptr);

    // The details of a row: the order details of the row's object and goods item.
    void DoBeforeEdit(QObject *ASender, TQorQuery *ARow, bool &AAllow, TQorCardDetails &ACardDetails) override;

    // The column of the row's object (supplier or customer).
    static constexpr int ColCusID = 19;

};

void RegisterStockDetailsGridForms();
