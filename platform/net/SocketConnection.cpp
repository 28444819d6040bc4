#include "platform/net/SocketConnection.h"

#include "platform/core/QorError.h"

#include <QtEndian>
#include <QtGlobal>

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace net {

namespace {

[[noreturn]] void closedError()
{
    throw qor::Error(QStringLiteral("Kết nối đã bị đóng."));
}

bool pollFor(int fd, short events, int milliseconds)
{
    pollfd p{fd, events, 0};
    int r;
    do {
        r = ::poll(&p, 1, milliseconds < 0 ? -1 : milliseconds);
    } while (r < 0 && errno == EINTR);
    return r > 0;
}

} // namespace

SocketConnection::SocketConnection(int descriptor) : m_fd(descriptor) {}

SocketConnection::~SocketConnection()
{
    ::close(m_fd);
}

std::shared_ptr<ConnectionData> SocketConnection::Data() const
{
    std::lock_guard<std::mutex> hold(m_dataLock);
    return m_data;
}

void SocketConnection::SetData(std::shared_ptr<ConnectionData> data)
{
    std::lock_guard<std::mutex> hold(m_dataLock);
    m_data = std::move(data);
}

bool SocketConnection::Connected() const
{
    return !m_closed;
}

void SocketConnection::Close()
{
    m_closed = true;
    ::shutdown(m_fd, SHUT_RDWR);
}

bool SocketConnection::Fill(int milliseconds)
{
    if (m_closed)
        closedError();
    if (!pollFor(m_fd, POLLIN, milliseconds))
        return false;
    char chunk[65536];
    ssize_t n;
    do {
        n = ::recv(m_fd, chunk, sizeof chunk, 0);
    } while (n < 0 && errno == EINTR);
    if (n <= 0) {
        m_closed = true;
        closedError();
    }
    m_buffer.append(chunk, n);
    return true;
}

void SocketConnection::FillOrRaise()
{
    if (!Fill(m_readTimeout))
        throw qor::Error(QStringLiteral("Hết thời gian chờ dữ liệu (%1 ms).").arg(int(m_readTimeout)));
}

void SocketConnection::DiscardInput()
{
    m_buffer.clear();
    try {
        while (Fill(0))
            m_buffer.clear();
    } catch (const qor::Error &) {
    }
    m_buffer.clear();
}

bool SocketConnection::WaitForData(int milliseconds)
{
    if (!m_buffer.isEmpty())
        return true;
    try {
        return Fill(milliseconds);
    } catch (const qor::Error &) {
        return false;
    }
}

void SocketConnection::WriteRaw(const QByteArray &bytes)
{
    std::lock_guard<std::mutex> hold(m_writeLock);
    qint64 sent = 0;
    while (sent < bytes.size()) {
        if (m_closed)
            closedError();
        if (!pollFor(m_fd, POLLOUT, WriteTimeout))
            throw qor::Error(QStringLiteral("Hết thời gian gửi dữ liệu (%1 ms).").arg(WriteTimeout));
        const ssize_t n = ::send(m_fd, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            m_closed = true;
            throw qor::Error(QStringLiteral("Không gửi được dữ liệu (%1).").arg(QString::fromLocal8Bit(std::strerror(errno))));
        }
        sent += n;
    }
}

void SocketConnection::WriteLine(const QByteArray &line)
{
    WriteRaw(line + "\r\n");
}


QByteArray SocketConnection::ReadLine()
{
    // Only the bytes that came since the last look are searched for the line's end, and a peer
    // that sends more than a line may hold is dropped before its bytes take more memory. The
    // limit counts the line without its "\r\n".
    const auto tooLong = [this] {
        Close();
        m_buffer.clear();
        const QString why = QStringLiteral("Máy khách gửi một dòng dài quá %1 byte; kết nối đã được đóng.").arg(MaxLineBytes);
        qWarning("%s", qPrintable(why));
        throw qor::Error(why);
    };
    qsizetype scanned = 0;
    qsizetype end;
    while ((end = m_buffer.indexOf('\n', scanned)) < 0) {
        scanned = m_buffer.size();
        if (scanned > MaxLineBytes + 1)
            tooLong();
        FillOrRaise();
    }
    const qsizetype length = end > 0 && m_buffer[end - 1] == '\r' ? end - 1 : end;
    if (length > MaxLineBytes)
        tooLong();
    QByteArray line = m_buffer.left(length);
    m_buffer.remove(0, end + 1);
    return line;
}

QByteArray SocketConnection::ReadBytes(qint64 count)
{
    while (m_buffer.size() < count)
        FillOrRaise();
    QByteArray bytes = m_buffer.left(count);
    m_buffer.remove(0, count);
    return bytes;
}

QByteArray SocketConnection::ReadSome(qint64 maxCount)
{
    if (m_buffer.isEmpty())
        FillOrRaise();
    const QByteArray bytes = m_buffer.left(maxCount);
    m_buffer.remove(0, bytes.size());
    return bytes;
}


} // namespace net
