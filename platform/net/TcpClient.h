#pragma once
// A blocking TCP client for line-and-stream protocols: it connects to a host and port, writes
// text lines and byte-counted streams, and reads lines and counted bytes. The peer is not
// trusted to end what it sends: each read call has the read time-out as its whole deadline (data
// trickling in does not extend it), and a line longer than MaxLineBytes is refused and the
// connection dropped, since what follows can no longer be framed. Used on one thread at a time;
// it keeps no event loop of its own.
#include "platform/net/StreamIO.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QString>

#include <memory>

class QTcpSocket;

namespace net {

class TcpClient : public StreamIO
{
public:
    TcpClient();
    ~TcpClient() override;
    TcpClient(const TcpClient &) = delete;
    TcpClient &operator=(const TcpClient &) = delete;

    QString Host = QStringLiteral("127.0.0.1");
    int Port = 0;
    int ConnectTimeout = 10000;   // milliseconds
    int ReadTimeout = 30000;      // milliseconds; every read call waits at most this long in all
    // The longest line read: message lines carry a code and a small JSON record; bulk data
    // travels in counted blocks, which their readers bound by their own limits.
    qint64 MaxLineBytes = 16 * 1024 * 1024;
    bool LargeStream = false;     // stream lengths written as 8 bytes instead of 4

    void Connect();               // raises qor::Error when the peer cannot be reached
    void Disconnect();
    bool Connected() const override;
    qintptr SocketHandle() const override;
    bool LargeStreamLengths() const override { return LargeStream; }
    int GetReadTimeout() const override { return ReadTimeout; }
    void SetReadTimeout(int milliseconds) override { ReadTimeout = milliseconds; }

    // Drops whatever the peer has sent and nobody has read yet.
    void DiscardInput() override;
    // Whether data arrives within the given time (data already waiting counts).
    bool WaitForData(int milliseconds) override;

    void WriteRaw(const QByteArray &bytes) override;
    void WriteLine(const QByteArray &line) override;   // the line, then CR LF
    // One line without its end (CR LF or LF); raises on time-out or a closed connection.
    QByteArray ReadLine() override;
    // Exactly count bytes; raises on time-out or a closed connection.
    QByteArray ReadBytes(qint64 count) override;
    // The same within a deadline the caller sets for a whole answer of several reads.
    QByteArray ReadBytes(qint64 count, const QDeadlineTimer &deadline);
    QByteArray ReadSome(qint64 maxCount) override;
    quint64 ReadUInt64BigEndian();
    quint64 ReadUInt64BigEndian(const QDeadlineTimer &deadline);

private:
    void WriteAll(const QByteArray &bytes);
    void WaitForMore(const QDeadlineTimer &deadline);
    std::unique_ptr<QTcpSocket> m_socket;
};

} // namespace net
