/*
 * Chooses a backend from the keys of a connection string and passes each query on to it. Open
 * works out whether the text means a workbook, an ODBC source or neither, and builds a
 * SheetDatabase or an OdbcDatabase; Execute only forwards to what Open left in m_backend. That
 * pointer is also the open state, so Execute before Open or after Close raises an error.
 */
#include "platform/ado/Connection.h"

#include "platform/ado/ConnectionText.h"
#include "platform/ado/OdbcDatabase.h"
#include "platform/ado/SheetDatabase.h"
#include "platform/xlsx/XlsxReader.h"

namespace ado {
namespace {

constexpr long kProviderNotFound = -2146824582;   // 0x800A0E7A

// Takes off one leading marker, in either case, so "ODBC;DSN=Sales" goes on to the ODBC road as
// "DSN=Sales".
QString withoutPrefix(const QString &text)
{
    for (const char *prefix : {"ODBC;", "OLEDB;"}) {
        if (text.startsWith(QLatin1String(prefix), Qt::CaseInsensitive))
            return text.mid(int(qstrlen(prefix)));
    }
    return text;
}

bool isExcelProvider(const QString &provider)
{
    // Matched by prefix, so the version at the end does not matter. These providers open other
    // kinds of file too, which is why Open also asks for Extended Properties that begin with
    // Excel.
    const QString p = provider.toUpper();
    return p.startsWith(QLatin1String("MICROSOFT.JET.OLEDB")) || p.startsWith(QLatin1String("MICROSOFT.ACE.OLEDB"));
}

} // namespace

Connection::Connection() = default;
Connection::~Connection() = default;

void Connection::Open(const QString &connectionString, const QString &user, const QString &password, int)
{
    // Closing first means that a failed Open leaves the connection closed, not on its former
    // source.
    Close();
    const QString text = withoutPrefix(connectionString.trimmed());
    const QString provider = ConnectionValue(text, QStringLiteral("Provider"));
    const QString extended = ConnectionValue(text, QStringLiteral("Extended Properties"));
    const QString driver = ConnectionValue(text, QStringLiteral("Driver"));
    // HDR sits inside the quoted Extended Properties, so the whole text is searched; without
    // HDR=NO the first row counts as headings.
    const bool header = !text.toUpper().contains(QLatin1String("HDR=NO"));
    QString workbook;
    if (isExcelProvider(provider) && extended.trimmed().startsWith(QLatin1String("Excel"), Qt::CaseInsensitive))
        workbook = ConnectionValue(text, QStringLiteral("Data Source"));
    else if (provider.isEmpty() && driver.contains(QLatin1String("Microsoft Excel Driver"), Qt::CaseInsensitive))
        workbook = ConnectionValue(text, QStringLiteral("DBQ"));
    try {
        if (!workbook.isEmpty()) {
            // The read of the workbook, then the load of its tables, each take half of the progress.
            const auto &told = m_limits.progress;
            office::ReadLimits reading = m_limits;
            std::function<bool(qint64, qint64)> loading;
            if (told) {
                // With a total of 100, reading 50 tells 50 of 200, and loading 50 tells 150 of
                // 200.
                reading.progress = [&told](qint64 done, qint64 total) { return told(done, 2 * total); };
                loading = [&told](qint64 done, qint64 total) { return told(total + done, 2 * total); };
            }
            m_backend = std::make_unique<SheetDatabase>(office::Workbook::Open(workbook, reading), header,
                                                        m_limits.maxTableBytes, loading);
        } else if (provider.toUpper().startsWith(QLatin1String("MSDASQL")) && !extended.isEmpty()) {
            m_backend = std::make_unique<OdbcDatabase>(extended, user, password);
        } else if (provider.isEmpty() && (!driver.isEmpty() || !ConnectionValue(text, QStringLiteral("DSN")).isEmpty())) {
            m_backend = std::make_unique<OdbcDatabase>(text, user, password);
        } else {
            throw Error(kProviderNotFound, QStringLiteral("Provider cannot be found. It may not be properly installed."));
        }
    } catch (const Error &) {
        // ado::Error is itself a qor::Error, so it must be caught first, or the last handler would
        // replace its HRESULT with kEFail.
        throw;
    } catch (const xlsx::ReadCancelled &) {
        throw;
    } catch (const qor::Error &e) {
        throw Error(kEFail, e.text());
    }
    m_connectionString = connectionString;
}

void Connection::Close() { m_backend.reset(); }

Recordset Connection::Execute(const QString &sql)
{
    if (!m_backend)
        throw Error(-2146824584, QStringLiteral("Operation is not allowed when the object is closed."));
    return m_backend->query(sql);
}

} // namespace ado
