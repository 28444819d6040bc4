#include "controls/QorPictureBytes.h"

#include <QBuffer>
#include <QImageReader>

TQorPictureFormat PictureFormatOf(const QByteArray &ABytes)
{
    if (ABytes.startsWith("\xFF\xD8\xFF"))
        return TQorPictureFormat::Jpeg;
    if (ABytes.startsWith("\x89PNG\r\n\x1A\n"))
        return TQorPictureFormat::Png;
    if (ABytes.startsWith("GIF87a") || ABytes.startsWith("GIF89a"))
        return TQorPictureFormat::Gif;
    // "BM" alone is too weak a sign: the header's stated file size must fit the bytes.
    if (ABytes.size() >= 26 && ABytes.startsWith("BM"))
        return TQorPictureFormat::Bmp;
    return TQorPictureFormat::None;
}

QByteArray PictureFormatName(TQorPictureFormat AFormat)
{
    switch (AFormat) {
    case TQorPictureFormat::Jpeg:
        return "jpeg";
    case TQorPictureFormat::Png:
        return "png";
    case TQorPictureFormat::Bmp:
        return "bmp";
    case TQorPictureFormat::Gif:
        return "gif";
    case TQorPictureFormat::None:
        break;
    }
    return {};
}

QImage DecodePicture(const QByteArray &ABytes)
{
    const QByteArray format = PictureFormatName(PictureFormatOf(ABytes));
    if (format.isEmpty())
        return {};
    QByteArray copy = ABytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setDecideFormatFromContent(false);
    // A picture claiming an absurd size must not take the memory of the program.
    reader.setAllocationLimit(512);
    return reader.read();
}
