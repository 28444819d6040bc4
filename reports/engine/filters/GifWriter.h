#pragma once
// Pictures as GIF files (Qt reads GIF but does not write it): colours reduced to a palette of at
// most 256 (GifPalette.h), pixels packed with the format's LZW compression (GifLzw.h). An encoder
// keeps its buffers from one picture to the next, so that the pages of a long report cost no
// fresh memory.
#include "reports/engine/filters/GifLzw.h"
#include "reports/engine/filters/GifPalette.h"

#include <QByteArray>
#include <QImage>

namespace rpt {

class GifEncoder
{
public:
    QByteArray Encode(const QImage &image);

private:
    PalettePicture m_picture;
    LzwPacker m_packer;
};

} // namespace rpt
