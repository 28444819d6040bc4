/*
 * Searches and filters the data rows of a string grid. FindRow and FilterRows both test rows
 * through RowHolds, which hands a matching function the text a cell shows and, for a number cell,
 * its number. FindRow passes over rows that FilterRows has hidden, so a search stays within the
 * current filter. The filter's state is kept only in the grid's hidden rows.
 */
#include "controls/QorFilterRows.h"

#include "platform/grid/StringGrid.h"
#include "util/QorDateText.h"
#include "util/QorDecimal.h"
#include "util/QorFormat.h"

grid::DataGridCondition::Readers TypedConditionReaders()
{
    grid::DataGridCondition::Readers readers;
    readers.Number = [](const QString &AText, double &ANumber) {
        // Text the strict reader refuses leaves ok false, so the condition gets no number from it.
        const std::optional<QString> plain = StrictTypedNumberText(AText);
        bool ok = false;
        if (plain)
            ANumber = plain->toDouble(&ok);
        return ok;
    };
    readers.Date = [](const QString &AText, QDate &ADate) { return TryStrToDate(AText, ADate, TypingFormatSettings()); };
    return readers;
}

std::vector<std::pair<int, QString>> TQorStringGridRows::FilterColumns() const
{
    std::vector<std::pair<int, QString>> out;
    for (int col = FGrid->FixedCols(); col < FGrid->ColCount(); ++col) {
        // Captions come from the top heading row; a grid without fixed rows therefore offers no
        // columns.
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
    // The view counts rows without the headings: with 2 fixed rows, grid row 5 is view row 3.
    return FGrid->IsDataRow(ARow) && !FGrid->isRowHidden(ARow - FGrid->FixedRows());
}

bool TQorStringGridRows::RowHolds(int ARow, int ACol,
                                  const std::function<bool(const QString &, const grid::DataGridCondition::Value &)> &AMatch) const
{
    for (int col = ACol >= 0 ? ACol : FGrid->FixedCols(); col < FGrid->ColCount(); ++col) {
        if (FGrid->isColumnHidden(col))
            continue;
        // A number cell holds its plain number, which it shows in the column's format.
        grid::DataGridCondition::Value value;
        QString format;
        TQorDecimal number;
        // The stored text is parsed, not the formatted one; if that fails, the value keeps its
        // default and the cell is still matched by its text.
        if (FGrid->GetFloatFormat(col, ARow, format) && TQorDecimal::TryParse(FGrid->Cells(col, ARow).trimmed(), number)) {
            value.kind = grid::DataGridCondition::Value::Kind::Number;
            value.number = number.ToDouble();
        }
        if (AMatch(FGrid->DisplayText(col, ARow), value))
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
    // With AFromCurrent off the current row is tested last, after the wrap.
    const int start = FGrid->Row() - first + (AFromCurrent ? 0 : step);
    // In any case, the marks kept: "gạo" finds "Gạo nếp", not "Gáo dừa".
    auto holds = [&AText](const QString &ACell, const grid::DataGridCondition::Value &) {
        return ACell.contains(AText, Qt::CaseInsensitive);
    };
    for (int i = 0; i < count; ++i) {
        // The second modulo keeps the offset from going negative: with first 1, count 5 and
        // current row 1, a backward search starts at -1, which becomes 4, so row 5.
        const int row = first + ((start + i * step) % count + count) % count;
        if (RowShown(row) && RowHolds(row, ACol, holds)) {
            // A search in any column keeps the current column, not the one that matched.
            FGrid->FocusCell(ACol >= 0 ? ACol : qMax(FGrid->Col(), FGrid->FixedCols()), row);
            return row;
        }
    }
    return -1;
}

void TQorStringGridRows::FilterRows(int ACol, const QString &ACondition)
{
    // The cells are matched on the text they show, which the typed condition's readers read.
    const grid::DataGridCondition condition(ACondition, false, nullptr, TypedConditionReaders());
    auto passes = [&condition](const QString &ACell, const grid::DataGridCondition::Value &AValue) {
        return condition.Matches(ACell, AValue);
    };
    // Rows that were data rows under an earlier filter may be footers now: they show again.
    for (int row = FGrid->LastDataRow() + 1; row < FGrid->RowCount(); ++row)
        FGrid->setRowHidden(row - FGrid->FixedRows(), false);
    // Remembers the first row that passes, as the place to move the focus to; it stays -1 when
    // none does.
    int firstShown = -1;
    for (int row = FGrid->FixedRows(); row <= FGrid->LastDataRow(); ++row) {
        // An empty condition shows the row without looking at its cells.
        const bool shown = condition.IsEmpty() || RowHolds(row, ACol, passes);
        FGrid->setRowHidden(row - FGrid->FixedRows(), !shown);
        if (shown && firstShown < 0)
            firstShown = row;
    }
    // The current row never stays on a hidden row.
    if (firstShown >= 0 && !RowShown(FGrid->Row()))
        FGrid->FocusCell(qMax(FGrid->Col(), FGrid->FixedCols()), firstShown);
}
