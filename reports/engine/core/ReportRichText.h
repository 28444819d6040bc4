#pragma once
// Rich text laid out by Qt's text document and cut into runs of one look: each run prints as a
// text of its own, so every page output (screen, printer, both PDF writers, the page exports)
// draws it, and a PDF keeps it as text.
#include "reports/engine/core/PreparedReport.h"

#include <functional>
#include <vector>

namespace rpt {

// The markup of a rich text object (p with align, b, i, br, span with color, size and font) as
// HTML for the text document; text gives what each stretch of plain text shows (its bracketed
// expressions worked out). Markup nested deeper than MaxRichTextDepth, or more than
// MaxRichTextChars characters of text shown, throws qor::Error naming the object.
QString RichTextHtml(const QString &markup, const std::function<QString(const QString &)> &text,
                     const QString &objectName);

struct RichTextRun
{
    QRectF rect;   // where the run's text starts (left) and its line (top, height), report units
    QString text;
    MemoStyle style;
};

// The HTML laid out over width report units, its runs from the top left corner: one for each
// word, so that aligned and justified lines keep their places.
std::vector<RichTextRun> LayOutRichText(const QString &html, double width);

} // namespace rpt
