/*
 * Works out the texts of a report's QR objects, draws them as images and writes their edited
 * properties back into the template's XML. For printing, QRObjectData resolves an object's text
 * and payment fields through an expression context, which reads the report's variables, data sets
 * and functions; DrawQRObject then turns the result and the centre picture into a bitmap. For
 * saving, objects are matched to XML elements purely by their order. Drawing is serialised by one
 * lock shared by all threads.
 */
#include "reports/engine/core/ReportQRObjects.h"

#include "controls/QorStripDiacritics.h"
#include "platform/core/QorError.h"
#include "reports/engine/core/Report.h"
#include "reports/engine/core/ReportFunctions.h"
#include "reports/engine/core/TemplateStore.h"
#include "reports/engine/qrcode/QorNapasPayload.h"
#include "reports/engine/qrcode/QorQRPictures.h"

#include <QFile>
#include <QFont>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <QLocale>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>

namespace rpt {

// These defaults are also the baseline of QRPropertyDiff, so changing one changes which attributes
// are written when a template is saved.
QRCodeView::QRCodeView()
{
    text = QRCodeDefaultText;
    format.SetOutlineWithMargin(3);
    format.SetOutlineWidth(3);
    format.SetRoundCorner(15);
    format.SetColor(0);
}

NapasQRCodeView::NapasQRCodeView()
{
    text = NapasQRCodeDefaultText;
    // The base constructor has already run, so the outline, corner and colour defaults are those
    // of the plain object.
    format.SetQRcodeEncoding(qrISO88591);
}

QVariant ReportValueContext::Name(const QString &name, bool &found)
{
    found = m_report.HasVariable(name);
    if (!found)
        return {};
    // A variable's expression is evaluated with this same context, so naming another variable
    // enters this method again. If A uses B and B uses A, the 33rd level throws instead of
    // exhausting the stack.
    if (++m_depth > 32) {
        // The exception skips the decrement in every level above, so the counter is cleared here
        // for the next evaluation.
        m_depth = 0;
        throw qor::Error(QStringLiteral("Biến \"%1\" của mẫu in tự tham chiếu đến chính nó.").arg(name));
    }
    // A variable without an expression gives its stored value.
    const QString expression = m_report.VariableExpression(name);
    QVariant value = expression.isEmpty() ? m_report.VariableValue(name) : EvaluateVariableText(expression, *this);
    --m_depth;
    return value;
}

QVariant ReportValueContext::Field(const QString &dataSet, const QString &field)
{
    return ReportFieldValue(m_report, dataSet, field);
}

QVariant ReportFieldValue(const Report &report, const QString &dataSet, const QString &field)
{
    ReportDataSet *slot = report.FindDataSet(dataSet);
    // An unknown data set or field is an error in the template and throws, whereas a slot without
    // a data set, or one without fields yet, gives a null value.
    if (!slot)
        throw qor::Error(QStringLiteral("Mẫu in dùng tập dữ liệu \"%1\" mà báo cáo không có.").arg(dataSet));
    dac::DataSet *ds = slot->DataSet;
    if (!ds || ds->FieldCount() == 0)
        return {};
    const int index = ds->FindFieldIndex(field);
    if (index < 0)
        throw qor::Error(QStringLiteral("Tập dữ liệu \"%1\" của mẫu in không có trường \"%2\".").arg(dataSet, field));
    return ReportCellValue(*ds, index);
}

QVariant ReportCellValue(const dac::DataSet &ds, int index)
{
    // Without rows there is no current row to read a cell from.
    if (ds.IsEmpty())
        return {};
    // Reports read decimals on every line: the number comes straight from the cell.
    double number = 0;
    if (ds.DecimalAsDouble(ds.CurrentRow(), index, number))
        return number;
    const QVariant &v = ds.Cell(ds.CurrentRow(), index);
    // Decimals that could not be read directly above are converted here, so callers still get a
    // number. A null decimal stays null and does not become 0.
    if (!v.isNull() && ds.FieldDefs()[size_t(index)].type == dac::FieldType::Decimal)
        return ToNumber(v);
    return v;
}

QVariant ReportValueContext::Function(const QString &upperName, const QVariantList &args, bool &handled)
{
    return m_report.CallUserFunction(upperName, args, handled);
}

QVariant ReportValueContext::Aggregate(const ExprNode &)
{
    return 0.0;
}

// Looks only at the first and last characters, so "[a] and [b]" passes and gives "a] and [b". "[]"
// passes with an empty inside, which callers have to test for. When the result is false, inside is
// left as it was.
bool IsBracketedName(const QString &text, QString &inside)
{
    if (text.size() < 2)
        return false;
    const QChar first = text.front(), last = text.back();
    if (!((first == u'<' && last == u'>') || (first == u'[' && last == u']')))
        return false;
    inside = text.mid(1, text.size() - 2);
    return true;
}

QString ExpandQRText(const QString &text, ExprContext &context)
{
    // Text without an opening bracket holds no expression and skips the parsing.
    if (!text.contains(u'['))
        return text;
    QString out;
    for (const TextPart &part : SplitMemoText(text))
        out += part.expression ? ValueToText(Evaluate(*part.expression, context)) : part.literal;
    return out;
}

QString QRTextValue(const QString &text, ExprContext *context)
{
    // A null context means no report is running: the text comes back with its brackets unexpanded.
    return context ? ExpandQRText(text, *context) : text;
}

namespace {

// The data set and field a name like frxCompany."LOGO" gives; false when it is no field.
bool FieldOfName(const QString &name, QString &dataSet, QString &field)
{
    const std::unique_ptr<ExprNode> node = TryParseExpression(name.trimmed());
    // Text that does not parse gives a null node. The two outputs are set only on success.
    if (!node || node->type != ExprNode::Type::Field)
        return false;
    dataSet = node->name;
    field = node->field;
    return true;
}

// A text the whole of which is one bracketed expression gives that expression's own value
// (a number stays a number); any other text its expanded text.
QVariant TextOrValue(const QString &text, ExprContext *context)
{
    QString inside;
    if (context && text.startsWith(u'[') && text.endsWith(u']')) {
        const std::vector<TextPart> parts = SplitMemoText(text);
        // The bracket test alone is not enough: "[a][b]" also starts and ends with brackets but
        // splits into two parts, so it is expanded as text.
        if (parts.size() == 1 && parts.front().expression)
            return Evaluate(*parts.front().expression, *context);
    }
    return QRTextValue(text, context);
}

double AmountOf(const QVariant &value)
{
    if (value.isNull())
        return 0;
    // Numbers are taken as they are, without a detour through text; other types that are not
    // numeric count as 0.
    if (value.typeId() != QMetaType::QString)
        return IsNumeric(value) ? ToNumber(value) : 0;
    // Templates and fields write amounts with "."; the program's display separator plays no part.
    bool ok = false;
    const double amount = QLocale::c().toDouble(value.toString().trimmed(), &ok);
    // Text that is no number gives 0 and no error: "1500.5" becomes 1500.5 and "abc" becomes 0.
    return ok ? amount : 0;
}

QColor ColourOf(std::uint32_t value)
{
    // The lowest byte is red and the third is blue: 0x00FF8000 gives red 0, green 128 and blue
    // 255.
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

QMutex &DrawingLock()
{
    static QMutex lock;
    return lock;
}

} // namespace

bool QRFieldIsValid(const Report &report, const QString &text)
{
    QString inside, dataSet, field;
    // Brackets are required here, while QRCentrePicture also takes a bare field name.
    if (!IsBracketedName(text.trimmed(), inside) || inside.trimmed().isEmpty() || !FieldOfName(inside, dataSet, field))
        return false;
    const ReportDataSet *slot = report.FindDataSet(dataSet);
    // Checks only that the field exists; no row is read, so an empty data set passes.
    return slot && slot->DataSet && slot->DataSet->FindFieldIndex(field) >= 0;
}

TQorNapas247Input BuildNapasInput(const TQorNapas247Data &data, ExprContext *context)
{
    QString inside;
    // Without a context a bracketed bank name cannot be looked up, so it is refused. The other
    // texts are then used literally.
    if (!context && IsBracketedName(data.BankShortName().trimmed(), inside))
        throw qor::Error(QStringLiteral("Tên ngân hàng \"%1\" chỉ đọc được khi chạy báo cáo.").arg(data.BankShortName()));
    TQorNapas247Input input;
    input.BankShortName = QRTextValue(data.BankShortName(), context).trimmed();
    input.AccountCode = QRTextValue(data.AccountCode(), context).trimmed();
    input.Owner = StripDiacritics(QRTextValue(data.AccountName(), context));
    // Goes through TextOrValue so that an amount given as a single expression keeps its numeric
    // value and is not formatted to text and parsed back.
    input.Amount = AmountOf(TextOrValue(data.Amount(), context));
    input.Content = StripDiacritics(QRTextValue(data.Content(), context));
    input.IsCardNumber = data.IsCardNumber();
    return input;
}

QRPrintData QRObjectData(const QRCodeView &view, ExprContext &context)
{
    QRPrintData out;
    // The order of precedence is the bound field, then the expression, then the text. A data set
    // without a field name, or the reverse, does not count as bound.
    if (!view.dataSet.isEmpty() && !view.dataField.isEmpty())
        out.text = ValueToText(context.Field(view.dataSet, view.dataField));
    else if (!view.expression.trimmed().isEmpty())
        out.text = ValueToText(Evaluate(*ParseExpression(view.expression), context));
    else
        out.text = ExpandQRText(view.text, context);
    if (view.IsNapas247()) {
        // The cast relies on IsNapas247 being true only for NapasQRCodeView objects.
        out.input = BuildNapasInput(static_cast<const NapasQRCodeView &>(view).data, &context);
        // Without an account code the payment text is not generated and the text found above
        // stays.
        if (!out.input.AccountCode.isEmpty())
            out.text = GenNapas247Text(out.input);
    }
    return out;
}

QImage QRCentrePicture(const TQorBarcodeFormat &format, const Report *report)
{
    QString path = format.PicturePath().trimmed(), inside;
    // The brackets are optional: the rest works on the bare name, first as a file and then as a
    // data field.
    if (IsBracketedName(path, inside))
        path = inside.trimmed();
    if (path.isEmpty())
        return {};
    const QImage file = LoadQRPicture(path, report ? report->Folder() : QString());
    // A file that loads takes precedence over a field of the same name. Without a report there are
    // no fields to try, so a null image is returned.
    if (!file.isNull() || !report)
        return file;
    QString dataSet, field;
    if (!FieldOfName(path, dataSet, field))
        return {};
    const ReportDataSet *slot = report->FindDataSet(dataSet);
    const dac::DataSet *ds = slot ? slot->DataSet : nullptr;
    const int index = ds ? ds->FindFieldIndex(field) : -1;
    // The index is -1 whenever ds is null, so testing it first keeps the later conditions from
    // using a null pointer. Only a blob field can hold the picture.
    if (index < 0 || ds->IsEmpty() || ds->FieldDefs()[size_t(index)].type != dac::FieldType::Blob)
        return {};
    // Bytes that are no readable picture give a null image.
    return QImage::fromData(ds->Cell(ds->CurrentRow(), index).toByteArray());
}

QImage DrawQRObject(const QRCodeView &view, const QRPrintData &data, const QImage &centre, const QSize &pixels)
{
    TQorBarcodeInfo info;
    info.Text = data.text;
    info.LinesColor = view.format.Color();
    info.CreateNapas247 = false;
    info.OutlineWithMargin = view.format.OutlineWithMargin();
    info.LineWidth = view.format.OutlineWidth();
    info.RoundCorner = view.format.RoundCorner();
    info.QRcodeEncoding = view.format.QRcodeEncoding();
    info.CenterPic = centre;
    if (view.IsNapas247()) {
        // A payment code uses this encoding whatever the object's own format says.
        info.QRcodeEncoding = qrISO88591;
        info.QRStyle = qrQr_only;
        info.Data = data.input;
    }
    const QRect rect(0, 0, pixels.width(), pixels.height());
    QImage bitmap;
    // Held until the function returns, so the page-drawing threads take turns and the error
    // picture below is drawn under the lock as well.
    QMutexLocker lock(&DrawingLock());
    if (DrawBarcode(rect, bitmap, info, false))
        return bitmap;
    // The error picture is a square on the shorter side, at least 1 pixel, because an image of
    // size 0 cannot be painted on.
    const int side = qMax(1, qMin(pixels.width(), pixels.height()));
    bitmap = QImage(side, side, QImage::Format_RGB32);
    bitmap.fill(Qt::white);
    QPainter painter(&bitmap);
    QFont font(view.fontFamily);
    // Converts points to pixels at 96 dpi, then scales by the ratio of the bitmap to the object's
    // height. Size 9 is 12 pixels; with a height of 100 and a side of 200 it becomes 24. The lower
    // limits avoid a division by zero and a pixel size of 0, which Qt rejects.
    font.setPixelSize(qMax(1, int(view.FontSize() * 96.0 / 72.0 * side / qMax(1.0, view.bounds.height()))));
    painter.setFont(font);
    painter.setPen(ColourOf(view.format.Color()));
    painter.drawText(bitmap.rect(), Qt::AlignCenter | Qt::TextWordWrap, QStringLiteral("QR code error"));
    return bitmap;
}

bool IsQRElement(QStringView name)
{
    return name.compare(QRElement, Qt::CaseInsensitive) == 0 || name.compare(NapasQRElement, Qt::CaseInsensitive) == 0;
}

// Lists objects page by page, band by band, in their stored order, which SaveQRObjects relies on
// for matching. Objects with a symbology are left out. The pointers belong to the report and last
// only as long as its objects.
std::vector<QRCodeView *> QRObjects(const Report &report)
{
    std::vector<QRCodeView *> out;
    for (const auto &page : report.Pages())
        for (const auto &band : page->bands)
            for (const auto &object : band->objects)
                if (object->kind() == ReportObject::Kind::QRCode
                    && static_cast<QRCodeView &>(*object).symbology.isEmpty())
                    out.push_back(static_cast<QRCodeView *>(object.get()));
    return out;
}

namespace {

// Names the attributes that SaveQRObjects does not copy from the old element. Those that
// QRPropertyDiff returns are written afresh; a matched name it does not return, such as color, is
// gone after saving. The comparison is case-sensitive.
bool IsQRProperty(QStringView name)
{
    return name.startsWith(u"BarcodeFormat.") || name.startsWith(u"BarcodeData.") || name == u"Text.Text"
           || name == u"color";
}

} // namespace

QList<std::pair<QString, QString>> QRPropertyDiff(const QRCodeView &qr)
{
    const NapasQRCodeView napasDefault;
    const QRCodeView plainDefault;
    // The two kinds differ in default text and encoding, so each is compared with a fresh object
    // of its own kind.
    const QRCodeView &d = qr.IsNapas247() ? static_cast<const QRCodeView &>(napasDefault) : plainDefault;
    QList<std::pair<QString, QString>> out;
    auto add = [&out](const char *name, const QString &value, const QString &defaultValue) {
        // Values are compared as text. A property set back to its default is left out, and since
        // its old attribute is dropped too, nothing of the earlier value remains in the file.
        if (value != defaultValue)
            out.append({QString::fromLatin1(name), value});
    };
    const TQorBarcodeFormat &f = qr.format, &df = d.format;
    add("BarcodeFormat.QRcodeEncoding", QString::number(int(f.QRcodeEncoding())), QString::number(int(df.QRcodeEncoding())));
    add("BarcodeFormat.Color", QString::number(f.Color()), QString::number(df.Color()));
    add("BarcodeFormat.OutlineWithMargin", QString::number(f.OutlineWithMargin()), QString::number(df.OutlineWithMargin()));
    add("BarcodeFormat.OutlineWidth", QString::number(f.OutlineWidth()), QString::number(df.OutlineWidth()));
    add("BarcodeFormat.RoundCorner", QString::number(f.RoundCorner()), QString::number(df.RoundCorner()));
    add("BarcodeFormat.PicturePath", f.PicturePath(), df.PicturePath());
    add("Text.Text", qr.text, d.text);
    if (qr.IsNapas247()) {
        const TQorNapas247Data &v = static_cast<const NapasQRCodeView &>(qr).data;
        const TQorNapas247Data &dv = napasDefault.data;
        add("BarcodeData.BankShortName", v.BankShortName(), dv.BankShortName());
        add("BarcodeData.AccountCode", v.AccountCode(), dv.AccountCode());
        add("BarcodeData.AccountName", v.AccountName(), dv.AccountName());
        add("BarcodeData.Amount", v.Amount(), dv.Amount());
        add("BarcodeData.Content", v.Content(), dv.Content());
        auto flag = [](bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); };
        add("BarcodeData.IsCardNumber", flag(v.IsCardNumber()), flag(dv.IsCardNumber()));
    }
    return out;
}

void SaveQRObjects(const Report &report, const QString &path)
{
    const QByteArray source = ReadTemplateBytes(TemplateToRead(path), path);

    const std::vector<QRCodeView *> objects = QRObjects(report);
    // The new template is built up in memory, and the store happens only after the check that
    // follows the loop.
    QByteArray target;
    QXmlStreamReader xml(source);
    QXmlStreamWriter out(&target);
    size_t next = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && IsQRElement(xml.name())) {
            if (next >= objects.size())
                break;
            const QRCodeView &qr = *objects[next++];
            // The start tag is written by hand because its attributes change. Child elements and
            // the end tag come through the loop as later tokens and are copied unchanged.
            out.writeStartElement(xml.qualifiedName().toString());
            for (const QXmlStreamAttribute &a : xml.attributes())
                if (!IsQRProperty(a.qualifiedName()))
                    out.writeAttribute(a.qualifiedName().toString(), a.value().toString());
            for (const auto &[name, value] : QRPropertyDiff(qr))
                out.writeAttribute(name, value);
            // The start tag has been written already; copying the token below would write it
            // twice.
            continue;
        }
        // A file without an XML declaration gets none.
        if (xml.isStartDocument() && xml.documentVersion().isEmpty())
            continue;
        // After a parse error there is no token to copy. The reader then counts as at its end, so
        // the loop stops.
        if (!xml.hasError())
            out.writeCurrentToken(xml);
    }
    // Broken XML, or fewer QR elements in the file than objects in the report, throws before
    // anything is stored.
    if (xml.hasError() || next != objects.size())
        throw qor::Error(QStringLiteral("Tệp mẫu in \"%1\" đã bị thay đổi, không ghi được các đối tượng QR code vào đó.")
                             .arg(path));
    StoreTemplate(path, target);
}

} // namespace rpt
