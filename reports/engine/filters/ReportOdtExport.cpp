// An OpenDocument text: each page of the report a table of its cells on a page of the same
// paper, the columns as wide as on paper, texts with their font size, bold, italic and
// alignment; each page's table starts a new page.
#include "reports/engine/filters/OdfTextWriter.h"
#include "reports/engine/filters/ReportCells.h"
#include "reports/engine/filters/ReportFilters.h"

namespace rpt {

// content.xml lists its styles before its first page: a first walk over the pages names them
// (laying out only the first page, for its paper, and the pages that may bring a style), the
// second lays each page out into one grid and writes it into the package, so that neither holds
// the document.
void ExportOdt(const PreparedReport &report, const QString &path, const QString &title)
{
    OdfTextStyles styles;
    CellGrid grid;
    DocumentPaper paper;
    if (!report.pages.isEmpty()) {
        const PreparedPage &first = report.pages.first();
        paper = FirstPagePaper(first, PageTable(first));
        grid.LayPage(first);
        styles.Note(grid, false);
    }
    for (qsizetype p = 1; p < report.pages.size(); ++p)
        styles.NotePage(report.pages[p], true);
    OdfTextWriter document(path, title, paper, styles);
    for (const PreparedPage &page : report.pages) {
        grid.LayPage(page);
        document.AddPage(grid);
    }
    document.Commit();
}

} // namespace rpt
