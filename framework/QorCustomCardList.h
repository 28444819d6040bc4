#pragma once
// The list form most lists derive from (catalog pick lists, voucher lists, user and group lists,
// goods lists with stock, grid reports): the core list form with a filter bar above its grid.
// The bar's search and filter reach the list's status and refresh; a list opened with a search
// text searches at once; the bar's settings are kept with the list's.
//
// Keys: F4 the column chooser, F6 only the checked rows, F7 hide the checked rows (quick new
// keeps its button but not its key here), Alt+C clear the filter, Ctrl+Alt+K the search edit,
// Ctrl+Down and Ctrl+Up the next and previous match.
//
// Report lists carry a filter record from one form to the next (CopyConditionsTo).
#include "framework/QorCoreCardList.h"

#include <any>

class TQorFilterBar;

// The filter of a report or voucher list; descendants fill and read it, the list only copies it.
struct TFilterInfo
{
    int ID = 0;
    int OBJECTTYPE_ID = 0;
    int CARDTYPE_ID = 0;
    QString NAME;
    QString FK_TABLENAME;
    QString FK_FIELDNAME;
    // The report parameters of the report engine, copied whole.
    std::any rptVar;
};
using PFilterInfo = TFilterInfo *;

class TfrmCustomCardList : public TfrmCoreCardList
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmCustomCardList(QWidget *AParent = nullptr);
    ~TfrmCustomCardList() override;

    TQorFilterBar *FilterBar = nullptr;
    QAction *acChoiceColFind = nullptr, *acShowCheckRow = nullptr, *acShowUnCheckRow = nullptr,
            *acShowCheckColumn = nullptr, *acSearchFooter = nullptr, *acFilterClear = nullptr;

    const TFilterInfo &FilterInfo() const { return FFilterInfo; }
    void SetFilterInfo(const TFilterInfo &AValue) { FFilterInfo = AValue; }

    void DoCreate(QObject *AOwner, const TQorCardDetails &ACardDetails, TQorConnection *AConnection) override;
    void DoFreeSearchFields() override;
    void DoLoadSearchFields() override;
    void DoUpdateSearchValue(const QString &ASearchText) override;
    void DoSaveInfoToIni() override;
    void DoLoadInfoToIni() override;
    void DoCustomRefresh(QObject *ASender, bool ForNewRecord) override;
    void DoActivate() override;
    void grdKeyDown(QKeyEvent *AEvent, bool &AHandled) override;

    virtual void FilterBarClearFilterClick(QObject *ASender);
    virtual void FilterBarFilterCheck(QObject *) {}
    virtual void FilterBarFilterClick(QObject *ASender);
    virtual void FilterBarMenuItemClick(QAction *ASender);
    virtual void FilterBarUpdateRecords(QObject *ASender);
    virtual void FilterBarAfterSearchEditChanged(QObject *ASender);
    // Hands the filter record and the period of the bar's chooser to another list.
    virtual void CopyConditionsTo(TfrmCustomCardList *AForm);

private:
    void BuildFilterActions();
    void ShowOrHideCheckedRows(QAction *AItem);

    TFilterInfo FFilterInfo;
    bool FReapplying = false;
};
