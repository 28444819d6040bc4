#pragma once
// A peer for line-protocol tests: listens on 127.0.0.1 on a port of its own, accepts one client
// and hands the socket to the test's handler on the peer's own thread. Reads are bounded, so a
// handler never waits long for a client that says nothing.
#include "platform/dac/Connection.h"

#include <QByteArray>
#include <QTcpSocket>

#include <functional>
#include <thread>

namespace qortest {

class LineProtocolPeer
{
public:
    using Handler = std::function<void(QTcpSocket &)>;
    explicit LineProtocolPeer(Handler handler);
    ~LineProtocolPeer();   // waits for the handler to end
    int Port() const { return m_port; }

    // For handlers: a line without its CR LF (empty QByteArray when the client closed or went
    // quiet), exactly count bytes (fewer only when the client closed), and a full write.
    static QByteArray ReadLine(QTcpSocket &socket, int timeoutMs = 5000);
    static QByteArray ReadExactly(QTcpSocket &socket, qint64 count, int timeoutMs = 5000);
    static void WriteAll(QTcpSocket &socket, const QByteArray &bytes);
    static QByteArray BigEndian64(quint64 value);
    // Reads a request stream (4-byte big-endian length, then the body).
    static QByteArray ReadRequestStream(QTcpSocket &socket);

private:
    std::thread m_thread;
    int m_port = 0;
};

// A peer that does what the application server does: runs each request on its own direct
// connection with the given parameters and answers with the results.
LineProtocolPeer::Handler LiveServerHandler(const dac::ConnectParams &params);

} // namespace qortest
