#pragma once
// A picture reduced to a palette of at most 256 colours, the way Qt's own conversion to 8-bit
// colour without dithering makes it (QImage::convertToFormat(Format_Indexed8, ThresholdDither |
// AvoidDither)): a picture of 256 colours or fewer keeps them all, in the order they first appear
// line by line; a picture of more takes a cube of 6 × 6 × 6 colours, each pixel the nearest of
// it. Ours walks a page of a few colours in one pass with a small table, where Qt's searches a
// table for every pixel.
#include <QImage>
#include <QList>

#include <vector>

namespace rpt {

struct PalettePicture
{
    int width = 0;
    int height = 0;
    std::vector<uchar> indices;   // width × height, line after line, no padding
    QList<QRgb> colors;
};

// Fills picture (its buffers are kept for the next one, so that a run of pages allocates nothing a page).
void ReduceToPalette(const QImage &image, PalettePicture &picture);

} // namespace rpt
