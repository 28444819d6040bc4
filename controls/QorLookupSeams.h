#pragma once
// What the lookup controls need of the forms around them and of the catalog list forms, which are
// built on top of the controls. The base form implements TQorLookupForm; the list and details
// launchers implement the two launcher interfaces. Until a launcher is given, choosing from a
// catalog list answers "nothing chosen" and changes nothing.
#include "db/QorTypes.h"

#include <QVariantList>

#include <functional>

class QWidget;
class TQorConnection;
class TQorSQLLookup;
namespace dac {
class DataSet;
}

// The form a lookup control sits on.
class TQorLookupForm
{
public:
    // While set, Esc does not close the form (a drop-down or list of the control is open).
    virtual bool PreventEsc() const = 0;
    virtual void SetPreventEsc(bool AValue) = 0;
    // The bracket around every database call the form starts.
    virtual void BeginFormExecute(QVariantList &APrevValues) = 0;
    virtual void EndFormExecute(const QVariantList &APrevValues) = 0;
    // Cards of the kind of ACardDetails were added or changed: every other lookup of that kind on
    // the form reads its list again at its next use. Answers the number of lookups marked.
    virtual int DoRequestUpdateConrols(const TQorCardDetails &ACardDetails) = 0;
    // The user the form works for (whose card bars and rights apply).
    virtual const TQorUserDetails &FormUserDetails() const = 0;

protected:
    ~TQorLookupForm() = default;
};

// The nearest form around the widget that hosts lookups; null when there is none.
TQorLookupForm *FindLookupForm(const QWidget *AWidget);

// Fills the list form's data set for a lookup that has no SQL of its own to give the list.
// Answers false when the list is to run the lookup's SQL itself.
using TProvideListData = std::function<bool(dac::DataSet &AListData)>;

// The catalog list opened for choosing one or several cards.
class TQorCardListLauncher
{
public:
    virtual ~TQorCardListLauncher() = default;
    // Takes the lookup's parameters before Execute.
    virtual void GetParams(TQorSQLLookup *ALookup, const TQorCardDetails &ACardDetails, TQorConnection *AConnection) = 0;
    // Shows the list over AParent with the search text typed; answers whether a card was chosen.
    virtual bool Execute(QWidget *AParent, const QString &ASearchText, const TProvideListData &AProvideListData,
                         bool AMultiSelect) = 0;
    // The chosen card (or cards: ListIDs, ListNames, ListCODEs).
    virtual const TQorCardDetails &CardDetails() const = 0;
    // Cards added or changed while the list was open.
    virtual int CountSaved() const = 0;
    // May replace the list's SQL and parameters before a lookup opens its list.
    TOnGetCardDetails OnGetCardDetails;
};

// The card form opened from a lookup (to view or add one card).
class TQorCardDetailsLauncher
{
public:
    virtual ~TQorCardDetailsLauncher() = default;
    virtual void SetOwningLookup(TQorSQLLookup *ALookup) = 0;
    // Opens one card modally over AParent for the lookup: the card of ACardDetails.ID, whose row
    // ARow holds, to view or edit (AIsEdit), or a new card. Answers whether the card was saved or
    // accepted; SavedCardDetails then describes it.
    virtual bool OpenCard(TQorSQLLookup *ALookup, TQorConnection *AConnection, dac::DataSet *ARow,
                          const TQorCardDetails &ACardDetails, bool AIsEdit, QWidget *AParent) = 0;
    virtual const TQorCardDetails &SavedCardDetails() const = 0;
    // The name a new card opens with: the text typed in the lookup that named no card.
    QString NewCardName;
};

// The list a lookup uses when none was given to it: none until the list forms register theirs.
TQorCardListLauncher *DefaultCardListLauncher();
void SetDefaultCardListLauncher(TQorCardListLauncher *ALauncher);
// The card form a lookup opens when none was given to it (a new card from Ctrl+F3 or from its
// search list): none until the card forms register theirs.
TQorCardDetailsLauncher *DefaultCardDetailsLauncher();
void SetDefaultCardDetailsLauncher(TQorCardDetailsLauncher *ALauncher);
