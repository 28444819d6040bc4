#pragma once
// The two database accounts the client signs in with, made on the server by root: the
// administrator's (creating, restoring, granting and deleting databases) from this computer,
// and the program's from this computer and from any other. Names and passwords are the
// settings'. Neither account gets power over the server as a whole: the program's may create
// databases and reaches the others only through the grants the database manager gives it.
//
// The step can run any number of times: an account that exists keeps its grants and takes the
// settings' password again.
#include "db/QorBuiltinAccounts.h"
#include "platform/dac/Connection.h"

#include <QString>
#include <QStringList>

struct TAccountHost
{
    TQorAccount Account;
    QString Host;
};

// Every account and host the step makes.
QList<TAccountHost> ClientAccountHosts(const TQorAccount &program, const TQorAccount &admin);

// The statements, in order, one statement a text.
QStringList ClientAccountStatements(const TQorAccount &program, const TQorAccount &admin);

// Why the step may not make or change the account of that name: it is the server's own (root
// above all), or it exists with rights other than those the step gives it, so that taking it
// over would hand its power, or its password, to whoever holds the settings file. AKey names
// the setting (APPUSER, ADMINUSER). Empty when the step may.
QString ForeignAccountRefusal(dac::Connection &root, const QString &AUserName, bool AAdmin, const QString &AKey);

// The program's account is reachable from the other computers of the office: it is never made
// with the well-known default password. When the settings hold that one, a random password
// replaces it in the account and in the settings file (section SECURITY, key APPPASSWORD), which
// the program reads; true when so.
bool ReplaceDefaultProgramPassword(TQorAccount &AProgram, const QString &ASettingsFile);

struct TAccountStepResult
{
    QString Refusal;           // why nothing was done (ForeignAccountRefusal)
    bool ProgramPasswordMade = false;   // ReplaceDefaultProgramPassword made one
    int Failed = 0;            // statements the server refused
    QString FirstError;        // the first refusal, passwords masked
    QStringList Missing;       // accounts that lack their grant afterwards ("'name'@'host'")
    bool ok() const { return Refusal.isEmpty() && Missing.isEmpty(); }
};

// Refuses both accounts' step when either is foreign (nothing runs or is written); else gives
// the program's account a random password in place of the default one (ASettingsFile: where it
// is written; empty: never), runs each statement on its own (one refusal does not stop the
// others), then checks with SHOW GRANTS that every account holds its grant on *.*.
TAccountStepResult UpdateClientAccounts(dac::Connection &root, TQorAccount &program, const TQorAccount &admin,
                                        const QString &ASettingsFile);
