/*
 * Turns the XML of a template's add-in elements into view objects. MakeAddinObject picks the class
 * from the element's name; ReadAddinObject, called while the stream is still on that start tag,
 * fills the object from attributes and content, with helpers of their own for the larger kinds. An
 * attribute left out mostly keeps what the object already holds or becomes empty, while a colour
 * or chart series kind that cannot be understood throws qor::Error and stops the reading. Each
 * branch has to carry the stream to the end of its own element, or the elements after it would be
 * read from the wrong place.
 */
#include "reports/engine/core/ReportAddinReader.h"

#include "platform/core/QorError.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace rpt {

namespace {

struct AddinElement
{
    ReportObject::Kind kind;
    const char *name;
};

// Both directions use this one table: MakeAddinObject looks a name up in it and AddinElementName
// gives the name back, so the two agree. A new kind needs a row here and also a case in
// MakeAddinObject, ReadAddinObject and WriteAddinContent, whose switches otherwise fall to their
// default without complaint.
constexpr AddinElement AddinElements[] = {
    {ReportObject::Kind::CheckBox, "CheckBox"}, {ReportObject::Kind::Gradient, "Gradient"},
    {ReportObject::Kind::RichText, "RichText"}, {ReportObject::Kind::Chart, "Chart"},
    {ReportObject::Kind::CrossTab, "CrossTab"}, {ReportObject::Kind::Ole, "OLE"},
};

// The sizes a cross table's cells may take: a page is at most 200 inches.
constexpr NumberRange CellRange{0, 19200, true};

QString Text(const QXmlStreamAttributes &a, const char *name)
{
    return a.value(QLatin1String(name)).toString();
}

// An empty attribute counts as left out and gives the fallback. Any other text than 1 or true,
// such as 0 or yes, is false even where the fallback is true.
bool Flag(const QXmlStreamAttributes &a, const char *name, bool fallback)
{
    const QStringView v = a.value(QLatin1String(name));
    if (v.isEmpty())
        return fallback;
    return v == u"1" || v.compare(u"true", Qt::CaseInsensitive) == 0;
}

// Unlike in Flag, an attribute that is there but empty is not taken as left out: its text goes to
// TemplateNumber like any other. The fallback is returned without a look at the range.
double Number(const QXmlStreamAttributes &a, const char *name, const NumberRange &range, double fallback,
              const TemplateObject &where)
{
    const QLatin1String attribute(name);
    if (!a.hasAttribute(attribute))
        return fallback;
    return TemplateNumber(a.value(attribute), attribute, range, where);
}

// A colour of the element; fallback when it is left out. A text that names no colour refuses
// the template rather than printing black where the author meant something else.
QColor Colour(const QXmlStreamAttributes &a, const char *name, const QColor &fallback, const TemplateObject &where)
{
    // Presence is tested and not emptiness, so color="" is refused as well: an empty string makes
    // an invalid QColor.
    if (!a.hasAttribute(QLatin1String(name)))
        return fallback;
    const QColor c(Text(a, name));
    if (!c.isValid())
        throw qor::Error(QStringLiteral("%1 không phải là một màu: \"%2\".")
                             .arg(AttributeText(QLatin1String(name), where), Text(a, name)));
    return c;
}

// The formatted text inside a rich text element, kept to its markup: the allowed elements with
// their allowed attributes, and of any other element its text alone. Nothing else of the template
// (pictures, links, styles) reaches the text document that draws it.
QString RichMarkup(QXmlStreamReader &xml, const TemplateObject &where, const NumberRange &fontPoints)
{
    QString markup;
    QXmlStreamWriter out(&markup);
    // The rich text element itself is the first level, so the loop stops on its end tag and the
    // elements inside may nest MaxRichTextDepth - 1 deep, dropped ones included. Malformed XML
    // makes atEnd true: the loop then ends with what was read, and the error stays on xml.
    int depth = 1;
    QList<bool> kept;   // for each open element, whether its tags were written
    while (depth > 0 && !xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement: {
            if (++depth > MaxRichTextDepth)
                throw qor::Error(QStringLiteral("%1 lồng nhau quá %2 tầng.").arg(ObjectText(where), QString::number(MaxRichTextDepth)));
            const QStringView name = xml.name();
            const QXmlStreamAttributes a = xml.attributes();
            const bool keep = name == u"p" || name == u"b" || name == u"i" || name == u"br" || name == u"span";
            kept.append(keep);
            if (!keep)
                break;
            out.writeStartElement(name.toString());
            // An alignment outside these four is left out without refusing the template, unlike a
            // wrong colour. The comparison minds case, so "Center" is left out too.
            if (name == u"p" && a.hasAttribute(QLatin1String("align"))) {
                const QString align = Text(a, "align");
                if (align == u"center" || align == u"right" || align == u"justify" || align == u"left")
                    out.writeAttribute(QStringLiteral("align"), align);
            } else if (name == u"span") {
                // Here an invalid colour can only mean that none was given: a text that names no
                // colour has already thrown inside Colour.
                const QColor c = Colour(a, "color", QColor(), where);
                if (c.isValid())
                    out.writeAttribute(QStringLiteral("color"), c.name());
                // The fallback of 0 is never used, since the attribute is known to be there.
                if (a.hasAttribute(QLatin1String("size")))
                    out.writeAttribute(QStringLiteral("size"), QString::number(Number(a, "size", fontPoints, 0, where)));
                if (a.hasAttribute(QLatin1String("font")))
                    out.writeAttribute(QStringLiteral("font"), Text(a, "font"));
            }
            break;
        }
        // Tags are closed as they were opened: for <p><a>x</a></p> kept grows to true, false; the
        // end of a takes the false and writes nothing, the end of p takes the true, and <p>x</p>
        // results. At the outer element's own end depth reaches 0 and kept is empty, so the depth
        // test must come first to keep takeLast off an empty list.
        case QXmlStreamReader::EndElement:
            if (--depth > 0 && kept.takeLast())
                out.writeEndElement();
            break;
        case QXmlStreamReader::Characters:
            // The reader hands the text over with its entities resolved; writeCharacters escapes
            // it again, so an &lt; in the template is still &lt; in the markup and cannot turn
            // into a tag.
            out.writeCharacters(xml.text().toString());
            break;
        default:
            break;
        }
        // Tested after every token, so that a long text is refused before the rest of it is
        // gathered. The size is that of the markup, tags and attributes included.
        if (markup.size() > MaxRichTextChars)
            throw qor::Error(QStringLiteral("%1 dài quá %2 ký tự.").arg(ObjectText(where), QString::number(MaxRichTextChars)));
    }
    return markup;
}

// A missing attribute arrives here as empty text and means bars. The names must stay those that
// SeriesKindText writes, or a saved chart could not be read again.
ChartSeries::Kind SeriesKind(const QString &text, const TemplateObject &where)
{
    static const std::pair<const char *, ChartSeries::Kind> kinds[] = {
        {"bar", ChartSeries::Kind::Bar},   {"stackedbar", ChartSeries::Kind::StackedBar},
        {"line", ChartSeries::Kind::Line}, {"area", ChartSeries::Kind::Area},
        {"pie", ChartSeries::Kind::Pie},
    };
    if (text.isEmpty())
        return ChartSeries::Kind::Bar;
    for (const auto &[name, kind] : kinds)
        if (text.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return kind;
    throw qor::Error(QStringLiteral("%1 là loại \"%2\" mà chương trình không biết (bar, stackedbar, line, area, pie).")
                         .arg(AttributeText(QStringLiteral("kind"), where), text));
}

void ReadChart(ChartView &chart, QXmlStreamReader &xml, const TemplateObject &where)
{
    // Taken before the loop below moves the stream, after which the reader's attributes are those
    // of another element.
    const QXmlStreamAttributes a = xml.attributes();
    chart.dataSet = Text(a, "dataset");
    chart.labelField = Text(a, "labelField");
    chart.title = Text(a, "title");
    if (a.hasAttribute(QLatin1String("legend")))
        chart.legend = Text(a, "legend");
    chart.threeD = Flag(a, "threeD", false);
    // Ends on the chart's own end tag, where the caller wants the stream. Children other than
    // Series are passed over whole, whatever they contain.
    while (xml.readNextStartElement()) {
        if (xml.name() != u"Series") {
            xml.skipCurrentElement();
            continue;
        }
        const QXmlStreamAttributes s = xml.attributes();
        ChartSeries series;
        series.kind = SeriesKind(Text(s, "kind"), where);
        series.field = Text(s, "field");
        // Absent and empty differ: without the attribute the title is the field's name, while
        // title="" gives a series with no title.
        series.title = s.hasAttribute(QLatin1String("title")) ? Text(s, "title") : series.field;
        series.color = Colour(s, "color", QColor(), where);
        series.showMarks = Flag(s, "marks", false);
        chart.series.push_back(std::move(series));
        // Moves to the end of this Series. Without it the next readNextStartElement would meet
        // that end tag, return false and finish the loop after the first series.
        xml.skipCurrentElement();
    }
}

// The sizes and the font fall back to what the cross table already holds, which for a new object
// are the defaults WriteCrossTab compares with when it leaves them out. The fields, corner and
// format become empty when left out.
void ReadCrossTab(CrossTabView &cross, const QXmlStreamAttributes &a, const TemplateObject &where, const NumberRange &fontPoints)
{
    cross.dataSet = Text(a, "dataset");
    cross.rowField = Text(a, "rowField");
    cross.columnField = Text(a, "columnField");
    cross.cellField = Text(a, "cellField");
    cross.corner = Text(a, "corner");
    cross.rowHeaderWidth = Number(a, "rowHeaderWidth", CellRange, cross.rowHeaderWidth, where);
    cross.cellWidth = Number(a, "cellWidth", CellRange, cross.cellWidth, where);
    cross.cellHeight = Number(a, "cellHeight", CellRange, cross.cellHeight, where);
    if (a.hasAttribute(QLatin1String("font")))
        cross.fontFamily = Text(a, "font");
    cross.fontSize = Number(a, "size", fontPoints, cross.fontSize, where);
    cross.formatString = Text(a, "format");
    cross.totals = Flag(a, "totals", true);
}

} // namespace

std::unique_ptr<ReportObject> MakeAddinObject(QStringView element)
{
    for (const AddinElement &e : AddinElements) {
        if (element.compare(QLatin1String(e.name), Qt::CaseInsensitive) != 0)
            continue;
        switch (e.kind) {
        case ReportObject::Kind::CheckBox: return std::make_unique<CheckBoxView>();
        case ReportObject::Kind::Gradient: return std::make_unique<GradientView>();
        case ReportObject::Kind::RichText: return std::make_unique<RichTextView>();
        case ReportObject::Kind::Chart: return std::make_unique<ChartView>();
        case ReportObject::Kind::CrossTab: return std::make_unique<CrossTabView>();
        case ReportObject::Kind::Ole: return std::make_unique<OleView>();
        default: return nullptr;
        }
    }
    return nullptr;
}

QString AddinElementName(ReportObject::Kind kind)
{
    for (const AddinElement &e : AddinElements)
        if (e.kind == kind)
            return QLatin1String(e.name);
    return QString();
}

// The casts below trust object.kind(), so the object must really be of the class that
// MakeAddinObject makes for that kind.
void ReadAddinObject(ReportObject &object, QXmlStreamReader &xml, const TemplateObject &where, const NumberRange &fontPoints)
{
    const QXmlStreamAttributes a = xml.attributes();
    switch (object.kind()) {
    case ReportObject::Kind::CheckBox: {
        auto &box = static_cast<CheckBoxView &>(object);
        box.expression = Text(a, "expression");
        box.color = Colour(a, "color", box.color, where);
        xml.skipCurrentElement();
        return;
    }
    case ReportObject::Kind::Gradient: {
        auto &g = static_cast<GradientView &>(object);
        g.beginColor = Colour(a, "beginColor", g.beginColor, where);
        g.endColor = Colour(a, "endColor", g.endColor, where);
        // Any text but "vertical", a missing one included, means horizontal; nothing is refused
        // here.
        g.direction = Text(a, "direction").compare(u"vertical", Qt::CaseInsensitive) == 0 ? GradientView::Direction::Vertical
                                                                                          : GradientView::Direction::Horizontal;
        xml.skipCurrentElement();
        return;
    }
    case ReportObject::Kind::RichText:
        static_cast<RichTextView &>(object).markup = RichMarkup(xml, where, fontPoints);
        return;
    case ReportObject::Kind::Chart:
        ReadChart(static_cast<ChartView &>(object), xml, where);
        return;
    case ReportObject::Kind::CrossTab:
        ReadCrossTab(static_cast<CrossTabView &>(object), a, where, fontPoints);
        xml.skipCurrentElement();
        return;
    case ReportObject::Kind::Ole:
        // readElementText itself ends on the element's end tag, so no skip follows. fromBase64
        // passes over characters outside its alphabet, so line breaks in the text do no harm.
        static_cast<OleView &>(object).picture = QByteArray::fromBase64(xml.readElementText().toLatin1());
        return;
    default:
        xml.skipCurrentElement();
        return;
    }
}

} // namespace rpt
