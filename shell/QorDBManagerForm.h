#pragma once
// The database manager's window: back up the open company database, restore a backup into it or
// into a new database, create a database from the template backup, or delete a database. It is a
// card: the record button runs the mode's operation through the card's save sequence, and the
// form closes with OK when the operation succeeded. The work itself is TQorDBManager's
// (db/QorDBManager.h); the form gathers the inputs, checks that the required ones are filled and
// hands over.
#include "db/QorDBManager.h"
#include "framework/QorCustomCardForm.h"

#include <memory>

class QLabel;
class QPushButton;
class QTabWidget;
class QWidget;
class TQorCheckBox;
class TQorComboBox;
class TQorEdit;

class TfrmDBManager : public TfrmCustomCard
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmDBManager(QWidget *AParent = nullptr);
    ~TfrmDBManager() override;

    TFormType FormType() const { return FFormType; }
    void SetFormType(TFormType AValue);

    // The inputs of a run as the form holds them.
    TQorDBManagerInput Input() const;
    TQorDBManager *Manager() const { return FManager.get(); }

    // Steps of the card.
    void DoClear() override {}
    bool DoLoadData() override;
    bool DoRecordData() override;
    bool DoSetConnectionToCtrls() override;
    bool DoCheckData() override;

    // Event handlers.
    void cbbDBChange();
    void chkIncTimeClick();
    void cmdBrowseClick();
    void cmdOpenClick();

    QTabWidget *pclDetails = nullptr;
    QWidget *tabBackup = nullptr;
    QWidget *tabRestore = nullptr;
    QWidget *tabCreateDB = nullptr;
    QWidget *pnFile = nullptr;
    TQorComboBox *cbbDB = nullptr;
    TQorEdit *edtPath = nullptr;
    TQorEdit *edtFileName = nullptr;
    TQorCheckBox *chkIncTime = nullptr;
    QLabel *lblName2 = nullptr;
    QPushButton *cmdBrowse = nullptr;
    QPushButton *cmdDelete = nullptr;
    TQorEdit *edtFileRestore = nullptr;
    QPushButton *cmdOpen = nullptr;
    TQorEdit *edtDB2 = nullptr;
    // Under edtDB2 while it is fixed to the open database: how to restore into a new one.
    QLabel *lblRestoreNew = nullptr;
    TQorEdit *edtDBCreate = nullptr;

protected:
    void showEvent(QShowEvent *AEvent) override;

private:
    void FocusField(TQorDBManagerField AField);

    TQorDBManagerSession FSession;
    std::unique_ptr<TQorDBManager> FManager;
    TFormType FFormType = ftBackup;
};

// Opens the database manager modally in a mode, as the main menu and the login's special entries
// do: before anyone signed in, a create or restore needs no right; with a database open, the
// user's rights on the manager's command decide. A create first makes sure that the server takes
// the administrator's (or the settings file's root) account. Answers whether the operation ran
// to its end. The program's connection is on the login's database again afterwards (on the new
// one after a restore or create).
bool OpenDatabaseManager(QWidget *AOwner, TFormType AMode);

// Puts the database manager behind the login's special entries.
void RegisterDatabaseManager();
