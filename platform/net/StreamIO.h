#pragma once
// One end of a TCP connection as the message protocols use it: text lines, counted blocks and
// raw bytes, every read bounded by the read time-out. The client connection and the server's
// connections both offer it, so the code above them serves both roles.
#include <QByteArray>
#include <QtGlobal>

namespace net {

class StreamIO
{
public:
    virtual ~StreamIO() = default;

    virtual bool Connected() const = 0;
    // The operating system's handle of the socket; -1 when there is none.
    virtual qintptr SocketHandle() const = 0;
    // Whether counted blocks carry 8-byte lengths instead of 4-byte ones.
    virtual bool LargeStreamLengths() const = 0;
    virtual int GetReadTimeout() const = 0;
    virtual void SetReadTimeout(int milliseconds) = 0;

    virtual void DiscardInput() = 0;
    virtual bool WaitForData(int milliseconds) = 0;

    virtual void WriteRaw(const QByteArray &bytes) = 0;
    virtual void WriteLine(const QByteArray &line) = 0;    // the line, then CR LF
    void WriteStream(const QByteArray &body);              // big-endian length, then the body
    // The bytes WriteStream sends: the length in this connection's width, then the body.
    QByteArray CountedBytes(const QByteArray &body) const;

    // One line without its end; raises qor::Error on time-out or a closed connection, leaving a
    // part of a line that came in the buffer.
    virtual QByteArray ReadLine() = 0;
    // Exactly count bytes; raises on time-out or a closed connection.
    virtual QByteArray ReadBytes(qint64 count) = 0;
    // What has come, at most maxCount bytes, waiting up to the read time-out for the first;
    // raises on time-out or a closed connection with nothing left to read.
    virtual QByteArray ReadSome(qint64 maxCount) = 0;
    // A counted block (the length width as WriteStream writes it); a length above maxLength
    // raises before anything of the body is read.
    QByteArray ReadStream(qint64 maxLength);
};

} // namespace net
