// The text a dot-matrix printer prints: each page a grid of characters, ten to the inch across
// and six lines to the inch down, every text put in the character cells its memo covers (right
// and centred texts kept so), pages parted by a form feed.
#include "reports/engine/filters/ExportFile.h"
#include "reports/engine/filters/ReportFilters.h"

namespace rpt {

namespace {

constexpr double UnitsPerColumn = 96.0 / 10;   // 10 characters to the inch
constexpr double UnitsPerLine = 96.0 / 6;      // 6 lines to the inch

QString PageText(const PreparedPage &page)
{
    QList<QString> lines;
    auto put = [&lines](int line, int column, const QString &text) {
        while (lines.size() <= line)
            lines.append(QString());
        QString &l = lines[line];
        if (l.size() < column + text.size())
            l.resize(column + text.size(), u' ');
        l.replace(column, text.size(), text);
    };
    for (const PreparedItem &item : page.items) {
        if (item.kind != PreparedItem::Kind::Text || item.text.isEmpty() || !item.style)
            continue;
        const int first = qMax(0, qRound(item.rect.left() / UnitsPerColumn));
        const int width = qMax(1, qRound(item.rect.right() / UnitsPerColumn) - first);
        const int lineCount = qMax(1, qRound(item.rect.height() / UnitsPerLine));
        int line = qMax(0, qRound(item.rect.top() / UnitsPerLine));
        const QStringList texts = item.text.split(u'\n');
        // A one-line memo centred down its height prints on its middle line.
        if (texts.size() == 1 && (item.style->vAlign & Qt::AlignVCenter))
            line += (lineCount - 1) / 2;
        for (QString text : texts) {
            // A text wider than its cells runs on rather than losing digits.
            text = text.trimmed();
            int column = first;
            if (item.style->hAlign & Qt::AlignRight)
                column = first + width - int(text.size());
            else if (item.style->hAlign & Qt::AlignHCenter)
                column = first + (width - int(text.size())) / 2;
            put(line++, qMax(0, column), text);
        }
    }
    for (QString &line : lines)
        while (line.endsWith(u' '))
            line.chop(1);
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace

void ExportText(const PreparedReport &report, const QString &path)
{
    QStringList pages;
    for (const PreparedPage &page : report.pages)
        pages.append(PageText(page));
    WriteExportFile(path, (pages.join(QStringLiteral("\r\n\f")) + QStringLiteral("\r\n")).toUtf8());
}

} // namespace rpt
