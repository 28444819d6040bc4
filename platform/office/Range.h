#pragma once
// A rectangle of cells of a workbook held in memory: what a macro or a query works on when it
// names a range.
#include "platform/office/Workbook.h"

namespace office {

struct Range
{
    Workbook *book = nullptr;
    CellArea area;

    bool isValid() const { return book && book->sheet(area.sheet); }
    Worksheet *sheet() const { return book ? book->sheet(area.sheet) : nullptr; }
    // The cell at a row and column counted from the range's corner (1, 1).
    QVariant value(int row = 1, int column = 1) const;
    void setValue(int row, int column, const QVariant &value) const;
    QString numberFormat(int row = 1, int column = 1) const;
};

} // namespace office
