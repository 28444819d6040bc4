#include "framework/QorVoucherNumbering.h"

#include "db/QorCodes.h"
#include "db/QorDBUtils.h"
#include "platform/core/QorError.h"
#include "util/SqlGuards.h"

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
    TVoucherNumberTurn turn(AConnection);
    if (CountCodeInPeriod(AConnection, APeriodID, ATable, ACode, QStringLiteral("CODE")) <= 1)
        return ACode;
    const QString next = GetNewVoucherCode(AConnection, APeriodID, ATransTypeID, ATable, QString(),
                                           QStringLiteral("CODE"), QString(), 8);
    if (next.compare(ACode, Qt::CaseInsensitive) == 0)
        return ACode;
    AConnection.ExecuteDirect(
        QStringLiteral("UPDATE %1 SET CODE='%2' WHERE ID=%3;").arg(SqlIdent(ATable), SqlEscape(next)).arg(AID));
    return next;
}
