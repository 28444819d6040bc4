/*
 * Streams an OpenDocument text into a zip package, one table or empty paragraph for each page. The
 * constructor writes the small parts, opens content.xml and puts the style list in it; AddPage
 * then appends pages in order, and Commit closes the markup, the part and the package. The styles
 * object is shared with the walk that came before: it hands out the names already listed, so it
 * must outlive the writer and gain no style while pages are written.
 */
#include "reports/engine/filters/OdfTextWriter.h"

#include "reports/engine/filters/ExportFile.h"

namespace rpt {

namespace {

// Stands both in the mimetype entry and for the package root in the manifest; the two have to
// agree.
const char *const MediaType = "application/vnd.oasis.opendocument.text";

// Lists the parts the constructor adds besides mimetype and the manifest itself: a part added
// there needs its entry here too.
QByteArray Manifest()
{
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" manifest:version=\"1.2\">\n"
                      " <manifest:file-entry manifest:full-path=\"/\" manifest:version=\"1.2\" manifest:media-type=\"")
        + MediaType
        + "\"/>\n"
          " <manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>\n"
          " <manifest:file-entry manifest:full-path=\"styles.xml\" manifest:media-type=\"text/xml\"/>\n"
          " <manifest:file-entry manifest:full-path=\"meta.xml\" manifest:media-type=\"text/xml\"/>\n"
          "</manifest:manifest>\n";
}

// The title is free text, so it passes through XmlText before it is set into the markup.
QByteArray Meta(const QString &title)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<office:document-meta xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                          "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" office:version=\"1.2\">"
                          "<office:meta><dc:title>%1</dc:title></office:meta></office:document-meta>\n")
        .arg(XmlText(title))
        .toUtf8();
}

// The report's paper with the first page's table at its place (as the Word export places it),
// and the font texts are printed in unless a paragraph says otherwise.
QByteArray Styles(const DocumentPaper &paper)
{
    // Paper sizes go out in millimetres with one decimal, so 210 is written as 210.0mm, while the
    // margins come in report units and are turned into points by OdfPoints. The master page
    // Standard is the one that the first page's table or its Start paragraph names, which is how
    // this layout reaches the document.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<office:document-styles xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                          "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
                          "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
                          "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\" office:version=\"1.2\">\n"
                          "<office:font-face-decls><style:font-face style:name=\"DejaVu Sans\" svg:font-family=\"'DejaVu Sans'\" "
                          "style:font-family-generic=\"swiss\" style:font-pitch=\"variable\"/></office:font-face-decls>\n"
                          "<office:styles><style:default-style style:family=\"paragraph\">"
                          "<style:text-properties style:font-name=\"DejaVu Sans\" fo:font-size=\"9pt\"/></style:default-style></office:styles>\n"
                          "<office:automatic-styles><style:page-layout style:name=\"pm1\"><style:page-layout-properties "
                          "fo:page-width=\"%1mm\" fo:page-height=\"%2mm\" style:print-orientation=\"%3\" "
                          "fo:margin-top=\"%4\" fo:margin-bottom=\"0pt\" fo:margin-left=\"%5\" fo:margin-right=\"%6\"/>"
                          "</style:page-layout></office:automatic-styles>\n"
                          "<office:master-styles><style:master-page style:name=\"Standard\" style:page-layout-name=\"pm1\"/>"
                          "</office:master-styles>\n</office:document-styles>\n")
        .arg(paper.paper.width(), 0, 'f', 1)
        .arg(paper.paper.height(), 0, 'f', 1)
        .arg(paper.Landscape() ? QStringLiteral("landscape") : QStringLiteral("portrait"))
        .arg(OdfPoints(paper.top), OdfPoints(paper.left), OdfPoints(paper.right))
        .toUtf8();
}

// Columns of a row that hold no text: one element for the run.
void EmptyCells(XmlBytes &out, int count)
{
    // A count of 0, when a text starts right where the last one ended, writes nothing.
    if (count == 1)
        out << "<table:table-cell table:style-name=\"ce\"/>";
    else if (count > 1)
        out << "<table:table-cell table:style-name=\"ce\" table:number-columns-repeated=\"" << count << "\"/>";
}

// The page's table straight from where its memos go: a text's cell needs its place, its text
// and its look, so the memos are read as they are, without a cell of their own.
void PageTableXml(XmlBytes &out, const CellGrid &grid, bool newPage, OdfTextStyles &styles)
{
    // Added up column by column as OdfTextStyles::Note does, so that the sum rounds to the same
    // key and finds the table style already named.
    double width = 0;
    for (double column : grid.Widths())
        width += column;
    out << "<table:table table:style-name=\"";
    out.Text(styles.Table(width, newPage)) << "\">";
    for (double column : grid.Widths()) {
        out << "<table:table-column table:style-name=\"";
        out.Text(styles.Column(column)) << "\"/>";
    }
    // A text's lines are paragraphs of its look: the markup between them is made once for a run
    // of texts that look alike.
    QString paragraph;
    // open starts a paragraph and between closes one and starts the next, for the line breaks
    // inside a text.
    XmlBytes open, between;
    const std::vector<CellGrid::Cell> &cells = grid.Cells();
    for (const CellGrid::Row &row : grid.Rows()) {
        out << "<table:table-row>";
        // The first column of the row not yet written. With 5 columns and texts at column 1 (span
        // 2) and column 4 (span 1), the row gets one empty cell, the text, one covered cell, one
        // empty cell and the last text; next goes 0, 3, 5 and nothing is left to fill.
        int next = 0;
        for (qsizetype i = row.first; i < row.end; ++i) {
            const CellGrid::Cell &cell = cells[size_t(i)];
            EmptyCells(out, cell.column - next);
            if (cell.span > 1)
                out << "<table:table-cell table:style-name=\"ce\" table:number-columns-spanned=\"" << cell.span << "\">";
            else
                out << "<table:table-cell table:style-name=\"ce\">";
            // The reference points at a string that the next call to Paragraph may change, so the
            // name is copied into paragraph for comparing; a kept reference would compare equal to
            // itself.
            const QString &look = styles.Paragraph(cell.item->style.get());
            if (look != paragraph) {
                paragraph = look;
                open.Clear();
                open << "<text:p text:style-name=\"";
                open.Text(paragraph) << "\">";
                between.Clear();
                between << "</text:p>" << open.View();
            }
            // A lone surrogate becomes U+FFFD as the text is encoded.
            out << open.View();
            // The text's own line breaks take between, so a text of two lines becomes two
            // paragraphs in one cell.
            out.Text(cell.item->text, between.View()) << "</text:p></table:table-cell>";
            // A spanned cell is followed by a covered cell for each further column it takes, so
            // that every row counts up to the table's columns.
            for (int covered = 1; covered < cell.span; ++covered)
                out << "<table:covered-table-cell/>";
            next = cell.column + cell.span;
        }
        EmptyCells(out, grid.ColumnCount() - next);
        out << "</table:table-row>";
    }
    out << "</table:table>\n";
}

} // namespace

OdfTextWriter::OdfTextWriter(const QString &path, const QString &title, const DocumentPaper &paper, OdfTextStyles &styles)
    : m_zip(path), m_styles(styles)
{
    // The OpenDocument package format wants mimetype as the first entry and uncompressed, so that
    // the file's type can be told from its first bytes; it has to stay ahead of the other parts.
    m_zip.AddPart(QStringLiteral("mimetype"), MediaType, true);
    m_zip.AddPart(QStringLiteral("META-INF/manifest.xml"), Manifest());
    m_zip.AddPart(QStringLiteral("meta.xml"), Meta(title));
    m_zip.AddPart(QStringLiteral("styles.xml"), Styles(paper));
    // Stays open through every AddPage until Commit ends it, so the other parts have to be added
    // before this.
    m_zip.BeginPart(QStringLiteral("content.xml"));
    // The length of the style list as it goes into content.xml. Names are only ever appended to
    // it, so an equal length at the end means that no style came later.
    m_stylesWritten = styles.Xml().size();
    m_zip.Write(QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                           "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                           "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
                           "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
                           "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
                           "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" office:version=\"1.2\">\n"
                           "<office:automatic-styles>\n")
                + styles.Xml().toUtf8() + "</office:automatic-styles>\n<office:body><office:text>\n");
}

void OdfTextWriter::AddPage(const CellGrid &grid)
{
    // Taken before the flag is cleared: the first page gets the style that names the master page,
    // the later ones the style that breaks before.
    const bool newPage = !m_firstPage;
    m_firstPage = false;
    // A page without text still needs a paragraph, or it would vanish and the pages after it would
    // move up.
    if (grid.Rows().empty()) {
        m_page << "<text:p text:style-name=\"";
        m_page.Text(OdfTextStyles::EmptyPage(newPage)) << "\"/>\n";
    } else
        PageTableXml(m_page, grid, newPage, m_styles);
    // The buffer is emptied only after its bytes are handed on; the next page then starts from
    // nothing.
    m_zip.Write(m_page.Data(), m_page.Size());
    m_page.Clear();
}

void OdfTextWriter::Commit()
{
    // Checked in debug builds only: a page that used a style not noted beforehand would refer to a
    // name missing from the list.
    Q_ASSERT(m_styles.Xml().size() == m_stylesWritten);
    // The closing paragraph uses the tiny End style, and the tags close what the constructor
    // opened.
    m_zip.Write(QStringLiteral("<text:p text:style-name=\"%1\"/></office:text></office:body></office:document-content>\n")
                    .arg(OdfTextStyles::DocumentEnd())
                    .toUtf8());
    // The part has to be ended before the package is committed.
    m_zip.EndPart();
    m_zip.Commit();
}

} // namespace rpt
