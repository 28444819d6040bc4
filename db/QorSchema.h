#pragma once
// The schema scripts that ship inside the program: the base tables of a new company database
// (before the first structure upgrade) and the scripts of the upgrade steps.
#include "db/QorDatabase.h"

#include <QString>
#include <QStringList>

// The text of a script, by its path under the schema folder ("upgrade/dbinfo.sql"). Raises
// qor::Error when the program carries no such script.
QString SchemaScript(const QString &ARelativePath);

// The paths of the base scripts, in the order they run.
QStringList BaseSchemaScripts();

// Creates the base tables and their rows in the connection's (empty) database, then the
// structure record at version "1.0.0.0". Raises the server's error.
void LoadBaseSchema(TQorConnection &AConnection);
