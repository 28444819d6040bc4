#pragma once
// Pictures as GIF files (Qt reads GIF but does not write it): colours reduced to a palette of at
// most 256 (GifPalette.h), pixels packed with the format's LZW compression (GifLzw.h). An encoder
// keeps its buffers from one picture to the next, so that the pages of a long report cost no
// fresh memory.
#include "reports/engine/filters/GifLzw.h"
#include "reports/engine/filters/GifPalette.h"

#include <QByteArray>
#include <QImage>
#include <QSize>

namespace rpt {

class GifEncoder
{
public:
    // The format stores each side in 16 bits: a wider or taller picture would come out cut.
    static constexpr int MaxSide = 65535;
    static bool Holds(QSize pixels)
    {
        return pixels.width() >= 1 && pixels.height() >= 1 && pixels.width() <= MaxSide && pixels.height() <= MaxSide;
    }

    // Throws qor::Error for a picture the format cannot hold (empty, or a side over MaxSide).
    QByteArray Encode(const QImage &image);

private:
    PalettePicture m_picture;
    LzwPacker m_packer;
};

} // namespace rpt
