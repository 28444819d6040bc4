#pragma once
// The three command centres the dispatcher opens by their commands 5001, 5002 and 5003.
#include "shell/QorCommandCentre.h"

#include <memory>

class TQorReportWorkbook;

// Projects: the header only; its buttons have no action.
class TfrmCenter : public TfrmCommandCentre
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmCenter(QWidget *AParent = nullptr);
    // It stays open for the whole session.
    bool CloseQuery() override { return false; }
};

// Sales: catalogs, vouchers and the sales, stock and accounting reports.
class TfrmCenterSales : public TfrmCommandCentre
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmCenterSales(QWidget *AParent = nullptr);
    void DoCreate(QObject *AOwner, const TQorCardDetails &ACardDetails, TQorConnection *AConnection) override;
    bool CloseQuery() override { return false; }
};

// Construction contracts: the module's catalogs and entry, and the reports of the management
// workbook.
class TfrmCenterDAXD : public TfrmCommandCentre
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmCenterDAXD(QWidget *AParent = nullptr);
    ~TfrmCenterDAXD() override;
    void DoCreate(QObject *AOwner, const TQorCardDetails &ACardDetails, TQorConnection *AConnection) override;

    // The report menu: the guide, then one item per report sheet, read once.
    QMenu *PopupMenu1 = nullptr;
    void PopupMenu1Popup();
    // Opens the workbook at a report sheet (by name or number).
    void OpenReportSheet(const QVariant &ASheet);

protected:
    void DoCustomAction(const QString &AName) override;

private:
    TQorReportWorkbook &Workbook();
    std::unique_ptr<TQorReportWorkbook> FExRpt;
};

void RegisterCommandCentres();
