#include "reports/engine/core/ReportCrossTable.h"

#include <QHash>

namespace rpt {

namespace {

// The place of the name among names, added at the end when new.
int PlaceOf(const QString &name, QStringList &names, QHash<QString, int> &index)
{
    const auto it = index.constFind(name);
    if (it != index.constEnd())
        return *it;
    index.insert(name, int(names.size()));
    names << name;
    return int(names.size() - 1);
}

} // namespace

CrossTable BuildCrossTable(const dac::DataSet &rows, int rowField, int columnField, int cellField)
{
    CrossTable t;
    QHash<QString, int> rowIndex, columnIndex;
    for (int r = 0; r < rows.RecordCount(); ++r) {
        const int row = PlaceOf(rows.Cell(r, rowField).toString(), t.rows, rowIndex);
        const int column = PlaceOf(rows.Cell(r, columnField).toString(), t.columns, columnIndex);
        if (size_t(row) >= t.cells.size()) {
            t.cells.resize(size_t(row) + 1);
            t.met.resize(size_t(row) + 1);
        }
        std::vector<TQorDecimal> &line = t.cells[size_t(row)];
        std::vector<bool> &met = t.met[size_t(row)];
        if (line.size() <= size_t(column)) {
            line.resize(size_t(column) + 1);
            met.resize(size_t(column) + 1, false);
        }
        const QVariant cell = rows.Cell(r, cellField);
        if (!cell.isNull())
            t.cells[size_t(row)][size_t(column)] += TQorDecimal::FromVariant(cell);
        t.met[size_t(row)][size_t(column)] = true;
    }
    const size_t columns = size_t(t.columns.size());
    t.rowTotals.assign(t.cells.size(), TQorDecimal());
    t.columnTotals.assign(columns, TQorDecimal());
    for (size_t r = 0; r < t.cells.size(); ++r) {
        t.cells[r].resize(columns);
        t.met[r].resize(columns, false);
        for (size_t c = 0; c < columns; ++c) {
            t.rowTotals[r] += t.cells[r][c];
            t.columnTotals[c] += t.cells[r][c];
            t.total += t.cells[r][c];
        }
    }
    return t;
}

} // namespace rpt
