#pragma once
// An image list: equally sized images, each with its mask (white where the image is
// transparent, black where it shows), as tool bars and trees draw their glyphs from.
#include <QIcon>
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

    // Adds an icon: its picture at the list's size is the image, and the icon itself is kept so
    // that larger pictures and dense screens draw from the icon's own sizes. A null icon leaves
    // its place empty: no image, no icon. Answers the new image's index.
    int addIcon(const QIcon &icon);

    // The icon of image index: the icon added there, else one made of the image and its mask;
    // a null icon for an empty place or an index outside the list.
    QIcon icon(int index) const;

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
    QList<QIcon> m_icons; // null where the image was added as a picture
};

} // namespace ui
