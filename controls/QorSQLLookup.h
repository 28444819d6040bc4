#pragma once
// The engine behind every control that lets the user name a catalog card by typing or choosing
// it (lookup edit, combo, check-list edit, the edit with button and the grid cell editors). It
// knows a catalog kind, builds or receives the SQL text that lists the cards of that kind, runs
// it over the program's connection, keeps the result as an item list of card-detail records,
// resolves an ID, a code, a name, a typed prefix or a list of IDs to a card, shows the card in
// its owner control and opens the catalog list for choosing. The current card is CardDetails.
//
// Outside text reaches SQL only as a value: a typed code through SqlEscape, ID lists through
// SqlIdList (an empty list runs no statement), table names through SqlIdent.
#include "controls/QorLookupSeams.h"
#include "db/QorDatabase.h"
#include "db/QorTypes.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <memory>
#include <vector>

class QWidget;
namespace dac {
class DataSet;
}

enum TQorSearchType : int { stLeft = 0, stContains, stRight };

using TOnGetSearchText = std::function<void(QObject *ASender, QString &ASearchText)>;
using TOnBeforeFind = std::function<void(QObject *ASender, QString &AFindText)>;

// The item list of a lookup: one text per card (its TextDisplay) with the card's record. Combos
// and check-list edits lend their own visible lists; an edit gets a plain list.
class TQorLookupItems
{
public:
    virtual ~TQorLookupItems() = default;
    virtual int Count() const = 0;
    virtual QString Text(int AIndex) const = 0;
    // The item's record; null for an item without one (a fixed item of a combo).
    virtual TQorCardDetails *Record(int AIndex) const = 0;
    virtual void Add(const QString &AText, std::unique_ptr<TQorCardDetails> ARecord) = 0;
    // Removes every item and frees the records.
    virtual void Clear() = 0;
    virtual void BeginUpdate() {}
    virtual void EndUpdate() {}
};

// The item list the lookup makes for an owner that has none of its own.
class TQorLookupItemList final : public TQorLookupItems
{
public:
    int Count() const override { return int(FTexts.size()); }
    QString Text(int AIndex) const override { return FTexts.at(AIndex); }
    TQorCardDetails *Record(int AIndex) const override { return FRecords.at(std::size_t(AIndex)).get(); }
    void Add(const QString &AText, std::unique_ptr<TQorCardDetails> ARecord) override;
    void Clear() override;

private:
    QStringList FTexts;
    std::vector<std::unique_ptr<TQorCardDetails>> FRecords;
};

enum class TQorLookupOwnerKind { Edit, Combo, CheckList };

// What a lookup needs of the control that owns it.
class TQorLookupOwner
{
public:
    virtual QWidget *LookupWidget() = 0;
    virtual TQorLookupOwnerKind LookupOwnerKind() const = 0;
    virtual QString LookupText() const = 0;
    virtual void SetLookupText(const QString &AText) = 0;
    virtual bool LookupReadOnly() const = 0;
    // The caret (the selection's start when text is selected); the typing search reads the text
    // before it.
    virtual int LookupCaret() const { return int(LookupText().size()); }
    // Selects the text from AStart to its end (the completion the typing search proposes).
    virtual void LookupSelectFrom(int AStart) { Q_UNUSED(AStart); }
    // Shows the item: a combo selects it, a check-list edit checks it.
    virtual void LookupShowItem(int AIndex) { Q_UNUSED(AIndex); }
    // Shows no card: a combo selects nothing, an edit empties its text.
    virtual void LookupClearDisplay() = 0;
    // The first checked item of a check list; -1 when none is (or the owner checks nothing).
    virtual int LookupFirstChecked() const { return -1; }
    // The owner's own item list, lent to the lookup; null when the lookup is to make one.
    virtual TQorLookupItems *LookupItems() { return nullptr; }
    // The owner's engine (for the form that marks the lookups of a kind to be read again).
    virtual class TQorSQLLookup *SQLLookup() const = 0;

protected:
    ~TQorLookupOwner() = default;
};

class TQorSQLLookup : public QObject
{
    Q_OBJECT
public:
    // AOwnerWidget is the owner's widget (asked of the owner only once it is built).
    TQorSQLLookup(TQorLookupOwner *AOwner, QWidget *AOwnerWidget);
    ~TQorSQLLookup() override;

    TQorLookupOwner *Owner() const { return FOwner; }
    QWidget *Control() const;

    // --- binding -------------------------------------------------------------------------------
    TQorConnection *Connection() const { return FConnection; }
    void SetConnection(TQorConnection *AConnection);
    TQorConnectionType ConnectionType() const;
    // An outside data set used instead of the lookup's own query; it is never run again.
    dac::DataSet *LinkQuery() const { return FLinkQuery; }
    void SetLinkQuery(dac::DataSet *ADataSet) { FLinkQuery = ADataSet; }
    bool IsLinkQuery() const { return FLinkQuery != nullptr; }
    // The query in use: the link query, else the lookup's own (null before a connection).
    dac::DataSet *SQLQuery() const;
    dac::DataSet *GetQueryObject() const { return SQLQuery(); }

    // --- SQL and kind --------------------------------------------------------------------------
    QString SQL() const { return FSQL; }
    void SetSQL(const QString &AText);
    TQorCardType CardType() const { return FCardType; }
    void SetCardType(TQorCardType AValue);
    // Sets the kind only (grid cell editors switch kinds without running anything).
    void UpdateCardType(TQorCardType AValue) { FCardType = AValue; }
    // The list's SQL (see SQLFromCardDetails); AIsGetDataControl asks for accounts without balances.
    QString SQLfromCard(bool AIsGetDataControl);
    // A SET or ENUM column whose allowed values form the list.
    QString FieldNameSET() const { return FFieldNameSET; }
    void SetFieldNameSET(const QString &AValue);
    QString TableName() const { return CardDetails.TABLENAME; }
    void SetTableName(const QString &AValue) { CardDetails.TABLENAME = AValue; }

    int IdFieldIndex = 0;
    int DisplayFieldIndex = 1;
    int CodeFieldIndex = 2;
    // A column shown instead of the name.
    QString BarcodeFieldName;

    // --- state ----------------------------------------------------------------------------------
    bool EnableSQLLookup() const { return FEnableSQLLookup; }
    void SetEnableSQLLookup(bool AValue);
    bool MustUpdate = false;       // the list is run again at its next use
    bool UpdateItemsLater = false; // the list opens at its first use only
    bool EnableCheck = false;      // a text that matches no card opens the catalog list on exit
    bool ItemsDestroyed = false;   // the owner's items are gone
    bool IsEditLink = false;       // the lookup belongs to a grid cell editor
    bool ShowSelectAll = false;    // the first item stands for all cards
    QString TextSelectAll = QStringLiteral("<<TẤT CẢ>>");
    TQorSearchType SearchType = stLeft;
    bool UsedBarCode = false;

    TQorCardListLauncher *CardListForm = nullptr;
    TQorCardDetailsLauncher *CardDetailsForm = nullptr;

    // --- events -----------------------------------------------------------------------------------
    TOnFound OnFound;
    TOnGetSQL OnGetSQL;
    TOnGetSearchText OnGetSearchText;
    TOnBeforeFind OnBeforeFind;
    std::function<void(QObject *ASender)> OnActive;

    // The current card and the parameters of the list.
    TQorCardDetails CardDetails;

    // --- operations -------------------------------------------------------------------------------
    TQorLookupItems *Items();
    // Opens (runs again) the list; with AAddList rebuilds the items.
    void DoActive(bool AAddList);
    void DoUpdateList();
    // The typing search after a key release (virtual-key code; Tab and Enter from exit and Enter
    // handling).
    void KeyUp(int &AKey, Qt::KeyboardModifiers AShift);
    bool FindText();
    virtual bool FindName(const QString &AName, bool ASetID);
    // Opens the catalog list for choosing; answers whether a card was chosen.
    bool Execute(QWidget *AParent, const QString &ASearchText, bool AMultiSelect);
    qint64 DoUpdateCardDetails(const TQorCardDetails &ACardDetails);
    // A check-list owner: the checked select-all item becomes the card.
    void DoUpdateCardDeails();
    void Found(bool AFound);
    // Moves the open query to the row of CardDetails.ID; answers whether it stands there.
    bool DoGoToID();
    void DoComboClear();
    void Clear();

    qint64 ID();
    void SetID(qint64 AID);
    QString CODE();
    void SetCODE(const QString &ACode);
    QString ListIDs() const { return CardDetails.ListIDs; }
    void SetListIDs(const QString &AValue);

    // The owner takes over a card-details record (the controls' CardDetails setter): the kind,
    // then the record; a changed kind or ID list makes the lookup resolve the list. Errors are
    // kept from the caller, as the controls' setters promise.
    void AssignOwnerCardDetails(const TQorCardDetails &ACardDetails);

    // Whether the found card may be chosen by the form's user: an inactive card, or one the user
    // is barred from, is refused with its message shown (then false). True without a connection
    // or a card.
    bool CardSelectable();

private:
    void ClearCurrentCard(bool AClearDisplay, bool AFire);
    void DeferredOpening(bool AWithUpdate);
    bool QueryActive() const;
    bool EnsureQueryObject();
    void RunQuery(const QString &AText);
    void OpenList(bool AAddList, QString &AText);
    void AddRowsAsItems();
    void AddSetValuesAsItems();
    QString OwnerName() const;
    QString ApplyPendingFilter(QString AText) const;
    int FindItemByID(qint64 AID) const;
    TQorCardListLauncher *ListLauncher() const;
    bool ProvideListData(dac::DataSet &AListData);

    TQorLookupOwner *FOwner;
    QPointer<QWidget> FOwnerWidget;
    TQorLookupItems *FItems = nullptr;
    std::unique_ptr<TQorLookupItemList> FOwnItems;
    TQorConnection *FConnection = nullptr;
    std::unique_ptr<TQorQuery> FQuery;
    dac::DataSet *FLinkQuery = nullptr;
    QString FSQL;
    QString FFieldNameSET;
    QString FWhereForID;
    TQorCardType FCardType = ctUnknown;
    bool FEnableSQLLookup = false;
    QString FTextSearched;
    int FIndexSearched = 0;

    friend class TQorSQLLookupTest;
};

// Fills a data set for the list form from the items: the fields "ID" (large integer) and "NAME"
// (text of up to 785 characters), one row per item (its TextDisplay when NAME is empty).
// Answers the number of rows.
int FillDataSetFromItems(const TQorCardDetails &ACardDetails, const TQorLookupItems &AItems, dac::DataSet &ADataSet);
