#pragma once
// A connection to an ODBC data source through unixODBC. The connection text names a data source
// (DSN=) or an installed driver (DRIVER=) by name: a driver given by a file path, a file data
// source and a file to save the connection in are refused, so that a text taken from a workbook
// cannot make the program load a library or write a file of its choosing.
#include "platform/ado/Connection.h"

namespace ado {

class OdbcDatabase final : public Backend
{
public:
    OdbcDatabase(const QString &connectionText, const QString &user, const QString &password);
    ~OdbcDatabase() override;

    Recordset query(const QString &sql) override;

    // Raises ado::Error when the text names a driver by path or asks for a file.
    static void CheckConnectionText(const QString &text);

private:
    void *m_env = nullptr;
    void *m_dbc = nullptr;
};

} // namespace ado
