#include "controls/QorFilterRows.h"


#include "platform/grid/DataGridCondition.h"
#include "platform/grid/StringGrid.h"

std::vector<std::pair<int, QString>> TQorStringGridRows::FilterColumns() const
{
    std::vector<std::pair<int, QString>> out;
    for (int col = FGrid->FixedCols(); col < FGrid->ColCount(); ++col) {
        const QString caption = FGrid->FixedRows() > 0 ? FGrid->Cells(col, 0) : QString();
        if (!FGrid->isColumnHidden(col) && !caption.trimmed().isEmpty())
            out.emplace_back(col, caption);
    }
    return out;
}

QWidget *TQorStringGridRows::View() const
{
    return FGrid;
}

bool TQorStringGridRows::RowShown(int ARow) const
{
    return FGrid->IsDataRow(ARow) && !FGrid->isRowHidden(ARow - FGrid->FixedRows());
}

bool TQorStringGridRows::RowHolds(int ARow, int ACol, const std::function<bool(const QString &)> &AMatch) const
{
    for (int col = ACol >= 0 ? ACol : FGrid->FixedCols(); col < FGrid->ColCount(); ++col) {
        if (!FGrid->isColumnHidden(col) && AMatch(FGrid->DisplayText(col, ARow)))
            return true;
        if (ACol >= 0)
            break;
    }
    return false;
}

int TQorStringGridRows::FindRow(int ACol, const QString &AText, bool AFromCurrent, bool AForward)
{
    const int first = FGrid->FixedRows(), last = FGrid->LastDataRow();
    const int count = last - first + 1;
    if (AText.isEmpty() || count <= 0)
        return -1;
    const int step = AForward ? 1 : -1;
    const int start = FGrid->Row() - first + (AFromCurrent ? 0 : step);
    // In any case, the marks kept: "gạo" finds "Gạo nếp", not "Gáo dừa".
    auto holds = [&AText](const QString &ACell) { return ACell.contains(AText, Qt::CaseInsensitive); };
    for (int i = 0; i < count; ++i) {
        const int row = first + ((start + i * step) % count + count) % count;
        if (RowShown(row) && RowHolds(row, ACol, holds)) {
            FGrid->FocusCell(ACol >= 0 ? ACol : qMax(FGrid->Col(), FGrid->FixedCols()), row);
            return row;
        }
    }
    return -1;
}

void TQorStringGridRows::FilterRows(int ACol, const QString &ACondition)
{
    const grid::DataGridCondition condition(ACondition, false);
    auto passes = [&condition](const QString &ACell) { return condition.Matches(ACell); };
    // Rows that were data rows under an earlier filter may be footers now: they show again.
    for (int row = FGrid->LastDataRow() + 1; row < FGrid->RowCount(); ++row)
        FGrid->setRowHidden(row - FGrid->FixedRows(), false);
    int firstShown = -1;
    for (int row = FGrid->FixedRows(); row <= FGrid->LastDataRow(); ++row) {
        const bool shown = condition.IsEmpty() || RowHolds(row, ACol, passes);
        FGrid->setRowHidden(row - FGrid->FixedRows(), !shown);
        if (shown && firstShown < 0)
            firstShown = row;
    }
    // The current row never stays on a hidden row.
    if (firstShown >= 0 && !RowShown(FGrid->Row()))
        FGrid->FocusCell(qMax(FGrid->Col(), FGrid->FixedCols()), firstShown);
}
