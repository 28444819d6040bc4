/*
 * Reaches a range's cells through its sheet; without a sheet, reads give empty results and writes
 * do nothing.
 */
#include "platform/office/Range.h"

namespace office {

QVariant Range::value(int row, int column) const
{
    const Worksheet *s = sheet();
    // With the area at row 5, row 2 is sheet row 5 + 2 - 1 = 6.
    return s ? s->value(area.row + row - 1, area.column + column - 1) : QVariant();
}

void Range::setValue(int row, int column, const QVariant &value) const
{
    if (Worksheet *s = sheet())
        s->setValue(area.row + row - 1, area.column + column - 1, value);
}

QString Range::numberFormat(int row, int column) const
{
    const Worksheet *s = sheet();
    return s ? s->numberFormat(area.row + row - 1, area.column + column - 1) : QString();
}

} // namespace office
