#pragma once
// The session settings of a connection that a script may change (character sets, sql_mode,
// key checks, time zone, autocommit): read before the script runs, put back after it, so the
// program's session is the same whatever the script did.
#include "platform/dac/Connection.h"

#include <QString>

class TQorSessionSettings
{
public:
    // Raises dac::DbError.
    static TQorSessionSettings Read(dac::Connection &connection);
    void Restore(dac::Connection &connection) const;

private:
    QString FStatement; // the SET statement that puts the settings back
};
