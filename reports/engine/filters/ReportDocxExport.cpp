// A Word document: each page of the report a table of its cells on a page of the same paper,
// the columns as wide as on paper, texts with their font size, bold, italic, alignment and
// frame lines; pages parted by page breaks.
#include "reports/engine/filters/ExportFile.h"
#include "reports/engine/filters/ReportCells.h"
#include "reports/engine/filters/ReportFilters.h"
#include "reports/engine/filters/ZipWriter.h"

namespace rpt {

namespace {

QString DocxBorders(const FrameLines &f)
{
    if (!f.any())
        return {};
    const QString line = QStringLiteral("w:val=\"%1\" w:sz=\"%2\" w:space=\"0\" w:color=\"000000\"")
                             .arg(f.dotted ? "dotted" : "single")
                             .arg(qMax(2, qRound(f.width * 6)));   // eighths of a point
    QString out = QStringLiteral("<w:tcBorders>");
    if (f.top)
        out += QStringLiteral("<w:top %1/>").arg(line);
    if (f.left)
        out += QStringLiteral("<w:left %1/>").arg(line);
    if (f.bottom)
        out += QStringLiteral("<w:bottom %1/>").arg(line);
    if (f.right)
        out += QStringLiteral("<w:right %1/>").arg(line);
    return out + QStringLiteral("</w:tcBorders>");
}

QString Paragraphs(const TableCell &cell)
{
    const char *jc = cell.align == TableCell::Align::Right ? "right" : cell.align == TableCell::Align::Center ? "center" : "left";
    const QString runProps = QStringLiteral("<w:rPr>%1%2<w:sz w:val=\"%3\"/></w:rPr>")
                                 .arg(cell.bold ? QStringLiteral("<w:b/>") : QString(),
                                      cell.italic ? QStringLiteral("<w:i/>") : QString())
                                 .arg(qRound(cell.fontSize * 2));
    QString out;
    for (const QString &line : cell.text.split(u'\n'))
        out += QStringLiteral("<w:p><w:pPr><w:spacing w:before=\"0\" w:after=\"0\" w:line=\"240\" w:lineRule=\"auto\"/>"
                              "<w:jc w:val=\"%1\"/>%2</w:pPr><w:r>%2<w:t xml:space=\"preserve\">%3</w:t></w:r></w:p>")
                   .arg(QString::fromLatin1(jc), runProps, XmlText(line));
    return out;
}

QString PageTableXml(const CellTable &table)
{
    QString out = QStringLiteral("<w:tbl><w:tblPr><w:tblLayout w:type=\"fixed\"/>"
                                 "<w:tblCellMar><w:left w:w=\"30\" w:type=\"dxa\"/><w:right w:w=\"30\" w:type=\"dxa\"/>"
                                 "</w:tblCellMar></w:tblPr><w:tblGrid>");
    for (double width : table.widths)
        out += QStringLiteral("<w:gridCol w:w=\"%1\"/>").arg(Twips(width));
    out += QStringLiteral("</w:tblGrid>");
    for (int r = 0; r < table.rows.size(); ++r) {
        const TableRow &row = table.rows[r];
        out += QStringLiteral("<w:tr><w:trPr><w:trHeight w:val=\"%1\" w:hRule=\"atLeast\"/></w:trPr>").arg(Twips(RowSpace(table, r)));
        int next = 0;
        auto emptyCells = [&](int upTo) {
            for (; next < upTo; ++next)
                out += QStringLiteral("<w:tc><w:tcPr><w:tcW w:w=\"%1\" w:type=\"dxa\"/></w:tcPr><w:p/></w:tc>").arg(Twips(table.widths[next]));
        };
        for (const TableCell &cell : row.cells) {
            emptyCells(cell.column);
            double width = 0;
            for (int c = cell.column; c < cell.column + cell.span; ++c)
                width += table.widths[c];
            out += QStringLiteral("<w:tc><w:tcPr><w:tcW w:w=\"%1\" w:type=\"dxa\"/>%2%3</w:tcPr>%4</w:tc>")
                       .arg(Twips(width))
                       .arg(cell.span > 1 ? QStringLiteral("<w:gridSpan w:val=\"%1\"/>").arg(cell.span) : QString(),
                            DocxBorders(cell.frame), Paragraphs(cell));
            next = cell.column + cell.span;
        }
        emptyCells(table.ColumnCount());
        out += QStringLiteral("</w:tr>");
    }
    return out + QStringLiteral("</w:tbl>");
}

} // namespace

// The document is written into its package page by page, so that a long report's document never
// stands whole in memory.
void ExportDocx(const PreparedReport &report, const QString &path)
{
    ZipPackage head;
    AddOfficePackageParts(head, QStringLiteral("word/document.xml"),
                          {{QStringLiteral("/word/document.xml"),
                            QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml")}});
    ZipWriter zip(path);
    head.WriteTo(zip);
    zip.BeginPart(QStringLiteral("word/document.xml"));
    zip.Write("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
              "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>");
    DocumentPaper paper;
    for (qsizetype p = 0; p < report.pages.size(); ++p) {
        const CellTable table = PageTable(report.pages[p]);
        if (p == 0)
            paper = FirstPagePaper(report.pages[p], table);
        else
            zip.Write("<w:p><w:r><w:br w:type=\"page\"/></w:r></w:p>");
        zip.Write(table.rows.isEmpty() ? QByteArray("<w:p/>") : PageTableXml(table).toUtf8());
    }
    // A paragraph after the last table, as every document ends with one; it must not spill onto a
    // new page, so it is as small as it can be.
    zip.Write("<w:p><w:pPr><w:spacing w:before=\"0\" w:after=\"0\" w:line=\"20\" w:lineRule=\"exact\"/></w:pPr></w:p>");
    const QString section = QStringLiteral("<w:sectPr><w:pgSz w:w=\"%1\" w:h=\"%2\"%3/>"
                                           "<w:pgMar w:top=\"%4\" w:right=\"%5\" w:bottom=\"0\" w:left=\"%6\" "
                                           "w:header=\"0\" w:footer=\"0\" w:gutter=\"0\"/></w:sectPr>")
                                .arg(Twips(paper.paper.width() * UnitsPerMm))
                                .arg(Twips(paper.paper.height() * UnitsPerMm))
                                .arg(paper.Landscape() ? QStringLiteral(" w:orient=\"landscape\"") : QString())
                                .arg(Twips(paper.top))
                                .arg(Twips(paper.right))
                                .arg(Twips(paper.left));
    zip.Write((section + QStringLiteral("</w:body></w:document>\n")).toUtf8());
    zip.EndPart();
    zip.Commit();
}

} // namespace rpt
