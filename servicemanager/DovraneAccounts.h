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

// Neither account is ever made with its well-known default password: the program's is reached
// from the other computers of the office, the administrator's by every process of this one, and
// it may grant and make accounts. When the settings hold the default (ADefaultPassword), a
// random password replaces it in the account and in the settings file (section SECURITY, key
// AKey: APPPASSWORD, ADMINPASSWORD), which the program reads; true when so.
bool ReplaceDefaultPassword(TQorAccount &AAccount, const QString &ADefaultPassword, const QString &AKey,
                            const QString &ASettingsFile);

struct TAccountStepResult
{
    QString Refusal;           // why nothing was done (ForeignAccountRefusal)
    bool ProgramPasswordMade = false;   // ReplaceDefaultPassword made one for the program's account
    bool AdminPasswordMade = false;     // and for the administrator's
    int Failed = 0;            // statements the server refused
    QString FirstError;        // the first refusal, passwords masked
    QStringList Missing;       // accounts that lack their grant afterwards ("'name'@'host'")
    bool ok() const { return Refusal.isEmpty() && Missing.isEmpty(); }
};

// Refuses both accounts' step when either is foreign (nothing runs or is written); else gives
// each account a random password in place of its default one (ASettingsFile: where it is
// written; empty: never), runs each statement on its own (one refusal does not stop the
// others), then checks with SHOW GRANTS that every account holds its grant on *.*.
TAccountStepResult UpdateClientAccounts(dac::Connection &root, TQorAccount &program, TQorAccount &admin,
                                        const QString &ASettingsFile);
