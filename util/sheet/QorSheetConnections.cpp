/*
 * Opens ADO connections from a file, folder, database name or connection string, and runs SQL on
 * them. GetConnDB is the broadest entry: it checks the source, lets BuildConnString tell the kind
 * and hands over to the method for that kind, which builds the string again and opens it.
 * OpenSharedDatabase keeps one such connection in a module variable, where SharedConnection picks
 * it up. Many failures come back as null or as qor::Error, depending on ARaiseError.
 */
#include "util/sheet/QorSheetConnections.h"
#include "util/QorMessageTypes.h"

#include "platform/ui/MessageSink.h"
#include "util/QorFiles.h"
#include "util/QorUtilsPaths.h"
#include "util/QorUtilsText.h"
#include "util/sheet/QorSheetSql.h"

#include <optional>

namespace {

// Written by GetConnDB, OpenConnText and SetLastSourceKind; GetConnDB3 and the methods for a
// single kind leave it as it was.
TDataSourceKind g_lastSourceKind = dskNone;
AdoConnection g_shared;
QString g_sharedName;

using namespace MsgType;

QString quoted(const QString &source) { return u'"' + MaskConnString(source) + u'"'; }

// Opens the string; a failure raises (ARaiseError) or gives null.
AdoConnection openString(const QString &connectionString, const QString &source, bool raise,
                         const QString &password = QString())
{
    auto connection = std::make_shared<ado::Connection>();
    try {
        connection->Open(connectionString, QString(), password, -1);
    } catch (const qor::Error &e) {
        // The message may repeat parts of the connection string, so it goes through MaskConnString
        // before it travels on.
        if (raise)
            throw qor::Error(MaskConnString(e.text()));
        return nullptr;
    }
    g_sharedName = source;
    return connection;
}

bool isOpen(const AdoConnection &c) { return c && c->State() == ado::adStateOpen; }

bool looksLikeConnectionText(const QString &source)
{
    const QString upper = source.toUpper();
    for (const char *mark : {"DBQ=", "PROVIDER=", "DRIVER=", "ODBC;", "OLEDB;"}) {
        if (upper.contains(QLatin1String(mark)))
            return true;
    }
    return false;
}

// The folder of a source that must be a file (one with an extension, or any while no server is
// stored), else the source itself; none when that file is missing (raised with ARaise).
std::optional<QString> sourcePath(const QString &source, const QString &ext, bool raise)
{
    // With a server stored, a name without an extension is taken as a database there and is not
    // looked up on disk.
    if (ext.isEmpty() && !GetServer().isEmpty())
        return source;
    if (!FileExists(source)) {
        if (raise)
            throw qor::Error(QStringLiteral("Can not found file ") + quoted(source) + u'.');
        return std::nullopt;
    }
    return ExtractFilePath(source);
}

bool hasSeparator(const QString &path) { return path.contains(u'\\') || path.contains(u'/'); }

} // namespace

TDataSourceKind GetLastSourceKind() { return g_lastSourceKind; }
void SetLastSourceKind(TDataSourceKind AKind) { g_lastSourceKind = AKind; }

AdoConnection GetConnXLS(const QString &AFileName, bool ARaiseError)
{
    if (!FileExists(AFileName)) {
        if (ARaiseError)
            throw qor::Error(QStringLiteral("file can not found ") + quoted(AFileName) + u'.');
        return nullptr;
    }
    QString text;
    // A kind other than Excel gives null here even with ARaiseError, which covers the missing file
    // and the failed open.
    if (BuildConnString(AFileName, text, QString(), false) != dskExcel)
        return nullptr;
    return openString(text, AFileName, ARaiseError);
}

AdoConnection GetConnMDB(const QString &AFileName, const QString &APassword, bool ARaiseError)
{
    QString text;
    if (BuildConnString(AFileName, text, APassword, false) != dskAccess)
        return nullptr;
    return openString(text, AFileName, ARaiseError);
}

AdoConnection GetConnDBF(const QString &AFolder, bool ARaiseError)
{
    QString text;
    // Any recognised kind will do, since dBase, FoxPro and Paradox folders are all opened through
    // here.
    if (BuildConnString(AFolder, text, QString(), false) == dskNone)
        return nullptr;
    return openString(text, AFolder, ARaiseError);
}

AdoConnection GetConnSQL(const QString &AServer, const QString &ADatabase, const QString &AUserID, const QString &APassword,
                         bool ATrusted, bool ARaiseError)
{
    // BuildConnString receives only the database, so the server and login have to be stored first.
    // They stay stored when the open fails, and later calls use them.
    SetServer(AServer, AUserID, APassword, ATrusted, ADatabase);
    QString text;
    if (BuildConnString(ADatabase, text, QString(), false) != dskSQLServer)
        return nullptr;
    return openString(text, ADatabase, ARaiseError);
}

AdoConnection GetConnDB(const QString &ASource, const QString &APassword, bool ARaiseError)
{
    // A ready connection string is opened as it stands, before any path check, and without
    // touching the last source kind.
    if (looksLikeConnectionText(ASource)) {
        auto connection = std::make_shared<ado::Connection>();
        try {
            connection->Open(ASource, QString(), APassword, -1);
            return connection;
        } catch (const qor::Error &e) {
            if (ARaiseError)
                throw qor::Error(MaskConnString(e.text()));
            return nullptr;
        }
    }
    const QString ext = ExtractFileExt(ASource).toLower();
    const std::optional<QString> found = sourcePath(ASource, ext, ARaiseError);
    if (!found)
        return nullptr;
    const QString path = *found;
    // Only a path with a slash or backslash has to exist as a folder; a bare name can still be a
    // database on the server.
    if (hasSeparator(path) && !DirectoryExists(path)) {
        if (ARaiseError)
            throw qor::Error(QStringLiteral("Can not found path ") + quoted(ASource) + u'.');
        return nullptr;
    }
    QString text;
    const TDataSourceKind kind = BuildConnString(ASource, text, APassword, false);
    g_lastSourceKind = kind;
    if (kind == dskNone || text.isEmpty()) {
        if (ARaiseError)
            throw qor::Error(QStringLiteral("Can not connect to database ") + quoted(ASource) + QStringLiteral(".\r\nError: "));
        return nullptr;
    }
    switch (kind) {
    case dskExcel:
        return GetConnXLS(ASource, ARaiseError);
    case dskAccess:
        return GetConnMDB(ASource, APassword, ARaiseError);
    case dskDBase:
    case dskFoxPro:
    case dskParadox:
        return GetConnDBF(path, ARaiseError);
    default:
        // What is left goes to the stored server, unless it is an existing folder and the source
        // has no extension, which is read as a folder of tables. GetConnSQL stores the same server
        // and login again, now with ASource as the database.
        if (!ext.isEmpty() || !DirectoryExists(path))
            return GetConnSQL(GetServer(), ASource, GetSvrUserID(), GetSvrPass(), IsAuthSvrWinNT(), ARaiseError);
        return GetConnDBF(path, ARaiseError);
    }
}

int GetConnDB2(const QString &ASource, AdoConnection &AConnection, const QString &APassword, bool ARaiseError)
{
    AConnection = GetConnDB(ASource, APassword, ARaiseError);
    return isOpen(AConnection) ? -1 : 0;
}

// Variant of GetConnDB without a password and without the connection string case. FoxPro and
// Paradox have no case of their own and reach the default branch, where a source that is an
// existing folder goes to GetConnDBF.
AdoConnection GetConnDB3(const QString &ASource, bool ARaiseError)
{
    try {
        const QString ext = ExtractFileExt(ASource).toLower();
        const std::optional<QString> found = sourcePath(ASource, ext, ARaiseError);
        if (!found)
            return nullptr;
        const QString path = *found;
        // An absolute path or an existing folder; the drive form "C:\" of stored paths counts too.
        const bool drivePath = path.mid(1, 2) == QLatin1String(":\\") || path.startsWith(u'/');
        if (!drivePath && !DirectoryExists(path)) {
            if (ARaiseError)
                throw qor::Error(QStringLiteral("Can not found path ") + quoted(ASource) + u'.');
            return nullptr;
        }
        QString text;
        switch (BuildConnString(ASource, text, QString(), false)) {
        case dskNone:
            return nullptr;
        case dskExcel:
            return GetConnXLS(ASource, ARaiseError);
        case dskAccess:
            return GetConnMDB(ASource, QString(), ARaiseError);
        case dskDBase:
            return GetConnDBF(path, ARaiseError);
        default:
            if (ext.isEmpty() && DirectoryExists(path))
                return GetConnDBF(path, ARaiseError);
            return GetConnSQL(GetServer(), ASource, GetSvrUserID(), GetSvrPass(), IsAuthSvrWinNT(), false);
        }
    } catch (const qor::Error &) {
        if (ARaiseError)
            throw;
        return nullptr;
    }
}

bool OpenSharedDatabase(const QString &ASource, const QString &APassword)
{
    if (ASource == g_sharedName && isOpen(g_shared))
        return true;
    try {
        // The new connection is opened before the old one is closed, so a failed attempt leaves
        // the shared connection open.
        AdoConnection connection = GetConnDB(ASource, APassword, false);
        if (!isOpen(connection))
            return false;
        if (isOpen(g_shared))
            g_shared->Close();
        g_shared = connection;
        // GetConnDB may have stored another name, such as the folder for dBase, or none for a
        // connection string; the check at the top compares with the name as asked for.
        g_sharedName = ASource;
        return true;
    } catch (const qor::Error &) {
        return false;
    }
}

void CloseSharedDatabase()
{
    // The name is kept; OpenSharedDatabase still reopens the same source, because its check also
    // wants an open connection.
    if (isOpen(g_shared)) {
        g_shared->Close();
        g_shared.reset();
    }
}

AdoConnection SharedConnection() { return g_shared; }
QString SharedDatabaseName() { return g_sharedName; }

void SetSharedConnection(const AdoConnection &AConnection, const QString &AName)
{
    g_shared = AConnection;
    g_sharedName = AName;
}

AdoConnection OpenConnText(const QString &ASource, const QString &APassword)
{
    QString t = ASource.trimmed().toUpper();
    // The closing ";" ends the last key as well, so "FILE=A.MDB" is read like "FILE=A.MDB;". It is
    // cut off again below when the text is a plain source.
    if (!t.endsWith(u';'))
        t += u';';
    const QString odbcText = GetKeyValue(t, QStringLiteral("ODBC"));
    if (!odbcText.isEmpty()) {
        auto connection = std::make_shared<ado::Connection>();
        try {
            connection->Open(odbcText, QString(), QString(), 0);
            g_lastSourceKind = dskOther;
            return connection;
        } catch (const qor::Error &e) {
            // This branch reports its failure in a message box; the two below ask GetConnDB for
            // null instead of an error.
            ui::MessageBoxW(0, MaskConnString(e.text()), QStringLiteral("Connection Error"), kErrorIcon);
            return nullptr;
        }
    }
    const QString file = GetKeyValue(t, QStringLiteral("FILE"));
    if (!file.isEmpty())
        return GetConnDB(file, APassword, false);
    t.chop(1);
    return GetConnDB(t, APassword, false);
}

AdoRecordset GetRS(const QString &ASQL, const AdoConnection &AConnection, int, int, int, bool ARaiseError)
{
    if (!AConnection) {
        if (ARaiseError)
            throw qor::Error(QStringLiteral("Can not connect to database."));
        return nullptr;
    }
    // Converted outside the try, so an error raised here reaches the caller even without
    // ARaiseError.
    const QString sql = ConvertToSql(ASQL, AConnection);
    try {
        return std::make_shared<ado::Recordset>(AConnection->Execute(sql));
    } catch (const ado::Error &e) {
        if (!ARaiseError)
            return nullptr;
        const QString crlf = QStringLiteral("\r\n");
        throw qor::Error(QStringLiteral("GetRS: SQL Syntax:") + crlf + QString::number(e.hresult()) + QStringLiteral(": ")
                         + e.text() + crlf + QString(54, u'_') + crlf + QStringLiteral("SQL syntax must follow structure:\r\r")
                         + QStringLiteral("SELECT select_list FROM table_source") + crlf + QStringLiteral("[WHERE search_condition]")
                         + crlf + QStringLiteral("[GROUP BY group_by_expression]") + crlf
                         + QStringLiteral("[HAVING search_condition]") + crlf
                         + QStringLiteral("[ORDER BY order_expression [ASC|DESC]]\r\r") + QStringLiteral("Key word in [ ] can be ignore."));
    }
}

// The three numbers fill parameters that the other overload leaves unnamed and ignores; only the
// true has an effect and makes errors raise.
AdoRecordset GetRS(const QString &ASQL, const AdoConnection &AConnection) { return GetRS(ASQL, AConnection, 8, 4, 3, true); }

int CountRecordsetRows(ado::Recordset &ARecordset)
{
    int count = 0;
    // Guards the empty set, where Bof and Eof are both true and MoveFirst would fail; the count is
    // then 0. Afterwards a set with rows stands on its first row again, so the caller can read it
    // from the start.
    if (!ARecordset.Bof())
        ARecordset.MoveFirst();
    for (; !ARecordset.Eof(); ARecordset.MoveNext())
        ++count;
    if (!ARecordset.Bof())
        ARecordset.MoveFirst();
    return count;
}
