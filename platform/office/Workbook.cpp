/*
 * Keeps sheets as sparse maps of cells and runs kept queries again when a cell they read is set.
 * Worksheet::setValue tells Workbook::cellChanged, which asks each query through readsCell and
 * passes the matches to runQuery; the m_refreshing flag they share keeps a running query's writes
 * from starting another. Sheets and queries are held by unique_ptr, so pointers to them survive
 * the growth of their lists. The package origin decides whether Save writes a new file or writes
 * into a package, and copySheet notes the source sheets for that save.
 */
#include "platform/office/Workbook.h"

#include "platform/core/QorError.h"
#include "platform/office/KeptPackage.h"
#include "platform/office/WorkbookFiles.h"

namespace office {

QVariant Worksheet::value(int row, int column) const
{
    const auto it = m_cells.constFind({row, column});
    return it == m_cells.cend() ? QVariant() : it->value;
}

void Worksheet::setValue(int row, int column, const QVariant &value)
{
    if (row < 1 || column < 1)
        return;
    // An empty value drops the cell's entry, unless a number format still needs it.
    if (!value.isValid() && numberFormat(row, column).isEmpty())
        m_cells.remove({row, column});
    else
        m_cells[{row, column}].value = value;
    // Told after the value is stored, so a query run from here reads the new one. Setting an equal
    // value tells the book too.
    if (m_book)
        m_book->cellChanged(*this, row, column);
}

QString Worksheet::numberFormat(int row, int column) const
{
    const auto it = m_cells.constFind({row, column});
    return it == m_cells.cend() ? QString() : it->numberFormat;
}

void Worksheet::setNumberFormat(int row, int column, const QString &format)
{
    if (row >= 1 && column >= 1)
        m_cells[{row, column}].numberFormat = format;
}

int Worksheet::lastRow() const
{
    int last = 0;
    for (auto it = m_cells.cbegin(); it != m_cells.cend(); ++it) {
        // Cells with only a number format do not count, so the last key of the map is not enough
        // and the whole map is read.
        if (it->value.isValid())
            last = std::max(last, it.key().first);
    }
    return last;
}

int Worksheet::lastColumn() const
{
    int last = 0;
    for (auto it = m_cells.cbegin(); it != m_cells.cend(); ++it) {
        if (it->value.isValid())
            last = std::max(last, it.key().second);
    }
    return last;
}

std::optional<CellArea> Worksheet::usedArea() const
{
    // 0 stands for "none yet", which works because stored rows and columns start at 1. Values at
    // (3, 2) and (5, 4) give top 3, left 2, and 5 - 3 + 1 = 3 rows by 4 - 2 + 1 = 3 columns.
    int top = 0, left = 0, bottom = 0, right = 0;
    for (auto it = m_cells.cbegin(); it != m_cells.cend(); ++it) {
        if (!it->value.isValid())
            continue;
        const auto [row, column] = it.key();
        top = top ? std::min(top, row) : row;
        left = left ? std::min(left, column) : column;
        bottom = std::max(bottom, row);
        right = std::max(right, column);
    }
    if (!top)
        return std::nullopt;
    return CellArea{m_name, top, left, bottom - top + 1, right - left + 1};
}

void Worksheet::insertShiftDown(const CellArea &area)
{
    // Built as a new map so that a moved cell cannot overwrite one that has yet to move. For an
    // area at row 3, two rows high, over columns 2 to 3, cell (4, 2) goes to (6, 2) while (4, 5)
    // stays.
    QMap<Key, Cell> moved;
    for (auto it = m_cells.cbegin(); it != m_cells.cend(); ++it) {
        const auto [row, column] = it.key();
        const bool inColumns = column >= area.column && column < area.column + area.columns;
        moved.insert(inColumns && row >= area.row ? Key{row + area.rows, column} : it.key(), it.value());
    }
    m_cells = std::move(moved);
}

void Worksheet::clear(const CellArea &area)
{
    for (int r = area.row; r < area.row + area.rows; ++r) {
        for (int c = area.column; c < area.column + area.columns; ++c)
            m_cells.remove({r, c});
    }
}

std::unique_ptr<Workbook> Workbook::Open(const QString &path, const ReadLimits &limits)
{
    auto book = std::make_unique<Workbook>();
    ReadWorkbookFile(path, limits, *book);
    return book;
}

Worksheet *Workbook::sheet(const QString &name) const
{
    for (const auto &s : m_sheets) {
        if (s->name().compare(name, Qt::CaseInsensitive) == 0)
            return s.get();
    }
    return nullptr;
}

Worksheet *Workbook::addSheet(const QString &name)
{
    m_sheets.push_back(std::make_unique<Worksheet>(name, this));
    return m_sheets.back().get();
}

QueryTable &Workbook::addQueryTable(QueryTable table)
{
    m_queryTables.push_back(std::make_unique<QueryTable>(std::move(table)));
    return *m_queryTables.back();
}

void Workbook::removeQueryTable(const QueryTable *table)
{
    std::erase_if(m_queryTables, [table](const std::unique_ptr<QueryTable> &t) { return t.get() == table; });
}

QueryTable *Workbook::queryTableAt(const QString &sheet, int row, int column) const
{
    for (const auto &t : m_queryTables) {
        if (t->result.sheet.compare(sheet, Qt::CaseInsensitive) == 0 && t->result.row == row && t->result.column == column)
            return t.get();
    }
    return nullptr;
}

void Workbook::cellChanged(const Worksheet &sheet, int row, int column)
{
    if (m_refreshing)
        return;
    // Counted by index because a refresh is given the book and may add or remove queries, which
    // would break an iterator.
    for (size_t i = 0; i < m_queryTables.size(); ++i) {
        if (m_queryTables[i]->readsCell(sheet.name(), row, column))
            runQuery(*m_queryTables[i]);
    }
}

void Workbook::runQuery(QueryTable &table)
{
    if (!table.refresh || m_refreshing)
        return;
    m_refreshing = true;
    // The destructor lowers the flag even when the refresh throws; otherwise no query would run
    // again.
    struct Done
    {
        bool &flag;
        ~Done() { flag = false; }
    } done{m_refreshing};
    table.refresh(*this, table);
}

namespace {
std::function<QueryRefresh(const QueryTable &)> &refreshMaker()
{
    // Made on first use, so a maker can be set while other static objects are still being built.
    static std::function<QueryRefresh(const QueryTable &)> maker;
    return maker;
}
} // namespace

void SetQueryRefreshMaker(std::function<QueryRefresh(const QueryTable &)> maker) { refreshMaker() = std::move(maker); }

// With no maker set the result is an empty function, which runQuery passes over.
QueryRefresh MakeQueryRefresh(const QueryTable &table) { return refreshMaker() ? refreshMaker()(table) : QueryRefresh(); }

bool QueryTable::readsCell(const QString &sheet, int row, int column) const
{
    for (const QueryParameter &p : parameters) {
        const CellArea &c = p.cell;
        // The end bounds are exclusive: a one-cell parameter at row 2 matches row 2 only, as 2 < 2
        // + 1.
        if (p.refreshOnChange && c.sheet.compare(sheet, Qt::CaseInsensitive) == 0 && row >= c.row && row < c.row + c.rows
            && column >= c.column && column < c.column + c.columns)
            return true;
    }
    return false;
}

int Workbook::indexOf(const Worksheet *sheet) const
{
    for (size_t i = 0; i < m_sheets.size(); ++i) {
        if (m_sheets[i].get() == sheet)
            return int(i);
    }
    return -1;
}

void Workbook::setName(const DefinedName &name)
{
    // Removing first keeps one entry per name and scope, which lets removeName stop at its first
    // match. A replaced name moves to the end of the list.
    removeName(name.name, name.sheet);
    m_names.append(name);
}

bool Workbook::removeName(const QString &name, const QString &sheet)
{
    for (qsizetype i = 0; i < m_names.size(); ++i) {
        if (m_names[i].name.compare(name, Qt::CaseInsensitive) == 0 && m_names[i].sheet.compare(sheet, Qt::CaseInsensitive) == 0) {
            m_names.removeAt(i);
            return true;
        }
    }
    return false;
}

std::optional<DefinedName> Workbook::findName(const QString &name, const QString &sheet) const
{
    for (const DefinedName &n : m_names) {
        if (n.name.compare(name, Qt::CaseInsensitive) == 0 && n.sheet.compare(sheet, Qt::CaseInsensitive) == 0)
            return n;
    }
    return std::nullopt;
}

// Tries the text as a cell reference, then as a name of defaultSheet, then as a name of the
// workbook. A name must itself refer to cells: one that refers to another name gives none.
std::optional<CellArea> Workbook::resolve(const QString &reference, const QString &defaultSheet) const
{
    std::optional<CellArea> area = ParseCellRef(reference);
    if (!area) {
        std::optional<DefinedName> name = findName(reference.trimmed(), defaultSheet);
        if (!name)
            name = findName(reference.trimmed());
        if (!name)
            return std::nullopt;
        area = ParseCellRef(name->refersTo);
        // A sheet's own name falls back on that sheet; a workbook name leaves it empty for the
        // default below.
        if (area && area->sheet.isEmpty())
            area->sheet = name->sheet;
    }
    if (!area)
        return std::nullopt;
    if (area->sheet.isEmpty())
        area->sheet = defaultSheet.isEmpty() && !m_sheets.empty() ? m_sheets.front()->name() : defaultSheet;
    if (!sheet(area->sheet))
        return std::nullopt;
    // Gives the sheet's name in its own spelling, whatever case the reference used.
    area->sheet = sheet(area->sheet)->name();
    return area;
}

void Workbook::Save(const QString &path)
{
    if (!m_origin) {
        WriteWorkbookFile(*this, path);
        if (m_queryTables.empty())
            return;
        // The kept queries go into the package just written, as into any read from a file.
        m_origin = Open(path)->m_origin;
    }
    // The package as saved becomes the origin for the next save. If the save throws, the copies
    // stay listed for another try.
    m_origin = SaveKeepingPackage(*this, *m_origin, path);
    m_sheetCopies.clear();
}

Worksheet *Workbook::copySheet(const Workbook &from, int index, const QString &name)
{
    const Worksheet *source = from.sheet(index);
    Worksheet *copy = addSheet(name);
    for (auto it = source->cells().cbegin(); it != source->cells().cend(); ++it) {
        copy->setValue(it.key().first, it.key().second, it->value);
        copy->setNumberFormat(it.key().first, it.key().second, it->numberFormat);
    }
    // The index serves both the source book and its package, so a position past the package's
    // sheets, or one without a part, is copied as values and formats only.
    if (from.m_origin && index < int(from.m_origin->sheets.size()) && !from.m_origin->sheets[size_t(index)].part.isEmpty())
        m_sheetCopies.push_back({copy, from.m_origin, index});
    return copy;
}

} // namespace office
