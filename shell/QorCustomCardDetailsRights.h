#pragma once
// A small page embedded in a card that lists the cards linked to it through tblcardcard ("DANH
// SÁCH CHỌN"): the companies a group belongs to, for instance. Cards are added by choosing them
// from their list, removed (with a question on an existing card) and opened from the page. The
// hosting card loads and saves the page from its own load and save; any change in the page marks
// the host dirty.
#include "framework/QorForm.h"

#include <QList>
#include <QPair>

class QLabel;
class QPushButton;
class TQorItemsGrid;
namespace dac {
class DataSet;
}

class TfrmCustomCardDetailsRights : public TfrmQorForm
{
    Q_OBJECT
public:
    explicit TfrmCustomCardDetailsRights(QWidget *AParent = nullptr);
    ~TfrmCustomCardDetailsRights() override;

    // The owner side (its TABLENAME is written into tblcardcard.TABLENAME); set right after
    // construct(). Runs DoUpdateInfo.
    void SetCardCardDetails(const TQorCardDetails &AValue);
    const TQorCardDetails &CardCardDetails() const { return FCardCardDetails; }
    QString TableCardCard() const { return FTableCardCard; }
    void SetTableCardCard(const QString &AValue) { FTableCardCard = AValue; }
    QString ForeinKey() const { return FForeinKey; }
    void SetForeinKey(const QString &AValue) { FForeinKey = AValue; }

    void DoDirty(QObject *ASender, bool AIsDirty) override;
    bool DoCheckEmpty() override;
    virtual void DoUpdateInfo() = 0;
    // Sees the load statement before it runs.
    virtual void GetSQL(QString &ASQL) { Q_UNUSED(ASQL); }
    virtual void DoUpdateGrid(dac::DataSet &ARows);

    // Lists the owner's links (only for an existing owner's ID).
    bool DoLoadData();
    // Replaces the owner's links by the listed cards, under the owner's ID (for a new owner the
    // ID set, else the one the server gave its row just inserted).
    bool DoRecordData();

    // Adds a chosen card; a card listed already is selected and refused with a message.
    bool AddCard(int AID, const QString &AName);
    // The IDs listed, in grid order.
    QList<int> ListedIDs() const;

    void cmdAddClick();
    void cmdRemoveClick();
    void cmdEditClick();
    void grdGroupsClickCell(int ARow, int ACol);

    QLabel *Label1 = nullptr;
    TQorItemsGrid *grdGroups = nullptr;
    QPushButton *cmdAdd = nullptr;
    QPushButton *cmdRemove = nullptr;
    QPushButton *cmdEdit = nullptr;

protected:
    void resizeEvent(QResizeEvent *AEvent) override;

private:
    int SelectedDataRow() const;
    int OwnerID();

    TQorCardDetails FCardCardDetails;
    QString FTableCardCard = QStringLiteral("tblcardcard");
    QString FForeinKey = QStringLiteral("COMPANY_ID");
};

// The cards a list launcher handed back (its ListIDs, else its ID), with their names read again
// from ATable by ID (a name may hold the list's separator), ordered by name.
QList<QPair<int, QString>> PickedCards(TQorConnection &AConnection, const QString &ATable, const TQorCardDetails &APicked);

// The page of the companies a card belongs to.
class TfrmCompanyRights : public TfrmCustomCardDetailsRights
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmCompanyRights(QWidget *AParent = nullptr);
    void DoUpdateInfo() override;
};
