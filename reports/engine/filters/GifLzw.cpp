#include "reports/engine/filters/GifLzw.h"

#include <array>
#include <bit>
#include <cstring>

namespace rpt {

namespace {

constexpr int MaxCodes = 4096;

// The codes, packed lowest bit first into sub-blocks of at most 255 bytes.
class CodeStream
{
public:
    explicit CodeStream(QByteArray &out) : m_out(out) {}

    void Put(int code, int size)
    {
        m_bits |= quint32(code) << m_count;
        m_count += size;
        while (m_count >= 8) {
            m_block[m_used++] = char(m_bits & 0xFF);
            if (m_used == int(m_block.size()))
                FlushBlock();
            m_bits >>= 8;
            m_count -= 8;
        }
    }

    void Finish()
    {
        if (m_count > 0)
            m_block[m_used++] = char(m_bits & 0xFF);
        if (m_used > 0)
            FlushBlock();
        m_out.append('\0');
    }

private:
    void FlushBlock()
    {
        m_out.append(char(m_used));
        m_out.append(m_block.data(), m_used);
        m_used = 0;
    }

    QByteArray &m_out;
    std::array<char, 255> m_block;
    int m_used = 0;
    quint32 m_bits = 0;
    int m_count = 0;
};

// The strings of the dictionary, each a code already given followed by one pixel. Most strings
// asked for are the one last made from the same code: each code keeps that one, found in one
// look. Behind it an open table of twice the codes the format allows holds every string, each
// slot its key (12 bits of code, 8 of pixel) above its own 12-bit code, 0 when free (no string
// takes code 0).
class Dictionary
{
public:
    Dictionary() { Clear(); }

    void Clear()
    {
        m_slots.fill(0);
        m_lastChild.fill(NoChild);
    }

    // The code of the string prefix + pixel, or -1.
    int Find(int prefix, uchar pixel)
    {
        const quint32 child = m_lastChild[prefix];
        if ((child >> 16) == pixel)
            return int(child & 0xFFFF);
        const quint32 key = (quint32(prefix) << 8) | pixel;
        for (quint32 slot = Hash(key); m_slots[slot] != 0; slot = (slot + 1) & (Slots - 1))
            if ((m_slots[slot] >> 12) == key) {
                const int code = int(m_slots[slot] & 0xFFF);
                m_lastChild[prefix] = (quint32(pixel) << 16) | quint32(code);
                return code;
            }
        return -1;
    }

    // Adds prefix + pixel, which the dictionary does not hold, as code.
    void Add(int prefix, uchar pixel, int code)
    {
        const quint32 key = (quint32(prefix) << 8) | pixel;
        quint32 slot = Hash(key);
        while (m_slots[slot] != 0)
            slot = (slot + 1) & (Slots - 1);
        m_slots[slot] = (key << 12) | quint32(code);
        m_lastChild[prefix] = (quint32(pixel) << 16) | quint32(code);
    }

private:
    static quint32 Hash(quint32 key) { return (key * 2654435761u) >> (32 - SlotBits); }

    static constexpr int SlotBits = 13;
    static constexpr int Slots = 1 << SlotBits;
    static constexpr quint32 NoChild = 0xFFFFFFFFu;   // a pixel of 0xFFFF matches none
    std::array<quint32, Slots> m_slots;
    std::array<quint32, MaxCodes> m_lastChild;
};

// How many pixels from `from` on are `pixel`, eight at a time.
qsizetype RunLength(const uchar *from, const uchar *end, uchar pixel)
{
    const uchar *at = from;
    const quint64 pattern = 0x0101010101010101ull * pixel;
    while (end - at >= 8) {
        quint64 word;
        std::memcpy(&word, at, 8);
        if (const quint64 differ = word ^ pattern)
            return (at - from) + std::countr_zero(differ) / 8;   // little-endian: the first pixel is the low byte
        at += 8;
    }
    while (at < end && *at == pixel)
        ++at;
    return at - from;
}

} // namespace

// The greedy LZW walk: the longest string of the dictionary that the pixels begin with, its code
// given out, that string and the next pixel added as the next code. A page is mostly long runs of
// one colour, and the strings of a run are the same colour 1, 2, 3 ... times: while the current
// string is such a run, the codes of that colour's runs (m_runCodes, colour × 4,096 + length) let
// a run be crossed in one step for each code given out, not one look-up a pixel.
void LzwPacker::Pack(const std::vector<uchar> &pixels, int bits, QByteArray &out)
{
    m_runCodes.resize(size_t(256) * MaxCodes);
    std::array<int, 256> longestRun;   // the longest run of each colour in the dictionary
    longestRun.fill(1);
    const int clear = 1 << bits;
    const int end = clear + 1;
    int size = bits + 1;
    int last = end;   // the last code given out
    Dictionary codes;
    CodeStream stream(out);

    // Gives out the code of the current string and adds that string + pixel: true when the
    // dictionary was full and starts again.
    const auto giveOut = [&](int prefix, uchar pixel) {
        stream.Put(prefix, size);
        codes.Add(prefix, pixel, ++last);
        if (last >= (1 << size))
            ++size;
        if (last < MaxCodes - 1)
            return false;
        stream.Put(clear, size);
        codes.Clear();
        longestRun.fill(1);
        size = bits + 1;
        last = end;
        return true;
    };

    stream.Put(clear, size);
    const uchar *pixel = pixels.data();
    const uchar *const pixelsEnd = pixel + pixels.size();
    int prefix = -1;   // the code of the current string
    int runColour = -1;   // the string is runColour runLength times; -1 when it is not one colour
    int runLength = 0;
    if (pixel < pixelsEnd) {
        prefix = runColour = *pixel++;
        runLength = 1;
    }
    while (pixel < pixelsEnd) {
        if (*pixel == runColour) {
            const uchar colour = uchar(runColour);
            quint16 *runs = m_runCodes.data() + size_t(colour) * MaxCodes;
            qsizetype ahead = RunLength(pixel, pixelsEnd, colour);
            for (;;) {
                const int known = longestRun[colour] - runLength;
                if (ahead <= known) {
                    runLength += int(ahead);
                    pixel += ahead;
                    prefix = runLength == 1 ? colour : runs[runLength];
                    break;
                }
                // The run outgrows the dictionary's longest: its code out, one longer added.
                runLength = longestRun[colour];
                pixel += known + 1;
                ahead -= known + 1;
                prefix = runLength == 1 ? colour : runs[runLength];
                if (!giveOut(prefix, colour)) {
                    runs[runLength + 1] = quint16(last);
                    longestRun[colour] = runLength + 1;
                }
                prefix = colour;
                runLength = 1;
            }
            continue;
        }
        const int found = codes.Find(prefix, *pixel);
        if (found >= 0) {
            prefix = found;
            runColour = -1;
        } else {
            giveOut(prefix, *pixel);
            prefix = runColour = *pixel;
            runLength = 1;
        }
        ++pixel;
    }
    if (prefix >= 0)
        stream.Put(prefix, size);
    stream.Put(end, size);
    stream.Finish();
}

} // namespace rpt
