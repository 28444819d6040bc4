#include "controls/QorItemsGrid.h"

#include <QResizeEvent>

TQorItemsGrid::TQorItemsGrid(QWidget *AParent)
    : TQorStringGrid(AParent)
{
    Navigation.AllowInsertRow = true;
    Navigation.AlwaysEdit = true;
    Navigation.AdvanceOnEnter = true;
    Navigation.AdvanceInsert = true;
}

void TQorItemsGrid::Loaded()
{
    if (BeginColumn() >= 0 && IsDataRow(Row()))
        FocusCell(BeginColumn(), Row());
}

void TQorItemsGrid::DoKeyDown(int &AKey, Qt::KeyboardModifiers AShift)
{
    const int startRow = Row();
    const bool tabAtEnd = AKey == Qt::Key_Tab && !(AShift & Qt::ShiftModifier) && Col() == EndColumn();
    const bool down = AKey == Qt::Key_Down;
    const bool deleting = AKey == Qt::Key_Delete && Navigation.AllowDeleteRow && !EditMode();
    bool appended = false;
    bool moved = false;
    BeginUpdate();
    try {
        if (deleting) {
            if (AShift & Qt::ControlModifier) {
                // The line goes whole: its cards are released without asking the form, the
                // number of lines stays and the lines are numbered again.
                ReleaseRow(startRow);
                grid::StringGrid::RemoveRows(startRow, 1);
                AddRow();
                ReOrderValue();
            } else {
                ClearRect(Col(), startRow, Col(), startRow);
            }
            Dirty();
        } else if (tabAtEnd || down) {
            if (!LineOrGoToKey(startRow)) {
                AKey = 0;
            } else if (Navigation.AllowInsertRow) {
                if (startRow == LastDataRow())
                    appended = AddRow();
                if (appended || tabAtEnd)
                    moved = FocusCell(KeyColumn(), startRow + 1);
            }
        }
    } catch (const std::exception &error) {
        qWarning("%s", error.what());
    }
    EndUpdate();
    TQorStringGrid::DoKeyDown(AKey, AShift);
    if (AKey == 0)
        return;
    if (moved || (deleting && !appended))
        AKey = 0;
    else if (down && startRow == LastDataRow() && !appended && !Navigation.AllowInsertRow)
        AKey = 0;
}

bool TQorItemsGrid::CanInsertRow(int ARow)
{
    // Lines are only ever added after the last one.
    bool canInsert = Navigation.AllowInsertRow && RowCount() - FixedFooters() == ARow + 1;
    if (OnCanInsertRow)
        OnCanInsertRow(ARow, canInsert);
    return canInsert;
}

int TQorItemsGrid::UsedRows()
{
    int used = 0;
    if (OrderColumn() >= 0) {
        for (int row = 1; row < RowCount(); ++row)
            used = std::max(used, Cells(OrderColumn(), row).toInt());
        return used;
    }
    for (int row = RowCount() - 1; row >= FixedRows() + 1; --row)
        if (ValidRow(row))
            return row;
    return FixedRows() + 1;
}

void TQorItemsGrid::FitRowCount()
{
    if (!FAutoChangeRowCount)
        return;
    const int visible = height() / std::max(1, DefaultRowHeight());
    if (visible < FixedRows() + 1)
        return;
    const int used = UsedRows();
    BeginUpdate();
    if (RowCount() < visible)
        SetRowCount(visible);
    else if (RowCount() > visible && used > 1)
        SetRowCount(std::max(used + 1, visible));
    else if (RowCount() > visible && used <= visible)
        SetRowCount(visible);
    EndUpdate();
}

void TQorItemsGrid::resizeEvent(QResizeEvent *AEvent)
{
    TQorStringGrid::resizeEvent(AEvent);
    // Only a change of height changes the rows seen. A narrower view comes from the scroll bar
    // that a row just added brings: fitting then would take that row away again, before the
    // caller could fill it.
    if (AEvent->size().height() != AEvent->oldSize().height())
        FitRowCount();
}
