#pragma once
// The link rows of tblcardcard that tie one card to others: the companies a card belongs to
// (TQorCardCompanyRecord, link column COMPANY_ID) and the groups or stocks a stock-group link
// joins (TQorCardGroupRecord, link column GROUP_ID). A link record loads and saves the links of
// one owner card through a lookup control of the card form hosting it: a check-list edit gives
// its checked IDs, a lookup edit with button its chosen IDs, and without a control the record's
// own card details' ListIDs are used.
#include "db/QorTypes.h"

#include <QString>
#include <QStringList>

class QWidget;
class TQorConnection;
class TQorSQLLookup;

class TQorCardCardRecord
{
public:
    virtual ~TQorCardCardRecord();

    // Reads the owner's links into the lookup's checked IDs; only for an existing owner (answers
    // whether it read). The IDs are those of the link column, for rows of the owner's table.
    bool DoLoadData();
    // Saves the listed IDs as link values: the owner's rows of its table are replaced.
    bool DoRecordData();
    // Saves the listed IDs as card IDs with the owner in the link column: every row whose link
    // column holds the owner is replaced, whatever its table.
    bool DoRecordDataCardIDs();

    bool IsEdit() const { return FIsEdit; }
    void SetIsEdit(bool AValue) { FIsEdit = AValue; }
    int CardID() const { return FCardID; }
    void SetCardID(int AValue) { FCardID = AValue; }
    TQorCardDetails &CardDetails() { return FCardDetails; }
    QWidget *Control() const { return FControl; }
    TQorSQLLookup *SQLLookup() const { return FSQLLookup; }
    TQorConnection *Connection() const { return FConnection; }
    QString TableCardCard() const { return FTableCardCard; }
    QString ForeinKey() const { return FForeinKey; }
    bool CardIsGroup() const { return FCardIsGroup; }

    // The IDs to save: the host control's, else the card details' ListIDs; empty parts skipped,
    // anything that is no ID refused.
    QStringList ListedIDs() const;

protected:
    TQorCardCardRecord(TQorConnection *ACnn, TQorSQLLookup *ASQLLookup, const TQorCardDetails &ACardDetails, bool AIsEdit,
                       int ACardID, const TQorCardDetails &ACardCardDetails);
    // Sets the link table and the link column of the subclass.
    virtual void DoUpdateInfo() = 0;
    // Runs DoUpdateInfo; called by the subclasses' constructors (a constructor of the base cannot
    // reach their override).
    void UpdateInfo() { DoUpdateInfo(); }
    // The owner's ID: CardID when editing, for a new owner CardID when set, else the ID the server
    // gave the owner's row just inserted.
    int OwnerID() const;

    bool FIsEdit = false;
    int FCardID = 0;
    TQorCardDetails FCardDetails;
    TQorCardDetails FCardCardDetails;
    QWidget *FControl = nullptr;
    TQorSQLLookup *FSQLLookup = nullptr;
    TQorConnection *FConnection = nullptr;
    QString FTableCardCard;
    QString FForeinKey = QStringLiteral("GROUP_ID");
    bool FCardIsGroup = false;

private:
    void WriteRows(const QStringList &ARows);
};

class TQorCardCompanyRecord : public TQorCardCardRecord
{
public:
    TQorCardCompanyRecord(TQorConnection *ACnn, TQorSQLLookup *ASQLLookup, const TQorCardDetails &ACardDetails,
                          bool AIsEdit, int ACardID, const TQorCardDetails &ACardCardDetails);

protected:
    void DoUpdateInfo() override;
};

class TQorCardGroupRecord : public TQorCardCardRecord
{
public:
    TQorCardGroupRecord(TQorConnection *ACnn, TQorSQLLookup *ASQLLookup, const TQorCardDetails &ACardDetails,
                        bool AIsEdit, int ACardID, const TQorCardDetails &ACardCardDetails);

protected:
    void DoUpdateInfo() override;
};

// The IDs of a comma list, empty parts skipped; raises for a part that is no ID.
QStringList SplitIdList(const QString &AText);
