/*
 * Turns a text that names a data source into a connection string and its kind. BuildConnString
 * makes a Builder, whose run looks for ODBC and provider texts first, then passes the source on to
 * marker tests, file extensions, DBF folders and last SQL Server settings. Values of a data source
 * name are read from odbc.ini and laid out by BuildDsnConnString. The settings in g_server are
 * shared by the whole process: SetServer writes them, but building a string can write them too, so
 * one call can change what a later one returns. Driver lists are kept from the first search until
 * ForgetDataSourceLists.
 */
#include "util/sheet/QorDataSources.h"

#include "platform/ado/ConnectionText.h"
#include "platform/core/QorError.h"
#include "platform/odbc/OdbcConfig.h"
#include "util/QorFiles.h"
#include "util/QorTextParts.h"
#include "util/QorUtilsPaths.h"
#include "util/QorUtilsText.h"

#include <optional>

namespace {

struct ServerSettings
{
    QString server, userId, password, database;
    bool winAuth = false;
};

bool g_excelHdr = false;
ServerSettings g_server;
// An unset optional means "not read yet", which is different from a list that was read and is
// empty; without that difference an empty system would be asked again on each search.
std::optional<QStringList> g_odbcDrivers;
std::optional<QStringList> g_oleDbProviders;

const QChar kQuote = u'"';

// Replaces all five settings at once, so nothing of an earlier server stays behind. The struct
// holds database before winAuth while the parameters come the other way round, so the braces below
// must follow the struct.
void storeServer(const QString &server, const QString &userId, const QString &password, bool winAuth,
                 const QString &database)
{
    g_server = {server, userId, password, database, winAuth};
}

// The comparison respects letter case, so a caller that wants to ignore case passes upper-cased
// text and upper-case parts.
bool containsAny(const QString &text, std::initializer_list<const char *> parts)
{
    for (const char *p : parts) {
        if (text.contains(QLatin1String(p)))
            return true;
    }
    return false;
}

// The first name in list order wins. A blank search matches the first name, because every string
// contains the empty one; answerSearch handles blank text before it gets here, FindOdbcDriver does
// not.
QString searchNames(const QStringList &names, const QString &search)
{
    const QString wanted = search.trimmed().toLower();
    for (const QString &n : names) {
        if (n.toLower().contains(wanted))
            return n;
    }
    return {};
}

// The names go to out whatever the search is, so a caller can fetch the list and a match in one
// call. The type of the answer depends on the search: an int for a blank one, a string otherwise.
QVariant answerSearch(const QStringList &names, const QString &search, QStringList *out)
{
    if (out)
        *out = names;
    if (search.trimmed().isEmpty())
        return QVariant(int(names.size()));
    return searchNames(names, search);
}

// Takes at most one quote from each end, and each end is tested on its own. A text of one single
// quote becomes empty at the first step, and the second then finds nothing to cut.
QString withoutOuterQuotes(QString text)
{
    if (text.startsWith(kQuote))
        text.remove(0, 1);
    if (text.endsWith(kQuote))
        text.chop(1);
    return text;
}

bool namesEntry(const QString &path) { return FileExists(path) || DirectoryExists(path); }

// A text that already has the prefix, in any letter case, is returned as it is, so the prefix is
// never doubled.
QString withOdbcPrefix(const QString &text)
{
    return text.startsWith(QLatin1String("ODBC;"), Qt::CaseInsensitive) ? text : QStringLiteral("ODBC;") + text;
}

// The quotes around inner keep its own semicolons inside the Extended Properties value; without
// them the first semicolon would end that value.
QString msdasqlWrapper(const QString &inner)
{
    return QStringLiteral("Provider=MSDASQL.1;Persist Security Info=False;Extended Properties=") + kQuote + inner + kQuote;
}

bool isTrueText(const QString &text)
{
    const QString t = text.trimmed().toLower();
    return t == QLatin1String("true") || t == QLatin1String("yes") || t == QLatin1String("1") || t == QLatin1String("-1");
}

// The builder from its marker tests on (S ends with ";" when it comes here).
class Builder
{
public:
    // One object serves one run: S, kind and result are overwritten on the way, so a second run
    // would start from the leftovers of the first.
    Builder(const QString &source, const QString &password, bool odbc)
        : O(source), password(password), odbc(odbc)
    {
        // Upper-casing once lets the later marker tests use plain case-sensitive searches. Values
        // that must keep their case, such as a password, are therefore read from O and not from S.
        S = source.trimmed().toUpper();
        if (!S.endsWith(u';'))
            S += u';';
    }

    TDataSourceKind run(QString &result);

private:
    TDataSourceKind fromMarkers(QString s);
    TDataSourceKind fromFiles();
    TDataSourceKind dbaseFolder();
    TDataSourceKind serverText();
    QString hdr() const { return g_excelHdr ? QStringLiteral("HDR=NO;") : QStringLiteral("HDR=YES;"); }

    // The source exactly as given. It is never changed, so later steps can still read keys from it
    // after S has been cut down to a data source or path.
    const QString O;
    const QString password;
    const bool odbc;
    // The working text: first the whole source in upper case, later often just the value of its
    // Data Source key.
    QString S;
    // E is the lower-case extension and F the folder, or the whole of S when there is no
    // extension. Both are set in fromFiles, which must run before dbaseFolder uses F.
    QString E, F;
    QString result;
    TDataSourceKind kind = dskNone;
};

// The order of the tests matters: an ODBC marker is looked for before a leading "PROVIDER=", and
// only a source with neither goes to fromMarkers whole. The out parameter is written just before
// each return, so it stays untouched when a step throws.
TDataSourceKind Builder::run(QString &out)
{
    const qsizetype odbcEq = S.indexOf(QLatin1String("ODBC="));
    const bool beginsOdbc = S.startsWith(QLatin1String("ODBC;"));
    if (odbcEq >= 0 || beginsOdbc) {
        // Both markers are five characters long, so one offset serves both. For "ODBC;DSN=Sales"
        // the mark is 0 and the text from position 5 is "DSN=Sales".
        const qsizetype mark = odbcEq >= 0 ? odbcEq : 0;
        result = O.mid(mark + 5);
        kind = dskOther;
        if (odbc) {
            S = GetKeyValue(S, QStringLiteral("DATA SOURCE"));
            if (S.isEmpty()) {
                // With no Data Source key, the real source may sit inside Extended Properties.
                // GetQuotedValue leaves the quotes around that value, so they are taken off before
                // the text is tested as a path or given the ODBC prefix.
                const QString extended = withoutOuterQuotes(GetQuotedValue(result, QStringLiteral("Extended Properties"), u';'));
                if (!extended.isEmpty())
                    result = extended;
                if (namesEntry(result)) {
                    S = result;
                    kind = dskDBase;
                    fromMarkers(S + u';');
                } else {
                    result = withOdbcPrefix(result);
                }
            } else if (FileExists(S) || !GetKeyValue(result, QStringLiteral("DSN")).isEmpty()) {
                fromMarkers(S + u';');
            } else {
                // S is neither a file nor accompanied by a DSN key, so it is tried as a data
                // source name itself. When its driver gives no known kind, fromMarkers classifies
                // the name afresh and the text just built is dropped; otherwise that text stays as
                // the result.
                TDataSourceKind dsnKind = dskNone;
                BuildDsnConnString(S, dsnKind, result);
                if (dsnKind == dskOther)
                    fromMarkers(S + u';');
            }
        } else if (beginsOdbc && odbcEq < 0) {
            // An ODBC text wanted in OLE DB form: one with a DSN but no provider is wrapped for
            // MSDASQL, so "DSN=Sales" ends up as Extended Properties="DSN=Sales".
            if (!GetKeyValue(result, QStringLiteral("DSN")).isEmpty()) {
                if (GetKeyValue(result, QStringLiteral("PROVIDER")).isEmpty())
                    result = msdasqlWrapper(result);
            } else if (!GetKeyValue(result, QStringLiteral("DRIVE")).isEmpty()) {
                result = OdbcToOleDbConnString(result, dskOther);
            }
        }
        out = result;
        return kind;
    }
    if (S.startsWith(QLatin1String("PROVIDER="))) {
        result = O;
        kind = dskOther;
        if (odbc) {
            S = GetKeyValue(S, QStringLiteral("DATA SOURCE"));
            if (!S.isEmpty()) {
                // Nothing in the bare Data Source path tells Paradox, so the hint is left in kind,
                // where fromFiles picks it up as earlier. It has to be set before fromMarkers
                // runs.
                if (result.toUpper().contains(QLatin1String("PARADOX")))
                    kind = dskParadox;
                fromMarkers(S + u';');
            } else {
                // Without a Data Source, the ODBC text is what the provider text wraps. From
                // Provider=MSDASQL.1;Extended Properties="DSN=Sales" the value is "DSN=Sales" in
                // quotes, then without them, and the result is ODBC;DSN=Sales. If there is no such
                // key, the whole text gets the prefix.
                const QString extended = withoutOuterQuotes(GetQuotedValue(result, QStringLiteral("Extended Properties"), u';'));
                if (!extended.isEmpty())
                    result = extended;
                result = withOdbcPrefix(result);
            }
        }
        out = result;
        return kind;
    }
    fromMarkers(S);
    out = result;
    return kind;
}

// Tests S for texts that name their kind outright and leaves the rest to fromFiles. It sets both
// kind and result, so whatever run had put there is replaced.
TDataSourceKind Builder::fromMarkers(QString s)
{
    S = s;
    // Callers add a closing semicolon so that the key lookup sees a complete list. It is taken off
    // again unless there is a FILE key, because otherwise it would become part of the path and of
    // the extension.
    if (GetKeyValue(S, QStringLiteral("FILE")).isEmpty() && S.endsWith(u';'))
        S.chop(1);
    if (S.contains(QLatin1String("=DBF"))) {
        result = O;
        return kind = dskDBase;
    }
    if (S.contains(QLatin1String("=3306"))) {
        result = O;
        return kind = dskMySQL;
    }
    // The file test lets a workbook that merely has this word in its path go on to the extension
    // tests.
    if (S.contains(QLatin1String("GOOGLESHEETS")) && !FileExists(S)) {
        result = S;
        QString name = GetKeyValue(S, QStringLiteral("DATA SOURCE"));
        if (name.isEmpty())
            name = S;
        // Both %1 places are filled by the single arg call, so the name serves as Data Source and
        // as DSN.
        if (odbc)
            result = QStringLiteral("ODBC;Persist Security Info=False;Data Source=%1;DSN=%1").arg(name);
        return kind = dskGoogleSheets;
    }
    return fromFiles();
}

TDataSourceKind Builder::fromFiles()
{
    // kind is cleared two lines below, but a Paradox hint from run is still needed further down,
    // so it is saved first.
    const TDataSourceKind earlier = kind;
    result.clear();
    kind = dskNone;
    E = ExtractFileExt(S).toLower();
    F = E.isEmpty() ? S : ExtractFilePath(S);
    if (E == QLatin1String(".xls") || E == QLatin1String(".xlt")) {
        kind = dskExcel;
        if (odbc)
            result = QStringLiteral("ODBC;DBQ=") + S + QStringLiteral(";DefaultDir=") + F
                     + QStringLiteral(";Driver={Microsoft Excel Driver (*.xls)};DriverId=790;FIL=excel 8.0;MaxBufferSize=2048;"
                                      "MaxScanRows=8;PageTimeout=5;ReadOnly=0;SafeTransactions=0;Threads=3;UID=admin;"
                                      "UserCommitSync=Yes;")
                     + hdr();
        else
            result = QStringLiteral("provider=microsoft.jet.oledb.4.0; data source=") + S
                     + QStringLiteral(";Extended Properties=") + kQuote + QStringLiteral("Excel 8.0;") + hdr() + kQuote;
        return kind;
    }
    // Covers the longer extensions such as ".xlsx", which has five characters. The length test
    // shuts out four-character ones; ".xls" and ".xlt" have already been answered above with the
    // older driver.
    if (E.startsWith(QLatin1String(".xl")) && E.size() > 4) {
        kind = dskExcel;
        if (odbc)
            result = QStringLiteral("ODBC;DBQ=") + S + QStringLiteral(";DefaultDir=") + F
                     + QStringLiteral(";Driver={Microsoft Excel Driver (*.xls, *.xlsx, *.xlsm, *.xlsb)};DriverId=1046;"
                                      "FIL=excel 12.0;MaxBufferSize=2048;MaxScanRows=8;PageTimeout=5;ReadOnly=0;"
                                      "SafeTransactions=0;Threads=3;UID=admin;UserCommitSync=Yes;")
                     + hdr();
        else
            result = QStringLiteral("Provider=Microsoft.ACE.OLEDB.12.0;Data Source=") + S
                     + QStringLiteral(";Extended Properties=") + kQuote + QStringLiteral("Excel 12.0;") + hdr() + kQuote;
        return kind;
    }
    // ".accd" alone has five characters, so at least one more is needed, as in ".accdb".
    if (E.startsWith(QLatin1String(".accd")) && E.size() > 5) {
        kind = dskAccess;
        if (odbc)
            result = QStringLiteral("ODBC;Driver={Microsoft Access Driver (*.mdb, *.accdb)};DBQ=") + S
                     + QStringLiteral(";Uid=Admin;Pwd=") + password + u';';
        else
            result = QStringLiteral("Provider=Microsoft.ACE.OLEDB.12.0;Data Source=") + S
                     + QStringLiteral(";Jet OLEDB:Database Password=") + password + u';';
        return kind;
    }
    // Here the password picks the form rather than odbc: without one the text is an ODBC one, with
    // one it is a Jet OLE DB text, marked by a leading "OLEDB;" when ODBC was asked for. A caller
    // has to look at the prefix to know which it got.
    if (E == QLatin1String(".mdb") || E == QLatin1String(".mde")) {
        kind = dskAccess;
        if (password.isEmpty())
            result = QStringLiteral("ODBC;DBQ=") + S + QStringLiteral(";DefaultDir=") + F
                     + QStringLiteral(";Driver={Microsoft Access Driver (*.mdb)};DriverId=25;")
                     + QStringLiteral("FIL=MS Access;MaxBufferSize=2048;PageTimeout=5;UID=admin;");
        else
            result = QString(odbc ? QStringLiteral("OLEDB;") : QString()) + QStringLiteral("provider=microsoft.jet.oledb.4.0; data source=")
                     + S + QStringLiteral(";Jet OLEDB:Database Password=") + password;
        return kind;
    }
    // A DBF file and a plain folder are handled alike, since the connection is made to the folder
    // F and not to a single table. A folder with the Paradox hint is left for the next test.
    if (E == QLatin1String(".dbf") || (E.isEmpty() && DirectoryExists(S) && earlier != dskParadox))
        return dbaseFolder();
    if (earlier == dskParadox) {
        if (odbc)
            result = QStringLiteral("ODBC;Driver={Microsoft Paradox Driver (*.db)};DriverID=538;Fil=Paradox 5.X;DefaultDir=")
                     + F + QStringLiteral(";Dbq=") + F + QStringLiteral(";CollatingSequence=ASCII;");
        return kind;
    }
    // An extension not known here ends the search with dskNone and an empty result. Only a text
    // without an extension can go on to be read as server settings or a database name.
    if (!E.isEmpty())
        return kind;
    return serverText();
}

// Prepares the OLE DB form first and, for odbc, replaces it with a driver text. The kind depends
// on the driver found: FoxPro is preferred, dBASE is the fallback, and with neither the method
// throws.
TDataSourceKind Builder::dbaseFolder()
{
    kind = dskFoxPro;
    const QString provider = FindOleDbProvider(QStringLiteral("VFPOLEDB"));
    QString dsn = GetKeyValue(O, QStringLiteral("DSN"));
    if (provider.isEmpty()) {
        if (dsn.isEmpty())
            dsn = QStringLiteral("ODBCDBASE");
        // Only the default name is created on demand, and only while it has no Driver value in
        // odbc.ini. This happens before the odbc branch, so building a string can add a data
        // source even when the ODBC form is returned. The folder also goes into the text as
        // SourceDB, because an existing ODBCDBASE entry is not rewritten for each new folder.
        QString driver;
        if (dsn.compare(QLatin1String("ODBCDBASE"), Qt::CaseInsensitive) == 0
            && !GetOdbcIniValue(dsn, QStringLiteral("Driver"), driver))
            CreateDbfDsn(QStringLiteral("ODBCDBASE"), F, QStringLiteral("ODBC Foxpro DO NOT DELETE"));
        result = msdasqlWrapper(QStringLiteral("DSN=") + dsn + QStringLiteral(";SourceDB=") + F
                                + QStringLiteral(";SourceType=DBF;Exclusive=No;BackgroundFetch=Yes;Collate=Machine"));
    } else {
        result = QStringLiteral("Provider=") + provider + QStringLiteral(";Data Source=") + F
                 + QStringLiteral(" ;Password=\"\";Collating Sequence=MACHINE");
    }
    if (odbc) {
        QString driver = FindOdbcDriver(QStringLiteral("Microsoft Visual FoxPro Driver"));
        if (!driver.isEmpty()) {
            kind = dskFoxPro;
            result = QStringLiteral("ODBC;Driver={") + driver + QStringLiteral("};SourceType=DBF;SourceDB=") + F + u';'
                     + QStringLiteral("Exclusive=No; Collate=Machine;NULL=NO;DELETED=NO;BACKGROUNDFETCH=NO;");
        } else if (!(driver = FindOdbcDriver(QStringLiteral("dBASE Drive"))).isEmpty()) {
            kind = dskDBase;
            result = QStringLiteral("ODBC;DBQ=") + F + QStringLiteral(";DefaultDir=") + F + u';'
                     + QStringLiteral("SourceType=DBF;SourceDB=") + F + u';' + QStringLiteral("Driver={") + driver
                     + QStringLiteral("};DriverId=533;Exclusive=No;MaxBufferSize=2048;PageTimeout=5;");
        } else {
            throw qor::Error(QStringLiteral("Drive \"dBASE Drive\" not supported."));
        }
    }
    return kind;
}

// Writes the SQL Server string from g_server, after the source has been allowed to change those
// settings.
TDataSourceKind Builder::serverText()
{
    if (GetDataSourceKind(O) == dskSQLServer) {
        const QString sep = QStringLiteral(";");
        // O is read here because S has lost the letter case of the password. Windows
        // authentication is taken from Persist Security Info: if the key is missing, "False" is
        // assumed and winAuth becomes true, while "True" gives false. The OLE DB texts below write
        // the same pairing, so reading one back keeps the mode.
        storeServer(GetOptionValue(O, QStringLiteral("Data Source"), QString(), sep),
                    GetOptionValue(O, QStringLiteral("User ID"), QString(), sep),
                    GetOptionValue(O, QStringLiteral("Password"), QString(), sep),
                    !isTrueText(GetOptionValue(O, QStringLiteral("Persist Security Info"), QStringLiteral("False"), sep)),
                    GetOptionValue(O, QStringLiteral("Initial Catalog"), QString(), sep));
    } else if (g_server.database.isEmpty()) {
        // A plain name becomes the stored database only while none is stored. It then stays in
        // g_server for later calls, until the settings are stored anew or cleared.
        g_server.database = O;
    }
    // Bound after the settings may have changed above. The four-argument arg calls below fill all
    // places in one pass, so a "%1" inside a password is not taken for a place to fill.
    const ServerSettings &s = g_server;
    if (s.winAuth)
        result = odbc ? QStringLiteral("ODBC;Driver={SQL Server};Trusted_Connection=Yes;Server=") + s.server
                            + QStringLiteral(";Database=") + s.database
                      : QStringLiteral("Provider=SQLOLEDB.1;Integrated Security=SSPI;Persist Security Info=False;"
                                       "Data Source=%1;Initial Catalog=%2;User ID=%3;Password=%4;")
                            .arg(s.server, s.database, s.userId, s.password);
    else
        result = odbc ? QStringLiteral("ODBC;Driver={SQL Server};Trusted_Connection=No;Server=") + s.server
                            + QStringLiteral(";Uid=") + s.userId + QStringLiteral(";Pwd=") + s.password
                            + QStringLiteral(";Database=") + s.database
                      : QStringLiteral("Provider=SQLOLEDB.1;Persist Security Info=True;"
                                       "Data Source=%1;Initial Catalog=%2;User ID=%3;Password=%4;")
                            .arg(s.server, s.database, s.userId, s.password);
    return kind = dskSQLServer;
}

} // namespace

void SetExcelHDR(bool AFlag) { g_excelHdr = AFlag; }
bool GetExcelHDR() { return g_excelHdr; }

void SetServer(const QString &AServer, const QString &AUserID, const QString &APassword, bool AWinAuth,
               const QString &ADatabase)
{
    // Only this entry point turns an empty server into "(local)"; settings taken from a connection
    // text or a data source name are stored as they were read.
    storeServer(AServer.isEmpty() ? QStringLiteral("(local)") : AServer, AUserID, APassword, AWinAuth, ADatabase);
}

void ClearServer() { g_server = {}; }

QString GetServer() { return g_server.server; }
QString GetSvrUserID() { return g_server.userId; }
QString GetSvrPass() { return g_server.password; }
QString GetSvrDatabase() { return g_server.database; }
bool IsAuthSvrWinNT() { return g_server.winAuth; }

TDataSourceKind BuildConnString(const QString &ASource, QString &AResult, const QString &APassword, bool AOdbc)
{
    // Cleared before the work starts, so the caller sees an empty text and not an old one if run
    // throws. ASource must be a different string from AResult, since it is read only after this.
    AResult.clear();
    return Builder(ASource, APassword, AOdbc).run(AResult);
}

// Each kind has its own list of keys, read from odbc.ini one by one. A missing value still writes
// its label, so a MySQL source without a password ends in "PWD=;". The labels, with their letter
// case and the space in "UID =", are part of the fixed format.
void BuildDsnConnString(const QString &ADsn, TDataSourceKind &AKind, QString &AResult)
{
    AKind = GetDsnKind(ADsn, dskOther);
    auto v = [&](const char *name) { return GetDsnValue(ADsn, QString::fromLatin1(name)); };
    auto part = [&](const char *label, const char *name) { return QString::fromLatin1(label) + v(name) + u';'; };
    QString r = QStringLiteral("ODBC;DSN=") + ADsn + u';';
    switch (AKind) {
    case dskSQLServer:
        r += part("SERVER=", "Server") + part("Database=", "Database") + part("UID=", "UID") + part("PWD=", "PWD")
             + part("Trusted_Connection=", "Trusted_Connection");
        // Reading a SQL Server data source also makes it the stored server, so a later plain
        // database name is resolved against it. Only the exact spelling "Yes" counts as Windows
        // authentication here.
        storeServer(v("Server"), v("UID"), v("PWD"), v("Trusted_Connection") == QLatin1String("Yes"), v("Database"));
        break;
    case dskMySQL:
        r += part("SERVER=", "Server") + part("Database=", "Database") + part("UID=", "UID") + part("PWD=", "PWD");
        break;
    case dskOracle:
        r += part("DBQ=", "DBQ") + part("UID=", "UID") + part("PWD=", "PWD");
        break;
    case dskPostgreSQL:
        r += part("Servername=", "Servername") + part("Port=", "Port") + part("Database=", "Database")
             + part("Username=", "Username") + part("Password=", "Password") + part("SSLmode=", "SSLmode");
        break;
    case dskInterBase:
    case dskFirebird:
        r += part("Dbname=", "Dbname") + part("Port=", "Port") + part("UID =", "UID") + part("User =", "User")
             + part("Password=", "Password") + part("CharacterSet=", "CharacterSet");
        break;
    case dskSQLite:
        r += part("Database=", "Database") + part("SyncPragma=", "SyncPragma") + part("JournalMode =", "JournalMode")
             + part("FKSupport =", "FKSupport") + part("PWD=", "PWD");
        break;
    case dskDBase:
    case dskFoxPro:
    case dskParadox:
        r += part("DefaultDir=", "DefaultDir") + part("SourceDB=", "SourceDB") + part("UID =", "UID") + part("FIL =", "FIL");
        break;
    default:
        r += part("DefaultDir=", "DefaultDir") + part("SourceDB=", "SourceDB") + part("DBQ=", "DBQ") + part("FIL =", "FIL")
             + part("SERVER=", "Server") + part("Database=", "Database") + part("UID =", "UID") + part("PWD=", "PWD");
        break;
    }
    AResult = r;
}

// Cuts the text into key=value pieces and writes them under their OLE DB names. With dskSQLServer,
// "Server=S1;Database=D1;Trusted_Connection=yes" gives integrated security, Data Source=S1,
// Initial Catalog=D1 and empty User ID and Password values.
QString OdbcToOleDbConnString(const QString &AText, TDataSourceKind AKind)
{
    const TDataSourceKind kind = (AKind == dskNone || AKind == dskOther) ? GetDataSourceKind(AText) : AKind;
    QStringList list;
    SplitQuoted(list, AText, u';');
    const QString server = GetListValue(list, QStringLiteral("Server")), database = GetListValue(list, QStringLiteral("Database")),
                  uid = GetListValue(list, QStringLiteral("UID")), pwd = GetListValue(list, QStringLiteral("PWD"));
    switch (kind) {
    case dskSQLServer: {
        const QString security = GetListValue(list, QStringLiteral("Trusted_Connection")).toLower() == QLatin1String("yes")
                                     ? QStringLiteral("Integrated Security=SSPI;Persist Security Info=False;")
                                     : QStringLiteral("Persist Security Info=True;");
        return QStringLiteral("Provider=SQLOLEDB.1;") + security
               + QStringLiteral("Data Source=%1;Initial Catalog=%2;User ID=%3;Password=%4;").arg(server, database, uid, pwd);
    }
    case dskDBase:
    case dskFoxPro: {
        // A DSN already knows its folder and driver, so it is wrapped as it is; only without one
        // is the folder looked up, in SourceDB first and then in DBQ.
        const QString dsn = GetListValue(list, QStringLiteral("DSN"));
        if (!dsn.isEmpty())
            return msdasqlWrapper(QStringLiteral("DSN=") + dsn + u';');
        QString source = GetListValue(list, QStringLiteral("SourceDB"));
        if (source.isEmpty())
            source = GetListValue(list, QStringLiteral("DBQ"));
        return QStringLiteral("Provider=VFPOLEDB.1;Data Source=") + source
               + QStringLiteral(" ;Password=\"\";Collating Sequence=MACHINE");
    }
    // GetDataSourceKind never answers Paradox, so this case is reached only when the caller passes
    // the kind.
    case dskParadox: {
        QString source = GetListValue(list, QStringLiteral("SourceDB"));
        if (source.isEmpty())
            source = GetListValue(list, QStringLiteral("DBQ"));
        return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + source
               + QStringLiteral(";Extended Properties=Paradox 5.x;");
    }
    default:
        return AText;
    }
}

// Substring tests on the upper-cased text, so "PROVIDER=SQLNCLI" also matches the numbered names
// that begin with it.
bool IsSqlServerText(const QString &AText)
{
    const QString t = AText.toUpper();
    for (const char *provider : {"SQLOLEDB", "SQLNCLI", "SQLNCLI10", "SQLNCLI11", "MSOLEDBSQL", "MSSQLSERVER"}) {
        if (t.contains(QStringLiteral("PROVIDER=") + QLatin1String(provider)))
            return true;
    }
    return containsAny(t, {"SQL SERVER", "SQL SERVER NATIVE CLIENT", "ODBC DRIVER 17 FOR SQL SERVER",
                           "ODBC DRIVER 18 FOR SQL SERVER"});
}

// The first match wins, so the order of the tests decides for a text that fits several. Tests
// before the upper-cased copy respect letter case, those after it do not. Digits count wherever
// they stand: "Server=h;Port=5432" is PostgreSQL through the number alone.
TDataSourceKind GetDataSourceKind(const QString &AText)
{
    if (AText.isEmpty())
        return dskNone;
    if (AText.contains(QLatin1String("SQLServer")) || IsSqlServerText(AText))
        return dskSQLServer;
    if (containsAny(AText, {"MySQL", "3306"}))
        return dskMySQL;
    if (containsAny(AText, {"Oracle", "1521"}))
        return dskOracle;
    if (containsAny(AText, {"PostgreSQL", "5432"}))
        return dskPostgreSQL;
    if (AText.contains(QLatin1String("VFP")))
        return dskFoxPro;
    if (AText.contains(QLatin1String("=DBF")))
        return containsAny(AText, {"VISUAL FOX", "Foxpro"}) ? dskFoxPro : dskDBase;
    if (AText.contains(QLatin1String("Google")))
        return dskGoogleSheets;
    if (containsAny(AText, {"Interbase", "3050"}))
        return dskInterBase;
    const QString upper = AText.toUpper();
    if (upper.contains(QLatin1String("INFORMIX")))
        return dskInformix;
    if (upper.contains(QLatin1String("DB2")))
        return dskDB2;
    if (upper.contains(QLatin1String("FIREBIRD")))
        return dskFirebird;
    if (upper.contains(QLatin1String("NEXUS")))
        return dskNexus;
    if (upper.contains(QLatin1String("SQLITE")))
        return dskSQLite;
    return dskOther;
}

// Judges by the Driver value in odbc.ini, with the first matching fragment winning. A data source
// without that value matches nothing and gets ADefault.
TDataSourceKind GetDsnKind(const QString &ADsn, TDataSourceKind ADefault)
{
    const QString driver = GetDsnValue(ADsn, QStringLiteral("Driver")).toUpper();
    // The Jet and ACE drivers each serve several file kinds, so the driver name is not enough and
    // DRIVERID and FIL decide. A missing or non-numeric DRIVERID reads as 0 and leaves the choice
    // to FIL: "excel 8.0" gives Excel. With no clue in either, the answer is Access.
    auto jetKind = [&](bool ace) {
        const int id = GetDsnIntValue(ADsn, QStringLiteral("DRIVERID"));
        const QString fil = GetDsnValue(ADsn, QStringLiteral("FIL")).toLower();
        if (id == 1046 || id == 790 || fil.contains(QLatin1String("excel")))
            return dskExcel;
        if (id == 533 || (ace && fil.contains(QLatin1String("dbase"))))
            return dskDBase;
        if (!ace && id == 25)
            return dskAccess;
        if (id == 538 || fil.contains(QLatin1String("paradox")))
            return dskParadox;
        return dskAccess;
    };
    if (containsAny(driver, {"SQLSRV", "MSODBCSQL"}))
        return dskSQLServer;
    if (containsAny(driver, {"MYODBC", "MYSQL"}))
        return dskMySQL;
    if (driver.contains(QLatin1String("VFPODBC")))
        return dskDBase;
    if (containsAny(driver, {"ORA", "SQORA"}))
        return dskOracle;
    if (driver.contains(QLatin1String("PSQL")))
        return dskPostgreSQL;
    if (driver.contains(QLatin1String("ODBCJT")))
        return jetKind(false);
    if (driver.contains(QLatin1String("ACEODBC")))
        return jetKind(true);
    if (driver.contains(QLatin1String("INFORMIX")))
        return dskInformix;
    if (driver.contains(QLatin1String("DB2")))
        return dskDB2;
    if (driver.contains(QLatin1String("FIREBIRD")))
        return dskFirebird;
    if (driver.contains(QLatin1String("INTERBASE")))
        return dskInterBase;
    if (driver.contains(QLatin1String("NEXUS")))
        return dskNexus;
    if (driver.contains(QLatin1String("SQLITE")))
        return dskSQLite;
    return ADefault;
}

// Appends to AList without clearing it, so the returned count includes items that were there
// before. Each quote character flips its own flag, and a separator cuts only when both are off; an
// unpaired quote therefore keeps the rest together, as "a;b'c;d" gives "a" and "b'c;d".
int SplitQuoted(QStringList &AList, const QString &AText, QChar ASeparator)
{
    bool inDouble = false, inSingle = false;
    qsizetype start = 0;
    auto take = [&](qsizetype end) {
        const QString piece = AText.mid(start, end - start);
        if (!piece.trimmed().isEmpty())
            AList.append(piece);
        // The start moves on even when the piece was blank and dropped, so "A=1; ;B=2" gives two
        // pieces.
        start = end + 1;
    };
    for (qsizetype i = 0; i < AText.size(); ++i) {
        const QChar c = AText[i];
        if (c == u'"')
            inDouble = !inDouble;
        else if (c == u'\'')
            inSingle = !inSingle;
        else if (c == ASeparator && !inDouble && !inSingle)
            take(i);
    }
    // The last piece has no separator behind it and would be lost without this call.
    take(AText.size());
    return int(AList.size());
}

QString GetQuotedValue(const QString &AText, const QString &AKey, QChar ASeparator)
{
    QStringList list;
    if (SplitQuoted(list, AText, ASeparator) == 0)
        return AText;
    return GetListValue(list, AKey);
}

QString GetListValue(const QStringList &AList, const QString &AKey)
{
    for (const QString &item : AList) {
        // Only the first equals sign separates key from value, so a value such as "DSN=Sales" in
        // quotes stays whole. The key is compared untrimmed: a space before or after it prevents a
        // match.
        const qsizetype eq = item.indexOf(u'=');
        if (eq >= 0 && item.left(eq).compare(AKey, Qt::CaseInsensitive) == 0)
            return item.mid(eq + 1).trimmed();
    }
    return {};
}

QString GetDsnValue(const QString &ADsn, const QString &AName)
{
    const QString name = AName.trimmed();
    const QString user = odbc::ProfileValue(ADsn, name, odbc::Scope::User);
    return user.isEmpty() ? odbc::ProfileValue(ADsn, name, odbc::Scope::System) : user;
}

int GetDsnIntValue(const QString &ADsn, const QString &AName) { return GetDsnValue(ADsn, AName).trimmed().toInt(); }

bool GetOdbcIniValue(const QString &ADsn, const QString &AKey, QString &AValue)
{
    AValue = odbc::ProfileValue(ADsn, AKey, odbc::Scope::Both);
    return !AValue.isEmpty();
}

QVariant GetOdbcDrivers(const QString &ASearch, QStringList *ANames)
{
    return answerSearch(odbc::InstalledDrivers(), ASearch, ANames);
}

QVariant GetOleDbProviders(const QString &ASearch, QStringList *ANames)
{
    // This system has no OLE DB providers.
    return answerSearch({}, ASearch, ANames);
}

QString FindOdbcDriver(const QString &ASearch)
{
    // Read once and then reused, so a driver installed later is not found until
    // ForgetDataSourceLists is called. GetOdbcDrivers asks the system on each call instead.
    if (!g_odbcDrivers)
        g_odbcDrivers = odbc::InstalledDrivers();
    return searchNames(*g_odbcDrivers, ASearch);
}

QString FindOleDbProvider(const QString &ASearch)
{
    // The kept list is empty, so each search returns an empty string and dbaseFolder takes its
    // MSDASQL route.
    if (!g_oleDbProviders)
        g_oleDbProviders = QStringList();
    return searchNames(*g_oleDbProviders, ASearch);
}

void ForgetDataSourceLists()
{
    g_odbcDrivers.reset();
    g_oleDbProviders.reset();
}

bool CreateSqlServerDsn(const QString &AServer, const QString &ADsn, const QString &ADescription,
                        const QString &ADatabase, bool AWinAuth, int ARequest)
{
    return odbc::ConfigDataSource(ARequest, QStringLiteral("SQL Server"),
                                  {QStringLiteral("SERVER=") + AServer, QStringLiteral("DESCRIPTION=") + ADescription,
                                   QStringLiteral("DSN=") + ADsn,
                                   QStringLiteral("Trusted_Connection=") + (AWinAuth ? QStringLiteral("Yes") : QStringLiteral("No")),
                                   QStringLiteral("DATABASE=") + ADatabase});
}

bool CreateDbfDsn(const QString &ADsn, const QString &AFolder, const QString &ADescription)
{
    // The FoxPro driver and the dBASE drivers name the folder differently, SourceDB against
    // DefaultDir and DBQ, so the attributes are chosen together with the driver.
    QString driver = FindOdbcDriver(QStringLiteral("Microsoft Visual FoxPro Driver"));
    QStringList attributes;
    if (!driver.isEmpty()) {
        attributes = {QStringLiteral("DSN=") + ADsn, QStringLiteral("Description=") + ADescription,
                      QStringLiteral("BackgroundFetch=Yes"), QStringLiteral("Collate=MACHINE"), QStringLiteral("Exclusive=No"),
                      QStringLiteral("SetNoCountOn=No"), QStringLiteral("SourceDB=") + AFolder, QStringLiteral("SourceType=DBF")};
    } else {
        // "Access dBASE Driver" is tried first because the shorter search below takes whichever
        // dBASE driver is listed first.
        driver = FindOdbcDriver(QStringLiteral("Access dBASE Driver"));
        if (driver.isEmpty())
            driver = FindOdbcDriver(QStringLiteral("dBASE Drive"));
        if (driver.isEmpty())
            return false;
        attributes = {QStringLiteral("DSN=") + ADsn, QStringLiteral("Description=") + ADescription,
                      QStringLiteral("DriverId=533"), QStringLiteral("DefaultDir=") + AFolder, QStringLiteral("DBQ=") + AFolder};
    }
    if (!odbc::ConfigDataSource(1, driver, attributes))
        throw qor::Error(QStringLiteral("Tạo DSN thất bại!\r\n") + GetInstallerErrors());
    return true;
}

QString GetInstallerErrors() { return odbc::InstallerErrors(); }

QString MaskConnString(const QString &AText) { return ado::MaskedConnectionText(AText); }
