/*
 * Drives a QTcpSocket through its blocking waits, so that a read or write returns only when it is
 * done or raises qor::Error. Both write calls go through WriteAll. The reads take what the socket
 * has buffered and call WaitForMore when that falls short, with one deadline for all rounds of a
 * loop. A line past the length limit aborts the socket, after which Connect has to be called
 * again.
 */
#include "platform/net/TcpClient.h"

#include "platform/core/QorError.h"

#include <QDeadlineTimer>
#include <QTcpSocket>
#include <QtEndian>

#include <algorithm>

namespace net {

namespace {

[[noreturn]] void notConnected()
{
    throw qor::Error(QStringLiteral("Chưa kết nối tới máy chủ ứng dụng."));
}

} // namespace

TcpClient::TcpClient() : m_socket(std::make_unique<QTcpSocket>()) {}

TcpClient::~TcpClient() = default;

void TcpClient::Connect()
{
    if (Connected())
        return;
    // Clears what an earlier connection left in the socket, since connectToHost needs it
    // unconnected.
    m_socket->abort();
    m_socket->connectToHost(Host, quint16(Port));
    if (!m_socket->waitForConnected(ConnectTimeout)) {
        const QString reason = m_socket->errorString();
        m_socket->abort();
        throw qor::Error(QStringLiteral("Không kết nối được tới máy chủ ứng dụng %1:%2 (%3).")
                             .arg(Host, QString::number(Port), reason));
    }
}

void TcpClient::Disconnect()
{
    m_socket->abort();
}

bool TcpClient::Connected() const
{
    return m_socket->state() == QAbstractSocket::ConnectedState;
}

qintptr TcpClient::SocketHandle() const
{
    return m_socket->socketDescriptor();
}

void TcpClient::DiscardInput()
{
    // The wait of 0 picks up bytes the system holds but the socket has not buffered yet; the loop
    // ends when neither has more.
    while (m_socket->bytesAvailable() > 0 || m_socket->waitForReadyRead(0))
        m_socket->readAll();
}

bool TcpClient::WaitForData(int milliseconds)
{
    return m_socket->bytesAvailable() > 0 || m_socket->waitForReadyRead(milliseconds);
}

void TcpClient::WriteAll(const QByteArray &bytes)
{
    if (!Connected())
        notConnected();
    if (m_socket->write(bytes) != bytes.size())
        throw qor::Error(QStringLiteral("Không gửi được dữ liệu tới máy chủ ứng dụng (%1).")
                             .arg(m_socket->errorString()));
    // write only queues the bytes, and this loop pushes them out. The time-out counts anew for
    // each wait, so it does not bound the whole message.
    while (m_socket->bytesToWrite() > 0) {
        if (!m_socket->waitForBytesWritten(ReadTimeout))
            throw qor::Error(QStringLiteral("Không gửi được dữ liệu tới máy chủ ứng dụng (%1).")
                                 .arg(m_socket->errorString()));
    }
}

void TcpClient::WriteRaw(const QByteArray &bytes)
{
    WriteAll(bytes);
}

void TcpClient::WriteLine(const QByteArray &line)
{
    WriteAll(line + "\r\n");
}


void TcpClient::WaitForMore(const QDeadlineTimer &deadline)
{
    if (!deadline.hasExpired() && m_socket->waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime()))))
        return;
    // waitForReadyRead returns false for a closed peer and for a time-out alike; the socket's
    // state and error tell them apart.
    if (m_socket->state() != QAbstractSocket::ConnectedState
        || m_socket->error() == QAbstractSocket::RemoteHostClosedError)
        throw qor::Error(QStringLiteral("Máy chủ ứng dụng đã đóng kết nối."));
    throw qor::Error(QStringLiteral("Hết thời gian chờ dữ liệu từ máy chủ ứng dụng (%1 ms).").arg(ReadTimeout));
}

QByteArray TcpClient::ReadLine()
{
    const QDeadlineTimer deadline(ReadTimeout);
    while (!m_socket->canReadLine()) {
        if (m_socket->bytesAvailable() > MaxLineBytes) {
            m_socket->abort();
            throw qor::Error(QStringLiteral("Máy chủ ứng dụng gửi một dòng dài quá %1 byte; kết nối đã được đóng.")
                                 .arg(MaxLineBytes));
        }
        WaitForMore(deadline);
    }
    // The 3 extra bytes leave room for the line's end: with a limit of 10, at most 13 bytes are
    // taken.
    QByteArray line = m_socket->readLine(MaxLineBytes + 3);
    if (!line.endsWith('\n')) {
        // The line's end came after the limit, in the same chunk as the rest.
        m_socket->abort();
        throw qor::Error(QStringLiteral("Máy chủ ứng dụng gửi một dòng dài quá %1 byte; kết nối đã được đóng.")
                             .arg(MaxLineBytes));
    }
    // Drops the LF and at most one CR before it, so "ab\r\n" and "ab\n" both give "ab".
    line.chop(1);
    if (line.endsWith('\r'))
        line.chop(1);
    return line;
}

QByteArray TcpClient::ReadBytes(qint64 count)
{
    return ReadBytes(count, QDeadlineTimer(ReadTimeout));
}

QByteArray TcpClient::ReadBytes(qint64 count, const QDeadlineTimer &deadline)
{
    QByteArray bytes;
    while (bytes.size() < count) {
        // A read may give fewer bytes than asked. With 8 wanted and 5 in hand, the next round asks
        // for 3 and leaves what follows in the socket.
        if (m_socket->bytesAvailable() == 0)
            WaitForMore(deadline);
        bytes += m_socket->read(count - bytes.size());
    }
    return bytes;
}

QByteArray TcpClient::ReadSome(qint64 maxCount)
{
    if (m_socket->bytesAvailable() == 0)
        WaitForMore(QDeadlineTimer(ReadTimeout));
    return m_socket->read(maxCount);
}


quint64 TcpClient::ReadUInt64BigEndian()
{
    return ReadUInt64BigEndian(QDeadlineTimer(ReadTimeout));
}

quint64 TcpClient::ReadUInt64BigEndian(const QDeadlineTimer &deadline)
{
    const QByteArray bytes = ReadBytes(8, deadline);
    return qFromBigEndian<quint64>(bytes.constData());
}

} // namespace net
