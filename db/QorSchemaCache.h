#pragma once
// What information_schema tells of the connection's database (a table's columns, the references
// to a table), read once and kept with the connection: a save asks it every time, and the server
// answers it slowly. An answer is kept for the server session and the database it was read in,
// and is read again after this program has changed a schema (a table or view defined, altered,
// renamed or dropped) on any connection, after the connection was opened again, and in another
// database.
#include "db/QorDatabase.h"

#include <QList>
#include <QStringList>
#include <QVariantList>

// The rows of ASql, a read of information_schema about the connection's database, as values.
QList<QVariantList> CachedSchemaRows(TQorConnection &AConnection, const QString &ASql);
// The columns of table ATable of the connection's database, upper-cased, in their order.
QStringList CachedTableColumns(TQorConnection &AConnection, const QString &ATable);
