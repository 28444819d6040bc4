#pragma once
// Barcode labels of goods. TfrmInventBarcode lists the goods catalog, TfrmReportBarcode the goods
// lines received in a date range (of one voucher, or of every voucher). The user ticks rows and
// sets how many labels each gets; printing writes one row per label into tblbarcode and runs the
// barcode report over it.
//
// The labels belong to the session that prints them: tblbarcode is shadowed by a temporary table
// of the same name on the printing connection, so two users printing at the same moment never
// get each other's labels, and the report, which reads tblbarcode on that connection, reads them.
#include "framework/QorCustomCardList.h"

#include <QDate>

class TfrmBarcodeList : public TfrmCustomCardList
{
    Q_OBJECT
public:
    explicit TfrmBarcodeList(QWidget *AParent = nullptr);

    // The grid column of the label count (the data-set field before it), edited in its cells.
    static constexpr int kCountColumn = 6;

    // Sets the row's label count as typed: unreadable text counts as 0 and a count below 0 is put
    // back to 0; the row is ticked when the count is above 0. Answers the count kept.
    int SetLabelCount(int ARow, const QString &AText);
    int LabelCount(int ARow) const;

    // Empties this session's labels and writes one row per label of the ticked rows, numbered
    // from 1 in grid order. Answers the rows written.
    int DoPrintBarcodeLoadData();
    // Preview (0), print (1) or design (2) of the labels; nothing ticked says so and prints nothing.
    void PrintLabels(int AAction);

    void DoCreate(QObject *AOwner, const TQorCardDetails &ACardDetails, TQorConnection *AConnection) override;
    int DoSetupGrid() override;
    void grdGetCellColor(int ARow, int ACol, bool ASelected, QColor &ABrush, QColor &AFont) override;
    void grdDblClickCell(int ARow, int ACol) override;

protected:
    // The value group of one label of the record (without the running number's parentheses).
    virtual QString LabelValues(int ARecord, int ANumber) const = 0;
    QString Text(int ARecord, int AField) const;
    QString Number(int ARecord, int AField) const;

};

class TfrmInventBarcode : public TfrmBarcodeList
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmInventBarcode(QWidget *AParent = nullptr);
    void DoGetCardDetails(TQorCardDetails &ACardDetails) override;
    int DoSetupGrid() override;

protected:
    QString LabelValues(int ARecord, int ANumber) const override;
};

class TfrmReportBarcode : public TfrmBarcodeList
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmReportBarcode(QWidget *AParent = nullptr);
    // Set before construct: the voucher (0: every voucher) and the first date range (none: the
    // chooser's own).
    int VoucherID = 0;
    QDate FStartDate, FEndDate;

    void DoCreate(QObject *AOwner, const TQorCardDetails &ACardDetails, TQorConnection *AConnection) override;
    void DoGetCardDetails(TQorCardDetails &ACardDetails) override;
    int DoSetupGrid() override;
    void DoCustomRefresh(QObject *ASender, bool ForNewRecord) override;

protected:
    QString LabelValues(int ARecord, int ANumber) const override;
};

// The label forms opened modally for the goods list and the vouchers, after checking the user's
// right to the labels' command (192).
void ShowReportBarcode(QWidget *AOwner, TQorConnection *AConnection, int AVoucherID, const QDate &AEndDate,
                       const QDate &AStartDate);
void ShowInventBarcode(QWidget *AOwner, TQorConnection *AConnection);
