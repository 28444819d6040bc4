#pragma once
// What a card form and the details launcher need of the list form that opened them: the list is
// told which card was saved, refreshes itself and goes to it, and keeps one open card form per
// class while it is shown modeless. The catalog list form implements it; a card opened by any
// other form finds no list and updates none.
#include "framework/QorFormRegistry.h"

#include <QtGlobal>

class QObject;
class QWidget;
class TfrmQorForm;

class TQorCardListHost
{
public:
    // The card the list shows as its current one.
    virtual void SetListCardID(qint64 AID) = 0;
    // Reads the list again (for a new record: to its new last row), goes to its first row and
    // then to the card AID, with the list's own events held back meanwhile.
    virtual void RefreshToCard(qint64 AID, bool AForNewRecord) = 0;
    // Reads the list again after a delete.
    virtual void RefreshAfterDelete() = 0;
    // The list is shown modeless (a tab or a window of its own): it keeps its child forms.
    virtual bool ListNotShowModal() const = 0;
    // An open child form of the class, or null; and a new one to keep.
    virtual TfrmQorForm *GetChildForm(TQorFormClass AClass) = 0;
    virtual void AddChildForm(TfrmQorForm *AForm) = 0;

protected:
    ~TQorCardListHost() = default;
};

// The list a widget belongs to: the widget itself or the nearest form around it that is a list.
TQorCardListHost *FindCardListHost(QObject *AObject);
