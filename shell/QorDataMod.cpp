/*
 * Creates and frees the program's data module, logs its connection in, and opens workbooks on a
 * connection the caller supplies. CreateDataMod builds the module, whose constructor reads the
 * start formats and then the settings. The raising Open does the connecting and rebuilds the ODBC
 * text, while the other Open wraps it and turns exceptions into a code and a text. OpenExcelDB is
 * static and leaves cnn alone.
 */
#include "shell/QorDataMod.h"

#include "db/QorExcelConnStr.h"
#include "platform/ado/Connection.h"
#include "platform/core/QorError.h"
#include "platform/core/Secrets.h"
#include "platform/dac/DbError.h"
#include "platform/win/NativePath.h"
#include "platform/xlsx/XlsxReader.h"
#include "shell/QorSessionInfo.h"
#include "shell/QorSysSettings.h"
#include "shell/QorWorkbookOpenRun.h"
#include "util/QorFormat.h"
#include "util/QorUtilsNumbers.h"

#include <QFileInfo>
#include <QScopeGuard>

TDataMod *DataMod = nullptr;

namespace {

// A value is braced only when it needs it: p}w;1 becomes {p}}w;1}, while pw1 goes out unchanged.
// The inner closing braces are doubled before the outer pair is added, or the final one would be
// doubled too.
QString odbcValue(const QString &value)
{
    const bool plain = !value.contains(u';') && !value.contains(u'{') && !value.contains(u'}')
                    && value.trimmed() == value;
    if (plain)
        return value;
    QString v = value;
    v.replace(QStringLiteral("}"), QStringLiteral("}}"));
    return u'{' + v + u'}';
}

} // namespace

QString BuildOdbcConnectionString(const QString &AHost, int APort, const QString &ADatabase,
                                  const QString &AUserName, const QString &APassword)
{
    return FormatSql(QStringLiteral("DRIVER={%s}; SERVER=%s; PORT=%d; DATABASE=%s; USER=%s; PASSWORD=%s;OPTION=%d;"),
                     {QStringLiteral("MySQL ODBC 5.1 Driver"), odbcValue(AHost), APort, odbcValue(ADatabase),
                      odbcValue(AUserName), odbcValue(APassword), 3});
}

TDataMod::TDataMod(QObject *owner) : QObject(owner), cnn(new TQorConnection(this))
{
    cnn->setObjectName(QStringLiteral("cnn"));
    DataModuleCreate();
}

TDataMod::~TDataMod()
{
    // cnn is a child of this object, so it still exists here; QObject's own destructor deletes it
    // afterwards.
    DataModuleDestroy();
}

void TDataMod::DataModuleCreate()
{
    // The program's start: the marks and the date format are taken here, once for the run.
    ReadStartFormats();
    ReadSysSettings();
}

void TDataMod::DataModuleDestroy()
{
    cnn->Close();
}

bool TDataMod::Open(const QString &AHost, const QString &APort, const QString &AUserName, const QString &APassword,
                    const QString &ADatabase)
{
    // Closing comes first, so a port that is not a number leaves cnn closed, with its old settings
    // and the old ODBC text still in place.
    cnn->Close();
    qor::Secrets::add(APassword);
    int port = 0;
    if (!TryStrToInt(APort, port))
        throw qor::Error(QStringLiteral("\"%1\" không phải là số nguyên hợp lệ.").arg(APort));
    cnn->Server = AHost;
    cnn->Port = port;
    cnn->Username = AUserName;
    cnn->Password = APassword;
    cnn->Database = ADatabase;
    cnn->Open();
    const bool connected = cnn->Connected();
    FADOConnectionString = BuildOdbcConnectionString(AHost, LoginPort, ADatabase, AUserName, APassword);
    return connected;
}

bool TDataMod::Open(const QString &AHost, const QString &APort, const QString &AUserName, const QString &APassword,
                    const QString &ADatabase, int &errCode, QString &errString)
{
    errCode = 0;
    errString.clear();
    try {
        return Open(AHost, APort, AUserName, APassword, ADatabase);
    } catch (const dac::DbError &e) {
        errCode = e.socketError();
        errString = e.text();
    } catch (const qor::Error &e) {
        errString = e.text();
    } catch (const std::exception &e) {
        errString = qor::Secrets::mask(QString::fromUtf8(e.what()));
    }
    return false;
}

bool TDataMod::OpenExcelDB(ado::Connection &AConnection, const QString &AFileName)
{
    // Closed before the file is looked for, so a false answer for a missing file also leaves the
    // connection closed.
    AConnection.Close();
    const QString file = win::NativePath(AFileName);
    if (!QFileInfo(file).isFile())
        return false;
    QString format = SessionInfo[lrSpreadsheetConnStr].toString();
    if (format.isEmpty())
        format = GetExcelConnStrFormat(file);
    // The connection reads the workbook with this run's progress, and forgets it afterwards.
    TQorWorkbookOpenRun run(file);
    const office::ReadLimits limits = AConnection.readLimits();
    AConnection.setReadLimits(run.Limits(limits));
    // Restores the caller's limits on every way out, exceptions included. Declared after run, it
    // is destroyed first, so the connection has its old limits back before run ends.
    const auto restore = qScopeGuard([&] { AConnection.setReadLimits(limits); });
    try {
        AConnection.Open(QString(format).replace(QStringLiteral("%s"), file));
    } catch (const xlsx::ReadCancelled &) {
        throw;
    } catch (const std::exception &) {
        AConnection.Open(QStringLiteral("Provider=Microsoft.ACE.OLEDB.12.0;Data Source=%1;"
                                        "Extended Properties=\"Excel 12.0 Xml;HDR=YES\";")
                             .arg(file));
    }
    return AConnection.State() == ado::adStateOpen;
}

TDataMod *CreateDataMod()
{
    // Any module made earlier is deleted first, so pointers to it or to its cnn are no longer
    // valid after this call.
    FreeDataMod();
    DataMod = new TDataMod();
    return DataMod;
}

void FreeDataMod()
{
    delete DataMod;
    DataMod = nullptr;
}
