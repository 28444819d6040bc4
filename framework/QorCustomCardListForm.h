#pragma once
// Opens a catalog list form for another form, to let the user choose one or several cards or to
// work in the list as a tab. The class comes from OnGetFormClass (the core list form unless the
// host chooses another); the host's column, grid and card-details events go to the list it makes.
// A list shown as a tab stays with the launcher and is reused by its next Execute, with its
// settings read again and, when cards were saved in it meanwhile, its rows.
//
// The list form itself is the core list form's: the launcher reaches it through
// TQorCardListForm, which that form implements.
#include "controls/QorLookupSeams.h"
#include "db/QorTypes.h"
#include "framework/QorFormRegistry.h"
#include "framework/QorModalResult.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

class QWidget;
class TfrmQorForm;
class TQorConnection;
class TQorCustomCardDetailsForm;

// The events a launcher hands to a list form it makes.
struct TQorCardListEvents
{
    TOnGetCardDetails OnGetCardDetails;
    TOnGetColumnCaptions OnGetColumnCaptions;
    TOnGetColumnAlignments OnGetColumnAlignments;
    TOnGetColumnWidths OnGetColumnWidths;
    TOnSetupGrid OnSetupGrid;
    TQorCustomCardDetailsForm *CardDetailsForm = nullptr;
};

// What the launcher needs of a list form besides the base form (its Connection, CardDetails,
// DoCreate, CountSaved, IsError and the Execute overloads).
class TQorCardListForm
{
public:
    virtual void SetListEvents(const TQorCardListEvents &AEvents) = 0;
    virtual void SetShowCheckCol(bool AValue) = 0;
    // The list has built its controls (it has been made and read once).
    virtual bool HasInitControls() const = 0;
    // Reads the list's saved settings again.
    virtual void DoLoadInfoToIni() = 0;
    virtual void DoCustomRefresh(QObject *ASender, bool AForNewRecord) = 0;
    // Rows a lookup hands over to show instead of running the list's SQL.
    virtual void SetProvideListData(const TProvideListData &AProvide) = 0;
    virtual TFormStyle FormStyle() const = 0;
    virtual void SetFormStyle(TFormStyle AValue) = 0;

protected:
    ~TQorCardListForm() = default;
};

using TOnGetFormClass = std::function<void(QObject *ASender, TQorFormClass &ACardClass)>;
using TOnBeforeFreeForm = std::function<void(TfrmQorForm *AForm, bool &ACancel)>;

class TQorCustomCardListForm : public QObject, public TQorCardListLauncher
{
    Q_OBJECT
public:
    TQorCustomCardListForm(QObject *AOwner, const TQorCardDetails &ACardDetails, TQorConnection *AConnection);
    explicit TQorCustomCardListForm(QObject *AOwner = nullptr);
    ~TQorCustomCardListForm() override;

    void GetParams(QObject *AOwner, const TQorCardDetails &ACardDetails, TQorConnection *AConnection);
    void GetParams(QObject *AOwner, TQorCardType ACardType, TQorConnection *AConnection);
    // Shows the list in the given style (a tab stays open and stays with the launcher); answers
    // whether cards were chosen.
    bool Execute(QWidget *AParent, TFormStyle AFormStyle, const QString &ASearchText, bool AMultiSelect,
                 const TProcBeforeShowForm &AProc = {});
    // Shows the list to choose from; the list is freed afterwards unless OnBeforeFreeForm keeps it.
    bool Execute(QWidget *AParent, const QString &ASearchText, bool AMultiSelect, const TProcBeforeShowForm &AProc = {});
    void DoFreeForm();
    // Hands the form the launcher holds (a list shown as a tab) to the caller, who owns it from
    // now on; the launcher forgets it and makes a new one at its next Execute.
    TfrmQorForm *ReleaseForm();

    // The lookup's side.
    void GetParams(TQorSQLLookup *ALookup, const TQorCardDetails &ACardDetails, TQorConnection *AConnection) override;
    bool Execute(QWidget *AParent, const QString &ASearchText, const TProvideListData &AProvideListData,
                 bool AMultiSelect) override;
    const TQorCardDetails &CardDetails() const override { return FCardDetails; }
    int CountSaved() const override { return FCountSaved; }

    void SetCardDetails(const TQorCardDetails &AValue) { FCardDetails = AValue; }
    TQorConnection *Connection = nullptr;
    TOnGetFormClass OnGetFormClass;
    TQorCustomCardDetailsForm *CardDetailsForm = nullptr;
    // Makes the card launcher of a list this launcher makes when CardDetailsForm is not given;
    // the list owns it, so a list opened from a lookup makes and edits cards as well.
    std::function<TQorCustomCardDetailsForm *()> NewCardDetailsForm;
    TOnGetColumnCaptions OnGetColumnCaptions;
    TOnGetColumnAlignments OnGetColumnAlignments;
    TOnGetColumnWidths OnGetColumnWidths;
    TOnSetupGrid OnSetupGrid;
    TOnBeforeFreeForm OnBeforeFreeForm;
    std::function<void(QObject *AForm)> OnAfterFormCreated;
    TfrmQorForm *Form() const { return FForm; }
    QObject *Owner() const { return FOwner; }

    // The class a launcher proposes before its host chooses: the core list form, once built.
    static TQorFormClass DefaultListClass();

private:
    bool Run(QWidget *AParent, std::optional<TFormStyle> AFormStyle, const QString &ASearchText, bool AMultiSelect,
             const TProcBeforeShowForm &AProc, const TProvideListData &AProvide);

    TQorCardDetails FCardDetails;
    QObject *FOwner = nullptr;
    QPointer<TfrmQorForm> FForm;
    bool FMustFree = false;
    int FCountSaved = 0;
};

// Makes lookups without a list of their own choose through a program-wide launcher, once a list
// form class is registered; answers whether it did.
bool InstallDefaultCardListLauncher();
