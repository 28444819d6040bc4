/*
 * Finds one named stream in a compound document and joins its scattered sectors into one byte
 * array. Open must succeed before Stream is called: it checks the header, sets the sector size and
 * count, and gathers the sector table in m_fat. Stream then follows the directory's chain, looks
 * for a stream entry with a wanted name, and follows that entry's own chain. Chain does the
 * walking for both levels of storage: ordinary sectors of the file, and the 64-byte blocks of the
 * mini stream with its separate table.
 */
#include "platform/office/CompoundStream.h"

#include <QtEndian>

namespace office {
namespace {

constexpr quint32 kEndOfChain = 0xFFFFFFFE;
constexpr int kEntrySize = 128;
constexpr char kSignature[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";

class CompoundReader
{
public:
    explicit CompoundReader(const QByteArray &file) : m_file(file) {}

    bool Open()
    {
        if (m_file.size() < 512 || !IsCompoundDocument(m_file))
            return false;
        // The header gives sector sizes as powers of two: 9 means 512 bytes, 12 means 4096, and 6
        // means mini blocks of 64 bytes.
        const quint16 shift = U16(30), miniShift = U16(32);
        if ((shift != 9 && shift != 12) || miniShift != 6)
            return false;
        m_sector = 1 << shift;
        // The header takes the room of one sector, and a cut last sector still counts: 2100 bytes
        // with 512-byte sectors give (2100 - 512 + 511) / 512 = 4.
        m_sectors = quint32((m_file.size() - m_sector + m_sector - 1) / m_sector);
        m_miniCutoff = U32(56);
        // The table of sectors: its first 109 sectors are listed in the header, the rest in a
        // chain of sectors that each end with the number of the next one.
        const quint32 fatSectors = U32(44);
        if (fatSectors > m_sectors)
            return false;
        QList<quint32> fat;
        for (quint32 i = 0; i < fatSectors && i < 109; ++i)
            fat << U32(76 + 4 * int(i));
        quint32 extra = U32(68);
        // The hop count ends a chain that loops without filling the table.
        for (quint32 hops = 0; quint32(fat.size()) < fatSectors; ++hops) {
            if (hops > m_sectors || !Valid(extra))
                return false;
            const qsizetype at = Offset(extra);
            // The last four bytes hold the next sector's number, so a 512-byte sector lists 127
            // table sectors.
            const int perSector = m_sector / 4 - 1;
            for (int i = 0; i < perSector && quint32(fat.size()) < fatSectors; ++i)
                fat << U32(at + 4 * i);
            extra = U32(at + 4 * perSector);
        }
        for (quint32 s : fat) {
            if (!Valid(s))
                return false;
            m_fat += m_file.mid(Offset(s), m_sector);
        }
        return true;
    }

    // The sectors of a chain, joined; none when the chain leaves the file or loops.
    std::optional<QByteArray> Chain(quint32 start, const QByteArray &table, int sectorSize, const QByteArray &area) const
    {
        QByteArray out;
        const qsizetype limit = table.size() / 4;
        for (quint32 s = start, hops = 0; s != kEndOfChain; ++hops) {
            // A chain without a loop visits each table entry at most once, so more hops than
            // entries means a loop.
            if (hops > limit || qsizetype(s) >= limit)
                return std::nullopt;
            // A null area means sectors of the file, which start after the header; otherwise
            // blocks count from byte 0 of the area.
            const qsizetype at = area.isNull() ? Offset(s) : qsizetype(s) * sectorSize;
            const QByteArray &from = area.isNull() ? m_file : area;
            if (at + sectorSize > from.size())
                return std::nullopt;
            out += from.mid(at, sectorSize);
            s = qFromLittleEndian<quint32>(table.constData() + 4 * qsizetype(s));
        }
        return out;
    }

    std::optional<QByteArray> Stream(const QStringList &names) const
    {
        const std::optional<QByteArray> directory = Chain(U32(48), m_fat, m_sector, QByteArray());
        if (!directory || directory->size() < kEntrySize)
            return std::nullopt;
        // The first entry is the root, so the search starts at the second.
        for (qsizetype at = kEntrySize; at + kEntrySize <= directory->size(); at += kEntrySize) {
            const char *entry = directory->constData() + at;
            const int nameBytes = qFromLittleEndian<quint16>(entry + 64);
            if (entry[66] != 2 || nameBytes < 2 || nameBytes > 64)
                continue;
            // The stored length counts bytes and includes the closing zero: "Workbook" has 18,
            // giving 18 / 2 - 1 = 8 characters.
            const QString name = QString::fromUtf16(reinterpret_cast<const char16_t *>(entry), nameBytes / 2 - 1);
            if (!names.contains(name, Qt::CaseInsensitive))
                continue;
            const quint32 start = qFromLittleEndian<quint32>(entry + 116);
            const quint32 size = qFromLittleEndian<quint32>(entry + 120);
            std::optional<QByteArray> bytes;
            if (size >= m_miniCutoff) {
                bytes = Chain(start, m_fat, m_sector, QByteArray());
            } else {
                // A small stream lies in the mini stream, the root entry's own stream.
                const char *root = directory->constData();
                const std::optional<QByteArray> mini = Chain(qFromLittleEndian<quint32>(root + 116), m_fat, m_sector, QByteArray());
                const std::optional<QByteArray> miniFat = Chain(U32(60), m_fat, m_sector, QByteArray());
                if (mini && miniFat)
                    bytes = Chain(start, *miniFat, 64, *mini);
            }
            // Chains yield whole sectors, so the result is cut to the stream's size; a shorter
            // chain is damage.
            if (!bytes || bytes->size() < qsizetype(size))
                return std::nullopt;
            bytes->truncate(size);
            return bytes;
        }
        return std::nullopt;
    }

private:
    quint16 U16(qsizetype at) const { return qFromLittleEndian<quint16>(m_file.constData() + at); }
    quint32 U32(qsizetype at) const { return qFromLittleEndian<quint32>(m_file.constData() + at); }
    bool Valid(quint32 sector) const { return sector < m_sectors && Offset(sector) + m_sector <= m_file.size(); }
    qsizetype Offset(quint32 sector) const { return (qsizetype(sector) + 1) * m_sector; }

    // Held by reference: the caller's bytes must outlive the reader.
    const QByteArray &m_file;
    int m_sector = 512;
    quint32 m_sectors = 0;
    quint32 m_miniCutoff = 4096;
    QByteArray m_fat;
};

} // namespace

bool IsCompoundDocument(const QByteArray &head) { return head.startsWith(QByteArray(kSignature, 8)); }

std::optional<QByteArray> ReadCompoundStream(const QByteArray &file, const QStringList &names)
{
    CompoundReader reader(file);
    if (!reader.Open())
        return std::nullopt;
    return reader.Stream(names);
}

} // namespace office
