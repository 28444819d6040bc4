#pragma once
// An image list: equally sized images, each with its mask (white where the image is
// transparent, black where it shows), as tool bars and trees draw their glyphs from.
#include <QImage>
#include <QList>
#include <QSize>

namespace ui {

class ImageList
{
public:
    ImageList() = default;
    explicit ImageList(QSize size) : m_size(size) {}

    QSize size() const { return m_size; }
    int width() const { return m_size.width(); }
    int height() const { return m_size.height(); }
    int count() const { return int(m_images.size()); }

    // Empties the list and sets the size of its images.
    void reset(QSize size);

    // Adds an image (scaled to the list's size when it differs) with its mask; without a mask
    // the image's transparent pixels make it. Answers the new image's index.
    int add(const QImage &image, const QImage &mask = QImage());

    QImage image(int index) const { return m_images.value(index); }
    QImage mask(int index) const { return m_masks.value(index); }

    // Draws image index onto target at its top-left corner: only the pixels its mask lets
    // through (ILD_NORMAL), or the mask itself in black and white (ILD_MASK).
    enum class DrawStyle { Normal, Mask };
    void draw(int index, QImage &target, DrawStyle style) const;

    // The image with the mask applied as transparency, for icons.
    QImage composed(int index) const;

private:
    QSize m_size;
    QList<QImage> m_images;
    QList<QImage> m_masks;
};

} // namespace ui
