// An Excel 97-2003 workbook (BIFF8 records in a compound document): the report's table as one
// sheet, numbers and dates as values with the printed decimals, bold and italic kept, columns as
// wide as on paper.
#include "reports/engine/filters/BiffRecords.h"
#include "reports/engine/filters/CompoundFile.h"
#include "reports/engine/filters/ExportFile.h"
#include "reports/engine/filters/ReportCells.h"
#include "reports/engine/filters/ReportFilters.h"

#include "platform/core/QorError.h"
#include "platform/office/CellRef.h"
#include "platform/ui/MessageSink.h"
#include "platform/win/WinMessages.h"

#include <QMap>

namespace rpt {

namespace {

constexpr int MaxRows = 65536;
constexpr int MaxColumns = 256;
// At two bytes each, 4000 characters take 8000 of the 8224 bytes a BIFF8 record may hold, leaving
// room for the cell's own fields.
constexpr int MaxLabel = 4000;   // characters of a text cell that fit one record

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

} // namespace

void ExportXls(const PreparedReport &report, const QString &path)
{
    const CellTable table = ReportTable(report);
    // Checked before anything is built: the casts to quint16 below rely on rows ending at 65535
    // and columns at 255.
    if (table.rows.size() > MaxRows || table.ColumnCount() > MaxColumns)
        throw qor::Error(QStringLiteral("Báo cáo có %1 dòng, %2 cột: quá giới hạn của tệp Excel 97-2003 (65536 dòng, 256 cột); "
                                        "hãy xuất ra Excel (.xlsx).")
                             .arg(table.rows.size())
                             .arg(table.ColumnCount()));

    // Cell formats by what they hold: font (bold, italic), number format and alignment.
    QMap<QString, int> formats, xfs;
    // A format's place in this list decides its index, so entries are only ever appended.
    QList<QByteArray> cellXfs;
    // Returns the index of the cell's format, adding it at first use. Bold, italic and alignment
    // are single digits in the key, so a bold, right-aligned cell has "103|" and then its number
    // format.
    auto xfOf = [&](const TableCell &cell) {
        const QString format = SheetFormat(cell);
        const int align = cell.align == TableCell::Align::Right ? 3 : cell.align == TableCell::Align::Center ? 2 : 0;
        const QString key = QStringLiteral("%1%2%3|%4").arg(cell.bold).arg(cell.italic).arg(align).arg(format);
        if (auto found = xfs.find(key); found != xfs.end())
            return *found;
        int ifmt = 0;
        // A cell without a number format keeps 0; a new format takes the next number after those
        // already in the map.
        if (!format.isEmpty()) {
            if (!formats.contains(format))
                formats.insert(format, BiffFirstFormat + int(formats.size()));
            ifmt = formats[format];
        }
        // Gives 0 plain, 1 bold, 2 italic, 3 both, so the workbook's fonts must stand in that
        // order.
        const int font = (cell.bold ? 1 : 0) + (cell.italic ? 2 : 0);
        cellXfs.append(BiffXf(font, ifmt, false, align));
        const int index = BiffFirstCellXf + int(cellXfs.size()) - 1;
        xfs.insert(key, index);
        return index;
    };

    BiffRecords sheet;
    sheet.Add(0x0809, BiffBof(0x0010));
    QByteArray dims;
    // Both ends are one past the last row and column. The row end needs 32 bits, as 65536 does not
    // fit in 16.
    BiffRecords::U32(dims, 0);
    BiffRecords::U32(dims, quint32(table.rows.size()));
    BiffRecords::U16(dims, 0);
    BiffRecords::U16(dims, quint16(table.ColumnCount()));
    BiffRecords::U16(dims, 0);
    sheet.Add(0x0200, dims);
    const QList<double> widths = SheetColumnWidths(table);
    for (int c = 0; c < table.ColumnCount(); ++c) {
        QByteArray info;
        BiffRecords::U16(info, quint16(c));
        BiffRecords::U16(info, quint16(c));
        // Width in 256ths of a character, at 7 units to the character: 70 units give 10
        // characters, or 2560. The upper bound keeps the value within 16 bits (255 * 256 = 65280).
        BiffRecords::U16(info, quint16(qBound(4.0, widths[c] / 7.0, 255.0) * 256));
        BiffRecords::U16(info, 15);
        BiffRecords::U16(info, 0);
        BiffRecords::U16(info, 0);
        sheet.Add(0x007D, info);
    }
    QStringList cut;   // the cells shortened, as A1 names them
    for (qsizetype r = 0; r < table.rows.size(); ++r) {
        for (const TableCell &cell : table.rows[r].cells) {
            QByteArray b;
            BiffRecords::U16(b, quint16(r));
            BiffRecords::U16(b, quint16(cell.column));
            BiffRecords::U16(b, quint16(xfOf(cell)));
            if (cell.kind == TableCell::Kind::Text) {
                // Only noted here; the shortening is left() below. A text of exactly 4000
                // characters stays whole.
                if (cell.text.size() > MaxLabel)
                    cut.append(CellName(int(r), cell.column));
                sheet.Add(0x0204, b + BiffRecords::Text(cell.text.left(MaxLabel), false));
            } else {
                // A date is stored as a plain number too, and it is the cell's format that makes
                // it read as a date.
                BiffRecords::F64(b, cell.kind == TableCell::Kind::Number ? cell.number : BiffDay(cell.moment));
                sheet.Add(0x0203, b);
            }
        }
    }
    // Must come after the cell loop, because xfOf fills formats and cellXfs while the cells are
    // written.
    const QByteArray stream = BiffWorkbookStream(formats, cellXfs, QStringLiteral("Báo cáo"), sheet.Bytes());
    WriteExportFile(path, CompoundFileOf(QStringLiteral("Workbook"), stream));
    // The message says the file has been written, so it has to stay after the write.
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
