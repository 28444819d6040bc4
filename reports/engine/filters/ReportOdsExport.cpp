// An OpenDocument spreadsheet: the report's table as one sheet, numbers and dates as values with
// the decimals they were printed with, bold and italic kept, columns as wide as on paper, printed
// on the report's paper.
#include "reports/engine/filters/ExportFile.h"
#include "reports/engine/filters/ReportCells.h"
#include "reports/engine/filters/ReportFilters.h"

#include <QMap>

namespace rpt {

namespace {

// Builds the sheet's content as strings and packs it with its page style and manifest into a zip.
// ExportOds takes the report's table, writes a style for each column, then passes each cell to
// CellXml, which writes the value and the text and asks CellStyles for a style name. CellStyles
// collects the style definitions while the rows are being made, so the rows must be finished
// before the content is put together, although the styles stand ahead of them in the document.
const char *const ContentHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
    "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
    "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
    "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
    "xmlns:number=\"urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0\" "
    "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" office:version=\"1.2\">\n";

// The cell styles used, by what they hold: bold, italic and the value's format.
class CellStyles
{
public:
    // Returns the name of the cell's style, writing its definition the first time that combination
    // is met. Cells with the same key share one name, which keeps the list of styles short however
    // many rows there are.
    QString NameFor(const TableCell &cell)
    {
        // A bold, upright cell has a key starting "10|", followed by its format. Whatever else is
        // ever written into the style must enter the key too, or cells that differ in it would
        // share the first one's look.
        const QString key = QStringLiteral("%1%2|%3").arg(cell.bold).arg(cell.italic).arg(SheetFormat(cell));
        auto found = m_names.find(key);
        if (found != m_names.end())
            return *found;
        // Names count up from ce1. Entries are never removed from the map, so its size plus one is
        // always a free number.
        const QString name = QStringLiteral("ce%1").arg(m_names.size() + 1);
        m_names.insert(key, name);
        QString data;
        // A number with negative decimals gets no number style and is left to the spreadsheet's
        // default format. With 2 decimals, 1234.5 shows grouped and padded, as 1,234.50 where the
        // locale groups by comma.
        if (cell.kind == TableCell::Kind::Number && cell.decimals >= 0) {
            data = QStringLiteral("N%1").arg(name);
            m_xml += QStringLiteral("<number:number-style style:name=\"%1\"><number:number number:decimal-places=\"%2\" "
                                    "number:min-integer-digits=\"1\" number:grouping=\"true\"/></number:number-style>\n")
                         .arg(data)
                         .arg(cell.decimals);
        } else if (cell.kind == TableCell::Kind::Date || cell.kind == TableCell::Kind::DateTime) {
            data = QStringLiteral("N%1").arg(name);
            // The long style pads day and month to two digits and gives the year four, so 5 March
            // 2024 shows as 05/03/2024.
            QString parts = QStringLiteral("<number:day number:style=\"long\"/><number:text>/</number:text>"
                                           "<number:month number:style=\"long\"/><number:text>/</number:text>"
                                           "<number:year number:style=\"long\"/>");
            if (cell.kind == TableCell::Kind::DateTime)
                parts += QStringLiteral("<number:text> </number:text><number:hours number:style=\"long\"/>"
                                        "<number:text>:</number:text><number:minutes number:style=\"long\"/>"
                                        "<number:text>:</number:text><number:seconds number:style=\"long\"/>");
            m_xml += QStringLiteral("<number:date-style style:name=\"%1\">%2</number:date-style>\n").arg(data, parts);
        }
        // The cell style points to its number or date style by name: ce1 uses Nce1. Text cells
        // have no such style and leave the attribute out.
        m_xml += QStringLiteral("<style:style style:name=\"%1\" style:family=\"table-cell\"%2>"
                                "<style:text-properties%3%4/></style:style>\n")
                     .arg(name, data.isEmpty() ? QString() : QStringLiteral(" style:data-style-name=\"%1\"").arg(data),
                          cell.bold ? QStringLiteral(" fo:font-weight=\"bold\"") : QString(),
                          cell.italic ? QStringLiteral(" fo:font-style=\"italic\"") : QString());
        return name;
    }
    // Holds only the styles of the cells passed to NameFor so far.
    const QString &Xml() const { return m_xml; }

private:
    QMap<QString, QString> m_names;
    QString m_xml;
};

// The page style a spreadsheet prints with: the report's paper and orientation, the columns
// fitted to the width of one page as the report fits them.
QByteArray PageStyles(const QSizeF &paperMm)
{
    // Paper wider than high is landscape, so 297 by 210 is landscape and a square sheet portrait.
    // Only the width is fitted to one page; the rows run on over as many pages as they need.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<office:document-styles xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                          "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
                          "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" office:version=\"1.2\">\n"
                          "<office:automatic-styles><style:page-layout style:name=\"pm1\"><style:page-layout-properties "
                          "fo:page-width=\"%1mm\" fo:page-height=\"%2mm\" style:print-orientation=\"%3\" "
                          "fo:margin-top=\"10mm\" fo:margin-bottom=\"10mm\" fo:margin-left=\"10mm\" fo:margin-right=\"10mm\" "
                          "style:scale-to-X=\"1\"/>"
                          "</style:page-layout></office:automatic-styles>\n"
                          "<office:master-styles><style:master-page style:name=\"Default\" style:page-layout-name=\"pm1\"/>"
                          "</office:master-styles>\n</office:document-styles>\n")
        .arg(paperMm.width(), 0, 'f', 1)
        .arg(paperMm.height(), 0, 'f', 1)
        .arg(paperMm.width() > paperMm.height() ? QStringLiteral("landscape") : QStringLiteral("portrait"))
        .toUtf8();
}

// Writes a cell twice over: the typed value the spreadsheet calculates with, and the report's text
// as paragraphs. Calling it also registers the cell's style.
QString CellXml(const TableCell &cell, CellStyles &styles)
{
    QString value;
    switch (cell.kind) {
    case TableCell::Kind::Number:
        value = QStringLiteral(" office:value-type=\"float\" office:value=\"%1\"").arg(PlainNumber(cell.number));
        break;
    case TableCell::Kind::Date:
        // Dates go in ISO form whatever the report prints, such as 2024-03-05, and with a time
        // 2024-03-05T14:07:09.
        value = QStringLiteral(" office:value-type=\"date\" office:date-value=\"%1\"").arg(cell.moment.date().toString(Qt::ISODate));
        break;
    case TableCell::Kind::DateTime:
        value = QStringLiteral(" office:value-type=\"date\" office:date-value=\"%1\"")
                    .arg(cell.moment.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")));
        break;
    case TableCell::Kind::Text:
        value = QStringLiteral(" office:value-type=\"string\"");
        break;
    }
    QString paragraphs;
    // A line break inside a paragraph would be read as a space, so each line becomes a paragraph
    // of its own. An empty text still gives one empty paragraph.
    for (const QString &line : cell.text.split(u'\n'))
        paragraphs += QStringLiteral("<text:p>%1</text:p>").arg(XmlText(line));
    return QStringLiteral("<table:table-cell table:style-name=\"%1\"%2>%3</table:table-cell>")
        .arg(styles.NameFor(cell), value, paragraphs);
}

} // namespace

void ExportOds(const PreparedReport &report, const QString &path)
{
    const CellTable table = ReportTable(report);
    CellStyles styles;
    QString columns, columnStyles;
    // Read by column number below, so it must hold at least as many widths as the table has
    // columns.
    const QList<double> widths = SheetColumnWidths(table);
    for (int c = 0; c < table.ColumnCount(); ++c) {
        columnStyles += QStringLiteral("<style:style style:name=\"co%1\" style:family=\"table-column\">"
                                       "<style:table-column-properties style:column-width=\"%2mm\"/></style:style>\n")
                            .arg(c)
                            .arg(widths[c] / UnitsPerMm, 0, 'f', 2);
        columns += QStringLiteral("<table:table-column table:style-name=\"co%1\"/>\n").arg(c);
    }
    QString rows;
    for (const TableRow &row : table.rows) {
        rows += QStringLiteral("<table:table-row>");
        // The first column not yet written in this row. Cells at columns 0 and 3 leave a gap of
        // two, written as one empty cell repeated twice.
        int next = 0;
        for (const TableCell &cell : row.cells) {
            if (cell.column > next)
                rows += QStringLiteral("<table:table-cell table:number-columns-repeated=\"%1\"/>").arg(cell.column - next);
            rows += CellXml(cell, styles);
            // Moves on by one column, not by the cell's span: cells are not merged here, and the
            // columns a wide cell covered on paper become empty cells.
            next = cell.column + 1;
        }
        // OpenDocument requires at least one cell in a row, so an empty row gets an empty one.
        if (row.cells.isEmpty())
            rows += QStringLiteral("<table:table-cell/>");
        rows += QStringLiteral("</table:table-row>\n");
    }
    // The format fixes this order: automatic styles before the body, and in the table the columns
    // before the rows.
    const QString content = QString::fromUtf8(ContentHead)
                            + QStringLiteral("<office:automatic-styles>\n") + columnStyles + styles.Xml()
                            + QStringLiteral("</office:automatic-styles>\n<office:body><office:spreadsheet>\n"
                                             "<table:table table:name=\"Báo cáo\">\n")
                            + columns + rows
                            + QStringLiteral("</table:table>\n</office:spreadsheet></office:body>\n</office:document-content>\n");
    ZipPackage zip;
    // OpenDocument wants this entry first in the package, where programs look to tell the file's
    // type, so nothing may be added before it.
    zip.Add(QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.spreadsheet");
    zip.Add(QStringLiteral("content.xml"), content.toUtf8());
    // The sheet has one page style, so the first page's paper stands for the whole report. A
    // report without pages gets A4, since there is no first page to ask.
    zip.Add(QStringLiteral("styles.xml"), PageStyles(report.pages.isEmpty() ? QSizeF(210, 297) : report.pages.first().paperMm));
    // The manifest lists the package's parts, so a part added above needs an entry here as well.
    // The type given for "/" must match the mimetype entry.
    zip.Add(QStringLiteral("META-INF/manifest.xml"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" manifest:version=\"1.2\">\n"
            " <manifest:file-entry manifest:full-path=\"/\" manifest:version=\"1.2\" "
            "manifest:media-type=\"application/vnd.oasis.opendocument.spreadsheet\"/>\n"
            " <manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>\n"
            " <manifest:file-entry manifest:full-path=\"styles.xml\" manifest:media-type=\"text/xml\"/>\n"
            "</manifest:manifest>\n");
    zip.Save(path, true);
}

} // namespace rpt
