// The list's work on the rows already in the grid: the check column and its commands, the row
// walks, the footer totals and the colours of amounts.
#include "framework/QorCoreCardList.h"

#include "framework/QorCardRecord.h"
#include "controls/QorMsgBox.h"
#include "db/QorDatabase.h"
#include "platform/core/QorError.h"
#include "platform/dac/DataSet.h"

#include <QApplication>
#include <QPointer>

namespace {

// Reads one number of a range list, ignoring blanks around it. Anything else throws, the empty
// text included, so "1-3," fails on its last, empty piece. The caller has to balance its own grid
// updates when that happens.
int readRowNumber(const QString &APiece)
{
    bool ok = false;
    const int n = APiece.trimmed().toInt(&ok);
    if (!ok)
        throw qor::Error(QStringLiteral("\"%1\" không phải là số dòng.").arg(APiece.trimmed()));
    return n;
}

} // namespace

// ------------------------------------------------------------------------------------------------
// Check column

void TfrmCoreCardList::SetShowCheckCol(bool Value)
{
    // The menu's tick is brought in line before the early return, so it is right even when the
    // column already has the wanted state. setChecked does not emit triggered, so this does not
    // come back through mnSelectColumnClick. The action is null until BuildMenus has run.
    if (mnSelectColumn)
        mnSelectColumn->setChecked(Value);
    if (Value == FShowCheckCol)
        return;
    // Must be set before ShowCheckColumnOn: that may call DoCheckAll, which returns at once while
    // the flag is false.
    FShowCheckCol = Value;
    // grdMouseUp changes boxes only while disjunct row selection is on, so the column needs this
    // mode.
    if (Value)
        grd->SetDisjunctRowSelect(true);
    if (FDataSet && FDataSet->Active()) {
        if (Value)
            ShowCheckColumnOn();
        else
            ShowCheckColumnOff();
        // A maximised window keeps its size; otherwise the width follows the columns, which now
        // include or lack the check column.
        if (!isMaximized())
            resize(FormWidthForColumns(), height());
        FPrevGridWidth = -1;
        AllowResize = true;
        // The helpers change only the ColWidths entry; this is where the grid gets the new width.
        grd->SetColWidth(0, ColWidths[0]);
        grd->Repaint();
    } else if (Value) {
        // With no open data set there are no records to give boxes to, so only the grid's modes
        // and the column's layout are prepared.
        grd->SetPageMode(false);
        grd->SetFilterActive(true);
        grd->SetFilterDropDownAuto(true);
        ColWidths[0] = 18;
        grd->SetFixedCols(1);
    }
}

void TfrmCoreCardList::ShowCheckColumnOn()
{
    grd->SetPageMode(false);
    grd->SetFilterActive(true);
    grd->SetFilterDropDownAuto(true);
    ColWidths[0] = 18;
    grd->SetFixedCols(1);
    // Either source can ask for everything to be checked: the card details, or IsCheckAll, which
    // GetStrings sets when it found every row ticked.
    const bool all = CardDetails().IsCheckAll || IsCheckAll;
    if (!grd->HasHeaderCheckBox())
        grd->SetHeaderCheckBox(true, all);
    grd->BeginUpdate();
    for (int row = grd->FixedRows(); row < grd->FixedRows() + grd->DataRowCount(); ++row) {
        // Boxes are kept by real row index, not by displayed row, so the displayed row is
        // translated before each access. Rows that already have a box keep their state.
        const int real = grd->RealRowIndex(row);
        if (!grd->HasCheckBox(0, real))
            grd->SetCheckBoxState(0, real, false);
    }
    grd->EndUpdate();
    // Done after the boxes exist and the update is closed, as DoCheckAll opens its own. The
    // arguments mean column 0, state 1 (check) and start at the first data row.
    if (all)
        DoCheckAll(0, 1, -1);
}

// Undoes ShowCheckColumnOn: boxes, header box, width and fixed column go inside one update, so the
// grid is not drawn half changed. The zero width reaches the grid when SetShowCheckCol passes on
// ColWidths[0].
void TfrmCoreCardList::ShowCheckColumnOff()
{
    grd->BeginUpdate();
    grd->RemoveCheckBoxes();
    grd->SetHeaderCheckBox(false, false);
    ColWidths[0] = 0;
    grd->SetFixedCols(0);
    grd->EndUpdate();
}

void TfrmCoreCardList::SetSelectChecked(bool Value)
{
    FSelectChecked = Value;
    // grdGetCellColor reads the flag while cells are painted, so the change shows only after a
    // repaint.
    grd->Repaint();
}

// Sets the boxes of all data rows from AFromRow on (a negative value means the first data row),
// the matching row selection and the header box. AState 1 checks, -1 toggles and any other value
// unchecks. It does nothing without the check column or without rows.
void TfrmCoreCardList::DoCheckAll(int AColumn, int AState, int AFromRow)
{
    if (!FShowCheckCol || grd->DataRowCount() == 0)
        return;
    const int first = AFromRow >= 0 ? AFromRow : grd->FixedRows();
    grd->SetPageMode(false);
    grd->SetFilterActive(true);
    // processEvents below may close the list, so its life is watched through this pointer.
    QPointer<TfrmCoreCardList> alive(this);
    grd->BeginUpdate();
    bool toggled = false;
    bool haveToggle = false;
    // The rows' selection follows their boxes, given to the grid once as runs of rows: a list of
    // 5,000 vouchers selected a row at a time took seconds to check.
    QList<std::pair<int, int>> runs;
    int runStart = -1;
    int runEnd = -1;
    const auto closeRun = [&] {
        if (runStart >= 0)
            runs.append({runStart, runEnd});
        runStart = runEnd = -1;
    };
    for (int row = first; row < grd->RowCount() - grd->FixedFooters(); ++row) {
        if (!grd->IsDataRow(row) || !grd->IsBaseCell(AColumn, row))
            continue;
        const int real = grd->RealRowIndex(row);
        // A toggle takes the opposite of the first visited row's box and applies it to all rows,
        // so a mixed list ends up uniform: with the first row ticked and the rest empty, every box
        // is cleared. It is read once, before any box changes.
        if (!haveToggle) {
            toggled = !grd->GetCheckBoxState(0, real);
            haveToggle = true;
        }
        const bool state = AState == -1 ? toggled : AState == 1;
        grd->SetCheckBoxState(0, real, state);
        // A gap in the row numbers ends the current run. Rows 1, 2, 3, 5, 6 give {1, 3} when row 5
        // arrives, because 5 is not 3 + 1, and {5, 6} at the end.
        if (row != runEnd + 1)
            closeRun();
        if (runStart < 0)
            runStart = row;
        runEnd = row;
        // True once in 1,024 rows (1024, 2048 and so on), which keeps the window alive without
        // paying for event handling on each row. If the list is gone or closing, nothing more may
        // be touched.
        if ((row & 1023) == 0) {
            QApplication::processEvents();
            if (!alive || IsDestroying())
                return;
        }
    }
    // The last run is still open when the loop ends; without this call its rows would be left out
    // of the selection.
    closeRun();
    const bool checked = AState == -1 ? toggled : AState == 1;
    grd->SetRowRunsSelect(runs, checked);
    grd->SetHeaderCheckBox(true, checked);
    grd->EndUpdate();
    grd->Repaint();
    SetIsDirty(true);
}

void TfrmCoreCardList::grdFixedCellClick(int ACol, int ARow)
{
    // A click on the header cell of the check column toggles all boxes. The handler installed
    // before this one runs in any case.
    if (EnableEvents() && ACol == 0 && ARow == 0 && FShowCheckCol && grd->DataRowCount() > 0)
        DoCheckAll(0, -1, -1);
    if (FPrevFixedCellClick)
        FPrevFixedCellClick(ACol, ARow);
}

void TfrmCoreCardList::grdCheckBoxClick(int, int, bool)
{
    // Ticks made while events are disabled do not mark the list as changed.
    if (EnableEvents())
        SetIsDirty(true);
}

void TfrmCoreCardList::grdMouseUp(Qt::MouseButton, Qt::KeyboardModifiers Shift, QPoint)
{
    DoShowRowInfo(FRowCount, quint32(grd->SelectedRowCount()));
    // A plain click changes no boxes here; only a click with Shift or Ctrl goes on to invert them.
    if (!grd->DisjunctRowSelect() || !FShowCheckCol || !(Shift & (Qt::ShiftModifier | Qt::ControlModifier)))
        return;
    const QRect sel = grd->Selection();
    // QRect's bottom is inclusive, hence <=. Each data row between the two ends has its own box
    // inverted, so a mixed selection stays mixed, unlike in DoCheckAll.
    for (int row = sel.top(); row <= sel.bottom(); ++row) {
        if (!grd->IsDataRow(row))
            continue;
        const int real = grd->RealRowIndex(row);
        grd->SetCheckBoxState(0, real, !grd->GetCheckBoxState(0, real));
    }
}

// Rows a piece of a range list stands for, as grid rows; false when none of them exists.
bool TfrmCoreCardList::RangeRows(const QString &APiece, int &AFirst, int &ALast) const
{
    // Typed numbers count data rows from 1, so number n is grid row FixedRows + n - 1: with two
    // fixed rows, "1" is grid row 2. In an empty list lastData lies one before firstData, and even
    // "*" answers false.
    const int firstData = grd->FixedRows();
    const int lastData = grd->FixedRows() + grd->DataRowCount() - 1;
    const QString piece = APiece.trimmed();
    if (piece == QStringLiteral("*")) {
        AFirst = firstData;
        ALast = lastData;
    } else if (piece.contains(u'-')) {
        const QString from = piece.section(u'-', 0, 0);
        const QString to = piece.section(u'-', 1);
        // With one fixed row and 50 data rows, "0-5" starts at 1, "48-60" ends at 50 after the cut
        // below, and "48-" also runs to 50.
        AFirst = qMax(firstData, firstData + readRowNumber(from) - 1);
        ALast = to.trimmed().isEmpty() ? lastData : firstData + readRowNumber(to) - 1;
        // A reversed range such as "20-10" stands for its first row alone.
        if (ALast < AFirst)
            ALast = AFirst;
    } else {
        AFirst = ALast = firstData + readRowNumber(piece) - 1;
    }
    // Rows past the end of the list do not exist: they are neither checked nor counted.
    ALast = qMin(ALast, lastData);
    // Fails for "0", which lies before the data, and for "60" in a list of 50, where ALast was cut
    // to 50 and is now below AFirst.
    return AFirst >= firstData && AFirst <= ALast;
}

// Checks the rows named in a list such as "1-100,200-500", or selects them when there is no check
// column, and answers how many were handled. Boxes already ticked stay ticked, so ranges add to
// them. A piece that is not a number throws, and the pieces before it remain applied: "1-3,x"
// ticks three rows first.
int TfrmCoreCardList::CheckRanges(const QString &ARanges)
{
    QString text = ARanges.trimmed();
    text.replace(u';', u',');
    if (text.isEmpty())
        return 0;
    // A single selected row is usually just the current one; it is cleared so that it does not
    // stay selected beside the ranges.
    if (grd->SelectedRowCount() == 1)
        grd->ClearRowSelect();
    QPointer<TfrmCoreCardList> alive(this);
    int handled = 0;
    grd->BeginUpdate();
    const QStringList pieces = text == QStringLiteral("*") ? QStringList{text} : text.split(u',');
    // Without boxes the selection itself is the result. Switching the mode off drops the earlier
    // selection, as mnUncheckClick does, and switching it on again allows separate rows.
    if (text != QStringLiteral("*") && !FShowCheckCol) {
        grd->SetDisjunctRowSelect(false);
        grd->SetDisjunctRowSelect(true);
    }
    try {
        for (const QString &piece : pieces) {
            int first = 0, last = -1;
            if (!RangeRows(piece, first, last))
                continue;
            for (int row = first; row <= last; ++row) {
                if (FShowCheckCol)
                    grd->SetCheckBoxState(0, grd->RealRowIndex(row), true);
                else
                    grd->SetRowSelect(row, true);
                if ((row & 1023) == 0) {
                    QApplication::processEvents();
                    if (!alive || IsDestroying())
                        return handled;
                }
            }
            // Counts rows per piece, so overlaps count twice: "1-5,3-8" adds 5 and 6 and answers
            // 11 for 8 different rows.
            handled += last - first + 1;
        }
    } catch (...) {
        // Keeps BeginUpdate and EndUpdate paired when readRowNumber throws; an unpaired update
        // would leave the grid frozen.
        grd->EndUpdate();
        throw;
    }
    grd->EndUpdate();
    // The text is remembered only when it reached at least one row, so a list that named nothing
    // is neither offered again nor saved by DoSaveInfoToIni.
    if (handled > 0) {
        FPrevSelection = text;
        DoShowRowInfo(FRowCount, quint32(grd->SelectedRowCount()));
        grd->Repaint();
    }
    return handled;
}

void TfrmCoreCardList::mnCheckClick()
{
    // Offers the last ranges, or else the current row as a number counted from 1, the reverse of
    // what RangeRows does: grid row 5 with one fixed row is offered as "5".
    const QString current =
        FPrevSelection.isEmpty() ? QString::number(grd->Row() - grd->FixedRows() + 1) : FPrevSelection;
    const QString text = InputQueryStr(QStringLiteral("Chọn các đối tượng/dòng"),
                                       QStringLiteral("Ví dụ từ dòng 1 đến 100: 1-100\r\n"
                                                      "Có thể chọn rời rạc: 1-100,200-500\r\n"
                                                      "Có thể chọn từ 500 đến hết danh sách: 500-\r\n"
                                                      "Chọn tất cả: *"),
                                       current);
    CheckRanges(text);
}

void TfrmCoreCardList::mnUncheckClick()
{
    // Without the check column the marks are the row selection itself, and leaving disjunct mode
    // drops it.
    if (!FShowCheckCol) {
        grd->SetDisjunctRowSelect(false);
        grd->Repaint();
        return;
    }
    if (grd->SelectedRowCount() < 1 && !grd->IsDataRow(grd->Row()))
        return;
    grd->BeginUpdate();
    // Walks the real row indexes directly, so no translation is needed and boxes of records
    // outside the displayed rows are cleared as well.
    for (int real = grd->FixedRows(); real < grd->RealRowCount(); ++real) {
        if (grd->GetCheckBoxState(0, real))
            grd->SetCheckBoxState(0, real, false);
    }
    grd->EndUpdate();
    grd->Repaint();
    SetIsDirty(true);
    grd->SetRow(grd->Row());
}

// Ticks the rows whose column 1 matches an ID of CardDetails().ListIDs, ignoring case, by
// displayed text or by underlying value. An ID without a row is passed over, and only the first
// matching row is ticked for each. The current row moves to the match of the first ID found, in
// the order of the ID list and not of the grid. An empty TextDelimiter means a comma.
void TfrmCoreCardList::TextToCheck()
{
    const QStringList ids = CardDetails().ListIDs.split(TextDelimiter.isEmpty() ? QStringLiteral(",") : TextDelimiter,
                                                        Qt::SkipEmptyParts);
    int firstChecked = -1;
    for (const QString &id : ids) {
        const QString wanted = id.trimmed();
        for (int row = grd->FixedRows(); row < grd->FixedRows() + grd->DataRowCount(); ++row) {
            if (grd->Cells(1, row).compare(wanted, Qt::CaseInsensitive) == 0 ||
                grd->CellValue(1, row).toString().compare(wanted, Qt::CaseInsensitive) == 0) {
                grd->SetCheckBoxState(0, grd->RealRowIndex(row), true);
                if (firstChecked < 0)
                    firstChecked = row;
                break;
            }
        }
    }
    if (firstChecked >= 0)
        grd->SetRow(firstChecked);
}

// ------------------------------------------------------------------------------------------------
// Row walks

bool TfrmCoreCardList::RowPassesKey(int ARow, int AKeyCol) const
{
    // Without a key column any row passes. With one, the key cell must be a base cell and hold
    // text, which keeps rows without a record key out of the walks and their counts.
    return AKeyCol < 0 || (grd->IsBaseCell(AKeyCol, ARow) && !grd->Cells(AKeyCol, ARow).isEmpty());
}

// Calls GetCheckRowProc for the marked rows and answers how many were taken. With AChecked a row
// must have its box ticked, or be selected when there is no check column; without AChecked all
// walked rows qualify. ACondFunc can still reject a row.
int TfrmCoreCardList::DoEnumGridRows(bool AChecked, const TGetCheckRowProc &GetCheckRowProc,
                                     const TCondFunc &ACondFunc)
{
    int keyCol = -1;
    if (FShowCheckCol || grd->SelectedRowCount() > 1)
        keyCol = grd->ColOfField(GetKeyFieldName());
    // With no key column to go by and at most one selected row, the current row alone is handled.
    // The answer is then 1, and neither AChecked nor ACondFunc is consulted.
    if (keyCol < 0 && grd->SelectedRowCount() <= 1) {
        if (GetCheckRowProc)
            GetCheckRowProc(this, grd, grd->Row(), true);
        return 1;
    }
    CountChecked = 0;
    CountRows = 0;
    if (TextDelimiter.isEmpty())
        TextDelimiter = QStringLiteral(",");
    int taken = 0;
    bool isFirst = true;
    auto visit = [&](int row) {
        if (!RowPassesKey(row, keyCol))
            return;
        // Counted before the mark and the condition are tested, so CountRows is the number of rows
        // with a key, not of rows taken.
        ++CountRows;
        if (FShowCheckCol && AChecked && !grd->GetCheckBoxState(0, grd->RealRowIndex(row)))
            return;
        if (!FShowCheckCol && AChecked && !grd->RowSelect(row))
            return;
        if (ACondFunc && !ACondFunc(this, grd, row, isFirst))
            return;
        if (GetCheckRowProc)
            GetCheckRowProc(this, grd, row, isFirst);
        // Cleared only after a row was taken: when the first two rows are rejected, the third
        // still arrives with isFirst true.
        isFirst = false;
        ++taken;
    };
    if (FShowCheckCol) {
        grd->BeginUpdate();
        // EnableEvents() is asked before each row, so a callback can end the walk by disabling
        // events.
        for (int row = grd->FixedRows(); row < grd->FixedRows() + grd->DataRowCount() && EnableEvents(); ++row)
            visit(row);
        grd->EndUpdate();
    } else {
        // Works on a copy of the selection, so a callback that changes it does not disturb the
        // loop.
        const QList<int> selected = grd->SelectedRows();
        for (int row : selected) {
            if (!EnableEvents() || (selected.size() > 1 && taken >= selected.size()))
                break;
            visit(row);
        }
    }
    return taken;
}

// Walks all displayed rows that have a key, whatever their boxes or selection, and answers how
// many there were.
int TfrmCoreCardList::DoEnumGridRows(const TGetCheckRowProc &GetCheckRowProc)
{
    const int keyCol = grd->ColOfField(GetKeyFieldName());
    int count = 0;
    for (int row = grd->FixedRows(); row < grd->FixedRows() + grd->DataRowCount() && EnableEvents(); ++row) {
        if (!RowPassesKey(row, keyCol))
            continue;
        if (GetCheckRowProc)
            GetCheckRowProc(this, grd, row, count == 0);
        ++count;
    }
    return count;
}

// Here AChecked false means only the unticked rows, whereas DoEnumGridRows then takes ticked and
// unticked alike. Without the check column AChecked is not used and every row with a key is passed
// on.
int TfrmCoreCardList::DoEnumGridRowsEx(bool AChecked, const TGetCheckRowProc &GetCheckRowProc, bool ProcChangeDisplay)
{
    const int keyCol = grd->ColOfField(GetKeyFieldName());
    int count = 0;
    for (int row = grd->FixedRows(); row < grd->FixedRows() + grd->DataRowCount() && EnableEvents(); ++row) {
        if (!RowPassesKey(row, keyCol))
            continue;
        if (FShowCheckCol) {
            // The box of a record is the same whichever index reaches it.
            const int index = ProcChangeDisplay ? grd->RealRowIndex(row) : grd->RealRowIndex(row);
            if (grd->GetCheckBoxState(0, index) != AChecked)
                continue;
        }
        if (GetCheckRowProc)
            GetCheckRowProc(this, grd, row, count == 0);
        ++count;
    }
    return count;
}

// Joins the texts of column ACol with TextDelimiter, taking only ticked rows when AChecked is set,
// and answers how many were added. With AAppend the list continues: "A" and the new text "B" give
// "A,B" for a comma.
int TfrmCoreCardList::GetStrings(bool AChecked, int ACol, QString &AListStr, bool AAppend)
{
    if (!AAppend)
        AListStr.clear();
    int appended = 0;
    CountRows = 0;
    for (int row = grd->FixedRows(); row < grd->FixedRows() + grd->DataRowCount(); ++row) {
        const QString text = grd->Cells(ACol, row);
        if (!grd->IsBaseCell(ACol, row) || text.isEmpty())
            continue;
        ++CountRows;
        if (AChecked && !grd->GetCheckBoxState(0, grd->RealRowIndex(row)))
            continue;
        if (!AListStr.isEmpty())
            AListStr += TextDelimiter;
        AListStr += text;
        ++appended;
    }
    if (AChecked) {
        CountChecked = quint32(appended);
        // All counts as all only from two rows up, and only when no row lacked a text. With one
        // fixed row and RowCount 11, ten added texts give true; if one cell is empty, 9 differs
        // from 10 and the answer is false.
        IsCheckAll = appended >= 2 && quint32(appended) == CountRows && appended == grd->RowCount() - grd->FixedRows();
    }
    return appended;
}

// ------------------------------------------------------------------------------------------------
// Footer totals and colours

void TfrmCoreCardList::DoUpdateFooter(TQorDBGrid *)
{
    if (EnableEvents() && !IsDestroying())
        DoUpdateStatus(true);
}

void TfrmCoreCardList::DoUpdateFooterCalc(TQorDBGrid *Sender, bool)
{
    if (!Sender)
        return;
    TQorListFieldCalcs calcs;
    if (!AutoCalculate) {
        DoWriteTotal(Sender, calcs);
        return;
    }
    for (size_t c = 0; c < CurrCols.size(); ++c) {
        // CurrCols marks the grid columns to be summed; each gets a sum that starts at 0.
        if (CurrCols.test(c))
            calcs.append(TQorFieldCalc{int(c), calcSUM, 0.0});
    }
    if (calcs.isEmpty())
        return;
    // The -1 bounds stand for all data rows, so the totals follow what the grid displays.
    ColumnCalc(calcs, -1, -1, -1);
    DoWriteTotal(Sender, calcs);
}

// Puts the results into Res and answers the number of rows counted. The second parameter is
// ignored; if either bound is -1, both are replaced by the first and last data row.
double TfrmCoreCardList::ColumnCalc(TQorListFieldCalcs &Res, int, int FromRow, int ToRow)
{
    if (FromRow == -1 || ToRow == -1) {
        FromRow = grd->FixedRows();
        ToRow = grd->RowCount() - grd->FixedFooters() - 1;
    }
    const int displayedLast = grd->FloatingFooterVisible() ? grd->RowCount() - 1 : grd->RowCount();
    // A range that ends past the displayed rows is read as real row indexes: with RowCount 11 and
    // no floating footer, ToRow 20 selects real rows. The default range always ends earlier and so
    // uses displayed rows.
    const bool allRows = ToRow > displayedLast;
    int counted = 0;
    for (int row = FromRow; row <= ToRow; ++row) {
        const int record = allRows ? grd->RecordOfRealRow(row) : grd->RecordOfRow(row);
        if (record < 0)
            continue;
        bool lastBase = false;
        for (int n = 0; n < Res.size(); ++n) {
            TQorFieldCalc &calc = Res[n];
            // Grid column 0 is the check column, so field 0 belongs to real column 1. The check
            // column itself gives -1 and is skipped.
            const int field = grd->RealColIndex(calc.ColIndex) - 1;
            if (field < 0 || field >= FDataSet->FieldCount())
                continue;
            lastBase = n == Res.size() - 1;
            bool ok = false;
            // The value itself, not its text: a formatted amount needs no reading back.
            const double value = FDataSet->Cell(record, field).toDouble(&ok);
            // A value that does not convert to a number takes no part in the calculation.
            if (!ok)
                continue;
            switch (calc.CalcType) {
            case calcSUM: calc.Val += value; break;
            case calcCOUNT: calc.Val += 1; break;
            case calcMIN: calc.Val = counted == 0 ? value : qMin(calc.Val, value); break;
            case calcMAX: calc.Val = counted == 0 ? value : qMax(calc.Val, value); break;
            case calcAVG:
            case calcCustom: break;
            }
        }
        if (lastBase)
            ++counted;
    }
    return counted;
}

void TfrmCoreCardList::DoWriteTotal(TQorDBGrid *Sender, TQorListFieldCalcs &ListFieldCalcs)
{
    if (!AutoCalculate || !Sender)
        return;
    for (const TQorFieldCalc &calc : ListFieldCalcs)
        Sender->SetFooterFloat(calc.ColIndex, calc.Val);
}

void TfrmCoreCardList::grdGetCellColor(int ARow, int ACol, bool ASelected, QColor &ABrush, QColor &AFont)
{
    if (EnableEvents() && FDataSet && FDataSet->Active() && grd->IsDataRow(ARow)) {
        // The background marks ticked rows only while SetSelectChecked has turned that on.
        if (FShowCheckCol && FSelectChecked && grd->GetCheckBoxState(0, grd->RealRowIndex(ARow)))
            ABrush = grd->SelectionColor;
        bool numeric = false;
        // The range is tested first because bitset::test throws for a position outside it. Columns
        // not in CurrCols still count as numeric when their field type is fractional, so a
        // whole-number column gets red negatives only through CurrCols.
        if (CurrCols.any() && ACol >= 0 && ACol < int(MaxListColumns) && CurrCols.test(size_t(ACol))) {
            numeric = true;
        } else {
            const dac::FieldDef *f = grd->FieldOfCol(grd->GetRealCol(ACol));
            numeric = f && dac::IsFractional(f->type);
        }
        if (numeric) {
            bool ok = false;
            const double v = grd->CellValue(ACol, ARow).toDouble(&ok);
            if (ok && v < 0)
                AFont = QColor(Qt::red);
        }
    }
    // Called last with the colours chosen above, so the earlier handler has the final say.
    if (FPrevGetCellColor)
        FPrevGetCellColor(ARow, ACol, ASelected, ABrush, AFont);
}
