#pragma once
// The command-line client (mariadb --batch) as the yardstick of the benchmarks: the time it takes
// to run a query against the private server and write every row (to nowhere).
#include <QString>

namespace qortest {

// Milliseconds from start to end of one run of the client on the database; the program's
// account signs in through a private options file, never on the command line.
double TimeBatchClient(const QString &ADatabase, const QString &ASql);

} // namespace qortest
