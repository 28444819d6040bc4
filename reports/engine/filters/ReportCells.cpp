#include "reports/engine/filters/ReportCells.h"

#include "reports/engine/core/ReportExpression.h"
#include "reports/engine/filters/ExportFile.h"

#include <QRegularExpression>

#include <algorithm>
#include <set>

namespace rpt {

namespace {

using ItemFilter = bool (*)(const PreparedItem &item, int pageIndex);

bool InSheet(const PreparedItem &item, int pageIndex)
{
    if (item.kind != PreparedItem::Kind::Text)
        return false;
    if (item.bandKind == BandKind::PageFooter)
        return false;
    return !(item.bandKind == BandKind::PageHeader && pageIndex > 0);
}

bool OnPaper(const PreparedItem &item, int)
{
    return item.kind == PreparedItem::Kind::Text;
}

// The decimals of a memo's numeric format ("%2.2n" prints two); -1 when it tells none.
int FormatDecimals(const QString &pattern)
{
    static const QRegularExpression decimals(QStringLiteral("\\.(\\d+)[nmfNMF]"));
    const auto match = decimals.match(pattern);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

TableCell CellOf(const PreparedItem &item)
{
    TableCell cell;
    cell.text = WholeUtf16(item.text);
    cell.width = item.rect.width();
    const QVariant &v = item.value;
    const int type = v.typeId();
    if (item.text.trimmed().isEmpty()) {
        // What the paper shows: nothing.
    } else if (v.isValid() && !v.isNull() && type != QMetaType::QString && type != QMetaType::Bool
        && type != QMetaType::QByteArray && type != QMetaType::QDate && type != QMetaType::QDateTime
        && IsNumeric(v)) {
        cell.kind = TableCell::Kind::Number;
        cell.number = ToNumber(v);
        cell.decimals = FormatDecimals(item.formatString);
    } else if (type == QMetaType::QDate) {
        cell.kind = TableCell::Kind::Date;
        cell.moment = v.toDate().startOfDay();
    } else if (type == QMetaType::QDateTime) {
        cell.kind = TableCell::Kind::DateTime;
        cell.moment = v.toDateTime();
    }
    if (item.style) {
        cell.bold = item.style->bold;
        cell.italic = item.style->italic;
        cell.fontSize = item.style->fontSize;
        const int h = item.style->hAlign;
        cell.align = (h & Qt::AlignRight) ? TableCell::Align::Right
                     : (h & Qt::AlignHCenter) ? TableCell::Align::Center
                                             : TableCell::Align::Left;
        cell.frame = item.style->frame;
    }
    return cell;
}

struct Placed
{
    int page;
    const PreparedItem *item;
};

CellTable BuildTable(const QList<Placed> &items)
{
    CellTable table;
    std::set<int> lefts;
    double rightmost = 0;
    for (const Placed &p : items) {
        lefts.insert(qRound(p.item->rect.left()));
        rightmost = qMax(rightmost, p.item->rect.right());
    }
    for (int left : lefts)
        table.lefts.append(left);
    for (qsizetype c = 0; c < table.lefts.size(); ++c) {
        const double next = c + 1 < table.lefts.size() ? table.lefts[c + 1] : qMax(rightmost, table.lefts[c] + 20.0);
        table.widths.append(next - table.lefts[c]);
    }
    auto columnOf = [&](double x) {
        return int(std::lower_bound(table.lefts.begin(), table.lefts.end(), double(qRound(x))) - table.lefts.begin());
    };
    // The columns a memo reaches: those that start before its right edge.
    auto lastColumnOf = [&](double right) {
        return int(std::lower_bound(table.lefts.begin(), table.lefts.end(), double(qRound(right))) - table.lefts.begin()) - 1;
    };

    int lastPage = -1, lastBandRow = -1, lastTop = 0;
    TableRow *row = nullptr;
    for (const Placed &p : items) {
        const PreparedItem &item = *p.item;
        if (!row || p.page != lastPage || item.bandRow != lastBandRow || qRound(item.rect.top()) != lastTop) {
            table.rows.append(TableRow());
            row = &table.rows.last();
            row->page = p.page;
            row->top = item.rect.top();
            lastPage = p.page;
            lastBandRow = item.bandRow;
            lastTop = qRound(item.rect.top());
        }
        row->height = qMax(row->height, item.rect.height());
        TableCell cell = CellOf(item);
        cell.column = columnOf(item.rect.left());
        cell.span = qMax(1, lastColumnOf(item.rect.right()) - cell.column + 1);
        // Two memos at the same place: the later one printed over the first.
        if (!row->cells.isEmpty() && row->cells.last().column == cell.column)
            row->cells.last() = cell;
        else
            row->cells.append(cell);
    }
    for (TableRow &r : table.rows) {
        for (qsizetype i = 0; i + 1 < r.cells.size(); ++i)
            r.cells[i].span = qBound(1, r.cells[i].span, r.cells[i + 1].column - r.cells[i].column);
        if (!r.cells.isEmpty()) {
            TableCell &last = r.cells.last();
            last.span = qMin(last.span, table.ColumnCount() - last.column);
        }
    }
    return table;
}

// The page's items in the order of the table: band by band, line by line, left to right.
void AddPage(QList<Placed> &into, const PreparedPage &page, int pageIndex, ItemFilter keep)
{
    const qsizetype first = into.size();
    for (const PreparedItem &item : page.items)
        if (keep(item, pageIndex))
            into.append({pageIndex, &item});
    std::stable_sort(into.begin() + first, into.end(), [](const Placed &a, const Placed &b) {
        if (a.item->bandRow != b.item->bandRow)
            return a.item->bandRow < b.item->bandRow;
        if (qRound(a.item->rect.top()) != qRound(b.item->rect.top()))
            return qRound(a.item->rect.top()) < qRound(b.item->rect.top());
        return qRound(a.item->rect.left()) < qRound(b.item->rect.left());
    });
}

} // namespace

CellTable ReportTable(const PreparedReport &report)
{
    QList<Placed> items;
    for (qsizetype p = 0; p < report.pages.size(); ++p)
        AddPage(items, report.pages[p], int(p), InSheet);
    return BuildTable(items);
}

DocumentPaper FirstPagePaper(const PreparedPage &page, const CellTable &table)
{
    DocumentPaper out;
    out.paper = page.paperMm;
    if (!table.rows.isEmpty()) {
        out.left = table.lefts.first();
        out.top = table.rows.first().top;
        out.right = qMax(0.0, out.paper.width() * UnitsPerMm - table.lefts.last() - table.widths.last());
    }
    return out;
}

DocumentBody DocumentPages(const PreparedReport &report, const QString &pageBreak,
                           const std::function<QString(const CellTable &)> &writeTable)
{
    DocumentBody out;
    for (qsizetype p = 0; p < report.pages.size(); ++p) {
        const CellTable table = PageTable(report.pages[p]);
        if (p == 0)
            out.paper = FirstPagePaper(report.pages[p], table);
        else
            out.body += pageBreak;
        out.body += writeTable(table);
    }
    return out;
}

CellTable PageTable(const PreparedPage &page)
{
    QList<Placed> items;
    AddPage(items, page, 0, OnPaper);
    return BuildTable(items);
}

QString SheetNumberFormat(int decimals)
{
    if (decimals < 0)
        return {};
    return decimals > 0 ? QStringLiteral("#,##0.") + QString(decimals, u'0') : QStringLiteral("#,##0");
}

QList<double> SheetColumnWidths(const CellTable &table)
{
    QList<double> widths = table.widths;
    for (const TableRow &row : table.rows)
        for (const TableCell &cell : row.cells)
            if (cell.kind != TableCell::Kind::Text)
                widths[cell.column] = qMax(widths[cell.column], cell.width);
    return widths;
}

QString SheetFormat(const TableCell &cell)
{
    switch (cell.kind) {
    case TableCell::Kind::Number: return SheetNumberFormat(cell.decimals);
    case TableCell::Kind::Date: return QStringLiteral("dd/mm/yyyy");
    case TableCell::Kind::DateTime: return QStringLiteral("dd/mm/yyyy hh:mm:ss");
    case TableCell::Kind::Text: break;
    }
    return {};
}

QString PlainNumber(double value)
{
    return QString::number(value, 'g', 15);
}

double RowSpace(const CellTable &table, int row)
{
    const TableRow &r = table.rows.at(row);
    if (row + 1 < table.rows.size() && table.rows[row + 1].page == r.page)
        return qMax(r.height, table.rows[row + 1].top - r.top);
    return r.height;
}

} // namespace rpt
