// A web page: each page of the report a table of its cells, the columns as wide as on paper.
#include "reports/engine/filters/ExportFile.h"
#include "reports/engine/filters/ReportCells.h"
#include "reports/engine/filters/ReportFilters.h"

namespace rpt {

namespace {

// Turns each page into a table through PageTable, and the table into markup through PageTableHtml,
// which asks CellStyle for the look of each cell. Column widths and row heights come from the
// table, while the font family is set once for the body. The pages' tables follow one another in a
// single string that is written at the end, so a report without pages still gives a complete
// document with an empty body.
QString CellStyle(const TableCell &cell)
{
    QString style = QStringLiteral("font-size:%1pt;").arg(cell.fontSize);
    if (cell.bold)
        style += QStringLiteral("font-weight:bold;");
    if (cell.italic)
        style += QStringLiteral("font-style:italic;");
    if (cell.align == TableCell::Align::Right)
        style += QStringLiteral("text-align:right;");
    else if (cell.align == TableCell::Align::Center)
        style += QStringLiteral("text-align:center;");
    return style;
}

QString PageTableHtml(const CellTable &table)
{
    // Widths go as attributes too: some readers take no style sheet.
    double total = 0;
    // The total is summed before rounding: widths of 100.4 and 50.4 give a table of 151 with
    // columns of 100 and 50.
    for (double width : table.widths)
        total += width;
    QString out = QStringLiteral("<table class=\"page\" width=\"%1\" cellspacing=\"0\" cellpadding=\"1\">\n<colgroup>").arg(qRound(total));
    for (double width : table.widths)
        out += QStringLiteral("<col width=\"%1\" style=\"width:%1px\">").arg(qRound(width));
    out += QStringLiteral("</colgroup>\n");
    for (const TableRow &row : table.rows) {
        out += QStringLiteral("<tr style=\"height:%1px\">").arg(qRound(row.height));
        // The first column not yet filled in this row. With a cell at column 0 spanning 2 and the
        // next at column 4, it stands at 2 after the first cell, and two empty cells are written
        // before the second. This relies on the cells coming in column order without overlap.
        int next = 0;
        for (const TableCell &cell : row.cells) {
            for (; next < cell.column; ++next)
                out += QStringLiteral("<td></td>");
            // The span is written only when it is more than one column. The text is escaped before
            // its line breaks become tags, so that the tags themselves survive.
            out += QStringLiteral("<td%1 style=\"%2\">%3</td>")
                       .arg(cell.span > 1 ? QStringLiteral(" colspan=\"%1\"").arg(cell.span) : QString(),
                            CellStyle(cell), XmlText(cell.text).replace(u'\n', QStringLiteral("<br>")));
            next = cell.column + cell.span;
        }
        out += QStringLiteral("</tr>\n");
    }
    return out + QStringLiteral("</table>\n");
}

} // namespace

void ExportHtml(const PreparedReport &report, const QString &path, const QString &title)
{
    QString out = QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>%1</title>\n"
                                 "<style>\nbody{font-family:Arial,sans-serif}\n"
                                 "table.page{border-collapse:collapse;table-layout:fixed;margin-bottom:24px;"
                                 "page-break-after:always}\n"
                                 "td{padding:0 2px;vertical-align:top;white-space:pre-wrap}\n</style>\n</head>\n<body>\n")
                      .arg(XmlText(title));
    for (const PreparedPage &page : report.pages)
        out += PageTableHtml(PageTable(page));
    out += QStringLiteral("</body>\n</html>\n");
    WriteExportFile(path, out.toUtf8());
}

} // namespace rpt
