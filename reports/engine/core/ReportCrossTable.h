#pragma once
// The figures of a cross table: the names of its rows and columns in the order first met in the
// data, the sum of the cell field where a row meets a column, and the totals, summed exactly
// (money sums to the last digit, as the DECIMAL columns hold it). Only the cells some data row
// meets are held: a table of a thousand rows and a thousand columns met on its diagonal holds a
// thousand sums, not a million.
#include "platform/dac/DataSet.h"
#include "util/QorDecimal.h"

#include <QHash>
#include <QStringList>

#include <vector>

namespace rpt {

struct CrossTable
{
    QStringList rows, columns;
    QHash<quint64, TQorDecimal> cells;   // by CellKey(row, column), where a data row met
    std::vector<TQorDecimal> rowTotals, columnTotals;
    TQorDecimal total;
    // The rows and columns passed the most cells the build was allowed: the table is not whole.
    bool tooLarge = false;

    static quint64 CellKey(int row, int column) { return quint64(quint32(row)) << 32 | quint32(column); }
    // The sum where the row meets the column; null where no data row met.
    const TQorDecimal *Cell(int row, int column) const;
};

// The table over every row of the data set (its cursor is left alone); fields by position. The
// build stops, tooLarge set, once its rows times its columns pass maxCells.
CrossTable BuildCrossTable(const dac::DataSet &rows, int rowField, int columnField, int cellField, qint64 maxCells);

// The columns of a table (its data columns, then its total) in groups that each fit across the
// paper beside the rows' names: a group a page, one after the other. Each group holds at least
// one column, however narrow the paper.
struct CrossColumnGroup
{
    int first = 0;
    int count = 0;
};
std::vector<CrossColumnGroup> CrossColumnGroups(int columns, double room, double cellWidth);

} // namespace rpt
