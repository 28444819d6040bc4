/*
 * Keeps the parameters of a catalog list, makes or reuses the form that shows it, and hands back
 * what was chosen. GetParams stores the owner, card details and connection that the next Execute
 * works with. The Execute overloads all end in Run, which picks the form class, prepares the form,
 * shows it, then frees or keeps it. FForm and FMustFree carry a kept form on to the next Run, to
 * DoFreeForm or to ReleaseForm. Runs can nest, so Run sets a visible form aside and puts it back
 * when it ends.
 */
#include "framework/QorCustomCardListForm.h"

#include "controls/QorCatalogSql.h"
#include "controls/QorSQLLookup.h"
#include "db/QorCardCompanies.h"
#include "framework/QorCustomCardDetailsForm.h"
#include "framework/QorForm.h"

#include <QWidget>

// AOwner is only remembered, not made the Qt parent, so deleting the owner does not delete the
// launcher.
TQorCustomCardListForm::TQorCustomCardListForm(QObject *AOwner, const TQorCardDetails &ACardDetails,
                                               TQorConnection *AConnection)
    : QObject(nullptr)
{
    GetParams(AOwner, ACardDetails, AConnection);
}

TQorCustomCardListForm::TQorCustomCardListForm(QObject *AOwner)
    : QObject(nullptr), FOwner(AOwner)
{
}

TQorCustomCardListForm::~TQorCustomCardListForm()
{
    DoFreeForm();
}

TQorFormClass TQorCustomCardListForm::DefaultListClass()
{
    // Found by name, so the answer is null until a form of that name is registered; Run then gives
    // up unless OnGetFormClass supplies a class.
    return FindFormClass(QStringLiteral("TfrmCoreCardList"));
}

void TQorCustomCardListForm::GetParams(QObject *AOwner, const TQorCardDetails &ACardDetails, TQorConnection *AConnection)
{
    FOwner = AOwner;
    FCardDetails = ACardDetails;
    Connection = AConnection;
    // Without a connection the company flag stays as the caller passed it; with one, an unknown
    // card type turns it off without asking the database.
    if (AConnection)
        FCardDetails.RecordWithCompany =
            FCardDetails.CardType != ctUnknown && GetCheckCompany(*AConnection, FCardDetails.CardType) != 0;
    // SQL given by the caller is kept; it is built from the card details only when there is none.
    if (FCardDetails.SQL.isEmpty())
        SQLFromCardDetails(FCardDetails, false);
    FCountSaved = 0;
}

void TQorCustomCardListForm::GetParams(QObject *AOwner, TQorCardType ACardType, TQorConnection *AConnection)
{
    FCardDetails.CardType = ACardType;
    SQLFromCardDetails(FCardDetails, false);
    FOwner = AOwner;
    Connection = AConnection;
    FCountSaved = 0;
}

void TQorCustomCardListForm::GetParams(TQorSQLLookup *ALookup, const TQorCardDetails &ACardDetails,
                                       TQorConnection *AConnection)
{
    // The cast picks the QObject overload; without it this overload would match again and call
    // itself without end.
    GetParams(static_cast<QObject *>(ALookup), ACardDetails, AConnection);
}

bool TQorCustomCardListForm::Execute(QWidget *AParent, TFormStyle AFormStyle, const QString &ASearchText,
                                     bool AMultiSelect, const TProcBeforeShowForm &AProc)
{
    return Run(AParent, AFormStyle, ASearchText, AMultiSelect, AProc, {});
}

bool TQorCustomCardListForm::Execute(QWidget *AParent, const QString &ASearchText, bool AMultiSelect,
                                     const TProcBeforeShowForm &AProc)
{
    return Run(AParent, std::nullopt, ASearchText, AMultiSelect, AProc, {});
}

bool TQorCustomCardListForm::Execute(QWidget *AParent, const QString &ASearchText,
                                     const TProvideListData &AProvideListData, bool AMultiSelect)
{
    return Run(AParent, std::nullopt, ASearchText, AMultiSelect, {}, AProvideListData);
}

bool TQorCustomCardListForm::Run(QWidget *AParent, std::optional<TFormStyle> AFormStyle, const QString &ASearchText,
                                 bool AMultiSelect, const TProcBeforeShowForm &AProc,
                                 const TProvideListData &AProvide)
{
    // A list asked for while the launcher's list is open (a lookup of a card opened from that
    // list) is a list of its own; the open one is the launcher's again afterwards.
    struct TOuterList
    {
        TQorCustomCardListForm &Launcher;
        QPointer<TfrmQorForm> Form;
        bool MustFree;
        ~TOuterList()
        {
            // Empty when no list was open at the start, or when that list was deleted during this
            // run; the launcher then keeps what the run left it.
            if (!Form)
                return;
            // A form kept by the inner run is freed first, since FForm can hold only one.
            Launcher.DoFreeForm();
            Launcher.FForm = Form;
            Launcher.FMustFree = MustFree;
        }
    } outer{*this, FForm && FForm->isVisible() ? FForm : QPointer<TfrmQorForm>(), FMustFree};
    if (outer.Form) {
        FForm = nullptr;
        FMustFree = false;
    }

    TQorFormClass cls = DefaultListClass();
    if (OnGetFormClass)
        OnGetFormClass(FOwner, cls);
    if (!cls)
        return false;

    bool created = false;
    if (!FForm) {
        // Only a list shown in a given style, for a launcher with an owner, gets AParent as its
        // parent.
        QWidget *parent = AFormStyle && FOwner ? AParent : nullptr;
        FForm = CreateForm(cls, parent);
        if (!FForm)
            return false;
        created = true;
    }
    TfrmQorForm *form = FForm;
    auto *list = dynamic_cast<TQorCardListForm *>(form);
    form->SetConnection(Connection);
    form->SetCardDetails(FCardDetails);
    if (AProc)
        AProc(form, created);
    // A list that already has its controls has the last word on the card details, including what
    // AProc has just changed in them.
    if (list && list->HasInitControls())
        FCardDetails = form->CardDetails();

    if (created) {
        if (list) {
            TQorCustomCardDetailsForm *cards = CardDetailsForm;
            if (!cards && NewCardDetailsForm)
                if ((cards = NewCardDetailsForm()))
                    cards->setParent(form);
            // The events, the check column and the provided rows are set before DoCreate, so they
            // are in place while it builds the list.
            list->SetListEvents({OnGetCardDetails,
                                 OnGetColumnCaptions, OnGetColumnAlignments, OnGetColumnWidths, OnSetupGrid,
                                 cards});
            list->SetShowCheckCol(AMultiSelect);
            if (AProvide)
                list->SetProvideListData(AProvide);
        }
        form->DoCreate(FOwner, FCardDetails, Connection);
        if (AFormStyle && OnAfterFormCreated)
            OnAfterFormCreated(form);
    } else {
        // A reused form keeps its own card details; GetParams then works out the company flag and
        // any empty SQL from them again.
        FCardDetails = form->CardDetails();
        GetParams(FOwner, FCardDetails, Connection);
        if (list) {
            try {
                list->DoLoadInfoToIni();
            } catch (const std::exception &) {
                // Settings that cannot be read leave the list as it is.
            }
            // Cards saved since the last run, say three, cause one refresh; the zero afterwards
            // keeps the next run from refreshing for the same three.
            if (form->CountSaved > 0) {
                list->DoCustomRefresh(nullptr, true);
                form->CountSaved = 0;
            }
        }
    }

    bool result = false;
    if (AFormStyle) {
        result = form->Execute(AParent, *AFormStyle, ASearchText);
        if (!form->IsError && list)
            list->SetFormStyle(*AFormStyle);
    } else {
        result = form->Execute(AParent, ASearchText);
    }
    // The card details are taken over only when something was chosen, the count of saved cards in
    // either case.
    if (result)
        FCardDetails = form->CardDetails();
    FCountSaved = form->CountSaved;

    // Only a tab that opened without error stays. Any other form is deleted here unless
    // OnBeforeFreeForm sets cancel.
    const bool keepTab = AFormStyle && list && list->FormStyle() == fsMDIChild && !form->IsError;
    if (!keepTab) {
        bool cancel = false;
        if (OnBeforeFreeForm)
            OnBeforeFreeForm(form, cancel);
        if (!cancel) {
            delete form;
            FForm = nullptr;
        }
    }
    // A form still held at this point, as a tab or through cancel, is the launcher's to free
    // later.
    FMustFree = FForm != nullptr;
    return result;
}

void TQorCustomCardListForm::DoFreeForm()
{
    if (FMustFree && FForm) {
        delete FForm.data();
        FForm = nullptr;
    }
    FMustFree = false;
}

TfrmQorForm *TQorCustomCardListForm::ReleaseForm()
{
    TfrmQorForm *form = FForm;
    // Both fields are cleared, so a later DoFreeForm, the destructor's included, has nothing to
    // delete.
    FForm = nullptr;
    FMustFree = false;
    return form;
}

bool InstallDefaultCardListLauncher()
{
    if (!TQorCustomCardListForm::DefaultListClass())
        return false;
    // Made at the first call that finds a list class and kept until the program ends; later calls
    // install the same launcher again.
    static TQorCustomCardListForm launcher;
    SetDefaultCardListLauncher(&launcher);
    return true;
}
