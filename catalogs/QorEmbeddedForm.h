#pragma once
// A form that lives in a page of a card and is saved by the card's save (a goods item's unit
// conversions and plans): its changes make the card changed, and the card's required fields are
// the ones it checks.
#include "framework/QorForm.h"

class TfrmEmbeddedForm : public TfrmQorForm
{
    Q_OBJECT
public:
    explicit TfrmEmbeddedForm(TfrmQorForm *AHost);

    // Shows the stored rows of the card's record; false when there is nothing stored to show.
    virtual bool DoLoadData() = 0;

    void DoDirty(QObject *ASender, bool AIsDirty) override;
    bool DoCheckEmpty() override;

    // A change this form writes at once, not with the card's save (a removed row, its own save
    // button), passes the write gate as the card's save does: the card's right to change its
    // stored record and that record's lock. Shows the refusal.
    bool PassCardWriteGate();

private:
    TfrmQorForm *FHost;
};
