#include "platform/net/SocketConnection.h"

#include "platform/core/QorError.h"

#include <QtEndian>
#include <QtGlobal>

#include <algorithm>
#include <cerrno>
#include <malloc.h>
#include <chrono>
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

qint64 steadyMilliseconds()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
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

SocketConnection::SocketConnection(int descriptor) : m_fd(descriptor), m_lastReceived(steadyMilliseconds()) {}

SocketConnection::~SocketConnection()
{
    m_buffer = QByteArray();
    CountBuffer();
    ::close(m_fd);
}

qint64 SocketConnection::IdleMilliseconds() const
{
    return steadyMilliseconds() - m_lastReceived;
}

void SocketConnection::CountBuffer()
{
    const qint64 capacity = m_buffer.capacity();
    if (m_pool)
        m_pool->held += capacity - m_counted;
    m_counted = capacity;
}

void SocketConnection::Drop(const QString &why)
{
    Close();
    const bool large = m_buffer.capacity() > 1024 * 1024;
    m_buffer = QByteArray();
    CountBuffer();
    // A dropped peer's bytes go back to the system, not only to this thread's heap, where no
    // other connection would take them again.
    if (large)
        ::malloc_trim(0);
    qWarning("%s", qPrintable(why));
    throw qor::Error(why);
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

bool SocketConnection::Fill(int milliseconds, bool APooled)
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
    m_lastReceived = steadyMilliseconds();
    const qint64 needed = m_buffer.size() + n;
    if (needed > m_buffer.capacity()) {
        // Doubled at a time, and taken from the pool before it is taken from the memory,
        // so that many connections growing at once cannot pass the pool together.
        // No more than a line of the longest with its end and one chunk beyond.
        const qint64 grown =
            std::max(needed, std::min(qint64(m_buffer.capacity()) * 2, MaxLineBytes + 2 + qint64(sizeof chunk)));
        if (m_pool && m_pool->held.fetch_add(grown - m_counted) + (grown - m_counted) > m_pool->max && APooled
            && m_buffer.size() > 0) {
            m_pool->held -= grown - m_counted;
            Drop(QStringLiteral("Máy chủ đang giữ quá nhiều dữ liệu chưa trọn dòng (%1 byte); kết nối đã được đóng.")
                     .arg(m_pool->max));
        }
        m_counted = grown;
        m_buffer.reserve(qsizetype(grown));
    }
    m_buffer.append(chunk, n);
    CountBuffer();
    return true;
}

void SocketConnection::FillOrRaise()
{
    if (!Fill(m_readTimeout))
        timedOut();
}

void SocketConnection::timedOut() const
{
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
    CountBuffer();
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
    // that sends more than a line may hold, takes longer than a line may, or whose partial line
    // takes the server's connections past their shared buffer, is dropped before its bytes take
    // more memory. The limit counts the line without its "\r\n". A line begins with its first
    // byte: one that was already here began no later than this call.
    const auto tooLong = [this] {
        Drop(QStringLiteral("Máy khách gửi một dòng dài quá %1 byte; kết nối đã được đóng.").arg(MaxLineBytes));
    };
    qint64 started = m_buffer.isEmpty() ? -1 : steadyMilliseconds();
    qsizetype scanned = 0;
    qsizetype end;
    while ((end = m_buffer.indexOf('\n', scanned)) < 0) {
        scanned = m_buffer.size();
        if (scanned > MaxLineBytes + 1)
            tooLong();
        int wait = m_readTimeout;
        if (started >= 0) {
            const qint64 left = LineTimeout - (steadyMilliseconds() - started);
            if (left <= 0)
                Drop(QStringLiteral("Máy khách gửi một dòng chậm quá %1 ms; kết nối đã được đóng.").arg(LineTimeout));
            wait = int(std::min<qint64>(wait, left));
        }
        if (!Fill(wait, true)) {
            if (started >= 0 && wait < m_readTimeout)
                continue; // the line's time is up: told as such above
            timedOut();
        }
        if (started < 0)
            started = steadyMilliseconds();
    }
    const qsizetype length = end > 0 && m_buffer[end - 1] == '\r' ? end - 1 : end;
    if (length > MaxLineBytes)
        tooLong();
    QByteArray line = m_buffer.left(length);
    m_buffer.remove(0, end + 1);
    // A buffer grown for a long line is given back once the line is read.
    if (m_buffer.capacity() > 2 * m_buffer.size() + 65536) {
        m_buffer = QByteArray(m_buffer.constData(), m_buffer.size());
        CountBuffer();
    }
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
