/*
 * Sums a data set into a cross table in one pass, and cuts a count of columns into groups that fit
 * a page. Each data row's two names become a row number and a column number through hash lookups,
 * and its value is added to one cell, the two totals beside it and the grand total.
 */
#include "reports/engine/core/ReportCrossTable.h"

#include <algorithm>
#include <cmath>

namespace rpt {

namespace {

// The place of the name among names, added at the end when new.
int PlaceOf(const QString &name, QStringList &names, QHash<QString, int> &index)
{
    const auto it = index.constFind(name);
    if (it != index.constEnd())
        return *it;
    // The size before the append is the new name's place, so it is stored first.
    index.insert(name, int(names.size()));
    names << name;
    return int(names.size() - 1);
}

} // namespace

const TQorDecimal *CrossTable::Cell(int row, int column) const
{
    const auto it = cells.constFind(CellKey(row, column));
    return it == cells.constEnd() ? nullptr : &*it;
}

CrossTable BuildCrossTable(const dac::DataSet &rows, int rowField, int columnField, int cellField, qint64 maxCells)
{
    CrossTable t;
    QHash<QString, int> rowIndex, columnIndex;
    for (int r = 0; r < rows.RecordCount(); ++r) {
        const int row = PlaceOf(rows.Cell(r, rowField).toString(), t.rows, rowIndex);
        const int column = PlaceOf(rows.Cell(r, columnField).toString(), t.columns, columnIndex);
        // Tested before anything is summed: with maxCells 6, two rows by three columns pass, and a
        // fourth column makes 8 and stops the build.
        if (qint64(t.rows.size()) * qint64(t.columns.size()) > maxCells) {
            t.tooLarge = true;
            break;
        }
        if (size_t(row) >= t.rowTotals.size())
            t.rowTotals.resize(size_t(row) + 1);
        if (size_t(column) >= t.columnTotals.size())
            t.columnTotals.resize(size_t(column) + 1);
        // Taking the reference creates the cell, so a data row with a null value still marks it as
        // met.
        TQorDecimal &cell = t.cells[CrossTable::CellKey(row, column)];
        const QVariant value = rows.Cell(r, cellField);
        if (value.isNull())
            continue;
        const TQorDecimal v = TQorDecimal::FromVariant(value);
        cell += v;
        t.rowTotals[size_t(row)] += v;
        t.columnTotals[size_t(column)] += v;
        t.total += v;
    }
    // An early stop can leave the last name without a total; this gives every name one.
    t.rowTotals.resize(size_t(t.rows.size()));
    t.columnTotals.resize(size_t(t.columns.size()));
    return t;
}

std::vector<CrossColumnGroup> CrossColumnGroups(int columns, double room, double cellWidth)
{
    constexpr double Slack = 0.001;
    // Room 100 and width 30 fit three columns; the slack lets room 89.9995 fit three as well.
    const int fit = cellWidth > 0 ? int(std::clamp(std::floor((room + Slack) / cellWidth), 1.0, double(std::max(1, columns))))
                                  : std::max(1, columns);
    std::vector<CrossColumnGroup> groups;
    for (int first = 0; first < columns; first += fit)
        groups.push_back({first, std::min(fit, columns - first)});
    if (groups.empty())
        groups.push_back({0, 0});
    return groups;
}

} // namespace rpt
