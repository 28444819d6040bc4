// Restoring a backup into the open database or into a new one, and creating a database from
// the template backup; then the rights of the program's account on it.
#include "db/QorAccountGrants.h"
#include "db/QorBackup.h"
#include "db/QorDBInfo.h"
#include "db/QorDBInfoIni.h"
#include "db/QorDBManager.h"
#include "db/QorDBManagerSql.h"
#include "db/QorDBManagerStaging.h"
#include "db/QorDBManagerTexts.h"
#include "db/QorDBUtils.h"
#include "db/QorDatabaseLock.h"
#include "db/QorDbMessages.h"
#include "db/QorObjectAccount.h"
#include "db/QorStatusProgress.h"
#include "db/QorTemplate.h"
#include "db/QorTypes.h"
#include "platform/core/QorError.h"
#include "platform/ini/IniFile.h"

#include <QDate>
#include <QFileInfo>

using namespace QorDBManagerTexts;

namespace {

// The work is over: the panel shows its own text (the company) again.
void resetProgress(TQorProgress &progress)
{
    progress.SetPosition(0);
    progress.SetShowPercent(false);
    progress.SetPrefix(QString());
}

// Only a restore over the open database replaces anything; one into a new database names it.
QString restoreQuestion(bool hasInfo, const TQorDBInfo &info, bool intoNew, const QString &target)
{
    const QString lines = intoNew ? Quoted(RestoreNewPrefix, target, RestoreNewSuffix) : QString::fromUtf8(RestoreQuestion);
    if (!hasInfo)
        return lines;
    return Quoted(RestoreCompanyPrefix, info.COMMAPNY, RestoreCompanySuffix) + QStringLiteral("\r\n") + lines;
}

void connectAs(TQorConnection &connection, const TQorDBManagerSession &session, const TQorAccount &account,
               const QString &database)
{
    connection.Close();
    connection.Server = session.Server;
    connection.Port = session.Port;
    connection.Username = account.UserName;
    connection.Password = account.Password;
    connection.Database = database;
    connection.Open();
}

} // namespace

bool TQorDBManager::RunRestore(const TQorDBManagerInput &AInput)
{
    const bool create = AInput.Mode == ftCreate;
    const bool intoOpenDatabase = !create && !AInput.RestoreIntoNew;
    const QString target = create ? AInput.NewDatabase.trimmed()
                                  : (AInput.RestoreIntoNew ? AInput.RestoreTarget.trimmed() : AInput.Database.trimmed());
    QString file = AInput.RestoreFile.trimmed();
    file.replace(u'\\', u'/');

    TQorProgress &progress = StatusProgress();
    progress.SetPrefix(QString::fromUtf8(Working));
    progress.SetShowPercent(true);
    progress.SetMax(100);
    progress.SetPosition(0);
    progress.ProcessEvents();
    const auto refuseRun = [&progress](const QString &text) {
        resetProgress(progress);
        DbMsgBox(text, MsgIconError);
        return false;
    };

    // The dump and its information file: beside a plain file, inside a backup archive.
    const bool usesArchive = !IsPlainDumpFile(file) && TQorSevenZip::Available();
    TQorScriptSource dump = ScriptFileSource(file);
    QString info = ChangeFileExtText(file, QString::fromUtf16(BackupInfoFileExt));
    TQorOpenedBackup opened; // its folder lives until the restore is over
    if (file.endsWith(QString::fromUtf16(BackupFileExt), Qt::CaseInsensitive)) {
        if (!usesArchive)
            return refuseRun(QString::fromUtf8(ArchiveProgramMissing));
        try {
            opened = OpenBackup(file, [&progress] { progress.ProcessEvents(); });
        } catch (const TQorArchiveError &e) {
            return refuseRun(WithReason(QString::fromUtf8(RestoreFileFailed), e.text()));
        }
        dump = opened.Dump();
        info = opened.InfoFile;
    } else if (!QFileInfo(file).isFile()) {
        return refuseRun(QString::fromUtf8(RestoreFileFailed));
    }
    TQorDBInfo dbInfo;
    const bool hasInfo = QFileInfo(info).isFile() && LoadDBInfoFromIni(info, dbInfo);
    if ((hasInfo && dbInfo.APPCODE != QorAppCode()) || (!hasInfo && usesArchive))
        return refuseRun(NotOfThisProgramText(QString::fromUtf8(BackupNotOursPrefix)));

    if (!create
        && DbMsgBox(restoreQuestion(hasInfo, dbInfo, !intoOpenDatabase, target),
                    intoOpenDatabase ? YesNoWarning : YesNoQuestion)
               != AnswerYes) {
        resetProgress(progress);
        return false;
    }
    // The forms working on the open database go before its data is replaced under them.
    if (intoOpenDatabase && OnCloseChildForms && !OnCloseChildForms())
        return refuseRun(QString::fromUtf8(CloseFormsFirst));

    // The restore runs on the administrator's connection, which holds the target's lock while
    // it works: a second program waits, then hears that another one is at work.
    const std::unique_ptr<TQorConnection> admin = ConnectAsAdministrator();
    if (!admin)
        return refuseRun(QString::fromUtf8(ServerConnectFailed));
    std::unique_ptr<TQorDatabaseLock> lock;
    try {
        lock = std::make_unique<TQorDatabaseLock>(admin->Native(), target, LockWaitSeconds);
    } catch (const std::exception &e) {
        return refuseRun(QString::fromUtf8(e.what()));
    }
    // Another program may have made the database while this one waited.
    if (!intoOpenDatabase && DatabaseExists(target))
        return refuseRun(Quoted(NameTakenPrefix, target, NameTakenSuffix));
    QString failure;
    QString fileFailure; // the archive turned out damaged while the dump was unpacked
    try {
        RestoreIntoDatabase(admin->Native(), target, dump, [&progress](int percent) {
            progress.SetPosition(percent);
            progress.ProcessEvents();
        });
    } catch (const TQorArchiveError &e) {
        fileFailure = e.text();
    } catch (const TQorNotOurDatabase &e) {
        failure = NotOfThisProgramText(QString::fromUtf8(BackupNotOursPrefix)) + QStringLiteral("\r\n") + e.text();
    } catch (const std::exception &e) {
        failure = QString::fromUtf8(e.what());
    }
    lock.reset();
    resetProgress(progress);
    if (!fileFailure.isEmpty()) {
        DbMsgBox(WithReason(QString::fromUtf8(RestoreFileFailed), fileFailure), MsgIconError);
        return false;
    }
    if (!failure.isEmpty()) {
        DbMsgBox(WithReason(QString::fromUtf8(create ? CreateFailed : RestoreFailed), failure), MsgIconError);
        return false;
    }

    if (!GrantAndReconnect(target))
        return false;
    // The views the program itself defines are made again, by the database's own object
    // account: a view runs with its definer's rights.
    if (OnCreateContractViews) {
        try {
            const std::unique_ptr<TQorConnection> objectsAdmin = ConnectAsAdministrator();
            if (!objectsAdmin)
                throw qor::Error(QString::fromUtf8(ServerConnectFailed));
            WithObjectAccount(objectsAdmin->Native(), target, [this](const dac::ConnectParams &params) {
                TQorConnection objects;
                objects.Server = params.host;
                objects.Port = params.port;
                objects.Username = params.user;
                objects.Password = params.password;
                objects.Database = params.database;
                objects.Open();
                OnCreateContractViews(objects);
            });
        } catch (const std::exception &e) {
            DbMsgBox(WithReason(QString::fromUtf8(create ? CreateFailed : RestoreFailed), QString::fromUtf8(e.what())),
                     MsgIconError);
            return false;
        }
    }
    // The template's period is the year it was written in: a new company starts in the period
    // that holds today, so that its first voucher, dated today, falls in it.
    if (create) {
        try {
            // A database without the company tables (not made from the program's template) has
            // no period to move.
            if (!ExecuteOrRaise(FConnection, QStringLiteral("SHOW TABLES LIKE 'tblperiod'"))->Eof()) {
                const auto companies = ExecuteOrRaise(FConnection, QStringLiteral("SELECT ID FROM tblcompany ORDER BY ID"));
                for (companies->First(); !companies->Eof(); companies->Next())
                    GiveCompanyPeriodHolding(FConnection, companies->Fields(0).AsInteger(), QDate::currentDate());
            }
        } catch (const std::exception &e) {
            DbMsgBox(WithReason(QString::fromUtf8(CreateFailed), QString::fromUtf8(e.what())), MsgIconError);
            return false;
        }
    }
    DbMsgBox(QString::fromUtf8(create ? CreateDone : RestoreDone), MsgIconInformation);
    if (OnCloseChildForms)
        OnCloseChildForms();
    if (!SysInfoFileName.isEmpty()) {
        TIniFile settings(SysInfoFileName);
        settings.WriteString(QString::fromLatin1(LoginSection), QString::fromLatin1(LoginUserKey),
                             QString::fromLatin1(LoginUserAfterRestore));
        settings.WriteString(QString::fromLatin1(LoginSection), QString::fromLatin1(LoginDatabaseKey), target);
    }
    return true;
}

bool TQorDBManager::GrantAndReconnect(const QString &ATarget)
{
    const TQorAccount program = ProgramAccount();
    const std::unique_ptr<TQorConnection> admin = ConnectAsAdministrator();
    QString grantError;
    if (admin) {
        try {
            GrantProgramAccess(admin->Native(), ATarget, program.UserName);
            FSession.Database = ATarget;
        } catch (const std::exception &e) {
            grantError = QString::fromUtf8(e.what());
        }
        admin->Close();
    }
    // In every case the program's connection ends on the login's database, with its own account.
    bool reconnected = true;
    try {
        connectAs(FConnection, FSession, program, FSession.Database);
    } catch (const std::exception &) {
        reconnected = false;
    }
    if (!admin) {
        DbMsgBox(QString::fromUtf8(ServerConnectFailed), MsgIconError);
        return false;
    }
    if (!grantError.isEmpty())
        throw qor::Error(grantError);
    if (!reconnected) {
        DbMsgBox(QString::fromUtf8(DatabaseConnectFailed), MsgIconError);
        return false;
    }
    return true;
}
