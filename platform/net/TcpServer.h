#pragma once
// A TCP server with one thread per connection. The application gives the handler that serves a
// connection: it is called again and again on the connection's thread while the connection
// lasts. The list of connections is shared with other threads under its lock (a broadcast
// walks it). The server listens on the address it is given only. It serves at most
// MaxConnections peers at once (one more is closed as it comes), drops a peer that sends nothing
// for IdleTimeout, and its connections' partial lines share one bounded buffer (see
// SocketConnection::BufferPool), so that slow or silent peers cannot hold it or its memory.
#include "platform/net/SocketConnection.h"

#include <QString>

#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace net {

class TcpServer
{
public:
    using Handler = std::function<void(SocketConnection &)>;

    TcpServer();
    ~TcpServer();   // stops the server
    TcpServer(const TcpServer &) = delete;
    TcpServer &operator=(const TcpServer &) = delete;

    QString BindAddress = QStringLiteral("127.0.0.1");
    int DefaultPort = 0;   // 0: a free port, which Start writes back here
    Handler OnConnect;     // once per connection before the first OnExecute; may be empty
    Handler OnExecute;     // serves the connection; an error it raises ends the connection
    int MaxConnections = 64;
    int IdleTimeout = 15 * 60 * 1000;   // milliseconds; 0: never
    int LineTimeout = 60000;            // milliseconds, each connection's (SocketConnection)
    // All connections' partial lines together: room for two of the longest a line may be.
    qint64 MaxBufferedBytes = 32 * 1024 * 1024;

    // Raises qor::Error when the address cannot be listened on.
    void Start();
    // Ends every connection and waits for their threads.
    void Stop();
    bool Active() const { return m_listenFd >= 0; }

    // The connections of the moment, under the list lock for as long as the holder lives.
    class LockedList
    {
    public:
        explicit LockedList(TcpServer &server) : m_hold(server.m_listLock), m_server(server) {}
        std::vector<std::shared_ptr<SocketConnection>> connections() const;

    private:
        std::lock_guard<std::recursive_mutex> m_hold;
        TcpServer &m_server;
    };
    LockedList LockList() { return LockedList(*this); }

private:
    struct Worker
    {
        std::shared_ptr<SocketConnection> connection;
        std::thread thread;
        bool finished = false;
    };
    void AcceptLoop();
    void Serve(Worker *worker);
    void JoinFinished();
    // Closes the connections whose peers have been silent past IdleTimeout.
    void DropIdle();

    int m_listenFd = -1;
    int m_wakeFds[2] = {-1, -1};
    std::thread m_acceptThread;
    std::recursive_mutex m_listLock;
    std::list<Worker> m_workers;
    std::shared_ptr<SocketConnection::BufferPool> m_pool = std::make_shared<SocketConnection::BufferPool>();
};

} // namespace net
