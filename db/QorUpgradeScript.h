#pragma once
// Runs the script of an upgrade step: statements separated by ";", sent to the server as they
// are and in their order; the server stops at the first failing statement and its error is
// raised (dac::DbError naming the statement).
//
// A statement may carry a guard on a comment line just above it; it then runs only when the
// guard holds when its turn comes, so that a script stopped halfway (table changes commit on
// their own) can run again to the end:
//   -- @unless-table T          T does not exist
//   -- @unless-column T C       table T has no column C
//   -- @unless-index T K        table T has no index named K
//   -- @if-index T K            table T has an index named K
//   -- @unless-fk T K           table T has no foreign key named K
//   -- @if-fk T K               table T has a foreign key named K
//   -- @if-empty T              table T has no row (or does not exist)
// Statements without a guard go to the server together, in one execution.
#include "db/QorDatabase.h"

void RunUpgradeScript(TQorConnection &AConnection, const QString &AScript);
