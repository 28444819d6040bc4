#pragma once
// Restoring a dump without ever leaving the user without a database: the script runs into a
// fresh staging database first, under an account made for the restore that reaches nothing
// else; only a script that made this program's database (tbldbinfo with the program's code)
// and ran through takes the target's place, by the crash-safe swap of db/QorRestoreSwap.h. A
// failing or refused script leaves the target exactly as it was.
#include "db/QorScriptRunner.h"
#include "platform/core/QorError.h"

#include <QString>

// The script ran but did not make a database of this program.
class TQorNotOurDatabase : public qor::Error
{
public:
    using qor::Error::Error;
};

// Runs the dump into a staging database, then replaces the target (which need not exist) by
// it. AAdmin is the administrator's connection (it makes and drops the restore's account and
// moves the tables); the caller holds the target's lock on it. Raises qor::Error naming what
// failed (TQorNotOurDatabase for a script of another program); nothing of the restore stays.
void RestoreIntoDatabase(dac::Connection &AAdmin, const QString &ATarget, const QString &ADumpFile,
                         const TQorScriptProgressEvent &AOnProgress = {});
// The same with the dump read from the source (a backup archive's entry, say) as it comes.
void RestoreIntoDatabase(dac::Connection &AAdmin, const QString &ATarget, const TQorScriptSource &ADump,
                         const TQorScriptProgressEvent &AOnProgress = {});
