// A PowerPoint presentation: one slide for every page, as large as the paper, each text a text
// box where the page puts it (font size, bold, italic, alignment, fill and frame kept) and each
// picture a picture.
#include "reports/engine/filters/ExportFile.h"
#include "reports/engine/filters/ReportFilters.h"

#include <QBuffer>

namespace rpt {

namespace {

constexpr qint64 EmuPerUnit = 9525;   // 914400 to the inch, 96 units to the inch

const char *const Ns = "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
                       "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
                       "xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\"";
const char *const RelNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
// Shared by the slide master and the layout, neither of which shows anything of its own. The root
// group takes shape id 1, as it does in each slide.
const char *const EmptyTree = "<p:cSld><p:spTree><p:nvGrpSpPr><p:cNvPr id=\"1\" name=\"\"/><p:cNvGrpSpPr/><p:nvPr/>"
                              "</p:nvGrpSpPr><p:grpSpPr/></p:spTree></p:cSld>";

// Turns report units into the whole EMUs that the position, size and line attributes take. One
// inch is 96 units, so 96 gives 914400, and half a unit (4762.5) rounds to 4763.
QString Emu(double units)
{
    return QString::number(qRound64(units * EmuPerUnit));
}

// The rectangle is measured from the top left of the page, which is also the slide's origin, so it
// needs no shift. A caller puts the result first inside spPr, before the geometry.
QString Frame(const QRectF &r)
{
    return QStringLiteral("<a:xfrm><a:off x=\"%1\" y=\"%2\"/><a:ext cx=\"%3\" cy=\"%4\"/></a:xfrm>")
        .arg(Emu(r.left()), Emu(r.top()), Emu(r.width()), Emu(r.height()));
}

// Items are finished Relationship elements, joined without a separator.
QString Relationships(const QString &items)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                          "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">%1"
                          "</Relationships>\n")
        .arg(items);
}

// The type is only the tail that follows RelNs, such as "slide". The target is relative to the
// folder of the part that owns the list, hence "../media/" from a slide but "slides/" from the
// presentation. Nothing is escaped here, so pass plain names only.
QString Relationship(const QString &id, const char *type, const QString &target)
{
    return QStringLiteral("<Relationship Id=\"%1\" Type=\"%2%3\" Target=\"%4\"/>").arg(id, QString::fromLatin1(RelNs), QString::fromLatin1(type), target);
}

// Needs an item with a style, which ExportPptx checks before the call, and an id no other shape on
// the slide has. Geometry, fill and outline are joined in the order the schema wants them inside
// spPr.
QString TextBox(const PreparedItem &item, int id)
{
    const MemoStyle &s = *item.style;
    QString shape = QStringLiteral("<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom>");
    // QColor::name() gives "#rrggbb", and srgbClr wants the six digits alone, so mid(1) drops the
    // sign.
    shape += s.fill.isValid() ? QStringLiteral("<a:solidFill><a:srgbClr val=\"%1\"/></a:solidFill>").arg(s.fill.name().mid(1))
                              : QStringLiteral("<a:noFill/>");
    // A frame of all four lines is the box's outline; partial frames are left to the paper.
    if (s.frame.left && s.frame.top && s.frame.right && s.frame.bottom)
        shape += QStringLiteral("<a:ln w=\"%1\"><a:solidFill><a:srgbClr val=\"000000\"/></a:solidFill></a:ln>").arg(Emu(s.frame.width));
    // Right is tested before centre, and whatever is neither, justified text included, goes left.
    const char *algn = (s.hAlign & Qt::AlignRight) ? "r" : (s.hAlign & Qt::AlignHCenter) ? "ctr" : "l";
    // The same pattern down the height: centre, then bottom, else top.
    const char *anchor = (s.vAlign & Qt::AlignVCenter) ? "ctr" : (s.vAlign & Qt::AlignBottom) ? "b" : "t";
    const QString color = s.color.isValid() ? s.color.name().mid(1) : QStringLiteral("000000");
    QString paragraphs;
    // Each line becomes a paragraph of its own. Empty parts are kept, so a blank line still takes
    // its height, and an empty text still yields the one paragraph a text body must have. Sizes go
    // in hundredths of a point: 10.5 becomes 1050. The text is put in by the last arg call, so a
    // "%1" inside it is left as it is.
    for (const QString &line : item.text.split(u'\n'))
        paragraphs += QStringLiteral("<a:p><a:pPr algn=\"%1\"/><a:r><a:rPr lang=\"vi-VN\" sz=\"%2\" b=\"%3\" i=\"%4\" dirty=\"0\">"
                                     "<a:solidFill><a:srgbClr val=\"%5\"/></a:solidFill><a:latin typeface=\"%6\"/></a:rPr>"
                                     "<a:t>%7</a:t></a:r></a:p>")
                          .arg(QString::fromLatin1(algn))
                          .arg(qRound(s.fontSize * 100))
                          .arg(s.bold ? 1 : 0)
                          .arg(s.italic ? 1 : 0)
                          .arg(color, XmlText(s.fontFamily), XmlText(line));
    // The side insets of 19050 EMU are two report units. The id goes in first, and the rest in one
    // arg call, so percent signs in the paragraphs are not taken for place marks. Without word
    // wrap a long line runs past the box instead of breaking.
    return QStringLiteral("<p:sp><p:nvSpPr><p:cNvPr id=\"%1\" name=\"Text %1\"/><p:cNvSpPr txBox=\"1\"/><p:nvPr/></p:nvSpPr>"
                          "<p:spPr>%2%3</p:spPr><p:txBody><a:bodyPr wrap=\"%4\" lIns=\"19050\" tIns=\"0\" rIns=\"19050\" "
                          "bIns=\"0\" anchor=\"%5\"><a:noAutofit/></a:bodyPr><a:lstStyle/>%6</p:txBody></p:sp>")
        .arg(id)
        .arg(Frame(item.rect), shape, s.wordWrap ? QStringLiteral("square") : QStringLiteral("none"),
             QString::fromLatin1(anchor), paragraphs);
}

// The relId must stand in the relationships of the same slide. The picture is stretched over the
// whole rectangle, so any aspect ratio to be kept must already be in it: see PictureRect.
QString Picture(const QRectF &rect, int id, const QString &relId)
{
    return QStringLiteral("<p:pic><p:nvPicPr><p:cNvPr id=\"%1\" name=\"Picture %1\"/><p:cNvPicPr/><p:nvPr/></p:nvPicPr>"
                          "<p:blipFill><a:blip r:embed=\"%2\"/><a:stretch><a:fillRect/></a:stretch></p:blipFill>"
                          "<p:spPr>%3<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></p:spPr></p:pic>")
        .arg(id)
        .arg(relId, Frame(rect));
}

// Encodes in memory, since the package takes its parts as bytes. The buffer writes straight into
// the array that is returned.
QByteArray Png(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Where the picture really lies inside its memo. With the ratio kept, it is scaled to the largest
// size that fits and centred: a 200 by 100 image in a 100 by 100 memo becomes 100 by 50, starting
// 25 below the top.
QRectF PictureRect(const PreparedItem &item)
{
    // A null image has no size to scale by, so it takes the memo's rectangle as it is.
    if (!item.keepAspectRatio || item.image.isNull())
        return item.rect;
    const QSizeF size = QSizeF(item.image.size()).scaled(item.rect.size(), Qt::KeepAspectRatio);
    return QRectF(item.rect.center() - QPointF(size.width() / 2, size.height() / 2), size);
}

// A slide master needs a theme. This one is fixed: text boxes carry their own colours and font, so
// it hardly shows in the slides.
QByteArray Theme()
{
    QString colors;
    // Names and values pair by position, and the loop below counts twelve of each, so change all
    // three together. The scheme must hold these twelve colours in this order.
    const char *const names[] = {"dk1", "lt1", "dk2", "lt2", "accent1", "accent2", "accent3", "accent4", "accent5", "accent6", "hlink", "folHlink"};
    const char *const values[] = {"000000", "FFFFFF", "44546A", "E7E6E6", "4472C4", "ED7D31", "A5A5A5", "FFC000", "5B9BD5", "70AD47", "0563C1", "954F72"};
    for (int i = 0; i < 12; ++i)
        colors += QStringLiteral("<a:%1><a:srgbClr val=\"%2\"/></a:%1>").arg(QString::fromLatin1(names[i]), QString::fromLatin1(values[i]));
    // phClr stands for the colour of whatever shape uses the style.
    const QString fill = QStringLiteral("<a:solidFill><a:schemeClr val=\"phClr\"/></a:solidFill>");
    const QString line = QStringLiteral("<a:ln w=\"9525\">%1</a:ln>").arg(fill);
    const QString effect = QStringLiteral("<a:effectStyle><a:effectLst/></a:effectStyle>");
    // Each style list must have at least three entries, so the one fill, line and effect is
    // repeated three times.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                          "<a:theme xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" name=\"Report\">"
                          "<a:themeElements><a:clrScheme name=\"Report\">%1</a:clrScheme>"
                          "<a:fontScheme name=\"Report\"><a:majorFont><a:latin typeface=\"Arial\"/><a:ea typeface=\"\"/>"
                          "<a:cs typeface=\"\"/></a:majorFont><a:minorFont><a:latin typeface=\"Arial\"/><a:ea typeface=\"\"/>"
                          "<a:cs typeface=\"\"/></a:minorFont></a:fontScheme>"
                          "<a:fmtScheme name=\"Report\"><a:fillStyleLst>%2%2%2</a:fillStyleLst><a:lnStyleLst>%3%3%3</a:lnStyleLst>"
                          "<a:effectStyleLst>%4%4%4</a:effectStyleLst><a:bgFillStyleLst>%2%2%2</a:bgFillStyleLst></a:fmtScheme>"
                          "</a:themeElements></a:theme>\n")
        .arg(colors, fill, line, effect)
        .toUtf8();
}

} // namespace

// Builds all parts in one package and saves it at the end. The slides are walked first because
// they yield the id list and the relationships that presentation.xml and its rels need.
void ExportPptx(const PreparedReport &report, const QString &path)
{
    const QString head = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n");
    const QString ns = QString::fromLatin1(Ns);
    ZipPackage zip;
    // The content type of every XML part named here, with a leading slash as package part names
    // have. A slide without its entry would not be recognised, so the loop below must name the
    // same files as the one that writes them.
    QList<std::pair<QString, QString>> overrides{
        {QStringLiteral("/ppt/presentation.xml"), QStringLiteral("application/vnd.openxmlformats-officedocument.presentationml.presentation.main+xml")},
        {QStringLiteral("/ppt/slideMasters/slideMaster1.xml"), QStringLiteral("application/vnd.openxmlformats-officedocument.presentationml.slideMaster+xml")},
        {QStringLiteral("/ppt/slideLayouts/slideLayout1.xml"), QStringLiteral("application/vnd.openxmlformats-officedocument.presentationml.slideLayout+xml")},
        {QStringLiteral("/ppt/theme/theme1.xml"), QStringLiteral("application/vnd.openxmlformats-officedocument.theme+xml")}};
    for (qsizetype p = 0; p < report.pages.size(); ++p)
        overrides.append({QStringLiteral("/ppt/slides/slide%1.xml").arg(p + 1),
                          QStringLiteral("application/vnd.openxmlformats-officedocument.presentationml.slide+xml")});
    AddOfficePackageParts(zip, QStringLiteral("ppt/presentation.xml"), overrides);

    // A presentation has one slide size for all slides, so the first page's paper sets it. A
    // report without pages gets A4 upright.
    QSizeF paper = report.pages.isEmpty() ? QSizeF(210, 297) : report.pages.first().paperMm;
    // The master and the theme take rId1 and rId2, so slides start at rId3.
    QString slideIds, presentationRels = Relationship(QStringLiteral("rId1"), "slideMaster", QStringLiteral("slideMasters/slideMaster1.xml"))
                                         + Relationship(QStringLiteral("rId2"), "theme", QStringLiteral("theme/theme1.xml"));
    // Counts over the whole report, not per slide, because all pictures share one media folder.
    int media = 0;
    for (qsizetype p = 0; p < report.pages.size(); ++p) {
        const int number = int(p) + 1;
        // Slide ids may not be below 256, so page 1 gets 256 and rId3, page 2 gets 257 and rId4.
        slideIds += QStringLiteral("<p:sldId id=\"%1\" r:id=\"rId%2\"/>").arg(255 + number).arg(number + 2);
        presentationRels += Relationship(QStringLiteral("rId%1").arg(number + 2), "slide", QStringLiteral("slides/slide%1.xml").arg(number));
        QString shapes, rels = Relationship(QStringLiteral("rId1"), "slideLayout", QStringLiteral("../slideLayouts/slideLayout1.xml"));
        // Shape id 1 is the root group and rId1 the layout, so one counter from 2 serves both
        // shapes and pictures' relationships. Text boxes use up numbers too; the gaps this leaves
        // among the rIds do no harm.
        int id = 2;
        for (const PreparedItem &item : report.pages[p].items) {
            if (item.kind == PreparedItem::Kind::Picture) {
                // Skipped before any number is taken, so no relationship points to a picture that
                // was not added.
                if (item.image.isNull())
                    continue;
                const QString relId = QStringLiteral("rId%1").arg(id);
                const QString file = QStringLiteral("image%1.png").arg(++media);
                zip.Add(QStringLiteral("ppt/media/") + file, Png(item.image));
                rels += Relationship(relId, "image", QStringLiteral("../media/") + file);
                shapes += Picture(PictureRect(item), id++, relId);
            } else if (item.style && (!item.text.isEmpty() || item.style->fill.isValid())) {
                // Reached with a text to show or a fill to paint; a filled memo without text still
                // becomes a coloured box.
                shapes += TextBox(item, id++);
            }
        }
        const QString slide = head + QStringLiteral("<p:sld %1><p:cSld><p:spTree><p:nvGrpSpPr><p:cNvPr id=\"1\" name=\"\"/>"
                                                    "<p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr><p:grpSpPr/>%2</p:spTree></p:cSld>"
                                                    "<p:clrMapOvr><a:masterClrMapping/></p:clrMapOvr></p:sld>\n")
                                         .arg(ns, shapes);
        zip.Add(QStringLiteral("ppt/slides/slide%1.xml").arg(number), slide.toUtf8());
        zip.Add(QStringLiteral("ppt/slides/_rels/slide%1.xml.rels").arg(number), Relationships(rels).toUtf8());
    }
    // Millimetres become report units here, and Emu takes them on from there.
    const QSizeF size = paper * UnitsPerMm;
    // Master and layout ids start at 2147483648 and share one range, so the layout takes the next
    // number, 2147483649. The notes page is the slide turned on its side: width and height swap.
    zip.Add(QStringLiteral("ppt/presentation.xml"),
            (head + QStringLiteral("<p:presentation %1><p:sldMasterIdLst><p:sldMasterId id=\"2147483648\" r:id=\"rId1\"/>"
                                   "</p:sldMasterIdLst><p:sldIdLst>%2</p:sldIdLst><p:sldSz cx=\"%3\" cy=\"%4\"/>"
                                   "<p:notesSz cx=\"%4\" cy=\"%3\"/></p:presentation>\n")
                        .arg(ns, slideIds, Emu(size.width()), Emu(size.height())))
                .toUtf8());
    zip.Add(QStringLiteral("ppt/_rels/presentation.xml.rels"), Relationships(presentationRels).toUtf8());
    // Master and layout point at each other through their own relationship lists; the master's
    // rId1 here must stay the layout.
    zip.Add(QStringLiteral("ppt/slideMasters/slideMaster1.xml"),
            (head + QStringLiteral("<p:sldMaster %1>%2<p:clrMap bg1=\"lt1\" tx1=\"dk1\" bg2=\"lt2\" tx2=\"dk2\" accent1=\"accent1\" "
                                   "accent2=\"accent2\" accent3=\"accent3\" accent4=\"accent4\" accent5=\"accent5\" "
                                   "accent6=\"accent6\" hlink=\"hlink\" folHlink=\"folHlink\"/><p:sldLayoutIdLst>"
                                   "<p:sldLayoutId id=\"2147483649\" r:id=\"rId1\"/></p:sldLayoutIdLst></p:sldMaster>\n")
                        .arg(ns, QString::fromLatin1(EmptyTree)))
                .toUtf8());
    zip.Add(QStringLiteral("ppt/slideMasters/_rels/slideMaster1.xml.rels"),
            Relationships(Relationship(QStringLiteral("rId1"), "slideLayout", QStringLiteral("../slideLayouts/slideLayout1.xml"))
                          + Relationship(QStringLiteral("rId2"), "theme", QStringLiteral("../theme/theme1.xml")))
                .toUtf8());
    zip.Add(QStringLiteral("ppt/slideLayouts/slideLayout1.xml"),
            (head + QStringLiteral("<p:sldLayout %1 type=\"blank\">%2<p:clrMapOvr><a:masterClrMapping/></p:clrMapOvr></p:sldLayout>\n")
                        .arg(ns, QString::fromLatin1(EmptyTree)))
                .toUtf8());
    zip.Add(QStringLiteral("ppt/slideLayouts/_rels/slideLayout1.xml.rels"),
            Relationships(Relationship(QStringLiteral("rId1"), "slideMaster", QStringLiteral("../slideMasters/slideMaster1.xml"))).toUtf8());
    zip.Add(QStringLiteral("ppt/theme/theme1.xml"), Theme());
    zip.Save(path);
}

} // namespace rpt
