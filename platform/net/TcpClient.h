#pragma once
// A blocking TCP client for line-and-stream protocols: it connects to a host and port, writes
// text lines and byte-counted streams, and reads lines and counted bytes, each read bounded by
// the read time-out. Used on one thread at a time; it keeps no event loop of its own.
#include <QByteArray>
#include <QString>

#include <memory>

class QTcpSocket;

namespace net {

class TcpClient
{
public:
    TcpClient();
    ~TcpClient();
    TcpClient(const TcpClient &) = delete;
    TcpClient &operator=(const TcpClient &) = delete;

    QString Host = QStringLiteral("127.0.0.1");
    int Port = 0;
    int ConnectTimeout = 10000;   // milliseconds
    int ReadTimeout = 30000;      // milliseconds; every read waits at most this long
    bool LargeStream = false;     // stream lengths written as 8 bytes instead of 4

    void Connect();               // raises qor::Error when the peer cannot be reached
    void Disconnect();
    bool Connected() const;

    // Drops whatever the peer has sent and nobody has read yet.
    void DiscardInput();
    // Whether data arrives within the given time (data already waiting counts).
    bool WaitForData(int milliseconds);

    void WriteLine(const QByteArray &line);          // the line, then CR LF
    void WriteStream(const QByteArray &body);        // big-endian length, then the body
    // One line without its end (CR LF or LF); raises on time-out or a closed connection.
    QByteArray ReadLine();
    // Exactly count bytes; raises on time-out or a closed connection.
    QByteArray ReadBytes(qint64 count);
    quint64 ReadUInt64BigEndian();

private:
    void WriteAll(const QByteArray &bytes);
    void WaitForMore();
    std::unique_ptr<QTcpSocket> m_socket;
};

} // namespace net
