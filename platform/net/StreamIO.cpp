/*
 * Frames a body as a big-endian length followed by its bytes and reads such a block back, on top
 * of the raw reads and writes that the derived connection supplies.
 */
#include "platform/net/StreamIO.h"

#include "platform/core/QorError.h"

#include <QtEndian>

namespace net {

QByteArray StreamIO::CountedBytes(const QByteArray &body) const
{
    QByteArray bytes(LargeStreamLengths() ? 8 : 4, '\0');
    if (LargeStreamLengths())
        qToBigEndian<qint64>(body.size(), bytes.data());
    else
        qToBigEndian<qint32>(qint32(body.size()), bytes.data());
    return bytes + body;
}

void StreamIO::WriteStream(const QByteArray &body)
{
    WriteRaw(CountedBytes(body));
}

QByteArray StreamIO::ReadStream(qint64 maxLength)
{
    const QByteArray count = ReadBytes(LargeStreamLengths() ? 8 : 4);
    const qint64 length = LargeStreamLengths() ? qFromBigEndian<qint64>(count.constData())
                                               : qint64(qFromBigEndian<qint32>(count.constData()));
    // The length is signed, so four bytes of FF read as -1 and are refused here, before ReadBytes
    // is asked for the body.
    if (length < 0 || length > maxLength)
        throw qor::Error(QStringLiteral("Khối dữ liệu dài %1 byte, vượt giới hạn %2 byte.").arg(length).arg(maxLength));
    return ReadBytes(length);
}

} // namespace net
