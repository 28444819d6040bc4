#pragma once
// The data grid of every list form and grid report: the program's data grid (TQorDBGrid, over the
// platform's grid) with the program's number formats, the dash for zero amounts, value lists of
// the filter drop-downs in the order of their values, a walk over the rows by check state, and
// the sort state as an ORDER BY text.
#include "db/QorTypes.h"
#include "platform/grid/DataGrid.h"

#include <array>
#include <functional>

// The grid the lists are built on: the platform's data grid, whose filters and search compare
// texts as the lookups do (without letter case or the marks of the letters: "gao" finds "Gạo").
class TQorDBGrid : public grid::DataGrid
{
    Q_OBJECT
public:
    explicit TQorDBGrid(QWidget *AParent = nullptr);

protected:
    // Dates and moments in the user's date and time formats, as the date boxes show them.
    QString ValueDisplayText(int col, const QVariant &value) const override;
};

class TQorDBGrid2;

using TOnUpdateFooter = std::function<void(TQorDBGrid *Sender)>;
// Called for every row a walk takes: the grid, the row and whether it is the first one taken.
using TEnumDBGridRowProcRef = std::function<void(TQorDBGrid *Sender, int Row, bool IsFirst)>;

// Which rows DoEnumGridRowsRef takes.
enum TCheckStyle { csNoCheck, csHasCheckBox, csIsSelected };

class TQorDBGrid2 : public TQorDBGrid
{
    Q_OBJECT
public:
    explicit TQorDBGrid2(QWidget *AParent = nullptr);

    // Fired after the floating footer was recalculated for all columns.
    TOnUpdateFooter OnUpdateFooter;
    // The table column of a grid column, for ORDER BY texts; empty: the column's field name.
    std::array<QString, MaxListColumns> FieldNameInTable;
    std::array<Qt::Alignment, MaxListColumns> ColAlignments{};
    // The data set field of the last sort click (sort column - 1); -1 until the first.
    int SortFieldIndex = -1;

    // Takes the program's money format as the grid's float format and puts the grid's own rule
    // for number cells in front of the float-format handler set so far. Call once the owner's
    // handlers are set (as after loading a form).
    void Loaded();

    virtual void DoUpdateFooter(TQorDBGrid *Sender);
    // Calls the procedure for the rows of the check style; answers how many it took.
    virtual int DoEnumGridRowsRef(TCheckStyle ACheckStyle, const TEnumDBGridRowProcRef &EnumGridRowProc,
                                  int AColumnKey_Test);

    // The column item of a displayed column (page mode or no grouping: the same column).
    int GetRealCol(int ACol) const;
    QString GetFieldNameInTable(int ACol) const;
    void SetFieldNameInTable(int ACol, const QString &Value);
    // "FIELD ASC" or "FIELD DESC" for the sort column while its indicator shows; else empty.
    // Names are quoted as SQL identifiers.
    QString SetSortParams() const;
    // The data set field at sort column - 1 with the direction; with CheckShowState only while
    // the indicator shows.
    QString GetOrderByStr(bool CheckShowState) const;

    // Whether the field of a column item is a number with decimals (float or decimal).
    bool IsFloatField(int ARealCol) const;

protected:
    QString AdjustCellText(int col, int row, const QString &text) override;
    void DoFilterDropDown(int col, QStringList &values) override;
    void DoFooterCalculated(int col) override;
    void DoClickSort(int col) override;

private:
    QString OrderByText(const QString &AField) const;
};

// A number the grid showed (a footer's total, the currency symbol beside it or not) read back
// with the marks it was shown with, strictly; ok false when the text does not read as one.
double ReadGridNumber(const QString &AText, bool *AOk);
