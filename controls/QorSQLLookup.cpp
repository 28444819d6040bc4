/*
 * Builds and keeps the list of cards behind a lookup control: an SQL text comes from the card
 * kind, a handler or the caller, is run over the connection, and its rows become items with a card
 * record each. A run goes through DoActive, which resets the current card and brackets the work
 * for the form, and then OpenList, which settles the text, runs it where needed and passes the
 * rows on as items. FSQL and CardDetails carry the text between these steps, and MustUpdate forces
 * a new run. The connection has to be set before the card kind, since SetCardType keeps no text
 * without one.
 */
#include "controls/QorSQLLookup.h"

#include "controls/QorCardDetailsCopy.h"
#include "controls/QorCatalogSql.h"
#include "controls/QorExecuteHost.h"
#include "db/QorCardCompanies.h"
#include "db/QorDBUtils.h"
#include "platform/core/QorError.h"
#include "platform/dac/DbError.h"
#include "util/SqlGuards.h"

#include <QWidget>

// ------------------------------------------------------------------------------------------------
// Item list of its own

void TQorLookupItemList::Add(const QString &AText, std::unique_ptr<TQorCardDetails> ARecord)
{
    FTexts.append(AText);
    FRecords.push_back(std::move(ARecord));
}

void TQorLookupItemList::Clear()
{
    FTexts.clear();
    FRecords.clear();
}

// ------------------------------------------------------------------------------------------------
// Construction and binding

TQorSQLLookup::TQorSQLLookup(TQorLookupOwner *AOwner, QWidget *AOwnerWidget)
    : FOwner(AOwner)
    , FOwnerWidget(AOwnerWidget)
{
}

// FItems is a plain pointer and does not notice that a lent list is gone: an owner whose list dies
// first has to set ItemsDestroyed before this runs.
TQorSQLLookup::~TQorSQLLookup()
{
    // Only a list already bound is cleared: the owner may be half gone by now.
    if (!ItemsDestroyed && FItems) {
        try {
            Clear();
        } catch (...) {
            // The owner's list may already be half gone; nothing is lost by not clearing it.
        }
    }
}

QWidget *TQorSQLLookup::Control() const
{
    return FOwnerWidget;
}

QString TQorSQLLookup::OwnerName() const
{
    return FOwnerWidget ? FOwnerWidget->objectName() : QString();
}

TQorLookupItems *TQorSQLLookup::Items()
{
    // Bound at first use and then kept: the owner's list when it lends one, otherwise a list made
    // here. The constructor cannot ask, because the owner is still being built then. The answer is
    // never null.
    if (!FItems) {
        FItems = FOwner ? FOwner->LookupItems() : nullptr;
        if (!FItems) {
            FOwnItems = std::make_unique<TQorLookupItemList>();
            FItems = FOwnItems.get();
        }
    }
    return FItems;
}

void TQorSQLLookup::SetConnection(TQorConnection *AConnection)
{
    // The lookup's own query is tied to the connection it was made with; setting the same
    // connection again keeps the open rows.
    if (FConnection != AConnection)
        FQuery.reset();
    FConnection = AConnection;
    EnsureQueryObject();
}

TQorConnectionType TQorSQLLookup::ConnectionType() const
{
    return FConnection ? FConnection->ConnectionType() : cntSQL;
}

bool TQorSQLLookup::EnsureQueryObject()
{
    if (FLinkQuery)
        return true;
    if (!FConnection)
        return false;
    if (!FQuery) {
        FQuery = std::make_unique<TQorQuery>();
        FQuery->SetSQLConnection(FConnection);
        FQuery->ParamCheck = false;
    }
    return true;
}

dac::DataSet *TQorSQLLookup::SQLQuery() const
{
    if (FLinkQuery)
        return FLinkQuery;
    return FQuery.get();
}

bool TQorSQLLookup::QueryActive() const
{
    const dac::DataSet *query = SQLQuery();
    return query && query->Active();
}

void TQorSQLLookup::RunQuery(const QString &AText)
{
    // FConnection and the lookup's own query must exist here; DoActive sees to that through
    // EnsureQueryObject. On a cntREST connection the old query object is destroyed, so a pointer
    // taken from SQLQuery() before the run is dangling after it.
    if (ConnectionType() == cntREST) {
        // The application server answers with a new query object of its own.
        FQuery = ExecuteOrRaise(*FConnection, AText);
        FQuery->SetActive(true);
        return;
    }
    FQuery->Close();
    FQuery->SQL.SetText(AText);
    FQuery->Open();
}

// ------------------------------------------------------------------------------------------------
// SQL and kind

void TQorSQLLookup::SetSQL(const QString &AText)
{
    // Rows read by another text no longer answer for this one: an ID set later is looked up anew.
    if (AText != FSQL && FQuery && FQuery->Active())
        FQuery->Close();
    FSQL = AText;
    CardDetails.SQL = AText;
}

// Builds the text from the card details, then lets one handler change it: OnGetSQL if set,
// otherwise the list launcher's OnGetCardDetails, whose text is read back from CardDetails. FSQL
// is not touched: SetCardType stores the answer there, while SetID, SetCODE, SetListIDs and
// FindName ignore it and call only for the effect on CardDetails.
QString TQorSQLLookup::SQLfromCard(bool AIsGetDataControl)
{
    QString sql;
    if (!CardDetails.TABLENAME.isEmpty())
        sql = SQLFromCardDetails(CardDetails, AIsGetDataControl);
    CardDetails.SQL = sql;
    if (OnGetSQL) {
        OnGetSQL(FOwnerWidget, sql);
    } else if (TQorCardListLauncher *list = ListLauncher(); list && list->OnGetCardDetails) {
        list->OnGetCardDetails(this, CardDetails);
        sql = CardDetails.SQL;
    }
    return sql;
}

void TQorSQLLookup::SetCardType(TQorCardType AValue)
{
    // The same kind is processed again unless its query is open, so a kind set before the
    // connection gets its text by being set once more.
    if (AValue == FCardType && SQLQuery() && QueryActive())
        return;
    FCardType = AValue;
    CardDetails.CardType = AValue;
    if (FQuery)
        FQuery->Close();
    Items()->Clear();
    if (AValue != ctUnknown) {
        FSQL.clear();
        CardDetails.TABLENAME = CardTableNames[AValue].toString();
        if (FConnection)
            CardDetails.RecordWithCompany = GetCheckCompany(*FConnection, AValue) != 0;
        CardDetails.SQL.clear();
        FSQL = SQLfromCard(true);
    } else {
        if (FSQL.isEmpty())
            FSQL = SQLfromCard(true);
        CardDetails.CardColumns = {};
        // -1 makes SetCODE search the NAME column and SetListIDs leave the code out.
        CodeFieldIndex = -1;
    }
    // With an empty FSQL, DoActive does not raise "No connection" for a control whose kind is set
    // before its connection.
    if (!FConnection)
        FSQL.clear();
    CardDetails.SQL = FSQL;
    if (FEnableSQLLookup)
        DoActive(true);
}

void TQorSQLLookup::SetFieldNameSET(const QString &AValue)
{
    FFieldNameSET = AValue;
    if (AValue.isEmpty() || CardDetails.TABLENAME.isEmpty())
        return;
    const QString database = FConnection ? FConnection->Database : QString();
    CardDetails.SQL = QStringLiteral("SELECT COLUMN_TYPE AS NAME FROM information_schema.columns WHERE  TABLE_SCHEMA = "
                                     "'%1' AND table_name = '%2' AND  column_name = '%3'")
                          .arg(SqlEscape(database), SqlEscape(CardDetails.TABLENAME), SqlEscape(AValue));
    // The answer has one column, so only the display index points at something. FSQL stays as it
    // was; OpenList takes the text set here only while FSQL is empty.
    IdFieldIndex = -1;
    DisplayFieldIndex = 0;
    CodeFieldIndex = -1;
    CardDetails.CardColumns = {ccName};
}

void TQorSQLLookup::SetEnableSQLLookup(bool AValue)
{
    if (AValue == FEnableSQLLookup)
        return;
    // Set in both directions: switching on runs the lookup's own query even if it is still open,
    // and switching off empties the items but leaves the rows open.
    MustUpdate = true;
    FEnableSQLLookup = AValue;
    if (!AValue)
        Items()->Clear();
    else
        DoActive(true);
}

// ------------------------------------------------------------------------------------------------
// Opening the list

QString TQorSQLLookup::ApplyPendingFilter(QString AText) const
{
    // Works only while no card is current, which DoActive ensures by setting the ID to 0 first.
    // SetID and SetCODE leave the filter. Example: "[ID] = 42" with the ID column "ID" turns
    // "SELECT ID, NAME FROM T ORDER BY NAME" into "SELECT ID, NAME FROM T WHERE ID = 42 ORDER BY
    // NAME", apart from spacing.
    if (CardDetails.ID != 0 || FWhereForID.isEmpty())
        return AText;
    QString filter = FWhereForID;
    if (!CardDetails.FIELD_ID_NAME.isEmpty())
        filter.replace(QStringLiteral("[ID]"), CardDetails.FIELD_ID_NAME, Qt::CaseInsensitive);
    if (!CardDetails.FIELD_CODE_NAME.isEmpty())
        filter.replace(QStringLiteral("[CODE]"), CardDetails.FIELD_CODE_NAME, Qt::CaseInsensitive);
    // The filter only narrows the list to the one row asked for: when the card's set-up has left
    // the lookup without a column for it, the whole list is read and the row is found in it.
    if (filter.contains(QStringLiteral("[ID]"), Qt::CaseInsensitive) ||
        filter.contains(QStringLiteral("[CODE]"), Qt::CaseInsensitive))
        return AText;
    // A text with a condition of its own, in any letter case, is run whole: a second WHERE would
    // make it invalid.
    if (!AText.contains(QStringLiteral("WHERE"), Qt::CaseInsensitive)) {
        AText.replace(QStringLiteral("ORDER BY"), QStringLiteral(" WHERE ") + filter + QStringLiteral(" ORDER BY"),
                      Qt::CaseInsensitive);
        // No WHERE in capitals yet means there was no ORDER BY to put it before, so the condition
        // goes to the end.
        if (!AText.contains(QStringLiteral("WHERE")))
            AText += QStringLiteral(" WHERE ") + filter;
    }
    return AText;
}

void TQorSQLLookup::DoActive(bool AAddList)
{
    TQorLookupItems *items = Items();
    CardDetails.CountAll = items->Count();
    CardDetails.Found = false;
    // A run forgets the current card, so callers resolve it afterwards. A pending filter also
    // depends on the zero ID, as it applies only then.
    CardDetails.ID = 0;
    if (!EnsureQueryObject() && !FSQL.isEmpty())
        throw dac::DbError(OwnerName() + QStringLiteral(": No connection"), 0, QString());
    if (!SQLQuery())
        return;
    TQorLookupForm *form = FindLookupForm(FOwnerWidget);
    QVariantList prev;
    if (form)
        form->BeginFormExecute(prev);
    CardDetails.CardType = FCardType;
    try {
        QString text;
        OpenList(AAddList, text);
    } catch (const std::exception &error) {
        // The form is released and OnActive told before the error goes on, so an OnActive handler
        // also runs when the list could not be read. The control's name is added if the widget
        // still exists.
        const QString message = qor::Error(QString::fromUtf8(error.what())).text();
        if (form)
            form->EndFormExecute(prev);
        if (OnActive)
            OnActive(this);
        if (!FOwnerWidget)
            throw qor::Error(message);
        throw qor::Error(message + QStringLiteral("\r\nError in control \"") + OwnerName() + QStringLiteral("\"."));
    }
    if (form)
        form->EndFormExecute(prev);
    if (OnActive)
        OnActive(this);
}

void TQorSQLLookup::OpenList(bool AAddList, QString &AText)
{
    if (!FSQL.isEmpty())
        CardDetails.SQL = FSQL;
    const QString trimmed = CardDetails.SQL.trimmed();
    if (!(OnGetSQL && !trimmed.isEmpty() && trimmed != QStringLiteral("\r\n"))) {
        if (TQorCardListLauncher *list = ListLauncher(); list && list->OnGetCardDetails)
            list->OnGetCardDetails(this, CardDetails);
    }
    AText = CardDetails.SQL;
    FSQL = AText;
    // FSQL keeps the text without the filter, so the narrowing holds for this run only.
    AText = ApplyPendingFilter(AText);
    if (!FFieldNameSET.isEmpty() && CardDetails.SQL.isEmpty()) {
        if (CardDetails.TABLENAME.isEmpty())
            throw qor::Error(QStringLiteral("Please assign table name to CardDetails.TABLENAME."));
        SetFieldNameSET(FFieldNameSET);
    }
    TQorLookupItems *items = Items();
    if (AText.isEmpty()) {
        CardDetails.CountAll = items->Count();
    } else {
        dac::DataSet *query = SQLQuery();
        // A link query is only counted, never run. The lookup's own query is run when it is
        // closed, marked by MustUpdate, or open with at most one row, which is also what a
        // filtered run leaves: 500 open rows are reused, a single one is read again.
        if (!IsLinkQuery() || !query->Active() || MustUpdate) {
            if (query->Active())
                CardDetails.CountAll = query->RecordCount();
            if (!IsLinkQuery() && (!query->Active() || MustUpdate || CardDetails.CountAll <= 1))
                RunQuery(AText);
        }
        query = SQLQuery();
        if (!CardDetails.TABLENAME.isEmpty() && FFieldNameSET.isEmpty() && FWhereForID.isEmpty()
            && ConnectionType() == cntSQL && !IsLinkQuery())
            CardDetails.CountAll = GetRecordCount(*FConnection, CardDetails.TABLENAME);
        else
            CardDetails.CountAll = query->Active() ? query->RecordCount() : 0;
    }
    MustUpdate = false;
    // Without AAddList the rows are there but the items stay as they were; SetID and SetCODE
    // resolve a card this way.
    if (!AAddList)
        return;
    items->Clear();
    if (ShowSelectAll) {
        // Has to come first: DoUpdateCardDeails takes item 0 as the select-all item.
        auto all = std::make_unique<TQorCardDetails>(CopyCardDetails(CardDetails, false));
        all->ID = 0;
        all->NAME = TextSelectAll.isEmpty() ? QStringLiteral("Select all") : TextSelectAll;
        all->TextDisplay = all->NAME;
        // Copied out before the call: the order in which arguments are evaluated is open, and
        // reading through the pointer after its move would dereference null.
        const QString text = all->TextDisplay;
        items->Add(text, std::move(all));
    }
    const dac::DataSet *query = SQLQuery();
    if (AText.isEmpty() || !query || !query->Active() || query->FieldCount() == 0)
        return;
    if (FFieldNameSET.isEmpty())
        AddRowsAsItems();
    else
        AddSetValuesAsItems();
}

// Name and code columns are found by name first and by position as a fallback. Example with the
// default positions, no barcode column, and a list of ID, CODE, NAME whose CardColumns hold
// ccCode: the row 7, A1, Paper gives ID 7, NAME Paper, CODE A1 and, as DisplayFieldIndex is 1,
// TextDisplay A1.
void TQorSQLLookup::AddRowsAsItems()
{
    dac::DataSet &query = *SQLQuery();
    TQorLookupItems *items = Items();
    const int codeColumn = query.FindFieldIndex(QStringLiteral("CODE"));
    const int nameColumn = query.FindFieldIndex(QStringLiteral("NAME"));
    const int balanceColumn = query.FindFieldIndex(QStringLiteral("BALANCE"));
    const int barcodeColumn = BarcodeFieldName.isEmpty() ? -1 : query.FindFieldIndex(BarcodeFieldName);
    // Stays changed after this run, so DoUpdateCardDetails and SetID show the barcode column as
    // well.
    if (barcodeColumn >= 0)
        DisplayFieldIndex = barcodeColumn;
    const int fieldCount = query.FieldCount();
    const bool readCode = CardDetails.CardColumns.contains(ccCode) && codeColumn >= 0;
    const bool readBalance = CardDetails.CardColumns.contains(ccBalance) && balanceColumn >= 0;
    const TQorCardDetails pattern = CopyCardDetails(CardDetails, false);
    items->BeginUpdate();
    for (int row = 0; row < query.RecordCount(); ++row) {
        auto item = std::make_unique<TQorCardDetails>(pattern);
        auto cell = [&](int column) { return query.Cell(row, column); };
        item->ID = IdFieldIndex >= 0 && IdFieldIndex < fieldCount ? cell(IdFieldIndex).toInt() : 0;
        if (barcodeColumn >= 0)
            item->NAME = cell(barcodeColumn).toString();
        else if (nameColumn >= 0)
            item->NAME = cell(nameColumn).toString();
        else if (DisplayFieldIndex >= 0 && DisplayFieldIndex < fieldCount)
            item->NAME = cell(DisplayFieldIndex).toString();
        item->TextDisplay = DisplayFieldIndex >= 0 && DisplayFieldIndex < fieldCount ? cell(DisplayFieldIndex).toString()
                                                                                       : item->NAME;
        if (readCode)
            item->CODE = cell(codeColumn).toString();
        else if (CodeFieldIndex >= 0 && CodeFieldIndex < fieldCount)
            item->CODE = cell(CodeFieldIndex).toString();
        if (readBalance)
            item->BALANCE = cell(balanceColumn).toDouble();
        const QString text = item->TextDisplay;
        items->Add(text, std::move(item));
    }
    items->EndUpdate();
    // The total is not left below the items shown, which include the select-all item: one row with
    // it makes at least 2.
    if (CardDetails.CountAll < items->Count())
        CardDetails.CountAll = items->Count();
}

void TQorSQLLookup::AddSetValuesAsItems()
{
    dac::DataSet &query = *SQLQuery();
    if (query.Eof() || DisplayFieldIndex < 0 || DisplayFieldIndex >= query.FieldCount())
        return;
    // A column type such as enum('A','B') or set('A','B'): the values between the brackets.
    QString type = query.Fields(DisplayFieldIndex).AsString();
    const qsizetype open = type.indexOf(u'(');
    const qsizetype close = type.indexOf(u')');
    // For enum('A','B') the brackets are at 4 and 12, so mid(5, 7) gives 'A','B', and with the
    // quotes removed A,B becomes two items. A type without brackets gives an empty text and no
    // items.
    type = open >= 0 && close > open ? type.mid(open + 1, close - open - 1) : QString();
    type.remove(u'\'');
    TQorLookupItems *items = Items();
    items->BeginUpdate();
    for (const QString &value : type.split(u',', Qt::SkipEmptyParts)) {
        auto item = std::make_unique<TQorCardDetails>(CopyCardDetails(CardDetails, false));
        item->ID = 0;
        item->NAME = value;
        item->TextDisplay = value;
        items->Add(value, std::move(item));
    }
    items->EndUpdate();
}

void TQorSQLLookup::DoUpdateList()
{
    DoActive(true);
    MustUpdate = false;
    UpdateItemsLater = false;
}

void TQorSQLLookup::DeferredOpening(bool AWithUpdate)
{
    // Opens a list put off until its first use. This goes through DoActive, which resets the
    // current card, so callers run it before they resolve one.
    if (SQLQuery() && UpdateItemsLater && !FEnableSQLLookup) {
        RunHostBracketed([this] {
            SetEnableSQLLookup(true);
            // Enabled only if a query really opened; without a text nothing opens and the lookup
            // stays off.
            FEnableSQLLookup = QueryActive();
            UpdateItemsLater = false;
        });
    }
    if (AWithUpdate && MustUpdate && FEnableSQLLookup)
        DoUpdateList();
}

void TQorSQLLookup::DoComboClear()
{
    Items()->Clear();
}

void TQorSQLLookup::Clear()
{
    // The destructor calls this, and an exception must not leave a destructor; DoComboClear lets
    // errors through.
    try {
        Items()->Clear();
    } catch (...) {
    }
}

int FillDataSetFromItems(const TQorCardDetails &, const TQorLookupItems &AItems, dac::DataSet &ADataSet)
{
    ADataSet.Close();
    dac::FieldDef id;
    id.name = id.origName = QStringLiteral("ID");
    id.type = dac::FieldType::Integer;
    id.length = 20;
    ADataSet.AddField(id);
    dac::FieldDef name;
    name.name = name.origName = QStringLiteral("NAME");
    name.type = dac::FieldType::String;
    name.length = 785;
    ADataSet.AddField(name);
    for (int i = 0; i < AItems.Count(); ++i) {
        // An item without a record gives ID 0 and its own text.
        const TQorCardDetails *record = AItems.Record(i);
        const qint64 cardID = record ? record->ID : 0;
        QString text = record ? record->NAME : QString();
        if (text.isEmpty())
            text = record ? record->TextDisplay : AItems.Text(i);
        ADataSet.AppendRow({QVariant(cardID), QVariant(text)});
    }
    ADataSet.SetActive(true);
    ADataSet.First();
    return ADataSet.RecordCount();
}
