/*
 * Turns rich text markup into HTML and lays that HTML out as word-sized runs with fixed places.
 * RichTextHtml goes first: it reads the markup as XML, passes each stretch of text through the
 * caller's function and writes HTML tags around the result. LayOutRichText takes such HTML, lets a
 * QTextDocument break it into lines, then walks blocks, lines and fragments to give each word its
 * rectangle and style. Both layout and font metrics measure on one shared device, so their numbers
 * agree.
 */
#include "reports/engine/core/ReportRichText.h"

#include "platform/core/QorError.h"
#include "reports/engine/core/ReportAddinModel.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QXmlStreamReader>

namespace rpt {

namespace {

const QString DefaultFamily = QStringLiteral("DejaVu Sans");
constexpr double DefaultPoints = 9;

// A device of 96 dots to the inch: the document measures in report units.
QImage &ReportUnitsDevice()
{
    // One image for each thread, made on first use and kept until the thread ends, so the document
    // may hold its pointer.
    thread_local QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        image.setDotsPerMeterX(3780);   // 96 / 0.0254
        image.setDotsPerMeterY(3780);
        return image;
    }();
    return device;
}

// An attribute left out adds no part: color "#ff0000" with size "12" gives
// "color:#ff0000;font-size:12pt". The quote mark is removed from a font name because it would end
// the quoted family.
QString SpanStyle(const QXmlStreamAttributes &a)
{
    QStringList parts;
    if (a.hasAttribute(QLatin1String("color")))
        parts << QStringLiteral("color:%1").arg(a.value(QLatin1String("color")).toString());
    if (a.hasAttribute(QLatin1String("size")))
        parts << QStringLiteral("font-size:%1pt").arg(a.value(QLatin1String("size")).toString());
    if (a.hasAttribute(QLatin1String("font")))
        parts << QStringLiteral("font-family:'%1'").arg(a.value(QLatin1String("font")).toString().remove(u'\'').toHtmlEscaped());
    return parts.join(u';');
}

} // namespace

QString RichTextHtml(const QString &markup, const std::function<QString(const QString &)> &text,
                     const QString &objectName)
{
    QString html = QStringLiteral("<html><body>");
    // The reader needs a single root, while markup may start with bare text or hold several
    // elements side by side; r supplies it and is never written to the HTML.
    QXmlStreamReader xml(QStringLiteral("<r>") + markup + QStringLiteral("</r>"));
    int depth = 0;
    qsizetype shown = 0;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement: {
            if (++depth > MaxRichTextDepth + 1)   // below the wrapping r
                throw qor::Error(QStringLiteral("Văn bản định dạng \"%1\" của mẫu in lồng nhau quá %2 tầng.")
                                     .arg(objectName, QString::number(MaxRichTextDepth)));
            const QString name = xml.name().toString();
            const QXmlStreamAttributes a = xml.attributes();
            // A p without align falls to the last branch, which copies the bare tag name and drops
            // the attributes.
            if (name == u"p" && a.hasAttribute(QLatin1String("align")))
                html += QStringLiteral("<p align=\"%1\">").arg(a.value(QLatin1String("align")).toString().toHtmlEscaped());
            else if (name == u"span")
                html += QStringLiteral("<span style=\"%1\">").arg(SpanStyle(a).toHtmlEscaped());
            else if (name == u"br")
                html += QStringLiteral("<br/>");
            else if (name != u"r")
                html += u'<' + name + u'>';
            break;
        }
        case QXmlStreamReader::EndElement:
            --depth;
            // br was already written closed and r was never opened, so neither gets an end tag.
            if (xml.name() != u"r" && xml.name() != u"br")
                html += QStringLiteral("</") + xml.name().toString() + u'>';
            break;
        case QXmlStreamReader::Characters: {
            const QString part = text(xml.text().toString());
            // Counted after the expressions are worked out and before escaping, summed over the
            // whole object.
            shown += part.size();
            if (shown > MaxRichTextChars)
                throw qor::Error(QStringLiteral("Văn bản định dạng \"%1\" của mẫu in có hơn %2 ký tự để in.")
                                     .arg(objectName, QString::number(MaxRichTextChars)));
            html += part.toHtmlEscaped();
            break;
        }
        default:
            break;
        }
    }
    return html + QStringLiteral("</body></html>");
}

std::vector<RichTextRun> LayOutRichText(const QString &html, double width)
{
    QTextDocument doc;
    doc.documentLayout()->setPaintDevice(&ReportUnitsDevice());
    QFont font(DefaultFamily);
    font.setPointSizeF(DefaultPoints);
    doc.setDefaultFont(font);
    doc.setDocumentMargin(0);
    doc.setTextWidth(width);
    doc.setHtml(html);
    std::vector<RichTextRun> runs;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const QTextLayout *layout = block.layout();
        const QPointF at = layout->position();
        const QString blockText = block.text();
        // Lines and fragments both run in the text's order: each line starts from the first
        // fragment that reaches it, so a long block costs its lines plus its fragments.
        QTextBlock::iterator first = block.begin();
        // Fragments are placed within the document but lines within their block, so the block's
        // position is taken off before the two are compared.
        const auto fragmentEnd = [&block](const QTextBlock::iterator &it) {
            return it.fragment().position() - block.position() + it.fragment().length();
        };
        for (int l = 0; l < layout->lineCount(); ++l) {
            const QTextLine line = layout->lineAt(l);
            const int lineStart = line.textStart(), lineEnd = lineStart + line.textLength();
            // With fragments 0-5 and 5-20 and a line starting at 10, the first is passed for good;
            // the second stays, as later lines may need it too.
            while (!first.atEnd() && fragmentEnd(first) <= lineStart)
                ++first;
            for (auto it = first; !it.atEnd() && it.fragment().position() - block.position() < lineEnd; ++it) {
                const QTextFragment fragment = it.fragment();
                // The part of the fragment on this line: 5-20 on a line of 10-18 gives 10-18.
                const int from = std::max(fragment.position() - block.position(), lineStart);
                const int to = std::min(fragment.position() - block.position() + fragment.length(), lineEnd);
                if (from >= to)
                    continue;
                const QTextCharFormat format = fragment.charFormat();
                const QFont f = format.font();
                MemoStyle style;
                style.fontFamily = f.family();
                // A font sized in pixels reports a point size of -1.
                style.fontSize = f.pointSizeF() > 0 ? f.pointSizeF() : DefaultPoints;
                style.bold = f.bold();
                style.italic = f.italic();
                style.color = format.foreground().style() == Qt::NoBrush ? QColor(Qt::black) : format.foreground().color();
                const double ascent = QFontMetricsF(f, &ReportUnitsDevice()).ascent();
                // Puts words of different sizes on one baseline: with a line ascent of 12 and a
                // font ascent of 9, the run starts 3 units lower.
                const double top = at.y() + line.y() + line.ascent() - ascent;
                // Word by word: a justified line spreads its spaces.
                for (int w = from; w < to;) {
                    while (w < to && (blockText.at(w).isSpace() || blockText.at(w) == QChar::LineSeparator))
                        ++w;
                    int end = w;
                    while (end < to && !blockText.at(end).isSpace() && blockText.at(end) != QChar::LineSeparator)
                        ++end;
                    if (end > w) {
                        const double x = at.x() + line.cursorToX(w);
                        const double x2 = at.x() + line.cursorToX(end);
                        // The rectangle is as high as the whole line, not the word's own font, and
                        // at least one unit wide.
                        runs.push_back({QRectF(x, top, std::max(1.0, x2 - x), line.height()), blockText.mid(w, end - w), style});
                    }
                    w = end;
                }
            }
        }
    }
    return runs;
}

} // namespace rpt
