#pragma once
// The list of every voucher command: the vouchers of one voucher type of the working company and
// period within the filter bar's date range, narrowed to what the user's voucher-view right lets
// him see. From it the user opens a voucher in its own form (asked first whether to open the
// voucher it was generated from), creates one, deletes the chosen ones (their costs and those of
// what the deletion cascades to are recalculated), and sets their approval status.
//
// The opening-stock and stock-count commands use the simpler TfrmOpenInventoryList: every
// voucher of the type in the period, without dates, rights or filter conditions.
#include "framework/QorCustomCardList.h"
#include "reports/engine/QorTypesApp.h"

#include <memory>

class TIniFile;

// Where a voucher type keeps its rows and which list text serves it.
enum class TTransListFamily { Invoice, Stock, Order };
struct TTransListTables
{
    QString Header;
    QString Lines;
    TTransListFamily Family = TTransListFamily::Invoice;
};
TTransListTables TransListTables(int ATransTypeID);
// Opening balances carry no date range.
bool IsNoDateFilter(int ATransTypeID);
// The condition (beginning with " AND", or empty) that keeps the vouchers the signed-in user may
// see by the voucher view type of his groups. An empty group or store list matches nothing.
QString TransListRightsClause();

class TfrmTransList : public TfrmCustomCardList
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmTransList(QWidget *AParent = nullptr);
    ~TfrmTransList() override;

    int TransTypeID = 0;
    TQorReportVars FReportVars;
    int FColStatus = 0;
    int FCountSaved = 0;
    QAction *acAdvancedFiler = nullptr;

    int Command() const;
    const TTransListTables &Tables() const { return FTables; }

    // The list's SELECT for the current dates and filter, its extra joins of the stock family,
    // its WHERE, and the subquery of the voucher IDs that pass the filter and the rights.
    virtual QString GetSQL();
    QString CustomsVatJoin() const;
    virtual QString GetJOIN() { return QString(); }
    virtual QString GetWHERE();
    QString GetTransIDsSQL();

    void DoCreate(QObject *AOwner, const TQorCardDetails &ACardDetails, TQorConnection *AConnection) override;
    void DoGetCardDetails(TQorCardDetails &ACardDetails) override;
    int DoSetupGrid() override;
    bool DoSetConnectionToCtrls() override;
    void DoUpdateStatus(bool CountRecords) override;
    void DoUpdateSearchValue(const QString &) override {}
    void DoLoadInfoToIni() override;
    void DoCustomRefresh(QObject *ASender, bool ForNewRecord) override;
    void DoBeforeNew(bool &ADefault) override;
    int DoDeleteRecords(const QString &AIDs, bool &ADefault) override;
    bool DoRefuseDelete() override;
    // Vouchers: their own lock and their period's hold every write of the list.
    void DoFillWriteRequest(TQorWriteRequest &ARequest) override;
    bool DoSetupApproveStatus() override;
    int DoRecordStatus(int AStatusID, const QString &AIDs) override;
    void grdGetCellColor(int ARow, int ACol, bool ASelected, QColor &ABrush, QColor &AFont) override;
    void FilterBarClearFilterClick(QObject *ASender) override;

    // Opens the current voucher in the form of its type.
    void TransCardEdit(bool &ADefault);
    // Rebuilds the list on the chooser's dates and keeps them in the settings file.
    void DoFilter();
    // The multi-condition filter, modal over the list: its record becomes the list's filter and
    // the object column takes the caption of the kind of object chosen.
    void acAdvancedFilerExecute();
    // The filter form, made at first use and kept with its choices; null before.
    TfrmQorForm *FilterBuilder() const { return FFilterBuilder.get(); }

protected:
    // Whether the list was opened by a lookup to choose a voucher.
    bool ServesLookup() const;
    // The working period is locked: says so and answers true.
    bool RefuseLockedPeriod();
    void ApplyColumnLayout();

private:
    TTransListTables FTables;
    std::unique_ptr<TIniFile> FInfoFile;
    std::unique_ptr<TfrmQorForm> FFilterBuilder;
};

class TfrmOpenInventoryList : public TfrmTransList
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmOpenInventoryList(QWidget *AParent = nullptr);

    QString GetSQL() override;
    void DoGetCardDetails(TQorCardDetails &ACardDetails) override;
    int DoSetupGrid() override;
    bool DoSetConnectionToCtrls() override;
};
