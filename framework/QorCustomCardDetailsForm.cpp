/*
 * Opens a card form on behalf of another form, carries the parameters in and the result out. The
 * parameters are stored first, by the constructor or GetParams, and Execute then picks a form
 * class, reuses the host list's open form of that class or constructs a new one, and shows it.
 * After a modal run the save count and card details are copied back before the form is deleted. A
 * modeless form deletes itself on closing, and its results arrive only if the host calls DoClose.
 * The launcher tracks the form through a guarded pointer, which turns null when the form goes.
 */
#include "framework/QorCustomCardDetailsForm.h"

#include "controls/QorSQLLookup.h"
#include "db/QorDBUtils.h"
#include "framework/QorCardListHost.h"
#include "framework/QorForm.h"

#include <QLineEdit>
#include <QTimer>
#include <QWidget>

TQorCustomCardDetailsForm::TQorCustomCardDetailsForm(QWidget *AParentForm, QObject *AOwner, TQorConnection *AConnection,
                                                     dac::DataSet *ASQL, const TQorCardDetails &ACardDetails,
                                                     bool AIsEdit, qint64 ACardID)
    : QObject(nullptr)
{
    GetParams(AParentForm, AOwner, AConnection, ASQL, ACardDetails, AIsEdit, ACardID, false);
}

TQorCustomCardDetailsForm::TQorCustomCardDetailsForm(QObject *AOwner)
    : QObject(nullptr), FOwner(AOwner)
{
}

TQorCustomCardDetailsForm::~TQorCustomCardDetailsForm()
{
    // A modal card is gone by now; a modeless one lives on with its list.
}

// Overwrites all parameters of the previous card and resets the save count. Connection and SQL are
// kept as plain pointers, so both must outlive their use by the card.
void TQorCustomCardDetailsForm::GetParams(QWidget *AParentForm, QObject *AOwner, TQorConnection *AConnection,
                                          dac::DataSet *ASQL, const TQorCardDetails &ACardDetails, bool AIsEdit,
                                          qint64 ACardID, bool ACreateForm)
{
    FParentForm = AParentForm;
    FOwner = AOwner;
    IsEdit = AIsEdit;
    CardID = ACardID;
    SQL = ASQL;
    CardDetails = ACardDetails;
    Connection = AConnection;
    FCountSaved = 0;
    if (!ACreateForm)
        return;
    if (FForm) {
        // A form still held is set up again instead of a second one being made. Neither path shows
        // the form.
        FForm->DoCreate(FParentForm, CardDetails, Connection);
        return;
    }
    if (TQorFormClass cls = ChooseClass(nullptr))
        CreateCard(cls, FParentForm);
}

void TQorCustomCardDetailsForm::SetOwningLookup(TQorSQLLookup *ALookup)
{
    FOwner = ALookup;
}

bool TQorCustomCardDetailsForm::OpenCard(TQorSQLLookup *ALookup, TQorConnection *AConnection, dac::DataSet *ARow,
                                         const TQorCardDetails &ACardDetails, bool AIsEdit, QWidget *AParent)
{
    // With no parent form Execute finds no host list, so a lookup gets a new form each time
    // instead of taking over a list's open card. The caller reads the outcome from
    // SavedCardDetails().
    GetParams(nullptr, ALookup, AConnection, ARow, ACardDetails, AIsEdit, ACardDetails.ID, false);
    return Execute(AParent, false, false, false);
}

// A class named by the caller wins and skips the callback. Otherwise the one registered for the
// card type is the proposal, which OnGetFormCardClass may replace. The result can be null, and the
// callers then open nothing.
TQorFormClass TQorCustomCardDetailsForm::ChooseClass(TQorFormClass AClassType) const
{
    if (AClassType)
        return AClassType;
    TQorFormClass cls = GetCardFormClass(CardDetails.CardType);
    if (OnGetFormCardClass)
        OnGetFormCardClass(FOwner, cls);
    return cls;
}

TfrmQorForm *TQorCustomCardDetailsForm::CreateCard(TQorFormClass AClass, QWidget *AParent)
{
    TfrmQorForm *form = CreateForm(AClass, AParent);
    if (!form)
        return nullptr;
    // Set before construct, so Form() already answers while the card builds itself.
    FForm = form;
    form->construct(FParentForm, Connection, SQL, CardDetails, IsEdit, CardID);
    DoAfterFormCreated(form);
    return form;
}

void TQorCustomCardDetailsForm::DoAfterFormCreated(TfrmQorForm *AForm)
{
    if (OnAfterFormCreated)
        OnAfterFormCreated(AForm);
}

void TQorCustomCardDetailsForm::TakeResultFrom(TfrmQorForm *AForm)
{
    FCountSaved = AForm->CountSaved;
    AllowUpdateList = AForm->AllowUpdateList;
    // A card cancelled without a save leaves CardDetails as they were passed in.
    if (AForm->ModalResult() == mrOk || AForm->CountSaved > 0)
        CardDetails = AForm->CardDetails();
}

bool TQorCustomCardDetailsForm::Execute(QWidget *AParent, bool AIsEasyNew, bool ANotShowModal, bool AMustFreeSQLParam,
                                        const TProcBeforeShowForm &AProc, TQorFormClass AClassType)
{
    const TQorFormClass cls = ChooseClass(AClassType);
    if (!cls)
        return false;
    TQorCardListHost *list = FParentForm ? FindCardListHost(FParentForm) : nullptr;
    TfrmQorForm *form = list ? list->GetChildForm(cls) : nullptr;
    if (form) {
        // The list's open card of this class shows the card asked for now.
        FForm = form;
        // The second argument tells the callback whether the form is new. A reused form skips
        // DoAfterFormCreated, and it gets its data set before DoUpdateData loads the card.
        if (AProc)
            AProc(form, false);
        form->SetSQL(SQL);
        form->DoUpdateData(CardID, IsEdit);
    } else {
        QWidget *parent = AParent ? AParent : FParentForm.data();
        form = CreateForm(cls, parent);
        if (!form)
            return false;
        FForm = form;
        form->construct(FParentForm, Connection, SQL, CardDetails, IsEdit, CardID);
        form->IsEasyNew = AIsEasyNew;
        // Only a list that is itself modeless keeps the form, and GetChildForm can then find it
        // for the next card of this class.
        if (list && list->ListNotShowModal())
            list->AddChildForm(form);
        form->NotShowModal = ANotShowModal;
        form->MustFreeSQLParam = AMustFreeSQLParam;
        // Runs after the flags are set, so the callback can still change them; the modeless test
        // below reads NotShowModal from the form for that reason.
        if (AProc)
            AProc(form, true);
        DoAfterFormCreated(form);
    }

    // A new card asked for from a lookup is named as typed there, once it has shown and emptied
    // itself.
    if (!IsEdit && !NewCardName.isEmpty())
        QTimer::singleShot(0, form, [form, name = NewCardName] {
            if (auto *edit = form->findChild<QLineEdit *>(QStringLiteral("edtNAME")); edit && edit->text().isEmpty())
                edit->setText(name);
        });
    if (ANotShowModal || form->NotShowModal) {
        form->setAttribute(Qt::WA_DeleteOnClose);
        form->show();
        form->raise();
        form->activateWindow();
        // Says only that the card is showing; whether it saves is not known yet.
        return form->isVisible();
    }
    form->ShowModal();
    // The results must be taken before the delete below, after which the form's fields are gone.
    TakeResultFrom(form);
    const bool result = form->ModalResult() == mrOk || form->CountSaved > 0;
    delete form;
    FForm = nullptr;
    return result;
}

void TQorCustomCardDetailsForm::DoClose(TfrmQorForm *ASender)
{
    if (!ASender)
        return;
    // Copies the results while the form still exists, then lets it delete itself on closing; the
    // closing itself is left to the caller. FForm is cleared only for the form it holds, as
    // another card may have been opened since.
    TakeResultFrom(ASender);
    ASender->setAttribute(Qt::WA_DeleteOnClose);
    if (ASender == FForm)
        FForm = nullptr;
}
