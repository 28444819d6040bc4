#pragma once
// Small pieces shared by the accounts the administrator's connection makes for one job.
#include "platform/dac/Connection.h"

#include <QString>

// A random password of 32 letters and digits from the system's generator; registered as a
// secret, so it is masked in every text shown or logged.
QString RandomAccountPassword();

// The host part of the account the connection signed in as (CURRENT_USER()).
QString CurrentHostPattern(dac::Connection &AConnection);

// 'user'@'host', quoted for SQL.
QString AccountSql(const QString &AUser, const QString &AHost);
