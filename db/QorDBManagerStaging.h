#pragma once
// Restoring a dump without ever leaving the user without a database: the script runs into a
// fresh database of its own first; only when every statement has succeeded does the restored
// database take the target's place (its tables moved over by RENAME TABLE, which copies no
// rows, its views and triggers created again in the target). A failing script leaves the target
// exactly as it was.
#include "db/QorScriptRunner.h"

#include <QString>

// Runs the dump into a staging database, then replaces the target (which need not exist) by
// it, on the connection given, which afterwards uses the target. Raises qor::Error naming what
// failed; when the script failed, the staging database is gone and the connection is back on
// the database it used before.
void RestoreIntoDatabase(dac::Connection &AConnection, const QString &ATarget, const QString &ADumpFile,
                         const TQorScriptProgressEvent &AOnProgress = {});

// A name for a staging database that no database on a server is likely to have.
QString NewStagingDatabaseName();
