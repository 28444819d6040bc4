#pragma once
// The pixels of a GIF picture packed with the format's LZW compression: codes of (bits + 1) up to
// 12 bits, lowest bit first, in sub-blocks of at most 255 bytes, a fresh dictionary each time
// the 4,096 codes are given out.
#include <QByteArray>

#include <vector>

namespace rpt {

class LzwPacker
{
public:
    // Appends the sub-blocks of the palette places (each below 2^bits) and the empty block that
    // ends them.
    void Pack(const std::vector<uchar> &pixels, int bits, QByteArray &out);

private:
    std::vector<quint16> m_runCodes;   // kept for the next picture
};

} // namespace rpt
