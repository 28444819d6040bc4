// An OpenDocument text: each page of the report a table of its cells on a page of the same
// paper, the columns as wide as on paper, texts with their font size, bold, italic and
// alignment; each page's table starts a new page.
#include "reports/engine/filters/OdfTextWriter.h"
#include "reports/engine/filters/ReportCells.h"
#include "reports/engine/filters/ReportFilters.h"

namespace rpt {

// content.xml lists its styles before its first page: a first walk over the pages names them,
// the second writes the pages into the package one by one, so that neither holds the document.
void ExportOdt(const PreparedReport &report, const QString &path, const QString &title)
{
    OdfTextStyles styles;
    DocumentPaper paper;
    for (qsizetype p = 0; p < report.pages.size(); ++p) {
        const CellTable table = PageTable(report.pages[p]);
        if (p == 0)
            paper = FirstPagePaper(report.pages[p], table);
        styles.Note(table, p > 0);
    }
    OdfTextWriter document(path, title, paper, styles);
    for (const PreparedPage &page : report.pages)
        document.AddPage(PageTable(page));
    document.Commit();
}

} // namespace rpt
