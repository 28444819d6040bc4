#include "db/QorRetriedTransaction.h"

#include "db/QorDatabase.h"
#include "platform/core/QorError.h"
#include "platform/dac/DbError.h"

#include <QRandomGenerator>
#include <QThread>

#include <algorithm>

namespace {

constexpr unsigned int kLockWaitTimeout = 1205;
constexpr unsigned int kDeadlock = 1213;

void rollbackQuietly(TQorConnection &AConnection)
{
    try {
        AConnection.Rollback();
    } catch (const std::exception &) {
        // The server already ended the transaction, or the connection went with it.
    }
}

void waitBeforeRun(const TQorRetryPolicy &APolicy, int ARun)
{
    const int factor = 1 << std::min(ARun, 3);
    const int low = std::max(0, APolicy.MinWaitMs) * factor;
    const int high = std::max(low, APolicy.MaxWaitMs * factor);
    QThread::msleep(ulong(QRandomGenerator::global()->bounded(low, high + 1)));
}

// Commits the save. A transaction the server gave up (a deadlock, or on a cluster another node's
// change) whose error a statement of the save swallowed (a scratch table dropped in a destructor)
// would be confirmed as a save that is gone: the server says, with the commit, whether the
// transaction still stood.
void commitUnlessGivenUp(TQorConnection &AConnection)
{
    if (AConnection.ConnectionType() != cntSQL || !AConnection.Native().IsMariaDB()) {
        AConnection.Commit();
        return;
    }
    if (!AConnection.Native().CommitWhenOpen())
        throw dac::DbError(QStringLiteral("#40001Máy chủ đã hủy giao dịch lưu giữa chừng."), kDeadlock,
                           QStringLiteral("40001"));
}

} // namespace

bool IsRetryableTransactionError(const std::exception &AError)
{
    const auto *db = dynamic_cast<const dac::DbError *>(&AError);
    return db && (db->code() == kDeadlock || db->code() == kLockWaitTimeout);
}

QString RetriesExhaustedText(int AAttempts)
{
    return QStringLiteral("Dữ liệu đang được người dùng khác cập nhật cùng lúc; chương trình đã thử lưu %1 lần "
                          "nhưng chưa được. Dữ liệu bạn nhập vẫn còn trên màn hình, bạn hãy lưu lại sau giây lát.")
        .arg(AAttempts);
}

bool RunAgainWhenCrossed(TQorConnection &AConnection, const std::function<bool()> &ARun,
                         const std::function<void()> &ABeforeRetry, const TQorRetryPolicy &APolicy)
{
    const int attempts = std::max(1, APolicy.Attempts);
    for (int run = 1;; ++run) {
        try {
            return ARun();
        } catch (const std::exception &error) {
            rollbackQuietly(AConnection);
            if (!IsRetryableTransactionError(error))
                throw;
            if (run >= attempts)
                throw qor::Error(RetriesExhaustedText(attempts));
        }
        if (ABeforeRetry)
            ABeforeRetry();
        waitBeforeRun(APolicy, run - 1);
        CatchUpWithCluster(AConnection);
    }
}

bool RunRetriedTransaction(TQorConnection &AConnection, const std::function<bool()> &AWrite,
                           const std::function<void()> &ABeforeRetry, const TQorRetryPolicy &APolicy)
{
    // Another command's transaction is not this save's to roll back.
    if (AConnection.InTransaction())
        throw qor::Error(QStringLiteral("Transaction đang làm việc. Bạn đợi vài giây rồi thực hiện lại lệnh."));
    return RunAgainWhenCrossed(
        AConnection,
        [&] {
            // Each statement of the save reads what is committed when it runs, not what was
            // committed when the save began: a save that waited for another one's lock (the
            // voucher numbering, a stock line) then goes on from what that one stored. Costs
            // recalculated from an older picture would leave the other save's lines out.
            AConnection.ExecuteDirect(QStringLiteral("SET TRANSACTION ISOLATION LEVEL READ COMMITTED"));
            AConnection.StartTransaction();
            if (!AWrite()) {
                rollbackQuietly(AConnection);
                return false;
            }
            if (AConnection.InTransaction())
                commitUnlessGivenUp(AConnection);
            return true;
        },
        ABeforeRetry, APolicy);
}

void CatchUpWithCluster(TQorConnection &AConnection)
{
    if (AConnection.ConnectionType() != cntSQL || !AConnection.Native().IsMariaDB())
        return;
    try {
        // A causal read: the node answers once it has caught up; a server outside a cluster
        // answers at once.
        AConnection.ExecuteDirect(QStringLiteral("SET STATEMENT wsrep_sync_wait = 1 FOR SELECT 1"));
    } catch (const std::exception &) {
        // A server built without the cluster's variables has nothing to catch up with.
    }
}

bool RunInOwnTransaction(TQorConnection &AConnection, bool AOwn, const std::function<bool()> &AWrite)
{
    if (AOwn && !AConnection.InTransaction())
        return RunRetriedTransaction(AConnection, AWrite);
    return AWrite();
}
