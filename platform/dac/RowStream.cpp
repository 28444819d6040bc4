/*
 * Runs SQL over a connection of its own and drops the results, reads one whole, or passes its rows
 * on as they arrive. Open makes the handle the statements share and Close ends it; without a
 * handle they raise through Fail, which turns the client library's last error into a DbError. The
 * connection takes no new statement while rows of the last one are unread, so Execute and Query
 * read on through further results, and Stream drains its rows even when a callback throws.
 */
#include "platform/dac/RowStream.h"

#include "platform/core/Secrets.h"
#include "platform/dac/ResultReader.h"

#include <errmsg.h>
#include <mysql.h>

namespace dac {
namespace {

// Bits and shapes come as the server's bytes; every other column as its field type says.
RawKind kindOf(const MYSQL_FIELD &f)
{
    // Tested before the field type, which would make BIT a number and geometry a text.
    if (f.type == MYSQL_TYPE_BIT || f.type == MYSQL_TYPE_GEOMETRY)
        return RawKind::Binary;
    switch (FieldTypeOf(f)) {
    case FieldType::Integer:
    case FieldType::Float:
    case FieldType::Decimal:
        return RawKind::Number;
    case FieldType::Blob:
        return RawKind::Binary;
    default:
        return RawKind::Text;
    }
}

} // namespace

RowStream::RowStream() = default;

RowStream::~RowStream() { Close(); }

void RowStream::Close()
{
    if (m_handle) {
        mysql_close(m_handle);
        m_handle = nullptr;
    }
}

void RowStream::Fail() const
{
    // Code, state and message are those of the last call on the handle, so Fail must run before
    // another call replaces them.
    const unsigned int code = m_handle ? mysql_errno(m_handle) : CR_SERVER_GONE_ERROR;
    const QString state = m_handle ? QString::fromLatin1(mysql_sqlstate(m_handle)) : QStringLiteral("HY000");
    const QString message = m_handle ? QString::fromUtf8(mysql_error(m_handle))
                                     : QStringLiteral("MySQL server has gone away");
    throw DbError(QLatin1Char('#') + state + message, code, state);
}

void RowStream::Open(const ConnectParams &params, const char *charset)
{
    // Opening again ends the earlier connection first, so its handle is not lost.
    Close();
    qor::Secrets::add(params.password);
    m_handle = mysql_init(nullptr);
    if (!m_handle)
        throw DbError(QStringLiteral("Không đủ bộ nhớ để tạo kết nối."), CR_OUT_OF_MEMORY, QStringLiteral("HY000"));
    const unsigned int timeout = unsigned(std::max(1, params.connectTimeout));
    mysql_optionsv(m_handle, MYSQL_SET_CHARSET_NAME, charset);
    mysql_optionsv(m_handle, MYSQL_OPT_CONNECT_TIMEOUT, &timeout);
    // With LOAD DATA LOCAL off, the server cannot ask this client for files.
    const unsigned int noLocalFiles = 0;
    mysql_optionsv(m_handle, MYSQL_OPT_LOCAL_INFILE, &noLocalFiles);
    const bool viaSocket = !params.socket.isEmpty();
    // TCP is named outright when no socket is given, since on Unix the library would otherwise
    // take "localhost" to mean the socket file.
    const unsigned int protocol = viaSocket ? MYSQL_PROTOCOL_SOCKET : MYSQL_PROTOCOL_TCP;
    mysql_optionsv(m_handle, MYSQL_OPT_PROTOCOL, &protocol);
    const QByteArray host = (params.host.isEmpty() ? QStringLiteral("localhost") : params.host).toUtf8();
    const QByteArray user = params.user.toUtf8();
    const QByteArray password = params.password.toUtf8();
    const QByteArray db = params.database.toUtf8();
    const QByteArray socket = params.socket.toUtf8();
    // CLIENT_MULTI_STATEMENTS lets one text hold several statements, each with a result of its own
    // to be read.
    if (!mysql_real_connect(m_handle, host.constData(), user.constData(), password.constData(),
                            db.isEmpty() ? nullptr : db.constData(), unsigned(params.port),
                            viaSocket ? socket.constData() : nullptr, CLIENT_MULTI_STATEMENTS)) {
        try {
            // Fail reads its error from the handle, so the handle is closed after the throw, not
            // before.
            Fail();
        } catch (...) {
            Close();
            throw;
        }
    }
}

void RowStream::Execute(const QString &sql)
{
    const QByteArray text = sql.toUtf8();
    if (!m_handle || mysql_real_query(m_handle, text.constData(), text.size()) != 0)
        Fail();
    for (;;) {
        // No result is normal for an UPDATE, whose field count is 0; with another count, rows were
        // due and could not be read.
        if (MYSQL_RES *res = mysql_store_result(m_handle))
            mysql_free_result(res);
        else if (mysql_field_count(m_handle) != 0)
            Fail();
        // The answer is 0 for another result, -1 when none is left and above 0 for an error.
        const int next = mysql_next_result(m_handle);
        if (next < 0)
            return;
        if (next > 0)
            Fail();
    }
}

std::unique_ptr<DataSet> RowStream::Query(const QString &sql)
{
    const QByteArray text = sql.toUtf8();
    if (!m_handle || mysql_real_query(m_handle, text.constData(), text.size()) != 0)
        Fail();
    auto ds = std::make_unique<DataSet>();
    MYSQL_RES *res = mysql_store_result(m_handle);
    if (!res && mysql_field_count(m_handle) != 0)
        Fail();
    if (res) {
        ReadResult(res, *ds);
        mysql_free_result(res);
    }
    // The first result is the one kept. The loop ends on an error as well as at the end, so the
    // error code is checked after it.
    while (mysql_next_result(m_handle) == 0) {
        if (MYSQL_RES *more = mysql_store_result(m_handle))
            mysql_free_result(more);
    }
    if (mysql_errno(m_handle) != 0)
        Fail();
    // A statement without a result never reaches ReadResult, so the set is made active here too.
    ds->SetActive(true);
    ds->First();
    return ds;
}

void RowStream::Stream(const QString &sql, const std::function<void(const std::vector<RawColumn> &)> &onColumns,
                       const std::function<void(const RawRow &)> &onRow)
{
    const QByteArray text = sql.toUtf8();
    if (!m_handle || mysql_real_query(m_handle, text.constData(), text.size()) != 0)
        Fail();
    // Rows are fetched from the connection one by one, not stored first, so memory does not grow
    // with the table.
    MYSQL_RES *res = mysql_use_result(m_handle);
    if (!res)
        Fail();
    // Rows left unread must still be drained before the connection can be used again.
    struct Drain
    {
        MYSQL_RES *res;
        ~Drain()
        {
            while (mysql_fetch_row(res)) {
            }
            mysql_free_result(res);
        }
    } drain{res};

    const unsigned int count = mysql_num_fields(res);
    const MYSQL_FIELD *fields = mysql_fetch_fields(res);
    std::vector<RawColumn> columns(count);
    for (unsigned int i = 0; i < count; ++i)
        columns[i] = RawColumn{QByteArray(fields[i].name, int(fields[i].name_length)), int(fields[i].type),
                               kindOf(fields[i])};
    // onColumns may be left empty; onRow is called unchecked.
    if (onColumns)
        onColumns(columns);
    while (MYSQL_ROW row = mysql_fetch_row(res)) {
        const unsigned long *lengths = mysql_fetch_lengths(res);
        // The cells point into the library's buffer for this row: onRow must copy what it wants to
        // keep past its return.
        onRow(RawRow{row, lengths});
    }
    // A null row means the end or a broken read; the error code tells which.
    if (mysql_errno(m_handle) != 0)
        Fail();
}

} // namespace dac
