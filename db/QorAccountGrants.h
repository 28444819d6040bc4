#pragma once
// What the program's own account may do in a company database, and granting it. The account
// holds no power over the server as a whole: each company database is granted to it, by the
// administrator's connection, when that database is created or restored, and taken back when
// it is deleted. So a program's session reaches its company databases and nothing else: no
// other database, no file of the server, no account.
#include "platform/dac/Connection.h"

#include <QString>

// The privileges of the program's account in a company database: its data, its tables and
// views as the upgrades change them, its triggers, temporary tables and table locks. No routine,
// event or grant. (scripts/db-server holds the same list.)
inline constexpr const char *ProgramDatabasePrivileges =
    "SELECT, INSERT, UPDATE, DELETE, CREATE, DROP, ALTER, INDEX, REFERENCES, CREATE TEMPORARY TABLES, "
    "LOCK TABLES, CREATE VIEW, SHOW VIEW, TRIGGER";

// Grants the account (under every host the server defines it for) the program's privileges in
// the database, on a connection of the administrator (or root). Raises qor::Error naming the
// account when the server has no such account, and the server's error when a grant fails.
void GrantProgramAccess(dac::Connection &AAdmin, const QString &ADatabase, const QString &AUserName);
// The same for the program's account of the settings file.
void GrantProgramAccess(dac::Connection &AAdmin, const QString &ADatabase);

// Takes the account's privileges in the database back (the database is gone: a later database
// of the same name must not be reached through them). Raises the server's error.
void RevokeProgramAccess(dac::Connection &AAdmin, const QString &ADatabase, const QString &AUserName);
void RevokeProgramAccess(dac::Connection &AAdmin, const QString &ADatabase);
