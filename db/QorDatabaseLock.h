#pragma once
// The named server lock of a database: held while a program upgrades, creates, restores or
// deletes it, so that two programs never do that work on one database at once. The lock belongs
// to the session that took it: the server frees it when that session ends, also when the
// program dies, so a lock never outlives its program.
#include "platform/core/QorError.h"
#include "platform/dac/Connection.h"

#include <QString>

// Another program holds the lock: its text says so plainly.
class TQorDatabaseBusy : public qor::Error
{
public:
    using qor::Error::Error;
};

class TQorDatabaseLock
{
public:
    // How long a second program waits before it is told that another one is at work.
    static constexpr int DefaultWaitSeconds = 15;

    // Takes the lock of the database on the connection, waiting for it at most AWaitSeconds.
    // Raises TQorDatabaseBusy when another session keeps it, dac::DbError when the server fails.
    TQorDatabaseLock(dac::Connection &AConnection, const QString &ADatabase, int AWaitSeconds = DefaultWaitSeconds);
    ~TQorDatabaseLock(); // gives it back; a connection lost meanwhile has already lost it
    TQorDatabaseLock(const TQorDatabaseLock &) = delete;
    TQorDatabaseLock &operator=(const TQorDatabaseLock &) = delete;

    // The lock's name on the server: at most 64 characters, the same for names that differ in
    // letter case only (so are database names on this server).
    static QString LockName(const QString &ADatabase);
    // Whether no session holds the database's lock (its program no longer runs, or is done).
    static bool IsFree(dac::Connection &AConnection, const QString &ADatabase);
    // The plain message for a database another program is working on.
    static QString BusyText(const QString &ADatabase);

private:
    dac::Connection &FConnection;
    QString FName;
};
