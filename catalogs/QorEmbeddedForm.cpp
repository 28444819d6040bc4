/*
 * Ties a form that sits in a page to the card around it: a change here marks the card changed, and
 * the check for empty fields is the card's own. A write made at once passes the gate with the
 * request of the host's save when the host is a record form, and otherwise with one built from
 * this form's own details and ID.
 */
#include "catalogs/QorEmbeddedForm.h"

#include "framework/QorRecordForm.h"
#include "framework/QorWriteGate.h"

TfrmEmbeddedForm::TfrmEmbeddedForm(TfrmQorForm *AHost)
    : TfrmQorForm(AHost)
    , FHost(AHost)
{
}

void TfrmEmbeddedForm::DoDirty(QObject *ASender, bool AIsDirty)
{
    TfrmQorForm::DoDirty(ASender, AIsDirty);
    // Only a change is passed up: the form turning clean says nothing about unsaved input
    // elsewhere on the card.
    if (AIsDirty && FHost)
        FHost->DoDirty(ASender, true);
}

bool TfrmEmbeddedForm::DoCheckEmpty() { return FHost ? FHost->DoCheckEmpty() : TfrmQorForm::DoCheckEmpty(); }

TQorWriteRequest TfrmEmbeddedForm::CardWriteRequest()
{
    if (auto *card = qobject_cast<TfrmRecordForm *>(FHost))
        return card->WriteRequest(card->SaveAction());
    // Shown on its own, with a copy of the card's details and the card's record.
    TQorWriteRequest request;
    request.Card = CardDetails();
    if (request.Card.UserDetails.UserID == 0)
        request.Card.UserDetails = UserDetails;
    // Edit mode with an ID of 0 counts as an insert, so an edit request names a stored row.
    request.Action = IsEdit() && GetCardID() > 0 ? TQorWriteAction::Edit : TQorWriteAction::Insert;
    if (request.Action == TQorWriteAction::Edit)
        request.IDs << GetCardID();
    return request;
}

bool TfrmEmbeddedForm::PassCardWriteGate()
{
    if (auto *card = qobject_cast<TfrmRecordForm *>(FHost))
        return card->PassWriteGate(card->SaveAction());
    return Connection() && ::PassWriteGate(*Connection(), CardWriteRequest());
}

bool TfrmEmbeddedForm::RunCardWrite(const std::function<bool()> &AWrite)
{
    if (!Connection())
        return false;
    return RunGatedWrite(*Connection(), CardWriteRequest(), TQorGatePass::AllOrNothing,
                         [&](const TQorWriteVerdict &) { return AWrite(); });
}
