#pragma once
// The figures of a cross table: the names of its rows and columns in the order first met in the
// data, the sum of the cell field where each row meets each column, and the totals, summed
// exactly (money sums to the last digit, as the DECIMAL columns hold it).
#include "platform/dac/DataSet.h"
#include "util/QorDecimal.h"

#include <QStringList>

#include <vector>

namespace rpt {

struct CrossTable
{
    QStringList rows, columns;
    std::vector<std::vector<TQorDecimal>> cells;      // [row][column]
    std::vector<std::vector<bool>> met;                 // whether any data row met there
    std::vector<TQorDecimal> rowTotals, columnTotals;
    TQorDecimal total;
};

// The table over every row of the data set (its cursor is left alone); fields by position.
CrossTable BuildCrossTable(const dac::DataSet &rows, int rowField, int columnField, int cellField);

} // namespace rpt
