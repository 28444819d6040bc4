#pragma once
// A connection that a TcpServer accepted, over the socket itself. Reads belong to the
// connection's own thread; writes may come from any thread (a broadcast writes from the thread
// that sends it) and go out whole, one at a time, each bounded by the write time-out so that a
// peer that reads nothing cannot hold the sender for ever.
#include "platform/net/StreamIO.h"

#include <QString>

#include <atomic>
#include <memory>
#include <mutex>

namespace net {

// What the server application keeps about a connection: who is behind it. A connection whose
// marker is not 0 takes no part in broadcasts.
struct ConnectionData
{
    QString UserName;
    int GroupID = 0;
    quint32 BroadcastMarker = 0;
};

class SocketConnection final : public StreamIO
{
public:
    explicit SocketConnection(int descriptor);   // takes the descriptor over
    ~SocketConnection() override;
    SocketConnection(const SocketConnection &) = delete;
    SocketConnection &operator=(const SocketConnection &) = delete;

    int WriteTimeout = 30000;     // milliseconds
    // The longest line ReadLine takes (as the client's TcpClient); a longer one drops the peer.
    qint64 MaxLineBytes = 16 * 1024 * 1024;
    // The longest a line may take from its first byte to its end, however its bytes trickle in
    // (the read time-out counts from each chunk); a slower one drops the peer. Milliseconds.
    int LineTimeout = 60000;
    bool LargeStream = false;
    // What the server application attached; none until it attaches something.
    std::shared_ptr<ConnectionData> Data() const;
    void SetData(std::shared_ptr<ConnectionData> data);

    bool Connected() const override;
    qintptr SocketHandle() const override { return m_fd; }
    bool LargeStreamLengths() const override { return LargeStream; }
    int GetReadTimeout() const override { return m_readTimeout; }
    void SetReadTimeout(int milliseconds) override { m_readTimeout = milliseconds; }

    void DiscardInput() override;
    bool WaitForData(int milliseconds) override;

    void WriteRaw(const QByteArray &bytes) override;
    void WriteLine(const QByteArray &line) override;
    QByteArray ReadLine() override;
    QByteArray ReadBytes(qint64 count) override;
    QByteArray ReadSome(qint64 maxCount) override;

    // Ends the connection from any thread: reads and writes fail from then on.
    void Close();

    // Milliseconds since the peer last sent anything (or connected).
    qint64 IdleMilliseconds() const;

    // The bytes the read buffers of a server's connections hold together, and the most they may:
    // a line read that would take them past it drops its peer (unless its buffer is empty, so
    // that each connection may always take one chunk). Counted blocks (ReadStream) are bounded
    // by their own length. Set before the first read.
    struct BufferPool
    {
        std::atomic<qint64> held{0};
        qint64 max = 32 * 1024 * 1024;
    };
    void SetBufferPool(std::shared_ptr<BufferPool> pool) { m_pool = std::move(pool); }

private:
    // Waits up to the time for more bytes into the buffer; false on time-out, raises when the
    // peer closed or the socket failed.
    // APooled: a line's bytes, refused past the pool.
    bool Fill(int milliseconds, bool APooled = false);
    void FillOrRaise();
    [[noreturn]] void timedOut() const;
    // Brings the pool's count to what the buffer takes.
    void CountBuffer();
    [[noreturn]] void Drop(const QString &why);

    int m_fd;
    std::atomic<int> m_readTimeout{30000};
    std::atomic<bool> m_closed{false};
    QByteArray m_buffer;
    qint64 m_counted = 0;                    // of the buffer's capacity, in the pool
    std::shared_ptr<BufferPool> m_pool;
    std::atomic<qint64> m_lastReceived;      // steady clock, milliseconds
    std::mutex m_writeLock;
    mutable std::mutex m_dataLock;
    std::shared_ptr<ConnectionData> m_data;
};

} // namespace net
