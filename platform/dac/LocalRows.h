#pragma once
// Rows that a LOAD DATA LOCAL statement of the program sends from memory. The client library
// answers a server's request for a "local file" through the callbacks installed here only: they
// hand over the bytes that the calling thread armed for the statement it runs, under the one name
// kLocalRowsName, and refuse every other request. No file on the client's disk is ever opened,
// whatever a statement (a restored script, say) or a server asks for.
#include "platform/dac/Connection.h"

#include <QByteArray>

struct st_mysql;

namespace dac {

// The file name a LOAD DATA LOCAL INFILE statement gives for the rows sent from memory.
inline constexpr const char *kLocalRowsName = "qor-memory-rows";

// Points the handle's requests for local files at the memory rows (Connection does, on connect).
void InstallLocalRows(st_mysql *AHandle);

// Runs one LOAD DATA LOCAL INFILE statement naming kLocalRowsName on the connection, its rows
// being the bytes given (as LOAD DATA reads a file: tab-separated, one line a row, \N for NULL).
// Raises as Connection::Execute does; a server that takes no local rows raises its own code.
ExecResult LoadLocalRows(Connection &AConnection, const QString &ASql, const QByteArray &ARows);

} // namespace dac
