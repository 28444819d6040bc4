#pragma once
// The account that defines a company database's stored objects (its triggers and views). A
// trigger or a view runs with its definer's rights; the program's account reaches every company
// database, so an object defined by it could reach them all. Each company database therefore
// has an account of its own, holding rights on that database alone, under which its objects are
// made (after a create, an upgrade or a restore). Nobody signs in as it: it stays locked with a
// password nobody knows, and is unlocked with a one-time password only for the moment its
// objects are made. An object that reaches outside its database then fails there, at its first
// use, whatever its text.
#include "db/QorDumpObjects.h"
#include "platform/dac/Connection.h"

#include <QString>

#include <functional>
#include <vector>

struct TQorStoredObjects
{
    std::vector<TQorDumpView> Views;
    std::vector<TQorDumpTrigger> Triggers;
};

// The views and triggers of the database, read on the connection (which then has that database
// chosen).
TQorStoredObjects ReadStoredObjects(dac::Connection &AConnection, const QString &ADatabase);

// Drops the database's triggers named in the objects, and its views when AViews.
void DropStoredObjects(dac::Connection &AConnection, const QString &ADatabase, const TQorStoredObjects &AObjects,
                       bool AViews);

// The object account's user name: "qor_obj_" and 16 hexadecimal digits drawn from the
// database's name in lower case (names differ in letter case only on this server's terms).
QString ObjectAccountName(const QString &ADatabase);

// Runs the work with where to connect as the database's object account: the administrator's
// server, that database. The account is made when it is missing, granted the database, given a
// one-time password and unlocked; afterwards it is locked again with another random password,
// also when the work fails. One program at a time holds the window (a named lock), the others
// wait. Raises dac::DbError, TQorDatabaseBusy, or what the work raises.
void WithObjectAccount(dac::Connection &AAdmin, const QString &ADatabase,
                       const std::function<void(const dac::ConnectParams &)> &AWork);

// Makes the objects in the database under its object account, replacing any of the same name.
void DefineObjects(dac::Connection &AAdmin, const QString &ADatabase, const TQorStoredObjects &AObjects);

// The step of a database made before objects had an account of their own: the account is made
// when missing, and every trigger and view another account defines is made again under it.
// True when anything was made again.
bool GiveObjectsTheirAccount(dac::Connection &AAdmin, const QString &ADatabase);

// Locks, with a new random password, every object account that no program holds open at the
// moment: one whose program was stopped inside the window stays open otherwise.
void LockIdleObjectAccounts(dac::Connection &AAdmin);

// Drops the object account of a database that is gone.
void DropObjectAccount(dac::Connection &AAdmin, const QString &ADatabase);
