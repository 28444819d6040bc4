#pragma once
// The account a restore runs under: made for one restore by the administrator's connection,
// with a random password that is never shown or logged, and rights on the restore's own staging
// database only. Whatever a dump holds, it cannot reach another database, an account, a file or
// a setting of the server through it. The account is dropped when the restore is over, also when
// it fails; one that a dead program left behind goes with its staging database.
#include "platform/dac/Connection.h"

#include <QString>

class TQorRestoreAccount
{
public:
    // Makes the account AUserName with rights on ADatabase only. Raises dac::DbError.
    TQorRestoreAccount(dac::Connection &AAdmin, const QString &AUserName, const QString &ADatabase);
    ~TQorRestoreAccount();
    TQorRestoreAccount(const TQorRestoreAccount &) = delete;
    TQorRestoreAccount &operator=(const TQorRestoreAccount &) = delete;

    // Where to connect as the account: the administrator's server, the staging database, one
    // statement per call.
    dac::ConnectParams Params() const;
    // Drops the account now; raises dac::DbError. The destructor drops it too, quietly.
    void Drop();

    // Drops an account of that name that a restore left (the administrator's host pattern).
    static void DropLeftOver(dac::Connection &AAdmin, const QString &AUserName);

private:
    dac::Connection &FAdmin;
    QString FAccount; // 'name'@'host', quoted for SQL
    dac::ConnectParams FParams;
    bool FDropped = false;
};
