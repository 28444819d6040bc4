#pragma once
// The users barred from one catalog card (rows of tblcarduser): a barred user cannot choose the
// card in a lookup or a list. A host card embeds the editor in one of its pages, gives it its
// table, its row and whether the row is stored, lets it load the list with the row, and lets it
// write the list inside the host's own save. A change in the list makes the host dirty.
#include "framework/QorForm.h"

class QLabel;
class QToolButton;
class TQorItemsGrid;

class TfrmCardDetailsRights : public TfrmQorForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmCardDetailsRights(QWidget *AParent = nullptr);

    enum TUserColumn { ucName = 0, ucID = 1 };

    QLabel *Label1 = nullptr;
    TQorItemsGrid *grdGroups = nullptr;
    QToolButton *cmdAdd = nullptr;
    QToolButton *cmdRemove = nullptr;

    // The host card: its changes are the host's, and the host's required fields are this form's.
    void SetHost(TfrmQorForm *AHost) { FHost = AHost; }

    // Reads the users barred from the host row (a stored one); true when it read.
    bool DoLoadData();
    // Writes the list for the host row: on a stored row the old bars go first. Runs inside the
    // host's save; an error reaches the host, which rolls back.
    bool DoRecordData();
    bool DoCheckEmpty() override;
    void DoDirty(QObject *ASender, bool AIsDirty) override;

    void cmdAddClick();
    void cmdRemoveClick();

    // Adds the chosen users (their IDs comma-separated, as the user list hands them back); a
    // user already listed is selected and named in the message instead. Answers how many were
    // added.
    int AddUsers(const QString &AIDs);
    // Removes the row (after asking, on a stored host row); answers whether it went.
    bool RemoveUser(int ARow);
    // The user IDs listed, top to bottom.
    QList<qint64> UserIDs() const;

private:
    int FreeRow();
    TfrmQorForm *FHost = nullptr;
};
