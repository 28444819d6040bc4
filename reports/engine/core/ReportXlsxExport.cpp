/*
 * Lays the printed pages out as one worksheet. A first pass over the exported items collects their
 * left edges, which become the columns for the whole sheet; a second pass sorts each page's items
 * into lines and writes every line as a row, numbering on from page to page. Both passes must use
 * the same Exported filter and Column rounding, or an item would have no column of its own.
 */
#include "reports/engine/core/ReportXlsxExport.h"

#include "platform/xlsx/XlsxWriter.h"
#include "reports/engine/core/ReportExpression.h"

#include <QMap>
#include <QRegularExpression>

#include <set>

namespace rpt {

namespace {

// Items that belong in the sheet once: page headers of later pages and page footers repeat
// what the sheet already has, or only make sense on paper.
bool Exported(const PreparedItem &item, int pageIndex)
{
    if (item.kind != PreparedItem::Kind::Text)
        return false;
    if (item.bandKind == BandKind::PageFooter)
        return false;
    return !(item.bandKind == BandKind::PageHeader && pageIndex > 0);
}

// "%2.2n" or "%2.0m" as a spreadsheet number format with the same decimals.
QString SheetNumberFormat(const QString &pattern)
{
    // "%2.2n" captures 2 and gives "#,##0.00"; "%2.0m" captures 0 and gives "#,##0". A pattern
    // without such a part gives an empty format.
    static const QRegularExpression decimals(QStringLiteral("\\.(\\d+)[nmNM]"));
    const auto match = decimals.match(pattern);
    if (!match.hasMatch())
        return {};
    const int places = match.captured(1).toInt();
    return places > 0 ? QStringLiteral("#,##0.") + QString(places, u'0') : QStringLiteral("#,##0");
}

// Rounding lets edges that differ by a fraction share a column: 99.8 and 100.2 both give 100.
int Column(double x)
{
    return qRound(x);
}

} // namespace

void ExportXlsx(const PreparedReport &report, const QString &path)
{
    // The set drops duplicates and keeps the edges ascending, which the binary search in columnOf
    // relies on.
    std::set<int> lefts;
    for (qsizetype p = 0; p < report.pages.size(); ++p)
        for (const PreparedItem &item : report.pages[p].items)
            if (Exported(item, int(p)))
                lefts.insert(Column(item.rect.left()));
    const std::vector<int> columns(lefts.begin(), lefts.end());
    auto columnOf = [&](double x) {
        return int(std::lower_bound(columns.begin(), columns.end(), Column(x)) - columns.begin());
    };

    xlsx::XlsxWriter writer(path);
    writer.AddSheet(QStringLiteral("Báo cáo"));
    for (size_t c = 0; c < columns.size(); ++c) {
        // A column reaches to the next left edge; the last has none and takes 100. Edges 0, 20 and
        // 90 give 20, 70 and 100, so widths of 4 (the minimum), 10 and about 14.3.
        const double width = c + 1 < columns.size() ? columns[c + 1] - columns[c] : 100.0;
        writer.SetColumnWidth(int(c), qMax(4.0, width / 7.0));
    }
    // One sheet row for every line of a printed band: its memos that start at the same height.
    int row = -1;
    int lastBandRow = -1;
    int lastTop = 0;
    for (qsizetype p = 0; p < report.pages.size(); ++p) {
        QList<const PreparedItem *> items;
        for (const PreparedItem &item : report.pages[p].items)
            if (Exported(item, int(p)))
                items.append(&item);
        // Brings the items of one line together, because the loop below compares only with the
        // item before. Tops 0, 20, 0 in one band would otherwise take three rows instead of two.
        std::stable_sort(items.begin(), items.end(), [](const PreparedItem *a, const PreparedItem *b) {
            return a->bandRow != b->bandRow ? a->bandRow < b->bandRow
                                            : qRound(a->rect.top()) < qRound(b->rect.top());
        });
        for (const PreparedItem *entry : items) {
            const PreparedItem &item = *entry;
            if (item.bandRow != lastBandRow || qRound(item.rect.top()) != lastTop) {
                ++row;
                lastBandRow = item.bandRow;
                lastTop = qRound(item.rect.top());
            }
            const int col = columnOf(item.rect.left());
            writer.SetBold(item.style && item.style->bold);
            const QVariant &v = item.value;
            const int type = v.typeId();
            // Strings stay out even when they look like numbers, so a code such as "00123" keeps
            // its zeros. They, booleans and nulls of a numeric type are written as the printed
            // text.
            if (v.isValid() && !v.isNull() && type != QMetaType::QString && type != QMetaType::Bool
                && type != QMetaType::QByteArray && IsNumeric(v)) {
                writer.WriteNumber(row, col, ToNumber(v), SheetNumberFormat(item.formatString));
            } else if (type == QMetaType::QDate) {
                writer.WriteDate(row, col, v.toDate());
            } else if (type == QMetaType::QDateTime) {
                writer.WriteDateTime(row, col, v.toDateTime());
            } else if (!item.text.isEmpty()) {
                writer.WriteText(row, col, item.text);
            }
        }
    }
    writer.SetBold(false);
    writer.Close();
}

} // namespace rpt
