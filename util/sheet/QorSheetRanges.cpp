/*
 * Does the arithmetic on ranges, with rows and columns counted from 1, and turns addresses and
 * cell errors into text. The functions that move, resize or pick a cell build the new area in a
 * copy, test it against the sheet's limits and set AOut only when it fits, so the same range may
 * be passed in and out. A range holds a pointer to its workbook, which must outlive it.
 */
#include "util/sheet/QorSheetRanges.h"

#include <QFileInfo>

namespace {
constexpr int kMaxRows = 1048576;
constexpr int kMaxColumns = 16384;

bool insideSheet(const office::CellArea &a)
{
    // The last row is row + rows - 1: a single row at 1048576 fits, two rows from there do not.
    return a.row >= 1 && a.column >= 1 && a.row + a.rows - 1 <= kMaxRows && a.column + a.columns - 1 <= kMaxColumns;
}
} // namespace

office::Workbook *RangeWorkbook(const office::Range &ARange) { return ARange.book; }

QString RangeWorkbookFullName(const office::Range &ARange) { return ARange.book ? ARange.book->fullName() : QString(); }

void RangeRowsColumns(const office::Range &ARange, int &ARows, int &AColumns)
{
    ARows = ARange.area.rows;
    AColumns = ARange.area.columns;
}

bool RangeOffset(const office::Range &ARange, int ARowOffset, int AColumnOffset, office::Range &AOut)
{
    if (ARowOffset == 0)
        return false;
    office::Range moved = ARange;
    moved.area.row += ARowOffset;
    moved.area.column += AColumnOffset;
    if (!insideSheet(moved.area))
        return false;
    AOut = moved;
    return true;
}

bool RangeResize(const office::Range &ARange, int ARows, int AColumns, office::Range &AOut)
{
    if (ARows == 0)
        return false;
    office::Range sized = ARange;
    sized.area.rows = ARows > 0 ? ARows : 1;
    if (AColumns > 0)
        sized.area.columns = AColumns;
    if (!insideSheet(sized.area))
        return false;
    AOut = sized;
    return true;
}

bool SheetRange(office::Workbook &ABook, const QString &ASheet, const QString &AText, office::Range &AOut)
{
    const auto area = ABook.resolve(AText, ASheet);
    if (!area)
        return false;
    AOut = {&ABook, *area};
    return true;
}

bool RangeCells(const office::Range &ARange, office::Range &AOut, int ARow, int AColumn)
{
    // Only the sheet limits the cell, not the range: from a corner at B3, row 2 and column 3 give
    // D4 even if the range is smaller.
    office::Range cell{ARange.book, {ARange.area.sheet, ARange.area.row + ARow - 1, ARange.area.column + AColumn - 1, 1, 1}};
    if (!cell.isValid() || !insideSheet(cell.area))
        return false;
    AOut = cell;
    return true;
}

QString RangeAddress(const office::Range &ARange, bool AR1C1)
{
    const QString book = ARange.book ? QFileInfo(ARange.book->fullName()).fileName() : QString();
    office::CellArea area = ARange.area;
    const QString local = office::FormatCellRef(area, AR1C1, false);
    QString sheet = area.sheet;
    sheet.replace(u'\'', QStringLiteral("''"));
    // The quotes are always written, since a sheet name may hold blanks: Sheet1 of Book.xlsx gives
    // '[Book.xlsx]Sheet1'! and the cells. There is no leading "="; CreateName adds it.
    return u'\'' + (book.isEmpty() ? QString() : u'[' + book + u']') + sheet + QStringLiteral("'!") + local;
}

QString SheetErrorText(const QVariant &AValue)
{
    if (!AValue.canConvert<office::CellError>() || AValue.typeId() != qMetaTypeId<office::CellError>())
        return QStringLiteral("#Error");
    // Each code is 0x800A0000 plus the error's number in Excel: -2146826281 is -2146828288 + 2007,
    // the number of #DIV/0!.
    switch (AValue.value<office::CellError>().code) {
    case -2146826288: return QStringLiteral("#NULL!");
    case -2146826281: return QStringLiteral("#DIV/0!");
    case -2146826273: return QStringLiteral("#VALUE!");
    case -2146826265: return QStringLiteral("#REF!");
    case -2146826259: return QStringLiteral("#NAME?");
    case -2146826252: return QStringLiteral("#NUM!");
    case -2146826246: return QStringLiteral("#N/A");
    case -2146826243: return QStringLiteral("#SPILL");
    default: return QStringLiteral("#Error");
    }
}

QString SheetErrorText(const office::Range &ARange) { return SheetErrorText(ARange.value()); }
