// Comma-separated values: one line for every row of the table, quoted where a comma, quote or
// line break would split a field; UTF-8 with a byte-order mark so that a spreadsheet reads the
// Vietnamese letters right. Numbers are written plain ("6105", "1.5"): printed with the
// program's grouping, "6.105" would be read back as six and a bit.
#include "reports/engine/filters/ExportFile.h"
#include "reports/engine/filters/ReportCells.h"
#include "reports/engine/filters/ReportFilters.h"

namespace rpt {

namespace {

QString CsvField(const QString &text)
{
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n') && !text.contains(u'\r'))
        return text;
    QString quoted = text;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

} // namespace

void ExportCsv(const PreparedReport &report, const QString &path)
{
    const CellTable table = ReportTable(report);
    QString out = QStringLiteral("\uFEFF");
    for (const TableRow &row : table.rows) {
        QStringList fields(table.ColumnCount());
        for (const TableCell &cell : row.cells)
            fields[cell.column] = cell.kind == TableCell::Kind::Number ? PlainNumber(cell.number) : CsvField(cell.text);
        out += fields.join(u',') + QStringLiteral("\r\n");
    }
    WriteExportFile(path, out.toUtf8());
}

} // namespace rpt
