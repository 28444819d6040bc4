// An Excel 2003 XML spreadsheet: the report's table as one worksheet, numbers and dates as
// values with the printed decimals, bold and italic kept, columns as wide as on paper.
#include "reports/engine/filters/ExportFile.h"
#include "reports/engine/filters/ReportCells.h"
#include "reports/engine/filters/ReportFilters.h"

#include <QMap>

namespace rpt {

namespace {

// Date and date-time cells share one form with the time always written; how much of it shows is up
// to the cell's style.
QString DataXml(const TableCell &cell)
{
    switch (cell.kind) {
    case TableCell::Kind::Number:
        return QStringLiteral("<Data ss:Type=\"Number\">%1</Data>").arg(PlainNumber(cell.number));
    case TableCell::Kind::Date:
    case TableCell::Kind::DateTime:
        return QStringLiteral("<Data ss:Type=\"DateTime\">%1</Data>")
            .arg(cell.moment.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")));
    case TableCell::Kind::Text:
        break;
    }
    // The line break is replaced after XmlText, which would otherwise escape the ampersand of
    // "&#10;" and show it as text.
    return QStringLiteral("<Data ss:Type=\"String\">%1</Data>").arg(XmlText(cell.text).replace(u'\n', QStringLiteral("&#10;")));
}

} // namespace

void ExportXmlSpreadsheet(const PreparedReport &report, const QString &path)
{
    const CellTable table = ReportTable(report);
    QMap<QString, QString> styleIds;
    QString styles;
    // Returns the style id for the cell's look, writing the Style element only at the first cell
    // that needs it. Ids run s1, s2 and so on in order of first use.
    auto styleOf = [&](const TableCell &cell) {
        const QString format = SheetFormat(cell);
        const QString key = QStringLiteral("%1%2|%3").arg(cell.bold).arg(cell.italic).arg(format);
        auto found = styleIds.find(key);
        if (found != styleIds.end())
            return *found;
        const QString id = QStringLiteral("s%1").arg(styleIds.size() + 1);
        styleIds.insert(key, id);
        styles += QStringLiteral("<Style ss:ID=\"%1\"><Font%2%3/>%4</Style>\n")
                      .arg(id, cell.bold ? QStringLiteral(" ss:Bold=\"1\"") : QString(),
                           cell.italic ? QStringLiteral(" ss:Italic=\"1\"") : QString(),
                           format.isEmpty() ? QString() : QStringLiteral("<NumberFormat ss:Format=\"%1\"/>").arg(format));
        return id;
    };
    QString body;
    // Columns have to stand before the rows in the table. Widths are in points, with one decimal.
    for (double width : SheetColumnWidths(table))
        body += QStringLiteral("<Column ss:Width=\"%1\"/>\n").arg(width * PointsPerUnit, 0, 'f', 1);
    for (const TableRow &row : table.rows) {
        // A row without cells is still written, so the rows after it keep their place.
        body += QStringLiteral("<Row>");
        int next = 0;
        for (const TableCell &cell : row.cells) {
            // A cell follows the one before it unless ss:Index, counted from 1, says otherwise.
            // After a cell in column 0 that spans two, the next one is in column 2 while next is
            // 1, so it gets index 3.
            body += QStringLiteral("<Cell%1 ss:StyleID=\"%2\">%3</Cell>")
                        .arg(cell.column != next ? QStringLiteral(" ss:Index=\"%1\"").arg(cell.column + 1) : QString(),
                             styleOf(cell), DataXml(cell));
            next = cell.column + 1;
        }
        body += QStringLiteral("</Row>\n");
    }
    // Styles come first in the file but are known only once the rows are built, so the whole is
    // put together here.
    const QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<?mso-application progid=\"Excel.Sheet\"?>\n"
                                       "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\" "
                                       "xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">\n<Styles>\n")
                        + styles
                        + QStringLiteral("</Styles>\n<Worksheet ss:Name=\"Báo cáo\">\n<Table>\n") + body
                        + QStringLiteral("</Table>\n</Worksheet>\n</Workbook>\n");
    WriteExportFile(path, xml.toUtf8());
}

} // namespace rpt
