#pragma once
// The command-line client (mariadb --batch) as the yardstick of the benchmarks: the time it takes
// to run a query against the private server and write every row (to nowhere).
#include <QString>
#include <QStringList>

namespace qortest {

// Milliseconds from start to end of one run of the client on the database; the program's
// account signs in through a private options file, never on the command line. A failing run is
// fatal: a floor that did not do its work (a refused SELECT ends in a few milliseconds) would
// flatter what is measured against it.
double TimeBatchClient(const QString &ADatabase, const QString &ASql);
// The same as the account whose variables begin with AAccount ("QOR_APP", "QOR_ADMIN"), with
// more options, writing the rows into the file AOutput (nowhere when empty).
double TimeBatchClient(const QString &ADatabase, const QString &ASql, const char *AAccount,
                       const QStringList &AOptions, const QString &AOutput);

} // namespace qortest
