// Comma-separated values: one line for every row of the table, quoted where a comma, quote or
// line break would split a field; UTF-8 with a byte-order mark so that a spreadsheet reads the
// Vietnamese letters right. Numbers are written plain ("6105", "1.5"): printed with the
// program's grouping, "6.105" would be read back as six and a bit. A text a spreadsheet would
// take for a formula (a name typed as "=HYPERLINK(...)") opens as text: it is written after an
// apostrophe, in quotes.
#include "reports/engine/filters/ExportFile.h"
#include "reports/engine/filters/ReportCells.h"
#include "reports/engine/filters/ReportFilters.h"

#include <QRegularExpression>

namespace rpt {

namespace {

// Whether a spreadsheet reads the text as a formula: it begins with =, +, -, @, a tab or a
// carriage return, and is not a plain signed number ("-5", "+1.5"), which it reads as a number.
bool ReadAsFormula(const QString &text)
{
    static const QRegularExpression plainNumber(QStringLiteral("^[-+]?[0-9]+([.,][0-9]+)*$"));
    if (text.isEmpty() || !QStringView(u"=+-@\t\r").contains(text.front()))
        return false;
    return !plainNumber.match(text).hasMatch();
}

QString Quoted(const QString &text)
{
    return u'"' + QString(text).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

QString CsvField(const QString &text)
{
    if (ReadAsFormula(text))
        return Quoted(u'\'' + text);
    if (text.contains(u',') || text.contains(u'"') || text.contains(u'\n') || text.contains(u'\r'))
        return Quoted(text);
    return text;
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
