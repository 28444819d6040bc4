// The converted sheet as an Excel 97-2003 workbook: cells as values, the totals as SUM formulas
// that carry their results (a reader that does not calculate still shows them), the merged
// headers centred.
#include "reports/forms/ConvertedSheet.h"

#include "platform/core/QorError.h"
#include "platform/office/CellRef.h"
#include "reports/engine/filters/BiffRecords.h"
#include "reports/engine/filters/CompoundFile.h"
#include "reports/engine/filters/ExportFile.h"

#include <QDateTime>

namespace {

using rpt::BiffRecords;

// Rows count from 0, so the last row that fits is 65535.
constexpr int kXlsRows = 65536;
constexpr int kXlsLabel = 4000;   // characters of a text that fit one cell record
constexpr int kGeneralXf = 15;    // the default cell format

enum class XlsLook { Right, Centred, Date, DateTime };

// Hands out cell format numbers, building each look the first time it is asked for. A number is
// the look's position in the list plus BiffFirstCellXf, so the list may only grow at its end. The
// lists must be read after the last cell has asked for its look, or formats already used in cells
// would be missing from the workbook.
class XlsLooks
{
public:
    int Of(XlsLook look)
    {
        if (const auto found = m_xfs.constFind(int(look)); found != m_xfs.cend())
            return *found;
        int format = 0, align = 0, vertical = 2;
        if (look == XlsLook::Right)
            align = 3;
        else if (look == XlsLook::Centred)
            align = 2, vertical = 1;
        else
            format = FormatNumber(look == XlsLook::Date ? QStringLiteral("dd/mm/yyyy") : QStringLiteral("dd/mm/yyyy hh:mm:ss"));
        m_cellXfs.append(rpt::BiffXf(0, format, false, align, vertical));
        // The look was appended just before, hence the minus one: the first look gets
        // BiffFirstCellXf itself, the second one more.
        return m_xfs[int(look)] = rpt::BiffFirstCellXf + int(m_cellXfs.size()) - 1;
    }
    const QMap<QString, int> &Formats() const { return m_formats; }
    const QList<QByteArray> &CellXfs() const { return m_cellXfs; }

private:
    int FormatNumber(const QString &format)
    {
        // The number is taken from the map's size before the insert, so formats are numbered
        // without gaps in the order they are first needed.
        if (!m_formats.contains(format))
            m_formats.insert(format, rpt::BiffFirstFormat + int(m_formats.size()));
        return m_formats[format];
    }
    QMap<int, int> m_xfs;
    QMap<QString, int> m_formats;
    QList<QByteArray> m_cellXfs;
};

// The six bytes that open each cell record: row, column and cell format, two bytes each. Rows fit
// in two bytes because CheckFitsXls has run before.
QByteArray CellStart(int row, int column, int xf)
{
    QByteArray b;
    BiffRecords::U16(b, quint16(row));
    BiffRecords::U16(b, quint16(column));
    BiffRecords::U16(b, quint16(xf));
    return b;
}

// "=SUM(H12:H14)" as its tokens: the area (relative rows and columns, in order), then SUM of one
// argument.
QByteArray SumTokens(const ConvertedSheet::Sum &sum)
{
    QByteArray t;
    t.append(char(0x25));
    // The area must run from the smaller row to the larger, whichever way round the sum was given;
    // SumOf covers the same rows.
    BiffRecords::U16(t, quint16(std::min(sum.firstRow, sum.lastRow)));
    BiffRecords::U16(t, quint16(std::max(sum.firstRow, sum.lastRow)));
    // The two top bits mark the row and the column as relative, and the rest is the column: column
    // 7 gives 0xC007. First and last column are the same, as a sum covers one column.
    BiffRecords::U16(t, quint16(0xC000 | sum.column));
    BiffRecords::U16(t, quint16(0xC000 | sum.column));
    t.append(char(0x42)).append(char(1));
    BiffRecords::U16(t, 4);
    return t;
}

// Refuses what the older form cannot hold, before any byte is produced. The message names the
// offending cell as the user sees it: row 4, column 2 is C5.
void CheckFitsXls(const ConvertedSheet &sheet, const QString &path)
{
    int lastRow = 0;
    for (auto it = sheet.cells.cbegin(); it != sheet.cells.cend(); ++it) {
        lastRow = std::max(lastRow, it.key().first);
        // A text of exactly 4000 characters passes; 4001 is refused.
        if (it->value.typeId() == QMetaType::QString && it->value.toString().size() > kXlsLabel)
            throw qor::Error(QStringLiteral("Không ghi được tệp \"%1\": ô %2 có chữ dài hơn 4.000 ký tự, tệp Excel 97-2003 không "
                                            "giữ hết; hãy lưu thành tệp .xlsx.")
                                 .arg(path, office::ColumnLetters(it.key().second + 1) + QString::number(it.key().first + 1)));
    }
    // A total may lie below the last cell, so its row counts towards the limit too.
    for (const ConvertedSheet::Sum &s : sheet.sums)
        lastRow = std::max(lastRow, s.row);
    // The last row index 65535 passes; 65536 is refused and reported as 65537 rows.
    if (lastRow >= kXlsRows)
        throw qor::Error(QStringLiteral("Không ghi được tệp \"%1\": báo cáo có %2 dòng, quá giới hạn 65536 dòng của tệp Excel "
                                        "97-2003; hãy lưu thành tệp .xlsx.")
                             .arg(path)
                             .arg(lastRow + 1));
}

} // namespace

void WriteConvertedXls(const ConvertedSheet &sheet, const QString &path)
{
    CheckFitsXls(sheet, path);
    XlsLooks looks;
    BiffRecords records;
    records.Add(0x0809, rpt::BiffBof(0x0010));
    // Both end up one past the last index used, which is what the dimensions record takes: with
    // the last cell in row 13 and a total in row 14, rows is 15. An empty sheet leaves them 0.
    int rows = 0, columns = 0;
    for (auto it = sheet.cells.cbegin(); it != sheet.cells.cend(); ++it)
        rows = std::max(rows, it.key().first + 1), columns = std::max(columns, it.key().second + 1);
    for (const ConvertedSheet::Sum &s : sheet.sums)
        rows = std::max(rows, s.row + 1), columns = std::max(columns, s.column + 1);
    QByteArray dimensions;
    BiffRecords::U32(dimensions, 0);
    BiffRecords::U32(dimensions, quint32(rows));
    BiffRecords::U16(dimensions, 0);
    BiffRecords::U16(dimensions, quint16(columns));
    BiffRecords::U16(dimensions, 0);
    records.Add(0x0200, dimensions);

    // Only the top-left cell of each merged area is entered, as its text is the one shown across
    // the area.
    QMap<std::pair<int, int>, int> mergedLook;
    for (const ConvertedSheet::Merge &m : sheet.merges)
        mergedLook[{m.firstRow, m.firstColumn}] = looks.Of(XlsLook::Centred);
    for (auto it = sheet.cells.cbegin(); it != sheet.cells.cend(); ++it) {
        const auto [row, col] = it.key();
        const QVariant &value = it->value;
        // The centred look of a merged area wins over the cell's own right alignment.
        int xf = mergedLook.value(it.key(), it->alignRight ? looks.Of(XlsLook::Right) : kGeneralXf);
        switch (value.typeId()) {
        case QMetaType::Double:
        case QMetaType::Int:
        case QMetaType::LongLong: {
            QByteArray b = CellStart(row, col, xf);
            BiffRecords::F64(b, value.toDouble());
            records.Add(0x0203, b);
            break;
        }
        case QMetaType::QDate:
        case QMetaType::QDateTime: {
            const bool day = value.typeId() == QMetaType::QDate;
            // A date is stored as a number, and only its format makes it show as a date. So this
            // look replaces the one chosen above, and alignment or merging does not change it.
            xf = looks.Of(day ? XlsLook::Date : XlsLook::DateTime);
            QByteArray b = CellStart(row, col, xf);
            // A plain date is taken at midnight, since BiffDay is given a date and time.
            BiffRecords::F64(b, rpt::BiffDay(day ? QDateTime(value.toDate(), QTime(0, 0)) : value.toDateTime()));
            records.Add(0x0203, b);
            break;
        }
        case QMetaType::Bool:
            // The second byte marks the first as a truth value and not an error code.
            records.Add(0x0205, CellStart(row, col, xf).append(char(value.toBool() ? 1 : 0)).append(char(0)));
            break;
        default:
            // Anything else goes out as its text; a cell with no value becomes an empty text.
            records.Add(0x0204, CellStart(row, col, xf) + BiffRecords::Text(value.toString(), false));
            break;
        }
    }
    for (const ConvertedSheet::Sum &s : sheet.sums) {
        // The record's order is fixed: cell start (6 bytes), result (8), flags (2), an unused
        // field (4), token length (2), then the tokens. With the 13 bytes from SumTokens that
        // makes 35.
        QByteArray b = CellStart(s.row, s.column, kGeneralXf);
        BiffRecords::F64(b, sheet.SumOf(s));
        BiffRecords::U16(b, 0x0001);   // worked out again whenever the sheet is
        BiffRecords::U32(b, 0);
        const QByteArray tokens = SumTokens(s);
        BiffRecords::U16(b, quint16(tokens.size()));
        records.Add(0x0006, b + tokens);
    }

    QByteArray merges;
    if (!sheet.merges.isEmpty()) {
        BiffRecords::U16(merges, quint16(sheet.merges.size()));
        // The record wants both rows before both columns, unlike the field order of Merge.
        for (const ConvertedSheet::Merge &m : sheet.merges)
            for (int v : {m.firstRow, m.lastRow, m.firstColumn, m.lastColumn})
                BiffRecords::U16(merges, quint16(v));
        // The merged areas get a record list of their own because they are handed over apart from
        // the cell records. Without merges the bytes stay empty and no such record is written.
        BiffRecords list;
        list.Add(0x00E5, merges);
        merges = list.Bytes();
    }
    // The looks are read only here, when the loops above have asked for all they need. The file is
    // written last, from the finished stream.
    const QByteArray stream = rpt::BiffWorkbookStream(looks.Formats(), looks.CellXfs(), QStringLiteral("Sheet1"), records.Bytes(), merges);
    rpt::WriteExportFile(path, rpt::CompoundFileOf(QStringLiteral("Workbook"), stream));
}
