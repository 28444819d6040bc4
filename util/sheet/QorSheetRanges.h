#pragma once
// Operations on ranges of a workbook held in memory: their workbook, file, size and address,
// moving and resizing them, one of their cells or a sheet's range by text, and the display
// text of a cell's error value.
#include "platform/office/Range.h"

office::Workbook *RangeWorkbook(const office::Range &ARange);
QString RangeWorkbookFullName(const office::Range &ARange);
void RangeRowsColumns(const office::Range &ARange, int &ARows, int &AColumns);
// False, with AOut unchanged, for a row offset of 0 (whatever the column offset) or a range
// that would leave the sheet.
bool RangeOffset(const office::Range &ARange, int ARowOffset, int AColumnOffset, office::Range &AOut);
// False for 0 rows; fewer than 1 row gives 1; the columns change only when above 0.
bool RangeResize(const office::Range &ARange, int ARows, int AColumns, office::Range &AOut);
// The sheet's range of a reference or a defined name; false when it names nothing.
bool SheetRange(office::Workbook &ABook, const QString &ASheet, const QString &AText, office::Range &AOut);
// The cell at a row and column counted from the range's corner; AOut set only on success.
bool RangeCells(const office::Range &ARange, office::Range &AOut, int ARow, int AColumn);
// The absolute external address: "[Book.xlsx]Sheet1!$A$1:$B$2", or the R1C1 form.
QString RangeAddress(const office::Range &ARange, bool AR1C1);

// The display text of a cell's error ("#DIV/0!" ...), "#Error" for any other value. A range
// is read at its first cell.
QString SheetErrorText(const QVariant &AValue);
QString SheetErrorText(const office::Range &ARange);
