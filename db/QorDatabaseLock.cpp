/*
 * Takes a named MySQL lock in the constructor and releases it in the destructor, so the lock lasts
 * as long as the object. The connection is held by reference and must outlive it.
 */
#include "db/QorDatabaseLock.h"

#include "util/SqlGuards.h"

#include <QCryptographicHash>

#include <algorithm>

namespace {

const QString kPrefix = QStringLiteral("qorvelmar.db.");
constexpr int kLongestName = 64;

} // namespace

QString TQorDatabaseLock::LockName(const QString &ADatabase)
{
    const QString name = ADatabase.toLower();
    // The prefix has 13 characters, so names up to 51 fit as they are. A longer one becomes its
    // 40-digit SHA-1, 53 characters in all.
    if (kPrefix.size() + name.size() <= kLongestName)
        return kPrefix + name;
    return kPrefix + QString::fromLatin1(QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha1).toHex());
}

QString TQorDatabaseLock::BusyText(const QString &ADatabase)
{
    return QStringLiteral("Một chương trình khác đang nâng cấp, tạo, khôi phục hoặc xóa CSDL \"%1\". "
                          "Bạn hãy đợi chương trình đó làm xong rồi thực hiện lại.")
        .arg(ADatabase);
}

TQorDatabaseLock::TQorDatabaseLock(dac::Connection &AConnection, const QString &ADatabase, int AWaitSeconds)
    : FConnection(AConnection), FName(LockName(ADatabase))
{
    // A negative wait would make the server wait without end, so it is raised to 0, which tries
    // once.
    auto ds = FConnection.Query(
        QStringLiteral("SELECT GET_LOCK('%1', %2)").arg(SqlEscape(FName), QString::number(std::max(0, AWaitSeconds))));
    // GET_LOCK answers 1 when the lock is taken, 0 after the wait ran out and NULL on an error.
    // Raising here means the destructor never runs, so no release is sent.
    if (ds->Fields(0).IsNull() || ds->Fields(0).AsInteger() != 1)
        throw TQorDatabaseBusy(BusyText(ADatabase));
}

TQorDatabaseLock::~TQorDatabaseLock()
{
    try {
        if (FConnection.IsOpen())
            FConnection.Query(QStringLiteral("SELECT RELEASE_LOCK('%1')").arg(SqlEscape(FName)));
    } catch (const std::exception &) {
        // A lost session has given the lock back with it.
    }
}

bool TQorDatabaseLock::IsFree(dac::Connection &AConnection, const QString &ADatabase)
{
    auto ds = AConnection.Query(QStringLiteral("SELECT IS_FREE_LOCK('%1')").arg(SqlEscape(LockName(ADatabase))));
    return !ds->Fields(0).IsNull() && ds->Fields(0).AsInteger() == 1;
}
