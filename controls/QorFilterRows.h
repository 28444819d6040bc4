#pragma once
// What the filter bar needs of a grid that is not a data grid: the columns to choose from, a
// search that moves to a matching row and a filter that shows only the matching rows. The string
// grid's rows answer it through TQorStringGridRows.
#include "platform/grid/DataGridCondition.h"

#include <QString>

#include <functional>
#include <utility>
#include <vector>

class QWidget;
namespace grid {
class StringGrid;
}

// How a filter condition a person typed reads its numbers and dates: with the marks and the date
// format he types and reads them with ("<1.000", "=1.234,5", "=15/01/2026" under ',' for decimals
// and day first).
grid::DataGridCondition::Readers TypedConditionReaders();

class IQorFilterRows
{
public:
    virtual ~IQorFilterRows() = default;
    // The columns the user may search in, in the grid's order: grid column and caption.
    virtual std::vector<std::pair<int, QString>> FilterColumns() const = 0;
    // Moves to the first shown row, counting from the current row (or from the row after it with
    // AFromCurrent off) in the direction asked and wrapping, whose cell in ACol (any shown column
    // for -1) holds AText, letter case ignored; answers that row, or -1 leaving the current row.
    virtual int FindRow(int ACol, const QString &AText, bool AFromCurrent, bool AForward) = 0;
    // Shows only the rows whose cell in ACol (any shown column for -1) satisfies ACondition, a
    // filter condition as users type it ("*hàng*", ">20 & <50"); an empty one shows every row.
    virtual void FilterRows(int ACol, const QString &ACondition) = 0;
    virtual QWidget *View() const = 0;
};

// The data rows of a string grid (its headings and footers never hide), matched on the text their
// cells show.
class TQorStringGridRows : public IQorFilterRows
{
public:
    explicit TQorStringGridRows(grid::StringGrid *AGrid) : FGrid(AGrid) {}

    std::vector<std::pair<int, QString>> FilterColumns() const override;
    int FindRow(int ACol, const QString &AText, bool AFromCurrent, bool AForward) override;
    void FilterRows(int ACol, const QString &ACondition) override;
    QWidget *View() const override;
    // Whether a data row is shown (not filtered out).
    bool RowShown(int ARow) const;

private:
    // Whether a shown cell of the row (of ACol only, unless -1) passes AMatch, which gets the text
    // the cell shows and, for a number cell, the number it holds.
    bool RowHolds(int ARow, int ACol,
                  const std::function<bool(const QString &, const grid::DataGridCondition::Value &)> &AMatch) const;
    grid::StringGrid *FGrid;
};
