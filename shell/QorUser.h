#pragma once
// The card of a user: his sign-in name, his password (typed twice; stored as a hash, never shown
// again), the employee he is, a note, whether he is switched off, and the groups he belongs to,
// whose rights are his. A user cannot edit or delete himself, and no save or delete may leave the
// system without an active administrator.
#include "framework/QorCustomCardForm.h"

class QLabel;
class QPushButton;
class TQorCheckBox;
class TQorEdit;
class TQorEditBtn;
class TQorItemsGrid;
class TQorMemo;

class TfrmUser : public TfrmCustomCard
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmUser(QWidget *AParent = nullptr);
    ~TfrmUser() override;

    void DoCreate(QObject *AOwner, const TQorCardDetails &ACardDetails, TQorConnection *AConnection) override;
    void DoDirty(QObject *ASender, bool AIsDirty) override;
    void DoClear() override;
    bool DoLoadData() override;
    bool DoRecordData() override;
    bool DoSetConnectionToCtrls() override;
    bool DoCheckData() override;
    void DoTranCardDetailsCopy(QObject *ASender, bool &ADefault) override;

    // The groups listed: (name, ID) per filled row.
    QList<QPair<QString, int>> Groups() const;
    // Replaces the listed groups (as a choice from the group list does).
    void SetGroups(const QList<QPair<int, QString>> &AGroups);

    void cmdAddClick();
    void cmdRemoveClick();
    void cmdEditClick();

    TQorEdit *edtNAME = nullptr;
    TQorEdit *edtPASSWORD = nullptr;
    TQorEdit *edtReenterPass = nullptr;
    TQorEditBtn *ebtEMPLOYEE_ID = nullptr;
    TQorMemo *memNOTE = nullptr;
    TQorCheckBox *chbINACTIVE = nullptr;
    QLabel *lblGroups = nullptr;
    TQorItemsGrid *grdGroups = nullptr;
    QPushButton *cmdAdd = nullptr;
    QPushButton *cmdRemove = nullptr;
    QPushButton *cmdEdit = nullptr;

    // For an editor who is no administrator: why the save is refused when the user edited, or a
    // group listed, holds more than the editor; empty otherwise.
    QString RefusalBeyondEditor();

private:
    bool RefuseDelete();
};
