#pragma once
// A connection of its own for reading whole tables fast: rows come as the server sends them,
// one at a time and as raw bytes, so that a copy of millions of rows neither converts every cell
// nor holds the table in memory. Dumps and bulk copies use it; everything else goes through
// Connection.
#include "platform/dac/Connection.h"

#include <QByteArray>

#include <functional>
#include <memory>
#include <vector>

struct st_mysql;

namespace dac {

// How a column's raw text is written back as a literal.
enum class RawKind {
    Number,   // integers, DECIMAL, FLOAT, DOUBLE: the server's text as it stands
    Text,     // strings, dates and times, ENUM, SET, JSON: a quoted literal
    Binary    // BLOB, BINARY, VARBINARY, BIT, geometry: bytes, best written in hexadecimal
};

struct RawColumn
{
    QByteArray name;
    int serverType = 0;
    RawKind kind = RawKind::Text;
};

// One row: cells[i] is null for SQL NULL, else lengths[i] bytes.
struct RawRow
{
    const char *const *cells = nullptr;
    const unsigned long *lengths = nullptr;
};

class RowStream
{
public:
    RowStream();
    ~RowStream();
    RowStream(const RowStream &) = delete;
    RowStream &operator=(const RowStream &) = delete;

    // Connects with the character set given (the session otherwise as the server sets it up).
    // Raises DbError.
    void Open(const ConnectParams &params, const char *charset = "utf8mb4");
    void Close();

    // Statements without result sets. Raises DbError.
    void Execute(const QString &sql);
    // A small result, read whole into a data set. Raises DbError.
    std::unique_ptr<DataSet> Query(const QString &sql);
    // Runs a SELECT and hands its columns once, then every row as it arrives. The connection
    // is busy until the last row is read. Raises DbError (also for a read that fails half way).
    void Stream(const QString &sql, const std::function<void(const std::vector<RawColumn> &)> &onColumns,
                const std::function<void(const RawRow &)> &onRow);

private:
    [[noreturn]] void Fail() const;

    st_mysql *m_handle = nullptr;
};

} // namespace dac
