#pragma once
// The automatic styles of an OpenDocument text made of page tables: column widths, table widths
// with how the table starts its page, and the paragraphs of the cells (font size, bold, italic,
// alignment). A style is named when first met and keeps its name, so that a walk over the pages
// can name every style before the pages are written (content.xml must list its styles before its
// body), and the writing walk finds the same names again.
#include "reports/engine/filters/ReportCells.h"

#include <QHash>
#include <QString>

namespace rpt {

class OdfTextStyles
{
public:
    // Names every style the page laid out in the grid uses; newPage for every page but the
    // first, whose table or paragraph begins with a page break.
    void Note(const CellGrid &grid, bool newPage);
    // The same for a page not laid out yet. Most pages of a long report bring no style of their
    // own: their columns and their memos' looks tell so without laying out their cells, and only
    // a page that may bring one is laid out, to name its styles in the order its table meets them.
    void NotePage(const PreparedPage &page, bool newPage);

    QString Column(double width);               // report units
    QString Table(double width, bool newPage);  // report units
    // The paragraph of a memo's text, by its style's look (font size, bold, italic, alignment;
    // the cells' defaults without a style). The name stays until the next call.
    const QString &Paragraph(const MemoStyle *style);
    // The paragraph that stands for a page without text, and the one that ends the document.
    static QString EmptyPage(bool newPage) { return newPage ? QStringLiteral("Break") : QStringLiteral("Start"); }
    static QString DocumentEnd() { return QStringLiteral("End"); }
    static QString Cell() { return QStringLiteral("ce"); }

    // The styles named so far, for office:automatic-styles.
    const QString &Xml() const { return m_xml; }

private:
    // Whether every style the page's table would use is named already.
    bool NamesAll(const PreparedPage &page, bool newPage);
    template <typename Definition>
    QString Name(QHash<quint64, QString> &names, quint64 key, const char *prefix, const char *family, Definition definition);
    QHash<quint64, QString> m_columns, m_tables, m_paragraphs;
    // The memos of a band mostly look alike: the last paragraph's look and name are kept, so
    // that a run of them is not looked up again.
    quint64 m_lastLook = 0;
    QString m_lastParagraph;
    CellGrid m_grid;   // the first walk's, kept across pages so that its room is made once
    QString m_xml = Fixed();
    static QString Fixed();
};

// A length in points as ODF writes it, from report units.
QString OdfPoints(double units);

} // namespace rpt
