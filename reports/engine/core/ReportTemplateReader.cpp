// Reading templates: XML whose root element is QorReport. Pages hold bands, bands hold memos,
// pictures and QR codes; variables of the template give their default expressions.
#include "reports/engine/core/Report.h"
#include "reports/engine/core/ReportQRObjects.h"

#include "platform/core/QorError.h"
#include "platform/win/NativePath.h"

#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

namespace rpt {

namespace {

const QString RootName = QStringLiteral("QorReport");

double Number(const QXmlStreamAttributes &a, const char *name, double fallback = 0)
{
    const QStringView v = a.value(QLatin1String(name));
    if (v.isEmpty())
        return fallback;
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? d : fallback;
}

bool Flag(const QXmlStreamAttributes &a, const char *name, bool fallback = false)
{
    const QStringView v = a.value(QLatin1String(name));
    if (v.isEmpty())
        return fallback;
    return v == u"1" || v.compare(u"true", Qt::CaseInsensitive) == 0;
}

QString TemplateText(const QXmlStreamAttributes &a, const char *name)
{
    return a.value(QLatin1String(name)).toString();
}

QRectF Bounds(const QXmlStreamAttributes &a)
{
    return QRectF(Number(a, "x"), Number(a, "y"), Number(a, "w"), Number(a, "h"));
}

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

int VAlign(const QString &v)
{
    if (v == QLatin1String("center"))
        return Qt::AlignVCenter;
    if (v == QLatin1String("bottom"))
        return Qt::AlignBottom;
    return Qt::AlignTop;
}

FrameLines Frame(const QXmlStreamAttributes &a)
{
    FrameLines f;
    const QStringList sides = TemplateText(a, "frame").split(u',', Qt::SkipEmptyParts);
    for (const QString &s : sides) {
        const QString side = s.trimmed();
        const bool all = side == QLatin1String("all");
        f.left |= all || side == QLatin1String("left");
        f.top |= all || side == QLatin1String("top");
        f.right |= all || side == QLatin1String("right");
        f.bottom |= all || side == QLatin1String("bottom");
    }
    f.width = Number(a, "frameWidth", 1.0);
    f.dotted = TemplateText(a, "frameStyle") == QLatin1String("dot");
    return f;
}

void ReadCommon(ReportObject &object, const QXmlStreamAttributes &a, Band *band)
{
    object.name = TemplateText(a, "name");
    object.bounds = Bounds(a);
    object.visible = Flag(a, "visible", true);
    object.tag = int(Number(a, "tag"));
    object.band = band;
}

// A property of a QR object: its name in the template, or the older lower-case name.
QString QRProperty(const QXmlStreamAttributes &a, const char *name, const char *older = nullptr)
{
    if (a.hasAttribute(QLatin1String(name)))
        return TemplateText(a, name);
    return older ? TemplateText(a, older) : QString();
}

quint16 Measure(const QXmlStreamAttributes &a, const char *name, quint16 fallback)
{
    return quint16(qBound(0.0, Number(a, name, fallback), 65535.0));
}

// Properties missing from the element keep the object's defaults.
void ReadQRProperties(QRCodeView &qr, const QXmlStreamAttributes &a)
{
    if (a.hasAttribute(QLatin1String("Text.Text")))
        qr.text = TemplateText(a, "Text.Text");
    qr.expression = QRProperty(a, "Expression", "expression");
    qr.dataSet = TemplateText(a, "DataSet");
    qr.dataField = TemplateText(a, "DataField");
    qr.hAlign = HAlign(TemplateText(a, "HAlign"));
    if (a.hasAttribute(QLatin1String("Font.Name")))
        qr.fontFamily = TemplateText(a, "Font.Name");
    qr.SetFontSize(Number(a, "Font.Size", qr.FontSize()));
    TQorBarcodeFormat &f = qr.format;
    const double encoding = Number(a, "BarcodeFormat.QRcodeEncoding", f.QRcodeEncoding());
    if (encoding >= qrAuto && encoding <= qrUTF8BOM)
        f.SetQRcodeEncoding(TQRCodeEncoding(int(encoding)));
    if (a.hasAttribute(QLatin1String("BarcodeFormat.Color")))
        f.SetColor(std::uint32_t(qBound(0.0, Number(a, "BarcodeFormat.Color"), double(0xFFFFFFFFu))));
    else if (a.hasAttribute(QLatin1String("color"))) {
        const QColor c(TemplateText(a, "color"));
        if (c.isValid())
            f.SetColor(std::uint32_t(c.red()) | std::uint32_t(c.green()) << 8 | std::uint32_t(c.blue()) << 16);
    }
    f.SetOutlineWithMargin(Measure(a, "BarcodeFormat.OutlineWithMargin", f.OutlineWithMargin()));
    f.SetOutlineWidth(Measure(a, "BarcodeFormat.OutlineWidth", f.OutlineWidth()));
    f.SetRoundCorner(Measure(a, "BarcodeFormat.RoundCorner", f.RoundCorner()));
    f.SetPicturePath(TemplateText(a, "BarcodeFormat.PicturePath"));
    if (qr.IsNapas247()) {
        TQorNapas247Data &d = static_cast<NapasQRCodeView &>(qr).data;
        d.SetBankShortName(TemplateText(a, "BarcodeData.BankShortName"));
        d.SetAccountCode(TemplateText(a, "BarcodeData.AccountCode"));
        d.SetAccountName(TemplateText(a, "BarcodeData.AccountName"));
        d.SetAmount(TemplateText(a, "BarcodeData.Amount"));
        d.SetContent(TemplateText(a, "BarcodeData.Content"));
        d.SetIsCardNumber(Flag(a, "BarcodeData.IsCardNumber"));
    }
}

} // namespace

class TemplateReader
{
public:
    TemplateReader(Report &report, const QString &source) : m_report(report), m_source(source) {}

    void Read(QXmlStreamReader &xml)
    {
        if (!xml.readNextStartElement() || xml.name() != RootName)
            throw qor::Error(QStringLiteral("Tệp mẫu in \"%1\" không đúng định dạng mẫu in của chương trình.")
                                 .arg(m_source));
        // The number of copies the report prints unless its caller asks for another.
        m_report.m_print.Copies = qMax(1, int(Number(xml.attributes(), "copies", 1)));
        while (xml.readNextStartElement()) {
            if (xml.name() == u"Variable") {
                const QString name = TemplateText(xml.attributes(), "name");
                m_report.SetVariable(name, xml.readElementText());
            } else if (xml.name() == u"Page") {
                ReadPage(xml);
            } else {
                xml.skipCurrentElement();
            }
        }
        if (xml.hasError())
            throw qor::Error(QStringLiteral("Tệp mẫu in \"%1\" bị lỗi ở dòng %2: %3.")
                                 .arg(m_source, QString::number(xml.lineNumber()), xml.errorString()));
    }

private:
    void ReadPage(QXmlStreamReader &xml)
    {
        auto page = std::make_unique<Page>();
        const QXmlStreamAttributes a = xml.attributes();
        page->name = TemplateText(a, "name");
        page->paperMm = QSizeF(Number(a, "width", 210), Number(a, "height", 297));
        page->landscape = TemplateText(a, "orientation") == QLatin1String("landscape");
        page->visible = Flag(a, "visible", true);
        const QStringList margins = TemplateText(a, "margins").split(u',', Qt::SkipEmptyParts);
        if (margins.size() == 4) {
            page->marginLeft = margins[0].toDouble();
            page->marginTop = margins[1].toDouble();
            page->marginRight = margins[2].toDouble();
            page->marginBottom = margins[3].toDouble();
        }
        while (xml.readNextStartElement()) {
            if (xml.name() == u"Band")
                ReadBand(xml, *page);
            else
                xml.skipCurrentElement();
        }
        m_report.m_pages.push_back(std::move(page));
    }

    void ReadBand(QXmlStreamReader &xml, Page &page)
    {
        auto band = std::make_unique<Band>();
        const QXmlStreamAttributes a = xml.attributes();
        if (!BandKindFromName(TemplateText(a, "kind"), band->kind))
            throw qor::Error(QStringLiteral("Tệp mẫu in \"%1\" có dải loại \"%2\" mà chương trình không biết.")
                                 .arg(m_source, TemplateText(a, "kind")));
        band->name = TemplateText(a, "name");
        band->height = Number(a, "height");
        band->dataSet = TemplateText(a, "dataset");
        band->condition = TemplateText(a, "condition");
        band->visible = Flag(a, "visible", true);
        band->startNewPage = Flag(a, "newPage");
        band->page = &page;
        while (xml.readNextStartElement()) {
            const QXmlStreamAttributes oa = xml.attributes();
            if (xml.name() == u"Memo") {
                auto memo = std::make_unique<MemoView>();
                ReadCommon(*memo, oa, band.get());
                if (oa.hasAttribute(QLatin1String("font")))
                    memo->fontFamily = TemplateText(oa, "font");
                memo->fontSize = Number(oa, "size", 9);
                const QString style = TemplateText(oa, "style");
                memo->bold = style.contains(QLatin1String("bold"));
                memo->italic = style.contains(QLatin1String("italic"));
                memo->hAlign = HAlign(TemplateText(oa, "align"));
                memo->vAlign = VAlign(TemplateText(oa, "valign"));
                memo->wordWrap = Flag(oa, "wrap");
                memo->frame = Frame(oa);
                if (oa.hasAttribute(QLatin1String("color")))
                    memo->color = QColor(TemplateText(oa, "color"));
                if (oa.hasAttribute(QLatin1String("fill")))
                    memo->fill = QColor(TemplateText(oa, "fill"));
                if (oa.hasAttribute(QLatin1String("format"))) {
                    memo->formatKind = MemoView::FormatKind::Numeric;
                    memo->formatString = TemplateText(oa, "format");
                } else if (oa.hasAttribute(QLatin1String("dateFormat"))) {
                    memo->formatKind = MemoView::FormatKind::DateTime;
                    memo->formatString = TemplateText(oa, "dateFormat");
                }
                memo->hideZeros = Flag(oa, "hideZeros");
                memo->text = xml.readElementText();
                band->objects.push_back(std::move(memo));
            } else if (xml.name() == u"Picture") {
                auto picture = std::make_unique<PictureView>();
                ReadCommon(*picture, oa, band.get());
                picture->file = TemplateText(oa, "file");
                picture->expression = TemplateText(oa, "expression");
                picture->keepAspectRatio = Flag(oa, "keepAspect", true);
                xml.skipCurrentElement();
                band->objects.push_back(std::move(picture));
            } else if (xml.name() == u"Barcode") {
                auto qr = std::make_unique<QRCodeView>();
                ReadCommon(*qr, oa, band.get());
                qr->text.clear();
                qr->expression = TemplateText(oa, "expression");
                qr->symbology = TemplateText(oa, "type").toLower();
                if (oa.hasAttribute(QLatin1String("color")))
                    qr->color = QColor(TemplateText(oa, "color"));
                xml.skipCurrentElement();
                band->objects.push_back(std::move(qr));
            } else if (IsQRElement(xml.name())) {
                std::unique_ptr<QRCodeView> qr;
                if (xml.name().compare(NapasQRElement, Qt::CaseInsensitive) == 0)
                    qr = std::make_unique<NapasQRCodeView>();
                else
                    qr = std::make_unique<QRCodeView>();
                ReadCommon(*qr, oa, band.get());
                ReadQRProperties(*qr, oa);
                xml.skipCurrentElement();
                band->objects.push_back(std::move(qr));
            } else {
                const QString kind = xml.name().toString();
                if (!m_report.m_undrawnKinds.contains(kind, Qt::CaseInsensitive))
                    m_report.m_undrawnKinds.append(kind);
                xml.skipCurrentElement();
            }
        }
        page.bands.push_back(std::move(band));
    }

    Report &m_report;
    QString m_source;
};

void Report::LoadFromFile(const QString &path)
{
    const QString native = win::NativePath(path);
    QFile file(native);
    if (!file.open(QIODevice::ReadOnly))
        throw qor::Error(QStringLiteral("Không đọc được tệp mẫu in \"%1\".").arg(path));
    const QByteArray bytes = file.readAll();
    LoadFromText(QString::fromUtf8(bytes), QFileInfo(native).absolutePath(), path);
    m_fileName = native;
}

void Report::LoadFromText(const QString &xml, const QString &folder, const QString &source)
{
    m_pages.clear();
    m_variables.clear();
    m_undrawnKinds.clear();
    m_prepared = PreparedReport();
    m_fileName.clear();
    m_folder = folder;
    QXmlStreamReader reader(xml);
    try {
        TemplateReader(*this, source.isEmpty() ? QStringLiteral("(mẫu in)") : source).Read(reader);
    } catch (...) {
        m_pages.clear();
        m_variables.clear();
        throw;
    }
}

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
