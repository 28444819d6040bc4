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
    // Names every style the page's table uses; newPage for every page but the first, whose
    // table or paragraph begins with a page break.
    void Note(const CellTable &table, bool newPage);
    // The same for a page not laid out yet. Most pages of a long report bring no style of their
    // own: their columns and their memos' looks tell so without laying out their cells, and only
    // a page that may bring one is laid out, to name its styles in the order its table meets them.
    void NotePage(const PreparedPage &page, bool newPage);

    QString Column(double width);               // report units
    QString Table(double width, bool newPage);  // report units
    QString Paragraph(const TableCell &cell);
    // The paragraph that stands for a page without text, and the one that ends the document.
    static QString EmptyPage(bool newPage) { return newPage ? QStringLiteral("Break") : QStringLiteral("Start"); }
    static QString DocumentEnd() { return QStringLiteral("End"); }
    static QString Cell() { return QStringLiteral("ce"); }

    // The styles named so far, for office:automatic-styles.
    const QString &Xml() const { return m_xml; }

private:
    // Whether every style the page's table would use is named already.
    bool NamesAll(const PreparedPage &page, bool newPage) const;
    template <typename Definition>
    QString Name(QHash<quint64, QString> &names, quint64 key, const char *prefix, const char *family, Definition definition);
    QHash<quint64, QString> m_columns, m_tables, m_paragraphs;
    QString m_xml = Fixed();
    static QString Fixed();
};

// A length in points as ODF writes it, from report units.
QString OdfPoints(double units);

} // namespace rpt
