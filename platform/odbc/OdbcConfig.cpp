/*
 * Reads and writes ODBC data sources through unixODBC's installer library, turning texts to UTF-8
 * and back. The library's configuration mode decides which odbc.ini a call works on, so ConfigMode
 * sets it around a read or a run of writes. ConfigDataSource asks the installer first and, for an
 * added source, can fall back to writing the user's file itself. InstallerErrors collects what the
 * installer has pending.
 */
#include "platform/odbc/OdbcConfig.h"

#include <odbcinst.h>

#include <QByteArray>

namespace odbc {
namespace {

constexpr int kValueBuffer = 256;

// Sets the installer's configuration mode for one read and puts "both" back afterwards.
class ConfigMode
{
public:
    explicit ConfigMode(UWORD mode) { SQLSetConfigMode(mode); }
    ~ConfigMode() { SQLSetConfigMode(ODBC_BOTH_DSN); }
    ConfigMode(const ConfigMode &) = delete;
    ConfigMode &operator=(const ConfigMode &) = delete;
};

UWORD modeOf(Scope scope)
{
    switch (scope) {
    case Scope::User: return ODBC_USER_DSN;
    case Scope::System: return ODBC_SYSTEM_DSN;
    case Scope::Both: break;
    }
    return ODBC_BOTH_DSN;
}

QString readValue(const QString &dsn, const QString &key)
{
    char buffer[kValueBuffer] = {};
    const QByteArray section = dsn.toUtf8(), entry = key.toUtf8();
    const int n = SQLGetPrivateProfileString(section.constData(), entry.constData(), "", buffer, kValueBuffer,
                                             "odbc.ini");
    // The length is measured in the buffer, not taken from n, so it stays within the 256 bytes.
    // The limit counts UTF-8 bytes, so fewer accented letters fit.
    return n > 0 ? QString::fromUtf8(buffer, qstrnlen(buffer, kValueBuffer)) : QString();
}

// The attributes as the installer takes them: each ended by a NUL, the list by one more.
QByteArray attributeList(const QStringList &attributes)
{
    QByteArray list;
    for (const QString &a : attributes) {
        list += a.toUtf8();
        list += '\0';
    }
    list += '\0';
    return list;
}

QString attributeValue(const QStringList &attributes, const QString &key)
{
    for (const QString &a : attributes) {
        const qsizetype eq = a.indexOf(u'=');
        // The split is at the first '=', so "Option=a=b" gives "a=b". The first matching key wins,
        // and an entry without a key is passed over.
        if (eq > 0 && a.left(eq).compare(key, Qt::CaseInsensitive) == 0)
            return a.mid(eq + 1);
    }
    return {};
}

// A user data source written straight into odbc.ini, for drivers without a set-up library.
bool writeUserDsn(const QString &driver, const QStringList &attributes)
{
    const QString dsn = attributeValue(attributes, QStringLiteral("DSN"));
    if (dsn.isEmpty())
        return false;
    ConfigMode mode(ODBC_USER_DSN);
    const QByteArray name = dsn.toUtf8(), driverName = driver.toUtf8();
    // Creates the section with its driver entry; the values below are then added to it. If one of
    // them fails, those already written stay.
    if (!SQLWriteDSNToIni(name.constData(), driverName.constData()))
        return false;
    for (const QString &a : attributes) {
        const qsizetype eq = a.indexOf(u'=');
        // DSN names the section itself and is not repeated as an entry in it.
        if (eq <= 0 || a.left(eq).compare(QLatin1String("DSN"), Qt::CaseInsensitive) == 0)
            continue;
        const QByteArray key = a.left(eq).toUtf8(), value = a.mid(eq + 1).toUtf8();
        if (!SQLWritePrivateProfileString(name.constData(), key.constData(), value.constData(), "odbc.ini"))
            return false;
    }
    return true;
}

} // namespace

QString ProfileValue(const QString &dsn, const QString &key, Scope scope)
{
    if (dsn.isEmpty() || key.isEmpty())
        return {};
    ConfigMode mode(modeOf(scope));
    return readValue(dsn, key);
}

QStringList InstalledDrivers()
{
    QByteArray buffer(64 * 1024, '\0');
    WORD used = 0;
    // The names arrive one after another, each ended by a NUL, and used tells how many bytes they
    // take. The size passed, 65535, is the most a WORD holds.
    if (!SQLGetInstalledDrivers(buffer.data(), WORD(buffer.size() - 1), &used))
        return {};
    QStringList names;
    for (const QByteArray &name : buffer.left(used).split('\0')) {
        if (!name.isEmpty())
            names.append(QString::fromUtf8(name));
    }
    return names;
}

bool ConfigDataSource(int request, const QString &driver, const QStringList &attributes)
{
    const QByteArray driverName = driver.toUtf8(), list = attributeList(attributes);
    if (SQLConfigDataSource(nullptr, WORD(request), driverName.constData(), list.constData()))
        return true;
    // Reached only when the installer has refused. The driver must be spelled as it is installed,
    // case included, and requests other than adding simply fail.
    return request == ODBC_ADD_DSN && InstalledDrivers().contains(driver) && writeUserDsn(driver, attributes);
}

QString InstallerErrors()
{
    QString text;
    // The installer numbers its errors from 1 and keeps at most eight; the first number without
    // one ends the loop.
    for (WORD n = 1; n <= 8; ++n) {
        DWORD code = 0;
        char message[1024] = {};
        WORD length = 0;
        const RETCODE rc = SQLInstallerError(n, &code, message, sizeof message - 1, &length);
        if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO)
            break;
        text += QStringLiteral("Error %1: [%2] %3\r\n").arg(n).arg(code).arg(QString::fromUtf8(message));
    }
    return text;
}

} // namespace odbc
