#pragma once
// Databases that take long to make (a company database brought through every structure upgrade,
// or through the upgrades up to some version) are made once per test program and server, kept on
// the server as a snapshot, and copied into each suite's database from then on. A snapshot belongs
// to the program file that made it: a program built again makes its snapshots again, so a changed
// upgrade step is never tested against what an older build made.
#include "platform/dac/Connection.h"

#include <functional>

namespace qortest {

// Fills ADatabase, which must be empty, with what AMake makes in it. The first caller of the
// program with this key runs AMake and keeps a copy of the result; later callers (other suites,
// other shares of the program running at the same time) copy that instead. AKey names the content
// (letters, digits and '_'; at most 30 characters). With QOR_TEST_SNAPSHOTS=off every caller runs
// AMake (to rule the copies out when a test fails, or to time what they save).
void FillFromSnapshot(const QString &AKey, const QString &ADatabase, const std::function<void()> &AMake);

// Copies every table (structure, rows, next numbers) and view of AFrom into ATo, an empty
// database on the same server, through AConnection (an account that reaches both). Raises
// dac::DbError, or std::runtime_error when AFrom holds objects it does not copy (triggers,
// routines, events).
void CopyDatabase(dac::Connection &AConnection, const QString &AFrom, const QString &ATo);

} // namespace qortest
