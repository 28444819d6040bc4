#include "reports/engine/filters/OdfTextStyles.h"

namespace rpt {

namespace {

// Lengths are named by hundredths of a point, the precision they are written with.
quint64 Hundredths(double units)
{
    return quint64(qMax<qint64>(0, qRound64(units * PointsPerUnit * 100)));
}

QString PointsText(quint64 hundredths)
{
    return QString::number(double(hundredths) / 100, 'f', 2) + QStringLiteral("pt");
}

const char *TextAlign(TableCell::Align align)
{
    switch (align) {
    case TableCell::Align::Right: return "end";
    case TableCell::Align::Center: return "center";
    case TableCell::Align::Left: break;
    }
    return "start";
}

quint64 TableKey(quint64 hundredths, bool newPage)
{
    return hundredths << 1 | quint64(newPage);
}

// What a paragraph style says of a memo's text.
struct TextLook
{
    double fontSize;
    TableCell::Align align;
    bool bold;
    bool italic;
};

TextLook LookOf(const MemoStyle *style)
{
    if (!style) {
        const TableCell defaults;
        return {defaults.fontSize, defaults.align, defaults.bold, defaults.italic};
    }
    return {style->fontSize, CellAlign(style->hAlign), style->bold, style->italic};
}

quint64 FontHundredths(const TextLook &look)
{
    return quint64(qMax<qint64>(1, qRound64(look.fontSize * 100)));
}

// Never 0, which stands for no look yet.
quint64 ParagraphKey(const TextLook &look)
{
    return FontHundredths(look) << 4 | quint64(look.align) << 2 | quint64(look.bold) << 1 | quint64(look.italic);
}

} // namespace

QString OdfPoints(double units)
{
    return PointsText(Hundredths(units));
}

// The cells' room beside their texts as on paper and none above and below, so that a page's rows
// still fit its paper; the page-start paragraphs of pages without text; and the last paragraph,
// which every text document ends with after its last table, too small to spill onto a new page.
QString OdfTextStyles::Fixed()
{
    return QStringLiteral(
        "<style:style style:name=\"ce\" style:family=\"table-cell\"><style:table-cell-properties fo:padding-left=\"1.5pt\" "
        "fo:padding-right=\"1.5pt\" fo:padding-top=\"0pt\" fo:padding-bottom=\"0pt\" fo:border=\"none\"/></style:style>\n"
        "<style:style style:name=\"Start\" style:family=\"paragraph\" style:master-page-name=\"Standard\"/>\n"
        "<style:style style:name=\"Break\" style:family=\"paragraph\"><style:paragraph-properties fo:break-before=\"page\"/></style:style>\n"
        "<style:style style:name=\"End\" style:family=\"paragraph\"><style:paragraph-properties fo:margin-top=\"0pt\" "
        "fo:margin-bottom=\"0pt\" fo:line-height=\"1pt\"/><style:text-properties fo:font-size=\"1pt\"/></style:style>\n");
}

template <typename Definition>
QString OdfTextStyles::Name(QHash<quint64, QString> &names, quint64 key, const char *prefix, const char *family,
                            Definition definition)
{
    auto found = names.constFind(key);
    if (found != names.constEnd())
        return *found;
    const QString name = QString::fromLatin1(prefix) + QString::number(names.size() + 1);
    names.insert(key, name);
    m_xml += QStringLiteral("<style:style style:name=\"%1\" style:family=\"%2\"%3</style:style>\n")
                 .arg(name, QString::fromLatin1(family), definition());
    return name;
}

void OdfTextStyles::Note(const CellGrid &grid, bool newPage)
{
    if (grid.Rows().empty())
        return;
    double width = 0;
    for (double column : grid.Widths()) {
        Column(column);
        width += column;
    }
    Table(width, newPage);
    for (const CellGrid::Cell &cell : grid.Cells())
        Paragraph(cell.item->style.get());
}

void OdfTextStyles::NotePage(const PreparedPage &page, bool newPage)
{
    if (NamesAll(page, newPage))
        return;
    m_grid.LayPage(page);
    Note(m_grid, newPage);
}

// Looks at more than the table uses (a memo printed over by another at its place still counts),
// so that a page it passes cannot name a style.
bool OdfTextStyles::NamesAll(const PreparedPage &page, bool newPage)
{
    m_grid.LayColumns(page);
    if (m_grid.Lefts().empty())
        return true;   // no text: the page is one of the fixed paragraphs
    double width = 0;
    for (double column : m_grid.Widths()) {
        if (!m_columns.contains(Hundredths(column)))
            return false;
        width += column;
    }
    if (!m_tables.contains(TableKey(Hundredths(width), newPage)))
        return false;
    // The memos of a band share their style: its look is read once for a run of them.
    const MemoStyle *last = nullptr;
    bool first = true;
    for (const PreparedItem &item : page.items) {
        if (item.kind != PreparedItem::Kind::Text || (!first && item.style.get() == last))
            continue;
        if (!m_paragraphs.contains(ParagraphKey(LookOf(item.style.get()))))
            return false;
        last = item.style.get();
        first = false;
    }
    return true;
}

QString OdfTextStyles::Column(double width)
{
    const quint64 key = Hundredths(width);
    return Name(m_columns, key, "co", "table-column", [&] {
        return QStringLiteral("><style:table-column-properties style:column-width=\"%1\"/>").arg(PointsText(key));
    });
}

QString OdfTextStyles::Table(double width, bool newPage)
{
    const quint64 hundredths = Hundredths(width);
    return Name(m_tables, TableKey(hundredths, newPage), "ta", "table", [&] {
        return QStringLiteral("%1><style:table-properties style:width=\"%2\" table:align=\"left\"%3/>")
            .arg(newPage ? QString() : QStringLiteral(" style:master-page-name=\"Standard\""), PointsText(hundredths),
                 newPage ? QStringLiteral(" fo:break-before=\"page\"") : QString());
    });
}

const QString &OdfTextStyles::Paragraph(const MemoStyle *style)
{
    const TextLook look = LookOf(style);
    const quint64 key = ParagraphKey(look);
    if (key == m_lastLook)
        return m_lastParagraph;
    m_lastParagraph = Name(m_paragraphs, key, "P", "paragraph", [&] {
        return QStringLiteral("><style:paragraph-properties fo:text-align=\"%1\" fo:margin-top=\"0pt\" fo:margin-bottom=\"0pt\"/>"
                              "<style:text-properties fo:font-size=\"%2\"%3%4/>")
            .arg(QString::fromLatin1(TextAlign(look.align)), PointsText(FontHundredths(look)),
                 look.bold ? QStringLiteral(" fo:font-weight=\"bold\"") : QString(),
                 look.italic ? QStringLiteral(" fo:font-style=\"italic\"") : QString());
    });
    m_lastLook = key;
    return m_lastParagraph;
}

} // namespace rpt
