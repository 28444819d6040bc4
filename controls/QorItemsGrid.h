#pragma once
// The line grid of the voucher forms. Leaving the last line with Tab in its end column (or with
// Down) appends a line and goes to its key column; an unfilled line cannot be left that way.
// Ctrl+Delete removes the current line, keeps the number of lines and renumbers them; Delete
// empties the current cell and its card. The row count follows the grid's height and never drops
// a filled line.
#include "controls/QorStringGrid.h"

class TQorItemsGrid : public TQorStringGrid
{
    Q_OBJECT
public:
    explicit TQorItemsGrid(QWidget *AParent = nullptr);

    bool AutoChangeRowCount() const { return FAutoChangeRowCount; }
    void SetAutoChangeRowCount(bool AValue) { FAutoChangeRowCount = AValue; }

    // After the form has set the grid up: the caret goes to the begin column of the current row.
    void Loaded();
    // Fits the row count to the height (the rows that are seen, and at least every filled line).
    void FitRowCount();

    void DoKeyDown(int &AKey, Qt::KeyboardModifiers AShift) override;
    bool CanInsertRow(int ARow) override;

protected:
    void resizeEvent(QResizeEvent *AEvent) override;

private:
    int UsedRows();
    bool FAutoChangeRowCount = true;
};
