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

struct TAccountStepResult
{
    int Failed = 0;            // statements the server refused
    QString FirstError;        // the first refusal, passwords masked
    QStringList Missing;       // accounts that lack their grant afterwards ("'name'@'host'")
    bool ok() const { return Missing.isEmpty(); }
};

// Runs each statement on its own (one refusal does not stop the others), then checks with SHOW
// GRANTS that every account holds its grant on *.*.
TAccountStepResult UpdateClientAccounts(dac::Connection &root, const TQorAccount &program, const TQorAccount &admin);
