#pragma once
// A form that lives in a page of a card and is saved by the card's save (a goods item's unit
// conversions and plans): its changes make the card changed, and the card's required fields are
// the ones it checks.
#include "framework/QorForm.h"
#include "framework/QorWriteGate.h"

#include <functional>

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
    // The change itself: AWrite runs in a transaction of its own after the gate checked the card's
    // record again there, its row read FOR UPDATE, so a change made meanwhile (after a question)
    // is seen. A refusal is rolled back and shown; the answer is whether AWrite wrote.
    bool RunCardWrite(const std::function<bool()> &AWrite);

private:
    TQorWriteRequest CardWriteRequest();
    TfrmQorForm *FHost;
};
