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
    if (AIsDirty && FHost)
        FHost->DoDirty(ASender, true);
}

bool TfrmEmbeddedForm::DoCheckEmpty() { return FHost ? FHost->DoCheckEmpty() : TfrmQorForm::DoCheckEmpty(); }

bool TfrmEmbeddedForm::PassCardWriteGate()
{
    if (auto *card = qobject_cast<TfrmRecordForm *>(FHost))
        return card->PassWriteGate(card->SaveAction());
    // Shown on its own, with a copy of the card's details and the card's record.
    if (!Connection())
        return false;
    TQorWriteRequest request;
    request.Card = CardDetails();
    if (request.Card.UserDetails.UserID == 0)
        request.Card.UserDetails = UserDetails;
    request.Action = IsEdit() && GetCardID() > 0 ? TQorWriteAction::Edit : TQorWriteAction::Insert;
    if (request.Action == TQorWriteAction::Edit)
        request.IDs << GetCardID();
    return ::PassWriteGate(*Connection(), request);
}
