#include "reports/engine/filters/ReportCells.h"

#include "reports/engine/core/ReportExpression.h"
#include "reports/engine/filters/ExportFile.h"

#include <algorithm>
#include <vector>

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

// The decimals of a memo's numeric format ("%2.2n" prints two): the digits after the first point
// that are followed by a number conversion; -1 when it tells none. Read by hand, as every number
// cell of a long report asks.
int FormatDecimals(QStringView pattern)
{
    for (qsizetype dot = pattern.indexOf(u'.'); dot >= 0; dot = pattern.indexOf(u'.', dot + 1)) {
        qsizetype end = dot + 1;
        while (end < pattern.size() && pattern[end] >= u'0' && pattern[end] <= u'9')
            ++end;
        if (end > dot + 1 && end < pattern.size() && QStringView(u"nmfNMF").contains(pattern[end]))
            return pattern.sliced(dot + 1, end - dot - 1).toInt();
    }
    return -1;
}

bool Blank(const QString &text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isSpace(); });
}

TableCell CellOf(const PreparedItem &item)
{
    TableCell cell;
    cell.text = WholeUtf16(item.text);
    cell.width = item.rect.width();
    const QVariant &v = item.value;
    const int type = v.typeId();
    if (Blank(item.text)) {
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
    if (item.style)
        TakeLook(cell, *item.style);
    return cell;
}

// An item with the places the table sorts and parts it by, rounded once.
struct Placed
{
    int page;
    const PreparedItem *item;
    int top = qRound(item->rect.top());
    int left = qRound(item->rect.left());
};

bool SameRow(const Placed &a, const Placed &b)
{
    return a.page == b.page && a.item->bandRow == b.item->bandRow && a.top == b.top;
}

// The table's columns: one for every left edge its memos start at (rounded), each reaching the
// next, the last one the rightmost memo's edge and at least 20 units wide.
void SetColumns(CellTable &table, std::vector<int> &lefts, double rightmost)
{
    std::sort(lefts.begin(), lefts.end());
    lefts.erase(std::unique(lefts.begin(), lefts.end()), lefts.end());
    table.lefts.reserve(qsizetype(lefts.size()));
    for (int left : lefts)
        table.lefts.append(left);
    table.widths.reserve(table.lefts.size());
    for (qsizetype c = 0; c < table.lefts.size(); ++c) {
        const double next = c + 1 < table.lefts.size() ? table.lefts[c + 1] : qMax(rightmost, table.lefts[c] + 20.0);
        table.widths.append(next - table.lefts[c]);
    }
}

CellTable BuildTable(const QList<Placed> &items)
{
    CellTable table;
    std::vector<int> lefts;
    lefts.reserve(size_t(items.size()));
    double rightmost = 0;
    for (const Placed &p : items) {
        lefts.push_back(p.left);
        rightmost = qMax(rightmost, p.item->rect.right());
    }
    SetColumns(table, lefts, rightmost);
    const QList<double> &starts = table.lefts;   // read only: no check for a shared copy on every look
    auto columnOf = [&](int x) {
        return int(std::lower_bound(starts.begin(), starts.end(), double(x)) - starts.begin());
    };
    // The columns a memo reaches: those that start before its right edge.
    auto lastColumnOf = [&](double right) {
        return int(std::lower_bound(starts.begin(), starts.end(), double(qRound(right))) - starts.begin()) - 1;
    };

    // A row for every run of items on one line of a band; its room made once.
    qsizetype rows = 0;
    for (qsizetype i = 0; i < items.size(); ++i)
        rows += i == 0 || !SameRow(items[i - 1], items[i]);
    table.rows.reserve(rows);
    for (qsizetype first = 0; first < items.size();) {
        qsizetype end = first + 1;
        while (end < items.size() && SameRow(items[first], items[end]))
            ++end;
        TableRow &row = table.rows.emplaceBack();
        row.page = items[first].page;
        row.top = items[first].item->rect.top();
        row.cells.reserve(end - first);
        for (qsizetype i = first; i < end; ++i) {
            const PreparedItem &item = *items[i].item;
            row.height = qMax(row.height, item.rect.height());
            TableCell cell = CellOf(item);
            cell.column = columnOf(items[i].left);
            cell.span = qMax(1, lastColumnOf(item.rect.right()) - cell.column + 1);
            // Two memos at the same place: the later one printed over the first.
            if (!row.cells.isEmpty() && row.cells.last().column == cell.column)
                row.cells.last() = std::move(cell);
            else
                row.cells.append(std::move(cell));
        }
        first = end;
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
        if (a.top != b.top)
            return a.top < b.top;
        return a.left < b.left;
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
    items.reserve(page.items.size());
    AddPage(items, page, 0, OnPaper);
    return BuildTable(items);
}

CellTable PageColumns(const PreparedPage &page)
{
    std::vector<int> lefts;
    lefts.reserve(size_t(page.items.size()));
    double rightmost = 0;
    for (const PreparedItem &item : page.items)
        if (OnPaper(item, 0)) {
            lefts.push_back(Placed{0, &item}.left);   // rounded as the table rounds it
            rightmost = qMax(rightmost, item.rect.right());
        }
    CellTable table;
    SetColumns(table, lefts, rightmost);
    return table;
}

void TakeLook(TableCell &cell, const MemoStyle &style)
{
    cell.bold = style.bold;
    cell.italic = style.italic;
    cell.fontSize = style.fontSize;
    cell.align = (style.hAlign & Qt::AlignRight) ? TableCell::Align::Right
                 : (style.hAlign & Qt::AlignHCenter) ? TableCell::Align::Center
                                                     : TableCell::Align::Left;
    cell.frame = style.frame;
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
