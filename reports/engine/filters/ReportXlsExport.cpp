// An Excel 97-2003 workbook (BIFF8 records in a compound document): the report's table as one
// sheet, numbers and dates as values with the printed decimals, bold and italic kept, columns as
// wide as on paper.
#include "reports/engine/filters/CompoundFile.h"
#include "reports/engine/filters/ExportFile.h"
#include "reports/engine/filters/ReportCells.h"
#include "reports/engine/filters/ReportFilters.h"

#include "platform/core/QorError.h"
#include "platform/office/CellRef.h"
#include "platform/ui/MessageSink.h"
#include "platform/win/WinMessages.h"

#include <QMap>
#include <QtEndian>

#include <cstring>

namespace rpt {

namespace {

constexpr int MaxRows = 65536;
constexpr int MaxColumns = 256;
constexpr int MaxLabel = 4000;   // characters of a text cell that fit one record
constexpr int FirstCellXf = 16;  // 15 style records and the default cell record come first
constexpr int FirstFormat = 164; // the first number of a workbook's own formats

// A cell as the sheet names it: "A2" for row 1, column 0 (both counted from 0).
QString CellName(int row, int column)
{
    return office::ColumnLetters(column + 1) + QString::number(row + 1);
}

// The first ten cells, then "..." when there are more.
QString ListedCells(const QStringList &cells)
{
    constexpr int Shown = 10;
    return cells.size() > Shown ? cells.mid(0, Shown).join(QStringLiteral(", ")) + QStringLiteral(", ...") : cells.join(QStringLiteral(", "));
}

class Records
{
public:
    Records &Add(quint16 type, const QByteArray &data)
    {
        U16(m_bytes, type);
        U16(m_bytes, quint16(data.size()));
        m_bytes += data;
        return *this;
    }
    QByteArray &Bytes() { return m_bytes; }

    static void U16(QByteArray &b, quint16 v)
    {
        b.append(char(v & 0xFF));
        b.append(char(v >> 8));
    }
    static void U32(QByteArray &b, quint32 v)
    {
        U16(b, quint16(v & 0xFFFF));
        U16(b, quint16(v >> 16));
    }
    static void F64(QByteArray &b, double v)
    {
        quint64 bits;
        std::memcpy(&bits, &v, 8);
        U32(b, quint32(bits & 0xFFFFFFFF));
        U32(b, quint32(bits >> 32));
    }
    // A text as BIFF8 writes it: its length in one byte (short) or two, then UTF-16.
    static QByteArray Text(const QString &text, bool shortLength)
    {
        QByteArray b;
        if (shortLength)
            b.append(char(text.size()));
        else
            U16(b, quint16(text.size()));
        b.append(char(1));
        for (const QChar c : text)
            U16(b, c.unicode());
        return b;
    }

private:
    QByteArray m_bytes;
};

QByteArray Bof(quint16 kind)
{
    QByteArray b;
    Records::U16(b, 0x0600);
    Records::U16(b, kind);
    Records::U16(b, 0x0DBB);
    Records::U16(b, 0x07CC);
    Records::U32(b, 0);
    Records::U32(b, 6);
    return b;
}

QByteArray Font(bool bold, bool italic)
{
    QByteArray b;
    Records::U16(b, 9 * 20);             // 9 points, in twentieths
    Records::U16(b, italic ? 0x02 : 0);
    Records::U16(b, 0x7FFF);             // the window's text colour
    Records::U16(b, bold ? 700 : 400);
    Records::U16(b, 0);
    b.append(char(0)).append(char(0)).append(char(0)).append(char(0));
    return b + Records::Text(QStringLiteral("Arial"), true);
}

QByteArray Xf(int font, int format, bool style, int align)
{
    QByteArray b;
    Records::U16(b, quint16(font));
    Records::U16(b, quint16(format));
    Records::U16(b, style ? 0xFFF5 : 0x0001);
    b.append(char(align | 0x20));        // horizontal alignment, bottom
    b.append(char(0)).append(char(0));
    b.append(char(style ? 0 : 0xF8));    // the cell's own attributes
    Records::U32(b, 0);
    Records::U32(b, 0);
    Records::U16(b, 0x20C0);
    return b;
}

double ExcelDay(const QDateTime &moment)
{
    const double days = QDate(1899, 12, 30).daysTo(moment.date());
    return days + moment.time().msecsSinceStartOfDay() / 86400000.0;
}

} // namespace

void ExportXls(const PreparedReport &report, const QString &path)
{
    const CellTable table = ReportTable(report);
    if (table.rows.size() > MaxRows || table.ColumnCount() > MaxColumns)
        throw qor::Error(QStringLiteral("Báo cáo có %1 dòng, %2 cột: quá giới hạn của tệp Excel 97-2003 (65536 dòng, 256 cột); "
                                        "hãy xuất ra Excel (.xlsx).")
                             .arg(table.rows.size())
                             .arg(table.ColumnCount()));

    // Cell formats by what they hold: font (bold, italic), number format and alignment.
    QMap<QString, int> formats, xfs;
    QList<QByteArray> cellXfs;
    auto xfOf = [&](const TableCell &cell) {
        const QString format = SheetFormat(cell);
        const int align = cell.align == TableCell::Align::Right ? 3 : cell.align == TableCell::Align::Center ? 2 : 0;
        const QString key = QStringLiteral("%1%2%3|%4").arg(cell.bold).arg(cell.italic).arg(align).arg(format);
        if (auto found = xfs.find(key); found != xfs.end())
            return *found;
        int ifmt = 0;
        if (!format.isEmpty()) {
            if (!formats.contains(format))
                formats.insert(format, FirstFormat + int(formats.size()));
            ifmt = formats[format];
        }
        const int font = (cell.bold ? 1 : 0) + (cell.italic ? 2 : 0);
        cellXfs.append(Xf(font, ifmt, false, align));
        const int index = FirstCellXf + int(cellXfs.size()) - 1;
        xfs.insert(key, index);
        return index;
    };

    Records sheet;
    sheet.Add(0x0809, Bof(0x0010));
    QByteArray dims;
    Records::U32(dims, 0);
    Records::U32(dims, quint32(table.rows.size()));
    Records::U16(dims, 0);
    Records::U16(dims, quint16(table.ColumnCount()));
    Records::U16(dims, 0);
    sheet.Add(0x0200, dims);
    const QList<double> widths = SheetColumnWidths(table);
    for (int c = 0; c < table.ColumnCount(); ++c) {
        QByteArray info;
        Records::U16(info, quint16(c));
        Records::U16(info, quint16(c));
        Records::U16(info, quint16(qBound(4.0, widths[c] / 7.0, 255.0) * 256));
        Records::U16(info, 15);
        Records::U16(info, 0);
        Records::U16(info, 0);
        sheet.Add(0x007D, info);
    }
    QStringList cut;   // the cells shortened, as A1 names them
    for (qsizetype r = 0; r < table.rows.size(); ++r) {
        for (const TableCell &cell : table.rows[r].cells) {
            QByteArray b;
            Records::U16(b, quint16(r));
            Records::U16(b, quint16(cell.column));
            Records::U16(b, quint16(xfOf(cell)));
            if (cell.kind == TableCell::Kind::Text) {
                if (cell.text.size() > MaxLabel)
                    cut.append(CellName(int(r), cell.column));
                sheet.Add(0x0204, b + Records::Text(cell.text.left(MaxLabel), false));
            } else {
                Records::F64(b, cell.kind == TableCell::Kind::Number ? cell.number : ExcelDay(cell.moment));
                sheet.Add(0x0203, b);
            }
        }
    }
    QByteArray window;
    Records::U16(window, 0x06B6);
    Records::U16(window, 0);
    Records::U16(window, 0);
    Records::U32(window, 64);
    Records::U16(window, 0);
    Records::U16(window, 0);
    Records::U32(window, 0);
    sheet.Add(0x023E, window);
    sheet.Add(0x000A, {});

    Records book;
    book.Add(0x0809, Bof(0x0005));
    QByteArray codePage;
    Records::U16(codePage, 1200);   // texts are UTF-16
    book.Add(0x0042, codePage);
    QByteArray window1;
    for (quint16 v : {0, 0, 0x3000, 0x2000, 0x0038, 0, 0, 1, 0x0258})
        Records::U16(window1, v);
    book.Add(0x003D, window1);
    for (int f = 0; f < 4; ++f)
        book.Add(0x0031, Font(f & 1, f & 2));
    for (auto it = formats.begin(); it != formats.end(); ++it) {
        QByteArray b;
        Records::U16(b, quint16(it.value()));
        book.Add(0x041E, b + Records::Text(it.key(), false));
    }
    for (int i = 0; i < 15; ++i)
        book.Add(0x00E0, Xf(0, 0, true, 0));
    book.Add(0x00E0, Xf(0, 0, false, 0));
    for (const QByteArray &xf : cellXfs)
        book.Add(0x00E0, xf);
    QByteArray normal;
    Records::U16(normal, 0x8000);
    normal.append(char(0)).append(char(0xFF));
    book.Add(0x0293, normal);
    const QString name = QStringLiteral("Báo cáo");
    const int sheetOffsetAt = int(book.Bytes().size()) + 4;
    QByteArray bound;
    Records::U32(bound, 0);
    Records::U16(bound, 0);
    book.Add(0x0085, bound + Records::Text(name, true));
    book.Add(0x000A, {});
    QByteArray &stream = book.Bytes();
    qToLittleEndian<quint32>(quint32(stream.size()), stream.data() + sheetOffsetAt);
    stream += sheet.Bytes();
    WriteExportFile(path, CompoundFileOf(QStringLiteral("Workbook"), stream));
    if (!cut.isEmpty())
        ui::MessageBoxW(0,
                        QStringLiteral("Đã ghi tệp \"%1\", nhưng %2 ô có chữ dài hơn 4.000 ký tự đã bị cắt còn 4.000 ký tự (%3): "
                                       "tệp Excel 97-2003 không giữ hết. Hãy xuất ra Excel (.xlsx) để giữ đủ chữ.")
                            .arg(path)
                            .arg(cut.size())
                            .arg(ListedCells(cut)),
                        QStringLiteral("Xuất báo cáo"), win::MB_OK | win::MB_ICONWARNING);
}

} // namespace rpt
