#pragma once
// The connection that SQL over spreadsheets and other data sources runs on (what ADO's
// Connection is to the program). Opening a connection string picks its road:
//   - a workbook (an Excel provider or driver naming a .xlsx/.xlsm/.xls/.csv file) is read whole
//     into an in-memory SQLite database, one table per sheet ("Sheet1$") and per defined name;
//   - an ODBC text or data source name goes to unixODBC;
//   - any other provider (Access, Paradox, dBASE, SQL Server over OLE DB) does not exist on this
//     system, and Open fails as ADO does for a provider it cannot find.
#include "platform/ado/Recordset.h"
#include "platform/office/Workbook.h"

#include <memory>

namespace ado {

class Backend
{
public:
    virtual ~Backend() = default;
    virtual Recordset query(const QString &sql) = 0;
};

class Connection
{
public:
    Connection();
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // Raises ado::Error when the source cannot be opened, and xlsx::ReadCancelled as it comes when
    // the workbook's read was stopped through its progress. Nothing of a password reaches a message.
    void Open(const QString &connectionString, const QString &user = QString(), const QString &password = QString(),
              int options = -1);
    int State() const { return m_backend ? adStateOpen : adStateClosed; }
    void Close();
    const QString &ConnectionString() const { return m_connectionString; }

    // Runs a query; ado::Error with the provider's message when it fails or the connection is closed.
    Recordset Execute(const QString &sql);

    // Limits on workbook files opened from now on.
    void setReadLimits(const office::ReadLimits &limits) { m_limits = limits; }
    const office::ReadLimits &readLimits() const { return m_limits; }

private:
    QString m_connectionString;
    office::ReadLimits m_limits;
    std::unique_ptr<Backend> m_backend;
};

} // namespace ado
