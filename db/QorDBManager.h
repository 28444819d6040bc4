#pragma once
// The work of the database manager, without its window: back up the open company database,
// restore a backup into it or into a new database, create a database from the template backup,
// delete a database; the checks before each run; the accounts each step uses; the settings
// keys it reads and writes (DATABASE/PATHDB, LOGIN/USER, LOGIN/DB).
//
// Messages and questions go through DbMsgBox (db/QorDbMessages.h), progress through
// StatusProgress() (db/QorStatusProgress.h); the tab forms of the main window are closed through
// OnCloseChildForms. So every operation runs, and can be tested, without a window.
//
// Accounts: ordinary work and every check use the program's account on the program's connection
// or on a connection of the manager's own; restoring, creating, granting and the lock of a
// deletion use the administrator account, or failing that the root account of the settings
// file, on a connection that exists only for that (a restore's script itself runs under an
// account made for it, see db/QorRestoreAccount.h). The program's connection never carries the
// administrator's account.
//
// Create, restore and delete hold the database's named server lock (db/QorDatabaseLock.h): a
// second program waits LockWaitSeconds, then is told that another one is at work.
#include "db/QorBuiltinAccounts.h"
#include "db/QorDatabase.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

enum TFormType { ftBackup = 0, ftRestore = 1, ftCreate = 2, ftDelete = 3 };

// What the manager needs to know of the sign-in (the application shell's session values).
struct TQorDBManagerSession
{
    QString Server;             // the login's server
    int Port = 3306;
    QString Database;           // the login's database; empty before anyone signed in. A
                                // successful restore or create makes it the target.
    QString ProgramFolder;      // holds the template backup "sysdb.qrd"; the backup folder
                                // when none is given
    TQorAccount RootAccount;    // USERROOT and PASSWORDROOT of the settings file
    QString ApplicationTitle;   // named when a database or backup is not of this program
};

// The inputs of a run, as the manager's form holds them.
struct TQorDBManagerInput
{
    TFormType Mode = ftBackup;
    QString Database;           // cbbDB: the database to back up (the open one) or to delete
    QString BackupFolder;       // edtPath; empty: the program's folder
    QString BackupName;         // edtFileName: the base name of the backup file
    bool IncludeTime = true;    // chkIncTime
    QString NameSuffix;         // lblName2: the stamp and ".qrd", or ".qrd" alone (see NameSuffix())
    QString RestoreFile;        // edtFileRestore
    QString RestoreTarget;      // edtDB2
    bool RestoreIntoNew = false; // edtDB2 is enabled: no database is open, restore into RestoreTarget
    QString NewDatabase;        // edtDBCreate
};

// The input a refused check wants the focus on.
enum class TQorDBManagerField { None, Database, BackupFolder, BackupName, RestoreFile, RestoreTarget, NewDatabase };

class TQorDBManager
{
public:
    TQorDBManager(TQorConnection &AConnection, TQorDBManagerSession &ASession);

    // Closes every tab form of the main window; answers false when one of them stays open. A
    // restore into the open database needs them closed before it replaces the data; a restore
    // or create closes them after success. Not set: there are none.
    std::function<bool()> OnCloseChildForms;
    // Makes the contract views again in a database just restored or created (the program's
    // connection is on it). CreateContractViews unless replaced; not set: the views are those of
    // the backup.
    std::function<void(TQorConnection &)> OnCreateContractViews;
    // How long a create, restore or delete waits for another program working on the same
    // database before it tells the user so.
    int LockWaitSeconds = 15;

    // Finishes or undoes the restores that a program left half done on the login's server and
    // removes what dead programs left there; tells the user of each restore it dealt with. Run
    // when the manager opens (and at start-up, see FinishInterruptedRestoresAtStart).
    void FinishInterruptedRestores();
    // Gives the database's triggers and views their own object account (see QorObjectAccount.h)
    // where another account defines them; tells the user when it cannot. Nothing is done when
    // no administrator's connection can be made or another program works on the database.
    void GiveObjectsTheirAccount(const QString &ADatabase);

    // Set-up.
    QStringList DatabaseNames();                               // SHOW DATABASES, without the server's own
    QString SavedBackupFolder() const;                         // DATABASE/PATHDB when that folder exists
    static QString NameSuffix(bool AIncludeTime, const QDateTime &ANow); // "20260103 0905.qrd" or ".qrd"
    QString TemplateBackupFile() const;                        // the program's folder + "sysdb.qrd"
    // The folder (with a trailing "/"), the base name, a blank when the stamp is chosen, and the
    // suffix.
    QString BackupFileName(const TQorDBManagerInput &AInput) const;

    // Whether a database of that name exists on the login's server, asked on a connection of
    // the manager's own: the program's connection stays on its database. Raises for an invalid
    // name and for any error other than "unknown database".
    bool DatabaseExists(const QString &AName);

    // The checks before a run (the mode's required inputs and, for delete, the user's DELETE
    // right are the form's). Shows the refusal and answers false.
    bool CheckData(const TQorDBManagerInput &AInput, TQorDBManagerField *AFocus = nullptr);

    // Runs the mode's operation; answers true on success. A transaction open on the program's
    // connection is rolled back first: none of these operations can run inside one.
    bool RunOperation(const TQorDBManagerInput &AInput);

    // Drops the database after checking that it is one of this program's and asking the user.
    bool DeleteDatabase(const QString &AName);

    // A connection to the login's server with the administrator account, else with the root
    // account of the settings file; nullptr when neither connects.
    std::unique_ptr<TQorConnection> ConnectAsAdministrator(const QString &ADatabase = QString()) const;

private:
    bool RunBackup(const TQorDBManagerInput &AInput);
    bool RunRestore(const TQorDBManagerInput &AInput);
    bool GrantAndReconnect(const QString &ATarget);
    dac::ConnectParams ProgramParams(const QString &ADatabase) const;
    QString NotOfThisProgramText(const QString &APrefix) const;
    bool DropDatabase(const QString &AName);

    TQorConnection &FConnection;
    TQorDBManagerSession &FSession;
};

// At start-up: the same on the server the program signs in to, with the administrator's
// account (nothing is done when it cannot connect).
void FinishInterruptedRestoresAtStart(const QString &AServer, int APort);
// At sign-in, before the structure upgrade: GiveObjectsTheirAccount on the database signed in to.
void GiveObjectsTheirAccountAtStart(const QString &AServer, int APort, const QString &ADatabase);
