#pragma once
// The template database that every new company database is a copy of, and its backup
// "sysdb.qrd" that ships beside the program. The template is made from the program's own
// scripts: the base tables, brought forward by the structure upgrades, then the rows no upgrade
// writes (the additions), the administrators' rights and the contract views.
#include "db/QorDatabase.h"

#include <QDate>
#include <QString>

// The group whose members administer a company database (the first user belongs to it).
inline constexpr int AdministratorsGroupID = 28;

// The structure version a template made now reaches: the version the program needs, or the
// last version the program's upgrade steps know when that is lower.
QString TemplateStructureVersion();

// Gives the group every right on every command; the rights columns are those the rights table
// has at the database's structure version. Rows the group already has get every right too.
void GrantAllCommandRights(TQorConnection &AConnection, int AGroupID);

// Adds to a database at the template's structure version what no upgrade writes (see
// schema/template/additions.sql), gives the administrators' group every right and makes the
// contract views. Raises the server's error, or qor::Error when the views cannot be made.
void ApplyTemplateAdditions(TQorConnection &AConnection);

// Makes the template in the connection's database, which must be empty: base tables, the
// structure upgrades to TemplateStructureVersion(), the additions. Raises qor::Error naming the
// stage that failed. The upgrade's messages go through DbMsgBox.
void BuildTemplateDatabase(TQorConnection &AConnection);

// Writes the backup of the connection's database into AFileName (a ".qrd" file, replaced): the
// information file of its structure record (company 1), the dump, and the archive of both.
// Raises qor::Error (or the archive's error); a failed run leaves no partial file and keeps the
// file that was there.
void WriteTemplateBackup(TQorConnection &AConnection, const QString &AFileName);

// Gives company ACompanyID a working period that holds ADay when its period does not: the period
// that starts a whole number of the period's months away from the current one's start (named
// "Năm <year>" for a year from January), reused when the database has it. A new company made from
// the template thus accepts a voucher dated today. Answers whether the company's period changed.
bool GiveCompanyPeriodHolding(TQorConnection &AConnection, int ACompanyID, const QDate &ADay);
