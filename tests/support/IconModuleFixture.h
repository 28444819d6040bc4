#pragma once
// A small program file for icon tests, built byte by byte: DOS and PE headers, one resource
// section holding two icon images (16 and 32 pixels, 32-bit colour) and two icon groups, the
// group named "MAINICON" (both images) and group 5 (the 32-pixel image and image 9, which the
// file lacks).
#include <QByteArray>
#include <QList>
#include <QtGlobal>

#include <cstdint>

namespace icontest {

inline void put16(QByteArray &out, qsizetype at, std::uint32_t value)
{
    out[at] = char(value & 0xFF);
    out[at + 1] = char((value >> 8) & 0xFF);
}

inline void put32(QByteArray &out, qsizetype at, std::uint32_t value)
{
    put16(out, at, value & 0xFFFF);
    put16(out, at + 2, value >> 16);
}

inline void append16(QByteArray &out, std::uint32_t value)
{
    out.append(2, '\0');
    put16(out, out.size() - 2, value);
}

inline void append32(QByteArray &out, std::uint32_t value)
{
    out.append(4, '\0');
    put32(out, out.size() - 4, value);
}

// An icon image: a bitmap-info header (its image-size field filled in), the pixels in one
// colour, fully opaque, and an AND mask of zeros.
inline QByteArray DibImage(int size, std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    QByteArray image;
    append32(image, 40);
    append32(image, std::uint32_t(size));
    append32(image, std::uint32_t(size * 2));
    append16(image, 1);
    append16(image, 32);
    append32(image, 0);
    append32(image, std::uint32_t(size * size * 4));
    append32(image, 0);
    append32(image, 0);
    append32(image, 0);
    append32(image, 0);
    for (int i = 0; i < size * size; ++i) {
        image.append(char(blue));
        image.append(char(green));
        image.append(char(red));
        image.append(char(0xFF));
    }
    image.append(QByteArray(((size + 31) / 32) * 4 * size, '\0'));
    return image;
}

inline QByteArray Image16()
{
    return DibImage(16, 0xFF, 0x00, 0x00);
}

inline QByteArray Image32()
{
    return DibImage(32, 0x00, 0x00, 0xFF);
}

inline QByteArray GroupData(const QList<std::pair<QByteArray, int>> &images)
{
    QByteArray group;
    append16(group, 0);
    append16(group, 1);
    append16(group, std::uint32_t(images.size()));
    for (const auto &[bytes, id] : images) {
        const int size = bytes.isEmpty() ? 48 : int(std::uint8_t(bytes[4]));
        group.append(char(size));
        group.append(char(size));
        group.append(char(0));
        group.append(char(0));
        append16(group, 1);
        append16(group, 32);
        append32(group, std::uint32_t(bytes.size()));
        append16(group, std::uint32_t(id));
    }
    return group;
}

inline QByteArray IconModule()
{
    constexpr std::uint32_t SectionRva = 0x1000;
    constexpr std::uint32_t RawPointer = 0x200;
    const QByteArray datas[] = {Image16(), Image32(), GroupData({{Image16(), 1}, {Image32(), 2}}),
                                GroupData({{Image32(), 2}, {QByteArray(), 9}})};

    // Layout of the section: directories, language directories, data entries, the name, data.
    QByteArray rsrc(276, '\0');
    const auto directory = [&](qsizetype at, int named, int ids) {
        put16(rsrc, at + 12, std::uint32_t(named));
        put16(rsrc, at + 14, std::uint32_t(ids));
    };
    const auto entry = [&](qsizetype at, std::uint32_t name, std::uint32_t data) {
        put32(rsrc, at, name);
        put32(rsrc, at + 4, data);
    };
    constexpr std::uint32_t Sub = 0x80000000u;
    directory(0, 0, 2);
    entry(16, 3, Sub | 32);   // icons
    entry(24, 14, Sub | 64);  // groups
    directory(32, 0, 2);
    entry(48, 1, Sub | 96);
    entry(56, 2, Sub | 120);
    directory(64, 1, 1);
    entry(80, Sub | 256, Sub | 144); // "MAINICON"
    entry(88, 5, Sub | 168);
    for (int i = 0; i < 4; ++i) {
        directory(96 + i * 24, 0, 1);
        entry(96 + i * 24 + 16, 0x409, std::uint32_t(192 + i * 16));
    }
    put16(rsrc, 256, 8);
    const char16_t name[] = u"MAINICON";
    for (int i = 0; i < 8; ++i)
        put16(rsrc, 258 + i * 2, name[i]);
    for (int i = 0; i < 4; ++i) {
        const std::uint32_t at = std::uint32_t(rsrc.size());
        put32(rsrc, 192 + i * 16, SectionRva + at);
        put32(rsrc, 192 + i * 16 + 4, std::uint32_t(datas[i].size()));
        rsrc.append(datas[i]);
        while (rsrc.size() % 4)
            rsrc.append('\0');
    }

    QByteArray file(RawPointer, '\0');
    file[0] = 'M';
    file[1] = 'Z';
    put32(file, 0x3C, 0x40);
    file.replace(0x40, 4, QByteArray("PE\0\0", 4));
    const qsizetype coff = 0x44;
    put16(file, coff, 0x14C);
    put16(file, coff + 2, 1);
    put16(file, coff + 16, 224);
    put16(file, coff + 18, 0x2102);
    const qsizetype optional = coff + 20;
    put16(file, optional, 0x10B);
    put32(file, optional + 92, 16);
    put32(file, optional + 96 + 2 * 8, SectionRva);
    put32(file, optional + 96 + 2 * 8 + 4, std::uint32_t(rsrc.size()));
    const qsizetype section = optional + 224;
    file.replace(section, 5, QByteArray(".rsrc"));
    put32(file, section + 8, std::uint32_t(rsrc.size()));
    put32(file, section + 12, SectionRva);
    put32(file, section + 16, std::uint32_t(rsrc.size()));
    put32(file, section + 20, RawPointer);
    file.append(rsrc);
    return file;
}

// The icon file of the group "MAINICON" as the writer must make it, laid out by hand.
inline QByteArray ExpectedMainIconFile()
{
    QByteArray first = Image16();
    QByteArray second = Image32();
    QByteArray out;
    append16(out, 0);
    append16(out, 1);
    append16(out, 2);
    // 16 x 16, no colour count at 32 bits, reserved, 1 plane, 32 bits, its size, at 6 + 2 * 16.
    out.append("\x10\x10\x00\x00", 4);
    append16(out, 1);
    append16(out, 32);
    append32(out, 1128);
    append32(out, 38);
    out.append("\x20\x20\x00\x00", 4);
    append16(out, 1);
    append16(out, 32);
    append32(out, 4264);
    append32(out, 38 + 1128);
    // Each image with its header's image-size field written as 0.
    put32(first, 20, 0);
    put32(second, 20, 0);
    out.append(first);
    out.append(second);
    return out;
}

} // namespace icontest
