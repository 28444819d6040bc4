#pragma once
// The laid-out pages as a table of cells, the step every table and document export shares: one
// row for every line of a printed band (its memos that start at the same height), one column for
// every left edge at which memos start. A cell spans the columns its memo covers, up to the next
// cell of its row. A memo that shows a single number or date keeps it as a value, with the
// decimals it was printed with; one that printed nothing (a zero its format hides) is empty.
#include "reports/engine/core/PreparedReport.h"

#include <QDateTime>

#include <functional>
#include <vector>

namespace rpt {

struct TableCell
{
    enum class Kind { Text, Number, Date, DateTime };
    enum class Align { Left, Center, Right };
    int column = 0;
    int span = 1;
    Kind kind = Kind::Text;
    QString text;          // as printed
    double number = 0;     // Number
    QDateTime moment;      // Date (its date part) and DateTime
    int decimals = -1;     // the decimals the number was printed with; -1 when its format tells none
    bool bold = false;
    bool italic = false;
    double fontSize = 9;   // points
    Align align = Align::Left;
    FrameLines frame;      // documents draw them as the cell's borders
    double width = 0;      // the memo's own width, report units
};

struct TableRow
{
    int page = 0;          // from 0
    double top = 0;        // report units from the paper's top (on its page)
    double height = 0;
    QList<TableCell> cells;  // left to right
};

struct CellTable
{
    QList<double> lefts;   // report units from the paper's left edge
    QList<double> widths;  // the last one reaches the right edge of the widest memo
    QList<TableRow> rows;
    int ColumnCount() const { return int(lefts.size()); }
};

// The whole report as one table, for a spreadsheet: page headers once, page footers left out
// (they only make sense on paper).
CellTable ReportTable(const PreparedReport &report);
// One page as it is on paper, headers and footers included, for a document page.
CellTable PageTable(const PreparedPage &page);

// Where each memo of a table goes, without its cell: the table's columns and, line by line, the
// column each memo starts in and the columns it spans, as PageTable and ReportTable place them.
// A writer that reads no more than that (and the memo itself) lays page after page out into one
// grid, which keeps its room, instead of building a table of cells whose numbers, dates and
// frames it would not read.
class CellGrid
{
public:
    struct Cell
    {
        const PreparedItem *item;
        int column;
        int span;
    };
    struct Row
    {
        int page;         // from 0
        double top;       // report units from the paper's top
        double height;
        qsizetype first;  // its cells, left to right: Cells()[first, end)
        qsizetype end;
    };

    void LayPage(const PreparedPage &page);         // one page as on paper, as PageTable
    void LayReport(const PreparedReport &report);   // the whole report, as ReportTable
    // The page's columns alone (no rows), for a writer that needs no more to tell whether a page
    // brings something new.
    void LayColumns(const PreparedPage &page);

    const std::vector<int> &Lefts() const { return m_lefts; }      // report units, rounded
    const std::vector<double> &Widths() const { return m_widths; }
    const std::vector<Row> &Rows() const { return m_rows; }
    const std::vector<Cell> &Cells() const { return m_cells; }
    int ColumnCount() const { return int(m_lefts.size()); }

    // The table of cells these places give, each memo's text, value and look read into its cell.
    CellTable Table() const;

private:
    // An item with the places the table sorts and parts it by, rounded once.
    struct Placed
    {
        const PreparedItem *item;
        int page;
        int bandRow;
        int top;
        int left;
    };
    void Clear();
    template <typename Keep>
    void Place(const PreparedPage &page, int pageIndex, Keep keep);
    void AddColumn(int left);
    void SetWidths(double rightmost);
    void LayRows();
    std::vector<Placed> m_placed;
    std::vector<int> m_lefts;
    size_t m_lastColumn = 0;   // where the last left edge was found
    std::vector<double> m_widths;
    std::vector<Row> m_rows;
    std::vector<Cell> m_cells;
};

// The look of a memo's text in its cell, from the memo's style: bold, italic, font size,
// alignment and frame lines (a memo without a style keeps the cell's defaults).
void TakeLook(TableCell &cell, const MemoStyle &style);
// A memo's horizontal alignment (Qt::Alignment flags) as its cell aligns its text.
TableCell::Align CellAlign(int hAlign);

// The paper of a document export and its margins, taken from the report's first page: the left
// and top edges of its table and the room right of it, in report units.
struct DocumentPaper
{
    QSizeF paper{210, 297};  // millimetres
    double left = 0, top = 0, right = 0;
    bool Landscape() const { return paper.width() > paper.height(); }
};
DocumentPaper FirstPagePaper(const PreparedPage &page, const CellTable &table);

// A document's pages in its own markup: each page's table written by writeTable, the pages
// parted by pageBreak, and the paper and margins of the first page.
struct DocumentBody
{
    QString body;
    DocumentPaper paper;
};
DocumentBody DocumentPages(const PreparedReport &report, const QString &pageBreak,
                           const std::function<QString(const CellTable &)> &writeTable);

// "#,##0" or "#,##0.00" for a number printed with these decimals; empty (General) for -1.
QString SheetNumberFormat(int decimals);

// The widths a spreadsheet gives the columns: as on paper, widened where a number or date that
// starts in a column is wider than the column (a memo reaching over the left edge of another
// would show "###").
QList<double> SheetColumnWidths(const CellTable &table);

// The spreadsheet format of a cell: SheetNumberFormat for numbers, "dd/mm/yyyy" for dates,
// "dd/mm/yyyy hh:mm:ss" for moments, empty for texts.
QString SheetFormat(const TableCell &cell);

// A number as the files write it: '.' for decimals, no grouping, no more digits than it holds.
QString PlainNumber(double value);

// Lengths of the files: points and twips for one report unit (1/96 inch).
inline constexpr double PointsPerUnit = 72.0 / 96.0;
inline int Twips(double units)
{
    return qRound(units * 15);
}

// The height a document gives the row: down to the next row of its page, so that the gaps
// between bands stay; the row's own height for the last one.
double RowSpace(const CellTable &table, int row);

} // namespace rpt
