// The typing search of the lookup and choosing from the catalog list.
#include "controls/QorSQLLookup.h"

#include "controls/QorCardDetailsCopy.h"
#include "controls/QorExecuteHost.h"
#include "controls/QorVirtualKeys.h"

#include <QCoreApplication>
#include <QWidget>

namespace {

// Keys after which the typing search does not run: they move, delete or leave, they do not type.
bool keyTypesNothing(int AKey)
{
    // Return and Tab are outside this test, so both still search; FindText depends on that when it
    // passes VK_RETURN. The range from VK_SPACE to VK_HELP holds the arrows, paging keys and
    // Delete, and also the space bar, so a text ending in a space is searched with the next
    // letter.
    return AKey == VK_BACK || AKey == VK_SHIFT || AKey == VK_ESCAPE || (AKey >= VK_SPACE && AKey <= VK_HELP);
}

// ATyped in upper case; the marks count: «BÀN» is not «BÁN».
bool itemMatches(TQorSearchType AType, const QString &AItemText, const QString &ATyped)
{
    const QString item = AItemText.toUpper();
    switch (AType) {
    case stLeft:
        return item.startsWith(ATyped) && QString::compare(ATyped, item, Qt::CaseInsensitive) <= 0;
    case stRight:
        return item.endsWith(ATyped, Qt::CaseInsensitive);
    case stContains:
        return item.contains(ATyped);
    }
    return false;
}

} // namespace

// Runs the typing search as if Return had been released, since that key passes both the bar code
// test and keyTypesNothing. The answer is read from CardDetails.Found, so when KeyUp returns
// early, as for a read-only owner, it is the result that stood before.
bool TQorSQLLookup::FindText()
{
    int key = VK_RETURN;
    KeyUp(key, Qt::NoModifier);
    return CardDetails.Found;
}

void TQorSQLLookup::KeyUp(int &AKey, Qt::KeyboardModifiers)
{
    if (!FOwner || FOwner->LookupReadOnly())
        return;
    if (!FEnableSQLLookup || UpdateItemsLater || MustUpdate) {
        FEnableSQLLookup = !UpdateItemsLater;
        if ((UpdateItemsLater || MustUpdate) && SQLQuery()) {
            RunHostBracketed([this] {
                if (UpdateItemsLater)
                    SetEnableSQLLookup(true);
                else
                    DoUpdateList();
                FEnableSQLLookup = QueryActive();
                UpdateItemsLater = MustUpdate = false;
            });
        }
        if (!FEnableSQLLookup && SQLQuery() && QueryActive())
            return;
    }
    // In bar code mode the letters only gather in the edit; the lookup resolves them at Tab or
    // Return.
    if (UsedBarCode && AKey != VK_TAB && AKey != VK_RETURN)
        return;
    if (keyTypesNothing(AKey))
        return;

    const QString ownerText = FOwner->LookupText();
    // Must be read before Found is cleared below. While the text is still the one of the card
    // held, the scan goes by ID, so of two items with the same text the card already chosen is not
    // swapped for the other.
    const bool keep = CardDetails.Found && CardDetails.ID > 0 && ownerText == CardDetails.TextDisplay;
    CardDetails.Found = false;
    // Only the text left of the caret counts as typed, because the rest may be a completion from
    // the previous search. With ABC and the caret at 2 the search is for AB; with the caret at 0
    // it takes the whole text.
    int length = FOwner->LookupCaret();
    if (length <= 0)
        length = int(ownerText.size());
    QString typed = ownerText.left(length);
    if (typed.isEmpty()) {
        ClearCurrentCard(true, true);
        Found(false);
        return;
    }
    const QString typedBefore = typed;
    if (OnBeforeFind)
        OnBeforeFind(FOwnerWidget, typed);
    // A text other than the last one searched starts the scan from the top, or from row 1 when
    // ShowSelectAll is set, so that row 0 is not matched. The same text starts at the former hit
    // and finds it again.
    if (QString::compare(typed.left(length), FTextSearched, Qt::CaseInsensitive) != 0)
        FIndexSearched = ShowSelectAll ? 1 : 0;
    const QString typedAsGiven = typed;
    typed = typed.toUpper();

    TQorLookupItems *items = Items();
    int hit = -1;
    for (int i = std::max(0, FIndexSearched); i < items->Count() && hit < 0; ++i) {
        const TQorCardDetails *record = items->Record(i);
        // The condition groups as (keep && record): an item without a record is matched by its
        // text even when the card is being kept.
        if (keep && record ? record->ID == CardDetails.ID : itemMatches(SearchType, items->Text(i), typed))
            hit = i;
    }
    if (hit < 0) {
        ClearCurrentCard(false, true);
        Found(CardDetails.Found);
        return;
    }
    const QString itemText = items->Text(hit);
    if (QString::compare(FOwner->LookupText(), itemText, Qt::CaseInsensitive) != 0) {
        // In a stLeft search the edit keeps the user's own writing if OnBeforeFind changed the
        // text searched for; other search types take the item's text regardless. A difference in
        // letter case alone never gets this far.
        if (SearchType != stLeft || QString::compare(typedAsGiven, typedBefore, Qt::CaseInsensitive) == 0)
            FOwner->SetLookupText(itemText);
    }
    FTextSearched = FOwner->LookupText();
    FIndexSearched = hit;
    // Typing AB and finding ABC puts ABC in the edit and passes 2 here, so the completion starts
    // where the typing ended.
    if (SearchType == stLeft)
        FOwner->LookupSelectFrom(length);
    if (const TQorCardDetails *record = items->Record(hit))
        CardDetails = CopyCardDetails(*record, false);
    if (CardDetails.TextDisplay.isEmpty())
        CardDetails.TextDisplay = CardDetails.NAME;
    CardDetails.Found = true;
    // When the query can be placed on the card, the ID is taken from its row and the details are
    // filled from there, before Found reports the result.
    if (QueryActive() && DoGoToID()) {
        CardDetails.ID = SQLQuery()->FieldByName(QStringLiteral("ID")).AsInteger();
        DoUpdateCardDetails(CardDetails);
    }
    Found(CardDetails.Found);
}

// ------------------------------------------------------------------------------------------------
// Choosing from the catalog list

TQorCardListLauncher *TQorSQLLookup::ListLauncher() const
{
    return CardListForm ? CardListForm : DefaultCardListLauncher();
}

// False leaves AListData untouched, for a card that has its own SQL and a connection to run it.
// Otherwise the rows come from the active query or, without one, from the lookup's items.
bool TQorSQLLookup::ProvideListData(dac::DataSet &AListData)
{
    if (FConnection && !CardDetails.SQL.isEmpty())
        return false;
    if (QueryActive())
        AListData = *SQLQuery();
    else
        FillDataSetFromItems(CardDetails, *Items(), AListData);
    return true;
}

bool TQorSQLLookup::Execute(QWidget *AParent, const QString &ASearchText, bool AMultiSelect)
{
    TQorCardListLauncher *list = ListLauncher();
    TQorLookupForm *form = FindLookupForm(FOwnerWidget);
    bool result = false;
    RunHostBracketed([&] {
        const bool previousPrevent = form ? form->PreventEsc() : false;
        // Esc is kept from the form while the list is open; the earlier setting is put back on the
        // normal way out and on an exception.
        if (form)
            form->SetPreventEsc(true);
        try {
            if (UpdateItemsLater && !FEnableSQLLookup) {
                SetEnableSQLLookup(true);
                FEnableSQLLookup = QueryActive();
                UpdateItemsLater = false;
            }
            CardDetails.CardType = FCardType;
            if (!AMultiSelect && !ShowSelectAll)
                CardDetails.Found = false;
            if (CardDetailsForm)
                CardDetailsForm->SetOwningLookup(this);
            // Starts as the current card and changes only on a choice, so a list closed without
            // choosing, but after cards were saved in it, still gives SetID the right card.
            qint64 id = CardDetails.ID;
            if (list) {
                list->GetParams(this, CardDetails, FConnection);
                QString searchText = ASearchText;
                if (OnGetSearchText)
                    OnGetSearchText(this, searchText);
                result = list->Execute(AParent, searchText, [this](dac::DataSet &data) { return ProvideListData(data); },
                                       AMultiSelect || ShowSelectAll);
                // What the closing list left queued runs before its card is taken: the release of
                // the Enter that chose it reaches the edit, whose key-up search of the text still
                // shown would otherwise put that text's card (none) in place of the chosen one.
                QCoreApplication::processEvents();
                if (result)
                    id = DoUpdateCardDetails(list->CardDetails());
                // Cards can be saved in the list without one being chosen, so this does not depend
                // on result. MustUpdate is set before DoActive, and SetID comes last to look the
                // card up in the renewed data.
                if (list->CountSaved() > 0) {
                    if (form)
                        form->DoRequestUpdateConrols(CardDetails);
                    MustUpdate = true;
                    DoActive(true);
                    SetID(id);
                }
            }
        } catch (...) {
            if (form)
                form->SetPreventEsc(previousPrevent);
            throw;
        }
        if (form)
            form->SetPreventEsc(previousPrevent);
    });
    return result;
}
