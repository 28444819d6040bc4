#pragma once
// An OpenDocument text of page tables written into its package as it goes: the package's other
// parts first, then content.xml a page at a time, so that a long report's document never stands
// whole in memory and each page costs the same however many came before it. Each page is encoded
// straight into one buffer kept for the whole document.
#include "reports/engine/filters/OdfTextStyles.h"
#include "reports/engine/filters/XmlBytes.h"
#include "reports/engine/filters/ZipWriter.h"

namespace rpt {

class OdfTextWriter
{
public:
    // styles must already name every style the pages will use (OdfTextStyles::Note), since
    // content.xml lists them before its first page. Throws qor::Error naming the file.
    OdfTextWriter(const QString &path, const QString &title, const DocumentPaper &paper, OdfTextStyles &styles);

    // The next page, laid out in the grid: its table, or a page left empty when it has no text.
    void AddPage(const CellGrid &grid);
    // Finishes the document and gives it its name; without it, nothing is written.
    void Commit();

private:
    ZipWriter m_zip;
    OdfTextStyles &m_styles;
    XmlBytes m_page;   // kept across pages, so that its room is made once
    qsizetype m_stylesWritten = 0;   // a style named after content.xml listed them would be missing
    bool m_firstPage = true;
};

} // namespace rpt
