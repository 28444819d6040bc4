#pragma once
// The many ways a spreadsheet formula or a macro names a data source (a workbook, an Access
// database, a folder of dBASE or FoxPro tables, an ODBC data source name, an ODBC or OLE DB
// connection text, or just a database name on the stored SQL Server) turned into the
// connection string to open it, with the kind of data source found. Around it: the stored SQL
// Server settings, the ODBC data sources of unixODBC, the installed drivers, and the creation
// of data sources.
//
// The strings keep the forms the workbooks and macros know byte for byte; a file path in them
// is upper-cased, so whoever opens one finds the file without regard to letter case.
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>

enum TDataSourceKind : std::uint16_t {
    dskNone = 0,
    dskExcel = 1,
    dskAccess = 2,
    dskDBase = 3,
    dskFoxPro = 4,
    dskSQLServer = 5,
    dskParadox = 6,
    dskMySQL = 7,
    dskInterBase = 8,
    dskOther = 9,
    dskGoogleSheets = 10,
    dskOracle = 11,
    dskPostgreSQL = 12,
    dskInformix = 13,
    dskDB2 = 14,
    dskFirebird = 15,
    dskNexus = 16,
    dskSQLite = 17,
};

// The no-header flag of workbook connections: set, the first row of a sheet is data
// ("HDR=NO;"); clear (the start), it holds the column names ("HDR=YES;").
void SetExcelHDR(bool AFlag);
bool GetExcelHDR();

// The stored SQL Server settings, one set per process. The password never reaches a message:
// every connection text shown or logged goes through MaskConnString.
void SetServer(const QString &AServer, const QString &AUserID, const QString &APassword, bool AWinAuth,
               const QString &ADatabase);
// Forgets them: every setting empty again, as when the process started.
void ClearServer();
QString GetServer();
QString GetSvrUserID();
QString GetSvrPass();
QString GetSvrDatabase();
bool IsAuthSvrWinNT();

// The connection string of a source, in the OLE DB form or (AOdbc) the ODBC form that begins
// with "ODBC;", and the kind of data source. Raises qor::Error only when a folder of DBF tables
// needs an ODBC driver and none is installed, or when adding its data source fails.
TDataSourceKind BuildConnString(const QString &ASource, QString &AResult, const QString &APassword, bool AOdbc);

// The ODBC connection string of a data source name from its values in odbc.ini, by its kind.
void BuildDsnConnString(const QString &ADsn, TDataSourceKind &AKind, QString &AResult);
// An ODBC attribute text in the OLE DB form for SQL Server, DBF and Paradox; others unchanged.
// A kind of 0 or dskOther is detected from the text.
QString OdbcToOleDbConnString(const QString &AText, TDataSourceKind AKind);

TDataSourceKind GetDataSourceKind(const QString &AText);
bool IsSqlServerText(const QString &AText);
// The kind by the data source's driver; ADefault when the driver says nothing known.
TDataSourceKind GetDsnKind(const QString &ADsn, TDataSourceKind ADefault);

// The text cut at every separator outside double and single quotes; blank pieces dropped,
// the others appended untrimmed. The list's count.
int SplitQuoted(QStringList &AList, const QString &AText, QChar ASeparator);
// The value of the key in a quoted list; the text itself when it gives no piece at all.
QString GetQuotedValue(const QString &AText, const QString &AKey, QChar ASeparator);
// The trimmed value of the first "key=value" item whose key equals AKey without regard to case.
QString GetListValue(const QStringList &AList, const QString &AKey);

// A value of a data source, from the user's odbc.ini and, when missing or empty there, from
// the system's; empty (0) when missing.
QString GetDsnValue(const QString &ADsn, const QString &AName);
int GetDsnIntValue(const QString &ADsn, const QString &AName);
// The value from either odbc.ini; whether it is not empty.
bool GetOdbcIniValue(const QString &ADsn, const QString &AKey, QString &AValue);

// The installed ODBC drivers (OLE DB providers: none on this system) into ANames when given.
// With a non-blank search text the answer is the first name whose lower case contains the
// trimmed lower-case text ("" when none); with a blank one, the number of names as an int.
QVariant GetOdbcDrivers(const QString &ASearch, QStringList *ANames = nullptr);
QVariant GetOleDbProviders(const QString &ASearch, QStringList *ANames = nullptr);
// The same search over lists read once and kept.
QString FindOdbcDriver(const QString &ASearch);
QString FindOleDbProvider(const QString &ASearch);
// The kept lists are read on first use; this forgets them so that the next search reads again.
void ForgetDataSourceLists();

// Adds (request 1) a data source for the driver "SQL Server"; whether the installer did.
bool CreateSqlServerDsn(const QString &AServer, const QString &ADsn, const QString &ADescription,
                        const QString &ADatabase, bool AWinAuth, int ARequest);
// Adds a data source over a folder of DBF tables: false when no DBF driver is installed;
// raises qor::Error ("Tạo DSN thất bại!" and the installer's errors) when adding fails.
bool CreateDbfDsn(const QString &ADsn, const QString &AFolder, const QString &ADescription);
QString GetInstallerErrors();

// The text with the value of every password key (PWD, Password, Jet OLEDB:Database Password)
// replaced by "***", for every message and log that shows a connection text.
QString MaskConnString(const QString &AText);
