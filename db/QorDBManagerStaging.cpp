#include "db/QorDBManagerStaging.h"

#include "db/QorDBInfo.h"
#include "db/QorDBManagerSql.h"
#include "db/QorDatabaseLock.h"
#include "db/QorDumpObjects.h"
#include "db/QorRestoreAccount.h"
#include "db/QorRestoredObjects.h"
#include "db/QorRestoreSwap.h"
#include "util/SqlGuards.h"

#include <memory>

namespace {

// Whether the staging database holds the structure record of this program.
bool madeOurDatabase(dac::Connection &admin, const QString &staging)
{
    try {
        auto ds = admin.Query(QStringLiteral("SELECT COUNT(*) FROM %1.tbldbinfo WHERE APPCODE = '%2'")
                                  .arg(QuoteName(staging), SqlEscape(QorAppCode())));
        return ds->Fields(0).AsInteger() > 0;
    } catch (const dac::DbError &) {
        return false; // no such table, or not of that shape
    }
}

void runScript(const TQorRestoreAccount &account, const TQorScriptSource &dump, const TQorScriptProgressEvent &onProgress)
{
    dac::Connection restore;
    restore.Open(account.Params());
    TQorScriptRunner runner(restore);
    runner.SetOnProgress(onProgress);
    dump([&runner](QIODevice &script, qint64 size, const QString &name) { runner.Run(script, size, name); });
}

} // namespace

void RestoreIntoDatabase(dac::Connection &AAdmin, const QString &ATarget, const QString &ADumpFile,
                         const TQorScriptProgressEvent &AOnProgress)
{
    RestoreIntoDatabase(AAdmin, ATarget, ScriptFileSource(ADumpFile), AOnProgress);
}

void RestoreIntoDatabase(dac::Connection &AAdmin, const QString &ATarget, const TQorScriptSource &ADump,
                         const TQorScriptProgressEvent &AOnProgress)
{
    SqlIdent(ATarget); // refused before anything is done
    const TQorRestoreNames names = TQorRestoreNames::New();
    const QString staging = names.Staging();
    // Held while the staging database lives: a program that finds it with the lock free knows
    // that its program no longer runs.
    TQorDatabaseLock stagingLock(AAdmin, staging, 0);
    AAdmin.Execute(CreateDatabaseSql(staging));
    // The views and triggers the script made belong to the restore's account: the account stays
    // until they are read for the target, as a view whose definer is gone reads differently. In
    // the target they are made again by the program's own account (see SwapRestoredDatabase).
    std::unique_ptr<TQorRestoreAccount> account;
    try {
        account = std::make_unique<TQorRestoreAccount>(AAdmin, names.Account(), staging);
        runScript(*account, ADump, AOnProgress);
        if (!madeOurDatabase(AAdmin, staging))
            throw TQorNotOurDatabase(QStringLiteral("Tệp không tạo ra CSDL của chương trình này (không có bảng tbldbinfo "
                                                    "với mã %1).")
                                         .arg(QorAppCode()));
        // What the guard of the script let through is looked at once more as the server keeps it.
        RefuseObjectsReachingOut(AAdmin, staging);
        RestoreStepDone("restored");
    } catch (...) {
        try {
            AAdmin.Execute(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(QuoteName(staging)));
        } catch (const std::exception &) {
            // Removed at the next start; the script's own error is the one to report.
        }
        throw;
    }
    SwapRestoredDatabase(AAdmin, names, ATarget);
    account->Drop();
}
