#include "db/QorAccountTools.h"

#include "platform/core/Secrets.h"
#include "util/SqlGuards.h"

#include <QRandomGenerator>

QString RandomAccountPassword()
{
    static const char letters[] = "abcdefghijkmnopqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    QString password;
    for (int i = 0; i < 32; ++i)
        password += QLatin1Char(letters[QRandomGenerator::system()->bounded(int(sizeof letters) - 1)]);
    qor::Secrets::add(password);
    return password;
}

QString CurrentHostPattern(dac::Connection &AConnection)
{
    auto ds = AConnection.Query(QStringLiteral("SELECT SUBSTRING_INDEX(CURRENT_USER(), '@', -1)"));
    return ds->Fields(0).AsString();
}

QString AccountSql(const QString &AUser, const QString &AHost)
{
    return QStringLiteral("'%1'@'%2'").arg(SqlEscape(AUser), SqlEscape(AHost));
}
