#pragma once
// What the single-card lookup controls (the lookup edit, the combo, the edit with button) share:
// the lookup they own, the card Esc goes back to, the found event, and leaving the control, where
// a typed text is resolved and may be offered to the catalog list.
#include "controls/QorSQLLookup.h"

#include <functional>
#include <memory>

class QFocusEvent;
class QWidget;

class TQorLookupControl
{
public:
    TQorLookupControl(TQorLookupOwner *AOwner, QWidget *ASelf);
    virtual ~TQorLookupControl();
    TQorLookupControl(const TQorLookupControl &) = delete;
    TQorLookupControl &operator=(const TQorLookupControl &) = delete;

    // The lookup's card (a copy), and taking over a card: the lookup's kind, the record, the card
    // Esc goes back to; a changed ID list is resolved and shown. Never fails its caller.
    TQorCardDetails CardDetails() const { return FSQLLookup->CardDetails; }
    void SetCardDetails(const TQorCardDetails &AValue);
    // The card the control had when it was entered (or last left, or given a card).
    const TQorCardDetails &OldCardDetails() const { return FOldCardDetails; }

    // With a card, the lookup's query first moves to it; then OnFound.
    virtual void Found(bool AFound);

    TOnFound OnFound;
    // The form's own exit handling, after the control resolved its text.
    std::function<void(QObject *ASender)> OnExit;

protected:
    void Entered() { FOldCardDetails = FSQLLookup->CardDetails; }
    void EscPressed() { FSQLLookup->CardDetails = FOldCardDetails; }
    // Leaving for another control (not for a pop-up or another window): AResolve unless the
    // control is read-only, then the card is kept for Esc and OnExit fires, also when AResolve
    // failed (the failure is then shown).
    void Left(const QFocusEvent *AEvent, bool AReadOnly, const std::function<void()> &AResolve);
    // The first steps of resolving a text on exit: false (nothing to resolve) unless the lookup is
    // open or opens on first use; a lookup that matches anywhere in the text searches now.
    bool StartExitResolution();
    // Offers the typed text to the catalog list: a chosen card is shown by AShowChosen and
    // reported; the control takes the focus back from a list that was shown.
    void ChooseFromList(const QString &ATyped, const std::function<void()> &AShowChosen);

    std::unique_ptr<TQorSQLLookup> FSQLLookup;

private:
    QWidget *FSelf;
    TQorCardDetails FOldCardDetails;
};
