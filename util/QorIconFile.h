#pragma once
// Icons read from files as data: the icon groups of a program or library file (its resource
// section, found through the file's headers) and the images of an icon file (.ico). Every offset
// and size the file gives is checked against the file before it is read; nothing in the file is
// run. A file that does not hold what it claims is refused whole.
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace IconFile {

// One image of an icon group: its group entry and its bytes (a bitmap-info header and pixels,
// or a PNG).
struct IconImage
{
    int width = 0;      // from the group entry (0 means 256)
    int height = 0;
    int colorCount = 0;
    int planes = 0;
    int bitCount = 0;
    int resourceId = 0; // the image resource of a module's group
    QByteArray bytes;   // empty when the group names an image the module lacks
};

// A module: the icon groups of a program or library file.
class Module
{
public:
    // Reads the file's headers and resource section; false when the file is no such module or
    // any of its structures lies outside the file.
    bool load(const QByteArray &file);
    bool loadFile(const QString &fileName);

    // The names of the icon groups in resource order: a numeric id as its decimal text, a name as
    // it is.
    QStringList groupNames() const;

    // The images of a group, by name, or by the name read as a number; nothing when the module
    // has no such group or the group's data lie outside the file.
    std::optional<QList<IconImage>> group(const QString &name) const;

private:
    struct Entry
    {
        bool named = false;
        QString name;
        int id = 0;
        QByteArray data;
    };
    std::optional<QByteArray> image(int id) const;

    QList<Entry> m_groups;
    QList<Entry> m_icons;
};

// The images of an icon file (.ico); nothing when the file is no icon file or is cut short.
std::optional<QList<IconImage>> ReadIcoFile(const QByteArray &file);

// An icon file of the images: header, one entry per image (the colour count 2^bitCount below 8
// bits, else 0), then the images, each with its header's image-size field written as 0.
QByteArray WriteIcoFile(const QList<IconImage> &images);

// The picture of one image (a bitmap-info image or a PNG); a null image when it cannot be read.
QImage DecodeImage(const IconImage &image);

// The width of an image as its own header gives it (bitmap-info width, or PNG width); 0 when
// unreadable.
int ImageWidth(const QByteArray &bytes);

} // namespace IconFile
