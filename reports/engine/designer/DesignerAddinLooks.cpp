#include "reports/engine/designer/DesignerAddinLooks.h"

#include "platform/core/QorError.h"
#include "platform/dac/DataSet.h"
#include "reports/engine/core/Report.h"
#include "reports/engine/core/ReportAddinModel.h"
#include "reports/engine/core/ReportTemplateWriter.h"

#include <QCache>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace rpt::design {

namespace {

// The object alone at the top left corner of a page as large as a page may be, without margins,
// in a band that prints once: whatever its size, it fits.
const QString LookStart = QStringLiteral(
    "<QorReport><Page name=\"Look\" width=\"5080\" height=\"5080\" margins=\"0,0,0,0\">"
    "<Band kind=\"ReportTitle\" name=\"LookBand\" height=\"19200\">");
const QString LookEnd = QStringLiteral("</Band></Page></QorReport>");

// What stands in for the rows a kind prints from while it is designed.
struct DesignData
{
    dac::DataSet rows;
    ReportDataSet slot;
};

// A bound check box ticks by its data: the designer shows the tick it would draw. A box without
// an expression never ticks, and is shown so.
void TickWhenBound(ReportObject &copy, Report &, DesignData &)
{
    auto &box = static_cast<CheckBoxView &>(copy);
    if (!box.expression.isEmpty())
        box.expression = QStringLiteral("1");
}

// The print works each bracketed expression out; the designer shows it as written, as a memo
// shows its text. A stretch of text holding one is handed to the layout as a variable whose
// value is the stretch itself, so it is laid out and drawn as any printed text is.
void FieldsAsWritten(ReportObject &copy, Report &report, DesignData &)
{
    auto &rich = static_cast<RichTextView &>(copy);
    QString markup;
    QXmlStreamWriter out(&markup);
    QXmlStreamReader in(QStringLiteral("<r>") + rich.markup + QStringLiteral("</r>"));
    int stretches = 0;
    while (!in.atEnd()) {
        in.readNext();
        if (in.isStartDocument() || in.isEndDocument() || ((in.isStartElement() || in.isEndElement()) && in.name() == u"r"))
            continue;
        if (in.isCharacters() && in.text().contains(u'[')) {
            const QString name = QStringLiteral("DesignText%1").arg(++stretches);
            report.SetVariableValue(name, in.text().toString());
            out.writeCharacters(u'[' + name + u']');
            continue;
        }
        out.writeCurrentToken(in);
    }
    rich.markup = markup;
}

// Each series drawn in its own kind over three placeholder points, A, B and C worth 1, 2 and 3:
// the rows it will read are not there yet.
void PlaceholderSeries(ReportObject &copy, Report &, DesignData &)
{
    for (ChartSeries &s : static_cast<ChartView &>(copy).series) {
        s.values = {1, 2, 3};
        s.labels = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    }
}

// One row of data: the row and column fields' names as the captions of the table's one row and
// one column, and a sample figure in their cell.
void CaptionsAndSampleCell(ReportObject &copy, Report &report, DesignData &data)
{
    auto &cross = static_cast<CrossTabView &>(copy);
    const auto caption = [](const QString &field, const QString &fallback) { return field.isEmpty() ? fallback : field; };
    data.rows.AddField(QStringLiteral("ROWS"), dac::FieldType::String);
    data.rows.AddField(QStringLiteral("COLUMNS"), dac::FieldType::String);
    data.rows.AddField(QStringLiteral("CELLS"), dac::FieldType::Decimal);
    data.rows.AppendRow({caption(cross.rowField, QStringLiteral("Dòng")), caption(cross.columnField, QStringLiteral("Cột")),
                         QStringLiteral("1")});
    data.rows.SetActive(true);
    data.slot = {QStringLiteral("DesignRows"), &data.rows};
    report.AddDataSet(&data.slot);
    cross.dataSet = data.slot.UserName;
    cross.rowField = QStringLiteral("ROWS");
    cross.columnField = QStringLiteral("COLUMNS");
    cross.cellField = QStringLiteral("CELLS");
}

// How each kind is readied for its design-time print; null where it prints from itself alone
// (a gradient's colours, an OLE object's stored picture).
using Readying = void (*)(ReportObject &copy, Report &report, DesignData &data);
struct LookKind
{
    ReportObject::Kind kind;
    Readying ready;
};
constexpr LookKind LookKinds[] = {
    {ReportObject::Kind::Gradient, nullptr},          {ReportObject::Kind::CheckBox, TickWhenBound},
    {ReportObject::Kind::RichText, FieldsAsWritten},  {ReportObject::Kind::Chart, PlaceholderSeries},
    {ReportObject::Kind::CrossTab, CaptionsAndSampleCell}, {ReportObject::Kind::Ole, nullptr},
};

const LookKind *FindLookKind(ReportObject::Kind kind)
{
    for (const LookKind &k : LookKinds)
        if (k.kind == kind)
            return &k;
    return nullptr;
}

PreparedPage LayOut(const ReportObject &object, const LookKind &kind)
{
    Report report;
    report.LoadFromText(LookStart + ObjectXml(object) + LookEnd);
    ReportObject *copy = report.FindObject(object.name);
    if (!copy)
        return {};
    copy->bounds.moveTopLeft(QPointF(0, 0));
    // A hidden object is drawn faded in the designer, as it would print when shown.
    copy->visible = true;
    DesignData data;
    if (kind.ready)
        kind.ready(*copy, report, data);
    report.PrepareReport();
    const PreparedReport &prepared = report.Prepared();
    return prepared.pages.isEmpty() ? PreparedPage() : prepared.pages.front();
}

// The object's template element without its place: a move keeps the look, any other change
// makes a new one.
QString LookKey(const ReportObject &object)
{
    static const QRegularExpression place(QStringLiteral(" x=\"[^\"]*\" y=\"[^\"]*\""));
    QString xml = ObjectXml(object);
    const QRegularExpressionMatch match = place.match(xml);
    if (match.hasMatch())
        xml.remove(match.capturedStart(), match.capturedLength());
    return xml;
}

qsizetype BytesOf(const PreparedPage &page)
{
    qsizetype bytes = 1024;
    for (const PreparedItem &item : page.items)
        bytes += 256 + item.text.size() * 2 + item.image.sizeInBytes();
    return bytes;
}

} // namespace

PreparedPage PrintedLook(const ReportObject &object)
{
    const LookKind *kind = FindLookKind(object.kind());
    if (!kind)
        return {};
    // The designer draws on the main thread alone. Charts are pictures of a few megabytes each.
    static QCache<QString, PreparedPage> looks(256 * 1024 * 1024);
    QString key;
    PreparedPage look;
    try {
        key = LookKey(object);
        if (const PreparedPage *kept = looks.object(key))
            return *kept;
        look = LayOut(object, *kind);
    } catch (const qor::Error &) {
        // What the engine refuses to lay out the designer shows by its name, as before.
        look = PreparedPage();
    }
    if (!key.isEmpty())
        looks.insert(key, new PreparedPage(look), BytesOf(look));
    return look;
}

} // namespace rpt::design
