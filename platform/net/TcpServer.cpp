/*
 * Accepts IPv4 connections on one thread and serves each on a thread of its own. Start opens the
 * listening socket and a wake pipe, and AcceptLoop polls both; between waits it closes silent
 * peers and joins threads that are done. Serve runs the handlers and then marks its worker
 * finished, which lets the accept thread erase it. Stop joins the accept thread first, so that no
 * worker is added while the others are closed and joined.
 */
#include "platform/net/TcpServer.h"

#include "platform/core/QorError.h"

#include <QHostAddress>

#include <algorithm>

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace net {

std::vector<std::shared_ptr<SocketConnection>> TcpServer::LockedList::connections() const
{
    std::vector<std::shared_ptr<SocketConnection>> list;
    // m_hold has had the list lock since construction. The shared pointers keep the connections
    // alive even after their workers leave the list.
    for (const Worker &w : m_server.m_workers)
        if (!w.finished)
            list.push_back(w.connection);
    return list;
}

TcpServer::TcpServer() = default;

TcpServer::~TcpServer()
{
    Stop();
}

void TcpServer::Start()
{
    if (Active())
        return;
    const QHostAddress address(BindAddress);
    if (address.protocol() != QAbstractSocket::IPv4Protocol)
        throw qor::Error(QStringLiteral("Địa chỉ lắng nghe không hợp lệ: %1.").arg(BindAddress));
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(quint16(DefaultPort));
    a.sin_addr.s_addr = htonl(address.toIPv4Address());
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 || ::listen(fd, 16) != 0) {
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        if (fd >= 0)
            ::close(fd);
        throw qor::Error(QStringLiteral("Không lắng nghe được trên %1:%2 (%3).").arg(BindAddress, QString::number(DefaultPort), reason));
    }
    // With port 0 the system picks one, and getsockname tells which. DefaultPort keeps it, so a
    // later Start asks for the same port.
    socklen_t length = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr *>(&a), &length);
    DefaultPort = ntohs(a.sin_port);
    if (::pipe2(m_wakeFds, O_CLOEXEC) != 0) {
        ::close(fd);
        throw qor::Error(QStringLiteral("Không khởi động được máy chủ TCP."));
    }
    m_listenFd = fd;
    m_acceptThread = std::thread([this] { AcceptLoop(); });
}

void TcpServer::Stop()
{
    if (!Active())
        return;
    // One byte in the pipe ends the accept thread's poll at once, without waiting out the sweep
    // time.
    const char wake = 1;
    [[maybe_unused]] const ssize_t n = ::write(m_wakeFds[1], &wake, 1);
    m_acceptThread.join();
    {
        std::lock_guard<std::recursive_mutex> hold(m_listLock);
        for (Worker &w : m_workers)
            w.connection->Close();
    }
    // The list lock is released before the joins, because Serve takes it to mark its worker
    // finished; holding it here would leave both threads waiting for ever.
    for (Worker &w : m_workers)
        w.thread.join();
    m_workers.clear();
    ::close(m_listenFd);
    ::close(m_wakeFds[0]);
    ::close(m_wakeFds[1]);
    m_listenFd = -1;
}

void TcpServer::AcceptLoop()
{
    m_pool->max = MaxBufferedBytes;
    // Idle peers are looked for a few times within their time, and the sockets of finished
    // connections closed at least every second: a peer still sending to one that was only shut
    // down would wait for ever.
    const int sweep = IdleTimeout > 0 ? std::max(10, std::min(1000, IdleTimeout / 4)) : 1000;
    // An IdleTimeout of 2000 gives a sweep of 500 ms; the default of 900000 is capped at 1000, and
    // 20 is raised to 10.
    for (;;) {
        pollfd p[2] = {{m_listenFd, POLLIN, 0}, {m_wakeFds[0], POLLIN, 0}};
        if (::poll(p, 2, sweep) < 0 && errno != EINTR)
            return;
        if (p[1].revents)
            return;
        DropIdle();
        JoinFinished();
        if (!(p[0].revents & POLLIN))
            continue;
        const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        std::lock_guard<std::recursive_mutex> hold(m_listLock);
        // A worker counts until it is joined, which is why JoinFinished runs before the accept.
        if (qsizetype(m_workers.size()) >= MaxConnections) {
            ::close(fd);   // served peers are all there is room for
            continue;
        }
        // A std::list keeps its elements in place while others come and go, so the thread can hold
        // a plain pointer to its worker. The connection is set up in full before the thread
        // starts, as that may read at once.
        Worker &w = m_workers.emplace_back();
        w.connection = std::make_shared<SocketConnection>(fd);
        w.connection->LineTimeout = LineTimeout;
        w.connection->SetBufferPool(m_pool);
        w.thread = std::thread([this, worker = &w] { Serve(worker); });
    }
}

void TcpServer::DropIdle()
{
    if (IdleTimeout <= 0)
        return;
    std::lock_guard<std::recursive_mutex> hold(m_listLock);
    for (Worker &w : m_workers)
        if (!w.finished && w.connection->IdleMilliseconds() > IdleTimeout)
            w.connection->Close();
}

void TcpServer::Serve(Worker *worker)
{
    SocketConnection &c = *worker->connection;
    try {
        if (OnConnect)
            OnConnect(c);
        while (c.Connected() && OnExecute)
            OnExecute(c);
    } catch (const std::exception &) {
        // The connection ends; the others go on.
    }
    c.Close();
    std::lock_guard<std::recursive_mutex> hold(m_listLock);
    worker->finished = true;
}

void TcpServer::JoinFinished()
{
    std::lock_guard<std::recursive_mutex> hold(m_listLock);
    for (auto it = m_workers.begin(); it != m_workers.end();) {
        if (it->finished) {
            // finished is seen here only after Serve has let go of the lock, so joining with the
            // lock held does not block on it.
            it->thread.join();
            it = m_workers.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace net
