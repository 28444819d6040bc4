// An OpenDocument text, written by Qt's document writer: each page of the report a table of its
// cells, the columns as wide as on paper, texts with their font size, bold, italic and
// alignment; each page's table starts a new page.
#include "reports/engine/filters/ExportFile.h"
#include "reports/engine/filters/ReportCells.h"
#include "reports/engine/filters/ReportFilters.h"

#include "platform/core/QorError.h"

#include <QBuffer>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentWriter>
#include <QTextTable>

namespace rpt {

namespace {

void AddPageTable(QTextCursor &cursor, const CellTable &table, bool newPage)
{
    if (newPage) {
        // Qt's writer keeps a paragraph's page break but not a table's: the paragraph between two
        // pages' tables ends the page.
        QTextBlockFormat pageEnd;
        pageEnd.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysAfter);
        cursor.setBlockFormat(pageEnd);
        cursor.insertBlock(QTextBlockFormat());
    }
    // A page without text (blank, or pictures only) has no cells: its page is the paragraph
    // alone, as Qt makes no table of no rows.
    if (table.rows.isEmpty() || table.ColumnCount() == 0)
        return;
    QTextTableFormat format;
    format.setBorder(0);
    format.setCellSpacing(0);
    format.setCellPadding(0);
    format.setBorderCollapse(true);
    QList<QTextLength> widths;
    for (double width : table.widths)
        widths.append(QTextLength(QTextLength::FixedLength, width * PointsPerUnit));
    format.setColumnWidthConstraints(widths);
    QTextTable *t = cursor.insertTable(int(table.rows.size()), table.ColumnCount(), format);
    // Room beside the texts as on paper, none above and below, so that the page's rows still fit.
    QTextTableCellFormat padded;
    padded.setLeftPadding(2);
    padded.setRightPadding(2);
    padded.setTopPadding(0);
    padded.setBottomPadding(0);
    for (int r = 0; r < t->rows(); ++r)
        for (int c = 0; c < t->columns(); ++c)
            t->cellAt(r, c).setFormat(padded);
    for (int r = 0; r < table.rows.size(); ++r) {
        for (const TableCell &cell : table.rows[r].cells) {
            if (cell.span > 1)
                t->mergeCells(r, cell.column, 1, cell.span);
            QTextCursor at = t->cellAt(r, cell.column).firstCursorPosition();
            QTextBlockFormat block;
            block.setAlignment(cell.align == TableCell::Align::Right    ? Qt::AlignRight
                               : cell.align == TableCell::Align::Center ? Qt::AlignHCenter
                                                                        : Qt::AlignLeft);
            at.setBlockFormat(block);
            QTextCharFormat chars;
            chars.setFontPointSize(cell.fontSize);
            chars.setFontWeight(cell.bold ? QFont::Bold : QFont::Normal);
            chars.setFontItalic(cell.italic);
            at.insertText(cell.text, chars);
        }
    }
    cursor.movePosition(QTextCursor::End);
}

} // namespace

void ExportOdt(const PreparedReport &report, const QString &path, const QString &title)
{
    QTextDocument document;
    document.setMetaInformation(QTextDocument::DocumentTitle, title);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(9);
    document.setDefaultFont(font);
    QTextCursor cursor(&document);
    for (qsizetype p = 0; p < report.pages.size(); ++p)
        AddPageTable(cursor, PageTable(report.pages[p]), p > 0);

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QTextDocumentWriter writer(&buffer, "odf");
    if (!writer.write(&document))
        throw qor::Error(ExportFailed(path));
    WriteExportFile(path, bytes);
}

} // namespace rpt
