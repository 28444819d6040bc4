/*
 * Tells a picture's type by comparing the first bytes read from a device with a short table of
 * known signatures.
 */
#include "util/QorPictureType.h"

#include <QByteArray>
#include <QIODevice>

#include <array>

namespace {

struct Signature
{
    // The length is given with each signature, since the one that ends in a zero byte would lose
    // it if measured as a C string.
    QByteArrayView bytes;
    const char16_t *ext;
};

// Compared in this order; the first match decides.
const std::array<Signature, 6> kSignatures{{
    {QByteArrayView("\xFF\xD8\xFF", 3), u"jpg"},
    {QByteArrayView("GIF", 3), u"gif"},
    {QByteArrayView("\x89PNG", 4), u"png"},
    {QByteArrayView("BM", 2), u"bmp"},
    {QByteArrayView("II*", 3), u"tif"},
    {QByteArrayView("MM\0", 3), u"tif"},
}};

constexpr qint64 kHeaderSize = 5;

} // namespace

QString GetImageExt(QIODevice &AStream)
{
    const QByteArray header = AStream.read(kHeaderSize);
    if (header.size() == kHeaderSize) {
        for (const Signature &s : kSignatures) {
            if (header.startsWith(s.bytes))
                return QString::fromUtf16(s.ext);
        }
    }
    return QStringLiteral("Unk");
}
