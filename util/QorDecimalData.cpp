/*
 * Moves decimals between data set cells and TQorDecimal as integer units where the column offers
 * them, and through the cell's value or text otherwise.
 */
#include "util/QorDecimalData.h"

#include "platform/dac/DataSet.h"

std::optional<TQorDecimal> StoredDecimal(const dac::DataSet &ARows, int ARow, int ACol)
{
    __int128 units = 0;
    int scale = 0;
    if (ARows.DecimalUnitsAt(ARow, ACol, units, scale) && scale <= TQorDecimal::Places) {
        // Brings the units to nine places: 12345 at scale 2 is multiplied by 10 seven times and
        // becomes 123450000000.
        for (; scale < TQorDecimal::Places; ++scale)
            units *= 10;
        return TQorDecimal::FromRaw(units);
    }
    const QVariant stored = ARows.Cell(ARow, ACol);
    if (stored.isNull())
        return std::nullopt;
    return TQorDecimal::FromVariant(stored);
}

TQorDecimal DecimalCell(const dac::DataSet &ARows, int ARow, int ACol)
{
    return StoredDecimal(ARows, ARow, ACol).value_or(TQorDecimal());
}

void SetDecimalCell(dac::DataSet &ARows, int ARow, int ACol, TQorDecimal AValue)
{
    if (!ARows.SetDecimalUnits(ARow, ACol, AValue.RawValue(), TQorDecimal::Places))
        ARows.SetCell(ARow, ACol, AValue.ToString());
}
