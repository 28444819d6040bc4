#pragma once
// The SQL dump of a database, written over a connection of the program's own rather than by an
// outside program, so that it reports progress and no password ever reaches a command line.
//
// The dump is a UTF-8 script that any MySQL client can run into an empty database: for each base
// table DROP TABLE IF EXISTS and CREATE TABLE as the server gives it, then its rows in
// multi-row INSERT statements of about 1 MB between LOCK TABLES and DISABLE/ENABLE KEYS, BLOB and
// binary values in hexadecimal; then the views, each after the views it selects from; then the
// triggers between DELIMITER lines. Views and triggers carry no DEFINER. There is no CREATE
// DATABASE and no USE: the restore chooses the database. Rows are read in one consistent
// snapshot, so a dump taken while others work is still a coherent copy of one moment.
#include "platform/dac/Connection.h"

#include <QString>

#include <functional>

// Called after every object (table, view, trigger) with its number and the number of objects,
// and while a large table is written with the same figures, so that a caller can keep its
// window alive.
using TQorDumpProgressEvent = std::function<void(int position, int count)>;

// Writes the dump of the database that `source` names into the file, replacing it; the file is
// readable and writable by its owner only. Raises dac::DbError for a server error and qor::Error
// when the file cannot be written; a failed run leaves no file behind.
void DumpDatabase(const dac::ConnectParams &source, const QString &fileName,
                  const TQorDumpProgressEvent &onProgress = {});

// Receives the dump's bytes in order, a few megabytes at a time; raising ends the dump.
using TQorDumpSink = std::function<void(const char *data, qsizetype size)>;
// The same dump handed to the sink as it is made (to the archiver, say) instead of a file.
void DumpDatabase(const dac::ConnectParams &source, const TQorDumpSink &sink,
                  const TQorDumpProgressEvent &onProgress = {});
