/*
 * Plays the server side of a line-protocol test on loopback. The constructor starts a thread that
 * accepts one client, runs the handler on its socket and then closes it; the destructor joins that
 * thread. The static helpers do the blocking reads and writes a handler needs. LiveServerHandler
 * builds a handler that loops over request lines, runs each on one database connection held for
 * the whole session, so a transaction spans requests, and sends back JSON answers.
 */
#include "LineProtocolPeer.h"

#include "db/QorDatabase.h"
#include "db/QorNetMessages.h"
#include "platform/core/QorError.h"
#include "support/TemplateDatabase.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QtEndian>

#include <future>

namespace qortest {

// Blocks until the thread reports its port, so Port() is final once the constructor returns and
// the lambda's reference to the local promise stays valid until then. The server is created inside
// the thread because its sockets are used there.
LineProtocolPeer::LineProtocolPeer(Handler handler)
{
    std::promise<int> port;
    std::future<int> ready = port.get_future();
    m_thread = std::thread([handler = std::move(handler), &port] {
        QTcpServer server;
        if (!server.listen(QHostAddress::LocalHost, 0)) {
            // Port 0 tells the test that listening failed; without a value here ready.get() would
            // never return.
            port.set_value(0);
            return;
        }
        port.set_value(server.serverPort());
        // Gives up after ten seconds without a client, so the join in the destructor cannot hang
        // on a test that never connects.
        if (!server.waitForNewConnection(10000))
            return;
        QTcpSocket *socket = server.nextPendingConnection();
        handler(*socket);
        socket->disconnectFromHost();
        // The disconnect may already be complete; otherwise this gives unsent bytes up to a second
        // to leave before the socket is deleted.
        if (socket->state() != QAbstractSocket::UnconnectedState)
            socket->waitForDisconnected(1000);
        delete socket;
    });
    m_port = ready.get();
}

LineProtocolPeer::~LineProtocolPeer()
{
    m_thread.join();
}

// The timeout applies to each wait, not to the whole line. A blank line also gives an empty
// result, which LiveServerHandler takes as the end of the session.
QByteArray LineProtocolPeer::ReadLine(QTcpSocket &socket, int timeoutMs)
{
    while (!socket.canReadLine())
        if (!socket.waitForReadyRead(timeoutMs))
            return QByteArray();
    QByteArray line = socket.readLine();
    line.chop(line.endsWith("\r\n") ? 2 : 1);
    return line;
}

QByteArray LineProtocolPeer::ReadExactly(QTcpSocket &socket, qint64 count, int timeoutMs)
{
    QByteArray bytes;
    while (bytes.size() < count) {
        // Waits only when nothing is buffered, since waitForReadyRead reports new data, not bytes
        // that came along with an earlier read. A timeout ends the loop too, so callers must check
        // the size.
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(timeoutMs))
            break;
        bytes += socket.read(count - bytes.size());
    }
    return bytes;
}

void LineProtocolPeer::WriteAll(QTcpSocket &socket, const QByteArray &bytes)
{
    socket.write(bytes);
    // One wait may send only part of the buffer, hence the loop; it ends quietly if a wait fails.
    while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(5000)) {
    }
}

QByteArray LineProtocolPeer::BigEndian64(quint64 value)
{
    QByteArray bytes(8, '\0');
    qToBigEndian<quint64>(value, bytes.data());
    return bytes;
}

QByteArray LineProtocolPeer::ReadRequestStream(QTcpSocket &socket)
{
    const QByteArray length = ReadExactly(socket, 4);
    if (length.size() < 4)
        return QByteArray();
    // The length is signed: bytes 00 00 00 0A ask for 10 bytes, while zero or a negative number
    // reads nothing and gives an empty body.
    return ReadExactly(socket, qFromBigEndian<qint32>(length.constData()));
}

namespace {

int wireType(dac::FieldType type)
{
    switch (type) {
    case dac::FieldType::Integer: return qftLargeint;
    case dac::FieldType::Float: return qftFloat;
    case dac::FieldType::Decimal: return qftBCD;
    case dac::FieldType::Date: return qftDate;
    case dac::FieldType::Time: return qftTime;
    case dac::FieldType::DateTime: return qftDateTime;
    case dac::FieldType::Blob: return qftBlob;
    default: return qftWideString;
    }
}

// Each row is an array in the order of the fields, and each cell is converted by the wire type
// announced for its column. The result is text, which runRequest embeds as a string inside the
// outer JSON.
QString dataSetJson(dac::DataSet &rows)
{
    QJsonArray fields;
    std::vector<int> types;
    for (const dac::FieldDef &def : rows.FieldDefs()) {
        types.push_back(wireType(def.type));
        fields.append(QJsonObject{{QStringLiteral("fieldname"), def.name},
                                  {QStringLiteral("fieldtype"), types.back()},
                                  {QStringLiteral("fieldsize"), qint64(def.length)}});
    }
    QJsonArray data;
    for (int r = 0; r < rows.RecordCount(); ++r) {
        QJsonArray row;
        for (int c = 0; c < rows.FieldCount(); ++c)
            row.append(FieldValueToJSON(rows.Cell(r, c), types[size_t(c)], true));
        data.append(row);
    }
    return QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("fields"), fields},
                                                      {QStringLiteral("rows"), data}})
                                 .toJson(QJsonDocument::Compact));
}

QString answerLine(int code, const QJsonObject &json)
{
    return BuildNetMessage(code, QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Compact)));
}

QString errorLine(const QString &message)
{
    return answerLine(nmError, QJsonObject{{QStringLiteral("code"), QString()},
                                           {QStringLiteral("codeNumber"), 0},
                                           {QStringLiteral("message"), message}});
}

QString runRequest(TQorConnection &cnn, int code, const QByteArray &body)
{
    const QJsonObject request = QJsonDocument::fromJson(body).object();
    const QString sql = request.value(QStringLiteral("commandText")).toString();
    const QString name = request.value(QStringLiteral("connectionName")).toString();
    try {
        int rows = 0;
        QString dataSet;
        // A query reports 0 rows affected, and any other statement an empty data set.
        if (code == nmQuery) {
            std::unique_ptr<dac::DataSet> result = cnn.Native().Query(sql);
            dataSet = dataSetJson(*result);
        } else {
            rows = cnn.ExecuteDirect(sql);
        }
        return answerLine(code, QJsonObject{{QStringLiteral("connectionName"), name},
                                            {QStringLiteral("rowsAffected"), rows},
                                            {QStringLiteral("dataSet"), dataSet}});
    } catch (const qor::Error &e) {
        return errorLine(e.text());
    }
}

} // namespace

LineProtocolPeer::Handler LiveServerHandler(const dac::ConnectParams &params)
{
    return [params](QTcpSocket &socket) {
        TQorConnection cnn;
        SetConnectParams(cnn, params);
        cnn.Open();
        for (;;) {
            const QByteArray line = LineProtocolPeer::ReadLine(socket);
            if (line.isEmpty())
                return;
            const int code = GetNetMessageCode(QString::fromUtf8(line));
            if (code == nmExecute || code == nmQuery) {
                const QByteArray answer = runRequest(cnn, code, LineProtocolPeer::ReadRequestStream(socket)).toUtf8();
                // The prefix counts UTF-8 bytes, not characters, so the answer is encoded before
                // it is measured. These answers carry no CR LF, unlike the short ones below.
                LineProtocolPeer::WriteAll(socket, LineProtocolPeer::BigEndian64(quint64(answer.size())) + answer);
            } else if (code == nmInTransaction) {
                LineProtocolPeer::WriteAll(socket, answerLine(nmInTransaction, QJsonObject{{QStringLiteral("result"), cnn.InTransaction()}})
                                     .toUtf8() + "\r\n");
            } else if (code == nmStartTransaction) {
                cnn.StartTransaction();   // answered by silence, as a server may
            } else if (code == nmCommit || code == nmRollback) {
                code == nmCommit ? cnn.Commit() : cnn.Rollback();
                LineProtocolPeer::WriteAll(socket, answerLine(code, QJsonObject{}).toUtf8() + "\r\n");
            }
        }
    };
}

} // namespace qortest
