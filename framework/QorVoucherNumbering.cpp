#include "framework/QorVoucherNumbering.h"

#include "db/QorCodes.h"
#include "db/QorDBUtils.h"
#include "db/QorRetriedTransaction.h"
#include "platform/core/QorError.h"
#include "util/SqlGuards.h"

#include <QRandomGenerator>
#include <QThread>

namespace {

// The turn among the clients of one database; the server frees it with the session, should the
// program die holding it.
class TVoucherNumberTurn
{
public:
    explicit TVoucherNumberTurn(TQorConnection &AConnection) : FConnection(AConnection)
    {
        const QVariant taken = GetSqlValue(
            FConnection, QStringLiteral("SELECT GET_LOCK(CONCAT('qorvelmar.voucherno.', MD5(DATABASE())), 30)"));
        if (!taken.isValid() || taken.isNull() || taken.toInt() != 1)
            throw qor::Error(QStringLiteral("Transaction đang làm việc. Bạn đợi vài giây rồi thực hiện lại lệnh."));
    }
    ~TVoucherNumberTurn()
    {
        try {
            GetSqlValue(FConnection, QStringLiteral("SELECT RELEASE_LOCK(CONCAT('qorvelmar.voucherno.', MD5(DATABASE())))"));
        } catch (const std::exception &) {
            // A lost session gave the lock back with it.
        }
    }
    TVoucherNumberTurn(const TVoucherNumberTurn &) = delete;
    TVoucherNumberTurn &operator=(const TVoucherNumberTurn &) = delete;

private:
    TQorConnection &FConnection;
};

} // namespace

QString RenumberTakenVoucherCode(TQorConnection &AConnection, int APeriodID, const QString &ATable, int ATransTypeID,
                                 qint64 AID, const QString &ACode)
{
    if (ACode.isEmpty())
        return ACode;
    // The turn is the server's own: on a cluster two nodes may hand out the same new number at
    // once. A node's change is committed only after every change the cluster ordered before it,
    // so the later of two such clients always finds the other's number when it looks again; the
    // look is repeated until the number is this voucher's alone.
    constexpr int kRounds = 20;
    QString code = ACode;
    for (int round = 0; round < kRounds; ++round) {
        if (round > 1)
            QThread::msleep(ulong(QRandomGenerator::global()->bounded(1, 20 * round)));
        // A number held once needs no turn: the look reads what is committed, and a voucher that
        // takes the number later is looked at by its own client after that one's commit.
        if (CountCodeInPeriod(AConnection, APeriodID, ATable, code, QStringLiteral("CODE")) <= 1)
            return code;
        TVoucherNumberTurn turn(AConnection);
        // The look and the move are one save of their own: crossing another client's (on a
        // cluster, another node's) they are run again rather than left half done.
        QString next;
        const bool moved = RunRetriedTransaction(AConnection, [&] {
            if (CountCodeInPeriod(AConnection, APeriodID, ATable, code, QStringLiteral("CODE")) <= 1)
                return false;
            next = GetNewVoucherCode(AConnection, APeriodID, ATransTypeID, ATable, QString(), QStringLiteral("CODE"),
                                     QString(), 8);
            if (next.compare(code, Qt::CaseInsensitive) == 0)
                return false;
            AConnection.ExecuteDirect(
                QStringLiteral("UPDATE %1 SET CODE='%2' WHERE ID=%3;").arg(SqlIdent(ATable), SqlEscape(next), QString::number(AID)));
            return true;
        });
        if (!moved)
            return code;
        code = next;
    }
    return code;
}
