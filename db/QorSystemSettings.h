#pragma once
// The settings of a company database: one row of tblsystem per code, the value as text.
#include "db/QorDatabase.h"

#include <QString>

// The stored value of the code, or ADefault when there is no row or its value is NULL. A failing
// statement raises.
QString GetSystemValue(TQorConnection &AConnection, const QString &ACode, const QString &ADefault);

// Stores the value under the code (the row's name is the code). A code keeps exactly one row:
// storing the value it already holds changes nothing and adds nothing. A code longer than its
// column, and a value the column cannot hold whole, raise and store nothing; so do other errors.
void SetSystemValue(TQorConnection &AConnection, const QString &ACode, const QString &AValue);
