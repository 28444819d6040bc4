// Resolving an ID, a code, a list of IDs or a name to the lookup's current card, and the card
// details the lookup keeps.
#include "controls/QorSQLLookup.h"

#include "controls/QorCardDetailsCopy.h"
#include "db/QorCardLinks.h"
#include "db/QorDBUtils.h"
#include "db/QorDbMessages.h"
#include "controls/QorMsgBox.h"
#include "util/SqlGuards.h"

#include <QWidget>

namespace {

// Locates the row whose field holds the value, when the field exists (a list without a code
// column has no code to find).
bool locateIn(dac::DataSet &AQuery, const QString &AField, const QVariant &AValue)
{
    if (!AQuery.HasField(AField))
        return false;
    AQuery.First();
    return AQuery.Locate(AField, AValue, true);
}

} // namespace

// Forgets the card but keeps what the list is built from, such as the table and field names, so
// the next lookup can start from here. Callers keep the display when the text in the control is
// still wanted, as FindName does.
void TQorSQLLookup::ClearCurrentCard(bool AClearDisplay, bool AFire)
{
    CardDetails.Found = false;
    CardDetails.ID = 0;
    CardDetails.CODE.clear();
    CardDetails.NAME.clear();
    CardDetails.TextDisplay.clear();
    CardDetails.BALANCE = 0;
    CardDetails.CountChecked = 0;
    CardDetails.HasList = false;
    CardDetails.ListIDs.clear();
    if (AClearDisplay && FOwner)
        FOwner->LookupClearDisplay();
    if (AFire)
        Found(CardDetails.Found);
}

void TQorSQLLookup::Found(bool AFound)
{
    // The query is put on the card's row before OnFound, so a handler can read further columns of
    // it.
    if (AFound)
        DoGoToID();
    if (OnFound)
        OnFound(FOwnerWidget, AFound);
}

bool TQorSQLLookup::DoGoToID()
{
    dac::DataSet *query = SQLQuery();
    if (!query || !query->Active() || !query->HasField(QStringLiteral("ID")))
        return false;
    if (!query->Eof() && query->FieldByName(QStringLiteral("ID")).AsLargeInt() == CardDetails.ID)
        return true;
    return locateIn(*query, QStringLiteral("ID"), QVariant(qint64(CardDetails.ID)));
}

int TQorSQLLookup::FindItemByID(qint64 AID) const
{
    TQorLookupItems *items = const_cast<TQorSQLLookup *>(this)->Items();
    for (int i = 0; i < items->Count(); ++i) {
        if (const TQorCardDetails *record = items->Record(i); record && record->ID == AID)
            return i;
    }
    return -1;
}

// Makes A the current card in one of two ways: taken over whole when ShowSelectAll or HasList is
// set or there is no query, otherwise read anew from the query's row with that ID. SetID and
// SetCODE pass CardDetails itself, so a write to CardDetails here can also change A; keep that in
// mind when reordering.
qint64 TQorSQLLookup::DoUpdateCardDetails(const TQorCardDetails &A)
{
    CardDetails.ID = A.ID;
    CardDetails.ListIDs = A.ListIDs.isEmpty() ? QString::number(A.ID) : A.ListIDs;
    if (A.HasArrayResult)
        CardDetails.ArrayResult = A.ArrayResult;
    CardDetails.Found = CardDetails.ID > 0;
    if (ShowSelectAll || A.HasList || !SQLQuery()) {
        CardDetails = A;
        // With IsCheckAll and 5 checked cards the display is TextSelectAll; with one checked card
        // it is A's own text.
        CardDetails.TextDisplay = A.IsCheckAll && A.CountChecked > 1 ? TextSelectAll : A.TextDisplay;
        CardDetails.ListIDs = A.ListIDs;
        return CardDetails.ID;
    }
    // The card is read from the query's row only when the query stands on it; another row would
    // give another card's name.
    if (!QueryActive() || !DoGoToID())
        return CardDetails.ID;
    dac::DataSet &query = *SQLQuery();
    CardDetails.HasArrayResult = A.HasArrayResult;
    CardDetails.ArrayResult = A.ArrayResult;
    const int fieldCount = query.FieldCount();
    if (IdFieldIndex >= 0 && IdFieldIndex < fieldCount)
        CardDetails.ID = query.Fields(IdFieldIndex).AsInteger();
    else if (query.HasField(QStringLiteral("ID")))
        CardDetails.ID = query.FieldByName(QStringLiteral("ID")).AsInteger();
    // The quote goes around NAME and CODE but not TextDisplay: with a quote of ' the name Paper is
    // kept as 'Paper'. A missing code becomes two quotes, an empty text in the same form.
    const QString quote = CardDetails.Quote;
    if (query.HasField(QStringLiteral("NAME")))
        CardDetails.NAME = quote + query.FieldByName(QStringLiteral("NAME")).AsString() + quote;
    else if (DisplayFieldIndex >= 0 && DisplayFieldIndex < fieldCount)
        CardDetails.NAME = quote + query.Fields(DisplayFieldIndex).AsString() + quote;
    // The code column by its name where the list has one, as the items read it: lists that give
    // the code second (goods, accounts, contracts ...) hold the name at the code's default position.
    if (CardDetails.CardColumns.contains(ccCode) && query.HasField(QStringLiteral("CODE")))
        CardDetails.CODE = quote + query.FieldByName(QStringLiteral("CODE")).AsString() + quote;
    else if (CardDetails.CardColumns.contains(ccCode) && CodeFieldIndex >= 0 && CodeFieldIndex < fieldCount)
        CardDetails.CODE = quote + query.Fields(CodeFieldIndex).AsString() + quote;
    else if (query.HasField(QStringLiteral("CODE")))
        CardDetails.CODE = quote + query.FieldByName(QStringLiteral("CODE")).AsString() + quote;
    else
        CardDetails.CODE = quote + quote;
    CardDetails.BALANCE = query.HasField(QStringLiteral("BALANCE")) ? query.FieldByName(QStringLiteral("BALANCE")).AsFloat()
                                                                      : 0.0;
    if (DisplayFieldIndex >= 0 && DisplayFieldIndex < fieldCount)
        CardDetails.TextDisplay = query.Fields(DisplayFieldIndex).AsString();
    if (CardDetails.ListIDs.isEmpty())
        CardDetails.ListIDs = QString::number(CardDetails.ID);
    CardDetails.Found = true;
    return CardDetails.ID;
}

void TQorSQLLookup::DoUpdateCardDeails()
{
    // Item 0 is the select-all item only with ShowSelectAll, as OpenList adds it first. Its record
    // has ID 0, so the current card then has ID 0 too.
    if (!FOwner || FOwner->LookupOwnerKind() != TQorLookupOwnerKind::CheckList || !ShowSelectAll)
        return;
    // The checked select-all item stands for every card.
    if (FOwner->LookupFirstChecked() == 0 && Items()->Count() > 0 && Items()->Record(0))
        DoUpdateCardDetails(*Items()->Record(0));
}

// ------------------------------------------------------------------------------------------------
// ID

qint64 TQorSQLLookup::ID()
{
    // Not a plain getter: for a check list with the select-all item checked it replaces the
    // current card first.
    DoUpdateCardDeails();
    return CardDetails.ID;
}

void TQorSQLLookup::SetID(qint64 AID)
{
    const bool isEdit = FOwner && FOwner->LookupOwnerKind() == TQorLookupOwnerKind::Edit;
    const QString ownerText = FOwner ? FOwner->LookupText() : QString();
    dac::DataSet *query = SQLQuery();
    // Nothing is done only when the ID is the same, an edit still shows the card's text and the
    // query is not past its end. An edit typed over since then is resolved again even for the same
    // ID.
    if (AID == CardDetails.ID && (!isEdit || ownerText == CardDetails.TextDisplay) && (!query || !query->Eof()))
        return;
    if (AID <= 0) {
        ClearCurrentCard(true, true);
        return;
    }
    if (CardDetails.FIELD_ID_NAME.isEmpty())
        CardDetails.FIELD_ID_NAME = QStringLiteral("ID");
    // Before a deferred list is first read, the run is narrowed to one row: an ID of 42 leaves
    // "[ID] = 42" for ApplyPendingFilter, which puts in the column name. That is why FIELD_ID_NAME
    // gets a default above.
    if (CardDetails.ID == 0 && Items()->Count() == 0 && UpdateItemsLater)
        FWhereForID = QStringLiteral("[ID] = ") + QString::number(AID);
    DeferredOpening(true);
    CardDetails.Found = false;
    SQLfromCard(false);
    bool hit = false;
    if ((query = SQLQuery())) {
        if (!query->Active())
            DoActive(false);
        query = SQLQuery();
        if (query->Active() && query->HasField(QStringLiteral("ID"))) {
            hit = !query->Eof() && query->FieldByName(QStringLiteral("ID")).AsLargeInt() == AID;
            if (!hit)
                hit = locateIn(*query, QStringLiteral("ID"), QVariant(AID));
        }
    }
    // After a narrowed run only one row was read, so both marks ask for the whole list at a later
    // use; without a filter both are cleared. The filter must go now, or the next run would be
    // narrowed to this ID too.
    UpdateItemsLater = MustUpdate = !FWhereForID.isEmpty();
    FWhereForID.clear();
    int index = -1;
    const bool listOwner = FOwner && FOwner->LookupOwnerKind() != TQorLookupOwnerKind::Edit;
    // An edit needs the items only when the query lacks the card; a combo or check list needs the
    // item's index in any case, to show it.
    if (listOwner || !hit) {
        index = FindItemByID(AID);
        if (index >= 0) {
            AssignCardDetails(CardDetails, *Items()->Record(index), false);
            if (CardDetails.TextDisplay.isEmpty())
                CardDetails.TextDisplay = CardDetails.NAME;
            CardDetails.ArrayResult.clear();
            CardDetails.Data = nullptr;
            CardDetails.Found = true;
            hit = true;
        }
    }
    if (hit) {
        CardDetails.ID = int(AID);
        CardDetails.ListIDs = QString::number(AID);
        // A hit in the query has left Found false up to here; DoUpdateCardDetails sets it from the
        // ID and fills in the rest from the row.
        if (SQLQuery())
            DoUpdateCardDetails(CardDetails);
        if (FOwner) {
            if (isEdit) {
                query = SQLQuery();
                if (query && query->Active() && !query->Eof() && DisplayFieldIndex >= 0
                    && DisplayFieldIndex < query->FieldCount())
                    FOwner->SetLookupText(query->Fields(DisplayFieldIndex).AsString());
                else if (index >= 0)
                    FOwner->SetLookupText(Items()->Record(index)->TextDisplay.isEmpty() ? Items()->Record(index)->NAME
                                                                                         : Items()->Record(index)->TextDisplay);
            } else if (index >= 0) {
                FOwner->LookupShowItem(index);
            }
        }
    }
    Found(CardDetails.Found);
}

// ------------------------------------------------------------------------------------------------
// Code

QString TQorSQLLookup::CODE()
{
    DoUpdateCardDeails();
    return CardDetails.CODE;
}

void TQorSQLLookup::SetCODE(const QString &ACode)
{
    // OnFound fires here with false and again at the end with the result, so a handler sees two
    // calls for a non-empty code. The display is emptied here only for an empty code.
    ClearCurrentCard(ACode.isEmpty(), true);
    if (ACode.isEmpty())
        return;
    // Unlike SetID, no default column name is used: without FIELD_CODE_NAME the whole list is
    // read. The code A1 gives "[CODE] = 'A1'".
    if (!CardDetails.FIELD_CODE_NAME.isEmpty() && CardDetails.ID == 0 && Items()->Count() == 0)
        FWhereForID = QStringLiteral("[CODE] = '") + SqlEscape(ACode) + QStringLiteral("'");
    DeferredOpening(false);
    SQLfromCard(false);
    if (SQLQuery() && !QueryActive())
        DoActive(false);
    if (MustUpdate && FEnableSQLLookup)
        DoUpdateList();
    CardDetails.Found = false;
    UpdateItemsLater = MustUpdate = !FWhereForID.isEmpty();
    FWhereForID.clear();
    // Without an open query the code is kept as given, but the ID stays 0 and DoUpdateCardDetails
    // therefore leaves Found false.
    bool located = true;
    if (QueryActive())
        located = locateIn(*SQLQuery(), CodeFieldIndex == -1 ? QStringLiteral("NAME") : QStringLiteral("CODE"), ACode);
    if (located) {
        CardDetails.CODE = ACode;
        // The ID has to be read from the row first, because DoUpdateCardDetails looks its row up
        // by CardDetails.ID.
        dac::DataSet *query = SQLQuery();
        if (query && query->Active() && !query->Eof() && query->HasField(QStringLiteral("ID")))
            CardDetails.ID = query->FieldByName(QStringLiteral("ID")).AsInteger();
        DoUpdateCardDetails(CardDetails);
        if (FOwner) {
            if (FOwner->LookupOwnerKind() == TQorLookupOwnerKind::Edit) {
                FOwner->SetLookupText(CardDetails.TextDisplay);
            } else if (const int index = FindItemByID(CardDetails.ID); index >= 0) {
                FOwner->LookupShowItem(index);
            }
        }
    }
    Found(CardDetails.Found);
}

// ------------------------------------------------------------------------------------------------
// Several IDs

void TQorSQLLookup::SetListIDs(const QString &AValue)
{
    // The list is kept as given; only the statement uses the result of SqlIdList. If that is
    // empty, nothing is run for the IDs and Found stays false.
    CardDetails.ListIDs = AValue;
    if (AValue.isEmpty()) {
        ClearCurrentCard(true, true);
        return;
    }
    const QString ids = SqlIdList(AValue);
    const QString displayColumn = DisplayFieldIndex == CodeFieldIndex ? QStringLiteral("CODE") : QStringLiteral("NAME");
    DeferredOpening(true);
    CardDetails.Found = false;
    SQLfromCard(false);
    if (SQLQuery())
        DoActive(false);
    CardDetails.TextDisplay.clear();
    CardDetails.NAME.clear();
    CardDetails.CODE.clear();
    if (!CardDetails.TABLENAME.isEmpty() && FConnection && !ids.isEmpty()) {
        // The code is read only from a table that has one (groups, users and most small catalogs
        // have none, and naming it would fail the statement).
        const bool withCode = CodeFieldIndex >= 0
            && TableColumnNames(*FConnection, CardDetails.TABLENAME).contains(QStringLiteral("CODE"));
        // NAME is read a second time under the alias NAME2, since the display column may be NAME
        // too and two columns of one name could not be told apart. For the IDs 3,7 and a table
        // with codes the statement selects ID, NAME, NAME AS NAME2,CODE AS CODE2 with ID IN (3,7);
        // field 1 is the text to show.
        const QString sql = QStringLiteral("SELECT ID, %1, NAME AS NAME2%2 FROM %3 WHERE ID IN (%4);")
                                .arg(displayColumn, withCode ? QStringLiteral(",CODE AS CODE2") : QString(),
                                     SqlIdent(CardDetails.TABLENAME), ids);
        auto rows = ExecuteOrRaise(*FConnection, sql);
        QStringList shown;
        // One existing ID is enough: with only 3 of 3,7 in the table, the list still counts as
        // found.
        CardDetails.Found = rows->RecordCount() > 0;
        for (rows->First(); !rows->Eof(); rows->Next()) {
            // With several rows the ID of the last one read stays as the current card; the full
            // list is in ListIDs.
            CardDetails.ID = rows->FieldByName(QStringLiteral("ID")).AsInteger();
            shown.append(rows->Fields(1).AsString());
            CardDetails.NAME += rows->FieldByName(QStringLiteral("NAME2")).AsString() + QStringLiteral(",");
            if (withCode)
                CardDetails.CODE += rows->FieldByName(QStringLiteral("CODE2")).AsString() + QStringLiteral(",");
        }
        CardDetails.TextDisplay = shown.join(QStringLiteral(","));
        CardDetails.NAME.chop(CardDetails.NAME.isEmpty() ? 0 : 1);
        CardDetails.CODE.chop(CardDetails.CODE.isEmpty() ? 0 : 1);
    }
    if (FOwner)
        FOwner->SetLookupText(CardDetails.TextDisplay);
    Found(CardDetails.Found);
}

// ------------------------------------------------------------------------------------------------
// Name

bool TQorSQLLookup::FindName(const QString &AName, bool ASetID)
{
    // The typed text stays in the control and OnFound does not fire; a miss is told by the answer
    // alone.
    ClearCurrentCard(false, false);
    if (AName.isEmpty())
        return false;
    DeferredOpening(true);
    CardDetails.Found = false;
    SQLfromCard(false);
    if (SQLQuery() && !QueryActive())
        DoActive(false);
    // Whole names are compared, without regard to case, and the first match wins. The search goes
    // through the items, which DoActive(false) does not fill, so they must have been built before
    // or by the deferred opening.
    const QString name = AName.toUpper();
    TQorLookupItems *items = Items();
    int index = -1;
    for (int i = 0; i < items->Count(); ++i) {
        if (const TQorCardDetails *record = items->Record(i); record && record->NAME.toUpper() == name) {
            index = i;
            break;
        }
    }
    if (index < 0)
        return false;
    FTextSearched = AName;
    FIndexSearched = index;
    CardDetails.Found = true;
    AssignCardDetails(CardDetails, *items->Record(index), false);
    if (CardDetails.TextDisplay.isEmpty())
        CardDetails.TextDisplay = CardDetails.NAME;
    // The query moves to the card's row even without ASetID; the flag only decides whether SetID
    // then shows the card and fires OnFound.
    if (QueryActive() && locateIn(*SQLQuery(), QStringLiteral("ID"), QVariant(qint64(CardDetails.ID))) && ASetID) {
        const qint64 rowID = SQLQuery()->FieldByName(QStringLiteral("ID")).AsLargeInt();
        // Without this, SetID could take the ID for unchanged and return before showing the card.
        CardDetails.ID = 0;
        SetID(rowID);
    }
    return true;
}

// ------------------------------------------------------------------------------------------------
// The owners' card details

void TQorSQLLookup::AssignOwnerCardDetails(const TQorCardDetails &ACardDetails)
{
    try {
        const bool kindChanged = ACardDetails.CardType != FCardType;
        // Saved first, because the assignment below overwrites the list it is compared with.
        const QString previousIDs = CardDetails.ListIDs;
        // The kind goes first: SetCardType writes its own table name and SQL into CardDetails, and
        // the given record must have the last word.
        SetCardType(ACardDetails.CardType);
        CardDetails = ACardDetails;
        if (ACardDetails.ListIDs != previousIDs || kindChanged)
            SetListIDs(ACardDetails.ListIDs);
    } catch (const std::exception &error) {
        // The setter promises not to fail its caller; the reason still reaches the log.
        qWarning("%s", error.what());
    }
}

bool TQorSQLLookup::CardSelectable()
{
    if (!FConnection || !CardDetails.Found || CardDetails.ID <= 0)
        return true;
    // A copy, so the user's details do not end up in the current card.
    TQorCardDetails details = CardDetails;
    if (TQorLookupForm *form = FindLookupForm(FOwnerWidget))
        details.UserDetails = form->FormUserDetails();
    else
        details.UserDetails = UserDetails;
    // The handler is replaced for this one check, so that its messages appear in a message box; it
    // has to be put back on both ways out, also when the check throws.
    const TQorMessageHandler previous =
        SetDbMessageHandler([](const QString &text, int flags, const QString &title) { return MsgBox(text, flags, title); });
    int result = 0;
    try {
        result = CheckCardSelectable(*FConnection, details, CardDetails.TextDisplay, true);
    } catch (...) {
        SetDbMessageHandler(previous);
        throw;
    }
    SetDbMessageHandler(previous);
    return result == 0;
}
