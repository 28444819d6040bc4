#include "db/QorUpgrade.h"

#include "db/QorDBUtils.h"
#include "db/QorDatabaseLock.h"
#include "db/QorDbMessages.h"
#include "db/QorRetriedTransaction.h"
#include "db/QorStatusProgress.h"
#include "db/QorUpgradeIdConflicts.h"
#include "db/QorUpgradeNotice.h"
#include "db/QorUpgradeScript.h"
#include "platform/core/QorError.h"
#include "util/QorFormat.h"
#include "util/SqlGuards.h"

#include <algorithm>

namespace {

const int kMsgHelpButton = 16384;

// The process number format is fixed to "," and "." while the scripts are built, and given back
// whatever happens.
class TSeparatorsGuard
{
public:
    TSeparatorsGuard()
        : FThousand(FormatSettings().ThousandSeparator), FDecimal(FormatSettings().DecimalSeparator)
    {
        FormatSettings().ThousandSeparator = u',';
        FormatSettings().DecimalSeparator = u'.';
    }
    ~TSeparatorsGuard()
    {
        FormatSettings().ThousandSeparator = FThousand;
        FormatSettings().DecimalSeparator = FDecimal;
    }

private:
    QChar FThousand, FDecimal;
};

// The upgrade's session state. The scripts switch foreign-key checks off and a failing one
// never switches them back; the program's only connection must not go on saving vouchers
// without them. Table changes commit on their own and end a START TRANSACTION; with autocommit
// off the row changes after the last table change still form a transaction that a failure
// rolls back.
class TUpgradeSession
{
public:
    explicit TUpgradeSession(TQorConnection &AConnection) : FConnection(AConnection)
    {
        FForeignKeyChecks = GetSqlValue(AConnection, QStringLiteral("SELECT @@FOREIGN_KEY_CHECKS")).toInt();
    }
    void Begin()
    {
        FConnection.ExecuteDirect(QStringLiteral("SET autocommit = 0"));
        FAutocommitOff = true;
        FConnection.StartTransaction();
    }
    // Called last: rolls back what is still open, then gives back the checks and autocommit.
    void End(bool ASucceeded)
    {
        try {
            if (!ASucceeded && FConnection.InTransaction())
                FConnection.Rollback();
        } catch (const std::exception &) {
        }
        try {
            FConnection.ExecuteDirect(QStringLiteral("SET FOREIGN_KEY_CHECKS = %1").arg(FForeignKeyChecks ? 1 : 0));
            if (FAutocommitOff)
                FConnection.ExecuteDirect(QStringLiteral("SET autocommit = 1"));
        } catch (const std::exception &) {
            // A connection lost meanwhile comes back with the server's defaults.
        }
    }

private:
    TQorConnection &FConnection;
    int FForeignKeyChecks = 1;
    bool FAutocommitOff = false;
};

QString errorText(const std::exception &e)
{
    if (const auto *q = dynamic_cast<const qor::Error *>(&e))
        return q->text();
    return QString::fromUtf8(e.what());
}

// The version written at the end: the target, but never beyond the table's last step (the
// database has not passed it) nor below the version the database already has.
QString versionReached(const TQorUpgradeSteps &ASteps, const QString &AStored, const QString &ATarget)
{
    QString version = ATarget;
    if (!ASteps.empty() && CompareVersions(ASteps.back().Version, version) < 0)
        version = ASteps.back().Version;
    if (CompareVersions(version, AStored) < 0)
        version = AStored;
    return version;
}

// Marks the step done in the step's own transaction (its last statement) and commits it; the
// next step starts a transaction of its own.
void writeStepDone(TQorConnection &AConnection, TQorDBInfo &AInfo, const TQorUpgradeStep &AStep)
{
    AInfo.VERSION = UpgradeStepDoneVersion(AStep);
    RunUpgradeStatement(AConnection, QStringLiteral("UPDATE tbldbinfo SET VERSION = '%1' WHERE APPCODE = '%2'")
                                         .arg(SqlEscape(AInfo.VERSION), SqlEscape(AInfo.APPCODE)));
    if (AConnection.InTransaction())
        AConnection.Commit();
    AConnection.StartTransaction();
}

} // namespace

int CompareVersions(const QString &A, const QString &B)
{
    return QString::compare(A, B, Qt::CaseSensitive);
}

bool UpgradeStepApplies(const TQorUpgradeStep &AStep, const QString &AStoredVersion, const QString &ATargetVersion)
{
    if (CompareVersions(AStep.Version, ATargetVersion) > 0)
        return false;
    if (AStep.OnlyWhenEqual)
        return AStoredVersion == AStep.Version;
    return CompareVersions(AStoredVersion, AStep.Version) < 0;
}

QString UpgradeStepDoneVersion(const TQorUpgradeStep &AStep)
{
    return AStep.DoneVersion.isEmpty() ? AStep.Version : AStep.DoneVersion;
}

bool RunUpgradeStep(TQorConnection &AConnection, const TQorUpgradeStep &AStep)
{
    if (AStep.Run)
        return AStep.Run(AConnection);
    for (const TQorUpgradePart &part : AStep.Parts) {
        if (part.OnError == uoeRaise) {
            RunUpgradeScript(AConnection, part.Script);
            continue;
        }
        try {
            RunUpgradeScript(AConnection, part.Script);
        } catch (const std::exception &) {
            if (part.OnError == uoeCatch)
                return false;
        }
    }
    return true;
}

bool UpgradeDatabase(TQorConnection &AConnection, TQorDBInfo AInfo)
{
    return UpgradeDatabase(AConnection, AInfo, QorUpgradeSteps(), QorStructureVersion());
}

bool UpgradeDatabase(TQorConnection &AConnection, TQorDBInfo AInfo, const TQorUpgradeSteps &ASteps,
                     const QString &ATargetVersion)
{
    if (AConnection.InTransaction()) {
        DbMsgBox(QStringLiteral("Transaction đang làm việc. Bạn đợi vài giây rồi thực hiện lại lệnh."), MsgIconError);
        return false;
    }
    // One program upgrades a database at a time; the next one waits and then finds it done
    // (or goes on from where the other stopped).
    std::unique_ptr<TQorDatabaseLock> lock;
    if (AConnection.ConnectionType() == cntSQL) {
        try {
            lock = std::make_unique<TQorDatabaseLock>(AConnection.Native(),
                                                      GetSqlValue(AConnection, QStringLiteral("SELECT DATABASE()")).toString());
        } catch (const TQorDatabaseBusy &e) {
            DbMsgBox(e.text(), MsgIconError);
            return false;
        }
        // The version as it stands now that the lock is ours: another program may have
        // upgraded the database (wholly or in part) since the caller read it.
        TQorDBInfo now;
        if (ReadDBInfo(AConnection, AInfo.APPCODE, 0, now))
            AInfo.VERSION = now.VERSION;
    }
    const QString storedVersion = AInfo.VERSION;
    const QString newVersion = versionReached(ASteps, storedVersion, ATargetVersion);
    // Nothing to do, already done by another program or never due: nothing is written and no
    // upgrade is reported.
    if (std::none_of(ASteps.begin(), ASteps.end(),
                     [&](const TQorUpgradeStep &step) { return UpgradeStepApplies(step, storedVersion, newVersion); }))
        return true;
    TSeparatorsGuard separators;
    TQorProgress &progress = StatusProgress();
    TUpgradeSession session(AConnection);
    bool result = false;
    struct TFinally
    {
        std::function<void()> F;
        ~TFinally() { F(); }
    } cleanUp{[&] {
        session.End(result);
        progress.SetPosition(0);
        progress.SetShowPercent(false);
        progress.SetPrefix(QString());
    }};

    progress.SetPrefix(QStringLiteral("Đang nâng cấp CSDL... "));
    progress.SetShowPercent(true);
    progress.SetMax(100);
    progress.SetPosition(15);
    progress.ProcessEvents();

    session.Begin();   // its error goes to the caller
    progress.SetPosition(100);
    try {
        const QStringList conflicts = FindUpgradeIdConflicts(AConnection, storedVersion, newVersion);
        if (!conflicts.isEmpty()) {
            DbMsgBox(UpgradeIdConflictsMessage(conflicts), MsgIconError);
            return false;
        }
        const QStringList changes = FindUpgradeRowChanges(AConnection, storedVersion, newVersion);
        if (!changes.isEmpty())
            DbMsgBox(UpgradeRowChangesMessage(changes), MsgIconInformation);
        result = true;
        QString reached = storedVersion;
        for (const TQorUpgradeStep &step : ASteps) {
            if (!UpgradeStepApplies(step, storedVersion, newVersion))
                continue;
            // A step that crossed another writer is run again from its start: every step is
            // written to reach its end again from any point inside it.
            const bool done = RunAgainWhenCrossed(AConnection, [&] {
                if (!AConnection.InTransaction())
                    AConnection.StartTransaction();
                if (!RunUpgradeStep(AConnection, step))
                    return false;
                writeStepDone(AConnection, AInfo, step);
                return true;
            });
            if (!done) {
                result = false;
                break;
            }
            reached = AInfo.VERSION;
        }
        if (result) {
            const QString finalVersion = CompareVersions(reached, newVersion) > 0 ? reached : newVersion;
            AInfo.BACKUPDATE = QDateTime(QDate::currentDate(), QTime(0, 0));
            const QString done = Format(QStringLiteral("Phần mềm vừa nâng cấp cấu trúc CSDL thành công từ phiên bản %s lên %s. "
                                                       "Nếu phiên bản mới bổ sung thêm các lệnh, bạn phải vào chức năng phân "
                                                       "quyền để thiết lập chúng."),
                                        {storedVersion, newVersion});
            AInfo.VERSION = finalVersion;
            AInfo.APPVERSION = QorAppVersion();
            result = WriteDBInfo(AConnection, AInfo.APPCODE, AInfo);
            if (result) {
                if (AConnection.InTransaction())
                    AConnection.Commit();
                DbMsgBox(done, MsgIconInformation);
            }
        }
    } catch (const std::exception &e) {
        result = false;
        try {
            if (AConnection.InTransaction())
                AConnection.Rollback();
        } catch (const std::exception &) {
        }
        DbMsgBox(QStringLiteral("Database Version: ") + AInfo.VERSION + QStringLiteral("\r\n") + errorText(e),
                 MsgIconError + kMsgHelpButton);
    }
    return result;
}
