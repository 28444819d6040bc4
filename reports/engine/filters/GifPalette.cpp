#include "reports/engine/filters/GifPalette.h"

#include <array>
#include <cstring>

namespace rpt {

namespace {

constexpr int MaxColours = 256;
constexpr int CubeSteps = 6;   // 0, 51, 102, 153, 204, 255 for each of red, green and blue

// The colours met so far and their places in the palette: an open table four times larger than
// the palette can grow, so that a look-up mostly takes one step.
class ColourTable
{
public:
    ColourTable() { m_keys.fill(0); }

    // The place of the colour (which has its alpha set, so it is never 0), added at the end when
    // new; -1 when the palette is full.
    int Find(QRgb colour, QList<QRgb> &colours)
    {
        quint32 slot = (colour * 2654435761u) >> (32 - SlotBits);
        while (m_keys[slot] != 0) {
            if (m_keys[slot] == colour)
                return m_places[slot];
            slot = (slot + 1) & (Slots - 1);
        }
        if (colours.size() == MaxColours)
            return -1;
        m_keys[slot] = colour;
        m_places[slot] = uchar(colours.size());
        colours.append(colour);
        return m_places[slot];
    }

private:
    static constexpr int SlotBits = 10;
    static constexpr int Slots = 1 << SlotBits;
    std::array<QRgb, Slots> m_keys;
    std::array<uchar, Slots> m_places;
};

// Each colour once, in the order met; false when there are more than 256.
bool IndexExactly(const QImage &image, PalettePicture &picture)
{
    ColourTable table;
    QRgb last = 0;
    uchar lastPlace = 0;
    uchar *out = picture.indices.data();
    for (int y = 0; y < picture.height; ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < picture.width; ++x) {
            const QRgb colour = line[x] | 0xFF000000u;
            if (colour != last) {
                const int place = table.Find(colour, picture.colors);
                if (place < 0)
                    return false;
                last = colour;
                lastPlace = uchar(place);
            }
            *out++ = lastPlace;
        }
    }
    return true;
}

// Each pixel as the nearest colour of the cube, at the place red × 36 + green × 6 + blue. The
// palette's places after the cube keep the colours met first beyond its 216, as Qt leaves them.
void IndexOnCube(const QImage &image, PalettePicture &picture)
{
    std::array<uchar, 256> step{};
    for (int v = 0; v < 256; ++v)
        step[v] = uchar((v * (CubeSteps - 1) + 127) / 255);
    for (int r = 0; r < CubeSteps; ++r)
        for (int g = 0; g < CubeSteps; ++g)
            for (int b = 0; b < CubeSteps; ++b)
                picture.colors[(r * CubeSteps + g) * CubeSteps + b] = qRgb(r * 255 / (CubeSteps - 1), g * 255 / (CubeSteps - 1),
                                                                            b * 255 / (CubeSteps - 1));
    uchar *out = picture.indices.data();
    for (int y = 0; y < picture.height; ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < picture.width; ++x) {
            const QRgb c = line[x];
            *out++ = uchar((step[qRed(c)] * CubeSteps + step[qGreen(c)]) * CubeSteps + step[qBlue(c)]);
        }
    }
}

} // namespace

void ReduceToPalette(const QImage &image, PalettePicture &picture)
{
    picture.width = image.width();
    picture.height = image.height();
    picture.indices.resize(size_t(picture.width) * size_t(picture.height));
    picture.colors.clear();
    if (image.format() != QImage::Format_RGB32) {
        // Pictures with transparency or other layouts, which the pages never are: Qt's own way.
        const QImage reduced = image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
        for (int y = 0; y < picture.height; ++y)
            std::memcpy(picture.indices.data() + size_t(y) * size_t(picture.width), reduced.constScanLine(y), size_t(picture.width));
        picture.colors = reduced.colorTable();
        return;
    }
    if (!IndexExactly(image, picture))
        IndexOnCube(image, picture);
}

} // namespace rpt
