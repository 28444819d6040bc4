// A rich text document: each page of the report a table of its cells on a page of the same
// paper, the columns as wide as on paper, texts with their font size, bold, italic, alignment
// and frame lines; pages parted by page breaks. Letters outside ASCII go as Unicode escapes.
#include "reports/engine/filters/ExportFile.h"
#include "reports/engine/filters/ReportCells.h"
#include "reports/engine/filters/ReportFilters.h"

namespace rpt {

namespace {

QString RtfText(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\\' || u == u'{' || u == u'}')
            out += u'\\' + QString(c);
        else if (u == u'\n')
            out += QStringLiteral("\\line ");
        else if (u == u'\t')
            out += QStringLiteral("\\tab ");
        else if (u < 0x20)
            continue;
        else if (u < 0x80)
            out += c;
        else
            out += QStringLiteral("\\u%1?").arg(qint16(u));
    }
    return out;
}

// The width goes from units to twips (1440 / 96 = 15) and never below 10: a line of 1 gives 15,
// one of 0.5 gives 10. The result must stand before the \cellx of its cell.
QString RtfBorders(const FrameLines &f)
{
    const QString line = QStringLiteral("\\brdr%1\\brdrw%2").arg(f.dotted ? "dot" : "s").arg(qMax(10, qRound(f.width * 15)));
    QString out;
    if (f.top)
        out += QStringLiteral("\\clbrdrt") + line;
    if (f.left)
        out += QStringLiteral("\\clbrdrl") + line;
    if (f.bottom)
        out += QStringLiteral("\\clbrdrb") + line;
    if (f.right)
        out += QStringLiteral("\\clbrdrr") + line;
    return out;
}

// DocumentPages calls this for the pages' tables. RTF wants all of a row's cell definitions before
// its contents, hence two strings filled side by side.
QString PageTableRtf(const CellTable &table)
{
    QString out;
    for (int r = 0; r < table.rows.size(); ++r) {
        const TableRow &row = table.rows[r];
        // The row's cells, the columns no memo covers as empty ones: their right edges first,
        // then their texts.
        QString edges, texts;
        int next = 0;
        double right = 0;
        // Fills the columns from next up to, not including, upTo. Cells must come in column order,
        // as right only grows.
        auto emptyCells = [&](int upTo) {
            for (; next < upTo; ++next) {
                right += table.widths[next];
                edges += QStringLiteral("\\cellx%1").arg(Twips(right));
                texts += QStringLiteral("\\pard\\intbl\\cell ");
            }
        };
        for (const TableCell &cell : row.cells) {
            emptyCells(cell.column);
            // A spanning cell is one cell with a far right edge: column 2 with span 2 ends where
            // column 3 ends, and next becomes 4.
            for (int c = cell.column; c < cell.column + cell.span; ++c)
                right += table.widths[c];
            edges += RtfBorders(cell.frame) + QStringLiteral("\\cellx%1").arg(Twips(right));
            const char *align = cell.align == TableCell::Align::Right ? "qr" : cell.align == TableCell::Align::Center ? "qc" : "ql";
            // \fs counts half points, so 10.5 goes as 21. The text goes in last, which keeps its
            // percent signs untouched.
            texts += QStringLiteral("\\pard\\intbl\\%1{%2%3\\fs%4 %5}\\cell ")
                         .arg(QString::fromLatin1(align), cell.bold ? QStringLiteral("\\b") : QString(),
                              cell.italic ? QStringLiteral("\\i") : QString())
                         .arg(qRound(cell.fontSize * 2))
                         .arg(RtfText(cell.text));
            next = cell.column + cell.span;
        }
        emptyCells(table.ColumnCount());
        out += QStringLiteral("\\trowd\\trgaph30\\trrh%1%2\n%3\\row\n").arg(Twips(RowSpace(table, r))).arg(edges, texts);
    }
    return out;
}

} // namespace

void ExportRtf(const PreparedReport &report, const QString &path)
{
    const DocumentBody pages = DocumentPages(report, QStringLiteral("\\pard\\page\n"), PageTableRtf);
    const QString &body = pages.body;
    const DocumentPaper &paper = pages.paper;
    // The body is joined with +, not arg, so percent signs in it stay. The closing paragraph is 1
    // point high, to take little room after the last table.
    const QString rtf = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\uc1\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\n"
                                       "\\paperw%1\\paperh%2%3\\margl%4\\margr0\\margt%5\\margb0\n")
                            .arg(Twips(paper.paper.width() * UnitsPerMm))
                            .arg(Twips(paper.paper.height() * UnitsPerMm))
                            .arg(paper.Landscape() ? QStringLiteral("\\landscape") : QString())
                            .arg(Twips(paper.left))
                            .arg(Twips(paper.top))
                        + body + QStringLiteral("\\pard\\fs2\\par\n}\n");
    // Loses nothing, since RtfText leaves only ASCII in the texts.
    WriteExportFile(path, rtf.toLatin1());
}

} // namespace rpt
