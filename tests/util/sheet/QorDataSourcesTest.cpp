/*
 * Checks how file paths, connection texts, bare database names and ODBC data source names become
 * connection strings, and how their kind is recognised. The fixture writes private ODBC
 * configuration files and points the environment at them, so the results do not depend on the
 * machine's own data sources. The stored server settings and the Excel header flag are shared
 * state that BuildConnString reads, and resolving a data source or a bare name can change the
 * server settings; both are therefore reset before each test.
 */
#include "util/sheet/QorDataSources.h"

#include "platform/core/QorError.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Joined into the expected strings where Extended Properties needs a literal double quote.
const QString Q = QStringLiteral("\"");

// A failed ASSERT leaves only this helper, not its caller. The file is closed when f goes out of
// scope, so its content is on disk before ODBC reads it.
void writeFile(const QString &path, const QByteArray &text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}

// unixODBC reads ODBCSYSINI once, at the process's first ODBC call, and keeps that folder from
// then on: whichever test of the program calls ODBC first, the system files below are read from
// this folder, named before any test runs.
QTemporaryDir &systemIniFolder()
{
    // A function-local static is built on first use, which lets the initialiser below call this
    // before main without relying on the order of globals.
    static QTemporaryDir folder;
    return folder;
}
// The lambda runs while globals are initialised; the bool exists only to give it something to
// initialise.
const bool systemIniNamed = [] {
    qputenv("ODBCSYSINI", systemIniFolder().path().toUtf8());
    return true;
}();

// A private ODBC configuration: the user's odbc.ini, the system's odbc.ini and odbcinst.ini.
class DataSources : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        dir = new QTemporaryDir;
        const QString root = dir->path();
        const QString system = systemIniFolder().path();
        // Each section serves one kind of database. Split appears in both files: its Driver is
        // empty here and filled in the system file, while DBQ is set in both with different
        // values.
        writeFile(root + QStringLiteral("/user.ini"),
                  "[SqlSales]\nDriver=C:\\Windows\\system32\\SQLSRV32.dll\nServer=db1\nDatabase=Sales\nUID=sa\n"
                  "PWD=s3cret\nTrusted_Connection=No\n"
                  "[MyShop]\nDriver=/usr/lib/libmyodbc8w.so\nServer=10.0.0.5\nDatabase=shop\nUID=bán\nPWD=p@ss\n"
                  "[Pg]\nDriver=psqlodbcw.so\nServername=pg\nPort=5432\nDatabase=kho\nUsername=u\nPassword=pw\nSSLmode=disable\n"
                  "[Split]\nDriver=\nDBQ=from-user\n");
        writeFile(system + QStringLiteral("/odbc.ini"),
                  "[Split]\nDriver=odbcjt32.dll\nDRIVERID=790\nFIL=excel 8.0\nDBQ=from-system\n"
                  "[JetDbf]\nDriver=ODBCJT32.DLL\nDRIVERID=533\n"
                  "[JetAccess]\nDriver=ODBCJT32.DLL\nDRIVERID=25\n"
                  "[JetParadox]\nDriver=ODBCJT32.DLL\nFIL=Paradox 5.X\n"
                  "[AceDbf]\nDriver=ACEODBC.DLL\nFIL=dBase IV\n"
                  "[AceAccess]\nDriver=ACEODBC.DLL\nDRIVERID=25\n"
                  "[Lite]\nDriver=libsqlite3odbc.so\nDatabase=/tmp/a.db\nJournalMode=WAL\n"
                  "[Plain]\nDriver=SomethingElse\nDBQ=q\n");
        // Exactly two drivers, neither for dBASE nor named "SQL Server": the driver test relies on
        // both the count and these absences.
        writeFile(system + QStringLiteral("/odbcinst.ini"), "[SQLite3]\nDriver=/usr/lib/x.so\n[MariaDB Unicode]\nDriver=/usr/lib/y.so\n");
        // The variable is set after the file exists, and the lists are dropped last, so that later
        // lookups start from this configuration.
        qputenv("ODBCINI", (root + QStringLiteral("/user.ini")).toUtf8());
        ForgetDataSourceLists();
    }
    // The system folder has to outlive the suite, so only its two files are removed; the user's
    // folder is deleted whole.
    static void TearDownTestSuite()
    {
        qunsetenv("ODBCINI");
        QFile::remove(systemIniFolder().path() + QStringLiteral("/odbc.ini"));
        QFile::remove(systemIniFolder().path() + QStringLiteral("/odbcinst.ini"));
        ForgetDataSourceLists();
        delete dir;
        dir = nullptr;
    }
    // Without this reset a server stored by one test would show up in the connection strings of
    // the next.
    void SetUp() override
    {
        SetExcelHDR(false);
        ClearServer();
    }
    static QTemporaryDir *dir;
};
QTemporaryDir *DataSources::dir = nullptr;

// One call of BuildConnString: odbc asks for the ODBC form instead of OLE DB, kind is the expected
// return value and result the complete expected text.
struct BuildCase
{
    QString source, password;
    bool odbc;
    TDataSourceKind kind;
    QString result;
};

} // namespace

TEST_F(DataSources, ServerSettings)
{
    // An empty server name is stored as "(local)". That differs from the cleared state, in which
    // the server stays empty.
    SetServer(QString(), QStringLiteral("sa"), QStringLiteral("pw1"), true, QStringLiteral("Kho"));
    EXPECT_EQ(GetServer(), QStringLiteral("(local)"));
    EXPECT_EQ(GetSvrUserID(), QStringLiteral("sa"));
    EXPECT_EQ(GetSvrPass(), QStringLiteral("pw1"));
    EXPECT_TRUE(IsAuthSvrWinNT());
}

TEST_F(DataSources, ConnectionStringsOfFilesAndTexts)
{
    // Shared by both Excel ODBC cases. The extension picks the rest: .xlsm gives DriverId 1046 and
    // "excel 12.0", .xlt gives 790 and "excel 8.0". HDR=YES follows from the flag that SetUp
    // turned off.
    const QString xlsOdbcTail = QStringLiteral(
        "MaxBufferSize=2048;MaxScanRows=8;PageTimeout=5;ReadOnly=0;SafeTransactions=0;Threads=3;UID=admin;UserCommitSync=Yes;HDR=YES;");
    // Paths are trimmed and upper-cased, Vietnamese letters included. For .mdb, no password gives
    // the same ODBC text whichever form is asked for; with a password the Jet provider is used,
    // preceded by "OLEDB;" when odbc is true. For .accdb with a password, odbc chooses between the
    // Access driver and the ACE provider.
    const BuildCase cases[] = {
        {QStringLiteral("C:\\Data\\Book.xlsx"), {}, false, dskExcel,
         QStringLiteral("Provider=Microsoft.ACE.OLEDB.12.0;Data Source=C:\\DATA\\BOOK.XLSX;Extended Properties=") + Q
             + QStringLiteral("Excel 12.0;HDR=YES;") + Q},
        {QStringLiteral("  C:\\Data\\Book.xlsm "), {}, true, dskExcel,
         QStringLiteral("ODBC;DBQ=C:\\DATA\\BOOK.XLSM;DefaultDir=C:\\DATA\\;Driver={Microsoft Excel Driver (*.xls, *.xlsx, "
                        "*.xlsm, *.xlsb)};DriverId=1046;FIL=excel 12.0;")
             + xlsOdbcTail},
        {QStringLiteral("/srv/Sổ.xls"), {}, false, dskExcel,
         QStringLiteral("provider=microsoft.jet.oledb.4.0; data source=/SRV/SỔ.XLS;Extended Properties=") + Q
             + QStringLiteral("Excel 8.0;HDR=YES;") + Q},
        {QStringLiteral("d:\\a\\b.xlt"), {}, true, dskExcel,
         QStringLiteral("ODBC;DBQ=D:\\A\\B.XLT;DefaultDir=D:\\A\\;Driver={Microsoft Excel Driver (*.xls)};DriverId=790;"
                        "FIL=excel 8.0;")
             + xlsOdbcTail},
        {QStringLiteral("c:\\k.mdb"), {}, false, dskAccess,
         QStringLiteral("ODBC;DBQ=C:\\K.MDB;DefaultDir=C:\\;Driver={Microsoft Access Driver (*.mdb)};DriverId=25;FIL=MS "
                        "Access;MaxBufferSize=2048;PageTimeout=5;UID=admin;")},
        {QStringLiteral("c:\\k.mdb"), {}, true, dskAccess,
         QStringLiteral("ODBC;DBQ=C:\\K.MDB;DefaultDir=C:\\;Driver={Microsoft Access Driver (*.mdb)};DriverId=25;FIL=MS "
                        "Access;MaxBufferSize=2048;PageTimeout=5;UID=admin;")},
        {QStringLiteral("c:\\k.mdb"), QStringLiteral("pw"), false, dskAccess,
         QStringLiteral("provider=microsoft.jet.oledb.4.0; data source=C:\\K.MDB;Jet OLEDB:Database Password=pw")},
        {QStringLiteral("c:\\k.mdb"), QStringLiteral("pw"), true, dskAccess,
         QStringLiteral("OLEDB;provider=microsoft.jet.oledb.4.0; data source=C:\\K.MDB;Jet OLEDB:Database Password=pw")},
        {QStringLiteral("c:\\k.accdb"), QStringLiteral("pw"), true, dskAccess,
         QStringLiteral("ODBC;Driver={Microsoft Access Driver (*.mdb, *.accdb)};DBQ=C:\\K.ACCDB;Uid=Admin;Pwd=pw;")},
        {QStringLiteral("c:\\k.accdb"), QStringLiteral("pw"), false, dskAccess,
         QStringLiteral("Provider=Microsoft.ACE.OLEDB.12.0;Data Source=C:\\K.ACCDB;Jet OLEDB:Database Password=pw;")},
        {QStringLiteral("ODBC;DSN=Sales"), {}, false, dskOther,
         QStringLiteral("Provider=MSDASQL.1;Persist Security Info=False;Extended Properties=") + Q + QStringLiteral("DSN=Sales") + Q},
        {QStringLiteral("ODBC;DSN=Sales;PROVIDER=X"), {}, false, dskOther, QStringLiteral("DSN=Sales;PROVIDER=X")},
        {QStringLiteral("ODBC;Driver={SQL Server};Server=s;Database=d;UID=u;PWD=p;Trusted_Connection=Yes"), {}, false, dskOther,
         QStringLiteral("Provider=SQLOLEDB.1;Integrated Security=SSPI;Persist Security Info=False;Data Source=s;Initial "
                        "Catalog=d;User ID=u;Password=p;")},
        {QStringLiteral("x;ODBC=abc"), {}, false, dskOther, QStringLiteral("abc")},
        {QStringLiteral("Server=h;Port=3306;Database=d"), {}, false, dskMySQL, QStringLiteral("Server=h;Port=3306;Database=d")},
        {QStringLiteral("SourceType=DBF;SourceDB=c:\\t"), {}, true, dskDBase, QStringLiteral("SourceType=DBF;SourceDB=c:\\t")},
        {QStringLiteral("Provider=SQLOLEDB.1;Data Source=s"), {}, false, dskOther, QStringLiteral("Provider=SQLOLEDB.1;Data Source=s")},
        {QStringLiteral("Provider=X;Extended Properties=\"DSN=abc;UID=u\""), {}, true, dskOther, QStringLiteral("ODBC;DSN=abc;UID=u")},
        {QStringLiteral("GoogleSheets"), {}, true, dskGoogleSheets,
         QStringLiteral("ODBC;Persist Security Info=False;Data Source=GOOGLESHEETS;DSN=GOOGLESHEETS")},
        {QStringLiteral("c:\\book.xla"), {}, false, dskNone, QString()},
        {QStringLiteral("c:\\book.xla"), {}, true, dskNone, QString()},
    };
    // For the texts, the form asked for decides the conversion. Without odbc, "ODBC;DSN=Sales" is
    // wrapped in MSDASQL, one that already has PROVIDER only loses its prefix, and a SQL Server
    // driver text is translated field by field, Server to Data Source and Trusted_Connection=Yes
    // to Integrated Security=SSPI. With odbc, the quoted Extended Properties are taken out and
    // "ODBC;" is put before them.
    for (const BuildCase &c : cases) {
        // A leftover value proves that the output is overwritten even for an unsupported file such
        // as .xla, where it must end up empty.
        QString result = QStringLiteral("stale");
        // The odbc flag is printed too, because some sources appear in the table under both of its
        // values.
        EXPECT_EQ(BuildConnString(c.source, result, c.password, c.odbc), c.kind) << qPrintable(c.source) << c.odbc;
        EXPECT_EQ(result, c.result) << qPrintable(c.source) << c.odbc;
    }
}

TEST_F(DataSources, NoHeaderFlag)
{
    // The flag works in reverse of its name: true means there is no header row and gives HDR=NO.
    SetExcelHDR(true);
    EXPECT_TRUE(GetExcelHDR());
    QString result;
    EXPECT_EQ(BuildConnString(QStringLiteral("b.xlsx"), result, {}, false), dskExcel);
    // Comparing the end is enough, as the flag affects just this part.
    EXPECT_TRUE(result.endsWith(QStringLiteral("Excel 12.0;HDR=NO;") + Q)) << qPrintable(result);
}

TEST_F(DataSources, ABareNameIsADatabaseOnTheStoredServer)
{
    QString result;
    // SetUp cleared the server settings, so server, user and password come out blank, and the bare
    // name is stored as the database.
    EXPECT_EQ(BuildConnString(QStringLiteral("KhoHang"), result, {}, false), dskSQLServer);
    EXPECT_EQ(result, QStringLiteral("Provider=SQLOLEDB.1;Persist Security Info=True;Data Source=;Initial Catalog=KhoHang;User "
                                     "ID=;Password=;"));
    // The name stays stored: the next bare name does not replace it.
    EXPECT_EQ(BuildConnString(QStringLiteral("Other"), result, {}, true), dskSQLServer);
    EXPECT_EQ(result, QStringLiteral("ODBC;Driver={SQL Server};Trusted_Connection=No;Server=;Uid=;Pwd=;Database=KhoHang"));

    // SetServer replaces the stored database, so "Ban" now wins over both "KhoHang" and "Other".
    // Windows authentication turns Trusted_Connection to Yes and leaves Uid and Pwd out, though
    // both were given.
    SetServer(QStringLiteral("srv"), QStringLiteral("u"), QStringLiteral("p"), true, QStringLiteral("Ban"));
    EXPECT_EQ(BuildConnString(QStringLiteral("Other"), result, {}, true), dskSQLServer);
    EXPECT_EQ(result, QStringLiteral("ODBC;Driver={SQL Server};Trusted_Connection=Yes;Server=srv;Database=Ban"));
}

TEST_F(DataSources, KindsOfTexts)
{
    // Some texts fit more than one kind, so the order of the tests matters:
    // "SourceType=DBF;Foxpro" is FoxPro, and without the last word it is dBase. The ports 3306,
    // 5432 and 3050 are enough on their own. Empty text gives dskNone, unrecognised text dskOther.
    const std::pair<const char *, TDataSourceKind> cases[] = {
        {"", dskNone},
        {"Driver={SQL Server Native Client}", dskSQLServer},
        {"provider=sqlncli11;x", dskSQLServer},
        {"SQLServer", dskSQLServer},
        {"host:3306", dskMySQL},
        {"mysql", dskOther},   // the tests on the text as written heed letter case
        {"Oracle", dskOracle},
        {"port=5432", dskPostgreSQL},
        {"VFPOLEDB", dskFoxPro},
        {"SourceType=DBF;Foxpro", dskFoxPro},
        {"SourceType=DBF", dskDBase},
        {"Google", dskGoogleSheets},
        {"x:3050", dskInterBase},
        {"informix", dskInformix},
        {"ibm db2", dskDB2},
        {"firebird", dskFirebird},
        {"nexusdb", dskNexus},
        {"sqlite3", dskSQLite},
        {"anything", dskOther},
    };
    for (const auto &[text, kind] : cases)
        EXPECT_EQ(GetDataSourceKind(QString::fromUtf8(text)), kind) << text;
}

TEST_F(DataSources, KindsOfDataSourceNames)
{
    // The Driver entry settles most of these. The Jet and ACE drivers serve several formats, so
    // DRIVERID or FIL decides: 790 is Excel, 533 dBase, 25 Access, and "Paradox 5.X" Paradox.
    const std::pair<const char *, TDataSourceKind> cases[] = {
        {"SqlSales", dskSQLServer}, {"MyShop", dskMySQL},   {"Pg", dskPostgreSQL},   {"Split", dskExcel},
        {"JetDbf", dskDBase},       {"JetAccess", dskAccess}, {"JetParadox", dskParadox}, {"AceDbf", dskDBase},
        {"AceAccess", dskAccess},   {"Lite", dskSQLite},    {"Plain", dskNexus},     {"Missing", dskNexus},
    };
    // The second argument is the answer when nothing is recognised. dskNexus belongs to no entry
    // above, so seeing it for Plain and Missing proves that the fallback was used.
    for (const auto &[dsn, kind] : cases)
        EXPECT_EQ(GetDsnKind(QString::fromUtf8(dsn), dskNexus), kind) << dsn;
    // A value empty in the user's file is read from the system's.
    EXPECT_EQ(GetDsnValue(QStringLiteral("Split"), QStringLiteral(" DBQ ")), QStringLiteral("from-user"));
    // The fallback works value by value, not by section: DBQ of this same source was just read
    // from the user's file.
    EXPECT_EQ(GetDsnValue(QStringLiteral("Split"), QStringLiteral("Driver")), QStringLiteral("odbcjt32.dll"));
    EXPECT_EQ(GetDsnIntValue(QStringLiteral("Split"), QStringLiteral("DRIVERID")), 790);
}

TEST_F(DataSources, DataSourceNamesResolvedToConnectionTexts)
{
    TDataSourceKind kind = dskNone;
    QString text;
    // Resolving a name also stores its server settings, which the checks on GetServer and
    // IsAuthSvrWinNT below rely on: db1 from Server, and no Windows login from
    // Trusted_Connection=No.
    BuildDsnConnString(QStringLiteral("SqlSales"), kind, text);
    EXPECT_EQ(kind, dskSQLServer);
    EXPECT_EQ(text, QStringLiteral("ODBC;DSN=SqlSales;SERVER=db1;Database=Sales;UID=sa;PWD=s3cret;Trusted_Connection=No;"));
    EXPECT_EQ(GetServer(), QStringLiteral("db1"));
    EXPECT_FALSE(IsAuthSvrWinNT());
    // Only the password value becomes ***; the user name and everything else stay readable.
    EXPECT_EQ(MaskConnString(text), QStringLiteral("ODBC;DSN=SqlSales;SERVER=db1;Database=Sales;UID=sa;PWD=***;Trusted_Connection=No;"));

    BuildDsnConnString(QStringLiteral("MyShop"), kind, text);
    EXPECT_EQ(kind, dskMySQL);
    EXPECT_EQ(text, QStringLiteral("ODBC;DSN=MyShop;SERVER=10.0.0.5;Database=shop;UID=bán;PWD=p@ss;"));
    EXPECT_EQ(MaskConnString(text), QStringLiteral("ODBC;DSN=MyShop;SERVER=10.0.0.5;Database=shop;UID=bán;PWD=***;"));

    BuildDsnConnString(QStringLiteral("Pg"), kind, text);
    // PostgreSQL sources have keys of their own, Servername, Username and Password, so masking has
    // to know Password as well as PWD.
    EXPECT_EQ(text, QStringLiteral("ODBC;DSN=Pg;Servername=pg;Port=5432;Database=kho;Username=u;Password=pw;SSLmode=disable;"));
    EXPECT_EQ(MaskConnString(text), QStringLiteral("ODBC;DSN=Pg;Servername=pg;Port=5432;Database=kho;Username=u;Password=***;SSLmode=disable;"));

    BuildDsnConnString(QStringLiteral("Lite"), kind, text);
    // Entries absent from the configuration are still written, with empty values. The blank before
    // some equals signs is part of the expected text.
    EXPECT_EQ(text, QStringLiteral("ODBC;DSN=Lite;Database=/tmp/a.db;SyncPragma=;JournalMode =WAL;FKSupport =;PWD=;"));

    BuildDsnConnString(QStringLiteral("Plain"), kind, text);
    // An unrecognised driver gives dskOther and a general set of fields, of which only DBQ has a
    // value in this source.
    EXPECT_EQ(kind, dskOther);
    EXPECT_EQ(text, QStringLiteral("ODBC;DSN=Plain;DefaultDir=;SourceDB=;DBQ=q;FIL =;SERVER=;Database=;UID =;PWD=;"));

    // Through the builder: an ODBC text naming the source by DATA SOURCE.
    EXPECT_EQ(BuildConnString(QStringLiteral("ODBC;Data Source=MyShop"), text, {}, true), dskOther);
    // The name arrives upper-cased as MYSHOP and still finds the section [MyShop], so the lookup
    // does not depend on letter case.
    EXPECT_EQ(text, QStringLiteral("ODBC;DSN=MYSHOP;SERVER=10.0.0.5;Database=shop;UID=bán;PWD=p@ss;"));
}

TEST_F(DataSources, QuotedListsAndOtherMasks)
{
    QStringList list;
    // The blank item is dropped and a separator inside either kind of quote does not split, which
    // leaves three items. The blank after 'p;q' is kept.
    EXPECT_EQ(SplitQuoted(list, QStringLiteral("a=1; ;b=\"x;y\";c='p;q' "), u';'), 3);
    EXPECT_EQ(list, (QStringList{QStringLiteral("a=1"), QStringLiteral("b=\"x;y\""), QStringLiteral("c='p;q' ")}));
    // Keys match regardless of letter case, and the value keeps its quotes.
    EXPECT_EQ(GetListValue(list, QStringLiteral("B")), QStringLiteral("\"x;y\""));
    EXPECT_EQ(GetQuotedValue(QStringLiteral("  "), QStringLiteral("a"), u';'), QStringLiteral("  "));
    // The semicolon in {a;b} belongs to the value, so the braces are masked as a whole. An empty
    // quoted password has nothing to hide and stays as it is.
    EXPECT_EQ(MaskConnString(QStringLiteral("Data Source=x;Jet OLEDB:Database Password=abc;Pwd={a;b};Password=\"\"")),
              QStringLiteral("Data Source=x;Jet OLEDB:Database Password=***;Pwd=***;Password=\"\""));
}

TEST_F(DataSources, DriversAndProviders)
{
    // An empty name asks for the number of drivers, a name for the driver that fits it; hence the
    // QVariant, holding an int or a text.
    EXPECT_EQ(GetOdbcDrivers(QString()), QVariant(2));
    QStringList names;
    EXPECT_EQ(GetOdbcDrivers(QStringLiteral(" mariadb "), &names), QVariant(QStringLiteral("MariaDB Unicode")));
    // The list receives all installed drivers, not just the one that matched " mariadb ", which
    // was found despite its blanks and lower case.
    EXPECT_EQ(names.size(), 2);
    EXPECT_EQ(FindOdbcDriver(QStringLiteral("sqlite")), QStringLiteral("SQLite3"));
    EXPECT_EQ(GetOleDbProviders(QString()), QVariant(0));
    EXPECT_EQ(FindOleDbProvider(QStringLiteral("VFPOLEDB")), QString());
    // No DBF driver installed: no data source can be made, and the ODBC form of a DBF folder fails.
    EXPECT_FALSE(CreateDbfDsn(QStringLiteral("ODBCDBASE"), QStringLiteral("/tmp"), QStringLiteral("d")));
    QString text;
    try {
        // The temporary folder is an existing directory, so it is taken as a DBF folder. Its ODBC
        // form needs a driver that odbcinst.ini does not list, hence the exception.
        BuildConnString(QDir::tempPath(), text, {}, true);
        ADD_FAILURE() << "no error";
    } catch (const qor::Error &e) {
        EXPECT_EQ(e.text(), QStringLiteral("Drive \"dBASE Drive\" not supported."));
    }
    // The OLE DB form only names the data source in its text, so it succeeds without the driver.
    // The file name is cut off: c:\t\a.dbf gives SourceDB=C:\T\.
    EXPECT_EQ(BuildConnString(QStringLiteral("c:\\t\\a.dbf"), text, {}, false), dskFoxPro);
    EXPECT_EQ(text, QStringLiteral("Provider=MSDASQL.1;Persist Security Info=False;Extended Properties=\"DSN=ODBCDBASE;"
                                   "SourceDB=C:\\T\\;SourceType=DBF;Exclusive=No;BackgroundFetch=Yes;Collate=Machine\""));
    // The "SQL Server" driver is not installed here: the installer refuses its data source.
    EXPECT_FALSE(CreateSqlServerDsn(QStringLiteral("s"), QStringLiteral("ODBCSQLSERVER"), QStringLiteral("d"), QStringLiteral("db"),
                                    false, 1));
}
