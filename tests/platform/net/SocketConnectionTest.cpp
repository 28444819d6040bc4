// The server side of the line protocol reads from peers it does not know: a line that never ends
// drops the peer at the client's limit, with the reason, before its bytes take the memory.
#include "platform/core/QorError.h"
#include "platform/net/SocketConnection.h"

#include "support/MemoryLimitedChild.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <thread>

#include <sys/socket.h>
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

} // namespace
