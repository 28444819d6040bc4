/*
 * Asks the database server, not this computer, for the time.
 */
#include "db/QorServerTime.h"

#include "db/QorDBUtils.h"

QDateTime GetServerTime(TQorConnection &AConnection)
{
    return ExecuteOrRaise(AConnection, QStringLiteral("SELECT current_timestamp()"))->Fields(0).AsDateTime();
}
