#include "reports/engine/filters/ReportCells.h"

#include "reports/engine/core/ReportExpression.h"
#include "reports/engine/filters/ExportFile.h"

#include <algorithm>
#include <vector>

namespace rpt {

namespace {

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
        // A voucher's date is kept at midnight: the sheet shows the day, as the page does, not
        // "18/12/2026 00:00:00".
        cell.moment = v.toDateTime();
        cell.kind = cell.moment.time() == QTime(0, 0) ? TableCell::Kind::Date : TableCell::Kind::DateTime;
    }
    if (item.style)
        TakeLook(cell, *item.style);
    return cell;
}

} // namespace

void CellGrid::Clear()
{
    m_placed.clear();
    m_lefts.clear();
    m_lastColumn = 0;
    m_widths.clear();
    m_rows.clear();
    m_cells.clear();
}

// The page's items in the order of the table: band by band, line by line, left to right.
template <typename Keep>
void CellGrid::Place(const PreparedPage &page, int pageIndex, Keep keep)
{
    const size_t first = m_placed.size();
    for (const PreparedItem &item : page.items)
        if (keep(item, pageIndex))
            m_placed.push_back({&item, pageIndex, item.bandRow, qRound(item.rect.top()), qRound(item.rect.left())});
    const auto before = [](const Placed &a, const Placed &b) {
        if (a.bandRow != b.bandRow)
            return a.bandRow < b.bandRow;
        if (a.top != b.top)
            return a.top < b.top;
        return a.left < b.left;
    };
    // Bands print their lines from the top and their memos mostly from the left: a page that
    // comes in order already is not sorted again (a stable sort makes its room on every call).
    if (!std::is_sorted(m_placed.begin() + qsizetype(first), m_placed.end(), before))
        std::stable_sort(m_placed.begin() + qsizetype(first), m_placed.end(), before);
}

// A column for every left edge memos start at, kept in order without repeats: a table has few
// columns and many memos, so each edge is looked up rather than all sorted. A line's memos mostly
// come from the left, so the column after the last one found is tried first.
void CellGrid::AddColumn(int left)
{
    if (m_lastColumn + 1 < m_lefts.size() && m_lefts[m_lastColumn + 1] == left) {
        ++m_lastColumn;
        return;
    }
    const auto at = std::lower_bound(m_lefts.begin(), m_lefts.end(), left);
    m_lastColumn = size_t(at - m_lefts.begin());
    if (at == m_lefts.end() || *at != left)
        m_lefts.insert(at, left);
}

// Each column reaches the next, the last one the rightmost memo's edge and at least 20 units wide.
void CellGrid::SetWidths(double rightmost)
{
    m_widths.reserve(m_lefts.size());
    for (size_t c = 0; c < m_lefts.size(); ++c) {
        const double next = c + 1 < m_lefts.size() ? m_lefts[c + 1] : qMax(rightmost, m_lefts[c] + 20.0);
        m_widths.push_back(next - m_lefts[c]);
    }
}

// A row for every run of items on one line of a band. A memo spans the columns that start
// before its right edge, up to the next cell of its row and the table's last column.
void CellGrid::LayRows()
{
    double rightmost = 0;
    for (const Placed &p : m_placed) {
        AddColumn(p.left);
        rightmost = qMax(rightmost, p.item->rect.right());
    }
    SetWidths(rightmost);
    const auto columnOf = [this](int x) {
        return int(std::lower_bound(m_lefts.begin(), m_lefts.end(), x) - m_lefts.begin());
    };
    const auto sameRow = [](const Placed &a, const Placed &b) {
        return a.page == b.page && a.bandRow == b.bandRow && a.top == b.top;
    };
    for (size_t first = 0; first < m_placed.size();) {
        Row row{m_placed[first].page, m_placed[first].item->rect.top(), 0, qsizetype(m_cells.size()), 0};
        size_t end = first;
        for (; end < m_placed.size() && sameRow(m_placed[first], m_placed[end]); ++end) {
            const PreparedItem &item = *m_placed[end].item;
            row.height = qMax(row.height, item.rect.height());
            const Cell cell{&item, columnOf(m_placed[end].left), 0};
            const int span = qMax(1, columnOf(qRound(item.rect.right())) - cell.column);
            // Two memos at the same place: the later one printed over the first.
            if (qsizetype(m_cells.size()) > row.first && m_cells.back().column == cell.column)
                m_cells.back() = {cell.item, cell.column, span};
            else
                m_cells.push_back({cell.item, cell.column, span});
        }
        row.end = qsizetype(m_cells.size());
        for (qsizetype i = row.first; i + 1 < row.end; ++i)
            m_cells[i].span = qBound(1, m_cells[i].span, m_cells[i + 1].column - m_cells[i].column);
        if (row.end > row.first) {
            Cell &last = m_cells[row.end - 1];
            last.span = qMin(last.span, ColumnCount() - last.column);
        }
        m_rows.push_back(row);
        first = end;
    }
}

void CellGrid::LayPage(const PreparedPage &page)
{
    Clear();
    Place(page, 0, OnPaper);
    LayRows();
}

void CellGrid::LayReport(const PreparedReport &report)
{
    Clear();
    for (qsizetype p = 0; p < report.pages.size(); ++p)
        Place(report.pages[p], int(p), InSheet);
    LayRows();
}

void CellGrid::LayColumns(const PreparedPage &page)
{
    Clear();
    double rightmost = 0;
    for (const PreparedItem &item : page.items)
        if (OnPaper(item, 0)) {
            AddColumn(qRound(item.rect.left()));   // rounded as the rows round it
            rightmost = qMax(rightmost, item.rect.right());
        }
    SetWidths(rightmost);
}

CellTable CellGrid::Table() const
{
    CellTable table;
    table.lefts.reserve(qsizetype(m_lefts.size()));
    for (int left : m_lefts)
        table.lefts.append(left);
    table.widths = QList<double>(m_widths.begin(), m_widths.end());
    table.rows.reserve(qsizetype(m_rows.size()));
    for (const Row &r : m_rows) {
        TableRow &row = table.rows.emplaceBack();
        row.page = r.page;
        row.top = r.top;
        row.height = r.height;
        row.cells.reserve(r.end - r.first);
        for (qsizetype i = r.first; i < r.end; ++i) {
            TableCell cell = CellOf(*m_cells[size_t(i)].item);
            cell.column = m_cells[size_t(i)].column;
            cell.span = m_cells[size_t(i)].span;
            row.cells.append(std::move(cell));
        }
    }
    return table;
}

CellTable ReportTable(const PreparedReport &report)
{
    CellGrid grid;
    grid.LayReport(report);
    return grid.Table();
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
    CellGrid grid;
    for (qsizetype p = 0; p < report.pages.size(); ++p) {
        grid.LayPage(report.pages[p]);
        const CellTable table = grid.Table();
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
    CellGrid grid;
    grid.LayPage(page);
    return grid.Table();
}

void TakeLook(TableCell &cell, const MemoStyle &style)
{
    cell.bold = style.bold;
    cell.italic = style.italic;
    cell.fontSize = style.fontSize;
    cell.align = CellAlign(style.hAlign);
    cell.frame = style.frame;
}

TableCell::Align CellAlign(int hAlign)
{
    return (hAlign & Qt::AlignRight) ? TableCell::Align::Right
           : (hAlign & Qt::AlignHCenter) ? TableCell::Align::Center
                                         : TableCell::Align::Left;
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
