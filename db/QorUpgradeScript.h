#pragma once
// Runs the script of an upgrade step: statements separated by ";", sent to the server one by one
// as they are and in their order; the first failing statement stops the script and its error is
// raised (dac::DbError naming the statement).
//
// A statement may carry guards on comment lines just above it; it then runs only when every one
// of them holds when its turn comes, so that a script stopped halfway (table changes commit on
// their own) can run again to the end:
//   -- @unless-table T          T does not exist
//   -- @unless-column T C       table T has no column C
//   -- @unless-index T K        table T has no index named K
//   -- @if-index T K            table T has an index named K
//   -- @unless-fk T K           table T has no foreign key named K
//   -- @if-fk T K               table T has a foreign key named K
//   -- @if-empty T              table T has no row (or does not exist)
//   -- @if-table T              T exists
//   -- @if-column T C           table T has a column C
//   -- @if-shorter T C N        column C of table T holds fewer than N characters
//   -- @unless-row T CONDITION  table T has no row where the SQL condition (the rest of the line,
//                               program text only) holds
#include "db/QorDatabase.h"

#include <functional>

void RunUpgradeScript(TQorConnection &AConnection, const QString &AScript);

// The guard lines of a statement ("-- @..."): the comment lines before its first line of SQL,
// blank lines and other comments among them passed over. A "-- @" line after that first line is
// part of the statement's text and guards nothing.
QStringList UpgradeGuardLines(const QString &AStatement);

// Sends one statement of the upgrade (a script's or the driver's own).
void RunUpgradeStatement(TQorConnection &AConnection, const QString &AStatement);

// Called before each statement of an upgrade script, whether or not its guards hold, and before
// each statement the upgrade driver sends of its own. Tests use it to stop the client at a chosen
// point as a crash or a power cut would; nothing else sets it. Answers the previous hook.
using TQorUpgradeStatementHook = std::function<void(const QString &AStatement)>;
TQorUpgradeStatementHook SetUpgradeStatementHook(TQorUpgradeStatementHook AHook);
