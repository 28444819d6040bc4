/*
 * Packs a picture into a single-frame GIF in memory: the size is checked, the colours are reduced
 * to a palette, then the header, palette, frame and LZW data are appended in the order the format
 * fixes.
 */
#include "reports/engine/filters/GifWriter.h"

#include "platform/core/QorError.h"

namespace rpt {

namespace {

void Word(QByteArray &out, int value)
{
    // Low byte first, as GIF stores its numbers: 300 becomes 0x2C, 0x01.
    out.append(char(value & 0xFF));
    out.append(char((value >> 8) & 0xFF));
}

} // namespace

QByteArray GifEncoder::Encode(const QImage &image)
{
    if (image.isNull() || !Holds(image.size()))
        throw qor::Error(QStringLiteral("Ảnh rộng %1, cao %2 điểm ảnh: ảnh GIF chỉ giữ được từ 1 đến 65.535 điểm ảnh mỗi chiều.")
                             .arg(image.width())
                             .arg(image.height()));
    ReduceToPalette(image, m_picture);
    QList<QRgb> colors = m_picture.colors;
    // GIF's LZW codes start from at least 2 bits and a palette holds a power of two: 5 colours
    // give 3 bits, with three black entries filling it to 8.
    int bits = 2;
    while ((1 << bits) < colors.size())
        ++bits;
    colors.resize(1 << bits, qRgb(0, 0, 0));

    QByteArray out;
    out.reserve(qsizetype(m_picture.indices.size() / 8) + 1024);
    out.append("GIF89a");
    Word(out, m_picture.width);
    Word(out, m_picture.height);
    out.append(char(0x80 | ((bits - 1) << 4) | (bits - 1)));   // a global palette of 2^bits colours
    out.append('\0');   // background colour
    out.append('\0');   // pixel aspect ratio
    for (QRgb c : colors) {
        out.append(char(qRed(c)));
        out.append(char(qGreen(c)));
        out.append(char(qBlue(c)));
    }
    out.append(',');
    Word(out, 0);
    Word(out, 0);
    Word(out, m_picture.width);
    Word(out, m_picture.height);
    out.append('\0');
    out.append(char(bits));   // the LZW minimum code size
    m_packer.Pack(m_picture.indices, bits, out);
    out.append(';');
    return out;
}

} // namespace rpt
