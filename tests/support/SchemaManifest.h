#pragma once
// Compares a company database with the schema manifest the program carries (tables, columns,
// keys and rows of each structure version) and lists every difference as a readable line.
#include "platform/dac/Connection.h"

#include <QStringList>

namespace qortest {

// The structure versions compare as texts; "base" (the template before the first upgrade step)
// comes before every version.
bool ManifestHolds(const QString &ASince, const QString &AUntil, const QString &AVersion);

// Tables, columns (order, type, null, default, extra, collation, comment) and keys (indexes and
// foreign keys with their rules) of the connection's database against the manifest at the
// version. Empty when they agree.
QStringList SchemaDifferences(dac::Connection &AConnection, const QString &AVersion);

// The rows the manifest gives for the version against the database's rows.
QStringList RowDifferences(dac::Connection &AConnection, const QString &AVersion);

// The rows of a SELECT as texts, the way the manifest writes them ("\N" for NULL).
QList<QStringList> StoredRows(dac::Connection &AConnection, const QString &ASQL);

} // namespace qortest
