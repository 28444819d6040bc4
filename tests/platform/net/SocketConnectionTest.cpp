// The server side of the line protocol reads from peers it does not know: a line that never ends
// drops the peer at the client's limit, with the reason, before its bytes take the memory; so
// does a line that trickles in past its time, and the server holds a bounded number of peers,
// drops silent ones, and bounds the partial lines of all of them together.
#include "platform/core/QorError.h"
#include "platform/net/SocketConnection.h"
#include "platform/net/TcpServer.h"

#include "support/MemoryLimitedChild.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace {

// A socket pair: the connection reads one end, a thread of the test writes the other.
struct Wire
{
    int ends[2] = {-1, -1};
    Wire() { ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends); }
    ~Wire() { ::close(ends[1]); }
    // Sends the bytes, then `fill` bytes of 'x' without a line end, until the reader hangs up.
    std::thread Send(QByteArray bytes, qint64 fill) const
    {
        const int fd = ends[1];
        return std::thread([fd, bytes, fill] {
            const QByteArray chunk(64 * 1024, 'x');
            if (::send(fd, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL) < 0)
                return;
            for (qint64 sent = 0; sent < fill; sent += chunk.size())
                if (::send(fd, chunk.constData(), size_t(chunk.size()), MSG_NOSIGNAL) < 0)
                    return;
            ::shutdown(fd, SHUT_WR);
        });
    }
};

const QString kTooLong = QStringLiteral("Máy khách gửi một dòng dài quá 16777216 byte; kết nối đã được đóng.");

TEST(SocketConnection, ALineBeyondSixteenMebibytesDropsThePeerWithinTheCap)
{
    Wire wire;
    // Two ordinary lines, then one that would run to 1 GiB.
    std::thread sender = wire.Send("first\r\nsecond\n", qint64(1) << 30);
    const int fd = wire.ends[0];
    const qortest::ChildOutcome outcome = qortest::RunUnderMemoryLimit(200ll * 1024 * 1024, [fd] {
        net::SocketConnection c(fd);
        c.SetReadTimeout(10000);
        QString text = QString::fromUtf8(c.ReadLine()) + u'|';
        text += QString::fromUtf8(c.ReadLine()) + u'|';
        try {
            c.ReadLine();
            text += QStringLiteral("read whole");
        } catch (const qor::Error &e) {
            text += e.text();
        }
        return text + (c.Connected() ? QStringLiteral(" (still connected)") : QString());
    });
    ::shutdown(wire.ends[0], SHUT_RDWR); // whatever the child did, the sender stops
    sender.join();
    ::close(wire.ends[0]);
    EXPECT_TRUE(outcome.Finished) << outcome.Text.toStdString();
    EXPECT_EQ(outcome.Text, QStringLiteral("first|second|") + kTooLong);
    std::printf("[ memory   ] a line without end: peak %.1f MB above the start\n",
                double(outcome.PeakGrowthBytes) / (1 << 20));
}

TEST(SocketConnection, ALineOfExactlyTheLimitIsRead)
{
    Wire wire;
    QByteArray line(16 * 1024 * 1024, 'y');   // 16,777,216 bytes, then "\r\n"
    std::thread sender = wire.Send(line + "\r\nnext\n", 0);
    net::SocketConnection c(wire.ends[0]);
    c.SetReadTimeout(10000);
    EXPECT_EQ(c.ReadLine().size(), line.size());
    EXPECT_EQ(c.ReadLine(), QByteArray("next"));
    sender.join();
}

// One byte every 20 ms: each comes well within the read time-out, and the line would take 3 s.
// It is dropped once it has taken the line's time.
TEST(SocketConnection, ALineThatTricklesInPastItsTimeDropsThePeer)
{
    Wire wire;
    const int fd = wire.ends[1];
    std::atomic<bool> stop{false};
    std::thread sender([fd, &stop] {
        for (int i = 0; i < 150 && !stop; ++i) {
            if (::send(fd, "x", 1, MSG_NOSIGNAL) < 0)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ::send(fd, "\n", 1, MSG_NOSIGNAL);
    });
    net::SocketConnection c(wire.ends[0]);
    c.SetReadTimeout(5000);
    c.LineTimeout = 300;
    try {
        const QByteArray line = c.ReadLine();
        ADD_FAILURE() << "read a line of " << line.size() << " bytes";
    } catch (const qor::Error &e) {
        EXPECT_EQ(e.text(), QStringLiteral("Máy khách gửi một dòng chậm quá 300 ms; kết nối đã được đóng."));
    }
    EXPECT_FALSE(c.Connected());
    stop = true;
    sender.join();
}

// Forty peers at a server that serves 32: ten connect and say nothing, thirty each send 15 MB
// without a line end (within the line's limit). Every peer is let go (refused, dropped as
// silent, past the shared buffer or past the line's time) and the server's memory stays far
// below the 40 × 15 MB the peers offered. (The child's address space is capped loosely: each of
// its 70 threads reserves a heap of its own; what it takes is its resident peak.)
TEST(TcpServer, SlowAndSilentPeersAreBoundedInNumberTimeAndMemory)
{
    const qortest::ChildOutcome outcome = qortest::RunUnderMemoryLimit(8000ll * 1024 * 1024, [] {
        net::TcpServer server;
        server.MaxConnections = 32;
        server.IdleTimeout = 300;
        server.LineTimeout = 2000;
        // Each waits for its line as long as the read time-out (30 s) lets it.
        server.OnExecute = [](net::SocketConnection &c) { c.ReadLine(); };
        server.Start();
        std::atomic<int> ended{0};
        std::vector<std::thread> peers;
        for (int i = 0; i < 40; ++i) {
            peers.emplace_back([port = server.DefaultPort, fat = i % 4 != 0, &ended] {
                const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
                sockaddr_in a{};
                a.sin_family = AF_INET;
                a.sin_port = htons(quint16(port));
                a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
                // However the server behaves, no peer waits longer than this.
                const timeval limit{20, 0};
                ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
                ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
                if (::connect(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0) {
                    static const QByteArray chunk(64 * 1024, 'x');
                    for (qint64 sent = 0; fat && sent < 15 * 1024 * 1024; sent += chunk.size())
                        if (::send(fd, chunk.constData(), size_t(chunk.size()), MSG_NOSIGNAL) < 0)
                            break;
                    char byte;
                    ssize_t n;
                    while ((n = ::recv(fd, &byte, 1, 0)) > 0) {
                    }
                    if (n == 0 || errno != EAGAIN)
                        ++ended;
                }
                ::close(fd);
            });
        }
        for (std::thread &t : peers)
            t.join();
        // The last connection's thread may still be on its way out.
        for (int i = 0; i < 200 && !server.LockList().connections().empty(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return QStringLiteral("%1 of 40 let go; %2 still served").arg(ended.load()).arg(server.LockList().connections().size());
    });
    EXPECT_TRUE(outcome.Finished) << outcome.Text.toStdString();
    EXPECT_EQ(outcome.Text, QStringLiteral("40 of 40 let go; 0 still served"));
    std::printf("[ memory   ] 40 slow or silent peers: peak %.1f MB above the start\n",
                double(outcome.PeakGrowthBytes) / (1 << 20));
    EXPECT_LT(outcome.PeakGrowthBytes, 100ll * 1024 * 1024);
}

// A peer connected to the server's port (blocking, with a time-out so that no test waits
// forever); -1 when the connection failed.
int ConnectTo(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(quint16(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const timeval limit{10, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    if (::connect(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The idle limit counts from the last line received, not from the connection's start: two peers
// that send a line every 100 ms under an idle limit of 300 ms have all 15 lines each read. With
// a limit of two connections, a third peer that comes meanwhile is closed at once.
TEST(TcpServer, TheIdleLimitCountsFromTheLastLineAndTheConnectionLimitHolds)
{
    net::TcpServer server;
    server.MaxConnections = 2;
    server.IdleTimeout = 300;
    std::atomic<int> lines{0};
    server.OnExecute = [&lines](net::SocketConnection &c) {
        if (c.ReadLine().startsWith("dòng"))
            ++lines;
    };
    server.Start();
    std::vector<int> talkers{ConnectTo(server.DefaultPort), ConnectTo(server.DefaultPort)};
    for (int i = 0; i < 500 && server.LockList().connections().size() < 2; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(server.LockList().connections().size(), 2u);

    // The third peer's line is never read: it is closed as it comes.
    const int third = ConnectTo(server.DefaultPort);
    ASSERT_GE(third, 0);
    ::send(third, "dòng thừa\n", std::strlen("dòng thừa\n"), MSG_NOSIGNAL);
    char byte;
    const ssize_t n = ::recv(third, &byte, 1, 0);
    EXPECT_TRUE(n == 0 || (n < 0 && errno == ECONNRESET)) << "the server did not close the third peer";
    ::close(third);

    std::vector<std::thread> senders;
    for (const int fd : talkers)
        senders.emplace_back([fd] {
            for (int i = 1; i <= 15; ++i) {
                const QByteArray line = "dòng " + QByteArray::number(i) + '\n';
                ::send(fd, line.constData(), size_t(line.size()), MSG_NOSIGNAL);
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        });
    for (std::thread &t : senders)
        t.join();
    for (int i = 0; i < 200 && lines < 30; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(lines.load(), 30);   // 2 peers × 15 lines, none of the third's
    for (const int fd : talkers)
        ::close(fd);
    server.Stop();
}

} // namespace
