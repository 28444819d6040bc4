#pragma once
// A picture as a GIF file (Qt reads GIF but does not write it): colours reduced to a palette of
// at most 256, pixels packed with the format's LZW compression.
#include <QByteArray>
#include <QImage>

namespace rpt {

QByteArray EncodeGif(const QImage &image);

} // namespace rpt
