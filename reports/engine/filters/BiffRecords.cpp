/*
 * Builds a one-sheet workbook stream out of little-endian records, each a type, a length and its
 * data. The number helpers and Text append a record's fields to a byte array, and Add puts the
 * type and length before it. BiffWorkbookStream finishes the sheet in one buffer and the globals
 * in another, then writes the sheet's offset into the globals once their size is known and joins
 * the two. Cells refer to fonts and formats by number, so the order in which those records are
 * added matters.
 */
#include "reports/engine/filters/BiffRecords.h"

#include <QtEndian>

#include <cstring>

namespace rpt {

// The length counts the data alone, not the four bytes of type and length before it. It has 16
// bits, so the caller must keep the data of one record within that.
BiffRecords &BiffRecords::Add(quint16 type, const QByteArray &data)
{
    U16(m_bytes, type);
    U16(m_bytes, quint16(data.size()));
    m_bytes += data;
    return *this;
}

// Shifting instead of copying memory puts the low byte first on any machine: 0x0600 becomes 00 06.
void BiffRecords::U16(QByteArray &b, quint16 v)
{
    b.append(char(v & 0xFF));
    b.append(char(v >> 8));
}

void BiffRecords::U32(QByteArray &b, quint32 v)
{
    U16(b, quint16(v & 0xFFFF));
    U16(b, quint16(v >> 16));
}

void BiffRecords::F64(QByteArray &b, double v)
{
    quint64 bits;
    // Copies the bit pattern, not the value; the low half then goes out first, as for the
    // integers.
    std::memcpy(&bits, &v, 8);
    U32(b, quint32(bits & 0xFFFFFFFF));
    U32(b, quint32(bits >> 32));
}

QByteArray BiffRecords::Text(const QString &text, bool shortLength)
{
    QByteArray b;
    // The length counts UTF-16 units, so a character outside the basic plane counts as two. The
    // short form has room for 255.
    if (shortLength)
        b.append(char(text.size()));
    else
        U16(b, quint16(text.size()));
    // This flag says that the characters take two bytes each, which the loop below relies on.
    b.append(char(1));
    for (const QChar c : text)
        U16(b, c.unicode());
    return b;
}

QByteArray BiffBof(quint16 kind)
{
    QByteArray b;
    BiffRecords::U16(b, 0x0600);
    BiffRecords::U16(b, kind);
    BiffRecords::U16(b, 0x0DBB);
    BiffRecords::U16(b, 0x07CC);
    BiffRecords::U32(b, 0);
    BiffRecords::U32(b, 6);
    return b;
}

namespace {

QByteArray BiffFont(bool bold, bool italic)
{
    QByteArray b;
    BiffRecords::U16(b, 9 * 20);             // 9 points, in twentieths
    BiffRecords::U16(b, italic ? 0x02 : 0);
    BiffRecords::U16(b, 0x7FFF);             // the window's text colour
    BiffRecords::U16(b, bold ? 700 : 400);
    BiffRecords::U16(b, 0);
    b.append(char(0)).append(char(0)).append(char(0)).append(char(0));
    return b + BiffRecords::Text(QStringLiteral("Arial"), true);
}

} // namespace

QByteArray BiffXf(int font, int format, bool style, int align, int vertical)
{
    QByteArray b;
    BiffRecords::U16(b, quint16(font));
    BiffRecords::U16(b, quint16(format));
    BiffRecords::U16(b, style ? 0xFFF5 : 0x0001);
    // Both alignments share one byte, the vertical one from bit 4 up: right (3) and centred (1)
    // give 0x13.
    b.append(char(align | (vertical << 4)));
    b.append(char(0)).append(char(0));
    b.append(char(style ? 0 : 0xF8));    // the cell's own attributes
    BiffRecords::U32(b, 0);
    BiffRecords::U32(b, 0);
    BiffRecords::U16(b, 0x20C0);
    return b;
}

// The whole part counts days from 30 December 1899 and the fraction is the time of day: 1 January
// 2000 at 18:00 gives 36526.75. That starting day agrees with Excel's own count from 1 March 1900
// on.
double BiffDay(const QDateTime &moment)
{
    const double days = QDate(1899, 12, 30).daysTo(moment.date());
    return days + moment.time().msecsSinceStartOfDay() / 86400000.0;
}

QByteArray BiffWorkbookStream(const QMap<QString, int> &formats, const QList<QByteArray> &cellXfs, const QString &sheetName,
                              const QByteArray &sheetRecords, const QByteArray &afterWindow)
{
    BiffRecords sheet;
    sheet.Bytes() = sheetRecords;
    QByteArray window;
    BiffRecords::U16(window, 0x06B6);
    BiffRecords::U16(window, 0);
    BiffRecords::U16(window, 0);
    BiffRecords::U32(window, 64);
    BiffRecords::U16(window, 0);
    BiffRecords::U16(window, 0);
    BiffRecords::U32(window, 0);
    sheet.Add(0x023E, window);
    sheet.Bytes() += afterWindow;
    sheet.Add(0x000A, {});

    BiffRecords book;
    book.Add(0x0809, BiffBof(0x0005));
    QByteArray codePage;
    BiffRecords::U16(codePage, 1200);   // texts are UTF-16
    book.Add(0x0042, codePage);
    QByteArray window1;
    for (quint16 v : {0, 0, 0x3000, 0x2000, 0x0038, 0, 0, 1, 0x0258})
        BiffRecords::U16(window1, v);
    book.Add(0x003D, window1);
    // Bit 0 of f is bold and bit 1 italic, so the position of each font is the number BiffXf
    // takes.
    for (int f = 0; f < 4; ++f)
        book.Add(0x0031, BiffFont(f & 1, f & 2));
    // The map runs in the order of the format texts, not of their numbers; each record carries its
    // own number, so this does no harm.
    for (auto it = formats.begin(); it != formats.end(); ++it) {
        QByteArray b;
        BiffRecords::U16(b, quint16(it.value()));
        book.Add(0x041E, b + BiffRecords::Text(it.key(), false));
    }
    // These fifteen and the default after them must stay in step with BiffFirstCellXf: cellXfs[0]
    // becomes record 16.
    for (int i = 0; i < 15; ++i)
        book.Add(0x00E0, BiffXf(0, 0, true, 0));
    book.Add(0x00E0, BiffXf(0, 0, false, 0));
    for (const QByteArray &xf : cellXfs)
        book.Add(0x00E0, xf);
    QByteArray normal;
    BiffRecords::U16(normal, 0x8000);
    normal.append(char(0)).append(char(0xFF));
    book.Add(0x0293, normal);
    // Skips the type and length of the record added next, to reach the offset field at the start
    // of its data, which holds zero until the globals are complete.
    const int sheetOffsetAt = int(book.Bytes().size()) + 4;
    QByteArray bound;
    BiffRecords::U32(bound, 0);
    BiffRecords::U16(bound, 0);
    book.Add(0x0085, bound + BiffRecords::Text(sheetName, true));
    book.Add(0x000A, {});
    QByteArray &stream = book.Bytes();
    // The sheet follows the globals directly, so their final size is its offset. A record added to
    // the globals after this would make it wrong.
    qToLittleEndian<quint32>(quint32(stream.size()), stream.data() + sheetOffsetAt);
    return stream + sheet.Bytes();
}

} // namespace rpt
