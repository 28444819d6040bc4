/*
 * Stores pictures, masks and icons in three parallel lists, where one index means the same entry
 * in each. Both ways of adding append to all three, and drawing and icon making then let the mask
 * decide which pixels show.
 */
#include "platform/ui/ImageList.h"

#include <QPainter>
#include <QPixmap>

#include <algorithm>

namespace ui {

namespace {

QImage maskFromAlpha(const QImage &image)
{
    QImage mask(image.size(), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        // Only alpha 0 counts as transparent; a pixel with alpha 1 already shows.
        for (int x = 0; x < image.width(); ++x)
            mask.setPixel(x, y, qAlpha(image.pixel(x, y)) == 0 ? 0xFFFFFFFF : 0xFF000000);
    }
    return mask;
}

bool shows(const QImage &mask, int x, int y)
{
    // The middle of the grey range divides the two, so masks that are not pure black and white
    // work too: grey 127 shows, 128 does not.
    return qGray(mask.pixel(x, y)) < 128;
}

} // namespace

void ImageList::reset(QSize size)
{
    m_size = size;
    m_images.clear();
    m_masks.clear();
    m_icons.clear();
}

int ImageList::add(const QImage &image, const QImage &mask)
{
    QImage fitted = image.convertToFormat(QImage::Format_ARGB32);
    QImage fittedMask = mask.isNull() ? maskFromAlpha(fitted) : mask.convertToFormat(QImage::Format_RGB32);
    if (fitted.size() != m_size) {
        // The proportions are not kept: a 32x16 image in a 16x16 list is squeezed to half its
        // width.
        fitted = fitted.scaled(m_size);
        fittedMask = fittedMask.scaled(m_size);
    }
    m_images.append(fitted);
    m_masks.append(fittedMask);
    m_icons.append(QIcon());
    return count() - 1;
}

int ImageList::addIcon(const QIcon &icon)
{
    // The empty entries keep the indexes of later images in step with the caller's count.
    if (icon.isNull()) {
        m_images.append(QImage());
        m_masks.append(QImage());
        m_icons.append(QIcon());
        return count() - 1;
    }
    QImage picture(m_size, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, and add() derives the mask from their alpha.
    picture.fill(Qt::transparent);
    {
        // The inner block ends the painter before the picture is used.
        QPainter painter(&picture);
        icon.paint(&painter, QRect(QPoint(0, 0), m_size));
    }
    const int index = add(picture);
    m_icons[index] = icon;
    return index;
}

QIcon ImageList::icon(int index) const
{
    if (index < 0 || index >= count() || m_images.at(index).isNull())
        return QIcon();
    if (!m_icons.at(index).isNull())
        return m_icons.at(index);
    return QIcon(QPixmap::fromImage(composed(index)));
}

void ImageList::draw(int index, QImage &target, DrawStyle style) const
{
    if (index < 0 || index >= count() || m_images.at(index).isNull())
        return;
    const QImage &source = m_images.at(index);
    const QImage &mask = m_masks.at(index);
    const int w = std::min(source.width(), target.width());
    const int h = std::min(source.height(), target.height());
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Mask style writes each pixel in the shared area, while Normal leaves the target as
            // it was where the mask hides. Shown pixels become opaque: 0x80FF0000 is written as
            // 0xFFFF0000.
            if (style == DrawStyle::Mask)
                target.setPixel(x, y, shows(mask, x, y) ? 0xFF000000 : 0xFFFFFFFF);
            else if (shows(mask, x, y))
                target.setPixel(x, y, source.pixel(x, y) | 0xFF000000);
        }
    }
}

QImage ImageList::composed(int index) const
{
    // image() answers a null image for an index outside the list, so the mask lookup below is
    // reached only with a valid one.
    QImage result = image(index);
    if (result.isNull())
        return result;
    const QImage &mask = m_masks.at(index);
    for (int y = 0; y < result.height(); ++y) {
        for (int x = 0; x < result.width(); ++x) {
            // Hidden pixels become fully transparent; shown ones keep their own alpha, unlike in
            // draw().
            if (!shows(mask, x, y))
                result.setPixel(x, y, 0);
        }
    }
    return result;
}

} // namespace ui
