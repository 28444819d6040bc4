#pragma once
// Connections of the spreadsheet SQL: a workbook, an Access database, a folder of DBF tables,
// a SQL Server database, or any OLE DB or ODBC connection text; one shared connection that the
// program keeps for callers that want it remembered; recordsets opened from SQL text after its
// spreadsheet extensions are translated.
//
// A connection is null when none was made; a recordset is null where the caller would get an
// error value. Messages that show a source mask the passwords in it.
#include "platform/ado/Connection.h"
#include "util/sheet/QorDataSources.h"

#include <memory>

using AdoConnection = std::shared_ptr<ado::Connection>;
using AdoRecordset = std::shared_ptr<ado::Recordset>;

// The kind the builder gave for the last source opened through GetConnDB (dskOther after the
// ODBC road of OpenConnText); the SQL translation picks its dialect by it.
TDataSourceKind GetLastSourceKind();
void SetLastSourceKind(TDataSourceKind AKind);

AdoConnection GetConnXLS(const QString &AFileName, bool ARaiseError);
AdoConnection GetConnMDB(const QString &AFileName, const QString &APassword, bool ARaiseError);
AdoConnection GetConnDBF(const QString &AFolder, bool ARaiseError);
AdoConnection GetConnSQL(const QString &AServer, const QString &ADatabase, const QString &AUserID, const QString &APassword,
                         bool ATrusted, bool ARaiseError);
// The general opener: a connection text is opened as it is; a file, folder or database name
// goes through the builder and the opener of its kind.
AdoConnection GetConnDB(const QString &ASource, const QString &APassword, bool ARaiseError);
// -1 when GetConnDB gave an open connection (handed back in AConnection), else 0.
int GetConnDB2(const QString &ASource, AdoConnection &AConnection, const QString &APassword, bool ARaiseError);
// The older opener without a password and without the connection-text road.
AdoConnection GetConnDB3(const QString &ASource, bool ARaiseError);

// The shared connection: opened (or kept when the same source is open), closed, read.
bool OpenSharedDatabase(const QString &ASource, const QString &APassword);
void CloseSharedDatabase();
AdoConnection SharedConnection();
QString SharedDatabaseName();
void SetSharedConnection(const AdoConnection &AConnection, const QString &AName);

// The connection of a text that holds "ODBC=...", "FILE=..." or a source for GetConnDB. A failing
// ODBC connection shows "Connection Error" and gives null.
AdoConnection OpenConnText(const QString &ASource, const QString &APassword);

// The SQL translated (ConvertToSql) and run on the connection. Without a connection: raises
// "Can not connect to database." (ARaiseError) or gives null. A statement the source refuses
// raises the syntax message or gives null; translation errors always raise.
AdoRecordset GetRS(const QString &ASQL, const AdoConnection &AConnection, int AOptions, int ALockType, int ACursorType,
                   bool ARaiseError);
// The options the program's own queries pass: command type left to the provider, batch
// optimistic lock, static cursor, errors raised.
AdoRecordset GetRS(const QString &ASQL, const AdoConnection &AConnection);

// The number of records; the recordset is left on its first record.
int CountRecordsetRows(ado::Recordset &ARecordset);
