#include "platform/office/XlsNames.h"

#include <QtEndian>

namespace office {
namespace {

constexpr quint16 kEof = 0x000A, kFilePass = 0x002F, kBoundSheet = 0x0085, kExternSheet = 0x0017, kSupBook = 0x01AE,
                  kName = 0x0018;
// Name flags: a built-in name (print area ...), a macro or a function.
constexpr quint16 kNotPlainName = 0x0020 | 0x0002 | 0x0004 | 0x0008;

struct SheetRange
{
    int supBook = 0;
    int first = 0, last = 0;
};

struct BiffGlobals
{
    QStringList sheets;            // in the order of the workbook's sheets
    int internalSupBook = -1;      // the entry that stands for this workbook
    int supBooks = 0;
    QList<SheetRange> references;  // what a name's reference number points to
};

quint16 LittleU16(const QByteArray &b, qsizetype at) { return qFromLittleEndian<quint16>(b.constData() + at); }

// A BIFF8 text without its length: a flag byte (compressed or UTF-16), then the characters.
QString BiffChars(const QByteArray &b, qsizetype at, int count, qsizetype &end)
{
    if (at >= b.size())
        return end = b.size() + 1, QString();
    const bool wide = b[at] & 1;
    ++at;
    end = at + (wide ? 2 * count : count);
    if (end > b.size())
        return QString();
    if (wide)
        return QString::fromUtf16(reinterpret_cast<const char16_t *>(b.constData() + at), count);
    return QString::fromLatin1(b.constData() + at, count);
}

// The reference of a name's formula when it is one cell or area of one sheet of this workbook.
std::optional<CellArea> ReferenceOf(const QByteArray &formula, const BiffGlobals &g)
{
    if (formula.size() < 1)
        return std::nullopt;
    const quint8 token = quint8(formula[0]) & 0x1F;   // the class bits (0x20, 0x40) aside
    const bool area = token == 0x1B;
    if ((token != 0x1A && !area) || formula.size() != (area ? 11 : 7))
        return std::nullopt;
    const int xti = LittleU16(formula, 1);
    if (xti >= g.references.size())
        return std::nullopt;
    const SheetRange &r = g.references[xti];
    if (r.supBook != g.internalSupBook || r.first != r.last || r.first < 0 || r.first >= g.sheets.size())
        return std::nullopt;
    CellArea a;
    a.sheet = g.sheets[r.first];
    const int firstRow = LittleU16(formula, 3);
    const int lastRow = area ? LittleU16(formula, 5) : firstRow;
    const int firstColumn = LittleU16(formula, area ? 7 : 5) & 0x3FFF;
    const int lastColumn = area ? LittleU16(formula, 9) & 0x3FFF : firstColumn;
    a.row = std::min(firstRow, lastRow) + 1;
    a.rows = std::abs(lastRow - firstRow) + 1;
    a.column = std::min(firstColumn, lastColumn) + 1;
    a.columns = std::abs(lastColumn - firstColumn) + 1;
    return a;
}

void ReadName(const QByteArray &body, const BiffGlobals &g, Workbook &book)
{
    if (body.size() < 15)
        return;
    const quint16 flags = LittleU16(body, 0);
    const int nameLength = quint8(body[3]);
    const int formulaLength = LittleU16(body, 4);
    const int sheet = LittleU16(body, 8);   // from 1; 0 for the workbook's own names
    if (flags & kNotPlainName)
        return;
    qsizetype end = 0;
    const QString name = BiffChars(body, 14, nameLength, end);
    if (name.isEmpty() || end + formulaLength > body.size())
        return;
    const std::optional<CellArea> area = ReferenceOf(body.mid(end, formulaLength), g);
    if (!area || sheet > g.sheets.size())
        return;
    const QString owner = sheet > 0 ? g.sheets[sheet - 1] : QString();
    if ((!owner.isEmpty() && !book.sheet(owner)) || !book.sheet(area->sheet))
        return;
    book.setName({name, u'=' + FormatCellRef(*area, false, true), owner});
}

} // namespace

void ReadXlsNames(const QByteArray &stream, Workbook &book)
{
    BiffGlobals g;
    QList<QByteArray> names;
    for (qsizetype at = 0; at + 4 <= stream.size();) {
        const quint16 type = LittleU16(stream, at);
        const quint16 size = LittleU16(stream, at + 2);
        const QByteArray body = stream.mid(at + 4, size);
        at += 4 + size;
        if (body.size() < size || type == kEof || type == kFilePass)
            break;
        if (type == kBoundSheet && body.size() >= 8) {
            qsizetype end = 0;
            g.sheets << BiffChars(body, 7, quint8(body[6]), end);
        } else if (type == kSupBook) {
            // This workbook's own entry: its sheet count, then the marker 0x0401.
            if (body.size() == 4 && LittleU16(body, 2) == 0x0401 && g.internalSupBook < 0)
                g.internalSupBook = g.supBooks;
            ++g.supBooks;
        } else if (type == kExternSheet && body.size() >= 2) {
            const int count = LittleU16(body, 0);
            for (int i = 0; i < count && 2 + 6 * (i + 1) <= body.size(); ++i)
                g.references.append({LittleU16(body, 2 + 6 * i), qint16(LittleU16(body, 4 + 6 * i)),
                                     qint16(LittleU16(body, 6 + 6 * i))});
        } else if (type == kName) {
            names << body;   // read once the references, which follow the names, are known
        }
    }
    for (const QByteArray &body : names)
        ReadName(body, g, book);
}

} // namespace office
