#include "reports/engine/filters/GifWriter.h"

#include <unordered_map>

namespace rpt {

namespace {

// The codes of the LZW stream, packed lowest bit first into sub-blocks of at most 255 bytes.
class CodeStream
{
public:
    explicit CodeStream(QByteArray &out) : m_out(out) {}

    void Put(int code, int size)
    {
        m_bits |= quint32(code) << m_count;
        m_count += size;
        while (m_count >= 8) {
            Byte(char(m_bits & 0xFF));
            m_bits >>= 8;
            m_count -= 8;
        }
    }

    void Finish()
    {
        if (m_count > 0)
            Byte(char(m_bits & 0xFF));
        if (!m_block.isEmpty())
            FlushBlock();
        m_out.append('\0');
    }

private:
    void Byte(char b)
    {
        m_block.append(b);
        if (m_block.size() == 255)
            FlushBlock();
    }
    void FlushBlock()
    {
        m_out.append(char(m_block.size()));
        m_out.append(m_block);
        m_block.clear();
    }

    QByteArray &m_out;
    QByteArray m_block;
    quint32 m_bits = 0;
    int m_count = 0;
};

void Word(QByteArray &out, int value)
{
    out.append(char(value & 0xFF));
    out.append(char((value >> 8) & 0xFF));
}

} // namespace

QByteArray EncodeGif(const QImage &source)
{
    const QImage image = source.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
    QList<QRgb> colors = image.colorTable();
    int bits = 2;
    while ((1 << bits) < colors.size())
        ++bits;
    colors.resize(1 << bits, qRgb(0, 0, 0));

    QByteArray out("GIF89a");
    Word(out, image.width());
    Word(out, image.height());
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
    Word(out, image.width());
    Word(out, image.height());
    out.append('\0');
    out.append(char(bits));   // the LZW minimum code size

    const int clear = 1 << bits;
    const int end = clear + 1;
    int size = bits + 1;
    int last = end;   // the last code given out
    std::unordered_map<quint32, int> codes;
    CodeStream stream(out);
    stream.Put(clear, size);
    int prefix = -1;
    for (int y = 0; y < image.height(); ++y) {
        const uchar *line = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            const int pixel = line[x];
            if (prefix < 0) {
                prefix = pixel;
                continue;
            }
            const quint32 key = (quint32(prefix) << 8) | quint32(pixel);
            const auto found = codes.find(key);
            if (found != codes.end()) {
                prefix = found->second;
                continue;
            }
            stream.Put(prefix, size);
            codes.emplace(key, ++last);
            if (last >= (1 << size))
                ++size;
            if (last == 4095) {
                // The table is full: start a new one.
                stream.Put(clear, size);
                codes.clear();
                size = bits + 1;
                last = end;
            }
            prefix = pixel;
        }
    }
    if (prefix >= 0)
        stream.Put(prefix, size);
    stream.Put(end, size);
    stream.Finish();
    out.append(';');
    return out;
}

} // namespace rpt
