// A web page of positioned blocks: every text and picture of a page where the page puts it, with
// its font, alignment, fill and frame lines; pictures are carried in the page as PNG data. The
// markup is also well-formed XML, so that XML tools read it too.
#include "reports/engine/filters/ExportFile.h"
#include "reports/engine/filters/ReportFilters.h"

#include <QBuffer>

namespace rpt {

namespace {

// Builds the whole web page in one string and hands it to WriteExportFile once, at the end.
// ExportHtml5Div opens a section for each page and appends its items in list order, so a later
// block paints over an earlier one. Box turns an item's rectangle into its place, TextStyle turns
// its memo style into CSS, and PngData turns its picture into text that can sit inside the markup.
// Places count from the page's own corner because the section is positioned relative and its
// blocks absolute.
QString Box(const QRectF &r)
{
    // Fixed notation with one decimal keeps exponents out of the CSS: a left of 12.34 becomes
    // "left:12.3px;".
    return QStringLiteral("left:%1px;top:%2px;width:%3px;height:%4px;")
        .arg(r.left(), 0, 'f', 1)
        .arg(r.top(), 0, 'f', 1)
        .arg(r.width(), 0, 'f', 1)
        .arg(r.height(), 0, 'f', 1);
}

QString TextStyle(const MemoStyle &s)
{
    QString style = QStringLiteral("font-family:'%1';font-size:%2pt;").arg(XmlText(s.fontFamily)).arg(s.fontSize);
    if (s.bold)
        style += QStringLiteral("font-weight:bold;");
    if (s.italic)
        style += QStringLiteral("font-style:italic;");
    // The block is a flex box, so justify-content moves the text as a whole and text-align sets
    // its lines within it. Left and top alignment add nothing, being where a flex box starts.
    if (s.hAlign & Qt::AlignRight)
        style += QStringLiteral("justify-content:flex-end;text-align:right;");
    else if (s.hAlign & Qt::AlignHCenter)
        style += QStringLiteral("justify-content:center;text-align:center;");
    if (s.vAlign & Qt::AlignVCenter)
        style += QStringLiteral("align-items:center;");
    else if (s.vAlign & Qt::AlignBottom)
        style += QStringLiteral("align-items:flex-end;");
    if (!s.wordWrap)
        style += QStringLiteral("white-space:pre;");
    if (s.color.isValid())
        style += QStringLiteral("color:%1;").arg(s.color.name());
    if (s.fill.isValid())
        style += QStringLiteral("background:%1;").arg(s.fill.name());
    // One line description serves all four sides: width 1 and dotted give "1px dotted #000;". The
    // style sheet's border-box keeps these lines inside the rectangle from Box.
    const QString line = QStringLiteral("%1px %2 #000;").arg(s.frame.width).arg(s.frame.dotted ? "dotted" : "solid");
    if (s.frame.left)
        style += QStringLiteral("border-left:") + line;
    if (s.frame.top)
        style += QStringLiteral("border-top:") + line;
    if (s.frame.right)
        style += QStringLiteral("border-right:") + line;
    if (s.frame.bottom)
        style += QStringLiteral("border-bottom:") + line;
    return style;
}

QString PngData(const QImage &image)
{
    // The buffer writes into bytes, which must therefore outlive it. Base64 turns 3 bytes into 4
    // characters, so a 30,000 byte PNG adds 40,000 characters to the page.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QString::fromLatin1(bytes.toBase64());
}

} // namespace

void ExportHtml5Div(const PreparedReport &report, const QString &path, const QString &title)
{
    QString out = QStringLiteral("<!DOCTYPE html>\n<html xmlns=\"http://www.w3.org/1999/xhtml\">\n<head>\n<meta charset=\"utf-8\"/>\n<title>%1</title>\n"
                                 "<style>\n.page{position:relative;background:#fff;margin:0 auto 16px;"
                                 "box-shadow:0 0 4px #888;overflow:hidden}\n"
                                 ".page div{position:absolute;box-sizing:border-box;display:flex;padding:0 2px;"
                                 "overflow:hidden}\n.page img{position:absolute;object-fit:contain}\n"
                                 "body{background:#ddd}\n</style>\n</head>\n<body>\n")
                      .arg(XmlText(title));
    for (const PreparedPage &page : report.pages) {
        const QSizeF size = page.paperMm * UnitsPerMm;
        out += QStringLiteral("<section class=\"page\" style=\"width:%1px;height:%2px\">\n")
                   .arg(qRound(size.width()))
                   .arg(qRound(size.height()));
        for (const PreparedItem &item : page.items) {
            // A picture item without an image, or a text item without a style, writes nothing.
            if (item.kind == PreparedItem::Kind::Picture) {
                if (!item.image.isNull())
                    out += QStringLiteral("<img style=\"%1\" src=\"data:image/png;base64,%2\" alt=\"\"/>\n")
                               .arg(Box(item.rect), PngData(item.image));
            } else if (item.style) {
                // The line breaks go in after XmlText, which would otherwise escape their
                // brackets. All three values are filled in by one call, so a "%1" inside the
                // report's text stays as it is.
                out += QStringLiteral("<div style=\"%1%2\">%3</div>\n")
                           .arg(Box(item.rect), TextStyle(*item.style),
                                XmlText(item.text).replace(u'\n', QStringLiteral("<br/>")));
            }
        }
        out += QStringLiteral("</section>\n");
    }
    out += QStringLiteral("</body>\n</html>\n");
    WriteExportFile(path, out.toUtf8());
}

} // namespace rpt
