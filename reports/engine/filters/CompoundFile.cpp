/*
 * Lays one stream out as a compound document: a header, the stream's sectors, one directory sector
 * and the allocation table that chains them. Sectors are numbered from the one after the header,
 * so the stream starts at 0 and the directory and table follow it. The layout is worked out first
 * because the header already points to the later sectors.
 */
#include "reports/engine/filters/CompoundFile.h"

#include "platform/core/QorError.h"

namespace rpt {

namespace {

constexpr int Sector = 512;
constexpr quint32 Free = 0xFFFFFFFF;
constexpr quint32 EndOfChain = 0xFFFFFFFE;
constexpr quint32 FatSector = 0xFFFFFFFD;
constexpr quint32 NoStream = 0xFFFFFFFF;
constexpr int HeaderFatSlots = 109;
// Streams below this size would go to the mini stream; a larger one needs no mini stream at all.
constexpr int MiniCutoff = 4096;

// Overwrites bytes in place, so the array must already reach past the position given.
void Put16(QByteArray &b, int at, quint16 v)
{
    b[at] = char(v & 0xFF);
    b[at + 1] = char(v >> 8);
}

void Put32(QByteArray &b, int at, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xFF);
}

QByteArray DirectoryEntry(const QString &name, int type, quint32 child, quint32 start, quint32 size)
{
    QByteArray e(128, '\0');
    // Zero would link to entry 0, the root, so even an unused entry needs its three links set to
    // none.
    Put32(e, 68, NoStream);
    Put32(e, 72, NoStream);
    Put32(e, 76, NoStream);
    if (type == 0)
        return e;
    for (qsizetype i = 0; i < name.size(); ++i)
        Put16(e, int(2 * i), name[i].unicode());
    // The length is in bytes and includes the closing null: a name of 8 characters gives 18. The
    // field before it has 64 bytes, so a name may have at most 31 characters.
    Put16(e, 64, quint16(2 * (name.size() + 1)));
    e[66] = char(type);
    e[67] = 1;   // black
    Put32(e, 76, child);
    Put32(e, 116, start);
    Put32(e, 120, size);
    return e;
}

} // namespace

QByteArray CompoundFileOf(const QString &streamName, const QByteArray &data)
{
    QByteArray stream = data;
    // The zeros become part of the stream: the directory records the padded size, which keeps even
    // a short stream in ordinary sectors.
    if (stream.size() < MiniCutoff)
        stream.append(QByteArray(MiniCutoff - stream.size(), '\0'));
    const int streamSectors = int((stream.size() + Sector - 1) / Sector);
    int fatSectors = 1;
    // Each table sector has 128 entries and must also cover the directory and the table itself.
    // With 127 stream sectors, one is too few (128 < 129), so two are taken.
    while (fatSectors * (Sector / 4) < streamSectors + 1 + fatSectors)
        ++fatSectors;
    // 109 table sectors leave 13,842 entries for the stream, or 7,087,104 bytes.
    if (fatSectors > HeaderFatSlots)
        throw qor::Error(QStringLiteral("Báo cáo quá lớn cho một tệp Excel 97-2003; hãy xuất ra Excel (.xlsx)."));
    const int directory = streamSectors;
    const int firstFat = streamSectors + 1;

    QByteArray header(Sector, '\0');
    const uchar signature[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    for (int i = 0; i < 8; ++i)
        header[i] = char(signature[i]);
    Put16(header, 24, 0x003E);
    Put16(header, 26, 0x0003);
    Put16(header, 28, 0xFFFE);
    Put16(header, 30, 9);   // 512-byte sectors
    Put16(header, 32, 6);   // 64-byte mini sectors
    Put32(header, 44, quint32(fatSectors));
    Put32(header, 48, quint32(directory));
    Put32(header, 56, MiniCutoff);
    Put32(header, 60, EndOfChain);
    Put32(header, 68, EndOfChain);
    for (int i = 0; i < HeaderFatSlots; ++i)
        Put32(header, 76 + 4 * i, i < fatSectors ? quint32(firstFat + i) : Free);

    QByteArray out = header;
    out += stream;
    out += QByteArray(streamSectors * Sector - stream.size(), '\0');
    // The root's child is entry 1, the stream. Two unused entries bring the directory to four of
    // 128 bytes, exactly one sector.
    QByteArray dir = DirectoryEntry(QStringLiteral("Root Entry"), 5, 1, EndOfChain, 0);
    dir += DirectoryEntry(streamName, 2, NoStream, 0, quint32(stream.size()));
    dir += DirectoryEntry(QString(), 0, NoStream, 0, 0);
    dir += DirectoryEntry(QString(), 0, NoStream, 0, 0);
    out += dir;
    // Filling with 0xFF marks every entry as free until it is set. A stream of three sectors then
    // gets 1, 2 and the end mark.
    QByteArray fat(fatSectors * Sector, char(0xFF));
    for (int s = 0; s < streamSectors; ++s)
        Put32(fat, 4 * s, s + 1 < streamSectors ? quint32(s + 1) : EndOfChain);
    Put32(fat, 4 * directory, EndOfChain);
    for (int f = 0; f < fatSectors; ++f)
        Put32(fat, 4 * (firstFat + f), FatSector);
    out += fat;
    return out;
}

} // namespace rpt
