// A Word document: each page of the report a table of its cells on a page of the same paper,
// the columns as wide as on paper, texts with their font size, bold, italic, alignment and
// frame lines; pages parted by page breaks.
#include "reports/engine/filters/ExportFile.h"
#include "reports/engine/filters/ReportCells.h"
#include "reports/engine/filters/ReportFilters.h"
#include "reports/engine/filters/XmlBytes.h"
#include "reports/engine/filters/ZipWriter.h"

namespace rpt {

namespace {

void DocxBorders(XmlBytes &out, const FrameLines &f)
{
    if (!f.any())
        return;
    const int eighths = qMax(2, qRound(f.width * 6));   // eighths of a point
    auto side = [&](bool drawn, std::string_view name) {
        if (drawn)
            out << "<w:" << name << " w:val=\"" << (f.dotted ? "dotted" : "single") << "\" w:sz=\"" << eighths
                << "\" w:space=\"0\" w:color=\"000000\"/>";
    };
    out << "<w:tcBorders>";
    side(f.top, "top");
    side(f.left, "left");
    side(f.bottom, "bottom");
    side(f.right, "right");
    out << "</w:tcBorders>";
}

void Paragraphs(XmlBytes &out, const TableCell &cell)
{
    const char *jc = cell.align == TableCell::Align::Right ? "right" : cell.align == TableCell::Align::Center ? "center" : "left";
    auto runProps = [&] {
        out << "<w:rPr>" << (cell.bold ? "<w:b/>" : "") << (cell.italic ? "<w:i/>" : "") << "<w:sz w:val=\""
            << qRound(cell.fontSize * 2) << "\"/></w:rPr>";
    };
    ForEachLine(cell.text, [&](QStringView line) {
        out << "<w:p><w:pPr><w:spacing w:before=\"0\" w:after=\"0\" w:line=\"240\" w:lineRule=\"auto\"/><w:jc w:val=\"" << jc
            << "\"/>";
        runProps();
        out << "</w:pPr><w:r>";
        runProps();
        out << "<w:t xml:space=\"preserve\">";
        out.Text(line) << "</w:t></w:r></w:p>";
    });
}

void PageTableXml(XmlBytes &out, const CellTable &table)
{
    out << "<w:tbl><w:tblPr><w:tblLayout w:type=\"fixed\"/>"
           "<w:tblCellMar><w:left w:w=\"30\" w:type=\"dxa\"/><w:right w:w=\"30\" w:type=\"dxa\"/>"
           "</w:tblCellMar></w:tblPr><w:tblGrid>";
    for (double width : table.widths)
        out << "<w:gridCol w:w=\"" << Twips(width) << "\"/>";
    out << "</w:tblGrid>";
    for (int r = 0; r < table.rows.size(); ++r) {
        const TableRow &row = table.rows[r];
        out << "<w:tr><w:trPr><w:trHeight w:val=\"" << Twips(RowSpace(table, r)) << "\" w:hRule=\"atLeast\"/></w:trPr>";
        int next = 0;
        auto emptyCells = [&](int upTo) {
            for (; next < upTo; ++next)
                out << "<w:tc><w:tcPr><w:tcW w:w=\"" << Twips(table.widths[next]) << "\" w:type=\"dxa\"/></w:tcPr><w:p/></w:tc>";
        };
        for (const TableCell &cell : row.cells) {
            emptyCells(cell.column);
            double width = 0;
            for (int c = cell.column; c < cell.column + cell.span; ++c)
                width += table.widths[c];
            out << "<w:tc><w:tcPr><w:tcW w:w=\"" << Twips(width) << "\" w:type=\"dxa\"/>";
            if (cell.span > 1)
                out << "<w:gridSpan w:val=\"" << cell.span << "\"/>";
            DocxBorders(out, cell.frame);
            out << "</w:tcPr>";
            Paragraphs(out, cell);
            out << "</w:tc>";
            next = cell.column + cell.span;
        }
        emptyCells(table.ColumnCount());
        out << "</w:tr>";
    }
    out << "</w:tbl>";
}

} // namespace

// The document is written into its package page by page, so that a long report's document never
// stands whole in memory; each page goes through the same buffer.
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
    XmlBytes page;
    for (qsizetype p = 0; p < report.pages.size(); ++p) {
        const CellTable table = PageTable(report.pages[p]);
        if (p == 0)
            paper = FirstPagePaper(report.pages[p], table);
        else
            page << "<w:p><w:r><w:br w:type=\"page\"/></w:r></w:p>";
        if (table.rows.isEmpty())
            page << "<w:p/>";
        else
            PageTableXml(page, table);
        zip.Write(page.Data(), page.Size());
        page.Clear();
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
