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

// "IDENTIFIED WITH mysql_native_password AS '*<hash>'": the password as the server stores it, so
// that the statement, which the server may write to its general and binary logs, never holds
// the password itself (the stored hash alone does not sign in).
QString IdentifiedByHashSql(const QString &APassword);

// "`name`.*" for GRANT and REVOKE. There "_" and "%" in a database's name are wildcards (a grant
// on `a_b`.* also reaches a database named "axb"), so each, and the backslash, is escaped.
QString GrantDatabaseSql(const QString &ADatabase);

// Grants the privileges on the one database to the account ('user'@'host', as AccountSql), and
// takes back the same privileges granted there before under the name as a pattern, which
// reached every database whose name it matched. Raises the server's error.
void GrantOnDatabase(dac::Connection &AAdmin, const QString &APrivileges, const QString &ADatabase,
                     const QString &AAccount);

// Takes the privileges on the database back, under its escaped name and as a pattern; a grant
// that was never given is no error.
void RevokeOnDatabase(dac::Connection &AAdmin, const QString &APrivileges, const QString &ADatabase,
                      const QString &AAccount);
