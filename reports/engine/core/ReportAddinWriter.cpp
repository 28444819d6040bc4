/*
 * Writes what is a kind's own of an add-in object as attributes and content of an element the
 * caller has already opened. WriteAddinContent chooses by kind; charts, cross tables and rich text
 * have functions of their own. Values that equal the default are mostly left out, which works
 * because the reader falls back to the same values, so a default changed on one side alters
 * templates already saved. Rich text is checked whole before any of it is written, and broken
 * markup throws qor::Error.
 */
#include "reports/engine/core/ReportAddinWriter.h"

#include "platform/core/QorError.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>

namespace rpt {

namespace {

// Fifteen significant digits keep a decimal size as it was typed: 96.1 is written as 96.1, where
// seventeen would show the binary rounding behind it.
QString Number(double v)
{
    return QString::number(v, 'g', 15);
}

// The value is built by the caller before write is tested, so it must be harmless to compute even
// when it is not written, as with the text of an invalid colour.
void WriteIf(QXmlStreamWriter &xml, bool write, const char *name, const QString &value)
{
    if (write)
        xml.writeAttribute(QLatin1String(name), value);
}

// Opaque colours take the short #rrggbb form; others need the alpha in front, as #aarrggbb, or
// they would be read back opaque.
QString ColourText(const QColor &c)
{
    return c.alpha() == 255 ? c.name() : c.name(QColor::HexArgb);
}

QString SeriesKindText(ChartSeries::Kind kind)
{
    switch (kind) {
    case ChartSeries::Kind::Bar: return QStringLiteral("bar");
    case ChartSeries::Kind::StackedBar: return QStringLiteral("stackedbar");
    case ChartSeries::Kind::Line: return QStringLiteral("line");
    case ChartSeries::Kind::Area: return QStringLiteral("area");
    case ChartSeries::Kind::Pie: return QStringLiteral("pie");
    }
    return QString();
}

// Markup that is not whole (a tag left open, a bare "<" or "&" such as a field typed as
// <ds."FIELD">) is refused before anything is written: written up to its fault, it would leave
// its elements open and take in every object and band that follows it in the template.
void CheckMarkup(const ReportObject &object, const QString &markup)
{
    const QString open = QStringLiteral("<r>");
    QXmlStreamReader in(open + markup + QStringLiteral("</r>"));
    while (!in.atEnd())
        in.readNext();
    if (!in.hasError())
        return;
    // The column is counted in the wrapped text, and the added <r> pushes only the first line
    // along: column 12 there is 9 in the user's markup, while on later lines it stands as it is. A
    // fault at the very start could come out below 1, hence the bound in the message.
    const qint64 column = in.lineNumber() == 1 ? in.columnNumber() - open.size() : in.columnNumber();
    throw qor::Error(QStringLiteral("Văn bản định dạng \"%1\" viết sai ở dòng %2, cột %3: mỗi thẻ phải được đóng, và dấu "
                                    "\"<\", \"&\" trong chữ phải viết là &lt;, &amp; (một trường viết là [ds.\"TRƯỜNG\"]).")
                         .arg(object.name)
                         .arg(in.lineNumber())
                         .arg(std::max<qint64>(column, 1)));
}

// The markup's elements and texts as they are held.
void WriteMarkup(QXmlStreamWriter &xml, const ReportObject &object, const QString &markup)
{
    CheckMarkup(object, markup);
    // The wrapper gives the markup the single root element that XML asks for; a plain text or two
    // paragraphs side by side would not parse without it.
    QXmlStreamReader in(QStringLiteral("<r>") + markup + QStringLiteral("</r>"));
    while (!in.atEnd()) {
        in.readNext();
        // The wrapper's tags are not part of the markup, and the start of the document must not be
        // copied, as it would put an XML declaration in the middle of the template.
        if (in.isStartDocument() || in.isEndDocument() || ((in.isStartElement() || in.isEndElement()) && in.name() == u"r"))
            continue;
        xml.writeCurrentToken(in);
    }
}

// The attributes must all come before the first Series, since the writer takes attributes only
// right after a start tag.
void WriteChart(QXmlStreamWriter &xml, const ChartView &chart)
{
    // A chart as newly made supplies the default to compare with, so the legend's default is not
    // repeated here.
    const ChartView fresh;
    WriteIf(xml, !chart.dataSet.isEmpty(), "dataset", chart.dataSet);
    WriteIf(xml, !chart.labelField.isEmpty(), "labelField", chart.labelField);
    WriteIf(xml, !chart.title.isEmpty(), "title", chart.title);
    WriteIf(xml, chart.legend != fresh.legend, "legend", chart.legend);
    WriteIf(xml, chart.threeD, "threeD", QStringLiteral("1"));
    // Series given their points before printing come from the data again at the next print.
    for (const ChartSeries &s : chart.series) {
        xml.writeStartElement(QStringLiteral("Series"));
        xml.writeAttribute(QStringLiteral("kind"), SeriesKindText(s.kind));
        WriteIf(xml, !s.field.isEmpty(), "field", s.field);
        // ReadChart takes the field as the title when none is written. An empty title beside a
        // field differs from it, so it is written as title="" and stays empty when read.
        WriteIf(xml, s.title != s.field, "title", s.title);
        // An invalid colour means the series has none of its own; leaving it out keeps it so.
        WriteIf(xml, s.color.isValid(), "color", ColourText(s.color));
        WriteIf(xml, s.showMarks, "marks", QStringLiteral("1"));
        xml.writeEndElement();
    }
}

void WriteCrossTab(QXmlStreamWriter &xml, const CrossTabView &cross)
{
    const CrossTabView fresh;
    // The four names that tie the table to its data are written even when empty; the rest appear
    // only where they differ from a new table.
    xml.writeAttribute(QStringLiteral("dataset"), cross.dataSet);
    xml.writeAttribute(QStringLiteral("rowField"), cross.rowField);
    xml.writeAttribute(QStringLiteral("columnField"), cross.columnField);
    xml.writeAttribute(QStringLiteral("cellField"), cross.cellField);
    WriteIf(xml, !cross.corner.isEmpty(), "corner", cross.corner);
    WriteIf(xml, cross.rowHeaderWidth != fresh.rowHeaderWidth, "rowHeaderWidth", Number(cross.rowHeaderWidth));
    WriteIf(xml, cross.cellWidth != fresh.cellWidth, "cellWidth", Number(cross.cellWidth));
    WriteIf(xml, cross.cellHeight != fresh.cellHeight, "cellHeight", Number(cross.cellHeight));
    WriteIf(xml, cross.fontFamily != fresh.fontFamily, "font", cross.fontFamily);
    WriteIf(xml, cross.fontSize != fresh.fontSize, "size", Number(cross.fontSize));
    WriteIf(xml, !cross.formatString.isEmpty(), "format", cross.formatString);
    WriteIf(xml, !cross.totals, "totals", QStringLiteral("0"));
}

} // namespace

// The caller must have just written the start tag, with no content yet, as most kinds add
// attributes to it; closing the element is the caller's part too. The kind must match the object's
// class for the casts to hold.
void WriteAddinContent(QXmlStreamWriter &xml, const ReportObject &object)
{
    switch (object.kind()) {
    case ReportObject::Kind::CheckBox: {
        const auto &box = static_cast<const CheckBoxView &>(object);
        WriteIf(xml, !box.expression.isEmpty(), "expression", box.expression);
        // Black is left out, which reads back the same only while a new CheckBoxView starts out
        // black.
        WriteIf(xml, box.color != QColor(Qt::black), "color", ColourText(box.color));
        return;
    }
    case ReportObject::Kind::Gradient: {
        const auto &g = static_cast<const GradientView &>(object);
        xml.writeAttribute(QStringLiteral("beginColor"), ColourText(g.beginColor));
        xml.writeAttribute(QStringLiteral("endColor"), ColourText(g.endColor));
        WriteIf(xml, g.direction == GradientView::Direction::Vertical, "direction", QStringLiteral("vertical"));
        return;
    }
    case ReportObject::Kind::RichText: WriteMarkup(xml, object, static_cast<const RichTextView &>(object).markup); return;
    case ReportObject::Kind::Chart: WriteChart(xml, static_cast<const ChartView &>(object)); return;
    case ReportObject::Kind::CrossTab: WriteCrossTab(xml, static_cast<const CrossTabView &>(object)); return;
    case ReportObject::Kind::Ole:
        xml.writeCharacters(QString::fromLatin1(static_cast<const OleView &>(object).picture.toBase64()));
        return;
    default: return;
    }
}

} // namespace rpt
