/*
 * Runs SQL through the ODBC driver manager and copies the whole result into a Recordset. The
 * constructor checks the text, then allocates the environment and connection handles that query
 * and the destructor share; query holds a statement handle for its own duration. Values are
 * fetched as characters, and the column type found by fieldTypeOf tells typedValue what to turn
 * them into. A refused connection or statement becomes an ado::Error with the text that
 * diagnostics gathers.
 */
#include "platform/ado/OdbcDatabase.h"

#include "platform/ado/ConnectionText.h"
#include "platform/odbc/OdbcConfig.h"

#include <sql.h>
#include <sqlext.h>

#include <QDate>
#include <QDateTime>

namespace ado {
namespace {

// Diagnostic records are numbered from 1 and belong to the handle, so they must be read before it
// is freed.
QString diagnostics(SQLSMALLINT type, SQLHANDLE handle)
{
    QString text;
    SQLCHAR state[6] = {}, message[1024] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    for (SQLSMALLINT i = 1; SQLGetDiagRec(type, handle, i, state, &native, message, sizeof message - 1, &length) == SQL_SUCCESS; ++i) {
        if (!text.isEmpty())
            text += QStringLiteral("\r\n");
        text += QString::fromUtf8(reinterpret_cast<const char *>(message));
    }
    return text.isEmpty() ? QStringLiteral("ODBC error.") : text;
}

bool ok(SQLRETURN rc) { return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO; }

// Exact decimals are mapped to double too, and a type not listed here is read as text.
int fieldTypeOf(SQLSMALLINT sqlType)
{
    switch (sqlType) {
    case SQL_INTEGER:
    case SQL_SMALLINT:
    case SQL_TINYINT: return adInteger;
    case SQL_BIGINT: return adBigInt;
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_DECIMAL:
    case SQL_NUMERIC: return adDouble;
    case SQL_TYPE_DATE:
    case SQL_TYPE_TIMESTAMP:
    case SQL_DATE:
    case SQL_TIMESTAMP: return adDate;
    case SQL_BIT: return adBoolean;
    default: return adVarWChar;
    }
}

QVariant typedValue(const QString &text, int type)
{
    switch (type) {
    case adInteger:
    case adBigInt: return text.toLongLong();
    case adDouble: return text.toDouble();
    case adBoolean: return text != QLatin1String("0");
    case adDate:
        // "2024-03-05" has 10 characters and gives a QDate; "2024-03-05 14:30:00.000" is cut to 19
        // characters, since the format has no place for the fraction.
        if (text.size() == 10)
            return QDate::fromString(text, Qt::ISODate);
        return QDateTime::fromString(text.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    default: return text;
    }
}

} // namespace

void OdbcDatabase::CheckConnectionText(const QString &text)
{
    // A path is refused because it is not among the installed drivers' names; a text without
    // DRIVER passes this test.
    const QString driver = ConnectionValue(text, QStringLiteral("DRIVER"));
    if (!driver.isEmpty() && !odbc::InstalledDrivers().contains(driver, Qt::CaseInsensitive))
        throw Error(kEFail, QStringLiteral("[unixODBC][Driver Manager]Driver \"%1\" is not an installed driver.").arg(driver));
    for (const char *key : {"FILEDSN", "SAVEFILE"}) {
        if (!ConnectionValue(text, QString::fromLatin1(key)).isEmpty())
            throw Error(kEFail, QStringLiteral("[unixODBC][Driver Manager]%1 is not allowed.").arg(QLatin1String(key)));
    }
}

OdbcDatabase::OdbcDatabase(const QString &connectionText, const QString &user, const QString &password)
{
    CheckConnectionText(connectionText);
    QString text = connectionText;
    if (!user.isEmpty())
        text += QStringLiteral(";UID=") + user;
    if (!password.isEmpty())
        text += QStringLiteral(";PWD=") + password;
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &m_env);
    // The version must be set before a connection handle can be allocated from the environment.
    SQLSetEnvAttr(m_env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLAllocHandle(SQL_HANDLE_DBC, m_env, &m_dbc);
    const QByteArray utf8 = text.toUtf8();
    SQLSMALLINT outLength = 0;
    const SQLRETURN rc = SQLDriverConnect(m_dbc, nullptr, reinterpret_cast<SQLCHAR *>(const_cast<char *>(utf8.constData())),
                                          SQLSMALLINT(utf8.size()), nullptr, 0, &outLength, SQL_DRIVER_NOPROMPT);
    if (!ok(rc)) {
        // No destructor runs when a constructor throws, so both handles are freed here, after the
        // message has been read from the connection.
        const QString message = diagnostics(SQL_HANDLE_DBC, m_dbc);
        SQLFreeHandle(SQL_HANDLE_DBC, m_dbc);
        SQLFreeHandle(SQL_HANDLE_ENV, m_env);
        m_dbc = m_env = nullptr;
        throw Error(kEFail, MaskedConnectionText(message));
    }
}

OdbcDatabase::~OdbcDatabase()
{
    if (m_dbc) {
        // ODBC wants this order: disconnect, free the connection, then free the environment it
        // came from.
        SQLDisconnect(m_dbc);
        SQLFreeHandle(SQL_HANDLE_DBC, m_dbc);
    }
    if (m_env)
        SQLFreeHandle(SQL_HANDLE_ENV, m_env);
}

Recordset OdbcDatabase::query(const QString &sql)
{
    SQLHSTMT stmt = nullptr;
    SQLAllocHandle(SQL_HANDLE_STMT, m_dbc, &stmt);
    // Frees the statement on return and on a throw alike; the error text below is built before the
    // unwinding frees it.
    struct Free
    {
        SQLHSTMT s;
        ~Free() { SQLFreeHandle(SQL_HANDLE_STMT, s); }
    } freeLater{stmt};
    const QByteArray text = sql.toUtf8();
    if (!ok(SQLExecDirect(stmt, reinterpret_cast<SQLCHAR *>(const_cast<char *>(text.constData())), SQLINTEGER(text.size()))))
        throw Error(kEFail, diagnostics(SQL_HANDLE_STMT, stmt));
    SQLSMALLINT count = 0;
    SQLNumResultCols(stmt, &count);
    QList<Field> fields;
    for (SQLSMALLINT i = 1; i <= count; ++i) {
        SQLCHAR name[256] = {};
        SQLSMALLINT nameLength = 0, type = 0, digits = 0, nullable = 0;
        SQLULEN size = 0;
        SQLDescribeCol(stmt, i, name, sizeof name - 1, &nameLength, &type, &size, &digits, &nullable);
        fields.append({QString::fromUtf8(reinterpret_cast<const char *>(name)), fieldTypeOf(type)});
    }
    QList<QVariantList> rows;
    while (ok(SQLFetch(stmt))) {
        QVariantList row;
        for (SQLSMALLINT i = 1; i <= count; ++i) {
            QByteArray value;
            char chunk[4096];
            SQLLEN indicator = 0;
            SQLRETURN rc;
            // A chunk holds 4095 bytes and a closing zero, and the indicator tells how many bytes
            // were left before the call. A value of 5000 bytes first gives 5000 and adds 4095 with
            // SQL_SUCCESS_WITH_INFO, then gives 905 and adds those with SQL_SUCCESS, which ends
            // the loop. The bytes are decoded only once joined, so a UTF-8 character split between
            // chunks survives.
            while (ok(rc = SQLGetData(stmt, i, SQL_C_CHAR, chunk, sizeof chunk, &indicator)) && indicator != SQL_NULL_DATA) {
                const qsizetype got = (indicator == SQL_NO_TOTAL || indicator >= SQLLEN(sizeof chunk)) ? qsizetype(sizeof chunk - 1)
                                                                                                      : qsizetype(indicator);
                value.append(chunk, got);
                if (rc == SQL_SUCCESS)
                    break;
            }
            row.append(indicator == SQL_NULL_DATA ? QVariant() : typedValue(QString::fromUtf8(value), fields[i - 1].type));
        }
        rows.append(row);
    }
    return Recordset(fields, rows);
}

} // namespace ado
