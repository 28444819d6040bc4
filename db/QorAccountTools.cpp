/*
 * Makes the SQL pieces for accounts and runs the grants and revokes built from them. A database
 * name has two spellings here, escaped and as a bare pattern: granting writes the first and clears
 * the second, revoking clears both. Both go through one helper that tolerates a missing grant.
 */
#include "db/QorAccountTools.h"

#include "platform/core/Secrets.h"
#include "platform/dac/DbError.h"
#include "util/SqlGuards.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

#include <mysqld_error.h>

QString RandomAccountPassword()
{
    static const char letters[] = "abcdefghijkmnopqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    QString password;
    // The array's size counts its closing NUL, so 1 is taken off: 57 characters, indexes 0 to 56.
    for (int i = 0; i < 32; ++i)
        password += QLatin1Char(letters[QRandomGenerator::system()->bounded(int(sizeof letters) - 1)]);
    qor::Secrets::add(password);
    return password;
}

QString CurrentHostPattern(dac::Connection &AConnection)
{
    // Takes what follows the last @, so a user name holding an @ does no harm. The answer is the
    // matched account's host, which may be a pattern such as %.
    auto ds = AConnection.Query(QStringLiteral("SELECT SUBSTRING_INDEX(CURRENT_USER(), '@', -1)"));
    return ds->Fields(0).AsString();
}

QString AccountSql(const QString &AUser, const QString &AHost)
{
    return QStringLiteral("'%1'@'%2'").arg(SqlEscape(AUser), SqlEscape(AHost));
}

QString IdentifiedByHashSql(const QString &APassword)
{
    // The second hash runs over the 20 raw bytes of the first, not its hex text; the result is 40
    // hex digits after the asterisk.
    const QByteArray once = QCryptographicHash::hash(APassword.toUtf8(), QCryptographicHash::Sha1);
    const QByteArray twice = QCryptographicHash::hash(once, QCryptographicHash::Sha1);
    return QStringLiteral("IDENTIFIED WITH mysql_native_password AS '*%1'").arg(QString::fromLatin1(twice.toHex().toUpper()));
}

QString GrantDatabaseSql(const QString &ADatabase)
{
    QString escaped;
    // For example, co_1 becomes `co\_1`.* and matches that one name only.
    for (const QChar c : SqlIdent(ADatabase)) {
        if (c == u'_' || c == u'%' || c == u'\\')
            escaped += u'\\';
        escaped += c;
    }
    return u'`' + escaped + QStringLiteral("`.*");
}

namespace {

// The name as older versions granted it: a pattern.
QString patternDatabaseSql(const QString &ADatabase)
{
    return u'`' + SqlIdent(ADatabase) + QStringLiteral("`.*");
}

void revokeIfGranted(dac::Connection &AAdmin, const QString &APrivileges, const QString &AOn, const QString &AAccount)
{
    try {
        AAdmin.Execute(QStringLiteral("REVOKE ") + APrivileges + QStringLiteral(" ON ") + AOn + QStringLiteral(" FROM ")
                       + AAccount);
    } catch (const dac::DbError &e) {
        // Only a missing grant is passed over; any other server error still reaches the caller.
        if (e.code() != ER_NONEXISTING_GRANT)
            throw;
    }
}

} // namespace

void GrantOnDatabase(dac::Connection &AAdmin, const QString &APrivileges, const QString &ADatabase, const QString &AAccount)
{
    AAdmin.Execute(QStringLiteral("GRANT ") + APrivileges + QStringLiteral(" ON ") + GrantDatabaseSql(ADatabase)
                   + QStringLiteral(" TO ") + AAccount);
    // A name without _, % or a backslash has the same spelling both ways, and revoking it would
    // undo the grant just made. Granting first also leaves the account no moment without access.
    if (GrantDatabaseSql(ADatabase) != patternDatabaseSql(ADatabase))
        revokeIfGranted(AAdmin, APrivileges, patternDatabaseSql(ADatabase), AAccount);
}

void RevokeOnDatabase(dac::Connection &AAdmin, const QString &APrivileges, const QString &ADatabase, const QString &AAccount)
{
    revokeIfGranted(AAdmin, APrivileges, GrantDatabaseSql(ADatabase), AAccount);
    if (GrantDatabaseSql(ADatabase) != patternDatabaseSql(ADatabase))
        revokeIfGranted(AAdmin, APrivileges, patternDatabaseSql(ADatabase), AAccount);
}
