/*
 * Writes small workbooks for tests: .xls files byte by byte, as BIFF8 records inside a compound
 * file, and .xlsx files through office::Workbook. For .xls, workbookStream makes the records of
 * the sheets first and then the globals that point to them, and WriteXlsFile wraps that stream in
 * a header, an allocation table and a directory. Offsets, counts and sector numbers depend on one
 * another, so a change to one part's layout must be carried to those that refer to it.
 */
#include "XlsFixture.h"

#include "platform/office/Workbook.h"

#include <QByteArray>
#include <QDataStream>
#include <QFile>

#include <stdexcept>

namespace testsupport {
namespace {

// Gathers bytes with the low byte first, whatever the machine's own order: u16(0x0809) adds 09 08.
// The calls return the object itself so that they can be chained.
class Bytes
{
public:
    Bytes &u8(quint8 v) { m_data.append(char(v)); return *this; }
    Bytes &u16(quint16 v) { return u8(v & 0xFF).u8(v >> 8); }
    Bytes &u32(quint32 v) { return u16(v & 0xFFFF).u16(v >> 16); }
    Bytes &f64(double v)
    {
        quint64 bits;
        memcpy(&bits, &v, sizeof bits);
        return u32(quint32(bits)).u32(quint32(bits >> 32));
    }
    // Adds neither a length nor an end mark; the callers write what their structure needs.
    Bytes &utf16(const QString &text)
    {
        for (QChar c : text)
            u16(c.unicode());
        return *this;
    }
    Bytes &raw(const QByteArray &bytes) { m_data.append(bytes); return *this; }
    const QByteArray &data() const { return m_data; }
    qsizetype size() const { return m_data.size(); }

private:
    QByteArray m_data;
};

// A record is its type, the length of its body and the body. The length has 16 bits and nothing
// here splits a long body, so bodies must stay small.
QByteArray record(quint16 type, const QByteArray &body)
{
    Bytes b;
    b.u16(type).u16(quint16(body.size())).raw(body);
    return b.data();
}

QByteArray bof(quint16 kind)
{
    return record(0x0809, Bytes().u16(0x0600).u16(kind).u16(0x0DBB).u16(0x07CC).u32(0).u32(0x0006).data());
}

QByteArray xf(quint16 format) { return record(0x00E0, Bytes().u16(0).u16(format).u16(0).u16(0).u32(0).u32(0).u32(0).data()); }

constexpr quint16 kDateXf = 16;   // the cell format of dates: built-in number format 14

// Counting from 30 December 1899 gives Excel's day numbers from 1 March 1900 on, which is 61; 1
// January 2024 is 45292.
double serialOf(const QDate &date) { return double(QDate(1899, 12, 30).daysTo(date)); }

// The names' records: this workbook as the one book they refer to, one reference per sheet listed
// from the last sheet to the first (so that a name's reference number is not its sheet's index),
// then each name as a three-dimensional area.
QByteArray nameRecords(int sheetCount, const QList<XlsName> &names)
{
    if (names.isEmpty())
        return {};
    QByteArray out = record(0x01AE, Bytes().u16(quint16(sheetCount)).u16(0x0401).data());
    Bytes references;
    references.u16(quint16(sheetCount));
    // With three sheets the references are 2, 1, 0, so sheet 0 has reference 2. The formula below
    // finds it with the same reversal, 3 - 1 - 0.
    for (int s = sheetCount - 1; s >= 0; --s)
        references.u16(0).u16(quint16(s)).u16(quint16(s));
    out += record(0x0017, references.data());
    for (const XlsName &n : names) {
        const std::optional<office::CellArea> a = office::ParseCellRef(n.area);
        if (!a)
            throw std::runtime_error("not an area");
        Bytes formula;
        // First and last rows and columns are zero-based and inclusive: an area at row 3 with 3
        // rows gives 2 and 3 + 3 - 2 = 4.
        formula.u8(0x3B).u16(quint16(sheetCount - 1 - n.sheet)).u16(quint16(a->row - 1)).u16(quint16(a->row + a->rows - 2))
            .u16(quint16(a->column - 1)).u16(quint16(a->column + a->columns - 2));
        // The lengths of the name and formula come before both. The name's length has one byte, so
        // 255 characters at most. Scope is stored plus one: -1 gives 0, the whole workbook, and 0
        // gives the first sheet.
        out += record(0x0018, Bytes().u16(0).u8(0).u8(quint8(n.name.size())).u16(quint16(formula.size())).u16(0)
                                  .u16(quint16(n.scope + 1)).u32(0).u8(1).utf16(n.name).raw(formula.data()).data());
    }
    return out;
}

QByteArray workbookStream(const QList<XlsSheet> &sheets, const QList<XlsName> &names)
{
    // Each different text is kept once, and cells refer to it by its index in this list, so the
    // list must be complete before the sheets are made.
    QStringList strings;
    for (const XlsSheet &s : sheets)
        for (const QVariantList &row : s.rows)
            for (const QVariant &v : row)
                if (v.typeId() == QMetaType::QString && !strings.contains(v.toString()))
                    strings.append(v.toString());

    QList<QByteArray> sheetStreams;
    for (const XlsSheet &s : sheets) {
        QByteArray body = bof(0x0010);
        int columns = 0;
        for (const QVariantList &row : s.rows)
            columns = std::max(columns, int(row.size()));
        body += record(0x0200, Bytes().u32(0).u32(quint32(s.rows.size())).u16(0).u16(quint16(columns)).u16(0).data());
        for (int r = 0; r < s.rows.size(); ++r) {
            for (int c = 0; c < s.rows[r].size(); ++c) {
                // Texts are stored as an index and dates as a day number in the date format; other
                // valid values go in as numbers. An invalid value writes no record, which leaves
                // the cell empty.
                const QVariant &v = s.rows[r][c];
                if (v.typeId() == QMetaType::QString)
                    body += record(0x00FD, Bytes().u16(quint16(r)).u16(quint16(c)).u16(15).u32(quint32(strings.indexOf(v.toString()))).data());
                else if (v.typeId() == QMetaType::QDate)
                    body += record(0x0203, Bytes().u16(quint16(r)).u16(quint16(c)).u16(kDateXf).f64(serialOf(v.toDate())).data());
                else if (v.isValid())
                    body += record(0x0203, Bytes().u16(quint16(r)).u16(quint16(c)).u16(15).f64(v.toDouble()).data());
            }
        }
        body += record(0x000A, {});
        sheetStreams.append(body);
    }

    auto globals = [&](const QList<quint32> &offsets) {
        QByteArray g = bof(0x0005);
        g += record(0x0042, Bytes().u16(0x04B0).data());
        g += record(0x0022, Bytes().u16(0).data());
        // Formats are numbered by their order here: these sixteen are 0 to 15, of which cells use
        // 15, and the next one is 16, kDateXf.
        for (int i = 0; i < 16; ++i)
            g += xf(0);
        g += xf(14);
        for (int i = 0; i < sheets.size(); ++i)
            g += record(0x0085, Bytes().u32(offsets.value(i)).u8(0).u8(0).u8(quint8(sheets[i].name.size())).u8(1)
                                    .utf16(sheets[i].name).data());
        g += nameRecords(int(sheets.size()), names);
        Bytes sst;
        sst.u32(quint32(strings.size())).u32(quint32(strings.size()));
        for (const QString &s : strings)
            sst.u16(quint16(s.size())).u8(1).utf16(s);
        g += record(0x00FC, sst.data());
        g += record(0x000A, {});
        return g;
    };
    // The globals hold the sheets' offsets but also come before the sheets, so they are built once
    // with zeros just for their size. An offset takes four bytes whatever its value, so the second
    // build is equally long. With globals of 1000 bytes and a first sheet of 300, the offsets are
    // 1000 and 1300.
    const qsizetype globalsSize = globals(QList<quint32>(sheets.size(), 0)).size();
    QList<quint32> offsets;
    quint32 at = quint32(globalsSize);
    for (const QByteArray &s : sheetStreams) {
        offsets.append(at);
        at += quint32(s.size());
    }
    QByteArray stream = globals(offsets);
    for (const QByteArray &s : sheetStreams)
        stream += s;
    return stream;
}

// Marks in the allocation table for a free sector, the end of a chain and the table's own sector.
// In directory entries kFree also means "no such entry".
constexpr quint32 kFree = 0xFFFFFFFF, kEnd = 0xFFFFFFFE, kFatSector = 0xFFFFFFFD;

QByteArray directoryEntry(const QString &name, quint8 type, quint32 child, quint32 start, quint32 size)
{
    Bytes e;
    if (!name.isEmpty())
        e.utf16(name).u16(0);
    // The name field is always 64 bytes with its end mark, so a name has at most 31 characters.
    // Its length is given in bytes with that mark: "Workbook" gives 18. The whole entry comes to
    // 128 bytes.
    e.raw(QByteArray(64 - e.size(), '\0'));
    e.u16(name.isEmpty() ? 0 : quint16((name.size() + 1) * 2)).u8(type).u8(1).u32(kFree).u32(kFree).u32(child);
    e.raw(QByteArray(16 + 4 + 16, '\0'));   // class id, state bits, times
    e.u32(start).u32(size).u32(0);
    return e.data();
}

} // namespace

void WriteXlsFile(const QString &path, const QList<XlsSheet> &sheets, const QList<XlsName> &names)
{
    QByteArray stream = workbookStream(sheets, names);
    // Streams under 4096 bytes belong in the mini stream, which this file does not have, so a
    // short one is padded with zeros to that size. It is then filled up to whole sectors: 5000
    // bytes take 10 sectors, 5120 bytes.
    const quint32 streamSize = quint32(std::max<qsizetype>(stream.size(), 4096));   // no mini stream
    stream.append(QByteArray(streamSize - stream.size(), '\0'));
    const quint32 streamSectors = (streamSize + 511) / 512;
    stream.append(QByteArray(streamSectors * 512 - stream.size(), '\0'));

    Bytes header;
    header.u32(0xE011CFD0).u32(0xE11AB1A1).raw(QByteArray(16, '\0'));
    header.u16(0x003E).u16(0x0003).u16(0xFFFE).u16(9).u16(6).raw(QByteArray(6, '\0'));
    header.u32(0).u32(1).u32(1).u32(0).u32(0x1000).u32(kEnd).u32(0).u32(kEnd).u32(0);
    header.u32(0);
    for (int i = 1; i < 109; ++i)
        header.u32(kFree);

    // Sector 0 is this table, sector 1 the directory, and the stream runs from sector 2, each
    // entry naming the next sector. The table is one sector of 128 entries, which leaves the
    // stream at most 126 sectors.
    Bytes fat;
    fat.u32(kFatSector).u32(kEnd);
    for (quint32 i = 0; i < streamSectors; ++i)
        fat.u32(i + 1 < streamSectors ? 2 + i + 1 : kEnd);
    while (fat.size() < 512)
        fat.u32(kFree);

    // The root's child is entry 1, the stream, which starts at sector 2. Two empty entries fill
    // the 512-byte sector.
    QByteArray directory = directoryEntry(QStringLiteral("Root Entry"), 5, 1, kEnd, 0)
                           + directoryEntry(QStringLiteral("Workbook"), 2, kFree, 2, streamSize)
                           + directoryEntry(QString(), 0, kFree, 0, 0) + directoryEntry(QString(), 0, kFree, 0, 0);

    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write the .xls fixture");
    // The order must match the sector numbers used above; sector 0 begins right after the 512-byte
    // header.
    file.write(header.data());
    file.write(fat.data());
    file.write(directory);
    file.write(stream);
}

void WriteXlsxFile(const QString &path, const QList<XlsSheet> &sheets)
{
    office::Workbook book;
    for (const XlsSheet &one : sheets) {
        office::Worksheet *sheet = book.addSheet(one.name);
        for (int r = 0; r < one.rows.size(); ++r)
            for (int c = 0; c < one.rows.at(r).size(); ++c)
                if (!one.rows.at(r).at(c).isNull())
                    sheet->setValue(r + 1, c + 1, one.rows.at(r).at(c));
    }
    book.Save(path);
}

} // namespace testsupport
