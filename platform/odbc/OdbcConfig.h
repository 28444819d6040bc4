#pragma once
// The ODBC configuration as unixODBC keeps it: data sources in the user's odbc.ini (looked at
// first) and the system's, the installed drivers in odbcinst.ini, and the installer's function
// that adds a data source. Texts travel as UTF-8.
#include <QString>
#include <QStringList>

namespace odbc {

enum class Scope { User, System, Both };

// A value of a data source's section ("" when the section or the key is missing), read from the
// odbc.ini of the scope; values are cut at 255 characters, as the installer's buffer holds.
QString ProfileValue(const QString &dsn, const QString &key, Scope scope = Scope::Both);

// The names of the installed drivers, in the order odbcinst.ini gives them.
QStringList InstalledDrivers();

// Asks the installer to configure a data source for the driver (request 1 adds one) with
// attributes "KEY=value" each. Where the driver has no set-up library (unixODBC needs one for
// this call), a data source to be added is written into the user's odbc.ini directly. Whether
// it succeeded.
bool ConfigDataSource(int request, const QString &driver, const QStringList &attributes);

// The installer's pending errors, numbers 1 to 8, one line "Error %d: [%d] %s\r\n" each.
QString InstallerErrors();

} // namespace odbc
