// Reading templates: XML whose root element is QorReport. Pages hold bands, bands hold memos,
// pictures and QR codes; variables of the template give their default expressions.
#include "reports/engine/core/Report.h"
#include "reports/engine/core/ReportAddinReader.h"
#include "reports/engine/core/ReportQRObjects.h"
#include "reports/engine/core/TemplateNumbers.h"

#include "platform/core/QorError.h"
#include "platform/win/NativePath.h"
#include "reports/engine/core/TemplateStore.h"

#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <climits>
#include <cstdint>

namespace rpt {

namespace {

const QString RootName = QStringLiteral("QorReport");

// The largest side of a paper, in millimetres: 200 inches, the most a PDF page holds.
constexpr double MaxPaperMm = 5080;
constexpr int MaxCopies = 999;
// The outline, margin and corner of a QR code are kept as 16-bit numbers.
constexpr NumberRange MeasureRange{0, 65535};
// The number is cast to TQRCodeEncoding once read, so these bounds are what keeps the cast within
// qrAuto to qrUTF8BOM.
constexpr NumberRange EncodingRange{qrAuto, qrUTF8BOM};
// A Windows colour number, written signed or unsigned.
constexpr NumberRange ColorRange{double(INT32_MIN), double(UINT32_MAX)};
// A tag is cast to int after the check; a number outside these bounds would make that cast
// undefined.
constexpr NumberRange TagRange{double(INT_MIN), double(INT_MAX)};

// An element's attributes with the object its numbers' messages name.
struct TemplateElement
{
    // A reference, so the attributes must outlive this element: callers keep them in a local
    // variable rather than pass a temporary.
    const QXmlStreamAttributes &attributes;
    TemplateObject object;

    // The attribute as a number within range; fallback when the element leaves it out.
    double Number(const char *name, const NumberRange &range, double fallback = 0) const
    {
        const QLatin1String attribute(name);
        if (!attributes.hasAttribute(attribute))
            return fallback;
        return TemplateNumber(attributes.value(attribute), attribute, range, object);
    }
};

// What the objects of a page may measure: positions and sizes in report units within the paper
// as it is turned, frame lines up to its shorter side, fonts up to its height in points.
struct PageLimits
{
    NumberRange across, down, line, fontPoints;
};

PageLimits LimitsOf(const Page &page)
{
    const QSizeF units = page.PaperSize() * UnitsPerMm;
    PageLimits limits;
    limits.across = {0, units.width()};
    limits.down = {0, units.height()};
    limits.line = {0, qMin(units.width(), units.height())};
    // Millimetres to inches to points: a paper 297 mm high allows fonts up to about 842 points.
    limits.fontPoints = {0, page.PaperSize().height() / 25.4 * 72, true};
    return limits;
}

// An empty attribute counts as missing and gives the fallback. Any other value but "1" or "true"
// is false, even where the fallback is true.
bool Flag(const QXmlStreamAttributes &a, const char *name, bool fallback = false)
{
    const QStringView v = a.value(QLatin1String(name));
    if (v.isEmpty())
        return fallback;
    return v == u"1" || v.compare(u"true", Qt::CaseInsensitive) == 0;
}

// A missing attribute and an empty one both give an empty string; callers that must tell them
// apart ask hasAttribute first.
QString TemplateText(const QXmlStreamAttributes &a, const char *name)
{
    return a.value(QLatin1String(name)).toString();
}

// Each of the four numbers is checked on its own against its side of the paper.
QRectF Bounds(const TemplateElement &e, const PageLimits &limits)
{
    return QRectF(e.Number("x", limits.across), e.Number("y", limits.down), e.Number("w", limits.across),
                  e.Number("h", limits.down));
}

// The words are matched in lower case exactly; a missing or unknown one aligns left.
int HAlign(const QString &v)
{
    if (v == QLatin1String("center"))
        return Qt::AlignHCenter;
    if (v == QLatin1String("right"))
        return Qt::AlignRight;
    if (v == QLatin1String("justify"))
        return Qt::AlignJustify;
    return Qt::AlignLeft;
}

// As with HAlign, a missing or unknown word falls back, here to the top.
int VAlign(const QString &v)
{
    if (v == QLatin1String("center"))
        return Qt::AlignVCenter;
    if (v == QLatin1String("bottom"))
        return Qt::AlignBottom;
    return Qt::AlignTop;
}

FrameLines Frame(const TemplateElement &e, const PageLimits &limits)
{
    const QXmlStreamAttributes &a = e.attributes;
    FrameLines f;
    const QStringList sides = TemplateText(a, "frame").split(u',', Qt::SkipEmptyParts);
    // Sides add up, so "left, bottom" sets two and "all" sets four whatever stands beside it.
    // Spaces around a name are dropped and unknown names set nothing.
    for (const QString &s : sides) {
        const QString side = s.trimmed();
        const bool all = side == QLatin1String("all");
        f.left |= all || side == QLatin1String("left");
        f.top |= all || side == QLatin1String("top");
        f.right |= all || side == QLatin1String("right");
        f.bottom |= all || side == QLatin1String("bottom");
    }
    // Read even when no side is drawn, so a bad width refuses the template all the same.
    f.width = e.Number("frameWidth", limits.line, 1.0);
    f.dotted = TemplateText(a, "frameStyle") == QLatin1String("dot");
    return f;
}

// The part that the kinds of object share, called right after an object is made. The band pointer
// does not own: the band holds the object, and the object points back to it.
void ReadCommon(ReportObject &object, const TemplateElement &e, const PageLimits &limits, Band *band)
{
    object.name = e.object.name;
    object.bounds = Bounds(e, limits);
    object.visible = Flag(e.attributes, "visible", true);
    object.tag = int(e.Number("tag", TagRange));
    object.band = band;
}

// A property of a QR object: its name in the template, or the older lower-case name.
QString QRProperty(const QXmlStreamAttributes &a, const char *name, const char *older = nullptr)
{
    // Presence decides, not content: a property that is there but empty hides the older name.
    if (a.hasAttribute(QLatin1String(name)))
        return TemplateText(a, name);
    return older ? TemplateText(a, older) : QString();
}

quint16 Measure(const TemplateElement &e, const char *name, quint16 fallback)
{
    // MeasureRange is exactly what 16 bits hold, so the cast cannot wrap a number that came from
    // the template.
    return quint16(e.Number(name, MeasureRange, fallback));
}

// Properties missing from the element keep the object's defaults.
void ReadQRProperties(QRCodeView &qr, const TemplateElement &e, const PageLimits &limits)
{
    const QXmlStreamAttributes &a = e.attributes;
    // An empty Text.Text still replaces the object's starting text; a missing one leaves it.
    if (a.hasAttribute(QLatin1String("Text.Text")))
        qr.text = TemplateText(a, "Text.Text");
    qr.expression = QRProperty(a, "Expression", "expression");
    qr.dataSet = TemplateText(a, "DataSet");
    qr.dataField = TemplateText(a, "DataField");
    qr.hAlign = HAlign(TemplateText(a, "HAlign"));
    if (a.hasAttribute(QLatin1String("Font.Name")))
        qr.fontFamily = TemplateText(a, "Font.Name");
    // The object's present size serves as fallback, so the default is kept in the object and not
    // repeated here. The format's numbers below work the same way.
    qr.SetFontSize(e.Number("Font.Size", limits.fontPoints, qr.FontSize()));
    TQorBarcodeFormat &f = qr.format;
    f.SetQRcodeEncoding(TQRCodeEncoding(int(e.Number("BarcodeFormat.QRcodeEncoding", EncodingRange, f.QRcodeEncoding()))));
    // A negative number (a Windows system colour) prints black, as it always has.
    if (a.hasAttribute(QLatin1String("BarcodeFormat.Color")))
        f.SetColor(std::uint32_t(qMax(0.0, e.Number("BarcodeFormat.Color", ColorRange))));
    else if (a.hasAttribute(QLatin1String("color"))) {
        const QColor c(TemplateText(a, "color"));
        // Red goes in the lowest byte, as Windows colour numbers have it: "#FF8000" becomes
        // 0x0080FF. A colour Qt cannot read leaves the format's own.
        if (c.isValid())
            f.SetColor(std::uint32_t(c.red()) | std::uint32_t(c.green()) << 8 | std::uint32_t(c.blue()) << 16);
    }
    f.SetOutlineWithMargin(Measure(e, "BarcodeFormat.OutlineWithMargin", f.OutlineWithMargin()));
    f.SetOutlineWidth(Measure(e, "BarcodeFormat.OutlineWidth", f.OutlineWidth()));
    f.SetRoundCorner(Measure(e, "BarcodeFormat.RoundCorner", f.RoundCorner()));
    f.SetPicturePath(TemplateText(a, "BarcodeFormat.PicturePath"));
    if (qr.IsNapas247()) {
        // The cast relies on IsNapas247 being true just for objects made as NapasQRCodeView, which
        // ReadBand sees to by choosing the class from the element's name.
        TQorNapas247Data &d = static_cast<NapasQRCodeView &>(qr).data;
        d.SetBankShortName(TemplateText(a, "BarcodeData.BankShortName"));
        d.SetAccountCode(TemplateText(a, "BarcodeData.AccountCode"));
        d.SetAccountName(TemplateText(a, "BarcodeData.AccountName"));
        d.SetAmount(TemplateText(a, "BarcodeData.Amount"));
        d.SetContent(TemplateText(a, "BarcodeData.Content"));
        d.SetIsCardNumber(Flag(a, "BarcodeData.IsCardNumber"));
    }
}

// The element the reader stands on, with everything inside it, as XML text; the reader is left
// on its end, as after skipping it. An element nested deeper than MaxTemplateElementDepth refuses
// the template: each level costs the designer's save an indent on every line below it.
QString KeptElement(QXmlStreamReader &xml, const TemplateObject &where)
{
    // Start tags raise depth and end tags lower it, each before the token is written. For an
    // element A holding an empty B the depth runs 1, 2, 1, 0, and the text is complete at 0. The
    // reader must stand on a start tag when this is called, or the first token would end it.
    QString text;
    QXmlStreamWriter out(&text);
    int depth = 0;
    for (;;) {
        if (xml.isStartElement() && ++depth > MaxTemplateElementDepth)
            throw qor::Error(QStringLiteral("%1 lồng nhau quá %2 tầng.")
                                 .arg(ObjectText(where), QString::number(MaxTemplateElementDepth)));
        if (xml.isEndElement())
            --depth;
        out.writeCurrentToken(xml);
        // Broken XML never brings depth back to 0, so the loop also stops on an error. The partial
        // text is returned, and Read throws for the error later.
        if (depth == 0 || xml.atEnd() || xml.hasError())
            return text;
        xml.readNext();
    }
}

} // namespace

// Walks the XML once, from the root down through pages and bands, and writes into the report as it
// goes. A throw leaves the report half filled; LoadFromText empties it before the read and again
// after a failure.
class TemplateReader
{
public:
    TemplateReader(Report &report, const QString &source) : m_report(report), m_source(source) {}

    // The loops here, in ReadPage and in ReadBand rest on one rule: each branch leaves the reader
    // on the end of the element it handled. A branch that stopped earlier would make
    // readNextStartElement step into that element's children and take them for its siblings.
    void Read(QXmlStreamReader &xml)
    {
        // Text that is empty or not XML at all also ends here, since no start element is found.
        if (!xml.readNextStartElement() || xml.name() != RootName)
            throw qor::Error(QStringLiteral("Tệp mẫu in \"%1\" không đúng định dạng mẫu in của chương trình.")
                                 .arg(m_source));
        // The number of copies the report prints unless its caller asks for another.
        const QXmlStreamAttributes a = xml.attributes();
        m_report.m_print.Copies = int(Element(a, RootName).Number("copies", {1, MaxCopies}, 1));
        while (xml.readNextStartElement()) {
            if (xml.name() == u"Variable") {
                // Taken before readElementText, which moves the reader off the start tag and its
                // attributes.
                const QString name = TemplateText(xml.attributes(), "name");
                const QString expression = xml.readElementText();
                m_report.SetVariable(name, expression);
                // Appended in the template's order beside the value just set; a name given twice
                // is listed twice.
                m_report.m_templateVariables.append({name, expression});
            } else if (xml.name() == u"Page") {
                ReadPage(xml);
            } else {
                NameUndrawn(xml.name().toString());
                // The number is how many pages were read before the element: 0 ahead of the first
                // page, 1 between the first and the second.
                m_report.m_keptElements.append(
                    {qsizetype(m_report.m_pages.size()), KeptElement(xml, Unknown(xml))});
            }
        }
        // The one check for broken XML. On an error the nested loops simply end, and ReadBand and
        // ReadPage still add what they have, so the error surfaces here after they return.
        if (xml.hasError())
            throw qor::Error(QStringLiteral("Tệp mẫu in \"%1\" bị lỗi ở dòng %2: %3.")
                                 .arg(m_source, QString::number(xml.lineNumber()), xml.errorString()));
    }

private:
    // An element the engine does not draw, wherever it stands, is named once above the preview.
    void NameUndrawn(const QString &kind)
    {
        // Case is ignored, so "Shape" and "shape" are named once, in the spelling met first.
        if (!m_report.m_undrawnKinds.contains(kind, Qt::CaseInsensitive))
            m_report.m_undrawnKinds.append(kind);
    }

    TemplateElement Element(const QXmlStreamAttributes &a, const QString &kind) const
    {
        return {a, {m_source, kind, TemplateText(a, "name")}};
    }

    void ReadPage(QXmlStreamReader &xml)
    {
        auto page = std::make_unique<Page>();
        const QXmlStreamAttributes a = xml.attributes();
        const TemplateElement e = Element(a, QStringLiteral("Page"));
        page->name = e.object.name;
        const NumberRange paper{0, MaxPaperMm, true};
        // A page that gives no size is A4, 210 by 297 mm.
        page->paperMm = QSizeF(e.Number("width", paper, 210), e.Number("height", paper, 297));
        // Must be set before the margins and limits are worked out: both go by PaperSize, the
        // paper as turned. An A4 page in landscape lets objects reach 297 mm across and 210 mm
        // down.
        page->landscape = TemplateText(a, "orientation") == QLatin1String("landscape");
        page->visible = Flag(a, "visible", true);
        ReadMargins(e, *page);
        const PageLimits limits = LimitsOf(*page);
        while (xml.readNextStartElement()) {
            if (xml.name() == u"Band") {
                ReadBand(xml, *page, limits);
            } else {
                NameUndrawn(xml.name().toString());
                // As in Read, but counted in bands: the number is how many bands of this page came
                // before the element.
                page->keptElements.append({qsizetype(page->bands.size()), KeptElement(xml, Unknown(xml))});
            }
        }
        m_report.m_pages.push_back(std::move(page));
    }

    // Margins in millimetres, left, top, right and bottom, each within its side of the paper as
    // it is turned, and leaving room to print between them.
    void ReadMargins(const TemplateElement &e, Page &page)
    {
        const QSizeF paper = page.PaperSize();
        const QString attribute = QStringLiteral("margins");
        if (e.attributes.hasAttribute(attribute)) {
            // Empty parts are kept, so "10,,10,10" counts as four and its gap is judged as a
            // number, not as a missing margin.
            const QStringList margins = e.attributes.value(attribute).toString().split(u',');
            if (margins.size() != 4)
                throw qor::Error(QStringLiteral("%1 phải có bốn số (trái, trên, phải, dưới), không phải \"%2\".")
                                     .arg(AttributeText(attribute, e.object), e.attributes.value(attribute).toString()));
            const NumberRange across{0, paper.width()};
            const NumberRange down{0, paper.height()};
            page.marginLeft = TemplateNumber(margins[0], attribute, across, e.object);
            page.marginTop = TemplateNumber(margins[1], attribute, down, e.object);
            page.marginRight = TemplateNumber(margins[2], attribute, across, e.object);
            page.marginBottom = TemplateNumber(margins[3], attribute, down, e.object);
        }
        // Each margin may fit alone and still leave nothing together: 110 and 100 mm on paper 210
        // mm wide. Run without the attribute too, since the page's own margins may not fit a small
        // paper.
        if (page.marginLeft + page.marginRight >= paper.width() || page.marginTop + page.marginBottom >= paper.height())
            throw qor::Error(QStringLiteral("%1 không để lại chỗ để in trên giấy %2 × %3 mm (lề %4, %5, %6, %7).")
                                 .arg(AttributeText(attribute, e.object), QString::number(paper.width()),
                                      QString::number(paper.height()), QString::number(page.marginLeft),
                                      QString::number(page.marginTop), QString::number(page.marginRight),
                                      QString::number(page.marginBottom)));
    }

    void ReadBand(QXmlStreamReader &xml, Page &page, const PageLimits &limits)
    {
        auto band = std::make_unique<Band>();
        const QXmlStreamAttributes a = xml.attributes();
        // A band of unknown kind refuses the whole template, while an unknown element is kept and
        // passed over.
        if (!BandKindFromName(TemplateText(a, "kind"), band->kind))
            throw qor::Error(QStringLiteral("Tệp mẫu in \"%1\" có dải loại \"%2\" mà chương trình không biết.")
                                 .arg(m_source, TemplateText(a, "kind")));
        const TemplateElement be = Element(a, QStringLiteral("Band"));
        band->name = be.object.name;
        band->height = be.Number("height", limits.down);
        band->dataSet = TemplateText(a, "dataset");
        band->condition = TemplateText(a, "condition");
        band->visible = Flag(a, "visible", true);
        band->startNewPage = Flag(a, "newPage");
        // The pointer stays good after the page is moved into the report, because the move passes
        // on the unique_ptr and the page itself stays where it is. The same holds for the band
        // pointers in the objects.
        band->page = &page;
        while (xml.readNextStartElement()) {
            // A copy of its own: e refers to it, and it must outlast the reader's moving on
            // through the element.
            const QXmlStreamAttributes oa = xml.attributes();
            const TemplateElement e = Element(oa, xml.name().toString());
            if (xml.name() == u"Memo") {
                auto memo = std::make_unique<MemoView>();
                ReadCommon(*memo, e, limits, band.get());
                if (oa.hasAttribute(QLatin1String("font")))
                    memo->fontFamily = TemplateText(oa, "font");
                memo->fontSize = e.Number("size", limits.fontPoints, 9);
                // Looked for anywhere in the text, so "bold italic" and "bold,italic" both set the
                // two flags.
                const QString style = TemplateText(oa, "style");
                memo->bold = style.contains(QLatin1String("bold"));
                memo->italic = style.contains(QLatin1String("italic"));
                memo->hAlign = HAlign(TemplateText(oa, "align"));
                memo->vAlign = VAlign(TemplateText(oa, "valign"));
                memo->wordWrap = Flag(oa, "wrap");
                memo->frame = Frame(e, limits);
                if (oa.hasAttribute(QLatin1String("color")))
                    memo->color = QColor(TemplateText(oa, "color"));
                if (oa.hasAttribute(QLatin1String("fill")))
                    memo->fill = QColor(TemplateText(oa, "fill"));
                // When an element carries both attributes, the numeric format wins and dateFormat
                // is not read.
                if (oa.hasAttribute(QLatin1String("format"))) {
                    memo->formatKind = MemoView::FormatKind::Numeric;
                    memo->formatString = TemplateText(oa, "format");
                } else if (oa.hasAttribute(QLatin1String("dateFormat"))) {
                    memo->formatKind = MemoView::FormatKind::DateTime;
                    memo->formatString = TemplateText(oa, "dateFormat");
                }
                memo->hideZeros = Flag(oa, "hideZeros");
                // A memo may hold text alone: a child element makes readElementText raise a reader
                // error, which Read reports. The call also leaves the reader on the memo's end.
                memo->text = xml.readElementText();
                band->objects.push_back(std::move(memo));
            } else if (xml.name() == u"Picture") {
                auto picture = std::make_unique<PictureView>();
                ReadCommon(*picture, e, limits, band.get());
                picture->file = TemplateText(oa, "file");
                picture->expression = TemplateText(oa, "expression");
                picture->keepAspectRatio = Flag(oa, "keepAspect", true);
                // Whatever stands inside the element is passed over, and the reader is left on its
                // end for the loop.
                xml.skipCurrentElement();
                band->objects.push_back(std::move(picture));
            } else if (xml.name() == u"Barcode") {
                auto qr = std::make_unique<QRCodeView>();
                ReadCommon(*qr, e, limits, band.get());
                // This element has no text attribute, so the text a new QRCodeView starts with is
                // dropped; otherwise it could print when the expression gives nothing.
                qr->text.clear();
                qr->expression = TemplateText(oa, "expression");
                // Lowered here so that later comparisons need not mind the template's case.
                qr->symbology = TemplateText(oa, "type").toLower();
                if (oa.hasAttribute(QLatin1String("color")))
                    qr->color = QColor(TemplateText(oa, "color"));
                xml.skipCurrentElement();
                band->objects.push_back(std::move(qr));
            } else if (std::unique_ptr<ReportObject> addin = MakeAddinObject(xml.name())) {
                ReadCommon(*addin, e, limits, band.get());
                // Gets the reader itself and has to leave it on the element's end; unlike the
                // branches around it, nothing is skipped afterwards.
                ReadAddinObject(*addin, xml, e.object, limits.fontPoints);
                band->objects.push_back(std::move(addin));
            } else if (IsQRElement(xml.name())) {
                std::unique_ptr<QRCodeView> qr;
                // The class must be settled before ReadQRProperties, which reads the payment
                // properties just for the Napas class.
                if (xml.name().compare(NapasQRElement, Qt::CaseInsensitive) == 0)
                    qr = std::make_unique<NapasQRCodeView>();
                else
                    qr = std::make_unique<QRCodeView>();
                ReadCommon(*qr, e, limits, band.get());
                ReadQRProperties(*qr, e, limits);
                xml.skipCurrentElement();
                band->objects.push_back(std::move(qr));
            } else {
                NameUndrawn(xml.name().toString());
                // Unlike the elements kept by a report or page, these carry no position among the
                // band's objects, just their own order.
                band->keptElements.append(KeptElement(xml, e.object));
            }
        }
        page.bands.push_back(std::move(band));
    }

    // An element the reader does not draw, named by its own tag in a message about it.
    TemplateObject Unknown(const QXmlStreamReader &xml) const
    {
        return {m_source, xml.name().toString(), TemplateText(xml.attributes(), "name")};
    }

    Report &m_report;
    QString m_source;
};

void Report::LoadFromFile(const QString &path)
{
    // The user's own copy when there is one; Folder() stays the program's template folder, and
    // pictures are looked for beside the copy, then beside the program's template.
    const QString native = win::NativePath(path);
    // Finding and reading the file come before LoadFromText clears anything, so a failure here
    // leaves the loaded template in place.
    const TemplateSource source = TemplateToRead(path);
    const QByteArray bytes = ReadTemplateBytes(source, path);
    // The bytes are taken as UTF-8. The folder comes from the path asked for, not from the user's
    // copy, even when the copy is what was read.
    LoadFromText(QString::fromUtf8(bytes), QFileInfo(native).absolutePath(), path);
    // Set after LoadFromText, which clears both fields; set earlier, they would be lost. When the
    // load throws they stay empty.
    m_fileName = native;
    m_userCopyNotUsed = source.notUsed;
}

void Report::LoadFromText(const QString &xml, const QString &folder, const QString &source)
{
    // Everything of the former template goes first, prepared pages included, because the reader
    // appends to these lists and would otherwise mix two templates.
    m_pages.clear();
    m_variables.clear();
    m_templateVariables.clear();
    m_undrawnKinds.clear();
    m_keptElements.clear();
    m_prepared = PreparedReport();
    m_fileName.clear();
    m_userCopyNotUsed.clear();
    m_folder = folder;
    m_pictureFolders = TemplatePictureFolders(folder, source);
    QXmlStreamReader reader(xml);
    try {
        TemplateReader(*this, source.isEmpty() ? QStringLiteral("(mẫu in)") : source).Read(reader);
    } catch (...) {
        // A failed load leaves an empty report, not the former template: that was cleared before
        // reading began. The new folder and picture folders stay.
        m_pages.clear();
        m_variables.clear();
        m_templateVariables.clear();
        m_undrawnKinds.clear();
        m_keptElements.clear();
        throw;
    }
}

// These names are also what BandKindFromName matches against, so changing one changes which
// templates can be read.
QString BandKindName(BandKind kind)
{
    switch (kind) {
    case BandKind::ReportTitle: return QStringLiteral("ReportTitle");
    case BandKind::PageHeader: return QStringLiteral("PageHeader");
    case BandKind::GroupHeader: return QStringLiteral("GroupHeader");
    case BandKind::MasterData: return QStringLiteral("MasterData");
    case BandKind::GroupFooter: return QStringLiteral("GroupFooter");
    case BandKind::ReportSummary: return QStringLiteral("ReportSummary");
    case BandKind::PageFooter: return QStringLiteral("PageFooter");
    }
    return {};
}

// Compares against BandKindName, ignoring case, so "masterdata" finds MasterData. When nothing
// matches, kind is left as it was. A new kind needs a place in this list as well as in the switch
// above, or templates using it are refused.
bool BandKindFromName(const QString &name, BandKind &kind)
{
    for (BandKind k : {BandKind::ReportTitle, BandKind::PageHeader, BandKind::GroupHeader, BandKind::MasterData,
                       BandKind::GroupFooter, BandKind::ReportSummary, BandKind::PageFooter}) {
        if (BandKindName(k).compare(name, Qt::CaseInsensitive) == 0) {
            kind = k;
            return true;
        }
    }
    return false;
}

} // namespace rpt
