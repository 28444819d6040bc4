/*
 * Turns a report into template XML in one downward walk: the root with its variables, then pages,
 * bands and objects, where WriteObject picks the writer for each object by its kind. The Write
 * functions append to one QXmlStreamWriter passed down by reference, so their calls must follow
 * document order: start element, attributes, content, end element. Elements the engine does not
 * read travel as raw text and are put back among the pages and bands by index. ObjectXml enters
 * the same walk at a single object, and SaveTemplate hands the finished text to StoreTemplate,
 * which does the file work.
 */
#include "reports/engine/core/ReportTemplateWriter.h"

#include "reports/engine/core/Report.h"
#include "reports/engine/core/ReportAddinReader.h"
#include "reports/engine/core/ReportAddinWriter.h"
#include "reports/engine/core/ReportQRObjects.h"
#include "reports/engine/core/TemplateStore.h"

#include <QLocale>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace rpt {

namespace {

// Numbers as the reader reads them back exactly: the shortest text that gives the same double,
// with '.' whatever the program's locale.
QString Number(double value)
{
    return QLocale::c().toString(value, 'g', QLocale::FloatingPointShortest);
}

void WriteNumber(QXmlStreamWriter &xml, const char *name, double value)
{
    xml.writeAttribute(QLatin1String(name), Number(value));
}

// Attributes the reader gives a default to are written only when they differ from it.
void WriteIf(QXmlStreamWriter &xml, bool write, const char *name, const QString &value)
{
    // The caller works out value before this test, so it must be harmless to compute even when it
    // is dropped, as ColourText is for a fill that is not valid.
    if (write)
        xml.writeAttribute(QLatin1String(name), value);
}

// An opaque colour gives "#rrggbb"; any other puts its alpha first, so red at alpha 128 becomes
// "#80ff0000".
QString ColourText(const QColor &colour)
{
    return colour.alpha() == 255 ? colour.name() : colour.name(QColor::HexArgb);
}

// Tests single bits, so vertical flags in the same value do not matter. Left, or no horizontal
// flag, gives an empty string, which the callers take as "write no attribute".
QString HAlignText(int align)
{
    if (align & Qt::AlignHCenter)
        return QStringLiteral("center");
    if (align & Qt::AlignRight)
        return QStringLiteral("right");
    if (align & Qt::AlignJustify)
        return QStringLiteral("justify");
    return {};
}

// The vertical counterpart of HAlignText: top, or no vertical flag, gives an empty string and so
// no attribute.
QString VAlignText(int align)
{
    if (align & Qt::AlignVCenter)
        return QStringLiteral("center");
    if (align & Qt::AlignBottom)
        return QStringLiteral("bottom");
    return {};
}

// Four sides shorten to "all"; fewer are listed in a fixed order, so left and bottom give
// "left,bottom". No side gives an empty string, and the caller then leaves the attribute out.
QString FrameText(const FrameLines &frame)
{
    if (frame.left && frame.top && frame.right && frame.bottom)
        return QStringLiteral("all");
    QStringList sides;
    if (frame.left)
        sides << QStringLiteral("left");
    if (frame.top)
        sides << QStringLiteral("top");
    if (frame.right)
        sides << QStringLiteral("right");
    if (frame.bottom)
        sides << QStringLiteral("bottom");
    return sides.join(u',');
}

// What every object has: its name, place and size in report units, visibility and tag.
void WriteCommon(QXmlStreamWriter &xml, const ReportObject &object)
{
    xml.writeAttribute(QStringLiteral("name"), object.name);
    WriteNumber(xml, "x", object.bounds.x());
    WriteNumber(xml, "y", object.bounds.y());
    WriteNumber(xml, "w", object.bounds.width());
    WriteNumber(xml, "h", object.bounds.height());
    WriteIf(xml, !object.visible, "visible", QStringLiteral("0"));
    WriteIf(xml, object.tag != 0, "tag", QString::number(object.tag));
}

void WriteMemo(QXmlStreamWriter &xml, const MemoView &memo)
{
    // A memo as constructed supplies the defaults to compare with, so a default changed in
    // MemoView is followed here without an edit.
    const MemoView fresh;
    xml.writeStartElement(QStringLiteral("Memo"));
    WriteCommon(xml, memo);
    xml.writeAttribute(QStringLiteral("font"), memo.fontFamily);
    WriteNumber(xml, "size", memo.fontSize);
    QStringList style;
    if (memo.bold)
        style << QStringLiteral("bold");
    if (memo.italic)
        style << QStringLiteral("italic");
    WriteIf(xml, !style.isEmpty(), "style", style.join(u','));
    const QString align = HAlignText(memo.hAlign), valign = VAlignText(memo.vAlign);
    WriteIf(xml, !align.isEmpty(), "align", align);
    WriteIf(xml, !valign.isEmpty(), "valign", valign);
    WriteIf(xml, memo.wordWrap, "wrap", QStringLiteral("1"));
    const QString frame = FrameText(memo.frame);
    WriteIf(xml, !frame.isEmpty(), "frame", frame);
    WriteIf(xml, memo.frame.width != fresh.frame.width, "frameWidth", Number(memo.frame.width));
    WriteIf(xml, memo.frame.dotted, "frameStyle", QStringLiteral("dot"));
    WriteIf(xml, memo.color != fresh.color, "color", ColourText(memo.color));
    WriteIf(xml, memo.fill.isValid(), "fill", ColourText(memo.fill));
    // Both kinds keep their pattern in formatString, and the attribute's name tells them apart.
    // With any other kind neither is written, and a leftover formatString is dropped.
    WriteIf(xml, memo.formatKind == MemoView::FormatKind::Numeric, "format", memo.formatString);
    WriteIf(xml, memo.formatKind == MemoView::FormatKind::DateTime, "dateFormat", memo.formatString);
    WriteIf(xml, memo.hideZeros, "hideZeros", QStringLiteral("1"));
    // The text has to come after the last attribute: once content is written the start tag is
    // closed and the writer can add no more to it. Characters such as < and & are escaped by the
    // writer.
    xml.writeCharacters(memo.text);
    xml.writeEndElement();
}

void WritePicture(QXmlStreamWriter &xml, const PictureView &picture)
{
    xml.writeStartElement(QStringLiteral("Picture"));
    WriteCommon(xml, picture);
    WriteIf(xml, !picture.file.isEmpty(), "file", picture.file);
    WriteIf(xml, !picture.expression.isEmpty(), "expression", picture.expression);
    WriteIf(xml, !picture.keepAspectRatio, "keepAspect", QStringLiteral("0"));
    xml.writeEndElement();
}

// A Code 128 or EAN-13 bar code of its expression.
void WriteBarcode(QXmlStreamWriter &xml, const QRCodeView &code)
{
    xml.writeStartElement(QStringLiteral("Barcode"));
    WriteCommon(xml, code);
    // Written without a test because WriteObject sends only codes with a symbology here.
    xml.writeAttribute(QStringLiteral("type"), code.symbology);
    WriteIf(xml, !code.expression.isEmpty(), "expression", code.expression);
    WriteIf(xml, code.color != QColor(Qt::black), "color", ColourText(code.color));
    xml.writeEndElement();
}

// The element's name carries the kind of QR code, chosen by IsNapas247.
void WriteQRCode(QXmlStreamWriter &xml, const QRCodeView &qr)
{
    const QRCodeView fresh;
    xml.writeStartElement(qr.IsNapas247() ? NapasQRElement : QRElement);
    WriteCommon(xml, qr);
    WriteIf(xml, !qr.expression.isEmpty(), "Expression", qr.expression);
    WriteIf(xml, !qr.dataSet.isEmpty(), "DataSet", qr.dataSet);
    WriteIf(xml, !qr.dataField.isEmpty(), "DataField", qr.dataField);
    const QString align = HAlignText(qr.hAlign);
    WriteIf(xml, !align.isEmpty(), "HAlign", align);
    WriteIf(xml, qr.fontFamily != fresh.fontFamily, "Font.Name", qr.fontFamily);
    WriteIf(xml, qr.FontSize() != fresh.FontSize(), "Font.Size", Number(qr.FontSize()));
    // QRPropertyDiff supplies the remaining properties as name and value pairs. They are
    // attributes too, so this loop must stay before anything that writes content.
    for (const auto &[name, value] : QRPropertyDiff(qr))
        xml.writeAttribute(name, value);
    xml.writeEndElement();
}

void WriteObject(QXmlStreamWriter &xml, const ReportObject &object)
{
    // The static_casts below are not checked at run time: kind() must agree with the object's real
    // class. A kind added without a case of its own falls to the add-in branch.
    switch (object.kind()) {
    case ReportObject::Kind::Memo:
        WriteMemo(xml, static_cast<const MemoView &>(object));
        return;
    case ReportObject::Kind::Picture:
        WritePicture(xml, static_cast<const PictureView &>(object));
        return;
    case ReportObject::Kind::QRCode: {
        const auto &code = static_cast<const QRCodeView &>(object);
        // Linear bar codes and QR codes share one class and one kind; an empty symbology is what
        // marks a QR code.
        if (code.symbology.isEmpty())
            WriteQRCode(xml, code);
        else
            WriteBarcode(xml, code);
        return;
    }
    default:
        // Check boxes, gradients, rich text, charts, cross tables and OLE pictures.
        xml.writeStartElement(AddinElementName(object.kind()));
        // The common attributes go first, since content written by WriteAddinContent would close
        // the start tag.
        WriteCommon(xml, object);
        WriteAddinContent(xml, object);
        xml.writeEndElement();
        return;
    }
}

// An element kept from the template as it was read.
// The element starts on a line of its own and ends on one; what is inside it is written as it
// was read, not indented again: each level of an element nested deep would otherwise indent every
// line below it, and the file would grow with the square of its depth.
void WriteKeptElement(QXmlStreamWriter &xml, const QString &text)
{
    // The text is parsed again and copied token by token, with depth counting the open elements.
    // For <A><B/></A> the start of A is written formatted and depth becomes 1, B takes it to 2 and
    // back to 1 unformatted, and the end of A brings it to 0, which turns formatting on again just
    // before that end tag is written.
    QXmlStreamReader in(text);
    const bool formatted = xml.autoFormatting();
    int depth = 0;
    while (!in.atEnd()) {
        in.readNext();
        // The reader reports a document start and end even around a fragment; copied, they would
        // put an XML declaration inside the template. After an error atEnd is true, so continue
        // ends the loop.
        if (in.isStartDocument() || in.isEndDocument() || in.hasError())
            continue;
        if (in.isEndElement() && --depth == 0)
            xml.setAutoFormatting(formatted);
        xml.writeCurrentToken(in);
        if (in.isStartElement() && depth++ == 0)
            xml.setAutoFormatting(false);
    }
    // Restores the caller's setting also when the loop ended before the outer element closed.
    xml.setAutoFormatting(formatted);
}

// The kept elements that stood before the sibling at index (all that are left at the last one).
void WriteKeptBefore(QXmlStreamWriter &xml, const QList<KeptElementAt> &kept, qsizetype index, bool last)
{
    // With two bands, an element whose after is 1 is written before the second band, and one whose
    // after is 2 or 5 by the last call, at index 2. Each is thus written once, and those sharing a
    // place keep their list order.
    for (const KeptElementAt &element : kept)
        if (element.after == index || (last && element.after > index))
            WriteKeptElement(xml, element.xml);
}

void WriteBand(QXmlStreamWriter &xml, const Band &band)
{
    xml.writeStartElement(QStringLiteral("Band"));
    xml.writeAttribute(QStringLiteral("kind"), BandKindName(band.kind));
    xml.writeAttribute(QStringLiteral("name"), band.name);
    WriteNumber(xml, "height", band.height);
    WriteIf(xml, !band.dataSet.isEmpty(), "dataset", band.dataSet);
    WriteIf(xml, !band.condition.isEmpty(), "condition", band.condition);
    WriteIf(xml, !band.visible, "visible", QStringLiteral("0"));
    WriteIf(xml, band.startNewPage, "newPage", QStringLiteral("1"));
    for (const auto &object : band.objects)
        WriteObject(xml, *object);
    // A band's kept elements carry no position, so they follow its objects, in list order.
    for (const QString &kept : band.keptElements)
        WriteKeptElement(xml, kept);
    xml.writeEndElement();
}

void WritePage(QXmlStreamWriter &xml, const Page &page)
{
    xml.writeStartElement(QStringLiteral("Page"));
    xml.writeAttribute(QStringLiteral("name"), page.name);
    WriteNumber(xml, "width", page.paperMm.width());
    WriteNumber(xml, "height", page.paperMm.height());
    xml.writeAttribute(QStringLiteral("orientation"),
                       page.landscape ? QStringLiteral("landscape") : QStringLiteral("portrait"));
    // The order is left, top, right, bottom, as in "10,12.5,10,15". The comma can separate them
    // only because Number writes '.' for decimals in any locale.
    xml.writeAttribute(QStringLiteral("margins"), QStringList{Number(page.marginLeft), Number(page.marginTop),
                                                              Number(page.marginRight), Number(page.marginBottom)}
                                                      .join(u','));
    WriteIf(xml, !page.visible, "visible", QStringLiteral("0"));
    const qsizetype bands = qsizetype(page.bands.size());
    for (qsizetype i = 0; i < bands; ++i) {
        WriteKeptBefore(xml, page.keptElements, i, false);
        WriteBand(xml, *page.bands[size_t(i)]);
    }
    // Index bands lies past the last band, so this call writes what is left; on a page with no
    // bands it is the only one.
    WriteKeptBefore(xml, page.keptElements, bands, true);
    xml.writeEndElement();
}

} // namespace

QString TemplateXml(const Report &report)
{
    QString text;
    QXmlStreamWriter xml(&text);
    // Line breaks and indents go only between elements, so the text of a memo or variable is not
    // padded.
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(2);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("QorReport"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1"));
    // The count while no print changes it: the template's own.
    const int copies = report.PrintSettings().Copies;
    WriteIf(xml, copies != 1, "copies", QString::number(copies));
    // Variables come before the pages and are not counted in the index used for kept elements
    // below, which counts pages only.
    for (const Report::TemplateVariable &v : report.TemplateVariables()) {
        xml.writeStartElement(QStringLiteral("Variable"));
        xml.writeAttribute(QStringLiteral("name"), v.name);
        xml.writeCharacters(v.expression);
        xml.writeEndElement();
    }
    const qsizetype pages = qsizetype(report.Pages().size());
    for (qsizetype i = 0; i < pages; ++i) {
        WriteKeptBefore(xml, report.KeptElements(), i, false);
        WritePage(xml, *report.Pages()[size_t(i)]);
    }
    WriteKeptBefore(xml, report.KeptElements(), pages, true);
    xml.writeEndElement();
    xml.writeEndDocument();
    return text;
}

// Gives a bare element with no XML declaration, root or indentation.
QString ObjectXml(const ReportObject &object)
{
    QString text;
    QXmlStreamWriter xml(&text);
    WriteObject(xml, object);
    return text;
}

QString TemplateBackupPath(const QString &path)
{
    // Added after the suffix, so templates that differ only in suffix keep separate backups.
    return path + QStringLiteral(".bak");
}

void SaveTemplate(const Report &report, const QString &path)
{
    // The text is complete before any file is touched. UTF-8 is required: StoreTemplate decodes
    // the bytes as such to load them on trial before replacing the template.
    StoreTemplate(path, TemplateXml(report).toUtf8());
}

} // namespace rpt
