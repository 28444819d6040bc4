/*
 * Turns the report into a single table and streams it row by row into a workbook writer. Sheet,
 * page setup and column widths are set before the first cell, and Close follows the last one. Each
 * cell's kind picks the write call, and progress is told along the way.
 */
#include "reports/engine/filters/ReportXlsxExport.h"

#include "platform/xlsx/XlsxWriter.h"
#include "reports/engine/filters/ReportCells.h"

namespace rpt {

namespace {

// Rows written between two words of progress.
constexpr int RowsBetweenProgress = 256;

} // namespace

void ExportXlsx(const PreparedReport &report, const QString &path, const PageProgress &progress)
{
    const CellTable table = ReportTable(report);
    xlsx::XlsxWriter writer(path);
    writer.AddSheet(QStringLiteral("Báo cáo"));
    // Printed as the report's pages are laid out: one page wide, across the paper when they are.
    const QSizeF paper = report.pages.isEmpty() ? QSizeF() : report.pages.front().paperMm;
    // Without pages the size is the invalid -1 by -1, which counts as upright.
    writer.PrintOnePageWide(paper.width() > paper.height());
    const QList<double> widths = SheetColumnWidths(table);
    for (int c = 0; c < table.ColumnCount(); ++c)
        writer.SetColumnWidth(c, qMax(4.0, widths[c] / 7.0));
    const int rows = int(table.rows.size());
    for (qsizetype r = 0; r < table.rows.size(); ++r) {
        const int row = int(r);
        // Tells at rows 0, 256, 512 and so on, before the row is written.
        if (row % RowsBetweenProgress == 0)
            TellProgress(progress, row, rows);
        for (const TableCell &cell : table.rows[r].cells) {
            writer.SetBold(cell.bold);
            switch (cell.kind) {
            case TableCell::Kind::Number:
                writer.WriteNumber(row, cell.column, cell.number, SheetNumberFormat(cell.decimals));
                break;
            case TableCell::Kind::Date:
                writer.WriteDate(row, cell.column, cell.moment.date());
                break;
            case TableCell::Kind::DateTime:
                writer.WriteDateTime(row, cell.column, cell.moment);
                break;
            case TableCell::Kind::Text:
                // An empty text leaves no cell at all.
                if (!cell.text.isEmpty())
                    writer.WriteText(row, cell.column, cell.text);
                break;
            }
        }
    }
    writer.SetBold(false);
    writer.Close();
    // Told after Close, so the full count means the writer has finished; an empty table reports 0
    // of 0.
    TellProgress(progress, rows, rows);
}

} // namespace rpt
