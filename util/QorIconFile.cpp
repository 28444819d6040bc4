/*
 * Finds icon images in program and library files and in icon files, and writes and decodes them.
 * Offsets taken from the data are read through Bytes, which answers nothing for a range outside
 * it. Module has to be loaded first: load walks headers, sections and the resource tree into two
 * lists, and group then joins a group's entries with the images they name by id. ReadIcoFile
 * yields the same IconImage records from an icon file; WriteIcoFile turns such records into one,
 * which DecodeImage also uses to hand a single bitmap to Qt's icon reader.
 */
#include "util/QorIconFile.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include <cstdint>
#include <limits>

namespace IconFile {

namespace {

// A group resource only lists its images by id; the images are resources of their own type, so
// load has to collect both kinds.
constexpr int RT_ICON = 3;
constexpr int RT_GROUP_ICON = 14;
constexpr int MaxDirectoryEntries = 4096;

// Little-endian reads that answer nothing when the bytes are not all inside the data.
class Bytes
{
public:
    explicit Bytes(const QByteArray &data) : m_data(data) {}

    bool has(qint64 offset, qint64 size) const
    {
        // The size is compared with what is left after the offset instead of adding the two, so a
        // large offset cannot overflow the sum. With 10 bytes of data, offset 8 and size 2 pass,
        // while offset 8 and size 3 fail.
        return offset >= 0 && size >= 0 && offset <= m_data.size() && size <= m_data.size() - offset;
    }
    std::optional<std::uint32_t> u8(qint64 offset) const { return get(offset, 1); }
    std::optional<std::uint32_t> u16(qint64 offset) const { return get(offset, 2); }
    std::optional<std::uint32_t> u32(qint64 offset) const { return get(offset, 4); }
    std::optional<QByteArray> slice(qint64 offset, qint64 size) const
    {
        if (!has(offset, size))
            return std::nullopt;
        return m_data.mid(offset, size);
    }
    qint64 size() const { return m_data.size(); }

private:
    std::optional<std::uint32_t> get(qint64 offset, int width) const
    {
        if (!has(offset, width))
            return std::nullopt;
        std::uint32_t value = 0;
        for (int i = width - 1; i >= 0; --i)
            value = (value << 8) | std::uint8_t(m_data.at(offset + i));
        return value;
    }
    // Only a reference, so the array given to the constructor has to outlive this object.
    const QByteArray &m_data;
};

struct Section
{
    std::uint32_t virtualAddress;
    std::uint32_t virtualSize;
    std::uint32_t rawSize;
    std::uint32_t rawPointer;
};

// Turns an address as the loaded module would see it into a position in the file, using the
// section that covers it. With a section at virtual address 0x2000, raw size 0x200 and raw pointer
// 0x600, the address 0x2010 becomes 0x610.
std::optional<qint64> fileOffset(const QList<Section> &sections, std::uint32_t rva)
{
    for (const Section &s : sections) {
        const std::uint64_t extent = std::max(s.virtualSize, s.rawSize);
        if (rva >= s.virtualAddress && rva - std::uint64_t(s.virtualAddress) < extent) {
            const std::uint64_t delta = rva - s.virtualAddress;
            // A section can be larger in memory than in the file; an address in that tail has no
            // bytes to read.
            if (delta >= s.rawSize)
                return std::nullopt;
            return qint64(s.rawPointer) + qint64(delta);
        }
    }
    return std::nullopt;
}

void put16(QByteArray &out, std::uint32_t value)
{
    out.append(char(value & 0xFF));
    out.append(char((value >> 8) & 0xFF));
}

void iconPut32(QByteArray &out, std::uint32_t value)
{
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

// The first eight bytes of an entry, alike in a group and in an icon file; the caller has checked
// that the entry lies inside the data.
IconImage entryHead(const Bytes &in, qint64 e)
{
    IconImage image;
    image.width = int(*in.u8(e));
    image.height = int(*in.u8(e + 1));
    image.colorCount = int(*in.u8(e + 2));
    image.planes = int(*in.u16(e + 4));
    image.bitCount = int(*in.u16(e + 6));
    return image;
}

bool isPng(const QByteArray &bytes)
{
    return bytes.startsWith("\x89PNG\r\n\x1a\n");
}

} // namespace

// Goes from the DOS header to the PE header, the section table and the resource tree. The lists
// are cleared first, so groups of two modules do not mix.
bool Module::load(const QByteArray &file)
{
    m_groups.clear();
    m_icons.clear();
    const Bytes in(file);
    if (!file.startsWith("MZ"))
        return false;
    const auto peAt = in.u32(0x3C);
    // The 24 bytes are the four of the signature and the 20 of the file header that the next reads
    // use.
    if (!peAt || !in.has(*peAt, 24) || in.slice(*peAt, 4) != QByteArray("PE\0\0", 4))
        return false;
    const qint64 coff = qint64(*peAt) + 4;
    const auto sectionCount = in.u16(coff + 2);
    const auto optionalSize = in.u16(coff + 16);
    const qint64 optional = coff + 20;
    const auto magic = in.u16(optional);
    if (!sectionCount || !optionalSize || !magic || (*magic != 0x10B && *magic != 0x20B))
        return false;
    // The 64-bit form of the optional header (magic 0x20B) has wider fields, which moves the
    // directory table from 96 to 112 and its count from 92 to 108.
    const qint64 directories = optional + (*magic == 0x10B ? 96 : 112);
    const auto directoryCount = in.u32(optional + (*magic == 0x10B ? 92 : 108));
    // The resource directory is the third entry of eight bytes, so at least three must exist and
    // end within the optional header's stated size.
    if (!directoryCount || *directoryCount < 3 || directories + 3 * 8 > optional + *optionalSize)
        return false;
    const auto resourceRva = in.u32(directories + 2 * 8);
    if (!resourceRva || *resourceRva == 0)
        return false;

    QList<Section> sections;
    const qint64 table = optional + *optionalSize;
    for (std::uint32_t i = 0; i < *sectionCount; ++i) {
        const qint64 at = table + qint64(i) * 40;
        const auto va = in.u32(at + 12);
        const auto vsize = in.u32(at + 8);
        const auto rsize = in.u32(at + 16);
        const auto rptr = in.u32(at + 20);
        // One section whose raw bytes run past the end refuses the module, so an offset that
        // fileOffset returns lies inside the file.
        if (!va || !vsize || !rsize || !rptr || !in.has(*rptr, *rsize))
            return false;
        sections.append(Section{*va, *vsize, *rsize, *rptr});
    }
    const auto base = fileOffset(sections, *resourceRva);
    if (!base)
        return false;

    // One directory: its entries as (named, name, id, offset relative to the base, subdirectory).
    struct DirEntry
    {
        bool named;
        QString name;
        int id;
        std::uint32_t offset;
        bool subdirectory;
    };
    // Reads one level of the tree: a 16-byte header ending in the counts of named and numbered
    // entries, then eight bytes per entry. The top bit of the first word marks a name string, that
    // of the second a subdirectory. Offsets count from the resource base and are not addresses.
    const auto directory = [&](qint64 at, QList<DirEntry> &entries) {
        const auto named = in.u16(at + 12);
        const auto ids = in.u16(at + 14);
        if (!named || !ids || *named + *ids > MaxDirectoryEntries)
            return false;
        for (std::uint32_t i = 0; i < *named + *ids; ++i) {
            const qint64 e = at + 16 + qint64(i) * 8;
            const auto name = in.u32(e);
            const auto data = in.u32(e + 4);
            if (!name || !data)
                return false;
            DirEntry entry{(*name & 0x80000000u) != 0, QString(), int(*name & 0xFFFF), *data & 0x7FFFFFFFu,
                           (*data & 0x80000000u) != 0};
            if (entry.named) {
                const qint64 s = *base + (*name & 0x7FFFFFFFu);
                const auto length = in.u16(s);
                const auto chars = length ? in.slice(s + 2, qint64(*length) * 2) : std::nullopt;
                if (!chars)
                    return false;
                entry.name = QString::fromUtf16(reinterpret_cast<const char16_t *>(chars->constData()), *length);
            }
            entries.append(entry);
        }
        return true;
    };
    // The data of the first language of a named resource.
    const auto dataOf = [&](const DirEntry &nameEntry) -> std::optional<QByteArray> {
        if (!nameEntry.subdirectory)
            return std::nullopt;
        QList<DirEntry> languages;
        if (!directory(*base + nameEntry.offset, languages) || languages.isEmpty() || languages.first().subdirectory)
            return std::nullopt;
        const qint64 dataEntry = *base + languages.first().offset;
        const auto rva = in.u32(dataEntry);
        const auto size = in.u32(dataEntry + 4);
        if (!rva || !size)
            return std::nullopt;
        // Unlike the directory offsets, the data entry holds a virtual address, so it has to be
        // mapped through the sections.
        const auto at = fileOffset(sections, *rva);
        return at ? in.slice(*at, *size) : std::nullopt;
    };

    QList<DirEntry> types;
    if (!directory(*base, types))
        return false;
    // The tree is walked to a fixed depth of type, name and language, so a directory that points
    // back at itself cannot cause an endless loop.
    for (const DirEntry &type : std::as_const(types)) {
        if (type.named || !type.subdirectory || (type.id != RT_ICON && type.id != RT_GROUP_ICON))
            continue;
        QList<DirEntry> names;
        if (!directory(*base + type.offset, names))
            return false;
        for (const DirEntry &name : std::as_const(names)) {
            const auto data = dataOf(name);
            if (!data)
                return false;
            Entry entry{name.named, name.name, name.id, *data};
            (type.id == RT_GROUP_ICON ? m_groups : m_icons).append(entry);
        }
    }
    return true;
}

bool Module::loadFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return load(file.readAll());
}

QStringList Module::groupNames() const
{
    QStringList names;
    for (const Entry &group : m_groups)
        names << (group.named ? group.name : QString::number(group.id));
    return names;
}

std::optional<QByteArray> Module::image(int id) const
{
    for (const Entry &icon : m_icons) {
        if (!icon.named && icon.id == id)
            return icon.data;
    }
    return std::nullopt;
}

// A text match is tried before the number, so a group named "5" wins over the group with id 5. An
// image the module lacks stays in the list with empty bytes.
std::optional<QList<IconImage>> Module::group(const QString &name) const
{
    const Entry *found = nullptr;
    for (const Entry &group : m_groups) {
        if (group.named && group.name.compare(name, Qt::CaseInsensitive) == 0) {
            found = &group;
            break;
        }
    }
    if (!found) {
        bool number = false;
        const int id = name.toInt(&number);
        for (const Entry &group : m_groups) {
            if (number && !group.named && group.id == id) {
                found = &group;
                break;
            }
        }
    }
    if (!found)
        return std::nullopt;
    const Bytes in(found->data);
    const auto count = in.u16(4);
    // The header takes six bytes and each entry 14: the eight of entryHead, a four-byte size and a
    // two-byte image id. This check of the whole table is what allows the unchecked dereferences
    // in the loop.
    if (!count || !in.has(6, qint64(*count) * 14))
        return std::nullopt;
    QList<IconImage> images;
    for (std::uint32_t i = 0; i < *count; ++i) {
        const qint64 e = 6 + qint64(i) * 14;
        IconImage image = entryHead(in, e);
        image.resourceId = int(*in.u16(e + 12));
        image.bytes = this->image(image.resourceId).value_or(QByteArray());
        images.append(image);
    }
    return images;
}

// An entry is 16 bytes here, two more than in a module, as it ends in a four-byte file offset
// instead of an id. One image outside the data makes the whole result nothing.
std::optional<QList<IconImage>> ReadIcoFile(const QByteArray &file)
{
    const Bytes in(file);
    const auto reserved = in.u16(0);
    const auto type = in.u16(2);
    const auto count = in.u16(4);
    if (!reserved || *reserved != 0 || !type || *type != 1 || !count || !in.has(6, qint64(*count) * 16))
        return std::nullopt;
    QList<IconImage> images;
    for (std::uint32_t i = 0; i < *count; ++i) {
        const qint64 e = 6 + qint64(i) * 16;
        IconImage image = entryHead(in, e);
        const auto bytes = in.slice(*in.u32(e + 12), *in.u32(e + 8));
        if (!bytes)
            return std::nullopt;
        image.bytes = *bytes;
        images.append(image);
    }
    return images;
}

QByteArray WriteIcoFile(const QList<IconImage> &images)
{
    QByteArray out;
    put16(out, 0);
    put16(out, 1);
    put16(out, std::uint32_t(images.size()));
    // Images start right after the table and follow one another without gaps: for two images of
    // 1000 and 500 bytes the offsets are 38 and 1038.
    std::uint32_t offset = 6 + 16 * std::uint32_t(images.size());
    for (const IconImage &image : images) {
        const Bytes in(image.bytes);
        const bool png = isPng(image.bytes);
        // Width, height (half the header's, which counts both masks) and depth from the image.
        const std::uint32_t width = png ? std::uint32_t(image.width) : in.u32(4).value_or(0);
        const std::uint32_t height = png ? std::uint32_t(image.height) : in.u32(8).value_or(0) / 2;
        const std::uint32_t depth = png ? std::uint32_t(image.bitCount)
                                        : in.u16(12).value_or(0) * in.u16(14).value_or(0);
        out.append(char(width & 0xFF));
        out.append(char(height & 0xFF));
        out.append(char(depth < 8 ? (1u << depth) & 0xFF : 0));
        out.append(char(0));
        put16(out, png ? std::uint32_t(image.planes) : in.u16(12).value_or(0));
        put16(out, png ? std::uint32_t(image.bitCount) : in.u16(14).value_or(0));
        iconPut32(out, std::uint32_t(image.bytes.size()));
        iconPut32(out, offset);
        offset += std::uint32_t(image.bytes.size());
    }
    for (const IconImage &image : images) {
        QByteArray bytes = image.bytes;
        // The replacement has the same length, so the sizes and offsets already written stay true.
        if (!isPng(bytes) && bytes.size() >= 24)
            bytes.replace(20, 4, QByteArray(4, '\0'));
        out.append(bytes);
    }
    return out;
}

int ImageWidth(const QByteArray &bytes)
{
    const Bytes in(bytes);
    // A PNG keeps its width big-endian in the four bytes at 16; only the lower two are read, so
    // bytes 01 00 there give 256.
    if (isPng(bytes))
        return int(in.u8(16 + 2).value_or(0) << 8 | in.u8(16 + 3).value_or(0));
    const auto width = in.u32(4);
    return width && *width <= std::uint32_t(std::numeric_limits<int>::max()) ? int(*width) : 0;
}

QImage DecodeImage(const IconImage &image)
{
    if (image.bytes.isEmpty())
        return QImage();
    if (isPng(image.bytes))
        return QImage::fromData(image.bytes, "PNG");
    // A one-image icon file around the bitmap-info image, read by the icon reader.
    IconImage single = image;
    QByteArray file = WriteIcoFile({single});
    // The reader wants the image size the header carries; the writer's 0 is kept valid by it.
    QBuffer buffer(&file);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "ICO");
    return reader.read();
}

} // namespace IconFile
