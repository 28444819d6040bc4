#include "catalogs/QorEmbeddedForm.h"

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
